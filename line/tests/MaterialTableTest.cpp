// Material tables: the per-base quantity rules, the details with the concrete conversion,
// the summary's drops, the generation choices and the .zcb exchange file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "line/BaseDetails.h"
#include "line/GenerationChoices.h"
#include "line/LineQuestions.h"
#include "line/MaterialSummaryTable.h"
#include "line/PerBaseTable.h"
#include "line/ZcbExchange.h"
#include "model/Archive.h"
#include "model/ScriptedPrompter.h"
#include "model/SystemData.h"
#include "model/Text.h"
#include "model/VordDoc.h"

namespace lumo::line {
namespace {

std::unique_ptr<Dj> column(const char* name, int bases, std::vector<float> quantities) {
    auto d = std::make_unique<Dj>();
    d->mc = name;
    d->dw = "基";
    d->js = bases;
    d->djsl = std::move(quantities);
    return d;
}

std::unique_ptr<Zc> row(const char* name, double manual = 0) {
    auto z = std::make_unique<Zc>();
    z->mc = name;
    z->sgsl = manual;
    return z;
}

std::vector<std::string> rowNames(const Zcb& t) {
    std::vector<std::string> names;
    t.Azc.forEach([&](const Zc& z) { names.push_back(z.mc); });
    return names;
}

class MaterialTables : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSystemData();
        g_xl2001_ConcreteGradeKeys = {"C20"};
        g_xl2001_ConcreteGradeValues = {"20,0.3,0.45,0.85,0.18"};
        g_xl2001_ConcreteGradeField1 = {"20"};
        g_xl2001_MortarGradeKeys = {"M10"};
        g_xl2001_MortarGradeValues = {"10,0.25,1.1,0.3"};
        g_xl2001_MortarGradeField1 = {"10"};
        g_vord_TransportClassKeys = {"水泥"};
        g_vord_TransportClassField1 = {"660"};
        g_vord_ComponentTypeKeys = {"基础工程", "杆塔工程"};
        g_vord_ComponentTypeValues = {"2", "3"};
        doc.setPrompter(&prompter);
        table = doc.m_aZcb.add(std::make_unique<Zcb>());
        table->id = 1;
        doc.m_pCurZcb = table;
    }
    void TearDown() override { ClearSystemData(); }

    ScriptedPrompter prompter;
    CVordDoc doc;
    Zcb* table = nullptr;
    ScriptedLineQuestions questions;
};

TEST_F(MaterialTables, QuantityRuleOfThePerBasePage) {
    table->Adj.add(column("ZM1", 3, {1.5f}));
    table->Adj.add(column("J1", 2, {2.0f}));
    table->Azc.add(row("钢材", 1));
    table->SumRowQuantity(-1);
    PerBaseTable page(doc);
    EXPECT_EQ(page.cellText("数量", 0), "9.500");
    EXPECT_EQ(page.baseColumnCaptions(), (std::vector<std::string>{"ZM1|3基", "J1|2基"}));

    page.setCellText("数量", 0, "10");
    EXPECT_EQ(page.cellText("临时量", 0), "1.500");
    EXPECT_EQ(page.baseCellText(0, 0), "1.500");
    page.setBaseCellText(0, 0, "0");  // 3 x 1.5 less
    EXPECT_EQ(page.baseCellText(0, 0), "");
    EXPECT_EQ(page.cellText("数量", 0), "5.500");
    page.setCellText("临时量", 0, "2");
    EXPECT_EQ(page.cellText("数量", 0), "6.000");
    // A per-base quantity beyond a float is refused: it would be kept as infinity.
    EXPECT_TRUE(page.setBaseCellText(1, 0, "1e39").isRefused());
    EXPECT_EQ(page.baseCellText(1, 0), "2.000");
    EXPECT_EQ(page.cellText("数量", 0), "6.000");

    // A copy keeps the quantity without per-base quantities: the manual part takes it all.
    RowEngine engine(page, questions, &doc);
    engine.run(RowCommand::Copy, {0});
    EXPECT_EQ(page.cellText("数量", 1), "6.000");
    EXPECT_EQ(page.cellText("临时量", 1), "6.000");
    EXPECT_EQ(page.baseCellText(1, 1), "");
    table->SumRowQuantity(-1);  // the rule holds for both rows
    EXPECT_EQ(page.cellText("数量", 1), "6.000");
    EXPECT_EQ(page.cellText("数量", 0), "6.000");
    // An insert gives every column a 0 and leaves the next rows' quantities beside them.
    engine.run(RowCommand::InsertBefore, {0});
    EXPECT_EQ(table->Adj.at(1)->djsl, (std::vector<float>{0, 2, 0}));
    // The material selection pane appends a row with a 0 in every column.
    EXPECT_EQ(page.appendRow(row("水泥")), 3);
    EXPECT_EQ(table->Adj.at(0)->djsl.size(), 4u);
    EXPECT_EQ(page.baseCellText(0, 3), "");
    EXPECT_EQ(preselectedKind(4), MaterialTableKind::Stringing);
    EXPECT_EQ(preselectedKind(7), MaterialTableKind::Foundation);
}

