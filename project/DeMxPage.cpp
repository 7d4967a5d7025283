/*
 * Shows one norm row in controls and writes each change straight back to it, with no OK step. Two
 * maps tie control ids to their boxes and buttons, so loading and storing can go through
 * NormDetail by id; the unit and terrain combo boxes are handled on their own. The row is fetched
 * through m_ppDe on each use, and with no row the controls are emptied and the handlers do
 * nothing. Because setting a control emits the same signals as the user's input, loading_ is
 * raised whenever the page fills its own controls.
 */
#include "project/DeMxPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "fw/GbkText.h"
#include "fw/TypedCombo.h"
#include "model/NormRecords.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "project/NormDetail.h"
#include "project/NormFields.h"
#include "project/XmListPage.h"

namespace lumo::project {

DeMxPage::DeMxPage(QWidget* parent)
    : CPropertyViewPage(IDD_DEMX_PAGE, parent), unit_(new QComboBox), terrain_(new QComboBox) {
    setWindowTitle(QStringLiteral("定额明细"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Makes a box and registers it under its id. Read-only boxes are not connected, since they
    // only show results and have nothing to store. The boxes have no parent here; they become
    // children of the page through the layouts they are put in.
    auto edit = [this](int id, bool readOnly = false) {
        auto* box = new QLineEdit;
        box->setReadOnly(readOnly);
        edits_[id] = box;
        addControl(id, box);
        if (!readOnly)
            connect(box, &QLineEdit::textChanged, this, [this, id](const QString& text) { textChanged(id, text); });
        return box;
    };
    // Serves check boxes and radio buttons alike, through their common base class. toggled also
    // fires on setChecked, which is why checkChanged has to test loading_.
    auto check = [this](int id, QAbstractButton* button) {
        checks_[id] = button;
        addControl(id, button);
        connect(button, &QAbstractButton::toggled, this, [this, id](bool on) { checkChanged(id, on); });
        return button;
    };
    // Puts a unit price and its coefficient in one form row, as price × coefficient, each with an
    // id and a signal of its own.
    auto pair = [&](int price, int coefficient) {
        auto* row = new QHBoxLayout;
        row->addWidget(edit(price), 1);
        row->addWidget(new QLabel(QStringLiteral("×")));
        row->addWidget(edit(coefficient), 1);
        return row;
    };
    form->addRow(QStringLiteral("项目编号"), edit(IDC_DEMX_NUMBER));
    form->addRow(QStringLiteral("项目名称"), edit(IDC_DEMX_NAME));
    unit_->setEditable(true);
    fw::keepTypedText(*unit_);
    addControl(IDC_DEMX_UNIT, unit_);
    connect(unit_, &QComboBox::currentTextChanged, this, [this](const QString& text) { textChanged(IDC_DEMX_UNIT, text); });
    form->addRow(QStringLiteral("单位"), unit_);
    form->addRow(QStringLiteral("数    量"), edit(IDC_DEMX_QUANTITY));
    form->addRow(QStringLiteral("人工费单价"), pair(IDC_DEMX_LABOUR, IDC_DEMX_LABOUR_COEF));
    form->addRow(QStringLiteral("材料费单价"), pair(IDC_DEMX_MATERIAL, IDC_DEMX_MATERIAL_COEF));
    form->addRow(QStringLiteral("机械费单价"), pair(IDC_DEMX_MACHINERY, IDC_DEMX_MACHINERY_COEF));
    auto* terrainGroup = new QGroupBox(QStringLiteral("地形调整"));
    auto* terrainRow = new QHBoxLayout(terrainGroup);
    terrainRow->addWidget(check(IDC_DEMX_LABOUR_TERRAIN, new QCheckBox(QStringLiteral("人工"))));
    terrainRow->addWidget(check(IDC_DEMX_MATERIAL_TERRAIN, new QCheckBox(QStringLiteral("材料"))));
    terrainRow->addWidget(check(IDC_DEMX_MACHINERY_TERRAIN, new QCheckBox(QStringLiteral("机械"))));
    terrainRow->addWidget(terrain_, 1);
    addControl(IDC_DEMX_TERRAIN, terrain_);
    connect(terrain_, &QComboBox::currentIndexChanged, this, [this](int entry) { terrainChosen(entry); });
    form->addRow(terrainGroup);
    form->addRow(check(IDC_DEMX_NOT_COUNTED, new QCheckBox(QStringLiteral("预算计算中不包括此项"))));
    form->addRow(QStringLiteral("设备名称"), edit(IDC_DEMX_EQUIP_NAME));
    form->addRow(QStringLiteral("设备单价"), edit(IDC_DEMX_EQUIP_PRICE));
    auto* typeRow = new QHBoxLayout;
    // Not one exclusive group: an imported or new type (2, 3) shows neither radio.
    auto* mainEquip = new QRadioButton(QStringLiteral("主设备"));
    auto* otherEquip = new QRadioButton(QStringLiteral("其它设备"));
    mainEquip->setAutoExclusive(false);
    otherEquip->setAutoExclusive(false);
    typeRow->addWidget(check(IDC_DEMX_MAIN_EQUIP, mainEquip));
    typeRow->addWidget(check(IDC_DEMX_OTHER_EQUIP, otherEquip));
    form->addRow(QStringLiteral("设备类型"), typeRow);
    form->addRow(QStringLiteral("运杂费率 (%)"), edit(IDC_DEMX_FREIGHT_RATE));
    form->addRow(check(IDC_DEMX_COMMISSIONING, new QCheckBox(QStringLiteral("做为调试定额,不进入定额费合计"))));
    form->addRow(new QLabel(QStringLiteral("(在单位工程取费的合计中如需体现则应单独加入TSF)")));
    form->addRow(QStringLiteral("单价合计"), edit(IDC_DEMX_BASE_PRICE, true));
    form->addRow(QStringLiteral("人工费合计"), edit(IDC_DEMX_LABOUR_AMOUNT, true));
    form->addRow(QStringLiteral("材料费合计"), edit(IDC_DEMX_MATERIAL_AMOUNT, true));
    form->addRow(QStringLiteral("机械费合计"), edit(IDC_DEMX_MACHINERY_AMOUNT, true));
    form->addRow(QStringLiteral("合      计"), edit(IDC_DEMX_INSTALL_AMOUNT, true));
    layout->addStretch(1);
    // Comes last: by now the layouts have made the boxes children of the page, which is all this
    // call is given to find them by.
    fw::keepGbkTextBelow(*this);
}

bool DeMxPage::onInitDialog() {
    // Adding the first entry to an empty combo box makes it current and emits a change. Without
    // the flag, filling the lists would store that first terrain or unit in the row.
    loading_ = true;
    terrain_->clear();
    if (const CVordDoc* doc = budgetOfPage(*this))
        for (const std::string& name : terrainNames(*doc)) terrain_->addItem(QString::fromStdString(name));
    unit_->clear();
    for (const std::string& unit : g_ysdata_UnitKeys) unit_->addItem(QString::fromStdString(unit));
    loading_ = false;
    LoadFromDocument();
    return CPropertyViewPage::onInitDialog();
}

// Fills each control from the row, or empties them when there is none. The flag covers the whole
// pass, otherwise every setText would write the row back and mark the budget modified.
void DeMxPage::LoadFromDocument() {
    loading_ = true;
    const de* r = row();
    for (auto [id, box] : edits_) box->setText(r ? QString::fromStdString(NormDetail::text(*r, id)) : QString());
    for (auto [id, button] : checks_) button->setChecked(r && NormDetail::check(*r, id) != 0);
    unit_->setEditText(r ? QString::fromStdString(r->dw) : QString());
    const CVordDoc* doc = budgetOfPage(*this);
    // Index -1 leaves the combo box with no entry chosen, as it is without a row or a document.
    terrain_->setCurrentIndex(r && doc ? NormDetail::terrainEntry(*doc, *r) : -1);
    loading_ = false;
}

// Rewrites only the computed controls after an edit. A full LoadFromDocument would also call
// setText on the box being typed in and throw its cursor to the end.
void DeMxPage::showComputed() {
    const de* r = row();
    if (!r) return;
    loading_ = true;
    // The lookup gives null for an id that has no box, and such an id is passed over.
    for (int id : NormDetail::computedControls())
        if (QLineEdit* box = edits_[id]) box->setText(QString::fromStdString(NormDetail::text(*r, id)));
    loading_ = false;
}

// Marks both the document and the page as modified. Callers come here only after something has
// been written to the row.
void DeMxPage::stored() {
    if (CVordDoc* doc = budgetOfPage(*this)) doc->SetModifiedFlag();
    takeModified(*this);
}

// Runs on every keystroke, not when the box is left. Text that storeText does not take leaves the
// row and the modified state alone, and the box keeps what was typed so that typing can go on.
void DeMxPage::textChanged(int control, const QString& text) {
    de* r = row();
    if (loading_ || !r) return;
    if (!NormDetail::storeText(*r, control, text.toStdString())) return;
    if (NormDetail::changesComputed(control)) showComputed();
    stored();
}

// Stores the new state and then sets both radio buttons from the row, whether or not anything was
// stored. Choosing the one so clears the other, and a click that stored nothing shows the row's
// own type again.
void DeMxPage::checkChanged(int control, bool checked) {
    de* r = row();
    if (loading_ || !r) return;
    if (NormDetail::storeCheck(*r, control, checked)) stored();
    // The radios are not one group: the other one shows the stored type again.
    loading_ = true;
    // setChecked emits toggled, which would call this method again for each radio button; the flag
    // ends those calls at the first test.
    for (int id : {IDC_DEMX_MAIN_EQUIP, IDC_DEMX_OTHER_EQUIP}) checks_[id]->setChecked(NormDetail::check(*r, id) != 0);
    loading_ = false;
}

// Takes the entry's position in the list, which onInitDialog filled in the order of terrainNames.
// The document is needed as well as the row, because the entry is turned into a stored value with
// its help.
void DeMxPage::terrainChosen(int entry) {
    de* r = row();
    CVordDoc* doc = budgetOfPage(*this);
    if (loading_ || !r || !doc) return;
    NormDetail::storeTerrain(*doc, *r, entry);
    stored();
}

}  // namespace lumo::project
