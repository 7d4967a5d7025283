/*
 * Sets up three grid forms by giving the common grid base a table, the array the rows live in and
 * the form's own buttons. Both generations take the same path: choices are collected from the
 * budget, edited in a dialog, applied to the budget, and then used by the table's generator, after
 * which the form shows its rows again. Cancelling that dialog leaves before anything is applied.
 */
#include "line/LineForms.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "fw/CommandIds.h"
#include "grid/VirtualGridCtrl.h"
#include "line/GenerationChoices.h"
#include "line/LineDialogs.h"
#include "line/LineIds.h"
#include "model/VordDoc.h"

namespace lumo::line {

namespace {

// The button is created without a parent; adding it to a row already in the form's layout makes
// the form its owner. The id must be one that the form's commands() maps to a handler.
QPushButton* addButton(fw::FormView& form, QHBoxLayout* row, int id, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text));
    row->addWidget(button);
    form.addControl(id, button);
    return button;
}

}  // namespace

// ---------------------------------------------------------------- 地形系数

DxxsForm::DxxsForm() : LineGridForm(IDD_DXXS_FORM, kTerrainGridId, IDC_DXXS_GRID) {}

std::unique_ptr<GridTable> DxxsForm::makeTable(CVordDoc& document) { return std::make_unique<TerrainTable>(document); }

// ---------------------------------------------------------------- 土石方表

TsfForm::TsfForm() : WithCommands(IDD_TSF_FORM, kEarthworkGridId, IDC_TSF_GRID) {
    addButton(*this, buttonRow(), IDC_TSF_GENERATE, "生成");
    buttonRow()->addStretch(1);
}

const fw::CommandTable& TsfForm::commands() {
    static const fw::CommandTable table = handlers().on(IDC_TSF_GENERATE, &TsfForm::OnGenerate);
    return table;
}

// The hints callback captures this form, which also owns the table, and passes the table's change
// hints on to the document's other views.
std::unique_ptr<GridTable> TsfForm::makeTable(CVordDoc& document) {
    auto table = std::make_unique<EarthworkTable>(document);
    table->hints = viewHints();
    return table;
}

// Used only as an address to compare with the container of a change hint; without a budget it is
// null and filters nothing.
const void* TsfForm::rowsContainer() const { return budget() ? &budget()->m_aTsf : nullptr; }

void TsfForm::OnGenerate() {
    CVordDoc* doc = budget();
    if (!doc) return;
    GenerationChoices choices = GenerationChoices::forTowerTypes(*doc);
    GenParamDlg dialog(choices, this);
    if (dialog.doModal() != fw::IDOK) return;
    choices.apply(*doc);
    doc->SetModifiedFlag();  // the tower types' ticks are stored with them
    // Generation comes after apply(), so it works on a budget that already holds the new ticks.
    // The table exists here because onInitialUpdate creates it whenever there is a budget.
    earthwork()->generate(choices.way, questions());
    rowsReplaced();
}

// ---------------------------------------------------------------- 重量运输量表

YslForm::YslForm() : WithCommands(IDD_YSL_FORM, kTransportGridId, IDC_YSL_GRID) {
    addButton(*this, buttonRow(), IDC_YSL_SET_DISTANCES, "统一设置运距");
    addButton(*this, buttonRow(), IDC_YSL_GENERATE, "生成");
    buttonRow()->addStretch(1);
}

const fw::CommandTable& YslForm::commands() {
    static const fw::CommandTable table = handlers()
        .on(IDC_YSL_SET_DISTANCES, &YslForm::OnSetDistances)
        .on(IDC_YSL_GENERATE, &YslForm::OnGenerate);
    return table;
}

std::unique_ptr<GridTable> YslForm::makeTable(CVordDoc& document) {
    auto table = std::make_unique<TransportTable>(document);
    table->hints = viewHints();
    return table;
}

const void* YslForm::rowsContainer() const { return budget() ? &budget()->m_aYsl : nullptr; }

void YslForm::OnSetDistances() {
    if (!transport()) return;
    YjSetDlg dialog(this);
    dialog.setDistances(transport()->distancesOf(currentRow()));
    if (dialog.doModal() != fw::IDOK) return;
    transport()->setDistances(dialog.distances());
    takeModified(*this);
    // The number of rows is unchanged, so a repaint is enough: the grid asks the table for each
    // text again.
    grid()->viewport()->update();
}

void YslForm::OnGenerate() {
    CVordDoc* doc = budget();
    if (!doc) return;
    GenerationChoices choices = GenerationChoices::forMaterialTables(*doc);
    GenParamDlg dialog(choices, this);
    if (dialog.doModal() != fw::IDOK) return;
    choices.apply(*doc);
    transport()->generate(choices.way, questions());
    rowsReplaced();
    // Asked after the new rows are shown, so the dialog starts from the distances of a row that
    // exists now. Cancelling here keeps the generated rows as they are.
    OnSetDistances();
}

}  // namespace lumo::line
