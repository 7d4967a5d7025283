#include "model/VordDoc.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <sys/stat.h>

#include "model/Archive.h"
#include "model/BlockPipe.h"
#include "model/DocumentLock.h"
#include "model/DocumentNames.h"
#include "model/FileNames.h"
#include "model/FileRead.h"
#include "model/InterruptedSave.h"
#include "model/Json.h"
#include "model/Numbers.h"
#include "model/Password.h"
#include "model/ProgramFolder.h"
#include "model/Prompter.h"
#include "model/RecordPool.h"
#include "model/SafeFile.h"
#include "model/SettingsFile.h"
#include "model/SystemData.h"
#include "model/Text.h"

namespace lumo {

namespace {

namespace fs = std::filesystem;

// The block a save fills and writes to the file each time it is full: large enough that the
// writes cost little, small enough to stay in the processor's cache.
constexpr std::size_t kSaveBlock = 512 * 1024;

// The blocks of a budget being saved, written to its file (and added to a digest) on a thread
// of its own, a few blocks behind the archive that makes them. Where no thread can be started,
// each is written as it comes.
class WrittenBehind {
public:
    WrittenBehind(SafeFileWriter& file, BytesDigest* digest) : file_(file), digest_(digest) {
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
        }
    }
    // Without finish() (the archive failed), the writer ends after the blocks handed over.
    ~WrittenBehind() {
        pipe_.end();
        if (thread_.joinable()) thread_.join();
    }
    WrittenBehind(const WrittenBehind&) = delete;
    WrittenBehind& operator=(const WrittenBehind&) = delete;

