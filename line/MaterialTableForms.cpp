/*
 * Builds the material table view, with one tab for the table's own data and two grid tabs, and
 * carries edits between the controls and the budget document. Each load reads the document's
 * current table afresh, so the tabs share state only through that table. The grid forms hand cell
 * work, generation, totals and drops to their table objects, then redraw and raise the modified
 * flag or a change hint for other views. Whatever replaces the per-base columns must rebuild the
 * grid columns before the rows are shown. Actions that open a dialog check or look up the table
 * again afterwards.
 */
#include "line/MaterialTableForms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "fw/CommandIds.h"
#include "fw/DocumentBase.h"
#include "fw/GbkText.h"
#include "fw/RecordDrag.h"
#include "fw/UiService.h"
#include "grid/GridControl.h"
#include "grid/GridHeader.h"
#include "grid/VirtualGridCtrl.h"
#include "line/GridSettings.h"
#include "line/LineIds.h"
#include "line/MaterialTableDialogs.h"
#include "line/ZcbExchange.h"
#include "model/Numbers.h"
#include "model/RecordTransfer.h"
#include "model/SystemData.h"
#include "model/TransferPayloads.h"
#include "model/VordDoc.h"
#include "res/CommandIds.h"
#include "shell/ChildFrame.h"
#include "shell/DocumentDialogs.h"
#include "shell/HTreeView.h"
#include "shell/NodeTypes.h"

namespace lumo::line {

namespace {

// The length is passed explicitly because a string_view need not end in a null character.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// The budget of a page's view (null before the view has one).
CVordDoc* budgetOfPage(const shell::CPropertyViewPage& page) {
    // Callers must handle null: a page can be asked to load before it has been put into a view.
    return page.GetView() ? budgetOf(*page.GetView()) : nullptr;
}

// Null when the view does not sit in a CChildFrame; callers then leave the tree alone and carry on
// with the rest.
shell::HTreeView* treeOf(const fw::ViewBase& view) {
    auto* frame = qobject_cast<shell::CChildFrame*>(view.documentWindow());
    return frame ? frame->GetTreeView() : nullptr;
}

// The button has no parent when created; the row's layout gives it one once that layout belongs to
// a widget. The id registered here must be the one the form's command table maps to a handler.
QPushButton* addButton(fw::FormView& form, QHBoxLayout* row, int id, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text));
    row->addWidget(button);
    form.addControl(id, button);
    return button;
}

// Returns a factory instead of a table, because the form is constructed before it has a document
// to make the table for.
template <class Table>
TableGridForm::TableMaker maker() {
    return [](CVordDoc& document) -> std::unique_ptr<GridTable> { return std::make_unique<Table>(document); };
}

// The cast goes down to Table first, and the return then converts to its RowList base, which also
// adjusts the pointer if that base lies elsewhere in the object. It is valid only for a table made
// by maker with the same Table. A null table stays null.
template <class Table>
std::function<RowList*(GridTable*)> rowsOf() {
    return [](GridTable* table) -> RowList* { return static_cast<Table*>(table); };
}

}  // namespace

// ---------------------------------------------------------------- 名称及属性

