#include "project/ZbBrowForm.h"

#include <QCursor>
#include <QMenu>
#include <QVBoxLayout>

#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/DocumentBase.h"
#include "fw/DocumentWindow.h"
#include "fw/RecordDrag.h"
#include "grid/GridBuild.h"
#include "grid/VirtualGridCtrl.h"
#include "model/GridSet.h"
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
#include "shell/GridLayoutDlg.h"
#include "shell/HTreeView.h"

namespace lumo::project {

namespace {

inline constexpr int IDD_ZBBROW_FORM = 284;
inline constexpr int IDC_ZBBROW_GRID = 1653;

GridSet& summaryGrid(CVordDoc& doc) { return doc.m_gridSets[std::size_t(kSummaryGridId - 1)]; }

}  // namespace

ZbBrowForm::ZbBrowForm(QWidget* parent)
    : WithCommands(IDD_ZBBROW_FORM, parent), grid_(new grid::CVirtualGridCtrl(this, IDC_ZBBROW_GRID)), questions_(this) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_, 1);
}

ZbBrowForm::~ZbBrowForm() = default;

const fw::CommandTable& ZbBrowForm::commands() {
    static const fw::CommandTable table = handlers()
        .onRange(ID_RECORD_FIRST, ID_RECORD_DELETE, &ZbBrowForm::onRowCommand)
        .onRange(ID_RECORD_NEW, ID_RECORD_NEW, &ZbBrowForm::onRowCommand)
        .onUpdateRange(ID_RECORD_FIRST, ID_RECORD_DELETE, &ZbBrowForm::onUpdateRowCommand)
        .onUpdateRange(ID_RECORD_NEW, ID_RECORD_NEW, &ZbBrowForm::onUpdateRowCommand)
        .on(ID_DATA_EXPORT, &ZbBrowForm::onDataExport)
        .onUpdate(ID_DATA_EXPORT, &ZbBrowForm::onUpdateDataExport)
        .on(ID_DATA_IMPORT, &ZbBrowForm::onDataImport)
        .on(ID_GRID_SETTINGS, &ZbBrowForm::onGridSetup)
        .onUpdate(ID_GRID_SETTINGS, &ZbBrowForm::onUpdateGridSetup);
    return table;
}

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
    endEditing();
    GridSet& settings = summaryGrid(*doc_);
    grid::BuildGridColumns(grid_->control(), settings, [this](const std::string& key) { return table_->pickList(key); });
    // These rows can be dropped only on grids of the summary table.
    grid_->SetDragGroup("ZbGrid");
    ColumnLayouts layouts = columnLayouts(settings);
    keys_ = std::move(layouts.keys);
    colours_ = std::move(layouts.colours);
}

void ZbBrowForm::LoadFromDocument() {
    const int count = table_ ? table_->rowCount() : 0;
    int current = grid_->GetCurrentRow();
    if (count == 0) current = -1;
    else if (current <= 0) current = 0;
    else if (current >= count) current = count - 1;
    grid_->SetRowCount(0);
    grid_->SetRowCount(count);
    setCurrentRow(current);
}

std::string ZbBrowForm::keyOf(int column) const {
    return column >= 0 && std::size_t(column) < keys_.size() ? keys_[std::size_t(column)] : std::string();
}

void ZbBrowForm::endEditing() { grid_->EndEditing(); }

void ZbBrowForm::setCurrentRow(int row) { grid_->SetCurrentRow(row); }

void ZbBrowForm::apply(const ItemRowResult& result) {
    if (result.rowsChanged) grid_->SetRowCount(table_->rowCount());
    if (result.moveCursor) setCurrentRow(result.currentRow);
    if (result.selectFirst >= 0 && grid_->GetColumns()->GetCount() > 0 && grid_->GetRowCount() > 0)
        grid_->SetSelection({grid_->GetFixedCount(), result.selectFirst},
                            {grid_->GetColumns()->GetCount() - 1, result.selectLast});
    grid_->viewport()->update();
    if (doc_ && doc_->IsModified() && document()) document()->setModifiedFlag(true);
}

