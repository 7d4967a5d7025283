/*
 * Runs the grid layout dialog over a budget with two filled grids and checks what reaches the
 * budget after OK and after Cancel. The scripted lambda edits through the grid control and the
 * dialog's buttons, while colours come from answers queued with answerColour. Edits stay inside
 * the dialog until OK, so the tests compare the budget's serialized grids, single fields and
 * modified flags once it has closed. Grid numbers count from 1: grid 1 is m_gridSets[0].
 */
#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

#include <string>

#include "fw/CommandIds.h"
#include "fw/ScriptedUiService.h"
#include "fw/tests/ShowFocused.h"
#include "fw/tests/QtTestEnvironment.h"
#include "grid/VirtualGridCtrl.h"
#include "model/Archive.h"
#include "model/SystemData.h"
#include "model/tests/TempFolder.h"
#include "shell/BudgetDocument.h"
#include "shell/GridLayoutDlg.h"
#include "shell/ShellIds.h"
#include "shell/tests/GridLayoutFixture.h"

namespace lumo::shell {
namespace {

using grid::GridCell;
using namespace test;

// Puts all grids into one string, so a comparison notices a change in whatever Serialize writes
// without naming the fields.
std::string gridBytes(CVordDoc& doc) {
    Archive ar = Archive::forStoring();
    for (GridSet& grid : doc.m_gridSets) grid.Serialize(ar);
    return ar.bytes();
}

// The cast is to a reference, so a dialog of another type throws std::bad_cast instead of giving a
// null pointer.
GridLayoutDlg& layoutDialog(fw::DialogBase& d) { return dynamic_cast<GridLayoutDlg&>(d); }

class GridLayoutDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come first: it clears all system data before filling the catalogue, and would
        // wipe the table entries set below.
        setLayoutSystemData(g_grid_LayoutCatalog);
        g_grid_TableKeys = {"1", "2"};
        // The text after the last comma is the name the dialog's grid list shows.
        g_grid_TableValues = {"65,24,20,0,1,3,1,0,0,0,255,255,255,杆塔Grid",
                              "65,24,20,0,1,2,1,0,0,0,255,255,255,杆塔基础Grid"};
        CVordDoc& doc = budget.vordDoc();
        for (const auto& layout : kTower) doc.m_gridSets[0].Alayout.add(std::make_unique<GridLayout>(layout[0], layout[1]));
        doc.m_gridSets[1].Alayout.add(std::make_unique<GridLayout>("基础型式", "100,0,2,1,jcmc,listbox,0"));
    }
    void TearDown() override { ClearSystemData(); }

    // Each value holds width, column alignment, header alignment, visible, data column, editor
    // kind and read-only, in that order. 呼称高 is thus 55 wide and right-aligned.
    static constexpr const char* kTower[3][2] = {{"杆号", "60,0,2,1,杆号,textbox,0"},
                                                 {"呼称高", "55,1,2,1,呼称高,textbox,0"},
                                                 {"备注", "80,0,2,1,备注,textbox,0"}};

    BudgetDocument budget;
    fw::ScriptedUiService ui;
    fw::UiScope scope{ui};
};

TEST_F(GridLayoutDlgTest, CancelAfterEveryKindOfEditLeavesTheBudgetAsItWas) {
    const std::string before = gridBytes(budget.vordDoc());
    GridLayoutDlg dialog(budget, 1);
    ui.answerDialog([](fw::DialogBase& d) {
        grid::CVirtualGridCtrl* grid = layoutDialog(d).layoutGrid();
        auto* list = d.controlAs<QComboBox>(IDC_GRID_LIST);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentText(), QStringLiteral("杆塔Grid"));
        EXPECT_EQ(grid->GetRowCount(), 3);
        EXPECT_EQ(grid->GetColumns()->GetCount(), 11);
        // The catalogue title is 对齐方式|列对齐; the part before the bar is the caption of the upper
        // header section.
        EXPECT_EQ(grid->GetHeader()->GetSections()->GetItem(kAlign)->GetCaption(), "对齐方式");

        // Cells are addressed as column, then row.
        EXPECT_EQ(grid->control().SetEditText({kWidth, 0}, "99"), "99");
        // 杆号 starts visible, so a single click takes the check away.
        grid->control().CheckClick({kVisible, 0});
        EXPECT_EQ(grid->control().GetCheckState({kVisible, 0}), grid::VGCS_UNCHECKED);
        grid->SetCurrentCell({kTextColour, 1});
        // On a colour cell the button asks for a colour and takes the red queued below.
        grid->control().EditButtonClick();
        grid->SetCurrentCell({kTitle, 0});
        // Rows 0 and 1 change places and the cursor goes along. The width 99 typed earlier has to
        // travel with 杆号 to row 1.
        d.clickButton(IDC_LAYOUT_MOVE_DOWN);
        EXPECT_EQ(grid->GetCurrentCell(), (GridCell{kTitle, 1}));
        EXPECT_EQ(grid->control().GetCellText({kTitle, 1}), "杆号");
        EXPECT_EQ(grid->control().GetCellText({kWidth, 1}), "99");

        // The cursor is on row 1 here, a row the foundation grid does not have, so it has to be
        // pulled back to 0.
        list->setCurrentIndex(1);  // the foundation grid: one layout
        EXPECT_EQ(grid->GetRowCount(), 1);
        EXPECT_EQ(grid->GetCurrentRow(), 0);  // the cursor stays inside the rows
        EXPECT_EQ(grid->control().GetCellText({kTitle, 0}), "基础型式");
        d.clickButton(IDC_LAYOUT_RELOAD_ALL);  // from the shipped Grid.dat
        EXPECT_GT(grid->GetRowCount(), 1);

        d.clickButton(fw::IDCANCEL);
        return d.endResult();
    });
    ui.answerColour(QColor(255, 0, 0));
    EXPECT_EQ(dialog.doModal(), fw::IDCANCEL);
    // Shows that the colour answer was really taken; without this the test would pass even if the
    // colour button did nothing.
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
    EXPECT_FALSE(dialog.m_bChanged);
    EXPECT_FALSE(budget.isModified());
    // Width, visibility, colour, order and a full reload were all changed in the dialog, yet the
    // budget's bytes are the same.
    EXPECT_EQ(gridBytes(budget.vordDoc()), before);
}

