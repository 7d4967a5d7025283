// The clipboard text of a selection, pasting text into cells, deleting a selection, and
// what a drop of rows would do.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "grid/GridClipboard.h"
#include "grid/GridDrop.h"
#include "grid/tests/GridCoreFakes.h"
#include "model/Numbers.h"

namespace lumo::grid::test {
namespace {

using Lines = std::vector<std::vector<std::string>>;

TEST(GridClipboardTest, PastedTextIsSplitIntoLinesAndFields) {
    const std::pair<std::string, Lines> cases[] = {
        {"a\tb\nc\td", {{"a", "b"}, {"c", "d"}}},
        {"a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},  // from a spreadsheet
        {"a\n\n", {{"a"}, {""}}},                          // only one trailing line is dropped
        {"a\t\tb", {{"a", "", "b"}}},
        {"x", {{"x"}}},
        {std::string("a\tb\0c\td", 7), {{"a", "b"}}},
        // What a spreadsheet program puts on the clipboard as plain text for a block: no cell
        // quoted, a cell's line break made a blank.
        {"钢筋\"HRB400\"基础\tm3\n含\"引号\"名称\tm3\n两行 名称\tkg\n\"引号开头\t\"全引号\"\nab\t结尾\"\n 前空格\t\n\t\n",
         {{"钢筋\"HRB400\"基础", "m3"}, {"含\"引号\"名称", "m3"}, {"两行 名称", "kg"},
          {"\"引号开头", "\"全引号\""}, {"ab", "结尾\""}, {" 前空格", ""}, {"", ""}}},
        // What it writes in its quoted form: a cell with a line break quoted, its quotes doubled.
        {"\"含\"\"引号\"\"\n名称\"\tm3\n\"\"\"开头\nx\"\tkg\n", {{"含\"引号\"\n名称", "m3"}, {"\"开头\nx", "kg"}}},
        // Quoted cells with lines ended by CR LF, as other spreadsheets write them.
        {"钢筋\"HRB400\"基础\tm3\r\n\"含\"\"引号\"\"名称\"\tm3\r\n\"两行\r\n名称\"\tkg\r\n",
         {{"钢筋\"HRB400\"基础", "m3"}, {"含\"引号\"名称", "m3"}, {"两行\n名称", "kg"}}},
        {"\"a\tb\"\t\"\"\"\"\n\"a\"\"\"", {{"a\tb", "\""}, {"a\""}}},
        // A field whose quotes do not close as a quoted cell's, or which needed none, is
        // read as it stands, up to its tab or line end.
        {"\"abc", {{"\"abc"}}},
        {"\"a\"b\tc", {{"\"a\"b", "c"}}},
        {"\"两行\n名称\tkg\n", {{"\"两行"}, {"名称", "kg"}}},
        {"\"a\nb\"c\td", {{"\"a"}, {"b\"c", "d"}}},
        {"\"\"\t\"HRB400\"\n", {{"\"\"", "\"HRB400\""}}},
        {"\"a\"\"b", {{"\"a\"\"b"}}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(SplitClipboardText(text), lines) << text;
}

// A cell is quoted as a spreadsheet quotes it, only where it must be, and reads back as it was.
TEST(GridClipboardTest, ACellIsQuotedOnlyWhereItMustBe) {
    const std::pair<std::string, std::string> cases[] = {
        {"钢筋\"HRB400\"基础", "钢筋\"HRB400\"基础"},
        {"\"HRB400\"", "\"\"\"HRB400\"\"\""},
        {"\"引号开头", "\"\"\"引号开头\""},
        {"两行\n名称", "\"两行\n名称\""},
        {"a\tb", "\"a\tb\""},
        {"", ""},
    };
    for (const auto& [cell, field] : cases) {
        EXPECT_EQ(clipboardField(cell), field) << cell;
        EXPECT_EQ(SplitClipboardText(field + "\tx\n"), (Lines{{cell, "x"}})) << cell;
    }
}

// A grid of 4 columns and 3 rows whose owner keeps a text and a check state per cell and
// stores what it is given.
struct Sheet : GridFixture {
    std::map<std::pair<int, int>, std::string> texts;
    std::map<std::pair<int, int>, bool> checks;

    explicit Sheet(int rows = 3) : GridFixture(4, rows) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 4; ++c) texts[{c, r}] = join("t", std::to_string(r), std::to_string(c));
        owner.answer = [this](NM_VGRID& nm) {
            const std::pair<int, int> key{nm.col, nm.row};
            if (nm.hdr.code == VGN_GETDISPINFO && nm.mask == VGIF_TEXT) nm.text = texts[key];
            if (nm.hdr.code == VGN_GETCHECKSTATE) nm.checkState = checks[key] ? VGCS_CHECKED : VGCS_UNCHECKED;
            if (nm.hdr.code == VGN_SETEDITTEXT) texts[key] = nm.text;
            if (nm.hdr.code == VGN_CHECKCLICK) checks[key] = !checks[key];
        };
        grid.SetAllowEdit(true);
        grid.SetCheckBoxes(true);
    }
    std::vector<Asked> writes() const {
        std::vector<Asked> out;
        for (const Asked& a : owner.asked)
            if (a.code == VGN_SETEDITTEXT || a.code == VGN_CHECKCLICK) out.push_back(a);
        return out;
    }
};

TEST(GridClipboardTest, ASelectionIsCopiedAsTabsAndLineFeeds) {
    Sheet s;
    s.grid.SetSelection({0, 0}, {2, 1});
    EXPECT_EQ(s.grid.CreateCopyText(), "t00\tt01\tt02\nt10\tt11\tt12");
    // A hidden column is left out with its separator; an empty cell is an empty field (a
    // spreadsheet would take a blank for a text), and blanks of a text are kept.
    s.grid.GetColumn(1)->SetVisible(false);
    s.texts[{2, 1}] = "";
    s.texts[{0, 0}] = "  t00 ";
    EXPECT_EQ(s.grid.CreateCopyText(), "  t00 \tt02\nt10\t");
    s.texts[{0, 0}] = "t00";
    // A text with a line break or a tab, or that begins with a quote, is quoted as a
    // spreadsheet quotes it; a quote within a text is not. Pasted, the copy gives the texts back.
    s.grid.GetColumn(1)->SetVisible(true);
    s.texts[{1, 0}] = "两行\n名称";
    s.texts[{2, 0}] = "\"HRB400\"";
    s.texts[{0, 1}] = "钢筋\"HRB400\"基础\t";
    EXPECT_EQ(s.grid.CreateCopyText(), "t00\t\"两行\n名称\"\t\"\"\"HRB400\"\"\"\n\"钢筋\"\"HRB400\"\"基础\t\"\tt11\t");
    Sheet other;
    other.grid.GetColumn(1)->SetWantReturns(true);
    other.grid.PasteText({0, 0}, s.grid.CreateCopyText());
    for (const auto& [cell, text] : s.texts) {
        if (cell.first < 3 && cell.second < 2) {
            EXPECT_EQ(other.texts[cell], text);
        }
    }
    s.grid.GetColumn(1)->SetVisible(false);
    s.texts[{0, 1}] = "t10";
    s.texts[{1, 0}] = "t01";
    s.texts[{2, 0}] = "t02";
    // A read-only check cell is its state; an editable one its state and its text.
    s.grid.GetColumn(0)->SetCheckKind(VGCK_CHECKBOX);
    s.grid.GetColumn(0)->SetReadOnly(true);
    s.grid.GetColumn(2)->SetCheckKind(VGCK_CHECKBOX);
    s.checks[{0, 0}] = true;
    s.checks[{2, 0}] = true;
    EXPECT_EQ(s.grid.CreateCopyText(), "1\t1\tt02\n0\t0\t");
    // Nothing is selected: nothing is copied.
    s.grid.SetSelection(kNoCell, kNoCell);
    EXPECT_EQ(s.grid.CreateCopyText(), "");
}

TEST(GridClipboardTest, PastingWritesTheCellsTheTextCovers) {
    Sheet s;
    s.grid.GetColumn(2)->SetReadOnly(true);
    s.owner.asked.clear();
    // Carriage returns and one trailing line do not clear the row below; fields are taken
    // as they were copied, blanks and all; fields past the last column and lines past the
    // last row do nothing.
    s.grid.PasteText({1, 1}, " a \tb\tc\td\r\ne\tf\r\n");
    EXPECT_EQ(s.texts[(std::pair{1, 1})], " a ");
    EXPECT_EQ(s.texts[(std::pair{2, 1})], "t12");  // read-only
    EXPECT_EQ(s.texts[(std::pair{3, 1})], "c");
    EXPECT_EQ(s.texts[(std::pair{1, 2})], "e");
    EXPECT_EQ(s.writes().size(), 3u);
    // Three lines pasted on the last row write only the first.
    s.owner.asked.clear();
    s.grid.PasteText({0, 2}, "x\ny\nz");
    EXPECT_EQ(s.writes().size(), 1u);
    EXPECT_EQ(s.texts[(std::pair{0, 2})], "x");
    // A hidden column takes no field.
    s.grid.GetColumn(1)->SetVisible(false);
    s.grid.PasteText({0, 0}, "p\tq");
    EXPECT_EQ(s.texts[(std::pair{0, 0})], "p");
    EXPECT_EQ(s.texts[(std::pair{2, 0})], "t02");  // read-only: q is spent on it
    EXPECT_EQ(s.texts[(std::pair{1, 0})], "t01");
}

TEST(GridClipboardTest, PastingIntoCheckCellsTogglesThemOnlyWhenTheStateDiffers) {
    Sheet s;
    s.grid.GetColumn(0)->SetCheckKind(VGCK_CHECKBOX);
    s.grid.GetColumn(0)->SetReadOnly(true);
    s.grid.GetColumn(1)->SetCheckKind(VGCK_CHECKBOX);
    s.checks[{0, 1}] = true;
    s.owner.asked.clear();
    s.grid.PasteText({0, 0}, "1\t1\t 文本 \n1");
    std::vector<std::pair<int, GridCell>> writes;
    for (const Asked& a : s.writes()) writes.push_back({a.code, {a.col, a.row}});
    EXPECT_EQ(writes, (std::vector<std::pair<int, GridCell>>{{VGN_CHECKCLICK, {0, 0}},
                                                             {VGN_CHECKCLICK, {1, 0}},
                                                             {VGN_SETEDITTEXT, {1, 0}}}));
    EXPECT_EQ(s.texts[(std::pair{1, 0})], " 文本 ");  // the text of a check cell is taken as it is
    // A copy pasted into a grid of the same columns gives the same texts and states.
    Sheet other;
    other.grid.GetColumn(0)->SetCheckKind(VGCK_CHECKBOX);
    other.grid.GetColumn(0)->SetReadOnly(true);
    other.grid.GetColumn(1)->SetCheckKind(VGCK_CHECKBOX);
    s.grid.SetSelection({0, 0}, {3, 2});
    other.grid.PasteText({0, 0}, s.grid.CreateCopyText());
    EXPECT_EQ(other.texts, s.texts);
    EXPECT_EQ(other.checks[(std::pair{0, 0})], true);
    EXPECT_EQ(other.checks[(std::pair{1, 0})], true);
    EXPECT_EQ(other.checks[(std::pair{0, 1})], true);
}

// A block copied and pasted back where it came from changes nothing: a cell that shows the
// pasted text is not written (its number may be stored with more digits than it shows), an
// indented name keeps its blanks and an empty cell stays empty. A field of blanks alone, as
// copies of empty cells used to be, is an empty text.
TEST(GridClipboardTest, ABlockPastedBackWhereItWasCopiedWritesNothing) {
    Sheet s;
    std::map<std::pair<int, int>, double> stored = {{{1, 0}, 3.30000007}, {{1, 1}, 12.3456}};
    s.owner.answer = [&, answer = s.owner.answer](NM_VGRID& nm) {
        const std::pair<int, int> key{nm.col, nm.row};
        if (nm.hdr.code == VGN_GETDISPINFO && nm.mask == VGIF_TEXT && stored.count(key)) {
            nm.text = lumo::formatQuantity(stored[key]);  // "3.300", "12.346"
            return;
        }
        if (nm.hdr.code == VGN_SETEDITTEXT && stored.count(key)) stored[key] = lumo::parseDouble(nm.text);
        answer(nm);
    };
    s.texts[{0, 0}] = "  杆塔";
    s.texts[{2, 0}] = "";
    s.grid.SetSelection({0, 0}, {3, 1});
    const std::string copied = s.grid.CreateCopyText();
    EXPECT_EQ(copied, "  杆塔\t3.300\t\tt03\nt10\t12.346\tt12\tt13");
    s.owner.asked.clear();
    s.grid.PasteText({0, 0}, copied);
    EXPECT_TRUE(s.writes().empty());
    EXPECT_EQ(stored[(std::pair{1, 0})], 3.30000007);
    EXPECT_EQ(stored[(std::pair{1, 1})], 12.3456);
    // The block pasted one row down writes the cells that show other texts, as copied.
    s.grid.PasteText({0, 1}, copied);
    EXPECT_EQ(s.texts[(std::pair{0, 1})], "  杆塔");
    EXPECT_EQ(stored[(std::pair{1, 1})], 3.3);
    EXPECT_EQ(s.texts[(std::pair{2, 1})], "");
    s.grid.PasteText({0, 2}, "   \t \tx");
    EXPECT_EQ(s.texts[(std::pair{0, 2})], "");
    EXPECT_EQ(s.texts[(std::pair{1, 2})], "");
}

TEST(GridClipboardTest, DeleteAndCutLeaveHiddenAndReadOnlyCellsAlone) {
    Sheet s;
    s.grid.GetColumn(1)->SetVisible(false);
    s.grid.GetColumn(2)->SetReadOnly(true);
    s.owner.answer = [&, answer = s.owner.answer](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_ISREADONLY && nm.col == 3 && nm.row == 0) nm.readOnly = true;  // the owner's own answer
        answer(nm);
    };
    s.grid.SetSelection({0, 0}, {3, 1});
    s.owner.asked.clear();
    s.grid.DeleteSelection();
    std::vector<GridCell> cleared;
    for (const Asked& a : s.writes()) cleared.push_back({a.col, a.row});
    EXPECT_EQ(cleared, (std::vector<GridCell>{{0, 0}, {0, 1}, {3, 1}}));
    EXPECT_EQ(s.texts[(std::pair{2, 1})], "t12");
    // Without editing allowed nothing is deleted.
    s.grid.SetAllowEdit(false);
    s.owner.asked.clear();
    s.grid.DeleteSelection();
    s.grid.Cut();
    EXPECT_TRUE(s.writes().empty());
}

// A long block with a wrong value: the owner says why once, the paste (or delete) ends
// there and the cursor shows the cell; what came before stays. An owner that fails to
// store a value counts as one that refuses it.
TEST(GridClipboardTest, APasteOrDeleteEndsAtTheFirstValueTheOwnerRefuses) {
    struct Case {
        const char* what;
        bool fails;  // throws instead of refusing
        bool del;    // a delete of the selection instead of a paste
    };
    const Case cases[] = {{"refused paste", false, false}, {"failed paste", true, false}, {"refused delete", false, true}};
    for (const Case& c : cases) {
        Sheet s;
        s.owner.answer = [&, answer = s.owner.answer](NM_VGRID& nm) {
            if (nm.hdr.code == VGN_SETEDITTEXT && nm.col == 2 && nm.row == 1) {
                if (c.fails) throw std::runtime_error("不能保存");
                nm.refused = true;
                return;
            }
            answer(nm);
        };
        s.grid.SetCurrentCell({1, 0});
        s.owner.asked.clear();
        if (c.del) {
            s.grid.SetSelection({1, 0}, {3, 2});
            s.grid.DeleteSelection();
        } else {
            s.grid.PasteText({1, 0}, "a\tb\tc\nd\te\tf\ng\th\ti\n");
        }
        std::vector<GridCell> sent;
        for (const Asked& a : s.writes()) sent.push_back({a.col, a.row});
        EXPECT_EQ(sent, (std::vector<GridCell>{{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}})) << c.what;
        EXPECT_EQ(s.texts[(std::pair{1, 1})], c.del ? "" : "d") << c.what;
        EXPECT_EQ(s.texts[(std::pair{3, 1})], "t13") << c.what;
        EXPECT_EQ(s.texts[(std::pair{1, 2})], "t21") << c.what;
        EXPECT_EQ(s.grid.GetCurrentCell(), (GridCell{2, 1})) << c.what;
    }
}

// Text the budget's files cannot keep (characters outside GBK, saved as "?") never reaches
// the owner: the paste ends at its cell with the characters named, as at any refusal.
TEST(GridClipboardTest, APasteEndsAtTextTheFilesCannotKeep) {
    Sheet s;
    s.grid.SetCurrentCell({0, 2});
    s.owner.asked.clear();
    s.grid.PasteText({1, 0}, "王€㎡\t杆塔😀\tc");
    std::vector<GridCell> sent;
    for (const Asked& a : s.writes()) sent.push_back({a.col, a.row});
    EXPECT_EQ(sent, (std::vector<GridCell>{{1, 0}}));
    EXPECT_EQ(s.texts[(std::pair{1, 0})], "王€㎡");
    EXPECT_EQ(s.texts[(std::pair{2, 0})], "t02");
    EXPECT_EQ(s.texts[(std::pair{3, 0})], "t03");
    EXPECT_EQ(s.view.messages, (std::vector<std::string>{"“😀”不在 GBK 字符集中，文件中无法保存，请删去或换用其它字。"}));
    EXPECT_EQ(s.grid.GetCurrentCell(), (GridCell{2, 0}));
}

// A spreadsheet's block pasted on the first row writes its three rows and nothing below:
// a quoted cell goes whole into its cell, quotes undoubled. A line break goes only into a
// column that shows line breaks; elsewhere the paste ends at that cell with a word on why, as
// at any refusal, and what came before stays.
TEST(GridClipboardTest, ASpreadsheetsQuotedCellsArePastedEachIntoItsCellAndALineBreakOnlyWhereItShows) {
    const std::string copied = "钢筋\"HRB400\"基础\tm3\r\n\"含\"\"引号\"\"名称\"\tm3\r\n\"两行\r\n名称\"\tkg\r\n";
    for (const bool lines : {false, true}) {
        Sheet s(4);
        s.grid.GetColumn(1)->SetWantReturns(lines);
        s.grid.SetCurrentCell({0, 3});
        s.grid.PasteText({1, 0}, copied);
        const std::vector<std::string> written = {s.texts[{1, 0}], s.texts[{2, 0}], s.texts[{1, 1}],
                                                  s.texts[{2, 1}], s.texts[{1, 2}], s.texts[{2, 2}]};
        EXPECT_EQ(written, (std::vector<std::string>{"钢筋\"HRB400\"基础", "m3", "含\"引号\"名称", "m3",
                                                     lines ? "两行\n名称" : "t21", lines ? "kg" : "t22"}))
            << lines;
        EXPECT_EQ((std::vector<std::string>{s.texts[{0, 3}], s.texts[{1, 3}], s.texts[{2, 3}], s.texts[{3, 3}]}),
                  (std::vector<std::string>{"t30", "t31", "t32", "t33"}))
            << lines;
        EXPECT_EQ(s.view.messages, lines ? std::vector<std::string>{} : std::vector<std::string>{lineBreakRefusal("两行\n名称")});
        EXPECT_EQ(s.grid.GetCurrentCell(), lines ? (GridCell{0, 3}) : (GridCell{1, 2})) << lines;
    }
    EXPECT_EQ(lineBreakRefusal("两行\n名称"), "“两行…”中有换行，这一栏只能放一行文字。请去掉换行后再粘贴。");
}

// A cell whose value can only be chosen (a "list" column: read-only with a drop list)
// takes a pasted entry of its list as a pick; other text is refused with the grid's word,
// and the paste ends there as at any refusal. An empty field leaves such a cell alone.
TEST(GridClipboardTest, APastedEntryOfAListCellsListIsTakenAsAPickAnyOtherTextIsRefused) {
    struct Case {
        const char* text;
        std::vector<std::string> stored;  // columns 1 to 3 of row 0 afterwards
        bool refused;
    };
    const Case cases[] = {
        {"建筑工程\t安装工程\tx", {"建筑工程", "安装工程", "x"}, false},
        {"建筑\t安装工程\tx", {"t01", "t02", "t03"}, true},
        {"\t安装工程\tx", {"t01", "安装工程", "x"}, false},
        {"其他费用\t建筑工程\tx", {"其他费用", "建筑工程", "x"}, false},  // the owner's list, not the column's
    };
    for (const Case& c : cases) {
        Sheet s;
        for (int col : {1, 2}) {
            s.grid.GetColumn(col)->SetEditStyle(VGES_PICKLIST);
            s.grid.GetColumn(col)->SetReadOnly(true);
            s.grid.GetColumn(col)->SetPickList({"建筑工程", "安装工程"});
        }
        s.owner.answer = [&, answer = s.owner.answer](NM_VGRID& nm) {
            if (nm.hdr.code == VGN_GETEDITLIST && nm.col == 1) nm.list.push_back("其他费用");
            answer(nm);
        };
        s.grid.SetCurrentCell({0, 2});
        s.grid.PasteText({1, 0}, c.text);
        EXPECT_EQ((std::vector<std::string>{s.texts[{1, 0}], s.texts[{2, 0}], s.texts[{3, 0}]}), c.stored) << c.text;
        EXPECT_EQ(s.view.messages.size(), c.refused ? 1u : 0u) << c.text;
        if (c.refused) {
            EXPECT_EQ(s.view.messages[0], notAChoiceMessage("建筑"));
            EXPECT_EQ(s.grid.GetCurrentCell(), (GridCell{1, 0}));
        }
    }
}

TEST(GridClipboardTest, SelectAllTakesEveryCellRightOfTheFixedColumns) {
    Sheet s;
    s.grid.SetFixedCount(1);
    s.grid.SelectAll();
    EXPECT_EQ((std::vector<int>{s.grid.m_SelTop, s.grid.m_SelLeft, s.grid.m_SelBottom, s.grid.m_SelRight}),
              (std::vector<int>{0, 1, 2, 3}));
}

TEST(GridClipboardTest, TheDropEffectOfRowsDroppedOnAGrid) {
    constexpr auto None = GridDropEffect::None;
    constexpr auto Copy = GridDropEffect::Copy;
    constexpr auto Move = GridDropEffect::Move;
    struct Case {
        bool own;
        bool ctrl;
        int dropRow;
        GridDropEffect effect;
    };
    // The rows 3 to 5 of 10 are dragged.
    const Case cases[] = {
        {false, false, 4, Copy},  {false, true, -2, Copy},                            // another grid copies
        {true, false, 2, Move},   {true, false, 3, None},  {true, false, 5, None},      // onto themselves
        {true, false, 6, None},   {true, false, 7, Move},  {true, false, -2, Move},     // just below them
        {true, true, 3, Copy},    {true, true, 4, None},   {true, true, 5, None},       // Ctrl: not into them
        {true, true, 6, Copy},    {true, true, 0, Copy},   {true, true, -2, Copy},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideDropEffect(c.own, c.ctrl, c.dropRow, 3, 5, 10), c.effect) << c.own << c.ctrl << " " << c.dropRow;
    // Rows that end the list go nowhere below the last row.
    EXPECT_EQ(DecideDropEffect(true, false, -2, 7, 9, 10), None);
    EXPECT_STREQ(DropEffectText(Move), "DROPEFFECT_MOVE");
    EXPECT_STREQ(DropEffectText(Copy), "DROPEFFECT_COPY");
    EXPECT_STREQ(DropEffectText(None), "DROPEFFECT_NONE");
}

}  // namespace
}  // namespace lumo::grid::test
