// Auto-save of one budget document: counts the timer's ticks, writes a copy of the
// document into the auto-save folder every 60th tick while the document is modified, and
// deletes the copy when the document goes.
//
// The copy is <data folder>/AuSave/~xlNNNNNN.tmp (the data folder itself when something
// that is not a folder is in the way), readable by the user alone, and written safely, so a
// crash during a write leaves the previous copy. Its information file names this process
// and the budget (model/AutoSaveCopies.h), so that a copy a crash leaves behind can be found
// and opened at the next start. Ticks arrive from the event loop, also while a question or
// a dialog is open (an auto-save only reads the document), so an auto-save never starts
// while another one, or a modal step of the same document (it is being read, made or
// saved), is running: it waits for the next tick instead. A failure is reported once, as
// a warning; the message comes again only after an auto-save succeeded. A copy that was
// never written in full is not left behind empty.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "model/AutoSaveCopies.h"

namespace lumo {

class Prompter;
class SafeFileWriter;

class AutoSaver {
public:
    // One save per this many ticks of the one-second timer.
    static constexpr int kTicksPerSave = 60;

    // Writes the whole document into the copy; may throw (the failure is then reported and
    // the previous copy stays).
    using Writer = std::function<void(SafeFileWriter& copy)>;

    // What the copy's information file names: the budget's 工程名称 and file.
    using Describer = std::function<CopyOrigin()>;

    // `folder` is the auto-save folder, empty for <data folder>/AuSave.
    explicit AutoSaver(Writer writer, std::string folder = {});
    ~AutoSaver();  // deletes the copy and its information file
    AutoSaver(const AutoSaver&) = delete;
    AutoSaver& operator=(const AutoSaver&) = delete;

    // Where failures are reported; without one they are not shown.
    void setPrompter(Prompter* prompter) { prompter_ = prompter; }
    void setDescriber(Describer describer) { describer_ = std::move(describer); }

    // Takes over a copy another process left behind (the document was read from it): it
    // becomes this document's copy, rewritten by its auto-saves and deleted with it. False
    // when the copy is no longer left behind (another copy of the program took it over).
    bool adopt(const LeftCopy& copy);

    // One tick of the timer. Counting runs whether or not the document is modified; every
    // 60th tick saves a modified document. Returns true when this tick wrote the copy.
    bool tick(bool modified);

    // Writes the copy now; false when it failed or another auto-save or a modal step of
    // the document is running.
    bool save();

    // The copy's path, drawn (and the empty file created) on first use; empty when no
    // file could be created.
    std::string path();
    // The path drawn so far, or empty.
    const std::string& currentPath() const { return path_; }

    int ticks() const { return ticks_; }
    bool busy() const { return saving_ || modalDepth_ > 0; }

    // Marks a modal step of the document for its lifetime: a question asked while it is read
    // or made (before its contents are taken over), or its save. Questions about a whole
    // document (a file name, a password, a message) are no such step: it auto-saves on.
    class ModalStep {
    public:
        explicit ModalStep(AutoSaver& saver) : saver_(saver) { ++saver_.modalDepth_; }
        ~ModalStep() { --saver_.modalDepth_; }
        ModalStep(const ModalStep&) = delete;
        ModalStep& operator=(const ModalStep&) = delete;

    private:
        AutoSaver& saver_;
    };

private:
    void report(const std::string& reason);
    CopyOrigin origin() const;
    void describeCopy();

    Writer writer_;
    std::string folder_;
    std::string path_;
    bool written_ = false;  // the copy holds a whole document
    std::optional<CopyOrigin> described_;  // what its information file names
    Describer describer_;
    Prompter* prompter_ = nullptr;
    int ticks_ = 0;  // 0 to 59
    int modalDepth_ = 0;
    bool saving_ = false;
    bool failureReported_ = false;
};

}  // namespace lumo
