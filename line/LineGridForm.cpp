/*
 * Connects a virtual grid to the budget: the grid stores no records and asks for texts, colours
 * and check states by notification, which are answered from the form's table. The initial update
 * must create the table first, then the row engine, then the columns, and load the rows last,
 * since each step uses the one before. Column numbers become data keys through a list rebuilt with
 * the columns. Changes reach the budget first; the window's modified flag, the grid and the other
 * views follow.
 */
#include "line/LineGridForm.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/DocumentBase.h"
#include "fw/UiService.h"
#include "grid/GridBuild.h"
#include "grid/VirtualGridCtrl.h"
#include "line/GridSettings.h"
#include "model/GridSet.h"
#include "model/VordDoc.h"
#include "res/CommandIds.h"
#include "res/Resources.h"
#include "shell/BudgetDocument.h"

namespace lumo::line {

namespace {

// Takes the length from the view, so the text needs no terminating zero.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// A function-local static is created at first use, so the editor can be set at any point of the
// start-up. It is empty until then, which callers test for.
GridLayoutEditor& layoutEditor() {
    static GridLayoutEditor editor;
    return editor;
}

}  // namespace

// Closing the box in any way other than OK counts as a refusal.
bool UiLineQuestions::askOkCancel(std::string_view text, std::string_view title) {
    return fw::ui().messageBox(qs(text), qs(title), fw::Buttons::OkCancel, fw::Icon::Question, parent_) == fw::IDOK;
}

void UiLineQuestions::showMessage(std::string_view text, std::string_view title) {
    fw::ui().messageBox(qs(text), qs(title), fw::Buttons::Ok, fw::Icon::Warning, parent_);
}

// A missing document and a document of another type both give null, because qobject_cast accepts
// null.
CVordDoc* budgetOf(const fw::ViewBase& view) {
    auto* budget = qobject_cast<shell::BudgetDocument*>(view.document());
    return budget ? &budget->vordDoc() : nullptr;
}

// The budget and the window's document each have a modified flag. This looks at the budget's flag
// rather than at what the caller did, so calling it after an operation that changed nothing does
// no harm.
void takeModified(fw::ViewBase& view) {
    CVordDoc* doc = budgetOf(view);
    if (doc && doc->IsModified() && view.document() && !view.document()->isModified())
        view.document()->setModifiedFlag(true);
}

void setGridLayoutEditor(GridLayoutEditor editor) { layoutEditor() = std::move(editor); }

// The table is not made here: no document is attached yet, and makeTable is pure virtual, so it
// cannot be reached from a base constructor.
LineGridForm::LineGridForm(int templateId, int gridId, int gridControlId, QWidget* parent)
    : WithCommands(templateId, parent),
      gridId_(gridId),
      grid_(new grid::CVirtualGridCtrl(this, gridControlId)),
      questions_(this) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_, 1);
}

LineGridForm::~LineGridForm() = default;

// The row commands are registered as ranges, even the single ID_RECORD_NEW, because a range
// handler receives the id, which onRowCommand needs to tell the commands apart.
const fw::CommandTable& LineGridForm::commands() {
    static const fw::CommandTable table = handlers()
        .onRange(ID_RECORD_FIRST, ID_RECORD_DELETE, &LineGridForm::onRowCommand)
        .onRange(ID_RECORD_NEW, ID_RECORD_NEW, &LineGridForm::onRowCommand)
        .onUpdateRange(ID_RECORD_FIRST, ID_RECORD_DELETE, &LineGridForm::onUpdateRowCommand)
        .onUpdateRange(ID_RECORD_NEW, ID_RECORD_NEW, &LineGridForm::onUpdateRowCommand)
        .on(ID_GRID_SETTINGS, &LineGridForm::onGridSetup)
        .onUpdate(ID_GRID_SETTINGS, &LineGridForm::onUpdateGridSetup)
        .on(ID_DATA_IMPORT, &LineGridForm::onImportExport)
        .on(ID_DATA_EXPORT, &LineGridForm::onImportExport)
        .onUpdate(ID_DATA_IMPORT, &LineGridForm::onUpdateImportExport)
        .onUpdate(ID_DATA_EXPORT, &LineGridForm::onUpdateImportExport);
    return table;
}

