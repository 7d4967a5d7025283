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
    if (!path_.empty()) ::unlink(path_.c_str());
}

bool AutoSaver::tick(bool modified) {
    int before = ticks_++;
    if (before < kTicksPerSave - 1) return false;
    if (modified && busy()) {
        ticks_ = kTicksPerSave - 1;  // due: try again on the next tick
        return false;
    }
    ticks_ = 0;
    return modified && save();
}

std::string AutoSaver::path() {
    if (!path_.empty()) return path_;
    std::error_code ec;
    fs::path folder = folder_.empty() ? fs::path(dataWritePath("AuSave")) : fs::path(folder_);
    if (!fs::exists(folder, ec)) fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) folder = folder.parent_path();
    std::string pattern = (folder / "~xlXXXXXX.tmp").string();
    int fd = ::mkostemps(pattern.data(), 4, O_CLOEXEC);  // the system draws the name; mode 0600
    if (fd < 0) return {};
    ::close(fd);
    path_ = pattern;
    return path_;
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