    // The archive's sink: hands `block` over and leaves a block to fill next. Throws what a
    // write of an earlier block threw (FileError).
    void put(std::string& block) {
        if (!thread_.joinable())
            write(block);
        else if (!pipe_.put(block))
            std::rethrow_exception(failure_);
    }
    // Waits until every block is written; throws what a write threw.
    void finish() {
        pipe_.end();
        if (thread_.joinable()) thread_.join();
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    void write(const std::string& block) {
        file_.write(block);
        if (digest_) digest_->add(block);
    }
    void run() {
        std::string block;
        try {
            while (pipe_.take(block)) write(block);
        } catch (...) {
            failure_ = std::current_exception();
            pipe_.stop();
        }
    }

    SafeFileWriter& file_;
    BytesDigest* digest_;
    BlockPipe pipe_{4};
    std::exception_ptr failure_;  // of the write that failed
    std::thread thread_;
};

// Answers every question with Cancel and shows nothing: the prompter of a document that
// has no window, such as a library being read.
class SilentPrompter : public Prompter {
public:
    void message(std::string_view, std::string_view) override {}
};

SilentPrompter g_silentPrompter;

// A budget file that cannot be opened: the text names the file and says why; `reason` is the
// why alone, for a message that names the file already.
class FileOpenError : public FileError {
public:
    FileOpenError(const std::string& path, std::string reason)
        : FileError("无法打开文件[" + shownFileName(path) + "]: " + reason), reason_(std::move(reason)) {}
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

const char* const kGridSections[CVordDoc::kGridCount] = {
    "杆塔Grid",   "杆塔基础Grid", "基础装材Grid", "杆塔拉线Grid", "杆塔装材Grid", "金具Grid",  "金具装材Grid",
    "地形Grid",   "土石方Grid",   "运输量Grid",   "ZcJsbGrid",    "ZchzGrid",     "ZcdjGrid",  "JsbGrid",
    "QfbGrid",    "ZbGrid",       "ZxmGrid",      "DeGrid",       "FyGrid",       "单基明细",
};

// Moves the stored fields of an embedded record into another of its class. Records are not
// copyable, so the fields travel through the archive, which holds every one of them.
template <class R>
void takeRecord(R& to, R& from) {
    Archive out = Archive::forStoring();
    from.Serialize(out);
    Archive in = Archive::forLoading(out.bytes());
    to.Serialize(in);
}

}  // namespace

CVordDoc::CVordDoc() : m_onTimerList(true), m_autoSave([this](SafeFileWriter& copy) { WriteTo(copy); }) {
    DocTimerList::global().add(this);
    m_autoSave.setDescriber([this] { return CopyOrigin{m_docInfo.gcmc, m_strPathName}; });
}

CVordDoc::CVordDoc(Scratch) : m_onTimerList(false), m_autoSave([](SafeFileWriter&) {}) {}

CVordDoc::~CVordDoc() {
    if (m_onTimerList) DocTimerList::global().remove(this);
    // m_autoSave deletes the auto-save copy; then the records go.
}

// ---------------------------------------------------------------- the archive

void CVordDoc::Serialize(Archive& ar) {
    ar.io("m_strVersion", m_strVersion);
    ar.io("m_nDocType", m_nDocType);
    ar.io("m_strDefaultNormLib", m_strDefaultNormLib);
    ar.io("m_strDefaultMaterialLib", m_strDefaultMaterialLib);
    ar.io("m_strDefaultEquipLib", m_strDefaultEquipLib);
    ar.io("m_strSpare4", m_strSpare4);
    ar.io("m_strNotes", m_strNotes);
    ar.io("m_strSpare6", m_strSpare6);
    ar.io("m_strPassword", m_strPassword);
    ar.io("m_strSpare8", m_strSpare8);
    ar.io("m_nSpare1", m_nSpare1);
    ar.io("m_nNextGtId", m_nNextGtId);
    ar.io("m_nNextZcbId", m_nNextZcbId);
    ar.io("m_nSpare3", m_nSpare3);
    ar.io("m_nSpare4", m_nSpare4);
    ar.io("m_nNextQfbId", m_nNextQfbId);
    ar.io("m_nNextZxmId", m_nNextZxmId);
    ar.io("m_nNextXmId", m_nNextXmId);
    ar.io("m_nNextDeId", m_nNextDeId);
    ar.embedded("m_docInfo", m_docInfo);
    ar.embedded("m_gcInfo", m_gcInfo);
    ar.io("ZXMArray", ZXMArray);
    ar.io("m_aQfb", m_aQfb);
    ar.io("m_aZcb", m_aZcb);
    ar.embedded("m_gtList", m_gtList);
    ar.embedded("m_jjList", m_jjList);
    ar.io("m_aTsf", m_aTsf);
    ar.io("m_aYsl", m_aYsl);
    ar.io("m_aDxxs", m_aDxxs);
    ar.io("m_aReports", m_aReports);
    ar.io("m_aPrintJobs", m_aPrintJobs);
    ar.io("m_nBatchStartPage", m_nBatchStartPage);
    ar.io("m_nBatchTotalPages", m_nBatchTotalPages);
    ar.io("m_nBatchPageMode", m_nBatchPageMode);
    if (JsonWriter* json = ar.mode() == Archive::Mode::Describing ? ar.json() : nullptr) {
        json->key("m_gridSets");
        json->beginArray();
        for (GridSet& grid : m_gridSets) {
            json->beginObject();
            grid.Serialize(ar);
            json->endObject();
        }
        json->endArray();
    } else {
        for (GridSet& grid : m_gridSets) ar.embedded("m_gridSets", grid);
    }
}

std::string CVordDoc::StoreBytes() {
    Archive ar = Archive::forStoring();
    Serialize(ar);
    return ar.takeBytes();
}

void CVordDoc::WriteTo(SafeFileWriter& file, BytesDigest* digest, bool behind) {
    if (commitNotes) commitNotes();
    // The archive fills one block and writes it to the file each time it is full, so a large
    // budget is never held twice in memory; the file flushes what it has to the disk behind
    // it (SafeFileWriter). On a local disk, handing the blocks to a thread of their own to
    // write them cost more than it saved: with that thread on another core, the archive itself
    // took up to twice its time, more than the writes take here. Each write to a share waits
    // for it, longer than the archive takes to fill the block: there the blocks are written
    // `behind` the archive, which goes on meanwhile.
    if (behind) {
        WrittenBehind writer(file, digest);
        Archive ar = Archive::forStoringBlocks([&writer](std::string& block) { writer.put(block); }, kSaveBlock);
        Serialize(ar);
        ar.flush();
        writer.finish();
        return;
    }
    Archive ar = Archive::forStoringBlocks(
        [&file, digest](std::string& block) {
            file.write(block);
            if (digest) digest->add(block);
        },
        kSaveBlock);
    Serialize(ar);
    ar.flush();
}

void CVordDoc::LoadBytes(std::string_view bytes) {
    CVordDoc scratch{Scratch{}};
    Archive ar = Archive::forLoading(bytes);
    scratch.Serialize(ar);
    TakeContents(scratch);
}

void CVordDoc::LoadFile(const std::string& path, BytesDigest* digest) {
    CVordDoc scratch{Scratch{}};
    int fd = -1;
    std::uint64_t size = 0;
    try {
        ReadableFile opened(path, kMaxDocumentFileBytes);
        size = opened.size();
        fd = opened.releaseDescriptor();
    } catch (const FileRefused& e) {
        const std::string why = e.tooLarge()
                                    ? "文件太大（超过" + formatInt(static_cast<long long>(kMaxDocumentFileBytes >> 30)) +
                                          " GB），不是LUMO预算文件。"
                                    : "这不是普通文件（是管道、设备或文件夹）。请选择一个LUMO预算文件。";
        throw FileOpenError(path, why);
    } catch (const FileError& e) {
        throw FileOpenError(path, e.what());
    }
    if (size > 0) prepareHeapForBudget(static_cast<std::size_t>(size));
    // The file is read a few blocks ahead of the records made from it, on a thread of its own,
    // which takes the digest too: on a share the transfer and the records' making overlap.
    FileReadAhead file(fd, digest ? FileReadAhead::Seen([digest](std::string_view bytes) { digest->add(bytes); })
                                  : FileReadAhead::Seen());
    Archive ar = Archive::forLoadingFrom([&file](void* into, std::size_t bytes) { return file.read(into, bytes); }, size);
    try {
        scratch.Serialize(ar);
        // Bytes past the budget's end are the file's too: the digest is of the whole file.
        if (digest) file.finish();
    } catch (const FileReadFailure& e) {
        throw FileOpenError(path, describeFileReadError(e.error(), path));
    }
    TakeContents(scratch);
}

void CVordDoc::TakeContents(CVordDoc& other) {
    std::swap(m_strVersion, other.m_strVersion);
    std::swap(m_nDocType, other.m_nDocType);
    std::swap(m_strDefaultNormLib, other.m_strDefaultNormLib);
    std::swap(m_strDefaultMaterialLib, other.m_strDefaultMaterialLib);
    std::swap(m_strDefaultEquipLib, other.m_strDefaultEquipLib);
    std::swap(m_strSpare4, other.m_strSpare4);
    std::swap(m_strNotes, other.m_strNotes);
    std::swap(m_strSpare6, other.m_strSpare6);
    std::swap(m_strPassword, other.m_strPassword);
    std::swap(m_strSpare8, other.m_strSpare8);
    std::swap(m_nSpare1, other.m_nSpare1);
    std::swap(m_nNextGtId, other.m_nNextGtId);
    std::swap(m_nNextZcbId, other.m_nNextZcbId);
    std::swap(m_nNextZxmId, other.m_nNextZxmId);
    std::swap(m_nNextXmId, other.m_nNextXmId);
    std::swap(m_nNextDeId, other.m_nNextDeId);
    std::swap(m_nNextQfbId, other.m_nNextQfbId);
    std::swap(m_nSpare3, other.m_nSpare3);
    std::swap(m_nSpare4, other.m_nSpare4);
    std::swap(m_nBatchStartPage, other.m_nBatchStartPage);
    std::swap(m_nBatchTotalPages, other.m_nBatchTotalPages);
    std::swap(m_nBatchPageMode, other.m_nBatchPageMode);
    takeRecord(m_docInfo, other.m_docInfo);
    takeRecord(m_gcInfo, other.m_gcInfo);
    std::swap(m_aReports, other.m_aReports);
    std::swap(m_aPrintJobs, other.m_aPrintJobs);
    std::swap(ZXMArray, other.ZXMArray);
    std::swap(m_aQfb, other.m_aQfb);
    std::swap(m_aZcb, other.m_aZcb);
    takeRecord(m_gtList, other.m_gtList);
    takeRecord(m_jjList, other.m_jjList);
    std::swap(m_aTsf, other.m_aTsf);
    std::swap(m_aYsl, other.m_aYsl);
    std::swap(m_aDxxs, other.m_aDxxs);
    for (int i = 0; i < kGridCount; ++i) takeRecord(m_gridSets[i], other.m_gridSets[i]);

    // The current objects belonged to the records that were replaced.
    m_bItemNodeSelected = false;
    m_pCurGt = nullptr;
    m_pCurJj = nullptr;
    m_pCurZcb = nullptr;
    m_pCurQfb = nullptr;
    m_pCurZxm = nullptr;
    m_pCurXm = nullptr;
    m_pCurDe = nullptr;
}

// ---------------------------------------------------------------- lifecycle

bool CVordDoc::ReadInto(CVordDoc& scratch, const std::string& path, const std::string& failureIntro,
                        BytesDigest* digest) {
    try {
        scratch.LoadFile(path, digest);
        return true;
    } catch (const FileOpenError& e) {
        // The introduction names the file already.
        prompter().warning(failureIntro + "\n" + e.reason());
    } catch (const ArchiveError& e) {
        // A budget that another save is writing into reads as one cut short: it is not damaged.
        prompter().warning(failureIntro + (saveIntoFileMayRun(path) ? std::string("\n另一次保存正在写入这个文件。请稍后再试。")
                                                                    : "\n文件已损坏或不是LUMO预算文件: " + std::string(e.what())));
    } catch (const std::bad_alloc&) {
        prompter().warning(failureIntro + "\n内存不足，无法读入这个文件。");
    } catch (const std::length_error&) {
        prompter().warning(failureIntro + "\n内存不足，无法读入这个文件。");
    } catch (const std::exception& e) {
        prompter().warning(failureIntro + "\n" + e.what());
    }
    return false;
}

bool CVordDoc::CheckPassword(CVordDoc& scratch) {
    std::string& stored = scratch.m_strPassword;
    if (stored.empty()) return true;
    if (isPasswordRecord(stored) && !isValidPasswordRecord(stored)) {
        prompter().message("文档的密码记录已损坏，无法验证密码!");
        return false;
    }
    for (int attempt = 1; attempt <= 3; ++attempt) {
        std::optional<std::string> entered;
        {
            AutoSaver::ModalStep step(m_autoSave);
            entered = prompter().askPassword();
        }
        if (!entered) return false;
        if (checkPassword(stored, *entered) == PasswordCheck::Match) {
            // An older document's clear text: protected from the next save on.
            if (!isPasswordRecord(stored)) stored = makePasswordRecord(*entered);
            return true;
        }
        if (attempt < 3) {
            AutoSaver::ModalStep step(m_autoSave);
            prompter().message("你第" + formatInt(attempt) + "次密码输入错误!请重新输入!");
        }
    }
    return false;
}

bool CVordDoc::OnNewDocument() {
    m_bModified = false;
    m_strPathName.clear();

    std::optional<NewDocumentChoices> choices;
    {
        AutoSaver::ModalStep step(m_autoSave);
        choices = prompter().askNewDocument();
    }
    if (!choices) return false;

    bool fromTemplate = false;
    if (!choices->templatePath.empty()) {
        const std::string& path = choices->templatePath;
        // The template list (filek.dat) is a file: its text goes into messages escaped.
        const std::string shown = printableText(choices->templateText.empty() ? path : choices->templateText);
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            prompter().message("指定的模板文件[" + shown + "]不存在!\n系统自动建立空文档!");
        } else {
            CVordDoc scratch{Scratch{}};
            if (ReadInto(scratch, path, "模板文件[" + shown + "]无法读取，系统自动建立空文档!")) {
                // A protected template opens only with its password, and the budget made
                // from it does not carry that password on.
                if (!CheckPassword(scratch)) return false;
                scratch.m_strPassword.clear();
                TakeContents(scratch);
                fromTemplate = true;
            }
        }
    }
    if (fromTemplate) {
        if (m_aDxxs.empty()) AddDefaultTerrainRows();
    } else {
        AddDefaultTerrainRows();
        LoadGridsFromGridDat();
    }