bool LineGridForm::onCommandMessage(fw::CommandMessage& message) {
    // The view handles them in its own table (it does not pass them back to its pages).
    if (importExportView_ && (message.id == ID_DATA_IMPORT || message.id == ID_DATA_EXPORT))
        return importExportView_->onCommandMessage(message);
    // The forwarding above has to come first: this form's own handlers for import and export are
    // empty and would swallow the commands.
    return WithCommands::onCommandMessage(message);
}

// Created at the first request, so a form without buttons gets no empty strip under its grid. The
// cast relies on the vertical layout set by the constructor.
QHBoxLayout* LineGridForm::buttonRow() {
    if (!buttons_) {
        buttons_ = new QHBoxLayout;
        buttons_->setContentsMargins(6, 4, 6, 6);
        static_cast<QVBoxLayout*>(layout())->addLayout(buttons_);
    }
    return buttons_;
}

void LineGridForm::onInitialUpdate() {
    doc_ = budgetOf(*this);
    if (doc_) {
        table_ = makeTable(*doc_);
        // Needs table_ to be set already, since the forms answer rowList() with their table.
        if (RowList* rows = rowList()) {
            engine_ = std::make_unique<RowEngine>(*rows, questions_, doc_);
            engine_->setEndEditing([this] { endEditing(); });
        }
        BuildGridColumns();
    }
    fw::FormView::onInitialUpdate();
    LoadFromDocument();
}

void LineGridForm::BuildGridColumns() {
    if (!doc_ || !table_) return;
    GridSet* settings = gridSetting(*doc_, gridId_);
    if (!settings) return;
    // Has to precede the clearing of keys_: an edit stored now is reported by column number and
    // must still be looked up with the old keys.
    endEditing();
    grid::BuildGridColumns(grid_->control(), *settings,
                           [this](const std::string& key) { return table_->pickList(key); });
    keys_.clear();
    colours_.clear();
    for (int i = 0; i < settings->Alayout.count(); ++i) {
        const GridLayout* layout = settings->Alayout.at(i);
        // A missing layout still gets an entry, an empty key and black on white, so that index i
        // remains column i.
        keys_.push_back(layout ? layout->sjl : std::string());
        colours_.push_back(layout ? CellColours{layout->wzys, layout->bjys} : CellColours{});
    }
}

void LineGridForm::LoadFromDocument() {
    const int count = table_ && table_->available() ? table_->rowCount() : 0;
    // Read before the count drops to 0, while the cursor still stands on its row.
    const int current = grid_->GetCurrentRow();
    grid_->SetRowCount(0);
    grid_->SetRowCount(count);
    setCurrentRow(clampCurrentRow(current, count));
    // Called even if the row number stays the same, because another record may stand in that row
    // now.
    followRow(grid_->GetCurrentRow());
}

void LineGridForm::followRow(int row) {
    RowList* rows = rowList();
    if (rows && table_ && rows->followCurrentRow(row)) currentRecordChanged();
}

int LineGridForm::currentRow() const { return grid_->GetCurrentRow(); }

void LineGridForm::setCurrentRow(int row) { grid_->SetCurrentRow(row); }

void LineGridForm::endEditing() { grid_->EndEditing(); }

void LineGridForm::showRefusal(const std::string& message) { questions_.showMessage(message, kEditMessageTitle); }

// The grid is reloaded directly because the hint is meant for the other views, with this form
// named as its sender.
void LineGridForm::rowsReplaced() {
    takeModified(*this);
    LoadFromDocument();
    grid_->viewport()->update();
    if (document()) document()->updateAllViews(this, ChangeHint::everything());
}

std::function<void(const ChangeHint&)> LineGridForm::viewHints() {
    return [this](const ChangeHint& hint) {
        if (document()) document()->updateAllViews(this, hint);
    };
}

// With 6 layout columns, 0 to 5 have a key; -1 and 6 give an empty one, which the table answers
// with empty text.
std::string LineGridForm::keyOf(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < keys_.size() ? keys_[static_cast<std::size_t>(column)]
                                                                           : std::string();
}

