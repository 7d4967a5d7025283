// The shell's budget document: the framework's document around one lumo::CVordDoc.
//
// The CVordDoc (model/VordDoc.h) holds the budget and does its lifecycle (new from the
// dialog's choices or a template, open with the password, save, save as, auto-save) and its
// document commands (password, default libraries, save as template). This class puts it
// into a window: it answers the model's questions with the shell's dialogs, keeps the
// framework's path, title and modified flag in step with the model's, and routes the
// document commands to it. Every window of a budget reaches the records through
// vordDoc().
//
// Changes go both ways:
// - a view that changes records marks the budget modified through setModifiedFlag(), which
//   reaches the CVordDoc (auto-save reads the model's flag);
// - the model's own commands are routed through this class, which takes their modified
//   flag and path back afterwards.
#pragma once

#include "fw/DocumentBase.h"
#include "fw/UiPrompter.h"
#include "model/VordDoc.h"

namespace lumo::shell {

// Answers the budget document's questions with the document dialogs, parented to the main
// frame; messages and the save dialog come from fw::UiPrompter.
class BudgetPrompter : public fw::UiPrompter {
public:
    BudgetPrompter();

    std::optional<NewDocumentChoices> askNewDocument() override;
    std::optional<std::string> askPassword() override;
    std::optional<std::string> askNewPassword() override;
    std::optional<DefaultLibraries> askDefaultLibraries(const DefaultLibraries& current) override;
    std::optional<std::string> askTemplateName() override;
    std::optional<ConcreteConversion> askConcreteConversion() override;
};

class BudgetDocument : public fw::WithCommands<BudgetDocument, fw::DocumentBase> {
    Q_OBJECT
public:
    BudgetDocument();
    ~BudgetDocument() override;

    // The budget itself.
    CVordDoc& vordDoc() { return doc_; }
    const CVordDoc& vordDoc() const { return doc_; }

    bool onNewDocument() override;
    bool onOpenDocument(const QString& path) override;
    // Reads an auto-save copy a program that ended left behind: the budget has no file, is
    // modified and keeps the copy as its own (CVordDoc::OpenAutoSaveCopy).
    bool onOpenLeftCopy(const LeftCopy& copy);
    bool onSaveDocument(const QString& path) override;
    // Save and save as go through the model, which proposes a name from the project
    // information when the budget has none yet.
    bool doSave(const QString& path, bool replace = true) override;
    // Also asks when only the CVordDoc was marked modified: the views mark it directly.
    bool saveModified() override;
    void setPathName(const QString& path, bool addToRecent = true) override;
    void setTitle(const QString& title) override;

    // The document commands: 设置密码, 默认库, 另存为模板.
    void onDocPassword();
    void onDocDefaultLibs();
    void onDocSaveTemplate();

    static const fw::CommandTable& commands();

signals:
    // The budget is about to be written (save, auto-save, save as template): a window that
    // holds a working copy of document data (the notes page) puts it into the CVordDoc now.
    void aboutToWrite();

private:
    // Takes the model's modified flag and path after the model changed them itself.
    void takeModelState();

    BudgetPrompter prompter_;
    CVordDoc doc_;
};

}  // namespace lumo::shell
