#include "model/AutoSaver.h"

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

#include "model/ProgramFolder.h"
#include "model/Prompter.h"
#include "model/SafeFile.h"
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
    described_.reset();
    // Before the copy has any bytes: a copy with bytes always says whose it is.
    describeCopy();
    return path_;
}

bool AutoSaver::adopt(const LeftCopy& copy) {
    if (busy() || !isStillLeftBehind(copy)) return false;
    if (!path_.empty()) removeCopy(path_);
    path_ = copy.path;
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
            throw std::runtime_error("无法在[" + printableText(folder) + "]中建立自动存盘文件: " + describeSystemError(errno));
        }
        SafeFileWriter copy(file, FileAccess::OwnerOnly);
        writer_(copy);
        copy.commit();
    } catch (const std::exception& e) {
        report(e.what());
        return false;
    }
    describeCopy();
    failureReported_ = false;
    return true;
}

void AutoSaver::report(const std::string& reason) {
    // A full disk fails every minute; the estimator hears about it once.
    if (failureReported_) return;
    failureReported_ = true;
    if (!prompter_) return;
    std::string text = kAutoSaveFailed;
    text += '\n';
    text += reason;
    prompter_->message(text);
}

}  // namespace lumo
