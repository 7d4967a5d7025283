/*
 * Tests the norm row rules on a small document in memory, without a window. The fixture fills the
 * global lookup tables and builds one project with one empty item, which it makes current; the
 * tests then edit, read, add, move, delete, refresh and drop rows through one NormRows object.
 * That object works on the document's current item, takes row ids from the document's counter and
 * sets its modified flag, so the checks look at the document as well as at the returned results.
 * Questions are answered from a script that also records what was shown.
 */
#include "project/NormRows.h"

#include <gtest/gtest.h>

#include "model/FeeRecords.h"
#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/NormRecords.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/TransferPayloads.h"
#include "model/VordDoc.h"

namespace lumo::project {
namespace {

// The total is a percentage added for the terrain: with 50, labour of 100 gains 50.
std::unique_ptr<Dxxs> terrain(int id, const char* name, double total) {
    auto row = std::make_unique<Dxxs>();
    row->id = id;
    row->mc = name;
    row->tzxshj = total;
    return row;
}

class NormRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keys and values are matched by position, so 安装 stands for 1 and 设备 for 3. The list keys
        // are a separate, shorter choice that the pick list offers in its own order.
        g_ysdata_NormCategoryKeys = {"调试", "安装", "装材", "设备"};
        g_ysdata_NormCategoryValues = {"0", "1", "2", "3"};
        g_ysdata_NormCategoryListKeys = {"安装", "调试"};
        g_ysdata_EquipTypeKeys = {"主设备", "其它设备"};
        g_ysdata_EquipTypeValues = {"0", "1"};
        g_vord_MaterialLossKeys = {"导线", "金具"};
        g_vord_MaterialLossValues = {"1.4", "1.0"};
        // Ids that are not the positions: the reference must still mean the position.
        doc.m_aDxxs.add(terrain(7, "丘陵", 10));
        doc.m_aDxxs.add(terrain(3, "山地", 50));
        zxm* project = doc.ZXMArray.add(std::make_unique<zxm>(1, "", "线路", 0, ""));
        item = project->Axm.items.add(std::make_unique<xm>(9, "基础"));
        doc.m_pCurZxm = project;
        doc.m_pCurXm = item;
        // Starting at 100 makes the ids predictable: the first row gets 100, and they cannot be
        // confused with row positions.
        doc.m_nNextDeId = 100;
        // The rows object was constructed before this function ran, when the document had no
        // terrain rows, so the names have to be loaded again now.
        rows.reloadTerrainNames();
    }
    // The lookup tables are global and outlive the fixture; left filled, they would reach into
    // later tests.
    void TearDown() override { ClearSystemData(); }

    // Appends directly to the item, past NormRows, so it asks nothing and does not call
    // rowsChanged.
    de* addRow(const char* number, double sl = 1) {
        de* row = item->Ade.add(std::make_unique<de>(doc.m_nNextDeId++, number, std::string("名称") + number));
        row->sl = sl;
        return row;
    }
    std::vector<std::string> numbers() const {
        std::vector<std::string> out;
        for (int i = 0; i < item->Ade.count(); ++i) out.push_back(item->Ade.at(i)->deh);
        return out;
    }

    // Members are constructed in the order of declaration, so the document and the questions must
    // stand before the rows object that is built from them.
    CVordDoc doc;
    xm* item = nullptr;
    ScriptedProjectQuestions questions;
    NormRows rows{doc, questions};
};