ZcbAttrPage::ZcbAttrPage() : CPropertyViewPage(IDD_ZCB_ATTR_PAGE), name_(new QLineEdit), remarks_(new QLineEdit), type_(new QComboBox) {
    setWindowTitle(QStringLiteral("名称及属性"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("材料表名称"), name_);
    form->addRow(QStringLiteral("备      注"), remarks_);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(type_);
    typeRow->addWidget(new QLabel(QStringLiteral("(用于运输重量计算)")));
    typeRow->addStretch(1);
    form->addRow(QStringLiteral("材料表归属"), typeRow);
    // Adding the filled form to the page's own layout makes the page the parent of the edits and
    // the list, so the raw member pointers last as long as the page.
    layout->addLayout(form);
    layout->addStretch(1);
    addControl(IDC_ZCB_NAME, name_);
    addControl(IDC_ZCB_REMARKS, remarks_);
    addControl(IDC_ZCB_TYPE, type_);
    fw::keepGbkText(*name_);
    fw::keepGbkText(*remarks_);
    // Only the person's own changes reach the table: filling the controls changes nothing.
    connect(name_, &QLineEdit::textEdited, this, &ZcbAttrPage::OnNameChange);
    connect(remarks_, &QLineEdit::textEdited, this, &ZcbAttrPage::OnRemarkChange);
    // Qt emits activated and textEdited only for user input, not for setCurrentIndex or setText,
    // so LoadFromDocument can fill the controls without ending up in these handlers.
    connect(type_, &QComboBox::activated, this, &ZcbAttrPage::OnTypeChange);
}

bool ZcbAttrPage::onInitDialog() {
    fillTypeList();
    return CPropertyViewPage::onInitDialog();
}

// An entry's position in the list is the number passed to setTypeEntry and returned by
// shownTypeEntry, so the keys must go in unsorted and unfiltered.
void ZcbAttrPage::fillTypeList() {
    type_->clear();
    for (const std::string& name : g_vord_ComponentTypeKeys) type_->addItem(qs(name));
}

void ZcbAttrPage::OnInitialUpdate() {
    CPropertyViewPage::OnInitialUpdate();
    LoadFromDocument();
}

// Does nothing until the page's view has a budget. Without a current table the controls are
// emptied and disabled; a name that may not be edited is only read-only, so it can still be
// selected and copied.
void ZcbAttrPage::LoadFromDocument() {
    CVordDoc* doc = budgetOfPage(*this);
    if (!doc) return;
    // Made on the first load that finds a document and then kept, so it stays bound to that
    // document. The edit handlers do nothing while it is null.
    if (!attributes_) attributes_ = std::make_unique<TableAttributes>(*doc);
    // Covers a load that comes before onInitDialog has filled the list. It must precede
    // setCurrentIndex, because refilling clears the selection.
    if (type_->count() != static_cast<int>(g_vord_ComponentTypeKeys.size())) fillTypeList();
    const Zcb* table = doc->m_pCurZcb;
    name_->setReadOnly(attributes_->nameReadOnly());
    name_->setText(table ? qs(table->mc) : QString());
    remarks_->setText(table ? qs(table->bz) : QString());
    type_->setCurrentIndex(attributes_->shownTypeEntry());
    for (QWidget* control : {static_cast<QWidget*>(name_), static_cast<QWidget*>(remarks_), static_cast<QWidget*>(type_)})
        control->setEnabled(table != nullptr);
}

void ZcbAttrPage::changed() {
    if (GetView()) takeModified(*GetView());
}

// Runs at every keystroke. The name goes into the table first, then into the tree node, and last
// to the other views, which read it back from the table.
void ZcbAttrPage::OnNameChange(const QString& text) {
    CVordDoc* doc = budgetOfPage(*this);
    if (!attributes_ || !doc || !doc->m_pCurZcb || attributes_->nameReadOnly()) return;
    const std::string name = text.toStdString();
    attributes_->setName(name);
    // The table's node in the tree is the selected one: it takes the name at once.
    if (shell::HTreeView* tree = GetView() ? treeOf(*GetView()) : nullptr) tree->SetSelectedText(name);
    changed();
    // The other views that name the table (the item page's list of tables) show it anew.
    if (GetView() && GetView()->document())
        GetView()->document()->updateAllViews(GetView(), ChangeHint::changed(doc->m_pCurZcb));
}

// An entry of -1 means that nothing is chosen and must not reach the table.
void ZcbAttrPage::OnTypeChange(int entry) {
    if (!attributes_ || entry < 0) return;
    attributes_->setTypeEntry(entry);
    changed();
}

void ZcbAttrPage::OnRemarkChange(const QString& text) {
    if (!attributes_) return;
    attributes_->setRemarks(text.toStdString());
    changed();
}

// ---------------------------------------------------------------- 单基材料量

ZcbDjForm::ZcbDjForm()
    : WithCommands(IDD_ZCB_DJ_PAGE, kPerBaseGridId, IDC_ZCBDJ_GRID, maker<PerBaseTable>(), rowsOf<PerBaseTable>()) {
    addButton(*this, buttonRow(), IDC_ZCBDJ_GENERATE, "生成材料表");
    addButton(*this, buttonRow(), IDC_ZCBDJ_DETAILS, "设置单基名称及数量");
    buttonRow()->addStretch(1);
}

// The table is built at the first call and shared by all instances of the form, so it may hold
// nothing that belongs to one instance.
const fw::CommandTable& ZcbDjForm::commands() {
    static const fw::CommandTable table = handlers()
        .on(IDC_ZCBDJ_GENERATE, &ZcbDjForm::OnGenerateMaterialTable)
        .on(IDC_ZCBDJ_DETAILS, &ZcbDjForm::OnSetBaseDetails);
    return table;
}

// Puts the per-base columns behind the layout's columns and gives the header two levels. Per-base
// column j therefore has grid index layouts + j, which onGridNotify relies on to get back to j.
// Without a budget, grid settings or a table object the grid keeps the columns it has.
void ZcbDjForm::BuildGridColumns() {
    CVordDoc* doc = budget();
    GridSet* settings = doc ? gridSetting(*doc, gridId()) : nullptr;
    if (!settings || !perBase()) return;
    // The base build must come first: the per-base columns are appended to what it leaves, and the
    // header sections it made are replaced below.
    LineGridForm::BuildGridColumns();
    grid::GridControl& control = grid()->control();
    const Zcb* t = perBase()->table();
    const int layouts = layoutColumnCount();
    // With no current table there are no per-base columns and only the layout's are shown.
    const int bases = t ? static_cast<int>(t->Adj.size()) : 0;
    for (int j = 0; j < bases; ++j) control.AddColumn("", PerBaseTable::kBaseColumnWidth, grid::kAlignRight);

    // The header again: each layout column under its whole caption, then the per-base
    // columns under their names, a run of one name sharing its upper section.
    grid::CGridHeaderSections* top = control.GetHeader()->GetSections();
    // Sections are matched to columns by position, so exactly one bottom-level section must be
    // added per grid column, in column order. A missing layout entry still gets an empty section
    // for that reason.
    top->Clear();
    for (int i = 0; i < layouts; ++i) {
        const GridLayout* layout = settings->Alayout.at(i);
        grid::CGridHeaderSection* section = top->Add();
        section->SetCaption(layout ? layout->bt : std::string());
        section->SetAlignment(layout ? layout->btdq : 0);
    }
    // Only neighbours share an upper section. Columns named A, A, B with counts 2, 3, 1 and unit 基
    // give A over 2基 and 3基, then B over 1基; the order A, B, A gives three upper sections.
    grid::CGridHeaderSection* upper = nullptr;
    for (int j = 0; j < bases; ++j) {
        const Dj* column = t->Adj.at(j);
        const std::string name = column ? column->mc : std::string();
        const std::string lower = column ? formatInt(column->js) + column->dw : std::string();
        if (!upper || upper->GetCaption() != name) {
            upper = top->Add();
            upper->SetCaption(name);
            upper->SetAlignment(grid::kAlignCenter);
        }
        grid::CGridHeaderSection* section = upper->AddSection();
        section->SetCaption(lower);
        section->SetAlignment(grid::kAlignCenter);
    }
    // Called once the section tree is complete, since it ties the sections to the columns.
    control.GetHeader()->SynchronizeSections();
    control.SetFrozenCount(PerBaseTable::kFrozenColumns);
    control.SetAllowFrozenSizing(false);
}

// Splits the grid's requests by column: per-base cells are answered here from the PerBaseTable,
// and the layout's columns go on to the base class. A break in the switch leads to the base class,
// a return ends the request.
void ZcbDjForm::onGridNotify(grid::NM_VGRID& nm) {
    PerBaseTable* rows = perBase();
    // With 7 layout columns, grid column 9 is per-base column 2, while column 4 gives -3 and is
    // left to the base class.
    const int base = nm.col - layoutColumnCount();
    const bool baseCell = rows && nm.col >= 0 && base >= 0;
    switch (nm.hdr.code) {
    case grid::VGN_GETDISPINFO:
        if (!baseCell) break;
        if (nm.mask & grid::VGIF_TEXT) nm.text = rows->baseCellText(base, nm.row);
        return;  // the per-base columns keep the grid's colours
    case grid::VGN_SETEDITTEXT: {
        if (!baseCell) break;
        // Three outcomes are possible. A refused text shows its message and is reported back to
        // the grid, a stored one redraws the whole row and updates the modified flag, and anything
        // else leaves both untouched.
        const EditOutcome outcome = rows->setBaseCellText(base, nm.row, nm.text);
        if (outcome.isRefused()) {
            showRefusal(outcome.message);
            nm.refused = true;
        } else if (outcome.isStored()) {
            grid()->InvalidateRow(nm.row);
            takeModified(*this);
        }
        return;
    }
    case grid::VGN_GETEDITSTYLE:
    case grid::VGN_GETEDITLIST:
    case grid::VGN_ISREADONLY:
    case grid::VGN_GETCHECKSTATE:
    case grid::VGN_CHECKCLICK:
        if (baseCell) return;  // plain text cells
        break;
    case grid::VGN_COLUMNRESIZED:
        if (baseCell) return;  // a per-base column is 60 wide again at the next build
        break;
    case grid::VGN_FROZENRESIZED: return;  // three columns stay frozen
    default: break;
    }
    LineGridForm::onGridNotify(nm);
}

// The columns are rebuilt before the base class handles the hint, so that rows are shown against
// the table's present per-base columns.
void ZcbDjForm::onUpdate(fw::ViewBase* sender, const ChangeHint& hint) {
    // The table's per-base columns may have changed with it (a drop, a generation).
    if (perBase() && hint.kind != ChangeKind::GridLayout && hint.kind != ChangeKind::RecordRemoved &&
        hint.kind != ChangeKind::Notes)
        BuildGridColumns();
    LineGridForm::onUpdate(sender, hint);
    // The rows are loaded again only when the changed record is the very table shown here; a
    // change to another table does not touch them.
    if (hint.kind == ChangeKind::RecordChanged && perBase() && hint.record == perBase()->table()) LoadFromDocument();
}

// Asks for the kind and the way, stores the ticks in the document and lets the table object
// generate the rows. An open cell edit is ended first, because generation may replace the row
// being edited.
void ZcbDjForm::OnGenerateMaterialTable() {
    CVordDoc* doc = budget();
    Zcb* t = perBase() ? perBase()->table() : nullptr;
    if (!doc || !t) return;
    endEditing();
    ClbSetDlg dialog(*doc, preselectedKind(t->lx), this);
    // The dialog runs its own event loop, so the form may show another table by the time it
    // closes. The pointer is compared again, and generation is dropped if it differs.
    if (dialog.doModal() == fw::IDOK && perBase()->table() == t) {
        // The ticks are stored with the tower types: a changed tick is a change of the budget.
        std::vector<int> before;
        doc->m_gtList.Agt.forEach([&](const Gt& tower) { before.push_back(tower.scbj); });
        // generate receives the kind and the way but not the ticks, so these must be in the
        // document before it runs. The lists taken before and after show whether a tick moved: 1,
        // 1, 0 turning into 1, 0, 0 marks the budget modified, while confirming the same ticks
        // does not.
        dialog.choices().apply(*doc);
        std::vector<int> after;
        doc->m_gtList.Agt.forEach([&](const Gt& tower) { after.push_back(tower.scbj); });
        if (before != after) doc->SetModifiedFlag();
        perBase()->generate(dialog.kind(), dialog.choices().way, questions());
    }
    // Runs after a cancelled dialog as well; the columns are then simply built again from the
    // unchanged table.
    BuildGridColumns();
    rowsReplaced();
}

// Edits the per-base columns through working copies in the dialog. Cancelling, or a change of
// table while the dialog was open, leaves without applying anything.
void ZcbDjForm::OnSetBaseDetails() {
    CVordDoc* doc = budget();
    Zcb* t = perBase() ? perBase()->table() : nullptr;
    if (!doc || !t) return;
    endEditing();
    ZcbMxDlg dialog(*doc, *t, this);
    if (dialog.doModal() != fw::IDOK || perBase()->table() != t) return;
    std::optional<ConcreteConversion> conversion;
    if (dialog.m_bGenerate) {
        // The choices count whichever button closed the dialog: 生成基础 was the request.
        shell::HntParamDlg choices(this);
        choices.doModal();
        ConcreteConversion c;
        // Each choice is reduced to 0 or 1 before the cast, so no other number becomes an enum
        // value. The fallbacks differ: a value of -1 gives 0 for losses and sand but 1 for water.
        c.losses = ConcreteConversion::Losses(choices.losses == 1 ? 1 : 0);
        c.sand = ConcreteConversion::Sand(choices.sand == 1 ? 1 : 0);
        c.water = ConcreteConversion::Water(choices.water == 0 ? 0 : 1);
        conversion = c;
    }
    // The column pointers lead to the dialog's working copies, so they must be applied while the
    // dialog still exists. The conversion stays empty unless the dialog was closed with 生成基础.
    perBase()->applyBaseDetails(dialog.columns(), dialog.m_bGenerate, conversion);
    BuildGridColumns();
    rowsReplaced();
}

ZcbDjPage::ZcbDjPage() : LineGridPage(IDD_ZCB_DJ_PAGE, "单基材料量", new ZcbDjForm) {}

// The order matters: loading rows first would show them against the per-base columns of the table
// shown before.
void ZcbDjPage::LoadFromDocument() {
    perBaseForm()->BuildGridColumns();
    perBaseForm()->LoadFromDocument();
}

// Loading at each activation picks up what was changed on the other tabs. If the base class
// refuses the activation, nothing is loaded.
bool ZcbDjPage::OnSetActive() {
    if (!LineGridPage::OnSetActive()) return false;
    LoadFromDocument();
    return true;
}

// ---------------------------------------------------------------- 装材量汇总

ZcbHzForm::ZcbHzForm()
    : WithCommands(IDD_ZCB_HZ_PAGE, kSummaryGridId, IDC_ZCBHZ_GRID, maker<MaterialSummaryTable>(),
                   rowsOf<MaterialSummaryTable>()) {
    // The four edits are read-only outputs. showTotals and totalText find them by these ids, so an
    // edit added here also needs its entry in showTotals.
    QHBoxLayout* row = buttonRow();
    for (auto [id, label] : {std::pair{IDC_ZCBHZ_PRICE, "装材总价"}, std::pair{IDC_ZCBHZ_DIFFERENCE, "材差"},
                             std::pair{IDC_ZCBHZ_OWNER, "甲供"}, std::pair{IDC_ZCBHZ_WEIGHT, "重量"}}) {
        row->addWidget(new QLabel(QString::fromUtf8(label)));
        auto* edit = new QLineEdit;
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(120);
        row->addWidget(edit);
        addControl(id, edit);
    }
    addButton(*this, row, IDC_ZCBHZ_CALCULATE, "计算");
    row->addStretch(1);
}

const fw::CommandTable& ZcbHzForm::commands() {
    static const fw::CommandTable table = handlers().on(IDC_ZCBHZ_CALCULATE, &ZcbHzForm::OnCalculate);
    return table;
}

// Gives an empty text when no line edit is registered under the id.
QString ZcbHzForm::totalText(int editId) const {
    auto* edit = controlAs<QLineEdit>(editId);
    return edit ? edit->text() : QString();
}

void ZcbHzForm::BuildGridColumns() {
    LineGridForm::BuildGridColumns();
    // Material rows have a drag group of their own: they drop only on another summary grid.
    grid()->SetDragGroup("ZchzGrid");
    // The same format name is used to start a drag, to read a drop and in ZcbHzPage::rowFormat. If
    // one of them differed, rows dragged from one place would not be recognised in another.
    grid()->SetDragFormat(TransferFormats::kMaterialRows);
}

// Only displays the sums the table already holds; OnCalculate therefore has to call calculate
// before it.
void ZcbHzForm::showTotals() {
    const MaterialTotals totals = summary() ? summary()->totals() : MaterialTotals{};
    for (auto [id, value] : {std::pair{IDC_ZCBHZ_PRICE, totals.price}, std::pair{IDC_ZCBHZ_DIFFERENCE, totals.priceDifference},
                             std::pair{IDC_ZCBHZ_OWNER, totals.ownerSupplied}, std::pair{IDC_ZCBHZ_WEIGHT, totals.weight}})
        if (auto* edit = controlAs<QLineEdit>(id)) edit->setText(qs(formatInt(value)));
}

// The totals are refreshed for every hint, but the rows are loaded again only when the changed
// record is the table shown.
void ZcbHzForm::onUpdate(fw::ViewBase* sender, const ChangeHint& hint) {
    LineGridForm::onUpdate(sender, hint);
    if (hint.kind == ChangeKind::RecordChanged && summary() && hint.record == summary()->table()) LoadFromDocument();
    showTotals();
}

void ZcbHzForm::OnCalculate() {
    if (!summary() || !summary()->table()) return;
    // An open edit is ended before calculating, so that the sums are not taken while a cell is
    // still being changed.
    endEditing();
    summary()->calculate(questions());
    showTotals();
    // Quantities, prices and weights of the rows changed with the totals.
    grid()->viewport()->update();
    takeModified(*this);
    if (document()) document()->updateAllViews(this, ChangeHint::changed(summary()->table()));
}

void ZcbHzForm::onGridNotify(grid::NM_VGRID& nm) {
    if (nm.hdr.code == grid::VGN_DROP) {
        onDrop(nm);
        return;
    }
    LineGridForm::onGridNotify(nm);
}

// Packs the selected rows into a payload of their own and runs the drag to its end. Nothing starts
// without a table, rows, a tree or a valid range.
void ZcbHzForm::beginRowDrag(int first, int last) {
    const Zcb* t = summary() ? summary()->table() : nullptr;
    shell::HTreeView* tree = treeOf(*this);
    if (!t || t->Azc.empty() || !tree || first < 0 || last < first) return;
    // The selection can reach past the stored rows: with 5 rows, a last of 7 becomes 4.
    last = std::min(last, t->Azc.count() - 1);
    std::unique_ptr<Zcb> payload = materialRowsPayload(*t, first, last);
    if (!payload) return;
    // The range and the flag must be set before dragRecord, because a drop on this same grid
    // reaches onDrop while that call is still running and reads them there. They are reset once it
    // returns, so a later drop from elsewhere is not taken for this grid's own.
    dragFirst_ = first;
    dragLast_ = last;
    dragging_ = true;
    // Tells the tree's drop handling which node the rows come from. The entry is global, so it has
    // to be cleared when the drag ends, whatever its result.
    shell::TreeDragState::current().beginRowDrag(tree, tree->selected());
    // A move onto this grid deletes the rows in the drop (they are still known here); a
    // drop elsewhere copies them.
    fw::dragRecord(this, TransferFormats::kMaterialRows, *payload, fw::DropEffect::Copy | fw::DropEffect::Move);
    shell::TreeDragState::current().clear();
    dragFirst_ = dragLast_ = -1;
    dragging_ = false;
}

// Inserts the dropped rows at the target, selects them and tells the other views. The grid passes
// the drop effect as a name in nm.text. Row -1 is no target, while kDropBelowLastRow is itself
// accepted and passed on to dropRows.
void ZcbHzForm::onDrop(const grid::NM_VGRID& nm) {
    MaterialSummaryTable* rows = summary();
    if (!rows || !rows->table() || !nm.pDataObject || nm.row == -1 || nm.row < kDropBelowLastRow ||
        nm.text == "DROPEFFECT_NONE")
        return;
    endEditing();
    std::unique_ptr<Zcb> dropped = fw::droppedRecord<Zcb>(*nm.pDataObject, TransferFormats::kMaterialRows);
    // Null means that the data object held no readable rows in this format; the table is still
    // unchanged at this point.
    if (!dropped) {
        fw::ui().messageBox(QStringLiteral("Drop MY_ZCARRAY failed"), QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
        return;
    }
    const bool move = nm.text == "DROPEFFECT_MOVE";
    // Only a drag of this grid's own rows is deleted by a move.
    const DropResult result = dragging_ ? rows->dropRows(*dropped, nm.row, move, dragFirst_, dragLast_)
                                        : rows->dropRows(*dropped, nm.row, move);
    if (!result.dropped) return;
    // The grid must know the new row count before the inserted rows can be made current or
    // selected.
    grid()->SetRowCount(rows->rowCount());
    if (result.firstRow >= 0) {
        setCurrentRow(result.firstRow);
        // The selection spans the columns behind the fixed ones. With 1 fixed column, 8 columns,
        // firstRow 3 and rowCount 2 it runs from column 1, row 3 to column 7, row 4.
        const int columns = grid()->GetColumns()->GetCount();
        if (columns > 0 && result.rowCount > 0)
            grid()->SetSelection({grid()->GetFixedCount(), result.firstRow},
                                 {columns - 1, result.firstRow + result.rowCount - 1});
    }
    grid()->viewport()->update();
    takeModified(*this);
    if (document()) document()->updateAllViews(this, ChangeHint::changed(rows->table()));
}

ZcbHzPage::ZcbHzPage() : LineGridPage(IDD_ZCB_HZ_PAGE, "装材量汇总", new ZcbHzForm) {}

void ZcbHzPage::LoadFromDocument() {
    summaryForm()->LoadFromDocument();
    summaryForm()->showTotals();
}

bool ZcbHzPage::OnSetActive() {
    if (!LineGridPage::OnSetActive()) return false;
    LoadFromDocument();
    return true;
}

std::string_view ZcbHzPage::rowFormat() const { return TransferFormats::kMaterialRows; }

// A row outside the grid is ignored and the current row stays as it is.
void ZcbHzPage::setCurrentRow(int row) {
    grid::CVirtualGridCtrl* g = summaryForm()->grid();
    if (row >= 0 && row < g->GetRowCount()) g->SetCurrentRow(row);
}

// ---------------------------------------------------------------- the view

ZcbView::ZcbView() : attr_(new ZcbAttrPage), dj_(new ZcbDjPage), hz_(new ZcbHzPage) {
    // The order of these calls sets the page indices 0, 1 and 2; onInitialUpdate enables the
    // per-base page by its index 1.
    AddPage(attr_);
    AddPage(dj_);
    AddPage(hz_);
    // A click into a page's grid makes that grid's form the active view: 导入 and 导出 still
    // exchange the table the view shows.
    dj_->perBaseForm()->forwardImportExportTo(this);
    hz_->summaryForm()->forwardImportExportTo(this);
}

const fw::CommandTable& ZcbView::commands() {
    static const fw::CommandTable table = handlers()
        .on(ID_DATA_EXPORT, &ZcbView::OnDataExport)
        .on(ID_DATA_IMPORT, &ZcbView::OnDataImport)
        .onUpdate(ID_DATA_EXPORT, &ZcbView::onUpdateDataExchange)
        .onUpdate(ID_DATA_IMPORT, &ZcbView::onUpdateDataExchange);
    return table;
}

// Whether the per-base page is offered is decided once here, from the budget; without a budget it
// is disabled.
void ZcbView::onInitialUpdate() {
    CPropertyView::onInitialUpdate();
    const CVordDoc* doc = budgetOf(*this);
    EnablePage(1, doc && perBasePageEnabled(*doc));
    RefreshPages();
}

void ZcbView::RefreshPages() {
    attr_->LoadFromDocument();
    dj_->LoadFromDocument();
    hz_->LoadFromDocument();
}

// Compares the page on top with the two grid pages, so a newly added grid page must be entered
// here too, otherwise null is returned for it.
LineGridForm* ZcbView::activeGridForm() const {
    shell::CPropertyViewPage* active = GetPage(GetActiveIndex());
    if (active == dj_) return dj_->perBaseForm();
    if (active == hz_) return hz_->summaryForm();
    return nullptr;
}

// Import and export are caught before the base class can route them to the page on top, and go
// straight to this view's own command table.
bool ZcbView::onCommandMessage(fw::CommandMessage& message) {
    if (message.id == ID_DATA_EXPORT || message.id == ID_DATA_IMPORT) return dispatchToTable(message);
    return CPropertyView::onCommandMessage(message);
}

// Writes the current table to a file the user chooses. Without a table no dialog opens, and
// cancelling leaves silently; only a failed write shows a message.
void ZcbView::OnDataExport() {
    CVordDoc* doc = budgetOf(*this);
    const Zcb* table = doc ? doc->m_pCurZcb : nullptr;
    if (!table) return;
    fw::FileRequest request;
    request.title = qs(kZcbExportTitle);
    request.filter = qs(kZcbExportFilter);
    request.defaultSuffix = QStringLiteral("zcb");
    request.initialPath = qs(g_sysset_MaterialLibDir);
    request.proposedName = qs(proposedZcbFileName(table->mc));
    QString path;
    if (!fw::ui().saveFileName(request, path, this)) return;
    // The dialog was a modal step: the table is looked up again.
    table = doc->m_pCurZcb;
    std::string error;
    if (table && !exportZcbFile(*table, path.toStdString(), &error))
        fw::ui().messageBox(qs(error), QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
}

// Reads a file into a new table of the budget. A null result means failure, with the reason in
// error, and then neither the tree nor the modified flag is touched.
void ZcbView::OnDataImport() {
    CVordDoc* doc = budgetOf(*this);
    if (!doc) return;
    fw::FileRequest request;
    request.title = qs(kZcbImportTitle);
    request.filter = qs(kZcbImportFilter);
    request.initialPath = qs(g_sysset_MaterialLibDir);
    QString path;
    if (!fw::ui().openFileName(request, path, this)) return;
    std::string error;
    Zcb* added = importZcbFile(*doc, path.toStdString(), &error);
    if (!added) {
        fw::ui().messageBox(qs(error), QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
        return;
    }
    // The view goes on showing its table; the new one is reached through its own node.
    if (shell::HTreeView* tree = treeOf(*this); tree && tree->zcbListNode())
        tree->AddChildNode(added, added->mc, shell::NODE_ZCB, tree->zcbListNode(), false);
    takeModified(*this);
    // The hint names both the new table and the list it joined, so that other views can tell an
    // addition from a changed record.
    if (document()) document()->updateAllViews(this, ChangeHint::added(added, &doc->m_aZcb));
}

}  // namespace lumo::line
