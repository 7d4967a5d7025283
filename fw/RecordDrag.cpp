/*
 * Converts between the model's transfer data and the window system's by copying each format with
 * its bytes, so a record can be dragged out and a drop can be matched to a receiver. The drag
 * image exists only on the window side.
 */
#include "fw/RecordDrag.h"

namespace fw {

TransferData toWindowData(const lumo::TransferData& data) {
    TransferData out;
    for (const auto& [format, bytes] : data.entries()) out.set(format, bytes);
    return out;
}

lumo::TransferData toModelData(const TransferData& data) {
    lumo::TransferData out;
    for (const std::string& format : data.formats()) out.set(format, data.get(format));
    return out;
}

std::optional<DropEffect> dragRecord(QWidget* source, std::string_view format, const lumo::Record& record,
                                     DropEffects allowed, const QPixmap& image, QPoint hotSpot) {
    std::optional<lumo::TransferData> payload = lumo::DataTransfer::PutTransferObject(format, record);
    // No drag starts when the model cannot send the record under this format.
    if (!payload) return std::nullopt;
    TransferData data = toWindowData(*payload);
    data.image = image;
    data.imageHotSpot = hotSpot;
    return startDrag(source, data, allowed);
}

std::string availableFormat(const lumo::DataTransfer& receiver, const TransferData& data) {
    return receiver.GetAvailableFormat(toModelData(data));
}

}  // namespace fw
