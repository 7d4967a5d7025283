/*
 * Shows and edits the document's current item, m_pCurXm, on tabs for its own fields, its sub-items
 * and its norm rows. Loading goes from the record to the widgets under the loading_ flag; typing
 * goes the other way, from widget signals through XmPage::edited to an ItemPageEditor. Calculated
 * amounts are only displayed. XmPropertyView connects the pages by callbacks: changed rows make it
 * apply the tab rule again, and a changed field updates the item's tree node. RefreshPages must
 * run when another item becomes current, since the pages keep showing what they loaded last.
 */
#include "project/XmPropertyView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "fw/CommandIds.h"
#include "fw/GbkText.h"
#include "fw/TypedCombo.h"
#include "model/ProjectRecords.h"
#include "model/VordDoc.h"
#include "project/ExchangeFiles.h"
#include "res/CommandIds.h"
#include "shell/ChildFrame.h"
#include "shell/NodeTypes.h"

namespace lumo::project {

namespace {

inline constexpr int IDD_XM_PAGE = 117;
inline constexpr int IDC_XM_CATEGORY = 1250;
inline constexpr int IDC_XM_SEQNO = 1470;
inline constexpr int IDC_XM_NOT_SUMMED = 1252;
inline constexpr int IDC_XM_NAME = 1246;
inline constexpr int IDC_XM_FORMULA = 1262;
inline constexpr int IDC_XM_FORMULA_BUTTON = 1617;
inline constexpr int IDC_XM_FEE_SCHEDULE = 1261;
inline constexpr int IDC_XM_MATERIAL_TABLE = 1247;
inline constexpr int IDC_XM_REMARK = 1251;

// The ids of the amounts: the table (rows 定额合计 ... 取费前合计, columns total, labour,
// material, machinery), then the single boxes.
constexpr int kTableIds[4][4] = {
    {1447, 1448, 1449, 1450}, {1451, 1452, 1453, 1454}, {1455, 1456, 1457, 1458}, {1459, 1460, 1461, 1462}};
constexpr int IDC_XM_INSTALL_FEE = 1269, IDC_XM_MATERIAL = 1249, IDC_XM_TOTAL = 1265, IDC_XM_COMMISSIONING = 1625,
              IDC_XM_EQUIPMENT = 1463, IDC_XM_FREIGHT = 1464, IDC_XM_PURCHASE = 1465;

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The stored value travels as item data, and the entries keep the order of the list, so an index
// from choiceIndex fits the combo box directly. Clearing and refilling emits index changes, which
// is why callers raise loading_ first.
void fillCombo(QComboBox* combo, const std::vector<ItemChoice>& choices) {
    combo->clear();
    for (const ItemChoice& c : choices) combo->addItem(qs(c.text), c.value);
}

}  // namespace

// Builds the form, then the amount boxes, and connects the edit signals last, when all the widgets
// they use exist. Controls are registered under their ids with addControl; showAmounts finds the
// amount boxes again by these ids.
XmPage::XmPage(QWidget* parent) : WithCommands(IDD_XM_PAGE, parent) {
    setWindowTitle(QStringLiteral("项目"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    category_ = new QComboBox;
    seqNumber_ = new QComboBox;
    seqNumber_->setEditable(true);
    fw::keepTypedText(*seqNumber_);
    notSummed_ = new QCheckBox(QStringLiteral("不向上汇总计算"));
    name_ = new QLineEdit;
    formula_ = new QLineEdit;
    auto* formulaRow = new QHBoxLayout;
    formulaRow->addWidget(formula_, 1);
    auto* formulaButton = new QPushButton(QStringLiteral("…"));
    formulaRow->addWidget(formulaButton);
    feeSchedule_ = new QComboBox;
    materialTable_ = new QComboBox;
    remark_ = new fw::GbkPlainTextEdit;
    remark_->setTabChangesFocus(true);  // Tab goes on to the next field, as in a dialog
    form->addRow(QStringLiteral("项目类别"), category_);
    form->addRow(QStringLiteral("序号"), seqNumber_);
    form->addRow(QString(), notSummed_);
    form->addRow(QStringLiteral("名称"), name_);
    form->addRow(QStringLiteral("计算公式"), formulaRow);
    form->addRow(QStringLiteral("取费方案"), feeSchedule_);
    form->addRow(QStringLiteral("装材表"), materialTable_);
    form->addRow(QStringLiteral("说明"), remark_);
    layout->addLayout(form);
    addControl(IDC_XM_CATEGORY, category_);
    addControl(IDC_XM_SEQNO, seqNumber_);
    addControl(IDC_XM_NOT_SUMMED, notSummed_);
    addControl(IDC_XM_NAME, name_);
    addControl(IDC_XM_FORMULA, formula_);
    addControl(IDC_XM_FORMULA_BUTTON, formulaButton);
    addControl(IDC_XM_FEE_SCHEDULE, feeSchedule_);
    addControl(IDC_XM_MATERIAL_TABLE, materialTable_);
    addControl(IDC_XM_REMARK, remark_);

    auto* grid = new QGridLayout;
    const char* columns[] = {"安装费", "人工费", "材料费", "机械费"};
    const char* rows[] = {"定额合计", "地形调整", "取费调整", "取费前合计"};
    for (int c = 0; c < 4; ++c) grid->addWidget(new QLabel(QString::fromUtf8(columns[c])), 0, c + 1);
    auto amountBox = [this](int id) {
        auto* box = new QLineEdit;
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        addControl(id, box);
        amounts_.emplace_back(id, box);
        return box;
    };
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(new QLabel(QString::fromUtf8(rows[r])), r + 1, 0);
        for (int c = 0; c < 4; ++c) grid->addWidget(amountBox(kTableIds[r][c]), r + 1, c + 1);
    }
    const std::pair<int, const char*> singles[] = {
        {IDC_XM_INSTALL_FEE, "基本直接费"}, {IDC_XM_MATERIAL, "(其中装材价格)"}, {IDC_XM_TOTAL, "取费后合计"},
        {IDC_XM_COMMISSIONING, "调试费"},   {IDC_XM_EQUIPMENT, "设备费"},        {IDC_XM_FREIGHT, "设备运杂费"},
        {IDC_XM_PURCHASE, "设备购置费"}};
    int row = 5;
    for (auto [id, label] : singles) {
        grid->addWidget(new QLabel(QString::fromUtf8(label)), row, 0);
        grid->addWidget(amountBox(id), row, 1);
        if (id == IDC_XM_PURCHASE) grid->addWidget(new QLabel(QStringLiteral("=(设备费+设备运杂费)")), row, 2, 1, 2);
        ++row;
    }
    layout->addLayout(grid);
    layout->addStretch(1);
    fw::keepGbkTextBelow(*this);

    // The slots copy this helper, because they outlive the constructor in which it is a local
    // variable.
    auto text = [](QLineEdit* edit) { return edit->text().toStdString(); };
    connect(name_, &QLineEdit::textChanged, this,
            [this, text] { edited([&](ItemPageEditor& e) { e.setName(text(name_)); }); });
    connect(formula_, &QLineEdit::textChanged, this,
            [this, text] { edited([&](ItemPageEditor& e) { e.setFormula(text(formula_)); }); });
    connect(remark_, &QPlainTextEdit::textChanged, this,
            [this] { edited([&](ItemPageEditor& e) { e.setRemark(remark_->toPlainText().toStdString()); }); });
    connect(seqNumber_, &QComboBox::currentTextChanged, this, [this](const QString& value) {
        edited([&](ItemPageEditor& e) { e.setSeqNumber(value.toStdString()); });
    });
    connect(notSummed_, &QCheckBox::toggled, this,
            [this](bool on) { edited([&](ItemPageEditor& e) { e.setNotSummed(on); }); });
    // Index -1 means that no entry is selected, as after clear() or for a category that is not in
    // the list. It has no item data to store, so the record is left alone.
    connect(category_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) edited([&](ItemPageEditor& e) { e.setCategory(category_->itemData(index).toInt()); });
    });
    connect(feeSchedule_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) edited([&](ItemPageEditor& e) { e.setFeeSchedule(feeSchedule_->itemData(index).toInt()); });
    });
    connect(materialTable_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        // The new table is stored before the window is told, since the callback shows the item
        // again from the record. The callback needs its own test of loading_: without it,
        // LoadFromDocument setting this combo box would call the window back in the middle of a
        // load.
        edited([&](ItemPageEditor& e) { e.setMaterialTable(materialTable_->itemData(index).toInt()); });
        if (!loading_ && materialTableChanged) materialTableChanged();
    });
}