TEST_F(MaterialTables, DetailsApplyWithTheConcreteConversion) {
    table->Azc.add(row("钢材"));
    table->Adj.add(column("ZM1", 1, {4.0f}));
    table->Adj.at(0)->bz = "备注";
    BaseDetails details(*table);
    RowEngine engine(details, questions, nullptr);
    engine.run(RowCommand::New, {-1});
    details.setCellText("名称", 1, "J1");
    details.setCellText("数量", 1, "1");
    details.setCellText("混凝土方量", 1, "2");
    details.setCellText("混凝土标号", 1, "C20");
    EXPECT_EQ(details.cellText("混凝土标号", 1), "C20");
    engine.run(RowCommand::Copy, {0});
    EXPECT_EQ(details.cellText("名称", 1), "ZM1(复制)");
    EXPECT_EQ(table->Adj.count(), 1);  // the table changes only on apply
    EXPECT_FALSE(doc.IsModified());

    PerBaseTable page(doc);
    ConcreteConversion conversion;  // other areas, yellow sand, 500 kg of water per m3
    page.applyBaseDetails(details.columns(), true, conversion);
    ASSERT_EQ(table->Adj.count(), 3);
    EXPECT_EQ(table->Adj.at(0)->bz, "备注");
    EXPECT_EQ(rowNames(*table), (std::vector<std::string>{"钢材", kBaseConcreteSeparator, "  基础混凝土", "水泥",
                                                          "黄沙(干中砂)", "碎石", "水"}));
    const Dj& j1 = *table->Adj.at(2);
    EXPECT_EQ(j1.djsl, (std::vector<float>{0, 0, 2, 600, 0.9f, 1.7f, 1000}));
    EXPECT_EQ(table->Adj.at(0)->djsl, (std::vector<float>{4, 0, 0, 0, 0, 0, 0}));
    const Zc& cement = *table->Azc.at(3);
    EXPECT_EQ(cement.yslb, 660);
    EXPECT_EQ(cement.sh, 5);
    EXPECT_EQ(cement.sl, 600);
    EXPECT_TRUE(doc.IsModified());

    // A second 生成基础 replaces the block; with the mix table's water the water is 360.
    conversion.water = ConcreteConversion::Water::MixTable;
    BaseDetails again(*table);
    page.applyBaseDetails(again.columns(), true, conversion);
    EXPECT_EQ(table->Azc.count(), 7);
    EXPECT_EQ(table->Adj.at(2)->djsl.back(), 360.0f);

    // Columns without volumes: the separator alone.
    BaseDetails none(*table);
    none.setCellText("混凝土方量", 2, "0");
    page.applyBaseDetails(none.columns(), true, conversion);
    EXPECT_EQ(rowNames(*table), (std::vector<std::string>{"钢材", kBaseConcreteSeparator}));
}

