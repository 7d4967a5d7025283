/*
 * Presents the budget's summary table in a grid form, with row commands, drag and drop, a context
 * menu, a formula editor and import and export of rows. The data work is done by table_, a
 * SummaryTable created in onInitialUpdate when the document is a budget; until then it is null and
 * the handlers have nothing to work on. Edits and row changes come together in apply, which
 * refreshes the grid and passes the modified state to the document. Changes made elsewhere arrive
 * through onUpdate, where the kind of change decides between a reload and a repaint.
 */
#include "project/ZbBrowForm.h"

#include <QCursor>
#include <QMenu>
#include <QVBoxLayout>

#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/DocumentBase.h"
#include "fw/DocumentWindow.h"
#include "grid/VirtualGridCtrl.h"
#include "model/ProjectRecords.h"
#include "model/VordDoc.h"
#include "fw/UiService.h"
#include "model/SystemData.h"
#include "project/ExchangeDialogs.h"
#include "project/ExchangeFiles.h"
#include "project/FormulaDlg.h"
#include "res/CommandIds.h"
#include "res/Resources.h"
#include "shell/BudgetDocument.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"

namespace lumo::project {

namespace {

inline constexpr int IDD_ZBBROW_FORM = 284;
inline constexpr int IDC_ZBBROW_GRID = 1653;

}  // namespace

ZbBrowForm::ZbBrowForm(QWidget* parent)
    : WithCommands(IDD_ZBBROW_FORM, parent),
      // These rows can be dropped only on grids of the summary table.
      grid_(this, IDC_ZBBROW_GRID, kSummaryGridId, "ZbGrid", TransferFormats::kProjectRows), questions_(this) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid(), 1);
}

ZbBrowForm::~ZbBrowForm() = default;

const fw::CommandTable& ZbBrowForm::commands() {
    static const fw::CommandTable table = ItemGrid::commands(handlers())
        .on(ID_DATA_EXPORT, &ZbBrowForm::onDataExport)
        .onUpdate(ID_DATA_EXPORT, &ZbBrowForm::onUpdateDataExport)
        .on(ID_DATA_IMPORT, &ZbBrowForm::onDataImport);
    return table;
}

// The table and its columns are made before the base class runs its own initial update, and the
// rows are loaded last. With a document of another type table_ stays null and the grid is loaded
// with no rows.
void ZbBrowForm::onInitialUpdate() {
    auto* budget = qobject_cast<shell::BudgetDocument*>(document());
    doc_ = budget ? &budget->vordDoc() : nullptr;
    if (doc_) {
        auto* frame = qobject_cast<shell::CChildFrame*>(documentWindow());
        nodes_.setTree(frame ? frame->GetTreeView() : nullptr);
        table_ = std::make_unique<SummaryTable>(*doc_, nodes_, questions_);
        BuildGridColumns();
    }
    fw::FormView::onInitialUpdate();
    LoadFromDocument();
}

void ZbBrowForm::BuildGridColumns() {
    if (!doc_ || !table_) return;
    grid_.buildColumns(*doc_, [this](const std::string& key) { return table_->pickList(key); });
}

void ZbBrowForm::LoadFromDocument() { grid_.reload(table_ ? table_->rowCount() : 0); }

// Needs table_, so callers must have one. The document's flag is only ever raised here: an
// unmodified budget does not clear it.
void ZbBrowForm::apply(const ItemRowResult& result) {
    grid_.showResult(result, table_->rowCount());
    grid()->viewport()->update();
    if (doc_ && doc_->IsModified() && document()) document()->setModifiedFlag(true);
}

void ZbBrowForm::onGridNotify(grid::NM_VGRID& nm) {
    if (!table_ || grid_.storeLayout(nm, doc_)) return;
    const std::string key = grid_.keyOf(nm.col);
    switch (nm.hdr.code) {
    case grid::VGN_GETDISPINFO:
        grid_.showText(nm, *table_);
        // The row's own colour is applied only when paintLayout returns true, and only for a cell
        // that has one; otherwise the background is left as it is.
        if (grid_.paintLayout(nm))
            if (std::optional<int> own = table_->cellBackground(key, nm.row)) nm.pDC->SetBkColor(grid::GridColor(*own));
        break;
    case grid::VGN_SETEDITTEXT:
        // An empty result stands for an edit that moved no rows. Going through apply still
        // repaints the whole viewport, not just this row, and passes on the modified state.
        if (table_->setCellText(key, nm.row, nm.text)) apply({});
        break;
    case grid::VGN_GETCHECKSTATE: nm.checkState = table_->checkState(key, nm.row); break;
    case grid::VGN_CHECKCLICK:
        if (table_->toggleCheck(key, nm.row)) {
            grid()->InvalidateRow(nm.row);
            apply({});
        }
        break;
    case grid::VGN_EDITBUTTONCLICK: editFormula(key, nm.row); break;
    case grid::VGN_BEGINDRAG: grid_.dragRows(table_->dragContainer(nm.row, nm.col)); break;
    case grid::VGN_DROP:
        if (std::optional<ItemRowResult> result = grid_.drop(*table_, nm)) apply(*result);
        break;
    case grid::VGN_RCLICK:
        // The menu is owned here and lives until the command has run, so the chosen action is
        // still valid when its id is read. Closing the menu without a choice gives null and runs
        // nothing.
        if (std::unique_ptr<QMenu> menu{createRowMenu(this)}) {
            if (QAction* chosen = menu->exec(QCursor::pos())) router().execute(fw::CommandBars::commandOf(chosen));
        }
        break;
    default: break;
    }
}

