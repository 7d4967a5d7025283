/*
 * Checks how the program's system data files become the process-wide `g_...` lists, and how the
 * look-up functions read those lists. Most tests write small `sysdata` files into temporary
 * folders, call `LoadSystemData` with a `ScriptedPrompter` that records the messages, and then
 * compare both the messages and the lists. The look-up test fills the lists by hand, and the last
 * test loads the data found under `GetAppDir()` and checks that its sections agree with each
 * other. Since the lists are shared by the whole process, a test has to load or fill them before
 * it looks anything up, and the fixture clears them around each test.
 */
#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "model/tests/ReadOnlyFile.h"
#include "model/tests/TempFolder.h"
#include "model/Expression.h"
#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "model/ScriptedPrompter.h"
#include "model/SystemData.h"
#include "model/Text.h"

namespace lumo {
namespace {

using testing::TempFolder;
using testing::writeFile;

class SystemDataTest : public ::testing::Test {
protected:
    // Cleared here as well as in TearDown, so a test does not depend on what code outside this
    // fixture left in the lists.
    void SetUp() override { ClearSystemData(); }
    void TearDown() override { ClearSystemData(); }
};

TEST_F(SystemDataTest, FieldsAndLookups) {
    // The five soil lists are parallel: index 0 is soil "1" in all of them. The space in " 5" is
    // deliberate, as soil codes are matched as text: `GetSoilMargin(5)` finds nothing and gives
    // 0.00, not the 0.9 beside it, while `GetSoilMargin(3)` takes index 2 and gives 0.10.
    g_vord_SoilField1 = {"1", " 5", "3"};
    g_vord_SoilField2 = {"0.2", "0.9", "0.1"};
    g_vord_SoilField3 = {"0.30", "0", "0.10"};
    g_vord_SoilField4 = {"0.45", "0", "0.20"};
    g_vord_SoilField5 = {"0.60", "0", "0.30"};
    g_vord_TransportClassKeys = {"塔材", "螺栓"};
    g_vord_TransportClassField1 = {"510", "520"};
    g_vord_MaterialLossKeys = {"导线", "Steel"};
    g_vord_MaterialLossValues = {"1.4", "0.5"};
    g_ysdata_AdjustOptionKeys = {"不调整", "调整"};
    g_ysdata_AdjustOptionValues = {"0", "1"};
    // List indexes count from 0 and fields from 1, so index 0, field 4 is "0.86". Unlike the soil
    // codes, the code here is read as a number, so " 2" with its space still answers to code 2.
    const StringList grades = {"1,0.326,0.47,0.86,0.18", " 2,0.376", "x,9"};
    // "a" and "A" differ only by case, which would show a look-up that ignores it. `shortValues`
    // is one entry short: lists of unequal length find nothing at all, even for "a", whose value
    // at index 0 does exist.
    const StringList keys = {"a", "b", "A"}, values = {"1", "2", "3"}, shortValues = {"1", "2"};

    // The calls run while this table is being built, so the global lists above must be filled
    // first. Numbers are formatted to text so that one comparison serves every case; the decimals
    // chosen decide how closely a number is checked.
    struct Case {
        const char* what;
        std::string got, expected;
    } cases[] = {
        {"a value without a comma is its own field 1", GetStringField("abc", 1), "abc"},
        {"field 2 of two", GetStringField("a,b", 2), "b"},
        {"field 3 of two is empty", GetStringField("a,b", 3), ""},
        {"a trailing comma makes an empty last field", GetStringField("a,b,", 3), ""},
        {"fields are not trimmed", GetStringField("a, b ,c", 2), " b "},
        {"field 0 is empty", GetStringField("a,b", 0), ""},
        {"list field", GetListField(grades, 0, 4), "0.86"},
        {"list index past the end", GetListField(grades, 3, 1), ""},
        {"negative list index", GetListField(grades, -1, 1), ""},
        {"look-up by key", LookupValue(keys, values, "b"), "2"},
        {"look-up keys are case-sensitive", LookupValue(keys, values, "A"), "3"},
        {"look-up of a missing key", LookupValue(keys, values, "c"), ""},
        {"fewer values than keys find nothing", LookupValue(keys, shortValues, "a"), ""},
        {"look-up by value", LookupKey(keys, values, "2"), "b"},
        {"fewer keys than values find nothing", LookupKey(shortValues, values, "1"), ""},
        {"empty lists find nothing", LookupValue({}, {}, ""), ""},
        {"code field", formatFixed(LookupCodeField(grades, 1, 2), 3), "0.326"},
        {"code field 1 is read as atoi does", formatFixed(LookupCodeField(grades, 2, 2), 3), "0.376"},
        {"missing code", formatFixed(LookupCodeField(grades, 4, 2), 3), "0.000"},
        {"soil margin", formatFixed(GetSoilMargin(3), 2), "0.10"},
        {"a soil code written with a space is not found", formatFixed(GetSoilMargin(5), 2), "0.00"},
        {"slope up to 2", formatFixed(GetSoilSlope(1, 2.0), 2), "0.30"},
        {"slope above 2 up to 3.5", formatFixed(GetSoilSlope(1, 2.01), 2), "0.45"},
        {"slope at 3.5", formatFixed(GetSoilSlope(1, 3.5), 2), "0.45"},
        {"slope above 3.5", formatFixed(GetSoilSlope(1, 3.51), 2), "0.60"},
        {"material loss", formatFixed(GetMaterialLoss("导线"), 1), "1.4"},
        {"material loss is case-sensitive", formatFixed(GetMaterialLoss("steel"), 1), "0.0"},
        {"transport class code", formatInt(GetTransportClassCode("螺栓")), "520"},
        {"missing transport class", formatInt(GetTransportClassCode("水")), "0"},
        {"transport class name", GetTransportClassName(510), "塔材"},
        {"missing transport class code", GetTransportClassName(440), ""},
        {"adjust option", GetAdjustOptionName(1), "调整"},
    };
    // EXPECT rather than ASSERT, so one failing case does not hide the rest; `what` tells which
    // one it was.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

// A program folder whose sysdata files are written from UTF-8 texts (a null text puts a
// folder where the file should be, so that it cannot be read).
void writeSystemData(const TempFolder& folder, const std::vector<std::pair<const char*, const char*>>& files) {
    std::filesystem::create_directory(folder.path() / "sysdata");
    for (const auto& [name, text] : files) {
        std::string path = folder.file(std::string("sysdata/") + name);
        if (text) {
            // The texts are put on disk as GBK, while the tests compare the loaded lists with
            // UTF-8 literals, so the reader's conversion is tested along with its parsing.
            writeFile(path, utf8ToGbk(text));
        } else {
            // A folder cannot be read as a file even by root, whom permission bits would not stop.
            // It also occupies the name, so this is the unreadable case and not the missing one,
            // where the loader makes an empty file.
            std::filesystem::create_directory(path);
        }
    }
}

TEST_F(SystemDataTest, ReportsEachUnreadableFileInReadingOrder) {
    TempFolder folder;
    // The reverse of the reading order expected below, so the order of the messages cannot come
    // from the order in which the entries were made.
    const char* names[] = {"vord.dat", "filek.dat", "bl.dat", "sysset.dat",
                           "report.dat", "Grid.dat", "xl2001.dat", "ysdata.dat"};
    std::vector<std::pair<const char*, const char*>> files;
    for (const char* name : names) files.emplace_back(name, nullptr);
    writeSystemData(folder, files);
    ScriptedPrompter prompter;
    LoadSystemData(folder.path().string(), prompter);
    std::vector<std::string> shown;
    for (const auto& m : prompter.shown) shown.push_back(m.text);
    // Comparing the whole list checks order, wording and number at once: eight unreadable entries
    // give seven messages. Only some of the texts carry the `\sysdata\` prefix, and the comparison
    // is exact.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "can not open the ysdata.dat", "can not open the \\sysdata\\xl2001.dat",
                         "can not open the Grid.dat", "can not open the \\sysdata\\report.dat",
                         "can not open the \\sysdata\\sysset.dat", "can not open the \\sysdata\\filek.dat",
                         "can not open the \\sysdata\\vord.dat"}));  // bl.dat has no message
}