const fw::CommandTable& XmPage::commands() {
    static const fw::CommandTable table = handlers().on(IDC_XM_FORMULA_BUTTON, &XmPage::onFormulaButton);
    return table;
}

bool XmPage::onInitDialog() {
    fillChoices();
    return shell::CPropertyViewPage::onInitDialog();
}

// Fills the lists once. Without a budget it returns before choicesFilled_ is set, so the next call
// can still do the work. It lowers loading_ at its end and must therefore not be called while a
// caller relies on the flag being up.
void XmPage::fillChoices() {
    const CVordDoc* doc = budgetOfPage(*this);
    if (!doc || choicesFilled_) return;
    choicesFilled_ = true;
    loading_ = true;
    choices_ = itemPageChoices(*doc);
    fillCombo(feeSchedule_, choices_.feeSchedules);
    fillCombo(materialTable_, choices_.materialTables);
    seqNumber_->clear();
    for (const std::string& s : choices_.seqNumbers) seqNumber_->addItem(qs(s));
    fillCombo(category_, choices_.categories);
    loading_ = false;
}

// Copies the current item into the fields; with no current item they keep what they showed. The
// lists are filled before loading_ is raised here, because fillChoices would lower it again. While
// the flag is up, the change signals of the setters below are not taken for typing.
void XmPage::LoadFromDocument() {
    CVordDoc* doc = budgetOfPage(*this);
    const xm* item = doc ? doc->m_pCurXm : nullptr;
    if (!item) return;
    fillChoices();  // once per page window, as soon as the page knows its budget
    loading_ = true;
    name_->setText(qs(item->mc));
    formula_->setText(qs(item->gs));
    remark_->setPlainText(qs(item->sm));
    seqNumber_->setEditText(qs(item->xh));
    notSummed_->setChecked(item->bjs != 0);
    // A reference that is not found shows as none and stays stored as it was.
    feeSchedule_->setCurrentIndex(choiceIndex(choices_.feeSchedules, item->qffa, feeSchedule_->count() - 1));
    materialTable_->setCurrentIndex(choiceIndex(choices_.materialTables, item->zcb, materialTable_->count() - 1));
    // The item's table is the one the same-screen material view below shows (none when
    // the reference is not found).
    doc->m_pCurZcb = nullptr;
    // The first table with the item's id wins; the test for null keeps a later duplicate from
    // replacing it. That test works only because the pointer was cleared just before.
    doc->m_aZcb.forEach([&](Zcb& table) {
        if (table.id == item->zcb && !doc->m_pCurZcb) doc->m_pCurZcb = &table;
    });
    // A category that is not in the list leaves the box without a selection, unlike the two
    // references above, which fall back to the last entry.
    category_->setCurrentIndex(choiceIndex(choices_.categories, item->lb, -1));
    loading_ = false;
    showAmounts();
}