TEST_F(NormRowsTest, EditsAreRoundedToTheShownFormatAndFollowTheRules) {
    struct Case {
        const char* name;
        std::function<void(de&)> before;
        const char* key;
        const char* text;
        bool stored;
        std::function<void(const de&)> check;
    };
    // The category follows the prices: a material price gives 2, an equipment price 3, neither
    // gives 1, but commissioning, 0, stays when a price is typed. The two prices exclude each
    // other, so the second is not stored. Rounding depends on the column: coefficients keep two
    // decimals, prices and losses three, and the equipment price none, so 1234.5 becomes 1235.
    const Case cases[] = {
        {"coefficient 0.956 -> 0.96 with the mark", {}, "人工系数", "0.956", true,
         [](const de& r) { EXPECT_EQ(r.rgxs, 0.96); EXPECT_EQ(r.bj, "调"); }},
        {"coefficient 1.0 leaves no mark", {}, "机械系数", "1.0", true,
         [](const de& r) { EXPECT_EQ(r.jxxs, 1.0); EXPECT_EQ(r.bj, ""); }},
        {"a mark already there stays", [](de& r) { r.bj = "换"; }, "材料系数", "1.2", true,
         [](const de& r) { EXPECT_EQ(r.bj, "换"); }},
        {"price to three decimals", {}, "人工", "12.34567", true, [](const de& r) { EXPECT_EQ(r.rg, 12.346); }},
        {"equipment price to a whole number, category follows", {}, "设备单价", "1234.5", true,
         [](const de& r) { EXPECT_EQ(r.sbdj, 1235); EXPECT_EQ(r.lb, 3); }},
        {"equipment price refused while a material price is set", [](de& r) { r.zc = 5; }, "设备单价", "100", false,
         [](const de& r) { EXPECT_EQ(r.sbdj, 0); }},
        {"material price refused while an equipment price is set", [](de& r) { r.sbdj = 5; }, "装材", "100", false,
         [](const de& r) { EXPECT_EQ(r.zc, 0); }},
        {"material price sets category 2", {}, "装材", "3.14159", true,
         [](const de& r) { EXPECT_EQ(r.zc, 3.142); EXPECT_EQ(r.lb, 2); }},
        {"clearing the material price gives category 1", [](de& r) { r.zc = 5; r.lb = 2; }, "装材", "", true,
         [](const de& r) { EXPECT_EQ(r.lb, 1); }},
        {"commissioning category stays 0", [](de& r) { r.lb = 0; }, "装材", "8", true,
         [](const de& r) { EXPECT_EQ(r.lb, 0); }},
        {"category 安装 with an equipment price gives 3", [](de& r) { r.sbdj = 9; r.lb = 0; }, "类别", "安装", true,
         [](const de& r) { EXPECT_EQ(r.lb, 3); }},
        {"category 调试 gives 0", {}, "类别", "调试", true, [](const de& r) { EXPECT_EQ(r.lb, 0); }},
        {"unknown category changes nothing", {}, "类别", "别的", false, [](const de& r) { EXPECT_EQ(r.lb, 1); }},
        {"equipment type by name", {}, "设备类型", "主设备", true, [](const de& r) { EXPECT_EQ(r.sblx, 0); }},
        {"loss by material kind", {}, "装材损耗", "导线", true, [](const de& r) { EXPECT_EQ(r.zcsh, 1.4); }},
        {"loss as a number", {}, "装材损耗", "2.3456", true, [](const de& r) { EXPECT_EQ(r.zcsh, 2.346); }},
        {"loss grouped by commas", {}, "装材损耗", "1,234.5", true, [](const de& r) { EXPECT_EQ(r.zcsh, 1234.5); }},
        {"loss cleared", [](de& r) { r.zcsh = 3; }, "装材损耗", " ", true, [](const de& r) { EXPECT_EQ(r.zcsh, 0); }},
        {"formula 2*3 -> 6", {}, "公式", "2*3", true, [](const de& r) { EXPECT_EQ(r.sl, 6); EXPECT_EQ(r.gs, "2*3"); }},
        {"an empty formula is a quantity of 0", [](de& r) { r.sl = 5; r.gs = "5"; }, "公式", "", true,
         [](const de& r) { EXPECT_EQ(r.sl, 0); EXPECT_EQ(r.gs, ""); }},
        {"a price grouped by commas", {}, "人工", "1,234.5", true, [](const de& r) { EXPECT_EQ(r.rg, 1234.5); }},
        {"quantity cannot be typed", {}, "数量", "7", false, [](const de& r) { EXPECT_EQ(r.sl, 1); }},
        {"totals cannot be typed", {}, "合计", "7", false, [](const de&) {}},
        {"terrain by its text is the position", {}, "地形调整类型", "(2) 山地", true,
         [](const de& r) { EXPECT_EQ(r.dxtzlx, 2); }},
        {"unknown terrain text is none", [](de& r) { r.dxtzlx = 1; }, "地形调整类型", "(9) 沙漠", true,
         [](const de& r) { EXPECT_EQ(r.dxtzlx, 0); }},
        {"texts as typed", {}, "备注", "  见图纸 ", true, [](const de& r) { EXPECT_EQ(r.bz, "  见图纸 "); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is emptied for each case, so row 0 is a new row with default values and no case
        // depends on an earlier one.
        doc.DeleteAllRecords(item->Ade);
        de* row = addRow("1-1");
        if (c.before) c.before(*row);
        const NormEditResult result = rows.setCellText(c.key, 0, c.text);
        EXPECT_EQ(result.stored, c.stored);
        // Not stored is different from refused: a read-only column or an excluded price is ignored
        // without a reason, whereas unreadable text, tested below, returns one.
        EXPECT_TRUE(result.refusal.empty());
        c.check(*row);
    }
}

TEST_F(NormRowsTest, TextThatIsNoNumberIsRefusedWithAReasonAndChangesNothing) {
    de* row = addRow("1-1");
    // The starting values are not zero, so a refused text that was stored as 0 or as its leading
    // digits would show in the checks after the loop.
    row->rg = 5;
    row->zcsh = 8;
    row->gs = "2*3";
    row->sl = 6;
    doc.SetModifiedFlag(false);
    // A number is the whole text: a text only partly one was stored as its leading part ("1,5"
    // as 1, "12abc" as 12). A formula that cannot be computed made the quantity and the
    // amounts 0 without a word; with numbers and operators only, it never will be computed.
    const struct {
        const char* key;
        const char* text;
        const char* refusal;
    } cases[] = {
        {"人工", "abc", "“abc”不是数字，请输入数字。"},
        {"人工", "1,5", "“1,5”不是数字，请输入数字。"},
        {"人工", "12abc", "“12abc”不是数字，请输入数字。"},
        {"人工系数", "1,23,4", "“1,23,4”不是数字，请输入数字。"},
        // A loss is a number or a kind of [材料损耗]; anything else is no number either.
        {"装材损耗", "12abc", "“12abc”不是数字，请输入数字。"},
        {"装材损耗", "nan", "“nan”不是数字，请输入数字。"},
        {"装材损耗", "木头", "“木头”不是数字，请输入数字。"},
        {"公式", "1,234.5", "“1,234.5”不能计算，请检查公式（只能用数字、运算符和括号）。"},
        {"公式", "x", "“x”不能计算，请检查公式（只能用数字、运算符和括号）。"},
        {"公式", "2*(3", "“2*(3”不能计算，请检查公式（只能用数字、运算符和括号）。"},
        {"定额名称", "杆塔😀", "“😀”不在 GBK 字符集中，文件中无法保存，请删去或换用其它字。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const NormEditResult result = rows.setCellText(c.key, 0, c.text);
        EXPECT_FALSE(result.stored);
        EXPECT_EQ(result.refusal, c.refusal);
    }
    EXPECT_EQ(row->rg, 5);
    EXPECT_EQ(row->zcsh, 8);
    EXPECT_EQ(row->rgxs, 1);
    EXPECT_EQ(row->gs, "2*3");
    EXPECT_EQ(row->sl, 6);
    EXPECT_EQ(row->demc, "名称1-1");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(rows.setCellText("人工", 0, "").stored);  // empty is 0
    EXPECT_EQ(row->rg, 0);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(NormRowsTest, CellsShowTheirFormatsEmptyZerosAndMissingEntries) {
    // With quantity 2, price 10 and coefficient 1.5 the base price is 15.000 and the labour total
    // 2 x 15 = 30, shown without decimals.
    de* row = addRow("2-3", 2);
    row->rg = 10;
    row->rgxs = 1.5;
    row->sbdj = 0;
    // A category that has no entry is shown with its number, so the bad value is visible; an
    // equipment type of -1 is simply left blank.
    row->lb = 7;
    row->sblx = -1;
    row->dxtzlx = 2;
    row->bjs = 1;
    EXPECT_EQ(rows.cellText("序号", 0), "1");
    EXPECT_EQ(rows.cellText("数量", 0), "2.000");
    EXPECT_EQ(rows.cellText("人工系数", 0), "1.50");
    EXPECT_EQ(rows.cellText("基价", 0), "15.000");
    EXPECT_EQ(rows.cellText("人工合计", 0), "30");
    EXPECT_EQ(rows.cellText("设备单价", 0), "");
    EXPECT_EQ(rows.cellText("类别", 0), "ID=7,Can't found 定额类别");
    EXPECT_EQ(rows.cellText("设备类型", 0), "");
    EXPECT_EQ(rows.cellText("地形调整类型", 0), "(2) 山地");
    EXPECT_EQ(rows.cellText("不知道", 0), "");
    // A row past the end gives empty text, so the caller need not check the range first.
    EXPECT_EQ(rows.cellText("定额号", 5), "");
    // There are two terrain rows, so position 3 points past them, and the cell says so instead of
    // showing another terrain.
    row->dxtzlx = 3;
    EXPECT_EQ(rows.cellText("地形调整类型", 0), kTerrainGoneText);
    EXPECT_EQ(rows.checkState("不计算", 0), 1);
    ASSERT_TRUE(rows.rowColours(0).has_value());
    EXPECT_EQ(rows.rowColours(0)->background, itemColourRgb(200, 250, 250));
    // The numbers are positions counted from 1, not the ids 7 and 3. The empty entry at the end
    // lets the user take the terrain away.
    EXPECT_EQ(rows.pickList("地形调整类型"), (std::vector<std::string>{"(1) 丘陵", "(2) 山地", ""}));
    EXPECT_EQ(rows.pickList("类别"), (std::vector<std::string>{"安装", "调试"}));
}

TEST_F(NormRowsTest, TheTerrainReferenceIsThePositionTheFeeCalculationReads) {
    de* row = addRow("1-1", 10);
    // Labour is 10 x 10 = 100. The terrain applies to labour but not to machinery, so the fee
    // checked below comes from labour alone.
    row->rg = 10;
    row->rgdx = 1;
    row->jxdx = 0;
    ASSERT_TRUE(rows.setCellText("地形调整类型", 0, "(2) 山地").stored);
    EXPECT_EQ(row->dxtzlx, 2);
    EXPECT_EQ(rows.cellText("地形调整类型", 0), "(2) 山地");
    ObjArray<Zcb> tables;
    ObjArray<qfb> schemes;
    CalcFailures failures;
    item->CalcFees(doc.m_aDxxs, tables, schemes, failures);
    // Reading the first terrain row by mistake would give 10 here, so the result also proves which
    // row was used.
    EXPECT_EQ(item->dxrg, 50);  // 100 of labour, 50 % of the second terrain row
}

TEST_F(NormRowsTest, RowCommandsKeepTheCursorAndTakeFreshIds) {
    int told = 0;
    // Counts the calls made by commands. Rows added by addRow are not counted, and neither is the
    // move that cannot be done, which leaves five: New, two inserts, Copy and MoveUp.
    rows.rowsChanged = [&] { ++told; };
    ItemRowResult r = rows.run(ItemRowCommand::New, {});
    EXPECT_EQ(r.currentRow, 0);
    EXPECT_EQ(item->Ade.at(0)->deh, "预:?");
    EXPECT_EQ(item->Ade.at(0)->demc, "名称:?");
    EXPECT_EQ(item->Ade.at(0)->id, 100);
    item->Ade.at(0)->deh = "A";
    addRow("B");
    addRow("C");
    // Inserting before a row moves the cursor onto the new row, while inserting after it or
    // copying leaves the cursor where it was.
    r = rows.run(ItemRowCommand::InsertBefore, {1});
    EXPECT_EQ(r.currentRow, 1);
    EXPECT_EQ(numbers(), (std::vector<std::string>{"A", "预:?", "B", "C"}));
    r = rows.run(ItemRowCommand::InsertAfter, {2});
    EXPECT_EQ(r.currentRow, 2);
    EXPECT_EQ(numbers(), (std::vector<std::string>{"A", "预:?", "B", "预:?", "C"}));
    const int idOfB = item->Ade.at(2)->id;
    r = rows.run(ItemRowCommand::Copy, {2});
    EXPECT_EQ(item->Ade.at(3)->demc, "名称B(复制)");
    EXPECT_NE(item->Ade.at(3)->id, idOfB);
    EXPECT_EQ(r.currentRow, 2);
    // The cursor follows the moved row from 2 to 1. The list now has six rows, so index 5 below is
    // the last.
    r = rows.run(ItemRowCommand::MoveUp, {2});
    EXPECT_EQ(r.currentRow, 1);
    EXPECT_EQ(item->Ade.at(1)->id, idOfB);
    r = rows.run(ItemRowCommand::MoveDown, {5});  // the last row cannot go down
    EXPECT_FALSE(r.moveCursor);
    EXPECT_EQ(told, 5);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(NormRowsTest, DeletingAsksAndNeverLeavesTheCurrentRowOnADeletedOne) {
    for (const char* n : {"A", "B", "C", "D"}) addRow(n);
    // The current row is set to C, which the deletion below removes; a pointer kept after that
    // would refer to a destroyed row.
    doc.m_pCurDe = item->Ade.at(2);
    questions.answer(false);
    // The arguments are the cursor row and the two ends of the selection. Answering no leaves the
    // list as it was.
    EXPECT_FALSE(rows.run(ItemRowCommand::Delete, {2, 1, 2}).rowsChanged);
    EXPECT_EQ(item->Ade.count(), 4);
    questions.answer(true);
    // The ends may come in reverse order: 2 and 1 still delete B and C. D then moves up to index
    // 1, and the cursor goes there.
    ItemRowResult r = rows.run(ItemRowCommand::Delete, {2, 2, 1});
    EXPECT_EQ(numbers(), (std::vector<std::string>{"A", "D"}));
    EXPECT_EQ(doc.m_pCurDe, nullptr);
    EXPECT_EQ(r.currentRow, 1);
    EXPECT_EQ(questions.shown.back().text, kDeleteRowsQuestion);
    doc.m_pCurDe = item->Ade.at(0);
    questions.answer(true);
    r = rows.run(ItemRowCommand::DeleteAll, {0});
    EXPECT_EQ(item->Ade.count(), 0);
    EXPECT_EQ(r.currentRow, -1);
    EXPECT_EQ(doc.m_pCurDe, nullptr);
    EXPECT_EQ(questions.shown.back().text, kNormDeleteAllQuestion);
    // With no row under the cursor there is nothing to delete, so the command is off.
    EXPECT_FALSE(rows.isEnabled(ItemRowCommand::Delete, -1));
}

TEST_F(NormRowsTest, SetCountPadsUpToTheNumberAndRefusesAnythingNotAbove) {
    addRow("A");
    addRow("B");
    // Both 2, the present count, and 0 are refused with a message, because setting a count never
    // removes rows.
    EXPECT_FALSE(rows.setCount(2).rowsChanged);
    EXPECT_FALSE(rows.setCount(0).rowsChanged);
    ASSERT_EQ(questions.shown.size(), 2u);
    EXPECT_EQ(questions.shown[0].text, kCountTooSmallMessage);
    EXPECT_EQ(item->Ade.count(), 2);
    EXPECT_TRUE(rows.setCount(5).rowsChanged);
    EXPECT_EQ(numbers(), (std::vector<std::string>{"A", "B", "预:?", "预:?", "预:?"}));
    // A and B took 100 and 101 and the three new rows 102 to 104, so the refused calls used up no
    // ids.
    EXPECT_EQ(item->Ade.at(4)->id, 104);

    struct Case {
        const char* text;
        std::optional<int> count;
    };
    // Valid counts run from 0 to 9999. Outer spaces and proper thousands separators are accepted,
    // and a number too large for an int gives no value rather than a wrapped one. 0 parses here
    // even though setCount refuses it for not being above the count.
    const Case cases[] = {{"12", 12},   {" 0 ", 0},          {"9999", 9999},   {"10000", std::nullopt},
                          {"-1", std::nullopt}, {"3.5", std::nullopt}, {"", std::nullopt}, {"12345678901", std::nullopt},
                          {"abc", std::nullopt}, {"1,000", 1000}, {"12a", std::nullopt}, {"1,5", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(parseNormCount(c.text), c.count) << c.text;
}

TEST_F(NormRowsTest, RefreshTakesQuantitiesFromTheLineDataAndListsFailures) {
    de* generated = addRow("G", 1);
    generated->scgs = "线路长度*2";
    generated->scfw = "架线";
    de* broken = addRow("X", 1);
    broken->scgs = "((";
    broken->scfw = "架线";
    de* typed = addRow("T", 4);  // no generation formula: keeps its quantity
    typed->gs = "4";
    doc.m_gcInfo.xlcd = 12.5;
    doc.SetModifiedFlag(false);
    const CalcFailures failures = rows.refreshQuantities();
    EXPECT_TRUE(doc.IsModified());
    // 12.5 x 2 = 25 replaces the old quantity of 1. The broken formula sets its row to 0 and is
    // listed as a failure.
    EXPECT_EQ(generated->sl, 25);
    EXPECT_EQ(broken->sl, 0);
    EXPECT_EQ(typed->sl, 4);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].formula, "((");
    doc.SetModifiedFlag(false);
    // The second run arrives at the same quantities, 0 for the broken row included, so the
    // document must not be marked as modified again.
    rows.refreshQuantities();  // nothing changes a second time
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(NormRowsTest, DropsInsertCopiesAndAMoveWithinTheListKeepsIds) {
    for (const char* n : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}) addRow(n);
    // A move of rows 3 to 5 dropped at row 8 lands at rows 5 to 7.
    std::unique_ptr<xm> payload = rows.beginDrag(3, 5);
    ASSERT_NE(payload, nullptr);
    // The id is read before the drop, since index 3 holds another row afterwards.
    const int idOf3 = item->Ade.at(3)->id;
    std::optional<TransferData> data = DataTransfer::PutTransferObject(TransferFormats::kNormRows, *payload);
    ASSERT_TRUE(data);
    // The target is row 8, but the three moved rows leave from above it, so they land at 8 - 3 =
    // 5.
    ItemRowResult r = rows.drop(8, "DROPEFFECT_MOVE", *data);
    // Ends the drag after the drop, so the next drop of the same data is taken as coming from
    // elsewhere.
    rows.endDrag();
    EXPECT_EQ(numbers(), (std::vector<std::string>{"0", "1", "2", "6", "7", "3", "4", "5", "8", "9"}));
    EXPECT_EQ(r.selectFirst, 5);
    EXPECT_EQ(r.selectLast, 7);
    EXPECT_EQ(item->Ade.at(5)->id, idOf3);

    // A copy from elsewhere, below the last row: fresh ids.
    const int next = doc.m_nNextDeId;
    r = rows.drop(-2, "DROPEFFECT_COPY", *data);
    EXPECT_EQ(item->Ade.count(), 13);
    // Ten rows were there, so the first copy is at index 10 and takes the next free id.
    EXPECT_EQ(item->Ade.at(10)->id, next);
    EXPECT_EQ(r.currentRow, 10);

    // Damaged data changes nothing and says so.
    const std::string& whole = *data->find(TransferFormats::kNormRows);
    TransferData bad;
    // Half of the stored text cannot be read back as rows, so the drop has to fail before the list
    // is touched.
    bad.set(TransferFormats::kNormRows, whole.substr(0, whole.size() / 2));
    r = rows.drop(0, "DROPEFFECT_COPY", bad);
    EXPECT_FALSE(r.rowsChanged);
    EXPECT_EQ(item->Ade.count(), 13);
    EXPECT_EQ(questions.shown.back().text, kNormDropFailedMessage);
}

}  // namespace
}  // namespace lumo::project