TEST_F(SystemDataTest, FillsTheListsAndCreatesMissingFiles) {
    TempFolder folder;
    // `report.dat`, `filek.dat` and `bl.dat` are left out on purpose: they are missing, not
    // unreadable, and must be created without a message. Only the folder in place of `xl2001.dat`
    // is reported.
    writeSystemData(folder,
                    {{"ysdata.dat", "[计量单位]\r\nm\r\nkg\r\n[调整选项]\r\n不调整=0\r\n调整=1\r\n"},
                     {"xl2001.dat", nullptr},
                     {"Grid.dat", "[表格布局]\r\n序号=30,2,2,1,#,,1\r\n标题名称=120,0,2,1,标题名称,textbox,0\r\n"},
                     {"sysset.dat", "[缺省目录]\r\n预算=/home/estimator/预算\r\n"
                                    "[系统目录]\r\n杆塔库=\\sysdata\\杆塔\r\n预算=\\budget\r\n"},
                     {"vord.dat", "[土质]\r\n普通土=1,0.2,0.3,0.45,0.6\r\n坚土=2,0.2 ;short\r\n"
                                  "[运输类别]\r\n水泥=660,1.01\r\n"}});
    ScriptedPrompter prompter;
    LoadSystemData(folder.path().string(), prompter);
    // ASSERT, because the next line reads the first message and would go past the end of an empty
    // list.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "can not open the \\sysdata\\xl2001.dat");

    // Lines without "=" are keys as a whole; in the next section the part after "=" becomes the
    // value.
    EXPECT_EQ(g_ysdata_UnitKeys, (StringList{"m", "kg"}));
    EXPECT_EQ(g_ysdata_AdjustOptionValues, (StringList{"0", "1"}));
    // Field lists stay parallel to the keys: a short value gives empty fields.
    EXPECT_EQ(g_vord_SoilKeys, (StringList{"普通土", "坚土"}));
    // Values are split at commas alone: "2,0.2 ;short" has the second field "0.2 ;short", so
    // neither the space nor the semicolon ends it. With no fifth field, the list still gets an
    // empty entry, which keeps index 1 pointing at the same soil.
    EXPECT_EQ(g_vord_SoilField2, (StringList{"0.2", "0.2 ;short"}));
    EXPECT_EQ(g_vord_SoilField5, (StringList{"0.6", ""}));
    EXPECT_EQ(GetTransportClassName(660), "水泥");
    ASSERT_EQ(g_grid_LayoutCatalog.Alayout.count(), 2);
    // Index 1 is the second row, and `sjl` comes from the fifth field of its value; the first row
    // has "#" there.
    EXPECT_EQ(g_grid_LayoutCatalog.Alayout.at(1)->sjl, "标题名称");
    EXPECT_EQ(g_grid_LayoutCatalog.btgd, 26);
    // A user's folder wins; otherwise the program folder joined with the system folder.
    EXPECT_EQ(g_sysset_BudgetDir, "/home/estimator/预算");
    // The file writes the folder with backslashes and a leading one; it is still taken as relative
    // to the program folder and comes out with this system's separators.
    EXPECT_EQ(g_sysset_TowerLibDir, (folder.path() / "sysdata" / "杆塔").string());
    // The notes folder has no entry in either section, and falls back to the program folder
    // itself. The test of the shipped data relies on this to notice a missing entry.
    EXPECT_EQ(g_sysset_NotesDir, folder.path().string());
    // The files that were missing now exist, empty.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / "sysdata" / "filek.dat"));
    // `file_size` throws when the file does not exist, so this line checks both that `bl.dat` was
    // created and that it is empty.
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "sysdata" / "bl.dat"), 0u);

    ScriptedPrompter again;
    LoadSystemData(folder.path().string(), again);  // loading again does not add up
    // Nothing clears the lists between the two loads, so the load itself must replace them;
    // appending would give four units.
    EXPECT_EQ(g_ysdata_UnitKeys.size(), 2u);
    EXPECT_EQ(g_grid_LayoutCatalog.Alayout.count(), 2);
}

