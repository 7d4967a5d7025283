/*
 * Carries a document through saving and closing and spreads its changes to its views. The save
 * commands end up in doSave, which settles the target name, has the derived class write the file,
 * and only after success clears the modified flag and takes over the new path. The close command
 * asks saveModified first; onCloseDocument then takes the document out of the registry, releases
 * its lock and closes its windows, and the object itself is deleted later. The registry is shared
 * by all documents and holds plain pointers, so the destructor also removes the entry, for a
 * document that was never closed.
 */
#include "fw/DocumentBase.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

#include "fw/Application.h"
#include "fw/CommandIds.h"
#include "fw/DocumentTemplate.h"
#include "fw/DocumentWindow.h"
#include "fw/Failure.h"
#include "fw/FileNames.h"
#include "fw/PendingInput.h"
#include "fw/UiService.h"
#include "fw/ViewBase.h"
#include "fw/WaitCursor.h"
#include "model/SaveChecks.h"

namespace fw {

namespace {
std::vector<DocumentBase*>& registry() {
    static std::vector<DocumentBase*> documents;
    return documents;
}
// Does nothing for a document that is no longer listed, so the destructor can repeat what
// onCloseDocument did.
void unregister(DocumentBase* document) {
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), document), all.end());
}
}  // namespace

DocumentBase::DocumentBase() { registry().insert(registry().begin(), this); }

DocumentBase::~DocumentBase() {
    unregister(this);
    if (template_) template_->removeDocument(this);
    for (ViewBase* v : views_) v->detach();
}

std::vector<DocumentBase*> DocumentBase::openDocuments() { return registry(); }

const CommandTable& DocumentBase::commands() {
    static const CommandTable table = handlers()
                                          .on(ID_FILE_CLOSE, &DocumentBase::onFileClose)
                                          .on(ID_FILE_SAVE, &DocumentBase::onFileSave)
                                          .on(ID_FILE_SAVE_AS, &DocumentBase::onFileSaveAs);
    return table;
}

void DocumentBase::setPathName(const QString& path, bool addToRecent) {
    pathName_ = QFileInfo(path).absoluteFilePath();
    // When hold returns false its notice is shown, and the document takes the path and title all
    // the same.
    if (!lock_.hold(fileNameBytes(pathName_)))
        messageBox(QString::fromStdString(lock_.notice()), QString(), Buttons::Ok, Icon::Warning);
    setTitle(readableFileName(QFileInfo(pathName_).fileName()));
    if (addToRecent)
        if (Application* app = Application::instance()) app->addToRecentFiles(pathName_);
}

void DocumentBase::setTitle(const QString& title) {
    if (title_ == title) return;
    title_ = title;
    emit titleChanged(title_);
}

void DocumentBase::setModifiedFlag(bool modified) {
    if (modified_ == modified) return;
    modified_ = modified;
    emit modifiedChanged(modified_);
}

void DocumentBase::addView(ViewBase* view) {
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void DocumentBase::removeView(ViewBase* view) { views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end()); }

void DocumentBase::updateAllViews(ViewBase* sender, const lumo::ChangeHint& hint) {
    // A copy: an update may replace views.
    const std::vector<ViewBase*> views = views_;
    // A view removed by an earlier view's update is still in the copy and may be deleted, so each
    // one is looked up in the live list before the call. With views A, B and C, if A's update
    // removes B, only C is called next; a view added meanwhile does not get this hint.
    for (ViewBase* v : views)
        if (v != sender && std::find(views_.begin(), views_.end(), v) != views_.end())
            guarded([&] { v->onUpdate(sender, hint); });
}

std::vector<DocumentWindow*> DocumentBase::windows() const {
    std::vector<DocumentWindow*> live;
    for (const auto& w : windows_)
        if (w) live.push_back(w);
    return live;
}

void DocumentBase::addWindow(DocumentWindow* window) { windows_.emplace_back(window); }

// Entries whose window has been deleted are swept out at the same time; until then windows() skips
// them.
void DocumentBase::removeWindow(DocumentWindow* window) {
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [window](const QPointer<DocumentWindow>& w) {
                       return !w || w == window;
                   }),
                   windows_.end());
}

bool DocumentBase::onNewDocument() {
    setModifiedFlag(false);
    return true;
}

void DocumentBase::onCloseDocument() {
    // Closing the windows may lead back here; the second call must not release and close
    // everything again.
    if (closing_) return;
    closing_ = true;
    // From now on the document timer and the routing pass it by.
    unregister(this);
    lock_.release();
    for (DocumentWindow* w : windows()) w->closeForDocument();
    // Deferred because the call may come from the document's own handler (onFileClose), which
    // still has to return through this object.
    deleteLater();
}

bool DocumentBase::promptSaveName(QString& path, const QString& proposal, bool replace) {
    FileRequest request;
    request.title = QString::fromUtf8(replace ? "另存为" : "另存副本为");
    request.documentItself = true;
    // A proposal with a folder (the document's own path) suggests that folder.
    const QFileInfo proposed(proposal);
    // A bare name such as "Budget1.abc" has no folder to suggest: absolutePath would turn it into
    // the current directory, so initialPath stays unset.
    if (proposal.contains(QLatin1Char('/'))) request.initialPath = proposed.absolutePath();
    request.proposedName = proposed.fileName();
    if (template_) {
        request.filter = template_->fileFilter();
        request.defaultSuffix = template_->defaultSuffix();
    }
    return ui().saveFileName(request, path);
}

