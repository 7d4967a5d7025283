/*
 * Moves one fee schedule between a budget and a .qfb file. Export encodes the record and writes
 * the bytes; import reads the bytes, decodes them and only then touches the document. Failures of
 * the file layer and of the decoder arrive as exceptions and become an error text with a null or
 * false result. Callers that don't want the text may pass a null `error`.
 */
#include "project/QfbExchange.h"

#include "line/RowEngine.h"
#include "line/ZcbExchange.h"
#include "model/Archive.h"
#include "model/FeeRecords.h"
#include "model/RecordTransfer.h"
#include "model/SafeFile.h"
#include "model/VordDoc.h"

namespace lumo::project {

namespace {

// The .qfb framing is the fee schedule transfer's: the schedule's fields, no class tag.
const TransferFormat& qfbFormat() { return *findTransferFormat(TransferFormats::kFeeScheme); }

std::string notASchedule(std::string_view why) { return "这不是取费表文件，或文件已损坏：" + std::string(why); }

}  // namespace

std::string proposedQfbFileName(std::string_view scheduleName) {
    // The same rule as a material table's: nothing in a name may lead into another folder.
    return line::proposedZcbFileName(scheduleName);
}

std::string encodeQfb(const qfb& schedule) { return DataTransfer::encode(schedule); }

std::unique_ptr<qfb> decodeQfb(std::string_view bytes, std::string* error) {
    std::unique_ptr<Record> read;
    try {
        read = DataTransfer::decode(qfbFormat(), bytes);
    } catch (const ArchiveError& e) {
        if (error) *error = notASchedule(e.what());
        return nullptr;
    } catch (const TransferError& e) {
        if (error) *error = notASchedule(e.what());
        return nullptr;
    }
    // Until release() below, both pointers own the same object, so nothing in between may throw or
    // return. If the cast gives null, `read` is still the sole owner and frees the record on the
    // early return.
    std::unique_ptr<qfb> schedule(recordCast<qfb>(read.get()));
    if (!schedule) {
        if (error) *error = notASchedule("文件中没有取费表");
        return nullptr;
    }
    read.release();
    return schedule;
}

std::unique_ptr<qfb> readQfbFile(const std::string& path, std::string* error) {
    std::string bytes;
    try {
        bytes = readPickedFile(path, kMaxQfbFileSize);
    } catch (const PickedFileRefused& e) {
        // A refused pick is worded as a wrong or damaged file, while a FileError below keeps its
        // own text.
        if (error) *error = notASchedule(e.what());
        return nullptr;
    } catch (const FileError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    return decodeQfb(bytes, error);
}

bool exportQfbFile(const qfb& schedule, const std::string& path, std::string* error) {
    try {
        writeFileSafely(path, encodeQfb(schedule));
    } catch (const FileError& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}

qfb* importQfbFile(CVordDoc& document, const std::string& path, std::string* error) {
    std::unique_ptr<qfb> schedule = readQfbFile(path, error);
    if (!schedule) return nullptr;
    // The ids are gathered before the new schedule joins the list, so the id it was read with does
    // not count as one in use.
    std::vector<int> ids;
    document.m_aQfb.forEach([&](const qfb& s) { ids.push_back(s.id); });
    schedule->id = line::takeFreshId(document.m_nNextQfbId, ids);
    qfb* added = document.m_aQfb.add(std::move(schedule));
    document.SetModifiedFlag();
    return added;
}

}  // namespace lumo::project