TEST_F(SystemDataTest, AnInstalledProgramReadsTheUsersFilesAfterItsOwnAndCreatesNothing) {
    TempFolder program;
    TempFolder user;
    // `sysset.dat` and `filek.dat` are in both folders, to show how they combine, while
    // `ysdata.dat` is only here: a file found in one of the two folders is enough to avoid a
    // message.
    writeSystemData(program, {{"ysdata.dat", "[计量单位]\r\nm\r\n"},
                              {"sysset.dat", "[系统目录]\r\n预算=\\budget\r\n杆塔库=\\towers\r\n"},
                              {"filek.dat", "[Templet]\r\nA=A.lmt\r\n"}});
    writeSystemData(user, {{"sysset.dat", "[缺省目录]\r\n预算=/home/estimator/预算\r\n"},
                           {"filek.dat", "[Templet]\r\nB=B.lmt\r\n"}});
    ScriptedPrompter prompter;
    LoadSystemData(program.path().string(), user.path().string(), prompter);

    // Every file missing from both folders is reported, and loading goes on past it.
    std::vector<std::string> shown;
    for (const auto& m : prompter.shown) shown.push_back(m.text);
    // `bl.dat` is in neither folder too, but has no message of its own.
    EXPECT_EQ(shown, (std::vector<std::string>{"can not open the \\sysdata\\xl2001.dat", "can not open the Grid.dat",
                                               "can not open the \\sysdata\\report.dat",
                                               "can not open the \\sysdata\\vord.dat"}));
    EXPECT_EQ(g_ysdata_UnitKeys, StringList{"m"});
    // "A" before "B" shows that the user's entries are added after the program's and do not
    // replace them.
    EXPECT_EQ(g_filek_TempletKeys, (StringList{"A", "B"}));
    EXPECT_EQ(g_sysset_BudgetDir, "/home/estimator/预算");
    // A system folder is joined with the program folder, not the user's, even when a user folder
    // is given.
    EXPECT_EQ(g_sysset_TowerLibDir, (program.path() / "towers").string());
    // `vord.dat` stands for the missing files: the call with a single folder would have created
    // it, the call with two must leave both folders as they were.
    EXPECT_FALSE(std::filesystem::exists(program.path() / "sysdata" / "vord.dat"));
    EXPECT_FALSE(std::filesystem::exists(user.path() / "sysdata" / "vord.dat"));
}

