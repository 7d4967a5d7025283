/*
 * Checks the editor behind the layout dialog without opening a window. A GridLayoutEditor works on
 * copies of the budget's grids and of the catalogue: reading, typing, checks, colours, moves and
 * reload act on those copies, and commit writes the changed ones back and says whether the
 * budget's grids changed. The dialog's own column widths and frozen count are the exception and
 * reach the catalogue at once. Cells are addressed by column and then row, and many tests compare
 * the budget's serialized bytes before and after. Grid.dat is read from a temporary program
 * folder, so a test sees only the file it wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "model/Archive.h"
#include "model/SystemData.h"
#include "model/Text.h"
#include "model/VordDoc.h"
#include "model/tests/TempFolder.h"
#include "shell/GridLayoutEditor.h"
#include "shell/tests/GridLayoutFixture.h"

namespace lumo::shell {
namespace {

namespace fs = std::filesystem;
using namespace test;
using lumo::testing::TempFolder;
using lumo::testing::writeFile;

// The serialized form stands for the grid's whole stored state, so two grids can be compared
// without listing fields.
std::string bytesOf(GridSet& grid) {
    Archive ar = Archive::forStoring();
    grid.Serialize(ar);
    return ar.bytes();
}

// Layouts are added in the order given; a layout's position is its row in the editor.
void addLayouts(GridSet& grid, std::initializer_list<std::pair<const char*, const char*>> layouts) {
    for (const auto& [key, value] : layouts) grid.Alayout.add(std::make_unique<GridLayout>(key, value));
}

// Builds file text the way the tests need Grid.dat: GBK bytes with CRLF after each line, the last
// one included.
std::string gbkLines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += utf8ToGbk(line) + "\r\n";
    return text;
}

// A budget whose tower grid (1) has three columns and whose foundation grid (2) one; the
// alignment and editor-kind lists of ysdata.dat; the catalogue; a program folder of its own.
class GridLayoutEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLayoutSystemData(catalogue);
        // After read-only come three numbers for the text colour and three for the background, red
        // first. The header alignment 5 in the second layout matches none of the three known
        // alignments. The third layout starts with width 0, hidden and read-only.
        addLayouts(doc.m_gridSets[0], {{"杆号", "60,0,2,1,杆号,textbox,0,0,0,0,255,255,255"},
                                       {"高度(m)|呼称高", "55,1,5,1,呼称高,textbox,0,0,0,128,255,255,225"},
                                       {"备注", "0,2,2,0,备注,listbox,1"}});
        addLayouts(doc.m_gridSets[1], {{"基础型式", "100,0,2,1,jcmc,listbox,0"}});
        // Only the folder is made; Grid.dat is absent until a test writes it.
        fs::create_directories(home.path() / "sysdata");
    }
    void TearDown() override { ClearSystemData(); }

    // Reads the budget itself, not an editor's copy, so it shows a change only after commit.
    const GridLayout& towerLayout(int row) { return *doc.m_gridSets[0].Alayout.at(row); }
    // Covers the budget's grids but not the catalogue, which is kept apart from them.
    std::string budgetGridBytes() {
        std::string all;
        for (GridSet& grid : doc.m_gridSets) all += bytesOf(grid);
        return all;
    }

    CVordDoc doc;
    GridSet catalogue;
    TempFolder home;
    // Declared after home, because it needs that path and has to restore LUMO_HOME before the
    // folder is removed.
    ProgramFolderScope programFolder{home.path().string()};
};

TEST_F(GridLayoutEditorTest, EachColumnShowsItsAttributeOfTheLayout) {
    GridLayoutEditor editor(doc, catalogue, 1);
    ASSERT_EQ(editor.rowCount(), 3);
    struct Case {
        int col;
        int row;
        const char* text;
    };
    // Row numbers are shown from 1, so row 1 shows 2. Check columns give no text, and the colour
    // columns give a fixed word whatever the colour is.
    const Case cases[] = {
        {kNo, 1, "2"},          {kTitle, 1, "高度(m)|呼称高"}, {kWidth, 1, "55"},   {kWidth, 2, ""},  // 0 shows nothing
        {kAlign, 1, "右对齐"},  {kAlign, 2, "居中"},           {kHeaderAlign, 0, "居中"},
        {kHeaderAlign, 1, ""},  // 5 names no alignment
        {kVisible, 0, ""},      {kData, 1, "呼称高"},          {kKind, 2, "listbox"}, {kTextColour, 0, "文字"},
        {kBackColour, 0, "背景"}, {kReadOnly, 0, ""},          {kTitle, 3, ""},       {kTitle, -1, ""},  // no such row
        {11, 0, ""},            // no such column
    };
    for (const Case& c : cases) EXPECT_EQ(editor.cellText(c.col, c.row), c.text) << "column " << c.col << " row " << c.row;
    EXPECT_EQ(editor.editedGrid()->Alayout.at(1)->btdq, 5);  // showing it changed nothing

    // The check boxes say what the built grid does: shown, read-only.
    EXPECT_EQ(editor.checkState(kVisible, 0), 1);
    EXPECT_EQ(editor.checkState(kVisible, 2), 0);
    EXPECT_EQ(editor.checkState(kReadOnly, 2), 1);
    EXPECT_EQ(editor.checkState(kReadOnly, 0), 0);
    // A column without check boxes answers 0, the same as an unchecked box.
    EXPECT_EQ(editor.checkState(kTitle, 0), 0);

    // The colour columns draw in the layout's colours; the others in the catalogue's, the
    // fixed row-number column keeping the grid's background.
    const LayoutCellColours ownColours = editor.cellColours(kTextColour, 1);
    // The layout's text colour is 0,0,128; with red in the low byte this is 128 << 16, that is
    // 8388608.
    EXPECT_EQ(ownColours.text, 128 << 16);
    EXPECT_EQ(ownColours.background, 255 | 255 << 8 | 225 << 16);
    EXPECT_EQ(editor.cellColours(kTitle, 1).background, 0xFFFFFF);
    // No colour is given here although the catalogue has 236,233,216 for this column.
    EXPECT_EQ(editor.cellColours(kNo, 1).background, std::nullopt);
}

TEST_F(GridLayoutEditorTest, TypedTextIsReadByTheColumnAndBadWidthsAreRefused) {
    // The text goes into row 0 of the tower grid, which starts with width 60, alignment 0 and
    // header alignment 2. The holds function then looks at that layout, so a refused or ignored
    // text has to leave the starting value.
    struct Case {
        const char* what;
        int col;
        const char* text;
        LayoutEdit::Kind kind;
        std::function<bool(const GridLayout&)> holds;
    };
    using K = LayoutEdit::Kind;
    const Case cases[] = {
        {"a width is the whole text, never its leading digits", kWidth, "12a", K::Refused,
         [](const GridLayout& l) { return l.kd == 60; }},
        {"a width may be grouped as a spreadsheet copies it", kWidth, "1,200", K::Stored,
         [](const GridLayout& l) { return l.kd == 1200; }},
        {"a fractional width is refused", kWidth, "12.5", K::Refused, [](const GridLayout& l) { return l.kd == 60; }},
        {"an empty width is 0", kWidth, "", K::Stored, [](const GridLayout& l) { return l.kd == 0; }},
        {"a negative width is refused", kWidth, "-5", K::Refused, [](const GridLayout& l) { return l.kd == 60; }},
        {"a width without a number is refused", kWidth, "宽", K::Refused, [](const GridLayout& l) { return l.kd == 60; }},
        {"an alignment by its name", kAlign, "居中", K::Stored, [](const GridLayout& l) { return l.ldq == 2; }},
        {"a header alignment by its name", kHeaderAlign, "右对齐", K::Stored,
         [](const GridLayout& l) { return l.btdq == 1; }},
        {"an unknown alignment name changes nothing", kAlign, "两端对齐", K::Ignored,
         [](const GridLayout& l) { return l.ldq == 0; }},
        {"the title", kTitle, "杆塔|杆号", K::Stored, [](const GridLayout& l) { return l.bt == "杆塔|杆号"; }},
        {"the data column", kData, "gh", K::Stored, [](const GridLayout& l) { return l.sjl == "gh"; }},
        {"the editor kind", kKind, "list", K::Stored, [](const GridLayout& l) { return l.bjlx == "list"; }},
        {"the row number takes no text", kNo, "9", K::Ignored, [](const GridLayout& l) { return l.kd == 60; }},
    };
    for (const Case& c : cases) {
        // A new editor for each case starts from the budget again; with a shared one, an earlier
        // stored width would break the cases that expect 60.
        GridLayoutEditor editor(doc, catalogue, 1);
        const LayoutEdit edit = editor.setCellText(c.col, 0, c.text);
        EXPECT_EQ(edit.kind, c.kind) << c.what;
        // A message goes with a refusal and with nothing else: an ignored text is dropped
        // silently.
        EXPECT_EQ(edit.message.empty(), c.kind != K::Refused) << c.what;
        EXPECT_TRUE(c.holds(*editor.editedGrid()->Alayout.at(0))) << c.what;
        // Each stored text in the table differs from what the layout held, so storing and changing
        // the budget coincide here. Storing an equal value would not count as a change.
        EXPECT_EQ(editor.budgetChanged(), c.kind == K::Stored) << c.what;
    }
    GridLayoutEditor editor(doc, catalogue, 1);
    // Rows run from 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(editor.setCellText(kTitle, 3, "x").kind, K::Ignored);  // no such row
}

TEST_F(GridLayoutEditorTest, ChecksAndColoursChangeTheCopyOnly) {
    const std::string before = budgetGridBytes();
    {
        GridLayoutEditor editor(doc, catalogue, 1);
        // The third layout starts hidden and read-only, so the two toggles go in opposite
        // directions: visible on, read-only off.
        EXPECT_TRUE(editor.toggleCheck(kVisible, 2));
        EXPECT_EQ(editor.checkState(kVisible, 2), 1);
        EXPECT_TRUE(editor.toggleCheck(kReadOnly, 2));
        EXPECT_EQ(editor.editedGrid()->Alayout.at(2)->zd, 0);
        // The result says whether there was a box to toggle: the title column has none, and row 3
        // does not exist.
        EXPECT_FALSE(editor.toggleCheck(kTitle, 2));
        EXPECT_FALSE(editor.toggleCheck(kVisible, 3));

        // Only the two colour columns take a colour; elsewhere the call changes nothing and
        // returns false.
        EXPECT_FALSE(editor.setColour(kTitle, 0, 0x123456));
        EXPECT_TRUE(editor.setColour(kBackColour, 0, 0x00FF00));
        EXPECT_EQ(editor.colour(kBackColour, 0), 0x00FF00);
        // The text colour of the same layout keeps its 0 when the background is set.
        EXPECT_EQ(editor.colour(kTextColour, 0), 0);
        EXPECT_TRUE(editor.budgetChanged());
        // Checked while the editor is still alive, to show that the edits have not leaked into the
        // budget before it closes.
        EXPECT_EQ(budgetGridBytes(), before);
    }  // closed without commit: Cancel
    EXPECT_EQ(budgetGridBytes(), before);
}

TEST_F(GridLayoutEditorTest, MovesFollowTheCursorAndStopAtTheEdges) {
    GridLayoutEditor editor(doc, catalogue, 1);
    // The row is passed by reference: a successful move updates it to the layout's new place, a
    // failed one leaves it as it was.
    int row = 0;
    EXPECT_FALSE(editor.moveUp(row));
    EXPECT_EQ(row, 0);
    row = 2;
    EXPECT_FALSE(editor.moveDown(row));
    EXPECT_EQ(row, 2);
    // -1 stands for no current row, and there is nothing to move.
    row = -1;
    EXPECT_FALSE(editor.moveDown(row));
    EXPECT_FALSE(editor.budgetChanged());

    row = 0;
    EXPECT_TRUE(editor.moveDown(row));
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(editor.moveDown(row));
    EXPECT_EQ(row, 2);
    // 杆号 went from row 0 to 1 to 2, and each step pushed its neighbour up, so 高度(m)|呼称高 is now
    // first.
    EXPECT_EQ(editor.cellText(kTitle, 2), "杆号");
    EXPECT_EQ(editor.cellText(kTitle, 0), "高度(m)|呼称高");
    EXPECT_TRUE(editor.budgetChanged());
    EXPECT_TRUE(editor.moveUp(row));
    EXPECT_TRUE(editor.moveUp(row));
    EXPECT_EQ(row, 0);
    // The answer comes from comparing the copy with the budget, not from remembering that
    // something was edited.
    EXPECT_FALSE(editor.budgetChanged());  // back where it was: nothing to save
}

TEST_F(GridLayoutEditorTest, CommitWritesBackTheChangedGridsAndSaysSo) {
    // The address is kept so that a grid left alone can be told from one rewritten with equal
    // values.
    const GridLayout* untouched = doc.m_gridSets[1].Alayout.at(0);
    {
        GridLayoutEditor editor(doc, catalogue, 1);
        EXPECT_FALSE(editor.commit());  // nothing edited
    }
    GridLayoutEditor editor(doc, catalogue, 1);
    // A colour alone is a change of the budget.
    ASSERT_TRUE(editor.setColour(kTextColour, 1, 0x0000FF));
    // The colour set in grid 1 has to survive the switch, since commit covers more than the
    // selected grid.
    ASSERT_TRUE(editor.selectGrid(2));
    ASSERT_EQ(editor.setCellText(kWidth, 0, "0").kind, LayoutEdit::Kind::Stored);
    // The width goes 100, 0, 100, so grid 2 ends equal to the budget and must not be written.
    ASSERT_EQ(editor.setCellText(kWidth, 0, "100").kind, LayoutEdit::Kind::Stored);  // as it was
    EXPECT_TRUE(editor.commit());
    EXPECT_EQ(towerLayout(1).wzys, 0x0000FF);
    EXPECT_EQ(towerLayout(1).bt, "高度(m)|呼称高");
    EXPECT_EQ(doc.m_gridSets[0].Alayout.size(), 3u);
    EXPECT_EQ(doc.m_gridSets[1].Alayout.at(0), untouched);  // an unchanged grid is left alone
    // After commit the budget holds what the copies hold, so nothing is left to save.
    EXPECT_FALSE(editor.budgetChanged());
}

TEST_F(GridLayoutEditorTest, OnlyKnownGridsAreEdited) {
    // Numbers just outside the known ones: 30 is the catalogue, but its neighbours 29 and 31 are
    // no grids.
    for (int id : {0, -1, 21, 29, 31}) {
        EXPECT_FALSE(GridLayoutEditor::isKnownGrid(id)) << id;
        // An unknown number still gives a usable editor: it has grid 0 and no rows, and every edit
        // tried on it is turned down.
        GridLayoutEditor editor(doc, catalogue, id);
        EXPECT_EQ(editor.gridId(), 0) << id;
        EXPECT_EQ(editor.rowCount(), 0) << id;
        EXPECT_EQ(editor.setCellText(kTitle, 0, "x").kind, LayoutEdit::Kind::Ignored) << id;
        int row = 0;
        EXPECT_FALSE(editor.moveDown(row)) << id;
        EXPECT_FALSE(editor.selectGrid(id)) << id;
        EXPECT_FALSE(editor.commit()) << id;
    }
    GridLayoutEditor editor(doc, catalogue, 2);
    EXPECT_FALSE(editor.selectGrid(99));
    EXPECT_EQ(editor.gridId(), 2);  // the grid stays

    // 99 is no known grid and is dropped from the choices. The entry of 2 stops after three
    // numbers and has no name, so its key is shown instead.
    g_grid_TableKeys = {"1", "99", "2", "30"};
    g_grid_TableValues = {"65,24,20,0,1,3,1,0,0,0,255,255,255,杆塔Grid", "65,24,20,0,1,3,1,0,0,0,255,255,255,多余",
                          "65,24,20", "65,24,20,0,1,1,1,0,0,0,255,255,255,表格布局"};
    EXPECT_EQ(GridLayoutEditor::gridChoices(),
              (std::vector<GridChoice>{{1, "杆塔Grid"}, {2, "2"}, {30, "表格布局"}}));
}

TEST_F(GridLayoutEditorTest, TheCatalogueIsGrid30AndNoChangeOfTheBudget) {
    GridLayoutEditor editor(doc, catalogue, 1);
    ASSERT_TRUE(editor.selectGrid(kCatalogueGridId));
    // The catalogue has one row for each of the dialog's own columns, so the column numbers serve
    // as row numbers below.
    EXPECT_EQ(editor.rowCount(), 11);
    EXPECT_EQ(editor.cellText(kTitle, kVisible), "可见性");
    ASSERT_EQ(editor.setCellText(kTitle, kVisible, "显示").kind, LayoutEdit::Kind::Stored);
    EXPECT_EQ(catalogue.Alayout.at(kVisible)->bt, "可见性");  // a copy until OK

    // The dialog's own column widths and frozen count go to the catalogue at once (also
    // when the dialog is cancelled), and are never negative.
    editor.storeDialogColumnWidth(kData, 95);
    editor.storeDialogColumnWidth(kKind, -4);
    editor.storeDialogFrozenCount(2);
    EXPECT_EQ(catalogue.Alayout.at(kData)->kd, 95);
    EXPECT_EQ(catalogue.Alayout.at(kKind)->kd, 0);
    EXPECT_EQ(catalogue.djls, 2);
    // The width went from 110 to 95 in the editor's copy as well. Otherwise the commit below,
    // which writes that copy back, would put 110 into the catalogue again.
    EXPECT_EQ(editor.cellText(kWidth, kData), "95");

    EXPECT_FALSE(editor.budgetChanged());
    // The return value speaks only of the budget: the catalogue's new title is written although
    // the result is false.
    EXPECT_FALSE(editor.commit());  // the budget's grids did not change
    EXPECT_EQ(catalogue.Alayout.at(kVisible)->bt, "显示");
    EXPECT_EQ(catalogue.Alayout.at(kData)->kd, 95);
}

TEST_F(GridLayoutEditorTest, ReloadReadsGridDatIntoTheCopies) {
    // The 表格 section maps a grid number to its settings, whose last field is the name. The layouts
    // stand in the section called by that name followed by Grid, so 杆塔 leads to [杆塔Grid].
    writeFile(home.file("sysdata/Grid.dat"),
              gbkLines({"[表格]", "1=65,26,18,0,1,1,1,0,0,0,255,255,255,杆塔", "2=65,30,20,1,2,2,1,0,0,0,255,255,255,杆塔基础",
                        "[杆塔Grid]", "杆号=80,0,0,1,gh,textbox,0", "[杆塔基础Grid]", "基础型式=90,0,0,1,jcmc,listbox,0",
                        "土质=70,0,0,1,tz,list,0"}));
    const std::string before = budgetGridBytes();

    GridLayoutEditor one(doc, catalogue, 1);
    // An edit made before the reload, on a row the file does not have; the reload throws it away
    // with the old layouts.
    ASSERT_TRUE(one.setColour(kTextColour, 2, 0xFF));
    // false reloads the selected grid only, true all of the budget's grids.
    ASSERT_TRUE(one.reload(false));
    ASSERT_EQ(one.rowCount(), 1);
    EXPECT_EQ(one.cellText(kTitle, 0), "杆号");
    EXPECT_EQ(one.editedGrid()->mc, "杆塔");
    ASSERT_TRUE(one.selectGrid(2));
    // Still the budget's 100; the file's 90 would mean that grid 2 had been reloaded too.
    EXPECT_EQ(one.cellText(kWidth, 0), "100");  // the other grid kept its layouts
    EXPECT_EQ(budgetGridBytes(), before);

    // A second editor starts from the budget again, which the first one never changed because it
    // was not committed.
    GridLayoutEditor all(doc, catalogue, 1);
    ASSERT_TRUE(all.reload(true));
    ASSERT_TRUE(all.selectGrid(2));
    EXPECT_EQ(all.rowCount(), 2);
    EXPECT_EQ(all.cellText(kWidth, 0), "90");
    // The third number in the file's entry for grid 2.
    EXPECT_EQ(all.editedGrid()->hgd, 20);
    EXPECT_EQ(budgetGridBytes(), before);  // until OK
    EXPECT_TRUE(all.commit());
    EXPECT_EQ(doc.m_gridSets[1].Alayout.size(), 2u);
    EXPECT_EQ(doc.m_gridSets[2].Alayout.size(), 0u);  // a grid Grid.dat lacks is emptied, as a new budget's
    EXPECT_EQ(doc.m_gridSets[0].mc, "杆塔");

    // The catalogue has no section: reloading it leaves it.
    GridLayoutEditor cat(doc, catalogue, kCatalogueGridId);
    // Reports success because the file could be read, even though there was nothing in it for this
    // grid.
    EXPECT_TRUE(cat.reload(false));
    EXPECT_EQ(cat.rowCount(), 11);
}

TEST_F(GridLayoutEditorTest, AMissingGridDatChangesNothingAndIsNotCreated) {
    GridLayoutEditor editor(doc, catalogue, 1);
    // Edited first, so that the failed reloads can be seen to keep unsaved edits as well as rows.
    ASSERT_TRUE(editor.setColour(kTextColour, 0, 0xFF));
    EXPECT_FALSE(editor.reload(true));
    EXPECT_FALSE(editor.reload(false));
    EXPECT_EQ(editor.rowCount(), 3);
    EXPECT_EQ(editor.colour(kTextColour, 0), 0xFF);
    EXPECT_FALSE(fs::exists(home.path() / "sysdata/Grid.dat"));
    EXPECT_STREQ(GridLayoutEditor::kCannotOpenGridDat, "can not open the Grid.dat");
}

TEST_F(GridLayoutEditorTest, TheCursorRowStaysInsideTheRows) {
    // A cursor past the end goes to the last row, so 5 of 3 gives 2. With no cursor the first row
    // is taken, and with no rows the result is -1.
    const int cases[][3] = {
        // cursor row, rows, kept
        {5, 3, 2}, {3, 3, 2}, {1, 3, 1}, {0, 3, 0}, {-1, 3, 0}, {0, 0, -1}, {-1, 0, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(GridLayoutEditor::keepRowInside(c[0], c[1]), c[2]) << c[0] << " of " << c[1];
}

TEST_F(GridLayoutEditorTest, PickListsByColumnKey) {
    // The columns are found by the data key of the catalogue entry, not by position, and both
    // alignment columns share one list.
    EXPECT_EQ(GridLayoutEditor::pickList("列对齐"), g_ysdata_AlignmentKeys);
    EXPECT_EQ(GridLayoutEditor::pickList("表头对齐"), g_ysdata_AlignmentKeys);
    EXPECT_EQ(GridLayoutEditor::pickList("编辑类型"), g_ysdata_EditTypeKeys);
    // A column that takes free text has no list to pick from.
    EXPECT_TRUE(GridLayoutEditor::pickList("标题名称").empty());
}

}  // namespace
}  // namespace lumo::shell