TEST_F(MaterialTables, DropsMatchColumnsByName) {
    // This table: columns A and C; rows r0..r2.
    table->Adj.add(column("A", 1, {1, 1, 1}));
    table->Adj.add(column("C", 1, {3, 3, 3}));
    for (const char* n : {"r0", "r1", "r2"}) table->Azc.add(row(n));
    // Dropped: columns C and B (B is new here), two rows.
    Zcb dropped;
    dropped.Adj.add(column("C", 2, {7, 8}));
    dropped.Adj.add(column("B", 5, {9, 10}));
    dropped.Azc.add(row("d0"));
    dropped.Azc.add(row("d1"));

    MaterialSummaryTable page(doc);
    DropResult r = page.dropRows(dropped, 0, false);
    EXPECT_EQ(r.firstRow, 0);
    EXPECT_EQ(r.rowCount, 2);
    EXPECT_EQ(rowNames(*table), (std::vector<std::string>{"d0", "d1", "r0", "r1", "r2"}));
    ASSERT_EQ(table->Adj.count(), 3);
    EXPECT_EQ(table->Adj.at(0)->djsl, (std::vector<float>{0, 0, 1, 1, 1}));  // A: not dropped
    EXPECT_EQ(table->Adj.at(1)->djsl, (std::vector<float>{7, 8, 3, 3, 3}));  // C by name
    EXPECT_EQ(table->Adj.at(2)->mc, "B");                                     // B added
    EXPECT_EQ(table->Adj.at(2)->js, 5);
    EXPECT_EQ(table->Adj.at(2)->djsl, (std::vector<float>{9, 10, 0, 0, 0}));
    EXPECT_TRUE(doc.IsModified());

    r = page.dropRows(dropped, kDropBelowLastRow, false);
    EXPECT_EQ(r.firstRow, 5);
    EXPECT_EQ(page.dropRows(dropped, -1, false).dropped, false);
    EXPECT_EQ(page.dropRows(dropped, -3, false).dropped, false);
}