void ZbBrowForm::onGridNotify(grid::NM_VGRID& nm) {
    if (!table_) return;
    switch (nm.hdr.code) {
    case grid::VGN_GETDISPINFO:
        if (nm.mask & grid::VGIF_TEXT) nm.text = table_->cellText(keyOf(nm.col), nm.row);
        if ((nm.mask & grid::VGIF_COLORS) && nm.pDC && nm.col >= 0 && std::size_t(nm.col) < colours_.size()) {
            const ItemCellColours& layout = colours_[std::size_t(nm.col)];
            nm.pDC->SetTextColor(grid::GridColor(layout.text));
            if (nm.col >= grid_->GetFixedCount()) nm.pDC->SetBkColor(grid::GridColor(layout.background));
            if (std::optional<int> own = table_->cellBackground(keyOf(nm.col), nm.row))
                nm.pDC->SetBkColor(grid::GridColor(*own));
        }
        break;
    case grid::VGN_SETEDITTEXT:
        if (table_->setCellText(keyOf(nm.col), nm.row, nm.text)) apply({});
        break;
    case grid::VGN_GETCHECKSTATE: nm.checkState = table_->checkState(keyOf(nm.col), nm.row); break;
    case grid::VGN_CHECKCLICK:
        if (table_->toggleCheck(keyOf(nm.col), nm.row)) {
            grid_->InvalidateRow(nm.row);
            apply({});
        }
        break;
    case grid::VGN_EDITBUTTONCLICK: editFormula(keyOf(nm.col), nm.row); break;
    case grid::VGN_COLUMNRESIZED:
        // A layout is no change of the budget's data: stored, not marked.
        if (doc_)
            if (GridLayout* layout = summaryGrid(*doc_).Alayout.at(nm.col)) layout->kd = nm.row;
        break;
    case grid::VGN_FROZENRESIZED:
        if (doc_) summaryGrid(*doc_).djls = nm.col;
        break;
    case grid::VGN_BEGINDRAG:
        if (std::unique_ptr<zxmArray> container = table_->dragContainer(nm.row, nm.col))
            fw::dragRecord(grid_, TransferFormats::kProjectRows, *container);
        break;
    case grid::VGN_DROP:
        if (nm.pDataObject) {
            endEditing();
            apply(table_->drop(nm.row, nm.text, fw::toModelData(*nm.pDataObject)));
        }
        break;
    case grid::VGN_RCLICK:
        if (std::unique_ptr<QMenu> menu{createRowMenu(this)}) {
            if (QAction* chosen = menu->exec(QCursor::pos())) router().execute(fw::CommandBars::commandOf(chosen));
        }
        break;
    default: break;
    }
}

QMenu* ZbBrowForm::createRowMenu(QWidget* parent) {
    return res::createGridRowMenu(parent, [this](int id) { return router().query(id).isEnabled(); });
}

void ZbBrowForm::editFormula(const std::string& key, int row) {
    const std::string* formula = table_->formulaOf(key, row);
    if (!formula) return;
    endEditing();
    FormulaDlg dialog(this);
    dialog.m_pDoc = doc_;
    dialog.m_strFormula = *formula;
    if (dialog.doModal() != fw::IDOK) return;
    // The dialog was a modal step: the row is looked up again.
    if (table_->setFormula(key, row, dialog.m_strFormula)) {
        grid_->InvalidateRow(row);
        apply({});
    }
}

void ZbBrowForm::onRowCommand(int id) {
    const std::optional<ItemRowCommand> command = itemRowCommandOf(id);
    if (!command || !table_) return;
    endEditing();
    const ItemRowPosition position = rowPositionOf(*grid_);
    apply(table_->run(*command, position));
}

void ZbBrowForm::onUpdateRowCommand(fw::CommandState& state) {
    const std::optional<ItemRowCommand> command = itemRowCommandOf(state.id());
    state.enable(command && table_ && table_->isEnabled(*command, grid_->GetCurrentRow()));
}

void ZbBrowForm::onDataExport() {
    if (!table_) return;
    endEditing();
    ExportDlg dialog(this);
    dialog.m_nSource = EXCHANGE_SUMMARY;
    // The whole table is proposed under the project's name, one row under its own.
    if (doc_) dialog.proposedNames[0] = doc_->m_docInfo.gcmc;
    if (const zxm* p = table_->projectAt(grid_->GetCurrentRow())) dialog.proposedNames[1] = p->mc;
    if (dialog.doModal() != fw::IDOK) return;
    std::vector<const zxm*> projects;
    if (dialog.m_nChoice == 0) {
        for (int i = 0; i < table_->rowCount(); ++i)
            if (const zxm* p = table_->projectAt(i)) projects.push_back(p);
    } else if (const zxm* p = table_->projectAt(grid_->GetCurrentRow())) {
        projects.push_back(p);
    } else {
        questions_.showMessage("请先在表格中选定要导出的一行。", "");
        return;
    }
    try {
        writeSummaryFile(dialog.m_strFileName, projects);
    } catch (const ExchangeError& e) {
        questions_.showMessage(e.what(), "");
    }
}

void ZbBrowForm::onUpdateDataExport(fw::CommandState& state) { state.enable(table_ && table_->rowCount() > 0); }

void ZbBrowForm::onDataImport() {
    if (!table_) return;
    endEditing();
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
    apply(table_->importProjects(read, grid_->GetCurrentRow()));
}

void ZbBrowForm::onGridSetup() {
    auto* budget = qobject_cast<shell::BudgetDocument*>(document());
    if (!budget || !table_) return;
    endEditing();
    if (!shell::runGridLayoutDialog(*budget, kSummaryGridId, this)) return;
    BuildGridColumns();
    LoadFromDocument();
    budget->updateAllViews(this, ChangeHint::layout(kSummaryGridId));
}

void ZbBrowForm::onUpdateGridSetup(fw::CommandState& state) { state.enable(table_ != nullptr); }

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
        endEditing();
        QMetaObject::invokeMethod(this, [this] { LoadFromDocument(); }, Qt::QueuedConnection);
        break;
    default: grid_->viewport()->update(); break;
    }
}

}  // namespace lumo::project