// Reads the formatted amounts from the record and writes them into the boxes by id. It touches
// none of the editable fields, so a recalculation does not disturb text being typed.
void XmPage::showAmounts() {
    CVordDoc* doc = budgetOfPage(*this);
    const xm* item = doc ? doc->m_pCurXm : nullptr;
    if (!item) return;
    const ItemAmounts a = itemAmounts(*item);
    auto show = [this](int id, const std::string& text) {
        if (auto* box = controlAs<QLineEdit>(id)) box->setText(qs(text));
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) show(kTableIds[r][c], a.table[r][c]);
    show(IDC_XM_INSTALL_FEE, a.installFee);
    show(IDC_XM_MATERIAL, a.material);
    show(IDC_XM_TOTAL, a.total);
    show(IDC_XM_COMMISSIONING, a.commissioning);
    show(IDC_XM_EQUIPMENT, a.equipment);
    show(IDC_XM_FREIGHT, a.freight);
    show(IDC_XM_PURCHASE, a.purchase);
}

// The two tests are independent, since one hint may call for new amounts, for a new material table
// list, or for both.
void XmPage::onUpdate(fw::ViewBase*, const ChangeHint& hint) {
    if (hint.kind == ChangeKind::Calculated) showAmounts();
    const CVordDoc* doc = budgetOfPage(*this);
    if (doc && changesMaterialTables(*doc, hint)) refillMaterialTables(hint);
}