TEST_F(MaterialTables, RowsMovedDownWithinTheTableLandWhereTheyWereDropped) {
    for (const char* n : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}) table->Azc.add(row(n));
    table->Adj.add(column("A", 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    Zcb dragged;
    dragged.Azc.add(row("5"));
    dragged.Azc.add(row("6"));
    dragged.Adj.add(column("A", 1, {5, 6}));
    MaterialSummaryTable page(doc);
    DropResult r = page.dropRows(dragged, 8, true, 5, 6);
    EXPECT_EQ(r.firstRow, 6);
    EXPECT_EQ(rowNames(*table), (std::vector<std::string>{"0", "1", "2", "3", "4", "7", "5", "6", "8", "9"}));
    EXPECT_EQ(table->Adj.at(0)->djsl, (std::vector<float>{0, 1, 2, 3, 4, 7, 5, 6, 8, 9}));
}

TEST_F(MaterialTables, SummaryEditsCalculateAndDeleteAll) {
    table->Azc.add(row("水泥"));
    table->Adj.add(column("A", 2, {1.5f}));
    MaterialSummaryTable page(doc);
    page.setCellText("数量", 0, "10");
    EXPECT_EQ(table->Azc.at(0)->sgsl, 7);
    page.setCellText("预算单价", 0, "3");
    EXPECT_EQ(table->Azc.at(0)->zj, 30);  // the cached price follows the edit
    EXPECT_EQ(page.totals().price, 30);    // and so do the totals that are saved
    // A quantity and a price of a material table may be negative: a deduction.
    EXPECT_TRUE(page.setCellText("预算单价", 0, "-3").isStored());
    EXPECT_EQ(page.totals().price, -30);
    page.setCellText("预算单价", 0, "3");
    table->Adj.at(0)->djsl[0] = 2.5f;  // changed behind the page: 计算 catches up
    EXPECT_TRUE(page.calculate(questions));
    EXPECT_EQ(page.cellText("数量", 0), "12.000");
    EXPECT_EQ(page.totals().price, 36);
    page.setCellText("运输类别", 0, "水泥");
    EXPECT_EQ(page.cellText("运输类别", 0), "水泥");
    page.setCellText("运输类别", 0, "不认识");
    EXPECT_EQ(table->Azc.at(0)->yslb, 0);

    RowEngine engine(page, questions, &doc);
    questions.answer(true);
    engine.run(RowCommand::DeleteAll, {0});
    EXPECT_EQ(table->Azc.count(), 0);
    EXPECT_EQ(table->Adj.count(), 0);
}

// A loss that is neither a number nor a kind of [材料损耗] is refused: the loss of 8 and the
// totals it makes stay, and the budget is not marked; a kind of the list gives its loss.
TEST_F(MaterialTables, ALossThatIsNoNumberIsRefusedAndTheTotalsStay) {
    g_vord_MaterialLossKeys = {"水泥"};
    g_vord_MaterialLossValues = {"5.0"};
    table->Azc.add(row("水泥"));
    MaterialSummaryTable page(doc);
    ASSERT_TRUE(page.setCellText("数量", 0, "100").isStored());
    ASSERT_TRUE(page.setCellText("预算单价", 0, "10").isStored());
    ASSERT_TRUE(page.setCellText("损耗", 0, "8").isStored());
    EXPECT_EQ(page.totals().price, 1080);  // 100 x 1.08 x 10
    doc.SetModifiedFlag(false);
    for (const char* typed : {"12abc", "nan", "１２", "木头"}) {
        SCOPED_TRACE(typed);
        const EditOutcome outcome = page.setCellText("损耗", 0, typed);
        EXPECT_TRUE(outcome.isRefused());
        EXPECT_EQ(outcome.message, "“" + std::string(typed) + "”不是数字，请输入数字。");
        EXPECT_EQ(page.cellText("损耗", 0), "8.000");
        EXPECT_EQ(page.totals().price, 1080);
    }
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(page.setCellText("损耗", 0, "水泥").isStored());
    EXPECT_EQ(page.cellText("损耗", 0), "5.000");
    EXPECT_EQ(page.totals().price, 1050);
}

TEST_F(MaterialTables, GenerationChoicesAreStoredOnlyOnOk) {
    auto t = std::make_unique<Gt>();
    t->mc = "ZM1";
    t->js = 5;
    doc.m_gtList.Agt.add(std::move(t));
    auto j = std::make_unique<Jj>();
    j->jjth = "XGU";
    j->sl = 3;
    j->dw = "串";
    doc.m_jjList.Ajj.add(std::move(j));
    table->mc = "表";
    table->lx = 3;
    auto other = doc.m_aZcb.add(std::make_unique<Zcb>());
    other->mc = "其它";
    other->lx = 9;

    EXPECT_EQ(GenerationChoices::forMaterialTables(doc).entries(), (std::vector<std::string>{"表[杆塔工程]", "其它[]"}));
    EXPECT_EQ(GenerationChoices::forMaterialKind(doc, MaterialTableKind::Fitting).entries(),
              (std::vector<std::string>{"XGU[3串]"}));
    EXPECT_TRUE(GenerationChoices::forMaterialKind(doc, MaterialTableKind::Stringing).entries().empty());

    GenerationChoices choices = GenerationChoices::forMaterialTables(doc);
    choices.setTicked(1, false);
    choices.apply(doc);
    EXPECT_EQ(table->scbj, 1);
    EXPECT_EQ(other->scbj, 0);

    // Generating tower materials twice into one table keeps the first rows.
    GenerationChoices::forMaterialKind(doc, MaterialTableKind::Tower).apply(doc);
    PerBaseTable page(doc);
    EXPECT_TRUE(page.generate(MaterialTableKind::Tower, GenerationWay::Append, questions));
    const int first = table->Azc.count();
    page.generate(MaterialTableKind::Tower, GenerationWay::Append, questions);
    EXPECT_EQ(table->Azc.at(first)->mc, kRegeneratedRowsMarker);
    EXPECT_EQ(table->Adj.count(), 2);
    EXPECT_EQ(questions.questionCount(), 0);  // appending deletes nothing: no question
    questions.answer(true);
    page.generate(MaterialTableKind::Tower, GenerationWay::Regenerate, questions);
    // Two generated blocks and their marker: nothing typed by hand is lost.
    EXPECT_EQ(questions.shown.back().text, "重新生成将删除装材表“表”现有的 " + std::to_string(2 * first + 1) +
                                               " 行，其中没有手工输入的行。\n确定要重新生成吗？");
    EXPECT_EQ(table->Azc.count(), first);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(MaterialTables, RegeneratingAsksFirstNamingTheRowsTypedByHandAndKeepsPrices) {
    auto t = std::make_unique<Gt>();
    t->mc = "ZM1";
    t->js = 5;
    t->a3f = 1000;
    t->scbj = 1;
    doc.m_gtList.Agt.add(std::move(t));
    table->mc = "杆塔材料";
    PerBaseTable page(doc);
    ASSERT_TRUE(page.generate(MaterialTableKind::Tower, GenerationWay::Regenerate, questions));  // empty: no question
    EXPECT_EQ(questions.questionCount(), 0);
    // 接地体, 塔材 A3F, 16Mn, 螺栓, 代用: the estimator prices A3F and adds two rows of his own.
    const int generated = table->Azc.count();
    int a3f = -1;
    for (int r = 0; r < generated; ++r)
        if (table->Azc.at(r)->mc == "塔材 A3F") a3f = r;
    ASSERT_GE(a3f, 0);
    page.setCellText("预算单价", a3f, "7.35");
    page.appendRow(row("螺栓 M16"));
    RowEngine(page, questions, &doc).run(RowCommand::New, {-1});
    doc.SetModifiedFlag(false);

    questions.answer(false);
    EXPECT_FALSE(page.generate(MaterialTableKind::Tower, GenerationWay::Regenerate, questions));
    ASSERT_EQ(questions.questionCount(), 1);
    EXPECT_EQ(questions.shown.back().text, "重新生成将删除装材表“杆塔材料”现有的 " + std::to_string(generated + 2) +
                                               " 行，其中 2 行是手工输入的，重新生成后不会再有。\n确定要重新生成吗？");
    EXPECT_EQ(table->Azc.count(), generated + 2);  // Cancel: nothing changed
    EXPECT_FALSE(doc.IsModified());

    questions.answer(true);
    EXPECT_TRUE(page.generate(MaterialTableKind::Tower, GenerationWay::Regenerate, questions));
    EXPECT_EQ(table->Azc.count(), generated);
    // The A3F row keeps its price: 5 x 1000 kg + 0.5 % = 5025 kg x 7.35 = 36933.75.
    EXPECT_EQ(page.cellText("预算单价", a3f), "7.350");
    EXPECT_EQ(page.cellText("总价", a3f), "36934");
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(MaterialTables, NewNumbersOfBasesReachTheSavedAndExportedTotals) {
    table->Azc.add(row("塔材"));
    table->Azc.at(0)->ysdj = 7.5;
    table->Adj.add(column("ZM1", 7, {100.0f}));
    table->CalcTotals();
    ASSERT_EQ(table->zcje, 5250);  // 7 x 100 kg x 7.5

    // 设置单基名称及数量: 基数 7 -> 8. Counts refuse negatives and fractions.
    BaseDetails details(*table);
    EXPECT_EQ(details.setCellText("数量", 0, "-8").message, "“-8”是负数，请输入 0 或正数。");
    EXPECT_EQ(details.setCellText("数量", 0, "7.5").message, "“7.5”不是整数，请输入整数。");
    ASSERT_TRUE(details.setCellText("数量", 0, "8").isStored());
    PerBaseTable page(doc);
    page.applyBaseDetails(details.columns(), false, std::nullopt);
    EXPECT_EQ(page.cellText("总价", 0), "6000");  // 8 x 100 kg x 7.5: what the page shows
    EXPECT_EQ(MaterialSummaryTable(doc).totals().price, 6000);

    // The saved budget holds the same figures.
    Archive out = Archive::forStoring();
    doc.Serialize(out);
    CVordDoc saved;
    Archive in = Archive::forLoading(out.bytes());
    saved.Serialize(in);
    ASSERT_EQ(saved.m_aZcb.count(), 1);
    EXPECT_EQ(saved.m_aZcb.at(0)->Azc.at(0)->zj, 6000);
    EXPECT_EQ(saved.m_aZcb.at(0)->zcje, 6000);
    // And so does the exported table.
    std::string error;
    std::unique_ptr<Zcb> exported = decodeZcb(encodeZcb(*table), &error);
    ASSERT_TRUE(exported) << error;
    EXPECT_EQ(exported->Azc.at(0)->zj, 6000);
    EXPECT_EQ(exported->zcje, 6000);
}

// ---------------------------------------------------------------- the .zcb file

class ZcbFiles : public MaterialTables {
protected:
    void SetUp() override {
        MaterialTables::SetUp();
        folder = std::filesystem::temp_directory_path() / ("lumo-zcb-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        MaterialTables::TearDown();
    }
    std::string path(const char* name) { return (folder / name).string(); }
    std::filesystem::path folder;
};

TEST_F(ZcbFiles, ExportThenImportGivesTheSameTableWithAFreshId) {
    table->mc = "基础材料";
    table->lx = 2;
    table->zcje = 1234;
    table->Azc.add(row("钢材", 1.5));
    table->Adj.add(column("ZM1", 3, {2.5f}));
    doc.m_nNextZcbId = 1;  // behind the table's id: the import still takes a new one

    std::string error;
    ASSERT_TRUE(exportZcbFile(*table, path("a.zcb"), &error)) << error;
    Zcb* first = importZcbFile(doc, path("a.zcb"), &error);
    Zcb* second = importZcbFile(doc, path("a.zcb"), &error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_EQ(first->id, 2);
    EXPECT_EQ(second->id, 3);
    EXPECT_EQ(doc.m_aZcb.count(), 3);
    first->id = table->id;
    EXPECT_EQ(encodeZcb(*first), encodeZcb(*table));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ZcbFiles, ForeignShortAndOddFilesAreRefused) {
    table->Azc.add(row("钢材"));
    table->Adj.add(column("ZM1", 3, {2.5f}));
    const std::string bytes = encodeZcb(*table);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut short", bytes.substr(0, bytes.size() - 3)},
        {"junk after the table", bytes + "junk"},
        {"a budget or text file", "[电压]\r\n10=10\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path("x.zcb"), std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_EQ(importZcbFile(doc, path("x.zcb"), &error), nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(doc.m_aZcb.count(), 1);
    }
    std::string error;
    EXPECT_EQ(importZcbFile(doc, path("missing.zcb"), &error), nullptr);
    EXPECT_EQ(importZcbFile(doc, folder.string(), &error), nullptr);  // a folder
    EXPECT_FALSE(doc.IsModified());

    // A column shorter than the rows (as other programs wrote them) is padded with 0s.
    table->Adj.at(0)->djsl.clear();
    std::unique_ptr<Zcb> read = decodeZcb(encodeZcb(*table), &error);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Adj.at(0)->djsl, (std::vector<float>{0}));
}

TEST_F(ZcbFiles, ProposedFileNames) {
    std::string long70(70, 'a');
    std::string chinese;
    for (int i = 0; i < 40; ++i) chinese += "材";  // 2 GBK bytes each
    struct Case {
        std::string name;
        std::string proposed;
    } cases[] = {
        {"  基础材料 \t", "基础材料"},
        {"../etc/passwd", "__etc_passwd"},
        {"a\\b", "a_b"},
        {" . ", "_"},
        {long70, std::string(64, 'a')},
        {"x" + chinese, "x" + chinese.substr(0, 31 * 3)},  // 1 + 31 x 2 = 63 bytes: no half character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(proposedZcbFileName(c.name), c.proposed) << c.name;
        EXPECT_LE(gbkLength(proposedZcbFileName(c.name)), 64u);
    }
}

TEST_F(ZcbFiles, AFailedExportKeepsTheOldFile) {
    std::ofstream(path("old.zcb"), std::ios::binary) << "old";
    std::string error;
    EXPECT_FALSE(exportZcbFile(*table, (folder / "no-such-folder" / "t.zcb").string(), &error));
    EXPECT_FALSE(error.empty());
    std::ifstream in(path("old.zcb"), std::ios::binary);
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(old, "old");
}

}  // namespace
}  // namespace lumo::line
