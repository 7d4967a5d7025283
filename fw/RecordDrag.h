// Records dragged between windows and between running copies of the program: the model's
// record transfer (model/RecordTransfer.h) carried by the window system's drag and drop.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fw/Transfer.h"
#include "model/RecordTransfer.h"

namespace fw {

// The payloads of the model's transfer data as the window system carries them, and back.
TransferData toWindowData(const lumo::TransferData& data);
lumo::TransferData toModelData(const TransferData& data);

// Drags `record` from `source` under `format` through the drag runner in use and gives what
// the drop did (None when it was refused or cancelled). Empty when the record cannot be sent
// under that format. The record stays the caller's; moving it is the sender's business.
// `image` is what the drag shows under the mouse, held at `hotSpot` (none: the cursor only).
std::optional<DropEffect> dragRecord(QWidget* source, std::string_view format, const lumo::Record& record,
                                     DropEffects allowed = DropEffect::Copy | DropEffect::Move,
                                     const QPixmap& image = QPixmap(), QPoint hotSpot = QPoint());

// The first of a receiver's formats, in its order, that dropped data offers; empty when none.
std::string availableFormat(const lumo::DataTransfer& receiver, const TransferData& data);

// The record that dropped data offers under `format`, read whole into a new object; null when
// it is not offered or cannot be read (the receiver shows its own message).
template <class T>
std::unique_ptr<T> droppedRecord(const TransferData& data, std::string_view format) {
    return lumo::DataTransfer::GetTransferObject<T>(toModelData(data), format);
}

}  // namespace fw