void XmPage::refillMaterialTables(const ChangeHint& hint) {
    const CVordDoc* doc = budgetOfPage(*this);
    if (!doc || !choicesFilled_) return;  // the first fill is still to come
    // Read before the list is cleared, which would lose the selection. It is used only when there
    // is no current item; otherwise the item's stored reference decides.
    const int shown = materialTable_->currentData().toInt();
    const xm* item = doc->m_pCurXm;
    loading_ = true;
    choices_.materialTables = materialTableChoices(*doc, hint);
    fillCombo(materialTable_, choices_.materialTables);
    // The entry for none is the last one: with five entries its index is 4. An empty list gives
    // -1, which selects nothing.
    const int none = materialTable_->count() - 1;
    materialTable_->setCurrentIndex(choiceIndex(choices_.materialTables, item ? item->zcb : shown, none));
    loading_ = false;
}

// The one way from the fields into the record. Passing loading_ along lets editOnPage tell values
// set by a load from those entered by the user, and nodeChanged lets the tree follow.
void XmPage::edited(const std::function<void(ItemPageEditor&)>& edit) { editOnPage(*this, loading_, nodeChanged, edit); }

void XmPage::onFormulaButton() {
    CVordDoc* doc = budgetOfPage(*this);
    if (doc && doc->m_pCurXm) editFormulaInto(this, *doc, doc->m_pCurXm->gs, formula_);
}

NormPageLink* XmPropertyView::activeNormPage() {
    return GetActiveIndex() == ITEM_TAB_NORMS ? &normPage_ : nullptr;
}

// The order of the AddPage calls must match the ITEM_TAB constants, which address the pages by
// position. The pages are members of the view, and the callbacks capture only the view itself.
XmPropertyView::XmPropertyView(QWidget* parent) : ItemPropertyView(EXCHANGE_ITEM_VIEW, ITEM_TAB_SUBITEMS, parent) {
    AddPage(&itemPage_);
    AddPage(&listPage_);
    AddPage(&normPage_);
    // The flag that comes with the call is ignored: applyTabRule works both tabs out again from
    // the item's content.
    listPage_.enableNormTab = [this](bool) { applyTabRule(); };
    normPage_.rowsChanged = [this] { applyTabRule(); };
    itemPage_.nodeChanged = [this](const xm& item) { showNode(&item, shell::itemLabel(item), shell::itemImage(item)); };
    itemPage_.materialTableChanged = [this] {
        if (auto* frame = qobject_cast<shell::CChildFrame*>(documentWindow())) frame->ShowXmPropertyView();
    };
}

// The norm tab is chosen first and RefreshPages comes last, so the tab rule has the final say and
// may move away from it, depending on what the item holds.
void XmPropertyView::onInitialUpdate() {
    shell::CPropertyView::onInitialUpdate();
    SetActivePage(ITEM_TAB_NORMS);
    RefreshPages();
}

// The pages load before the tabs are set, so a tab that the rule brings to the front already shows
// the current item.
void XmPropertyView::RefreshPages() {
    itemPage_.LoadFromDocument();
    listPage_.LoadFromDocument();
    normPage_.LoadFromDocument();
    applyTabRule();
}

// Derives the tabs from the record, not from the pages: whether the item has sub-items, whether it
// has norm rows, and which tab is on top. Without a current item the tabs stay as they are.
void XmPropertyView::applyTabRule() {
    const CVordDoc* doc = budgetOfPage(itemPage_);
    const xm* item = doc ? doc->m_pCurXm : nullptr;
    if (!item) return;
    const ItemTabState state = itemTabState(item->Axm.GetSize() > 0, item->Ade.count() > 0, GetActiveIndex());
    EnablePage(ITEM_TAB_NORMS, state.normsEnabled);
    EnablePage(ITEM_TAB_SUBITEMS, state.subItemsEnabled);
    // The tabs are enabled first, so the switch goes to a page whose state is already set. When
    // the right page is on top no switch is made.
    if (state.active != GetActiveIndex()) SetActivePage(state.active);
}

}  // namespace lumo::project