void LineGridForm::onGridNotify(grid::NM_VGRID& nm) {
    if (!table_) return;
    switch (nm.hdr.code) {
    case grid::VGN_GETDISPINFO:
        // The mask says what the grid wants, so a request for colours alone does not compute a
        // text.
        if (nm.mask & grid::VGIF_TEXT) nm.text = table_->cellText(keyOf(nm.col), nm.row);
        if ((nm.mask & grid::VGIF_COLORS) && nm.pDC && nm.col >= 0 && static_cast<std::size_t>(nm.col) < colours_.size()) {
            const CellColours& layout = colours_[static_cast<std::size_t>(nm.col)];
            nm.pDC->SetTextColor(static_cast<grid::GridColor>(layout.text));
            // Fixed columns take just the text colour from the layout. With a fixed count of 2,
            // columns 0 and 1 keep the background the grid gave them, and a row's own colours
            // start at column 2.
            if (nm.col >= grid_->GetFixedCount()) {
                nm.pDC->SetBkColor(static_cast<grid::GridColor>(layout.background));
                if (std::optional<CellColours> own = table_->rowColours(nm.row)) {
                    nm.pDC->SetTextColor(static_cast<grid::GridColor>(own->text));
                    nm.pDC->SetBkColor(static_cast<grid::GridColor>(own->background));
                }
            }
        }
        break;
    case grid::VGN_SETEDITTEXT: {
        const EditOutcome outcome = table_->setCellText(keyOf(nm.col), nm.row, nm.text);
        // There is a third outcome besides refused and stored: an ignored edit neither shows a
        // message nor repaints.
        if (outcome.isRefused()) {
            showRefusal(outcome.message);
            nm.refused = true;
        } else if (outcome.isStored()) {
            grid_->InvalidateRow(nm.row);  // computed cells of the row follow
            takeModified(*this);
        }
        break;
    }
    case grid::VGN_GETCHECKSTATE: nm.checkState = table_->checkState(keyOf(nm.col), nm.row); break;
    case grid::VGN_CHECKCLICK:
        if (table_->toggleCheck(keyOf(nm.col), nm.row)) {
            grid_->InvalidateRow(nm.row);
            takeModified(*this);
        }
        break;
    case grid::VGN_GETEDITSTYLE:
    case grid::VGN_GETEDITLIST:
        // Both notifications receive the list, but only the style request sets the style. Without
        // a choice for the cell nothing is written, so the column's editor stands.
        if (std::optional<CellEditorChoice> own = table_->cellEditor(keyOf(nm.col), nm.row)) {
            if (nm.hdr.code == grid::VGN_GETEDITSTYLE)
                nm.editStyle = own->kind == CellEditorChoice::Kind::PickList ? grid::VGES_PICKLIST : grid::VGES_SIMPLE;
            nm.list = own->list;
        }
        break;
    case grid::VGN_ISREADONLY:
        // Only ever set to true, so a cell that the grid already holds read-only is not opened by
        // the table's answer.
        if (table_->isCellReadOnly(keyOf(nm.col), nm.row)) nm.readOnly = true;
        break;
    case grid::VGN_COLUMNRESIZED:
        // In this notification the row field carries the new width, not a row.
        if (doc_) storeColumnWidth(*doc_, gridId_, nm.col, nm.row);
        break;
    case grid::VGN_FROZENRESIZED:
        // Here the column field carries the new frozen count.
        if (doc_) storeFrozenCount(*doc_, gridId_, nm.col);
        break;
    case grid::VGN_ROWCHANGED:
        // Sent while the old row is still the cursor's: the new one is the notification's.
        followRow(nm.row);
        break;
    case grid::VGN_BEGINDRAG: beginRowDrag(nm.row, nm.col); break;  // the first and the last row
    case grid::VGN_RCLICK:
        if (!hasRowMenu()) break;
        // The menu runs synchronously and is deleted at the end of this block, after the chosen
        // command has run. Dismissing it gives no action, and nothing runs.
        if (std::unique_ptr<QMenu> menu{createRowMenu(this)}) {
            if (QAction* chosen = menu->exec(QCursor::pos())) router().execute(fw::CommandBars::commandOf(chosen));
        }
        break;
    default: break;
    }
}

