/*
 * Moves one material table between the budget and a file of its own. Export encodes the table and
 * writes the bytes; import reads the bytes, decodes them fully and only then touches the document.
 * The file and format errors caught here become a false or null result, with a message if the
 * caller passed a string for it.
 */
#include "line/ZcbExchange.h"

#include "line/RowEngine.h"
#include "line/SharedRows.h"
#include "model/Archive.h"
#include "model/DocumentNames.h"
#include "model/RecordTransfer.h"
#include "model/SafeFile.h"
#include "model/Text.h"
#include "model/VordDoc.h"

namespace lumo::line {

namespace {

// Counted in GBK bytes, not in the UTF-8 bytes of the string: 32 Chinese characters of two bytes
// each just fit.
constexpr std::size_t kMaxNameBytes = 64;

// The .zcb framing is the material table transfer's: the table's fields, no class tag.
const TransferFormat& zcbFormat() { return *findTransferFormat(TransferFormats::kMaterialTable); }

std::string notATable(std::string_view why) {
    return "这不是装材表文件，或文件已损坏：" + std::string(why);
}

}  // namespace

std::string proposedZcbFileName(std::string_view tableName) {
    const std::string safe = fileNameOf(tableName);
    // Cut to 64 GBK bytes, whole characters only.
    std::string cut;
    std::size_t bytes = 0;
    for (std::size_t pos = 0; pos < safe.size();) {
        const std::size_t start = pos;
        // Moves pos past one character, which is what advances the loop. After 63 bytes a two-byte
        // character would make 65, so it is dropped whole and the name ends at 63.
        decodeUtf8(safe, pos);
        std::string_view character(safe.data() + start, pos - start);
        const std::size_t length = gbkLength(character);
        if (bytes + length > kMaxNameBytes) break;
        bytes += length;
        cut += character;
    }
    if (cut == ".") cut = "_";  // the folder itself
    return cut;
}

std::string encodeZcb(const Zcb& table) { return DataTransfer::encode(table); }

std::unique_ptr<Zcb> decodeZcb(std::string_view bytes, std::string* error) {
    std::unique_ptr<Record> read;
    try {
        read = DataTransfer::decode(zcbFormat(), bytes);
    } catch (const ArchiveError& e) {
        if (error) *error = notATable(e.what());
        return nullptr;
    } catch (const TransferError& e) {
        if (error) *error = notATable(e.what());
        return nullptr;
    }
    std::unique_ptr<Zcb> table(recordCast<Zcb>(read.get()));
    if (!table) {
        if (error) *error = notATable("文件中没有装材表");
        return nullptr;
    }
    // Until here both pointers hold the same record; without the release it would be deleted
    // twice. When the cast fails, read still owns the record and frees it.
    read.release();
    tableRows(*table).normalise();
    return table;
}

bool exportZcbFile(const Zcb& table, const std::string& path, std::string* error) {
    try {
        // The table is encoded before writeFileSafely is entered, so the file is not touched until
        // all bytes exist.
        writeFileSafely(path, encodeZcb(table));
    } catch (const FileError& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}

Zcb* importZcbFile(CVordDoc& document, const std::string& path, std::string* error) {
    std::string bytes;
    try {
        bytes = readPickedFile(path, kMaxZcbFileSize);
    } catch (const PickedFileRefused& e) {
        if (error) *error = notATable(e.what());
        return nullptr;
    } catch (const FileError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    std::unique_ptr<Zcb> table = decodeZcb(bytes, error);
    if (!table) return nullptr;
    std::vector<int> ids;
    document.m_aZcb.forEach([&](const Zcb& z) { ids.push_back(z.id); });
    // The id from the file may already belong to a table of this budget, so it is replaced before
    // the table is added.
    table->id = takeFreshId(document.m_nNextZcbId, ids);
    table->scbj = 0;
    // The list now owns the table and the local pointer is empty, so the caller gets a pointer it
    // must not delete.
    Zcb* added = document.m_aZcb.add(std::move(table));
    document.SetModifiedFlag();
    return added;
}

}  // namespace lumo::line