TEST_F(GridLayoutDlgTest, OkAfterAColourChangeMarksTheBudgetModifiedAndTellsTheCaller) {
    ui.answerDialog([](fw::DialogBase& d) {
        grid::CVirtualGridCtrl* grid = layoutDialog(d).layoutGrid();
        // The dialog was opened on grid 1; the colour set after this switch has to land in
        // m_gridSets[1].
        d.controlAs<QComboBox>(IDC_GRID_LIST)->setCurrentIndex(1);
        grid->SetCurrentCell({kBackColour, 0});
        grid->control().EditButtonClick();
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    ui.answerColour(QColor(0, 0, 255));
    EXPECT_TRUE(runGridLayoutDialog(budget, 1));
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_TRUE(budget.isModified());
    EXPECT_TRUE(budget.vordDoc().IsModified());
    // Colours are kept with red in the low byte and blue in the third, so pure blue is 255 << 16,
    // that is 16711680.
    EXPECT_EQ(budget.vordDoc().m_gridSets[1].Alayout.at(0)->bjys, 255 << 16);
    EXPECT_EQ(budget.vordDoc().m_gridSets[0].Alayout.at(0)->bt, "杆号");

    // OK with nothing changed tells the caller nothing.
    budget.setModifiedFlag(false);
    ui.answerDialog([](fw::DialogBase& d) {
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    EXPECT_FALSE(runGridLayoutDialog(budget, 2));
    EXPECT_FALSE(budget.isModified());
}

TEST_F(GridLayoutDlgTest, ARefusedWidthKeepsTheEditorAndTheDialogOpen) {
    ui.answerDialog([](fw::DialogBase& d) {
        grid::CVirtualGridCtrl* grid = layoutDialog(d).layoutGrid();
        // Shows the dialog with the grid focused, as it is when a person types into a cell.
        EXPECT_TRUE(fw::test::showFocused(d, grid));
        grid->SetCurrentCell({kWidth, 2});
        // Typing opens the editor over the cell; the text is not stored yet.
        EXPECT_TRUE(grid->control().Char("-8"));
        EXPECT_TRUE(grid->control().IsEditing());
        // OK first has to store the open editor's text. The refusal of -8 stops the closing and
        // leaves the editor on the same cell for correction.
        d.clickButton(fw::IDOK);
        EXPECT_FALSE(d.hasEnded());
        EXPECT_TRUE(grid->control().IsEditing());
        EXPECT_EQ(grid->GetCurrentCell(), (GridCell{kWidth, 2}));
        // Cancel drops the refused text without trying to store it again, so only the one message
        // from OK is recorded.
        d.clickButton(fw::IDCANCEL);
        return d.endResult();
    });
    GridLayoutDlg dialog(budget, 1);
    EXPECT_EQ(dialog.doModal(), fw::IDCANCEL);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().front().contains(QStringLiteral("宽度"))) << ui.messages().front().toStdString();
    EXPECT_EQ(budget.vordDoc().m_gridSets[0].Alayout.at(2)->kd, 80);
    EXPECT_FALSE(budget.isModified());
}

TEST_F(GridLayoutDlgTest, AMissingGridDatIsReportedAndChangesNothing) {
    lumo::testing::TempFolder home;  // no sysdata/Grid.dat
    // Points LUMO_HOME at the empty folder until the end of the test. Declared after home, it
    // restores the variable before the folder is removed.
    const ProgramFolderScope programFolder(home.path().string());
    ui.answerDialog([](fw::DialogBase& d) {
        grid::CVirtualGridCtrl* grid = layoutDialog(d).layoutGrid();
        d.clickButton(IDC_LAYOUT_RELOAD);
        d.clickButton(IDC_LAYOUT_RELOAD_ALL);
        // A failed reload keeps the rows that were there instead of leaving an empty grid.
        EXPECT_EQ(grid->GetRowCount(), 3);
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    // With both reloads failed nothing differs from the budget, so even OK reports no change.
    EXPECT_FALSE(runGridLayoutDialog(budget, 1));
    EXPECT_EQ(ui.messages(), (QStringList{QStringLiteral("can not open the Grid.dat"),
                                          QStringLiteral("can not open the Grid.dat")}));
    EXPECT_FALSE(budget.isModified());
}

}  // namespace
}  // namespace lumo::shell
