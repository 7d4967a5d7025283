/*
 * Builds the two tabs of the project view and keeps the first in step with the document's current
 * project. LoadFromDocument copies the record into the controls under loading_, while later
 * changes travel from the control signals through edited to editOnPage, which gets the setter to
 * run and the callback that renames the tree node. The amounts go one way: showAmounts reads them
 * from the record at loading and after a recalculation. The view owns both pages, opens on the
 * second and reloads them together in RefreshPages.
 */
#include "project/ZxmPropertyView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "fw/CommandIds.h"
#include "fw/GbkText.h"
#include "fw/TypedCombo.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "project/ExchangeFiles.h"
#include "res/CommandIds.h"
#include "shell/NodeTypes.h"

namespace lumo::project {

namespace {

// The amount boxes have no member pointer, so these ids are the one way back to them: the
// constructor registers a box with addControl and showAmounts finds it with controlAs. The
// button's id is also its key in the command table.
inline constexpr int IDD_ZXM_PAGE = 112;
inline constexpr int IDC_ZXM_SEQNO = 1216;
inline constexpr int IDC_ZXM_NAME = 1202;
inline constexpr int IDC_ZXM_FORMULA = 1201;
inline constexpr int IDC_ZXM_FORMULA_BUTTON = 1206;
inline constexpr int IDC_ZXM_REMARK = 1204;
inline constexpr int IDC_ZXM_NOT_COMPUTED = 1203;
inline constexpr int IDC_ZXM_TOTAL = 1207;
inline constexpr int IDC_ZXM_BUILDING = 1585;
inline constexpr int IDC_ZXM_INSTALLATION = 1217;
inline constexpr int IDC_ZXM_OTHER = 1219;
inline constexpr int IDC_ZXM_EQUIPMENT = 1220;

QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ZxmPage::ZxmPage(QWidget* parent) : WithCommands(IDD_ZXM_PAGE, parent) {
    setWindowTitle(QStringLiteral("项目"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    seqNumber_ = new QComboBox;
    seqNumber_->setEditable(true);
    fw::keepTypedText(*seqNumber_);
    name_ = new QLineEdit;
    formula_ = new QLineEdit;
    auto* formulaRow = new QHBoxLayout;
    formulaRow->addWidget(formula_, 1);
    auto* formulaButton = new QPushButton(QStringLiteral("…"));
    formulaRow->addWidget(formulaButton);
    remark_ = new fw::GbkPlainTextEdit;
    remark_->setTabChangesFocus(true);  // Tab goes on to the next field, as in a dialog
    notComputed_ = new QCheckBox(QStringLiteral("此项不参与计算"));
    form->addRow(QStringLiteral("序号"), seqNumber_);
    form->addRow(QStringLiteral("名称"), name_);
    form->addRow(QStringLiteral("公式"), formulaRow);
    form->addRow(QStringLiteral("说明"), remark_);
    form->addRow(QString(), notComputed_);
    addControl(IDC_ZXM_SEQNO, seqNumber_);
    addControl(IDC_ZXM_NAME, name_);
    addControl(IDC_ZXM_FORMULA, formula_);
    addControl(IDC_ZXM_FORMULA_BUTTON, formulaButton);
    addControl(IDC_ZXM_REMARK, remark_);
    addControl(IDC_ZXM_NOT_COMPUTED, notComputed_);
    // The same five ids appear again in showAmounts; an amount added here stays blank until it is
    // added there too.
    const std::pair<int, const char*> amounts[] = {{IDC_ZXM_TOTAL, "费用合计"},
                                                   {IDC_ZXM_BUILDING, "建筑工程费"},
                                                   {IDC_ZXM_INSTALLATION, "安装工程费"},
                                                   {IDC_ZXM_OTHER, "其它费用"},
                                                   {IDC_ZXM_EQUIPMENT, "设备购置费"}};
    for (auto [id, label] : amounts) {
        auto* box = new QLineEdit;
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        if (id == IDC_ZXM_TOTAL) {
            auto* row = new QHBoxLayout;
            row->addWidget(box, 1);
            row->addWidget(new QLabel(QStringLiteral("=(建筑+安装+其它+设备)")));
            form->addRow(QString::fromUtf8(label), row);
        } else {
            form->addRow(QString::fromUtf8(label), box);
        }
        addControl(id, box);
    }
    layout->addLayout(form);
    layout->addStretch(1);
    fw::keepGbkTextBelow(*this);

    // The connections come after the controls are built and filled with their fixed texts.
    // textChanged also fires when the program sets a text, which is why edited has to hand on
    // loading_.
    connect(name_, &QLineEdit::textChanged, this,
            [this](const QString& t) { edited([&](ProjectPageEditor& e) { e.setName(t.toStdString()); }); });
    connect(formula_, &QLineEdit::textChanged, this,
            [this](const QString& t) { edited([&](ProjectPageEditor& e) { e.setFormula(t.toStdString()); }); });
    connect(seqNumber_, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { edited([&](ProjectPageEditor& e) { e.setSeqNumber(t.toStdString()); }); });
    // This signal carries no text, unlike those of the line edits, so the slot reads the whole
    // remark from the control.
    connect(remark_, &QPlainTextEdit::textChanged, this, [this] {
        edited([&](ProjectPageEditor& e) { e.setRemark(remark_->toPlainText().toStdString()); });
    });
    connect(notComputed_, &QCheckBox::toggled, this,
            [this](bool on) { edited([&](ProjectPageEditor& e) { e.setNotComputed(on); }); });
}

// The button has no connect in the constructor: its press arrives as a command under its control
// id. The table is built at the first call and shared by all pages of this class.
const fw::CommandTable& ZxmPage::commands() {
    static const fw::CommandTable table = handlers().on(IDC_ZXM_FORMULA_BUTTON, &ZxmPage::onFormulaButton);
    return table;
}

// Without a budget or a current project the controls keep what they showed before.
void ZxmPage::LoadFromDocument() {
    CVordDoc* doc = budgetOfPage(*this);
    const zxm* project = doc ? doc->m_pCurZxm : nullptr;
    if (!project) return;
    // The setters below emit the same signals as typing. The flag must be up before the first of
    // them and down after the last, or loading a project would look like the user editing it.
    loading_ = true;
    // The list is filled once, at the first load that has a project. Qt makes the first entry of
    // an empty combo box current, so the filling has to happen under loading_ and before the
    // project's own number is set.
    if (!listFilled_) {
        listFilled_ = true;
        for (const std::string& key : g_ysdata_SeqNoKeys) seqNumber_->addItem(qs(key));
    }
    seqNumber_->setEditText(qs(project->xh));
    name_->setText(qs(project->mc));
    formula_->setText(qs(project->gs));
    remark_->setPlainText(qs(project->sm));
    notComputed_->setChecked(project->bjs != 0);
    loading_ = false;
    // The amount boxes have no change connections, so they can be filled after the flag is down.
    showAmounts();
}

// Leaves the editable fields alone, so a recalculation does not disturb a text or cursor position
// there.
void ZxmPage::showAmounts() {
    CVordDoc* doc = budgetOfPage(*this);
    const zxm* project = doc ? doc->m_pCurZxm : nullptr;
    if (!project) return;
    const ProjectAmounts a = projectAmounts(*project);
    // The pointers lead into the local a, which outlives the loop below.
    const std::pair<int, const std::string*> shown[] = {{IDC_ZXM_TOTAL, &a.total},
                                                        {IDC_ZXM_BUILDING, &a.building},
                                                        {IDC_ZXM_INSTALLATION, &a.installation},
                                                        {IDC_ZXM_OTHER, &a.other},
                                                        {IDC_ZXM_EQUIPMENT, &a.equipment}};
    for (auto [id, text] : shown)
        if (auto* box = controlAs<QLineEdit>(id)) box->setText(qs(*text));
}

// Other kinds of change are passed over here; the fields are reloaded through LoadFromDocument
// instead.
void ZxmPage::onUpdate(fw::ViewBase*, const ChangeHint& hint) {
    if (hint.kind == ChangeKind::Calculated) showAmounts();
}

void ZxmPage::edited(const std::function<void(ProjectPageEditor&)>& edit) { editOnPage(*this, loading_, nodeChanged, edit); }

// The editor starts from the stored formula and is given the line edit as its target. A new text
// put there fires textChanged and so is stored along the same path as typing.
void ZxmPage::onFormulaButton() {
    CVordDoc* doc = budgetOfPage(*this);
    if (doc && doc->m_pCurZxm) editFormulaInto(this, *doc, doc->m_pCurZxm->gs, formula_);
}

// The order of the AddPage calls fixes the page numbers: 0 for the project's fields, 1 for the
// list that onInitialUpdate activates.
ZxmPropertyView::ZxmPropertyView(QWidget* parent) : ItemPropertyView(EXCHANGE_PROJECT_VIEW, 1, parent) {
    AddPage(&projectPage_);
    AddPage(&listPage_);
    projectPage_.nodeChanged = [this](const zxm& project) {
        showNode(&project, shell::projectLabel(project), shell::projectImage(project));
    };
}

// The base class goes first, then the page is chosen, and the reload comes last so that both tabs
// show the current project from the start.
void ZxmPropertyView::onInitialUpdate() {
    shell::CPropertyView::onInitialUpdate();
    SetActivePage(1);
    RefreshPages();
}

void ZxmPropertyView::RefreshPages() {
    projectPage_.LoadFromDocument();
    listPage_.LoadFromDocument();
}

}  // namespace lumo::project
