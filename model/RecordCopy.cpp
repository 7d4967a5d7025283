/*
 * Writes the record with its class into archive bytes, then reads those back as a new object.
 */
#include "model/RecordCopy.h"

#include "model/Archive.h"

namespace lumo {

std::unique_ptr<Record> cloneRecord(const Record* record) {
    if (!record) return nullptr;
    Archive out = Archive::forStoring();
    out.writeObject(record);
    Archive in = Archive::forLoading(out.bytes());
    return in.readObject();
}

}  // namespace lumo
