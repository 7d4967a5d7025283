#include "model/AutoSaver.h"

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

#include "model/FileNames.h"
#include "model/ProgramFolder.h"
#include "model/Prompter.h"
#include "model/SafeFile.h"
#include "model/SystemErrors.h"
#include "model/Text.h"

namespace lumo {

namespace {

namespace fs = std::filesystem;

const char kAutoSaveFailed[] = "预算文档自动存盘时发生异常!";

}  // namespace

AutoSaver::AutoSaver(Writer writer, std::string folder) : writer_(std::move(writer)), folder_(std::move(folder)) {}

AutoSaver::~AutoSaver() {
    if (!path_.empty()) removeCopy(path_);
}

bool AutoSaver::tick(bool modified) {
    // A budget saved under a name, or renamed, says so beside its copy at once: a copy the
    // program leaves behind after that names the file the budget is in.
    if (!path_.empty() && !busy()) describeCopy();
    int before = ticks_++;
    if (before < kTicksPerSave - 1) return false;
    if (modified && busy()) {
        ticks_ = kTicksPerSave - 1;  // due: try again on the next tick
        return false;
    }
    ticks_ = 0;
    return modified && save();
}

CopyOrigin AutoSaver::origin() const { return describer_ ? describer_() : CopyOrigin{}; }

void AutoSaver::describeCopy() {
    CopyOrigin now = origin();
    if (described_ && *described_ == now) return;
    if (writeCopyInfo(path_, now)) described_ = std::move(now);
}

std::string AutoSaver::path() {
    if (!path_.empty()) return path_;
    const std::string folder = autoSaveFolder(folder_);
    std::string pattern = (fs::path(folder) / "~xlXXXXXX.tmp").string();
    int fd = ::mkostemps(pattern.data(), 4, O_CLOEXEC);  // the system draws the name; mode 0600
    if (fd < 0) return {};
    ::close(fd);
    path_ = pattern;
    written_ = false;
    described_.reset();
    // Before the copy has any bytes: a copy with bytes always says whose it is.
    describeCopy();
    return path_;
}

bool AutoSaver::adopt(const LeftCopy& copy) {
    if (busy() || !isStillLeftBehind(copy)) return false;
    if (!path_.empty()) removeCopy(path_);
    path_ = copy.path;
    written_ = true;
    described_.reset();
    describeCopy();
    return true;
}

bool AutoSaver::save() {
    if (busy()) return false;
    saving_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{saving_};

    try {
        std::string file = path();
        if (file.empty()) {
            std::string folder = folder_.empty() ? dataWritePath("AuSave") : folder_;
            throw std::runtime_error("无法在[" + shownFileName(folder) + "]中建立自动存盘文件: " + describeSystemError(errno));
        }
        SafeFileWriter copy(file, FileAccess::OwnerOnly);
        writer_(copy);
        copy.commit();
    } catch (const std::exception& e) {
        // A copy that never held a whole document is of no use to anyone: it goes, and the
        // next auto-save draws a new one.
        if (!written_ && !path_.empty()) {
            removeCopy(path_);
            path_.clear();
            described_.reset();
        }
        report(e.what());
        return false;
    }
    written_ = true;
    describeCopy();
    failureReported_ = false;
    return true;
}

void AutoSaver::report(const std::string& reason) {
    // A full disk fails every minute; the estimator hears about it once.
    if (failureReported_) return;
    failureReported_ = true;
    if (!prompter_) return;
    // The reason's first line says what failed and why; what a failed save says after it
    // ("the old file was not changed") would be taken for the budget's file.
    std::string text = kAutoSaveFailed;
    text += '\n';
    text += reason.substr(0, reason.find('\n'));
    text += written_ ? "\n上一次自动存盘的副本保留不变，正在编辑的预算没有受影响，请及时保存。"
                     : "\n正在编辑的预算没有受影响，请及时保存。";
    prompter_->warning(text);
}

}  // namespace lumo
