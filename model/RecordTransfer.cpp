/*
 * Turns records into payload bytes under a format name and back again. Both directions look the
 * format up in one fixed table: PutTransferObject checks the record's class against it before
 * encoding, and decode takes from it the class to create and the classes to admit inside. The
 * table has to supply the outer class because the payload bytes do not name it.
 */
#include "model/RecordTransfer.h"

#include <algorithm>

#include "model/Archive.h"
#include "model/FeeRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/NormRecords.h"
#include "model/ProjectRecords.h"
#include "model/TowerRecords.h"

namespace lumo {

namespace {

namespace F = TransferFormats;

// The classes that can sit in the arrays of each family's records: a payload may hold these
// and no others.
std::vector<const RecordClass*> itemFamily() {
    return {&xm::classInfo, &tzxs::classInfo, &de::classInfo, &rcj::classInfo, &qf::classInfo};
}

// Adds zxm because a zxmArray payload holds zxm records as elements. Under kProject the zxm is the
// payload itself, created directly by decode, so itemFamily is enough there.
std::vector<const RecordClass*> projectFamily() {
    auto classes = itemFamily();
    classes.push_back(&zxm::classInfo);
    return classes;
}

// Several formats share a payload class: an xm arrives under both kItem and kNormRows, so only the
// format name tells an item from a container of norm rows.
const std::vector<TransferFormat>& knownFormats() {
    static const std::vector<TransferFormat> formats = {
        {F::kMaterialTable, &Zcb::classInfo, {&Zc::classInfo, &Dj::classInfo}},
        {F::kTower, &Gt::classInfo, {&GtJc::classInfo, &GtLx::classInfo}},
        {F::kEarthworkTable, nullptr, {}},
        {F::kTransportTable, nullptr, {}},
        {F::kFeeScheme, &qfb::classInfo, {&tzxs::classInfo, &qf::classInfo}},
        {F::kTerrain, nullptr, {}},
        {F::kProject, &zxm::classInfo, itemFamily()},
        {F::kItem, &xm::classInfo, itemFamily()},
        {F::kFeeRows, &qfb::classInfo, {&tzxs::classInfo, &qf::classInfo}},
        {F::kNormRows, &xm::classInfo, itemFamily()},
        {F::kMaterialRows, &Zcb::classInfo, {&Zc::classInfo, &Dj::classInfo}},
        {F::kTowerRows, &GtList::classInfo, {&Zc::classInfo, &Gt::classInfo, &GtJc::classInfo, &GtLx::classInfo}},
        {F::kProjectRows, &zxmArray::classInfo, projectFamily()},
        {F::kItemRows, &zxm::classInfo, itemFamily()},
        {F::kText, nullptr, {}},
    };
    return formats;
}

}  // namespace

// The pointer refers to an entry of a static table that is not changed after it is built, so it
// stays valid between calls.
const TransferFormat* findTransferFormat(std::string_view name) {
    for (const TransferFormat& format : knownFormats())
        if (name == format.name) return &format;
    return nullptr;
}

// Tower rows, project rows, item rows and text are known formats but not in this list. Registered
// in this order, data offering both kItem and kNormRows resolves to kItem.
const std::vector<std::string_view>& treeTransferFormats() {
    static const std::vector<std::string_view> order = {
        F::kMaterialTable, F::kTower,  F::kEarthworkTable, F::kTransportTable, F::kFeeScheme, F::kTerrain,
        F::kProject,       F::kItem,   F::kFeeRows,        F::kNormRows,       F::kMaterialRows,
    };
    return order;
}

// ---------------------------------------------------------------- TransferData

void TransferData::set(std::string_view format, std::string bytes) {
    // A replaced payload keeps its place in the order offered; only a new name goes to the end.
    for (auto& entry : entries_) {
        if (entry.first == format) {
            entry.second = std::move(bytes);
            return;
        }
    }
    entries_.emplace_back(std::string(format), std::move(bytes));
}

// The result points into entries_, so a later set can invalidate it or change the bytes behind it.
const std::string* TransferData::find(std::string_view format) const {
    for (const auto& entry : entries_)
        if (entry.first == format) return &entry.second;
    return nullptr;
}

// ---------------------------------------------------------------- DataTransfer

bool DataTransfer::AddFormat(std::string_view name) {
    if (name.empty() || std::find(formats_.begin(), formats_.end(), name) != formats_.end()) return false;
    formats_.emplace_back(name);
    return true;
}

std::string DataTransfer::GetAvailableFormat(const TransferData& data) const {
    // The receiver's order decides, not the sender's: with formats A, B and data offering B then
    // A, the result is A. An offer with empty bytes still counts.
    for (const std::string& format : formats_)
        if (data.offers(format)) return format;
    return {};
}

std::string DataTransfer::encode(const Record& record) {
    Archive out = Archive::forStoring();
    // Serialize is one body for both directions and does not change the record when storing.
    const_cast<Record&>(record).Serialize(out);
    return out.takeBytes();
}

std::optional<TransferData> DataTransfer::PutTransferObject(std::string_view format, const Record& record) {
    const TransferFormat* known = findTransferFormat(format);
    if (!known || !known->payload || !record.isA(*known->payload)) return std::nullopt;
    TransferData data;
    data.set(format, encode(record));
    return data;
}

std::unique_ptr<Record> DataTransfer::decode(const TransferFormat& format, std::string_view bytes) {
    if (!format.payload) throw TransferError(std::string("格式") + format.name + "不携带记录。");
    Archive in = Archive::forLoading(bytes);
    // The restriction has to be in place before Serialize, which is where the nested records are
    // read.
    in.restrictClasses(format.inner);
    std::unique_ptr<Record> record = format.payload->create();
    record->Serialize(in);
    // Shared memory blocks come zero-filled and rounded up, so zeros may follow the record;
    // anything else means the bytes were not written as this record.
    std::string_view rest = bytes.substr(bytes.size() - static_cast<std::size_t>(in.remaining()));
    // With 100 bytes offered and 12 left unread, rest covers bytes 88 to 99, and each of them must
    // be zero.
    if (rest.find_first_not_of('\0') != std::string_view::npos)
        throw TransferError(std::string("以格式") + format.name + "提供的数据含有多于一个记录。");
    return record;
}

std::unique_ptr<Record> DataTransfer::readPayloadOrNull(const TransferFormat& format, std::string_view bytes) {
    // Only these two errors become null; others, such as std::bad_alloc, reach the caller. A
    // partly read record is destroyed while decode unwinds.
    try {
        return decode(format, bytes);
    } catch (const ArchiveError&) {
    } catch (const TransferError&) {
    }
    return nullptr;
}

}  // namespace lumo
