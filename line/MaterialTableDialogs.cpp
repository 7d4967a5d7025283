/*
 * Builds and runs two dialogs. The first asks for a kind of material table, the sources to
 * generate it from, and whether to append or regenerate; a click on a kind rebuilds the source
 * list, and 确定 puts the ticks and the way into `choices_`. The second edits the details of a table
 * in a grid that asks for its texts by notification, with side buttons that become row commands
 * for the engine. It is left with 确定 or with 生成基础, which closes it the same way but sets
 * `m_bGenerate` first.
 */
#include "line/MaterialTableDialogs.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "fw/CommandIds.h"
#include "grid/GridBuild.h"
#include "grid/VirtualGridCtrl.h"
#include "line/GridSettings.h"
#include "line/LineIds.h"
#include "model/GridSet.h"
#include "model/VordDoc.h"

namespace lumo::line {

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// The group box around the layout becomes the radio's parent. Qt makes radios with the same parent
// exclude one another, so the kind and the way, being in separate groups, are chosen
// independently.
QRadioButton* addRadio(fw::DialogBase& dialog, QVBoxLayout* box, int id, const char* text) {
    auto* radio = new QRadioButton(QString::fromUtf8(text));
    box->addWidget(radio);
    dialog.addControl(id, radio);
    return radio;
}

QPushButton* addButton(fw::DialogBase& dialog, QBoxLayout* box, int id, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text));
    // Enter is the dialog's 确定, never a row button that happens to come first.
    button->setAutoDefault(false);
    box->addWidget(button);
    dialog.addControl(id, button);
    return button;
}

// The position in this array is the value of `m_nKind`: the stringing table is 2. The order must
// match the radio list in exchangeData and the MaterialTableKind values, which the constructor
// casts to int.
constexpr int kKindIds[] = {IDC_CLBSET_FOUNDATION, IDC_CLBSET_TOWER, IDC_CLBSET_STRINGING, IDC_CLBSET_FITTING};

}  // namespace

// ---------------------------------------------------------------- 材料表生成设置

ClbSetDlg::ClbSetDlg(const CVordDoc& document, MaterialTableKind kind, QWidget* parent)
    : WithCommands(parent, IDD_CLBSET), doc_(document), m_nKind(static_cast<int>(kind)) {
    setWindowTitle(QStringLiteral("材料表生成设置"));
    auto* layout = new QVBoxLayout(this);

    auto* kinds = new QGroupBox(QStringLiteral("1.选择材料表"));
    auto* kindBox = new QVBoxLayout(kinds);
    addRadio(*this, kindBox, IDC_CLBSET_FOUNDATION, "基础材料表");
    addRadio(*this, kindBox, IDC_CLBSET_TOWER, "杆塔材料表");
    addRadio(*this, kindBox, IDC_CLBSET_STRINGING, "架线材料表");
    addRadio(*this, kindBox, IDC_CLBSET_FITTING, "附件材料表");
    layout->addWidget(kinds);

    auto* scope = new QGroupBox(QStringLiteral("2.选择生成范围"));
    auto* scopeBox = new QVBoxLayout(scope);
    auto* list = new QListWidget;
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scopeBox->addWidget(list);
    addControl(IDC_CLBSET_LIST, list);
    layout->addWidget(scope, 1);

    auto* ways = new QGroupBox(QStringLiteral("3.生成方式"));
    auto* wayBox = new QVBoxLayout(ways);
    addRadio(*this, wayBox, IDC_CLBSET_APPEND, "追加生成");
    addRadio(*this, wayBox, IDC_CLBSET_REGENERATE, "重新生成");
    layout->addWidget(ways);
    layout->addWidget(createOkCancel());
}

const fw::CommandTable& ClbSetDlg::commands() {
    static const fw::CommandTable table = handlers()
        .onRange(IDC_CLBSET_TOWER, IDC_CLBSET_FITTING, &ClbSetDlg::onKind)
        .onRange(IDC_CLBSET_FOUNDATION, IDC_CLBSET_FOUNDATION, &ClbSetDlg::onKind);
    return table;
}

bool ClbSetDlg::onInitDialog() {
    FillList();
    return fw::DialogBase::onInitDialog();
}

// A radio's place in its list is the number stored: in `m_nWay`, 追加生成 is 0 and 重新生成 is 1, which
// onOk turns into a GenerationWay.
void ClbSetDlg::exchangeData(fw::DataExchange& dx) {
    dx.radio({IDC_CLBSET_FOUNDATION, IDC_CLBSET_TOWER, IDC_CLBSET_STRINGING, IDC_CLBSET_FITTING}, m_nKind);
    dx.radio({IDC_CLBSET_APPEND, IDC_CLBSET_REGENERATE}, m_nWay);
}