TEST_F(SystemDataTest, AnInstalledProgramFindsItsDataUnderShare) {
    TempFolder prefix;
    std::filesystem::create_directories(prefix.path() / "bin");
    const std::string bin = (prefix.path() / "bin").string();
    EXPECT_EQ(ProgramDataDir(bin), bin);  // no data anywhere: the program's own folder
    std::filesystem::create_directories(prefix.path() / "share" / "lumo" / "sysdata");
    EXPECT_EQ(ProgramDataDir(bin), (prefix.path() / "share" / "lumo").string());
    // Made last, so that both places now hold data and the answer shows which one wins. Each call
    // has to look at the disk again, as the same `bin` gives different answers in the course of
    // this test.
    std::filesystem::create_directories(prefix.path() / "bin" / "sysdata");
    EXPECT_EQ(ProgramDataDir(bin), bin);  // a build keeps its data beside the program
}

// ---------------------------------------------------------------- the data that ships

std::set<std::string> codes(const StringList& list) {
    // The first field of each value, as a set: duplicates fall together and order is lost, so
    // comparing two of these says which codes exist, not how many entries have them.
    std::set<std::string> out;
    for (const auto& v : list) out.insert(GetStringField(v, 1));
    return out;
}

std::size_t fieldCount(const std::string& value) {
    // Counts as `GetStringField` does: "a,b" has 2 fields, "a,b," has 3 with the last one empty,
    // and an empty text has 1.
    return static_cast<std::size_t>(std::count(value.begin(), value.end(), ',')) + 1;
}