QMenu* LineGridForm::createRowMenu(QWidget* parent) {
    if (!engine_) return nullptr;
    // Each item is queried through the router, so it passes the same update handlers as the
    // toolbar.
    return res::createGridRowMenu(parent, [this](int id) { return router().query(id).isEnabled(); });
}

void LineGridForm::onRowCommand(int id) {
    std::optional<RowCommand> command = rowCommandFromId(id);
    if (!engine_ || !command) return;
    RowPosition position;
    position.currentRow = currentRow();
    position.anchorRow = grid_->GetSelAnchor().row;
    position.endRow = grid_->GetSelEnd().row;
    const RowCommandResult result = engine_->run(*command, position);
    if (result.changedRows) {
        // The count is set before the cursor moves: a row appended to 5 rows has index 5, which
        // exists only once the count is 6.
        grid_->SetRowCount(table_->rowCount());
        grid_->viewport()->update();
    }
    if (result.moved) setCurrentRow(result.currentRow);
    // A negative first row means that there is nothing to repaint.
    if (result.repaintFirst >= 0) grid_->InvalidateRows(result.repaintFirst, result.repaintLast);
    // A deletion clears the document's current record itself; the views below are shown
    // again after every change of the rows, whichever record is current now.
    if (result.currentRecordChanged || result.changedRows) currentRecordChanged();
    takeModified(*this);
}

// A form without a row list has no engine, so its row commands stay disabled.
void LineGridForm::onUpdateRowCommand(fw::CommandState& state) {
    std::optional<RowCommand> command = rowCommandFromId(state.id());
    state.enable(engine_ && command && engine_->isEnabled(*command, currentRow()));
}

void LineGridForm::onGridSetup() {
    if (!doc_ || !layoutEditor()) return;
    endEditing();
    // False means that the layout did not change, so neither the columns nor the other views are
    // touched.
    if (!layoutEditor()(*doc_, gridId_, this)) return;
    BuildGridColumns();
    LoadFromDocument();
    // Other windows compare the grid id in the hint with their own and rebuild only on a match.
    if (document()) document()->updateAllViews(this, ChangeHint::layout(gridId_));
}

void LineGridForm::showAppendedRow(int row) {
    endEditing();
    // The grid must know the new row before it can become current, and an open edit was ended
    // above so that it stays with its own record.
    grid_->SetRowCount(table_ ? table_->rowCount() : 0);
    setCurrentRow(row);
    grid_->setFocus();
    takeModified(*this);
}

void LineGridForm::onUpdateGridSetup(fw::CommandState& state) { state.enable(doc_ && layoutEditor()); }

void LineGridForm::onUpdate(fw::ViewBase* sender, const ChangeHint& hint) {
    fw::FormView::onUpdate(sender, hint);
    if (!table_) return;
    switch (hint.kind) {
    case ChangeKind::GridLayout:
        if (hint.gridId == gridId_) {
            BuildGridColumns();
            LoadFromDocument();
        }
        break;
    case ChangeKind::RecordRemoved:
        // The record still lives while the hint is delivered: the rows are shown again once
        // it is gone, and no edit stays open on it.
        if (rowsContainer() && hint.container != rowsContainer()) break;
        // The edit is closed at once while its record still exists; the reload is queued until
        // control returns to the event loop. With this form as context, Qt drops the queued call
        // if the form is destroyed first.
        endEditing();
        QMetaObject::invokeMethod(this, [this] { LoadFromDocument(); }, Qt::QueuedConnection);
        break;
    case ChangeKind::Everything:
    case ChangeKind::RecordAdded:
    case ChangeKind::RecordsMoved:
        // A hint that names no array concerns every form, whereas one that names another array is
        // skipped.
        if (rowsContainer() && hint.container && hint.container != rowsContainer()) break;
        LoadFromDocument();
        break;
    // Other changes leave the rows in place, so repainting is enough for the cells to be read
    // again.
    default: grid_->viewport()->update(); break;
    }
}

}  // namespace lumo::line
