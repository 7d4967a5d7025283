// The base of documents: file path, title, modified flag, the views that show the
// document and the windows that hold them, and the lifecycle of new, open, save, save as
// and close with the question whether to save changes.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

#include "fw/CommandTarget.h"
#include "model/ChangeHint.h"
#include "model/DocumentLock.h"

namespace fw {

class DocumentTemplate;
class DocumentWindow;
class ViewBase;

// A document with handlers of its own derives through WithCommands:
//
//     class BudgetDocument : public fw::WithCommands<BudgetDocument, fw::DocumentBase> { ... };
class DocumentBase : public QObject, public WithCommands<DocumentBase, CommandTarget> {
    Q_OBJECT
public:
    DocumentBase();
    ~DocumentBase() override;

    // Every live document, the newest first (the order in which the document timer
    // reaches them). A document leaves the list when it is closed.
    static std::vector<DocumentBase*> openDocuments();

    const QString& pathName() const { return pathName_; }
    // Sets the path and the title (the file name); the file goes to the top of the
    // recent-file list when `addToRecent` is set. The document locks its file (see
    // model/DocumentLock.h) until it is closed or takes another name.
    virtual void setPathName(const QString& path, bool addToRecent = true);
    const QString& title() const { return title_; }
    virtual void setTitle(const QString& title);

    bool isModified() const { return modified_; }
    void setModifiedFlag(bool modified = true);

    DocumentTemplate* documentTemplate() const { return template_; }
    void setDocumentTemplate(DocumentTemplate* t) { template_ = t; }

    // Views and windows.
    const std::vector<ViewBase*>& views() const { return views_; }
    void addView(ViewBase* view);
    void removeView(ViewBase* view);
    // Calls onUpdate of every view except the sender with the hint that says what changed
    // and which record; each view passes it on to its pages. Send one hint at the end of an
    // operation. A view whose update fails is reported and the others still get theirs.
    void updateAllViews(ViewBase* sender, const lumo::ChangeHint& hint = lumo::ChangeHint::everything());
    std::vector<DocumentWindow*> windows() const;
    void addWindow(DocumentWindow* window);
    void removeWindow(DocumentWindow* window);

    // Lifecycle. A new document is prepared by onNewDocument, an existing one read by
    // onOpenDocument; both report their own failures and return false, and the document
    // is then discarded (an exception that leaves them is shown and counts as false).
    virtual bool onNewDocument();
    virtual bool onOpenDocument(const QString& path) = 0;
    // Writes the document; reports its own failures and returns false (an exception is
    // shown and counts as false).
    virtual bool onSaveDocument(const QString& path) = 0;
    // Closes every window of the document without asking, then deletes the document once
    // control is back in the event loop.
    virtual void onCloseDocument();
    bool isClosing() const { return closing_; }

    // Saves under `path`, or asks for a name when it is empty; `replace` makes the new
    // name the document's path (save as), otherwise a copy is written. A file another copy
    // of the program has open is not written: the person is told who has it and, where the
    // name was asked for, asked for another one.
    virtual bool doSave(const QString& path, bool replace = true);
    // Why this document may not be written to `path`: the file of another open document
    // (saved over, the two windows would carry one name and the older one's save would
    // undo the newer one's). The message names the other window; empty when `path` is free.
    QString saveTargetRefusal(const QString& path) const;
    // Save: to the document's path, or with the question for a name when it has none.
    bool doFileSave();
    // The question before a modified document is closed: "是否保存对 ... 的更改?" with Yes,
    // No and Cancel. Returns false when closing should stop (Cancel, or a failed save).
    virtual bool saveModified();
    // Whether the window may close: the last window of a document asks saveModified.
    virtual bool canCloseFrame(DocumentWindow* window);

    // The framework's handlers of close, save and save as.
    void onFileClose();
    void onFileSave();
    void onFileSaveAs();

    static const CommandTable& commands();

signals:
    void titleChanged(const QString& title);
    void modifiedChanged(bool modified);

protected:
    // Asks for a file name to save under, proposing `proposal`; false when cancelled.
    bool promptSaveName(QString& path, const QString& proposal, bool replace);

private:
    QString pathName_;
    QString title_;
    bool modified_ = false;
    bool closing_ = false;
    DocumentTemplate* template_ = nullptr;
    lumo::DocumentLock lock_;
    std::vector<ViewBase*> views_;
    std::vector<QPointer<DocumentWindow>> windows_;
};

}  // namespace fw