TEST_F(SystemDataTest, ShippedDataIsCompleteAndCoherent) {
    ScriptedPrompter prompter;
    LoadSystemData(GetAppDir(), prompter);
    // No message does not yet mean complete data: this call creates a missing file empty and says
    // nothing, and `bl.dat` is never reported. The checks for empty lists below catch those cases
    // for the sections they name.
    EXPECT_TRUE(prompter.shown.empty());

    const std::vector<std::pair<const char*, const StringList*>> needed = {
        {"计量单位", &g_ysdata_UnitKeys},          {"序号", &g_ysdata_SeqNoKeys},
        {"调整选项", &g_ysdata_AdjustOptionKeys},  {"项目属性", &g_ysdata_ItemAttrKeys},
        {"设备类型", &g_ysdata_EquipTypeKeys},     {"定额类别", &g_ysdata_NormCategoryKeys},
        {"定额类别列表", &g_ysdata_NormCategoryListKeys}, {"费率方案", &g_ysdata_RateSchemeKeys},
        {"归类标记", &g_ysdata_ClassMarkKeys},     {"文档类型", &g_ysdata_DocTypeKeys},
        {"对齐方式", &g_ysdata_AlignmentKeys},     {"编辑类型", &g_ysdata_EditTypeKeys},
        {"混凝土标号", &g_xl2001_ConcreteGradeKeys}, {"砂浆标号", &g_xl2001_MortarGradeKeys},
        {"导线型号", &g_xl2001_ConductorModelKeys}, {"地线型号", &g_xl2001_GroundWireModelKeys},
        {"圆钢", &g_xl2001_RoundSteelKeys},        {"Report", &g_report_ReportKeys},
        {"页码", &g_report_PageNoKeys},            {"工程项目", &g_bl_ProjectKeys},
        {"单位工程", &g_bl_UnitProjectKeys},       {"电压", &g_vord_VoltageKeys},
        {"回路数", &g_vord_CircuitCountKeys},      {"连接方式", &g_vord_ConnectionKeys},
        {"分裂数", &g_vord_BundleCountKeys},       {"放线方式", &g_vord_StringingMethodKeys},
        {"地线类型", &g_vord_GroundWireTypeKeys},  {"地线根数", &g_vord_GroundWireCountKeys},
        {"耦合屏蔽线截面", &g_vord_ShieldWireSectionKeys}, {"组立形式", &g_vord_ErectionMethodKeys},
        {"杆型", &g_vord_PoleTypeKeys},            {"钢环焊接", &g_vord_RingWeldingKeys},
        {"钢环直径", &g_vord_RingDiameterKeys},    {"封头尺寸", &g_vord_EndCapSizeKeys},
        {"接地方式", &g_vord_GroundingMethodKeys}, {"接地土质", &g_vord_GroundingSoilKeys},
        {"基础类型", &g_vord_FoundationTypeKeys},  {"尖峰基面土质", &g_vord_PeakBaseSoilKeys},
        {"垫层类型", &g_vord_CushionTypeKeys},     {"装材类别", &g_vord_MaterialClassKeys},
        {"运输类别", &g_vord_TransportClassKeys},  {"拉线连接", &g_vord_GuyConnectionKeys},
        {"拉线棒防腐", &g_vord_GuyRodCoatingKeys}, {"计算类型", &g_vord_CalcTypeKeys},
        {"方量类型", &g_vord_VolumeTypeKeys},      {"地形系数", &g_vord_TerrainKeys},
        {"材料损耗", &g_vord_MaterialLossKeys},    {"土质", &g_vord_SoilKeys},
        {"构件类型", &g_vord_ComponentTypeKeys},
    };
    for (const auto& [section, list] : needed) EXPECT_FALSE(list->empty()) << "[" << section << "] is empty";

    // Values with the number of fields their readers take.
    const std::vector<std::tuple<const char*, const StringList*, std::size_t>> shapes = {
        {"混凝土标号", &g_xl2001_ConcreteGradeValues, 5}, {"砂浆标号", &g_xl2001_MortarGradeValues, 4},
        {"导线型号", &g_xl2001_ConductorModelValues, 3}, {"地线型号", &g_xl2001_GroundWireModelValues, 3},
        {"方量类型", &g_vord_VolumeTypeValues, 7},       {"地形系数", &g_vord_TerrainValues, 7},
        {"垫层类型", &g_vord_CushionTypeValues, 2},
    };
    // The count must match exactly, so a surplus comma fails as well as a lacking field.
    for (const auto& [section, values, fields] : shapes)
        for (const auto& v : *values) EXPECT_EQ(fieldCount(v), fields) << "[" << section << "] " << v;
    // Short values load as empty fields, so a filled fifth field means that the value had all
    // five. `GetSoilSlope` takes this one for values above 3.5.
    for (std::size_t i = 0; i < g_vord_SoilKeys.size(); ++i) EXPECT_NE(g_vord_SoilField5[i], "") << g_vord_SoilKeys[i];
    for (std::size_t i = 0; i < g_vord_CalcTypeKeys.size(); ++i) EXPECT_NE(g_vord_CalcTypeField2[i], "");
    for (const auto& v : g_vord_TransportClassField2) EXPECT_GT(parseDouble(v), 0.0);

    // The codes other data and the program rely on are there.
    const std::set<std::string> transport = codes(g_vord_TransportClassField1);
    for (const char* code : {"440", "660", "620", "630", "650", "670", "510", "520", "352", "341"})
        EXPECT_TRUE(transport.count(code)) << "transport class " << code;
    const std::set<std::string> calcTypes = codes(g_vord_CalcTypeField1);
    EXPECT_TRUE(calcTypes.count("3")) << "the grounding trench";
    // The second field of a volume type is the code of a calculation type, so removing or
    // renumbering an entry there can break this section.
    for (const auto& v : g_vord_VolumeTypeValues) EXPECT_TRUE(calcTypes.count(GetStringField(v, 2))) << v;
    const std::set<std::string> soils = codes(g_vord_SoilField1);
    // These values are compared as text with the soil codes; a stray space would count as an
    // unknown soil.
    for (const auto& v : g_vord_GroundingSoilValues) EXPECT_TRUE(soils.count(v)) << "grounding soil " << v;
    for (const auto& v : g_vord_PeakBaseSoilValues) EXPECT_TRUE(soils.count(v)) << "peak and base soil " << v;
    // Every earthwork formula evaluates over the variables of the volume computation, and
    // the sloped square pit without slope is the plain box.
    for (std::size_t i = 0; i < g_vord_CalcTypeField2.size(); ++i) {
        // A new object for each formula, so that neither variables nor an error carry over from
        // the one before.
        Expression e;
        // The values fit together as one pit: `a` = 2.0 + 2 × 0.2 = 2.4 and `b` = 1.5 + 2 × 0.2 =
        // 1.9 from `l`, `w` and `czyd`; `a1` = 2.4 + 2 × 0.3 × 2.5 = 3.9 and `b1` = 1.9 + 1.5 =
        // 3.4 from `bpxs` and `h`. Changing one means working out the others again.
        for (const auto& [name, v] : std::vector<std::pair<const char*, double>>{
                 {"czyd", 0.2}, {"bpxs", 0.3}, {"l", 2.0}, {"w", 1.5}, {"h", 2.5}, {"a", 2.4}, {"b", 1.9},
                 {"a1", 3.9}, {"b1", 3.4}})
            e.SetVariable(name, v);
        e.SetExpression(g_vord_CalcTypeField2[i]);
        EXPECT_GT(e.Evaluate(), 0.0) << g_vord_CalcTypeKeys[i];
        // Asked after `Evaluate`, so that an error met while evaluating is seen too, and the
        // message names the formula at fault.
        EXPECT_EQ(e.GetErrorFlag(), 0) << g_vord_CalcTypeKeys[i] << ": " << e.GetMessage();
    }
    Expression pit;
    for (const auto& [name, v] :
         std::vector<std::pair<const char*, double>>{{"a", 2.0}, {"b", 1.5}, {"a1", 2.0}, {"b1", 1.5}, {"h", 2.0}})
        pit.SetVariable(name, v);
    // The code list serves as keys and the formula list as values, which works only while both
    // have the same length. With `a1` = `a` and `b1` = `b` the sides are upright, so the volume is
    // 2.0 × 1.5 × 2.0 = 6.
    pit.SetExpression(LookupValue(g_vord_CalcTypeField1, g_vord_CalcTypeField2, "1"));
    EXPECT_EQ(formatFixed(pit.Evaluate(), 6), "6.000000");

    // These sets are compared whole: a new code in the data fails here until it is added to the
    // list, unlike the checks above, which allow further codes.
    EXPECT_EQ(codes(g_vord_CushionTypeValues), (std::set<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(codes(g_vord_ComponentTypeValues), (std::set<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(codes(g_ysdata_ItemAttrValues), (std::set<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(codes(g_ysdata_EquipTypeValues), (std::set<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(g_ysdata_AlignmentValues, (StringList{"0", "1", "2"}));
    // Spelling and order are both compared, so "buttom" has to stay as the data has it.
    EXPECT_EQ(g_ysdata_EditTypeKeys, (StringList{"textbox", "listbox", "list", "checkbox", "check", "buttom"}));
    // Here the keys themselves, not their values, must read as positive numbers; the same holds
    // for the bundle counts.
    for (const auto& key : g_vord_VoltageKeys) EXPECT_GT(parseInt(key), 0) << "voltage " << key;
    for (const auto& key : g_vord_BundleCountKeys) EXPECT_GT(parseInt(key), 0) << "bundle " << key;
    // `LookupValue` returns an empty text for a missing key, so this fails for a category without
    // an entry and also for one whose value is empty.
    for (const auto& key : g_ysdata_NormCategoryListKeys)
        EXPECT_NE(LookupValue(g_ysdata_NormCategoryKeys, g_ysdata_NormCategoryValues, key), "") << key;
    // The defaults of new records name entries that exist.
    const std::vector<std::pair<const StringList*, const char*>> defaults = {
        {&g_vord_CircuitCountValues, "1"}, {&g_vord_ConnectionValues, "2"}, {&g_vord_StringingMethodValues, "1"},
        {&g_vord_GroundWireTypeValues, "1"}, {&g_vord_GroundWireCountValues, "2"},
        {&g_vord_GroundingMethodValues, "3"}, {&g_vord_GroundingSoilValues, "1"}, {&g_vord_RingWeldingValues, "2"},
        {&g_vord_RingDiameterValues, "2"}, {&g_vord_EndCapSizeValues, "1"}, {&g_vord_GuyConnectionValues, "1"},
    };
    for (const auto& [values, code] : defaults) EXPECT_TRUE(codes(*values).count(code)) << code;

    // The 33 variable suffixes of the project calculation, and every report kind.
    EXPECT_EQ(g_bl_ProjectKeys.size(), 33u);
    // Kinds are compared as text, hence `formatInt` below. Kinds beyond those listed are allowed.
    std::set<std::string> kinds(g_report_ReportField1.begin(), g_report_ReportField1.end());
    for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 100})
        EXPECT_TRUE(kinds.count(formatInt(kind))) << "report kind " << kind;
    for (const auto& file : g_report_ReportField2) EXPECT_NE(file, "");

    // A folder that `sysset.dat` does not name falls back to the program folder, so being equal to
    // it means that the entry is missing. Whether the folder exists is not checked.
    for (const std::string* folder : {&g_sysset_TowerLibDir, &g_sysset_FeeLibDir, &g_sysset_MaterialLibDir,
                                      &g_sysset_EarthworkDir, &g_sysset_TransportDir, &g_sysset_BudgetDir,
                                      &g_sysset_NotesDir})
        EXPECT_NE(*folder, GetAppDir());
    // Needed before the loop, which would pass without checking anything on an empty catalog.
    EXPECT_GT(g_grid_LayoutCatalog.Alayout.count(), 0);
    g_grid_LayoutCatalog.Alayout.forEach([](const GridLayout& l) { EXPECT_NE(l.sjl, "") << l.bt; });
}

}  // namespace
}  // namespace lumo