// Files are compared with isSameFile, not by spelling, so a link to the other document's file is
// refused too. Documents without a path never match, and those being closed no longer count.
QString DocumentBase::saveTargetRefusal(const QString& path) const {
    Application* app = Application::instance();
    if (!app || path.isEmpty()) return QString();
    for (DocumentBase* other : app->documents()) {
        if (other == this || other->isClosing() || !isSameFile(other->pathName(), path)) continue;
        const std::vector<DocumentWindow*> shown = other->windows();
        const QString window = shown.empty() ? other->title() : shown.front()->windowTitle();
        return QStringLiteral("“%1”是另一个窗口“%2”中打开的文件，不能保存到这个文件。\n"
                              "请另选一个文件名，或者先关闭那个窗口。")
            .arg(readableFileName(QFileInfo(path).fileName()), window);
    }
    return QString();
}

// Loops only while a name the person chose turns out to be locked: the target is cleared, which
// makes the next round ask again. A locked path given by the caller ends in false after the
// message, and so does any file open in another window, even when its name was asked for.
bool DocumentBase::doSave(const QString& path, bool replace) {
    QString target = path;
    for (;;) {
        const bool asked = target.isEmpty();
        if (asked) {
            QString proposal = pathName_;
            // A document without a path is proposed under its title: title "Budget1" and suffix
            // "abc" give "Budget1.abc".
            if (proposal.isEmpty() && template_ && !title_.isEmpty())
                proposal = title_ + QLatin1Char('.') + template_->defaultSuffix();
            if (!promptSaveName(target, proposal, replace)) return false;
        }
        if (const QString refusal = saveTargetRefusal(target); !refusal.isEmpty()) {
            messageBox(refusal, QString(), Buttons::Ok, Icon::Warning);
            return false;
        }
        // A file another copy of the program has open stays as it is; another name is asked for.
        const std::string locked = lumo::lockedSaveTargetRefusal(fileNameBytes(target), fileNameBytes(pathName_));
        if (locked.empty()) break;
        messageBox(QString::fromStdString(locked), QStringLiteral("文件已打开"), Buttons::Ok, Icon::Warning);
        if (!asked) return false;
        target.clear();
    }
    bool saved = false;
    {
        WaitCursor wait;
        // guarded returns false when onSaveDocument threw; that counts as a failed save, so flag
        // and path stay as they were.
        if (!guarded([&] { saved = onSaveDocument(target); })) saved = false;
    }
    // A failed save leaves whatever file was there: the document reports why, and the file
    // may be the last good copy of the budget.
    if (!saved) return false;
    setModifiedFlag(false);
    // This also moves the lock to the new file and sets the title. A copy (replace false) leaves
    // the document with its old path, title and lock.
    if (replace) setPathName(target);
    return true;
}

// An empty path makes doSave ask for a name; that is used for a document without a path and for a
// file that cannot be written in place.
bool DocumentBase::doFileSave() {
    if (pathName_.isEmpty()) return doSave(QString(), true);
    // A file that cannot be written where it is (a read-only disk, its immutable flag, its
    // rights) is saved under another name; the person is told why before the dialog asks.
    if (const std::string why = lumo::saveInPlaceRefusal(fileNameBytes(pathName_)); !why.empty()) {
        messageBox(QString::fromStdString(why), QString(), Buttons::Ok, Icon::Warning);
        return doSave(QString(), true);
    }
    return doSave(pathName_, true);
}

// True means that closing may go on: nothing was changed, the changes were saved, or the person
// chose No. Choosing Yes and then cancelling the file dialog gives false, so the document stays
// open.
bool DocumentBase::saveModified() {
    // A cell still being edited counts as a change: stored now, it is asked about and
    // saved; a value its owner refuses keeps the document open.
    if (!commitFocusedInput()) return false;
    if (!modified_) return true;
    const QString name = pathName_.isEmpty() ? title_ : readableFileName(pathName_);
    switch (messageBox(QStringLiteral("是否保存对 %1 的更改?").arg(name), QString(), Buttons::YesNoCancel, Icon::Warning)) {
    case IDYES: return doFileSave();
    case IDNO: return true;
    default: return false;
    }
}

// With two windows open, the first closes without a question because the other still shows the
// document. A window already closing is not counted, or the last question could be missed.
bool DocumentBase::canCloseFrame(DocumentWindow* window) {
    for (DocumentWindow* w : windows())
        if (w != window && !w->isClosing()) return true;
    return saveModified();
}

void DocumentBase::onFileClose() {
    if (!saveModified()) return;
    onCloseDocument();
}

void DocumentBase::onFileSave() { doFileSave(); }

void DocumentBase::onFileSaveAs() { doSave(QString(), true); }

}  // namespace fw
