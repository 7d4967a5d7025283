/*
 * Converts projects and items to and from exchange bytes, moves those bytes through files, and
 * copies decoded records into a budget. The encode and decode functions work purely in memory; the
 * read and write functions wrap them with file access and turn file errors into ExchangeError.
 * Decoding yields free-standing records that the caller owns, and only importProjects and
 * importItem touch the document. Both raise the id counters before they copy, because the copies
 * draw their ids from those counters.
 */
#include "project/ExchangeFiles.h"

#include <algorithm>
#include <cstdint>

#include "model/Archive.h"
#include "model/NormRecords.h"
#include "model/ProjectRecords.h"
#include "model/RecordTransfer.h"
#include "model/SafeFile.h"
#include "model/VordDoc.h"

namespace lumo::project {

namespace {

// The largest exchange file read. Real ones are a few megabytes; the bound keeps a wrong
// pick (a disk image, a video) from being read into memory.
constexpr std::uint64_t kMaxExchangeFileSize = 256ull * 1024 * 1024;
// A version is a short text such as "V3.0"; files of other versions are read alike.
constexpr std::size_t kMaxVersionLength = 16;

// The same class list guards both file kinds. It is a reference into the transfer format's own
// entry, which must exist because the lookup result is dereferenced directly.
const std::vector<const RecordClass*>& projectClasses() {
    return findTransferFormat(TransferFormats::kProject)->inner;
}

std::string notAFile(const char* kind, const std::string& why) {
    return std::string("这不是") + kind + "（" + why + "），未导入任何数据。请选择由本程序导出的文件。";
}

// A refused pick gets a sentence naming the path and the reason, too large or not a regular file;
// other file errors keep their own text.
std::string readWhole(const std::string& path) {
    try {
        return readPickedFile(path, kMaxExchangeFileSize);
    } catch (const PickedFileRefused& e) {
        throw ExchangeError("“" + path + (e.tooLarge() ? "”太大，不是预算交换文件，未导入任何数据。" : "”不是普通文件，未导入任何数据。"));
    } catch (const FileError& e) {
        throw ExchangeError(e.what());
    }
}

void writeWhole(const std::string& path, std::string_view bytes) {
    try {
        writeFileSafely(path, bytes);
    } catch (const FileError& e) {
        throw ExchangeError(e.what());
    }
}

}  // namespace

// The order of tag, version, count and projects must match decodeSummaryExchange. The pointers
// must not be null, since each one is dereferenced.
std::string encodeSummaryExchange(const std::vector<const zxm*>& projects) {
    Archive out = Archive::forStoring();
    out.writeString(kSummaryFileTag);
    out.writeString(kSummaryFileVersion);
    out.writeInt(std::int32_t(projects.size()));
    // Serialize serves both loading and storing and so is not const; the cast is needed because
    // this archive is opened for storing.
    for (const zxm* project : projects) const_cast<zxm*>(project)->Serialize(out);
    return out.takeBytes();
}

std::string encodeUnitExchange(const xm& item) {
    Archive out = Archive::forStoring();
    const_cast<xm&>(item).Serialize(out);
    return out.takeBytes();
}

// Projects collect in a local vector, so an exception at the third of five discards the first two
// as well and the caller gets nothing partial. The ExchangeErrors thrown inside the try pass the
// ArchiveError handler unchanged, as the two types are unrelated.
std::vector<std::unique_ptr<zxm>> decodeSummaryExchange(std::string_view bytes) {
    constexpr const char* kind = "总表预算交换文件";
    std::vector<std::unique_ptr<zxm>> projects;
    try {
        Archive in = Archive::forLoading(bytes);
        // Must come before the first record is read, so that the restriction covers everything
        // Serialize loads.
        in.restrictClasses(projectClasses());
        if (in.readString() != kSummaryFileTag) throw ExchangeError(notAFile(kind, "文件标记不符"));
        const std::string version = in.readString();
        // Only the form is checked: "V3.0" or "V4" passes, while an empty text, "3.0" or anything
        // over 16 characters is refused.
        if (version.empty() || version.size() > kMaxVersionLength || version[0] != 'V')
            throw ExchangeError(notAFile(kind, "版本标记不符"));
        const std::int32_t count = in.readInt();
        // Every project takes bytes: a count beyond the bytes left is damage.
        if (count < 0 || std::uint64_t(count) > in.remaining()) throw ExchangeError(notAFile(kind, "项目个数不符"));
        for (std::int32_t i = 0; i < count; ++i) {
            auto project = std::make_unique<zxm>();
            project->Serialize(in);
            projects.push_back(std::move(project));
        }
    } catch (const ArchiveError& e) {
        throw ExchangeError(notAFile(kind, e.what()));
    }
    return projects;
}

std::unique_ptr<xm> decodeUnitExchange(std::string_view bytes) {
    auto item = std::make_unique<xm>();
    try {
        Archive in = Archive::forLoading(bytes);
        in.restrictClasses(projectClasses());
        item->Serialize(in);
        // A unit file has no tag of its own: it is one item and nothing after it. Bytes left
        // over mean another kind of file (a summary file, say) that merely began like an item.
        if (in.remaining() != 0) throw ExchangeError(notAFile("单位预算交换文件", "文件末尾有多余的数据"));
    } catch (const ArchiveError& e) {
        throw ExchangeError(notAFile("单位预算交换文件", e.what()));
    }
    return item;
}

void writeSummaryFile(const std::string& path, const std::vector<const zxm*>& projects) {
    writeWhole(path, encodeSummaryExchange(projects));
}

void writeUnitFile(const std::string& path, const xm& item) { writeWhole(path, encodeUnitExchange(item)); }

std::vector<std::unique_ptr<zxm>> readSummaryFile(const std::string& path) {
    return decodeSummaryExchange(readWhole(path));
}

std::unique_ptr<xm> readUnitFile(const std::string& path) { return decodeUnitExchange(readWhole(path)); }

// With 5 records, a cursor at 1 gives 2, while 4, 9 or -1 give 5; an empty list gives 0.
int importPosition(int at, int count) { return at < 0 || at >= count - 1 ? count : at + 1; }

void raiseIdCounters(CVordDoc& doc) {
    // Starting at -1 makes an empty budget ask for a counter of at least 0.
    int project = -1, item = -1, norm = -1;
    std::vector<const xms*> pending;
    for (int i = 0; i < doc.ZXMArray.count(); ++i)
        if (const zxm* p = doc.ZXMArray.at(i)) {
            project = std::max(project, p->id);
            pending.push_back(&p->Axm);
        }
    // Without recursion: no depth of items exhausts the stack.
    while (!pending.empty()) {
        // Each list taken off adds the sub-item lists of its items, so every nesting level is
        // visited. The order is irrelevant because only maxima are kept.
        const xms* list = pending.back();
        pending.pop_back();
        for (int i = 0; i < list->GetSize(); ++i)
            if (const xm* x = list->items.at(i)) {
                item = std::max(item, x->id);
                x->Ade.forEach([&](const de& row) { norm = std::max(norm, row.id); });
                pending.push_back(&x->Axm);
            }
    }
    // Counters only rise: with a highest id of 41, a counter of 7 becomes 42 and one of 60 stays.
    doc.m_nNextZxmId = std::max(doc.m_nNextZxmId, project + 1);
    doc.m_nNextXmId = std::max(doc.m_nNextXmId, item + 1);
    doc.m_nNextDeId = std::max(doc.m_nNextDeId, norm + 1);
}

// The document's array takes ownership of the copies; the returned pointers merely refer to them,
// and the records in read stay with the caller.
std::vector<zxm*> importProjects(CVordDoc& doc, const std::vector<std::unique_ptr<zxm>>& read, int index) {
    raiseIdCounters(doc);
    index = std::clamp(index, 0, doc.ZXMArray.count());
    std::vector<zxm*> inserted;
    for (const auto& source : read) {
        auto copy = std::make_unique<zxm>(&doc.m_nNextZxmId, &doc.m_nNextXmId, &doc.m_nNextDeId, source.get());
        copy->mc += kImportedSuffix;
        // Advancing the index keeps the file's order: three projects imported at 2 land at 2, 3
        // and 4.
        inserted.push_back(doc.ZXMArray.insert(std::size_t(index++), std::move(copy)));
    }
    if (!inserted.empty()) doc.SetModifiedFlag();
    return inserted;
}

// The owner list should belong to doc, because the ids come from doc's counters and doc is the one
// marked modified. The suffix is added here to the top item's name only.
xm* importItem(CVordDoc& doc, xms& owner, const xm& read, int index) {
    raiseIdCounters(doc);
    auto copy = std::make_unique<xm>(&doc.m_nNextXmId, &doc.m_nNextDeId, &read);
    copy->mc += kImportedSuffix;
    index = std::clamp(index, 0, owner.GetSize());
    xm* inserted = owner.items.insert(std::size_t(index), std::move(copy));
    doc.SetModifiedFlag();
    return inserted;
}

}  // namespace lumo::project