    m_docInfo.gcmc = choices->projectName;
    m_docInfo.jsbh = choices->searchNumber;
    m_docInfo.dydj = choices->voltageLevel;
    m_docInfo.zjlx = choices->costType;
    m_strDefaultNormLib = choices->normLibrary;
    m_strDefaultMaterialLib = choices->materialLibrary;
    m_nDocType = choices->docType;
    return true;
}

bool CVordDoc::OnOpenDocument(const std::string& path) {
    RecoverInterruptedSave(path);
    // The file is looked at before it is read: one replaced in between is taken for changed
    // at the next 保存, never a changed one for the file that was read.
    SeenFile seen = seeFileBeforeReading(path);
    // On a share the next 保存 may compare the file's bytes with those read now: their digest
    // is taken as the budget is read, so that the opening reads the file once.
    std::optional<BytesDigest> read;
    if (seen.onShare) read.emplace();
    CVordDoc scratch{Scratch{}};
    if (!ReadInto(scratch, path, "无法打开文件[" + shownFileName(path) + "]!", read ? &*read : nullptr)) return false;
    if (!CheckPassword(scratch)) return false;
    TakeContents(scratch);
    SetPathName(path);
    if (read) seen.digest = read->finish();
    m_seen = std::move(seen);
    m_bModified = false;
    // What a killed save of this budget left beside it is of no use to anyone.
    removeStaleTemporaries(path);
    return true;
}

void CVordDoc::RecoverInterruptedSave(const std::string& path) {
    const std::string name = shownFileName(path);
    // A save that runs between the look and the restore's turn may write the file whole: it is
    // then looked at again, as it stands.
    for (int look = 0; look < 3; ++look) {
        const InterruptedSave save = findInterruptedSave(path);
        if (save.copy.empty()) return;
        // The file is judged by its bytes against the copy's, never by whether it still reads: a
        // budget written in part may read, as a smaller budget.
        if (!save.fileWritten) {
            // The save had not begun to write the file (or a later save wrote it whole): the file
            // stays, and so does the copy.
            prompter().message("上次保存[" + name + "]时被中断了，" +
                               (save.savedSince ? std::string("文件在那之后又被保存过，是完整的。")
                                                : std::string("文件还是那次保存之前的内容。")) +
                               "那次保存写好的文件保留在[" + shownFileName(save.copy) + "]中。");
            return;
        }
        try {
            if (!restoreInterruptedSave(path, save.copy)) continue;
            prompter().message("上次保存[" + name + "]时被中断了，文件没有写完。已经用那次保存写好的完整文件恢复了它。");
        } catch (const std::exception& e) {
            prompter().message("上次保存[" + name + "]时被中断了，文件没有写完。那次保存写好的完整文件保留在[" +
                               shownFileName(save.copy) + "]中，没能用它恢复: " + e.what());
        }
        return;
    }
}

ChangedFileChoice CVordDoc::CheckFileUnchanged(const std::string& path, std::optional<FileCheck>& check) {
    if (!m_seen || m_seen->path != path) return ChangedFileChoice::SaveAnyway;
    check.emplace(*m_seen);
    // The bytes are read while the new file is written, and tell before it takes the old one's place.
    if (check->readsBytes()) return ChangedFileChoice::SaveAnyway;
    const FileSince since = check->result();
    check.reset();
    return AskAboutFile(path, since);
}

ChangedFileChoice CVordDoc::AskAboutFile(const std::string& path, FileSince since) {
    std::string text, title;
    switch (since) {
    case FileSince::Same:
    case FileSince::Untold: return ChangedFileChoice::SaveAnyway;  // the save itself says what stands in its way
    case FileSince::ShareGone: return AskShareGone(path);
    case FileSince::Changed:
        title = "文件已被改动";
        text = "文件[" + shownFileName(path) + "]在打开或上次保存之后被改动过，也许别人保存了它。\n\n"
               "仍然保存：用这里的内容替换那个文件；另存为：另选一个文件名保存；取消：不保存。";
        break;
    case FileSince::Gone:
        // A share that dropped may leave its mount point behind as an empty local folder
        // where the mount table cannot tell.
        title = "文件不存在";
        text = "文件[" + shownFileName(path) + "]已经不在原来的位置：它可能被移走、改名或删除了，"
               "或者它所在的共享文件夹断开了。\n\n"
               "仍然保存：在这个位置重新建立这个文件；另存为：另选一个文件名保存；取消：不保存。";
        break;
    }
    const ChangedFileChoice choice = prompter().askSaveOverChangedFile(text, title);
    // The share may have dropped while the question was up: 仍然保存 would then write under
    // its mount point.
    if (choice == ChangedFileChoice::SaveAnyway && shareIsGone(*m_seen)) return AskShareGone(path);
    return choice;
}

ChangedFileChoice CVordDoc::AskShareGone(const std::string& path) {
    // Saved anyway, the budget would go onto the local disk under the share's mount point,
    // hidden there once the share is mounted again.
    return prompter().askSaveAsInstead("文件[" + shownFileName(path) +
                                           "]所在的共享文件夹没有连接（网络断开，或者共享文件夹已经卸载），"
                                           "现在不能保存到那里。\n\n"
                                           "另存为：另选一个文件名保存；取消：不保存，等共享文件夹重新连接后再保存。",
                                       "共享文件夹没有连接")
               ? ChangedFileChoice::SaveAs
               : ChangedFileChoice::Cancel;
}

bool CVordDoc::OpenAutoSaveCopy(const LeftCopy& copy) {
    if (!isStillLeftBehind(copy)) {
        prompter().message("自动存盘副本[" + shownFileName(copy.path) + "]已不在，或者已被另一个LUMO打开。");
        return false;
    }
    CVordDoc scratch{Scratch{}};
    if (!ReadInto(scratch, copy.path, "无法打开自动存盘副本[" + shownFileName(copy.path) + "]!")) return false;
    // The copy is the budget itself: a protected budget's copy opens with its password.
    if (!CheckPassword(scratch)) return false;
    TakeContents(scratch);
    m_strPathName.clear();
    m_bModified = true;
    m_autoSave.adopt(copy);
    return true;
}

bool CVordDoc::OnSaveDocument(const std::string& path) {
    return WriteFile(path, nullptr, fileIsOnShare(path)) == SaveOutcome::Saved;
}

CVordDoc::SaveOutcome CVordDoc::WriteFile(const std::string& path, BytesDigest* digest, bool onShare, FileCheck* check) {
    AutoSaver::ModalStep step(m_autoSave);
    try {
        SafeFileWriter file(path);
        WriteTo(file, digest, onShare);
        // Nothing has taken the old file's place yet: where its bytes, read meanwhile, show that
        // it changed, the new file goes with the writer, and the person is asked.
        if (check && check->result() != FileSince::Same && check->result() != FileSince::Untold)
            return SaveOutcome::FileChanged;
        file.commit();
    } catch (const std::bad_alloc&) {
        prompter().warning("保存文件[" + shownFileName(path) + "]时内存不足。\n原来的文件没有被改动。");
        return SaveOutcome::Failed;
    } catch (const std::exception& e) {
        prompter().warning(e.what());
        return SaveOutcome::Failed;
    }
    m_bModified = false;
    return SaveOutcome::Saved;
}

CVordDoc::SaveOutcome CVordDoc::SaveTo(const std::string& path, bool remember, FileCheck* check) {
    // On a share the next 保存 compares the file's bytes with those written now.
    const bool onShare = fileIsOnShare(path);
    std::optional<BytesDigest> written;
    if (remember && onShare) written.emplace();
    const SaveOutcome outcome = WriteFile(path, written ? &*written : nullptr, onShare, check);
    if (outcome == SaveOutcome::Saved && remember)
        m_seen = seeSavedFile(path, written ? written->finish() : std::string());
    return outcome;
}

bool CVordDoc::DoSave(const std::string& path, bool replace) {
    std::string target = path;
    bool savingAnyway = false;  // the person chose 仍然保存 over a change the file's bytes showed
    for (;;) {
        std::optional<FileCheck> check;
        const bool asked = target.empty();
        if (asked) {
            std::string proposal = proposeSaveName(m_docInfo.gcmc, m_docInfo.zjlx, m_strTitle, replace);
            const std::optional<std::string> chosen = prompter().askSaveFileName(proposal, replace);
            if (!chosen || chosen->empty()) return false;
            target = *chosen;
        } else if (replace && target == m_strPathName && !savingAnyway) {
            const ChangedFileChoice choice = CheckFileUnchanged(target, check);
            if (choice == ChangedFileChoice::Cancel) return false;
            if (choice == ChangedFileChoice::SaveAs) {
                target.clear();
                continue;
            }
        }
        if (refuseSaveTarget) {
            if (const std::string refusal = refuseSaveTarget(target); !refusal.empty()) {
                prompter().warning(refusal);
                return false;
            }
        }
        // The budget another copy of the program has open stays as it is: that copy would save
        // over this one's file, and this one over what it saved. The person picks another name.
        if (const std::string locked = lockedSaveTargetRefusal(target, m_strPathName); !locked.empty()) {
            prompter().message(locked, "文件已打开");
            if (!asked) return false;
            target.clear();
            continue;
        }
        const SaveOutcome outcome = SaveTo(target, replace || target == m_strPathName, check ? &*check : nullptr);
        if (outcome == SaveOutcome::Saved) break;
        if (outcome == SaveOutcome::Failed) return false;
        // The file's bytes showed a change while the new file was written, which took no place.
        const ChangedFileChoice choice = AskAboutFile(target, check->result());
        if (choice == ChangedFileChoice::Cancel) return false;
        if (choice == ChangedFileChoice::SaveAs) target.clear();
        savingAnyway = choice == ChangedFileChoice::SaveAnyway;
    }
    if (replace) SetPathName(target);
    return true;
}

bool CVordDoc::DoFileSave() { return DoSave(m_strPathName, true); }

void CVordDoc::SetPathName(const std::string& path) {
    m_strPathName = path;
    m_strTitle = readableName(fs::path(path).filename().string());
}

// ---------------------------------------------------------------- auto-save

void CVordDoc::OnAutoSaveTick() { m_autoSave.tick(m_bModified); }

bool CVordDoc::AutoSave() { return m_autoSave.save(); }

std::string CVordDoc::GetAutoSavePath() { return m_autoSave.path(); }

// ---------------------------------------------------------------- commands

void CVordDoc::OnDocPassword() {
    const std::optional<std::string> password = prompter().askNewPassword();
    if (!password) return;
    m_strPassword = password->empty() ? std::string() : makePasswordRecord(*password);
    SetModifiedFlag();
}

void CVordDoc::OnDocDefaultLibs() {
    const std::optional<DefaultLibraries> chosen =
        prompter().askDefaultLibraries({m_strDefaultNormLib, m_strDefaultMaterialLib, m_strDefaultEquipLib});
    if (!chosen) return;
    // A changed library is a change of the budget: unsaved, it would be lost on closing.
    if (chosen->norm != m_strDefaultNormLib || chosen->material != m_strDefaultMaterialLib) SetModifiedFlag();
    m_strDefaultNormLib = chosen->norm;
    m_strDefaultMaterialLib = chosen->material;
}

void CVordDoc::OnDocSaveTemplate() {
    const std::optional<std::string> entered = prompter().askTemplateName();
    if (!entered) return;
    // Templates the estimator saves go to the data folder the program may write (the user's
    // when the program is installed).
    std::string folder = dataWritePath("Templet");
    TemplateNameCheck check = checkTemplateName(*entered, g_filek_TempletKeys, folder);
    if (!check.ok()) {
        prompter().message(check.error);
        return;
    }
    // The user's folders are made on first use; the program folder's belong to the
    // installation. A failure shows with the save below.
    std::error_code ec;
    if (!GetUserDataDir().empty()) fs::create_directories(folder, ec);
    std::string path = (fs::path(folder) / (check.name + ".lmt")).string();
    // The template lists change only once the template was written.
    if (SaveTo(path, true) != SaveOutcome::Saved) return;
    SetPathName(path);
    if (addToRecentFiles) addToRecentFiles(path);
    g_filek_TempletKeys.push_back(check.name);
    g_filek_TempletValues.push_back(check.name + ".lmt");
    try {
        const std::string list = dataWritePath("sysdata/filek.dat");
        if (!GetUserDataDir().empty()) fs::create_directories(fs::path(list).parent_path(), ec);
        WriteSettingsValue(list, "Templet", check.name, check.name + ".lmt");
    } catch (const std::exception& e) {
        prompter().message("模板已保存，但没能写入模板列表filek.dat: " + std::string(e.what()));
    }
}

bool CVordDoc::OnCmdMsg(int commandId) {
    switch (commandId) {
    case ID_DOC_PASSWORD: OnDocPassword(); return true;
    case ID_DOC_DEFAULT_LIBS: OnDocDefaultLibs(); return true;
    case ID_DOC_SAVE_TEMPLATE: OnDocSaveTemplate(); return true;
    case ID_AUTOSAVE_TICK: OnAutoSaveTick(); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- new documents

void CVordDoc::setPrompter(Prompter* prompter) {
    m_prompter = prompter;
    m_autoSave.setPrompter(prompter);
}

Prompter& CVordDoc::prompter() const { return m_prompter ? *m_prompter : g_silentPrompter; }

const char* CVordDoc::GridSectionName(int gridId) {
    return gridId >= 1 && gridId <= kGridCount ? kGridSections[gridId - 1] : "";
}

void CVordDoc::AddDefaultTerrainRows() {
    const std::size_t n = std::min(g_vord_TerrainKeys.size(), g_vord_TerrainValues.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& value = g_vord_TerrainValues[i];
        auto row = std::make_unique<Dxxs>();
        row->id = parseInt(GetStringField(value, 1));
        row->xh = GetStringField(value, 2);
        row->mc = g_vord_TerrainKeys[i];
        row->qlxs = parseInt(GetStringField(value, 3));
        row->sdxs = parseInt(GetStringField(value, 4));
        row->gsxs = parseInt(GetStringField(value, 5));
        row->nzxs = parseInt(GetStringField(value, 6));
        row->hwxs = parseInt(GetStringField(value, 7));
        m_aDxxs.add(std::move(row));
    }
}

bool CVordDoc::LoadGridsFromGridDat() {
    CSettingsFile settings(4);
    if (!settings.Open(appPath("sysdata/Grid.dat"), true, true)) {
        prompter().message("can not open the Grid.dat");
        return false;
    }
    for (int id = 1; id <= kGridCount; ++id) LoadGridFromGridDat(m_gridSets[id - 1], id, settings);
    return true;
}

void CVordDoc::LoadGridFromGridDat(GridSet& grid, int gridId, const CSettingsFile& settings) {
    std::string value = settings.GetValue("表格", formatInt(gridId), "");
    std::vector<std::string> keys, values;
    settings.GetKeys(GridSectionName(gridId), keys);
    settings.GetValues(GridSectionName(gridId), values);
    // Every grid gets the id 1, as all stored documents have it.
    grid.Load(1, value, keys, values);
}

}  // namespace lumo
