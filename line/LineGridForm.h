// The base of the line-data forms that show one list in a grid (地形系数, 土石方表, 重量运输量表,
// and the tower and material lists after them): it builds the grid's columns from the
// budget's grid setting, answers every notification of the grid through the form's
// GridTable, runs the row commands through the RowEngine, and keeps the grid in step with
// the document.
//
// What the base settles once for every form:
//   - A text the table refuses (no number in a number column) is told to the estimator; the
//     editor stays open with the typed text and the old value stays.
//   - Editing ends before a row command changes the rows, so a half-typed edit is stored in
//     the record it was typed for, never in the record that takes its row.
//   - Column widths and the frozen count go back into the grid setting without marking the
//     budget modified; every other change marks it.
//   - A change of the grid's layout (ID_GRID_SETTINGS, or a hint from another window)
//     builds the columns again.
//   - The right button shows the row commands (menu 295) on the forms that have them,
//     enabled by the same rules as the toolbar.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/FormView.h"
#include "grid/GridNotify.h"
#include "line/GridTable.h"
#include "line/LineQuestions.h"
#include "line/RowEngine.h"

class QMenu;
class QHBoxLayout;

namespace lumo {
class CVordDoc;
}

namespace lumo::grid {
class CVirtualGridCtrl;
}

namespace lumo::line {

// The line windows' questions and messages, through the user-interface service.
class UiLineQuestions : public LineQuestions {
public:
    explicit UiLineQuestions(QWidget* parent = nullptr) : parent_(parent) {}
    bool askOkCancel(std::string_view text, std::string_view title) override;
    void showMessage(std::string_view text, std::string_view title) override;

private:
    QWidget* parent_;
};

// The budget shown by a view (null while it shows none).
CVordDoc* budgetOf(const fw::ViewBase& view);

// After a change through the budget's own operations (which mark the budget): the window's
// modified flag follows, so closing asks to save. Never clears it.
void takeModified(fw::ViewBase& view);

// What ID_GRID_SETTINGS runs: the grid layout dialog on the budget for one grid; true when
// the layout changed. The program sets it once at start-up; while none is set the command
// is disabled.
using GridLayoutEditor = std::function<bool(CVordDoc& document, int gridId, QWidget* parent)>;
void setGridLayoutEditor(GridLayoutEditor editor);

class LineGridForm : public fw::WithCommands<LineGridForm, fw::FormView>, public grid::GridOwner {
    Q_OBJECT
public:
    // `gridId` is the form's grid setting (1 to 20), `gridControlId` the grid's control id.
    LineGridForm(int templateId, int gridId, int gridControlId, QWidget* parent = nullptr);
    ~LineGridForm() override;

    grid::CVirtualGridCtrl* grid() const { return grid_; }
    int gridId() const { return gridId_; }
    // The form's table; null before the first update.
    GridTable* table() const { return table_.get(); }

    void onInitialUpdate() override;
    void onUpdate(fw::ViewBase* sender, const ChangeHint& hint) override;
    void onGridNotify(grid::NM_VGRID& nm) override;

    // Builds the columns again from the grid setting (after the layout changed). A form
    // with columns of its own after the layout's (the per-base columns) adds them here.
    virtual void BuildGridColumns();
    // Shows the records again: the row count from the table, the current row kept inside
    // the rows.
    void LoadFromDocument();

    // The right-button menu (295) with each item enabled as its command is now; the caller
    // owns it. Null for a form without row commands.
    QMenu* createRowMenu(QWidget* parent = nullptr);

    // Runs a row command (ID_RECORD_*) as the toolbar or the menu does.
    void onRowCommand(int id);
    void onUpdateRowCommand(fw::CommandState& state);
    void onGridSetup();
    void onUpdateGridSetup(fw::CommandState& state);
    void onImportExport() {}
    void onUpdateImportExport(fw::CommandState& state) { state.enable(answersImportExport()); }
    // 导入 and 导出 of a form on a page of a view that exchanges what the whole view shows
    // (the material table view) are that view's, whichever control has the focus.
    void forwardImportExportTo(fw::CommandTarget* view) { importExportView_ = view; }
    bool onCommandMessage(fw::CommandMessage& message) override;
    // The material selection pane appended `row` to the table: the grid grows by that row,
    // which becomes current, and the grid takes the focus.
    void showAppendedRow(int row);

    static const fw::CommandTable& commands();

protected:
    // The form's table over the budget, and the list its row commands work on (null for a
    // form without row commands; usually the same object as the table).
    virtual std::unique_ptr<GridTable> makeTable(CVordDoc& document) = 0;
    virtual RowList* rowList() { return nullptr; }
    // The array whose change hints concern this form's rows (null: every hint reloads).
    virtual const void* rowsContainer() const { return nullptr; }
    // The document's current record (the current tower, the current fitting) now follows
    // another row, or the rows changed under it: a list form refreshes the view below it.
    // Nothing by default.
    virtual void currentRecordChanged() {}
    // Whether the right button shows the row commands (menu 295) on a form that has them.
    virtual bool hasRowMenu() const { return true; }
    // The grid starts dragging its selected rows `first` to `last`: a form that drags rows
    // runs the whole drag here. Nothing by default.
    virtual void beginRowDrag(int /*first*/, int /*last*/) {}
    // Whether 导入 and 导出 are enabled; they do nothing on the line forms that answer them.
    virtual bool answersImportExport() const { return false; }

    CVordDoc* budget() const { return doc_; }
    // A form whose grid setting is known only at its initial update sets it before then.
    void setGridId(int gridId) { gridId_ = gridId; }
    LineQuestions& questions() { return questions_; }
    // A row where the buttons of a form stand, under the grid.
    QHBoxLayout* buttonRow();
    // The cursor's row (-1 for none).
    int currentRow() const;
    // After the form changed many rows itself (a generation): shows them again, tells the
    // other views, and repaints.
    void rowsReplaced();
    // Passes the document's change hints of the form's own deletions and moves on to the
    // other views.
    std::function<void(const ChangeHint&)> viewHints();
    // The data-column key of a layout column; empty past the layout's columns.
    std::string keyOf(int column) const;
    // The number of columns the grid setting gives (columns after them are the form's own).
    int layoutColumnCount() const { return static_cast<int>(keys_.size()); }
    void endEditing();
    void setCurrentRow(int row);
    void showRefusal(const std::string& message);

private:
    // The document's current record follows `row` (-1 for none); the views below are told
    // when it changed.
    void followRow(int row);

    int gridId_;
    grid::CVirtualGridCtrl* grid_;
    QHBoxLayout* buttons_ = nullptr;
    CVordDoc* doc_ = nullptr;
    std::unique_ptr<GridTable> table_;
    std::unique_ptr<RowEngine> engine_;
    UiLineQuestions questions_;
    std::vector<std::string> keys_;      // the data-column key of each column
    std::vector<CellColours> colours_;   // the layout's colours of each column
    fw::CommandTarget* importExportView_ = nullptr;
};

}  // namespace lumo::line