void ClbSetDlg::onKind(int id) {
    for (int k = 0; k < 4; ++k)
        if (kKindIds[k] == id) m_nKind = k;
    // The way as the person left it stays; the list shows the sources of the new kind,
    // every one ticked again.
    int way = m_nWay;
    // Read straight from the control, because updateData(false) below writes the members to the
    // radios and would undo a way picked since. With 重新生成 chosen, `append` is unchecked and the
    // way becomes 1.
    if (auto* append = controlAs<QRadioButton>(IDC_CLBSET_APPEND)) way = append->isChecked() ? 0 : 1;
    m_nWay = way;
    updateData(false);
    FillList();
}

// Replaces `choices_` as a whole, so ticks made for the former kind are gone. List item i stands
// for entry i, which onOk relies on when it reads the ticks back.
void ClbSetDlg::FillList() {
    choices_ = GenerationChoices::forMaterialKind(doc_, kind());
    auto* list = controlAs<QListWidget>(IDC_CLBSET_LIST);
    list->clear();
    for (std::size_t i = 0; i < choices_.entries().size(); ++i) {
        auto* item = new QListWidgetItem(qs(choices_.entries()[i]), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(choices_.ticked(static_cast<int>(i)) ? Qt::Checked : Qt::Unchecked);
    }
}

void ClbSetDlg::onOk() {
    if (!updateData(true)) return;
    // A kind outside 0 to 3, such as -1 for no radio chosen, falls back to the foundation table.
    if (m_nKind < 0 || m_nKind > 3) m_nKind = 0;
    auto* list = controlAs<QListWidget>(IDC_CLBSET_LIST);
    // Until here a tick lives only in its list item; clicking a box does not touch `choices_`.
    for (int i = 0; i < list->count(); ++i) choices_.setTicked(i, list->item(i)->checkState() != Qt::Unchecked);
    choices_.way = m_nWay == 0 ? GenerationWay::Append : GenerationWay::Regenerate;
    endDialog(fw::IDOK);
}

// ---------------------------------------------------------------- 装材表明细设置

ZcbMxDlg::ZcbMxDlg(CVordDoc& document, const Zcb& table, QWidget* parent)
    : WithCommands(parent, IDD_ZCBMX),
      doc_(document),
      details_(table),
      questions_(this),
      engine_(details_, questions_, nullptr),
      grid_(new grid::CVirtualGridCtrl(this, IDC_ZCBMX_GRID)) {
    setWindowTitle(QStringLiteral("装材表明细设置"));
    setSizeGripEnabled(true);
    resize(720, 420);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grid_, 1);
    auto* side = new QVBoxLayout;
    addButton(*this, side, IDC_ZCBMX_ADD, "增加");
    addButton(*this, side, IDC_ZCBMX_INSERT_BEFORE, "前插");
    addButton(*this, side, IDC_ZCBMX_INSERT_AFTER, "后插");
    addButton(*this, side, IDC_ZCBMX_COPY, "复制");
    addButton(*this, side, IDC_ZCBMX_DELETE, "删除");
    addButton(*this, side, IDC_ZCBMX_MOVE_UP, "上移");
    addButton(*this, side, IDC_ZCBMX_MOVE_DOWN, "下移");
    side->addStretch(1);
    addButton(*this, side, IDC_ZCBMX_GENERATE, "生成基础");
    auto* ok = new QPushButton(QStringLiteral("确定"));
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    // Without autoDefault, 取消 does not become the default button when it takes the focus, so Enter
    // stays with 确定.
    cancel->setAutoDefault(false);
    ok->setDefault(true);
    side->addWidget(ok);
    side->addWidget(cancel);
    addControl(fw::IDOK, ok);
    addControl(fw::IDCANCEL, cancel);
    layout->addLayout(side);
    engine_.setEndEditing([this] { endEditing(); });
}

ZcbMxDlg::~ZcbMxDlg() = default;

const fw::CommandTable& ZcbMxDlg::commands() {
    static const fw::CommandTable table = handlers()
        .onRange(IDC_ZCBMX_ADD, IDC_ZCBMX_MOVE_DOWN, &ZcbMxDlg::onRowButton)
        .onRange(IDC_ZCBMX_COPY, IDC_ZCBMX_COPY, &ZcbMxDlg::onRowButton)
        .on(IDC_ZCBMX_GENERATE, &ZcbMxDlg::OnGenerateFoundation);
    return table;
}