// The caller owns the menu. Entries are enabled by asking the command router, so they agree with
// the update handlers of this form, for example onUpdateDataExport.
QMenu* ZbBrowForm::createRowMenu(QWidget* parent) {
    return res::createGridRowMenu(parent, [this](int id) { return router().query(id).isEnabled(); });
}

// Null from formulaOf means that this cell has no formula to edit. The text is copied into the
// dialog, and the pointer is not used after it; setFormula gets the key and the row instead.
void ZbBrowForm::editFormula(const std::string& key, int row) {
    const std::string* formula = table_->formulaOf(key, row);
    if (!formula) return;
    grid_.endEditing();
    FormulaDlg dialog(this);
    dialog.m_pDoc = doc_;
    dialog.m_strFormula = *formula;
    if (dialog.doModal() != fw::IDOK) return;
    // The dialog was a modal step: the row is looked up again.
    if (table_->setFormula(key, row, dialog.m_strFormula)) {
        grid()->InvalidateRow(row);
        apply({});
    }
}

void ZbBrowForm::onRowCommand(int id) {
    if (std::optional<ItemRowResult> result = grid_.runRowCommand(table_.get(), id)) apply(*result);
}

void ZbBrowForm::onUpdateRowCommand(fw::CommandState& state) {
    state.enable(grid_.rowCommandEnabled(table_.get(), state.id()));
}

void ZbBrowForm::onDataExport() {
    if (!table_) return;
    grid_.endEditing();
    ExportDlg dialog(this);
    dialog.m_nSource = EXCHANGE_SUMMARY;
    // The whole table is proposed under the project's name, one row under its own.
    if (doc_) dialog.proposedNames[0] = doc_->m_docInfo.gcmc;
    // Name 0 belongs to the whole table and name 1 to the current row. Without a current project
    // the second name stays as the dialog had it.
    if (const zxm* p = table_->projectAt(grid()->GetCurrentRow())) dialog.proposedNames[1] = p->mc;
    if (dialog.doModal() != fw::IDOK) return;
    std::vector<const zxm*> projects;
    // Choice 0 collects every row that has a project and skips rows without one: of five rows with
    // one such gap, four are written. The other choice takes the current row, looked up again
    // after the dialog, and asks for a selection if there is none. The list only borrows the
    // pointers; the budget keeps the records.
    if (dialog.m_nChoice == 0) {
        for (int i = 0; i < table_->rowCount(); ++i)
            if (const zxm* p = table_->projectAt(i)) projects.push_back(p);
    } else if (const zxm* p = table_->projectAt(grid()->GetCurrentRow())) {
        projects.push_back(p);
    } else {
        questions_.showMessage("请先在表格中选定要导出的一行。", "");
        return;
    }
    // An ExchangeError ends in a message to the user. The budget is not touched by an export, so
    // there is nothing to undo.
    try {
        writeSummaryFile(dialog.m_strFileName, projects);
    } catch (const ExchangeError& e) {
        questions_.showMessage(e.what(), "");
    }
}

void ZbBrowForm::onUpdateDataExport(fw::CommandState& state) { state.enable(table_ && table_->rowCount() > 0); }

// Goes through file choice, reading and check before the budget is changed by importProjects at
// the very end. Cancelling, a read error or a file without projects therefore leaves the table as
// it was.
void ZbBrowForm::onDataImport() {
    if (!table_) return;
    grid_.endEditing();
    fw::FileRequest request;
    request.title = QStringLiteral("导入数据");
    request.filter = QString::fromUtf8(kSummaryFileFilter);
    request.defaultSuffix = QStringLiteral("zys");
    request.initialPath = QString::fromStdString(g_sysset_BudgetDir);
    QString path;
    if (!fw::ui().openFileName(request, path, this)) return;
    std::vector<std::unique_ptr<zxm>> read;
    try {
        // The whole file is read before anything is taken into the budget.
        read = readSummaryFile(path.toStdString());
    } catch (const ExchangeError& e) {
        questions_.showMessage(e.what(), "");
        return;
    }
    if (read.empty()) {
        questions_.showMessage("文件中没有可导入的扩大单位工程。", "");
        return;
    }
    apply(table_->importProjects(read, grid()->GetCurrentRow()));
}

void ZbBrowForm::onGridSetup() {
    if (table_) grid_.runGridSetup(this, this, [this] {
        BuildGridColumns();
        LoadFromDocument();
    });
}

void ZbBrowForm::onUpdateGridSetup(fw::CommandState& state) { state.enable(table_ != nullptr); }

// Without a table only the base class handles the hint. A layout change counts only for this
// grid's id and rebuilds the columns before the rows; added or moved records reload the rows, and
// kinds not named below just repaint.
void ZbBrowForm::onUpdate(fw::ViewBase* sender, const ChangeHint& hint) {
    fw::FormView::onUpdate(sender, hint);
    if (!table_) return;
    switch (hint.kind) {
    case ChangeKind::GridLayout:
        if (hint.gridId == kSummaryGridId) {
            BuildGridColumns();
            LoadFromDocument();
        }
        break;
    case ChangeKind::Everything:
    case ChangeKind::RecordAdded:
    case ChangeKind::RecordsMoved: LoadFromDocument(); break;
    case ChangeKind::RecordRemoved:
        // The record still lives while the hint is delivered: the rows are shown again once
        // it is gone.
        grid_.endEditing();
        // The queued call runs when control is back in the event loop, after the hint has been
        // delivered. As the form is its context object, Qt drops the call if the form is destroyed
        // first.
        QMetaObject::invokeMethod(this, [this] { LoadFromDocument(); }, Qt::QueuedConnection);
        break;
    default: grid()->viewport()->update(); break;
    }
}

}  // namespace lumo::project
