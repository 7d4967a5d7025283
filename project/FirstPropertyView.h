// The view of the tree's root: the tabs 工程信息 (the budget's project information, each edit
// written through at once) and 编制说明 (the budget's notes in the rich-text editor with its
// format bar, RTF import and export, and the "[#name#]" placeholders of its right-button
// menu). The notes page holds the working copy of the notes: it puts them into the budget
// when the view goes, before the budget is written (save, auto-save) and before a report
// prints, and shows them again after printing. Notes that were not edited are never
// rewritten, so their bytes stay as they were stored.
#pragma once

#include "fw/PendingInput.h"
#include "project/ProjectInfo.h"
#include "controls/FormatBarLogic.h"
#include "shell/PropertyView.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace lumo {
class CFormatRichEdit;
class FormatBar;
}

namespace lumo::project {

// Page 工程信息.
class GcxxPage : public shell::CPropertyViewPage, public fw::PendingInput {
    Q_OBJECT
public:
    explicit GcxxPage(QWidget* parent = nullptr);

    // The capacity, while it has the keyboard, is judged as when it is left, before a command
    // or the closing; false when it is no number (said, and the keyboard stays in it).
    bool commitPendingInput() override;

    // Shows the budget's values; the document type enables the station fields.
    void OnInitialUpdate() override;

    // The project name went to the budget: the tree's root follows.
    std::function<void(const std::string& name)> nameChanged;

private:
    void edited(InfoField field, const QString& text);
    // A capacity that is no number is refused when the field is left; false when it was.
    bool capacityLeft();

    bool loading_ = false;
    bool refusingCapacity_ = false;  // the refusal's message is up
    QComboBox* docType_;
    QComboBox* voltage_;
    QComboBox* costType_;
    QLineEdit* capacity_;
};

// Page 编制说明.
class BzsmPage : public fw::WithCommands<BzsmPage, shell::CPropertyViewPage>, public FormatBarOwner {
    Q_OBJECT
public:
    static constexpr int IDC_NOTES = 1132;
    static constexpr int IDC_NOTES_HIDDEN = 1707;

    explicit BzsmPage(QWidget* parent = nullptr);

    static const fw::CommandTable& commands();

    CFormatRichEdit& editor() const { return *editor_; }
    FormatBar& formatBar() const { return *bar_; }

    void OnInitialUpdate() override;
    // The budget's notes into the editor; the editor counts as unchanged afterwards.
    void LoadNotes();
    // The editor's notes into the budget, when they were edited since they were last loaded
    // or put there; the editor counts as unchanged afterwards.
    void SaveNotes();

    int onFormatBarNotify(int code, CharFormatRecord& format) override;
    void onFormatBarSelect(int boxId) override;

    void onCut();
    void onCopy();
    void onPaste();
    void onUpdateCut(fw::CommandState& state);
    void onUpdateCopy(fw::CommandState& state);
    void onUpdatePaste(fw::CommandState& state);
    void onEffect(int id);
    void onUpdateEffect(fw::CommandState& state);
    void onAlign(int id);
    void onUpdateAlign(fw::CommandState& state);
    void onBullet();
    void onUpdateBullet(fw::CommandState& state);
    void onColour();
    void onUpdateAlways(fw::CommandState& state);
    void onRtfImport();
    void onRtfExport();

private:
    void showMessage(const QString& text);

    bool loading_ = false;
    CFormatRichEdit* editor_;
    CFormatRichEdit* hidden_;
    FormatBar* bar_;
};

class FirstPropertyView : public fw::WithCommands<FirstPropertyView, shell::CPropertyView> {
    Q_OBJECT
public:
    explicit FirstPropertyView(QWidget* parent = nullptr);
    // The notes stay in the budget when the view is replaced by another.
    ~FirstPropertyView() override;

    static const fw::CommandTable& commands();

    void onInitialUpdate() override;
    void onUpdate(fw::ViewBase* sender, const ChangeHint& hint) override;
    // The budget is about to be written: the notes being edited go into it.
    void commitNotes();

    GcxxPage& infoPage() { return infoPage_; }
    BzsmPage& notesPage() { return notesPage_; }

    // Cut, copy and paste from the menus go to the notes editor, whichever tab is shown.
    void onEditCommand(int id);
    void onUpdateEditCommand(fw::CommandState& state);

private:
    BzsmPage notesPage_;
    GcxxPage infoPage_;
};

}  // namespace lumo::project