bool ZcbMxDlg::onInitDialog() {
    if (GridSet* settings = gridSetting(doc_, kBaseDetailsGridId)) {
        grid::BuildGridColumns(grid_->control(), *settings,
                               [this](const std::string& key) { return details_.pickList(key); });
        // A column without a layout still gets an empty key and default colours, so that `keys_`
        // and `colours_` stay index for index with the layouts.
        for (int i = 0; i < settings->Alayout.count(); ++i) {
            const GridLayout* layout = settings->Alayout.at(i);
            keys_.push_back(layout ? layout->sjl : std::string());
            colours_.push_back(layout ? CellColours{layout->wzys, layout->bjys} : CellColours{});
        }
    }
    grid_->SetRowCount(details_.rowCount());
    // Starts in the first column that is not fixed, held to the last one: with 2 fixed of 6 that
    // is column 2, and with 3 fixed of 3 also column 2. An empty table has no row to make current.
    if (details_.rowCount() > 0) grid_->SetCurrentCell({std::min(grid_->GetFixedCount(), int(keys_.size()) - 1), 0});
    return fw::DialogBase::onInitDialog();
}

std::string ZcbMxDlg::keyOf(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < keys_.size() ? keys_[static_cast<std::size_t>(column)]
                                                                           : std::string();
}

void ZcbMxDlg::endEditing() { grid_->EndEditing(); }

void ZcbMxDlg::onGridNotify(grid::NM_VGRID& nm) {
    switch (nm.hdr.code) {
    case grid::VGN_GETDISPINFO:
        if (nm.mask & grid::VGIF_TEXT) nm.text = details_.cellText(keyOf(nm.col), nm.row);
        if ((nm.mask & grid::VGIF_COLORS) && nm.pDC && nm.col >= 0 && static_cast<std::size_t>(nm.col) < colours_.size()) {
            const CellColours& layout = colours_[static_cast<std::size_t>(nm.col)];
            nm.pDC->SetTextColor(static_cast<grid::GridColor>(layout.text));
            if (nm.col >= grid_->GetFixedCount()) nm.pDC->SetBkColor(static_cast<grid::GridColor>(layout.background));
        }
        break;
    case grid::VGN_SETEDITTEXT: {
        const EditOutcome outcome = details_.setCellText(keyOf(nm.col), nm.row, nm.text);
        // A refused text shows its reason and is reported back through `nm.refused`. A stored one
        // repaints the whole row, not just the cell, so that values depending on it are asked for
        // again. Any other outcome does nothing.
        if (outcome.isRefused()) {
            questions_.showMessage(outcome.message, kEditMessageTitle);
            nm.refused = true;
        } else if (outcome.isStored()) {
            grid_->InvalidateRow(nm.row);
        }
        break;
    }
    // The fields carry other things in these two notices: after a column resize `nm.row` is the
    // new width, and after a change of the frozen columns `nm.col` is their count.
    case grid::VGN_COLUMNRESIZED: storeColumnWidth(doc_, kBaseDetailsGridId, nm.col, nm.row); break;
    case grid::VGN_FROZENRESIZED: storeFrozenCount(doc_, kBaseDetailsGridId, nm.col); break;
    default: break;
    }
}

void ZcbMxDlg::onRowButton(int id) {
    static const std::pair<int, RowCommand> buttons[] = {
        {IDC_ZCBMX_ADD, RowCommand::New},          {IDC_ZCBMX_INSERT_BEFORE, RowCommand::InsertBefore},
        {IDC_ZCBMX_INSERT_AFTER, RowCommand::InsertAfter}, {IDC_ZCBMX_COPY, RowCommand::Copy},
        {IDC_ZCBMX_DELETE, RowCommand::Delete},    {IDC_ZCBMX_MOVE_UP, RowCommand::MoveUp},
        {IDC_ZCBMX_MOVE_DOWN, RowCommand::MoveDown},
    };
    for (const auto& [button, command] : buttons) {
        if (button != id) continue;
        RowPosition position;
        position.currentRow = grid_->GetCurrentRow();
        position.anchorRow = grid_->GetSelAnchor().row;
        position.endRow = grid_->GetSelEnd().row;
        const RowCommandResult result = engine_.run(command, position);
        // The row count goes first: when a row is added to 3, the grid must know of 4 before row 3
        // can become current.
        if (result.changedRows) grid_->SetRowCount(details_.rowCount());
        if (result.moved) grid_->SetCurrentRow(result.currentRow);
        // Repaints even when the count is unchanged, since moving a row changes what the rows
        // show.
        grid_->viewport()->update();
    }
}

void ZcbMxDlg::onOk() {
    // Text still in an open cell editor has to reach `details_` before the dialog closes.
    endEditing();
    fw::DialogBase::onOk();
}

// Leaves through onOk, so an open cell edit is ended here too. The flag is set beforehand because
// onOk closes the dialog, and it is what tells this exit from a plain 确定.
void ZcbMxDlg::OnGenerateFoundation() {
    m_bGenerate = true;
    onOk();
}

}  // namespace lumo::line
