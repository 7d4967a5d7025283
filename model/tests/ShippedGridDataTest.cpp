// The grid settings that ship in sysdata/Grid.dat, read through the program's own reader:
// every grid a new budget builds must carry the data-column keys that its window
// recognises, edited the way that window edits them, and the property grids of the norm
// editor pane and the line information form must name only fields those windows know.
//
// The tables below are what the windows know: they are written from the windows'
// behaviour, not copied from the data file, so a typo or a missing column in the file
// shows here.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/GridSet.h"
#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "model/ScriptedPrompter.h"
#include "model/SettingsFile.h"
#include "model/SystemData.h"

namespace lumo {
namespace {

// How a window treats a column.
enum class Edit {
    // mismatch() turns each of these into a demand on two settings of a layout, its editor kind
    // bjlx and its read-only flag zd. A new value needs a case there, or columns marked with it
    // pass whatever the data file says.
    Row,       // the row number: never edited
    Text,      // typed text or number
    Pick,      // a name chosen from a lookup list (list or listbox)
    Typed,     // typed text that a pick list helps with (listbox)
    Check,     // a flag shown as a check box
    Computed,  // shown only: read-only
    Formula,   // typed, with a button that opens the formula editor
    Dialog,    // read-only amount whose button opens the formula editor
    Open,      // the window leaves it open
};

// The key is compared with a layout's data column (sjl), not with its caption, so a caption may be
// reworded in the data file without touching these tables.
struct Column {
    std::string key;
    Edit edit;
};

// The id is the grid's key in the 表格 section of Grid.dat, and the section name is both where its
// columns are listed and the last field of its settings. The first entry of columns must be the
// row number, since the key test compares it with the layout at position 0.
struct WindowGrid {
    int id;
    const char* section;
    std::vector<Column> columns;
};

// Shared by grids 3, 5 and 7, so a change here is demanded of all three sections at once. Only
// grid 5 passes true and gets the two check boxes more.
std::vector<Column> materialColumns(bool towerFlags) {
    std::vector<Column> c = {
        {"#", Edit::Row},         {"编码", Edit::Text},     {"名称", Edit::Text},      {"单位", Edit::Text},
        {"公式", Edit::Computed}, {"数量", Edit::Text},     {"损耗", Edit::Typed},     {"预算单价", Edit::Text},
        {"装材系数", Edit::Text}, {"单重", Edit::Text},     {"运输类别", Edit::Pick},  {"装材类别", Edit::Pick},
        {"原价", Edit::Text},     {"市场价", Edit::Text},   {"加损数量", Edit::Computed}, {"总价", Edit::Computed},
        {"总重", Edit::Computed}, {"材差", Edit::Computed},
    };
    if (towerFlags) {
        c.push_back({"甲供", Edit::Check});
        c.push_back({"杆重", Edit::Check});
    }
    return c;
}

// The grids stand in the order of the 表格 section, because the first test pairs the two lists by
// position: a grid inserted in the wrong place fails there even with the right id. Within a grid
// only the place of the first column counts, as the others are looked up by key.
std::vector<WindowGrid> windowGrids() {
    const std::vector<const char*> terrains = {"丘陵", "山地", "高山", "泥沼", "河网"};
    std::vector<Column> terrain = {{"#", Edit::Row}, {"序号", Edit::Text}, {"名称", Edit::Text}};
    // The keys are put together as prefix and terrain, such as 增加系数丘陵 and 比例丘陵. With the 3 leading
    // columns, 2 x 5 typed ones here, 5 computed ones and the total, the terrain grid has 19
    // columns.
    for (const char* prefix : {"增加系数", "比例"})
        for (const char* t : terrains) terrain.push_back({std::string(prefix) + t, Edit::Text});
    for (const char* t : terrains) terrain.push_back({std::string("调整系数") + t, Edit::Computed});
    terrain.push_back({"调整系数合计", Edit::Computed});

    // The grid has 24 columns: 6 here, one typed quantity for each of 7 kinds of work, and 11 for
    // the total, the weights, and the distance and load of each means of transport. The distances
    // are typed and the loads computed.
    std::vector<Column> transport = {{"#", Edit::Row},       {"自动生成", Edit::Check}, {"材料站", Edit::Text},
                                     {"ID", Edit::Computed}, {"装材类别", Edit::Typed}, {"单位", Edit::Text}};
    for (const char* work : {"土石方工程", "基础工程", "杆塔工程", "架线工程", "附件工程", "电缆工程", "光缆工程"})
        transport.push_back({work, Edit::Text});
    for (Column c : std::vector<Column>{{"合计", Edit::Computed},     {"包装系数", Edit::Text},
                                        {"运输重量", Edit::Computed}, {"人力运距", Edit::Text},
                                        {"人力运量", Edit::Computed}, {"汽车运距", Edit::Text},
                                        {"汽车运量", Edit::Computed}, {"拖拉机运距", Edit::Text},
                                        {"拖拉机运量", Edit::Computed}, {"船舶运距", Edit::Text},
                                        {"船舶运量", Edit::Computed}})
        transport.push_back(c);

    return {
        {1, "杆塔Grid",
         {{"#", Edit::Row},           {"杆号", Edit::Text},           {"杆塔名称", Edit::Text},
          {"基数", Edit::Text},        {"跳跃基数", Edit::Text},       {"组立形式", Edit::Pick},
          {"杆型", Edit::Pick},        {"呼称高", Edit::Text},         {"全高", Edit::Text},
          {"杆塔重量", Edit::Computed}, {"土质", Edit::Pick},          {"基础类型", Edit::Pick},
          {"岩石基础孔径", Edit::Text}, {"岩石基础孔深", Edit::Text},   {"高低腿基础", Edit::Check},
          {"锥形基础", Edit::Check},   {"搭设浇注平台", Edit::Check},  {"接地方式", Edit::Pick},
          {"接地土质", Edit::Pick},    {"接地圆钢", Edit::Typed},      {"圆钢单重", Edit::Text},
          {"接地长", Edit::Text},      {"接地宽", Edit::Text},         {"接地深", Edit::Text},
          {"接地圆钢kg", Edit::Text},  {"接地螺栓kg", Edit::Text},     {"接地联板kg", Edit::Text},
          {"高空引下线", Edit::Text},  {"降阻剂50m以内", Edit::Text},  {"降阻剂100m以内", Edit::Text},
          {"A3F", Edit::Text},         {"16Mn", Edit::Text},           {"螺栓", Edit::Text},
          {"钢环焊接", Edit::Pick},    {"钢环数量", Edit::Text},       {"钢环直径", Edit::Pick},
          {"封头数量", Edit::Text},    {"封头尺寸", Edit::Pick},       {"拉线棒防腐方式", Edit::Pick},
          {"30/4m以内", Edit::Text},   {"30/4m以上", Edit::Text},      {"备注", Edit::Text},
          {"混凝土", Edit::Computed},  {"保护帽", Edit::Computed},     {"基础钢筋", Edit::Computed},
          {"地脚螺栓", Edit::Computed}}},
        {2, "杆塔基础Grid",
         {{"#", Edit::Row},          {"基础型式", Edit::Text},   {"方量类型", Edit::Pick},   {"计算类型", Edit::Pick},
          {"基坑土质", Edit::Pick},   {"基坑底长", Edit::Text},   {"基坑底宽", Edit::Text},   {"基坑深", Edit::Text},
          {"基坑数量", Edit::Text},   {"砂土亚粘土深", Edit::Text}, {"粘土深", Edit::Text},   {"砂砾石深", Edit::Text},
          {"混凝土方量", Edit::Text}, {"混凝土标号", Edit::Pick}, {"保护帽方量", Edit::Text}, {"保护帽标号", Edit::Pick},
          {"基础钢筋", Edit::Text},   {"地脚螺栓", Edit::Text},   {"基础系数", Edit::Text},   {"垫层厚", Edit::Text},
          {"垫层类型", Edit::Pick},   {"垫层标号", Edit::Pick},   {"垫层比例", Edit::Text},   {"垫层系数", Edit::Text},
          {"防腐面积", Edit::Text}}},
        {3, "基础装材Grid", materialColumns(false)},
        {4, "杆塔拉线Grid",
         {{"#", Edit::Row},        {"拉线名称", Edit::Typed}, {"拉线单重", Edit::Text}, {"拉线类型", Edit::Pick},
          {"预算单价", Edit::Text}, {"运输类别", Edit::Pick},  {"换算比例", Edit::Text}, {"换算单位", Edit::Text},
          {"拉线截面", Edit::Text}, {"拉线高度", Edit::Text},  {"对地角度", Edit::Text}, {"拉线长度", Edit::Text},
          {"拉线根数", Edit::Text}, {"拉线进杆重", Edit::Check}}},
        {5, "杆塔装材Grid", materialColumns(true)},
        {6, "金具Grid",
         {{"#", Edit::Row}, {"金具图号", Edit::Text}, {"备注", Edit::Text}, {"单位", Edit::Text}, {"数量", Edit::Text}}},
        {7, "金具装材Grid", materialColumns(false)},
        {8, "地形Grid", terrain},
        {9, "土石方Grid",
         {{"#", Edit::Row},          {"名称", Edit::Text},         {"自动生成", Edit::Check},  {"方量类型", Edit::Pick},
          {"土质", Edit::Pick},       {"计算类型", Edit::Pick},     {"长", Edit::Text},         {"宽", Edit::Text},
          {"深", Edit::Text},         {"每坑方量", Edit::Computed}, {"马道方量", Edit::Text},   {"每基坑数", Edit::Text},
          {"每基方量", Edit::Computed}, {"基数", Edit::Text},       {"总方量", Edit::Computed}, {"冻土厚", Edit::Text},
          {"每基冻土量", Edit::Computed}, {"总冻土量", Edit::Computed}, {"马道冻土量", Edit::Check},
          {"公式", Edit::Open},       {"说明", Edit::Open}}},
        {10, "运输量Grid", transport},
        {11, "ZcJsbGrid", {{"#", Edit::Row}, {"名称", Edit::Text}, {"类型", Edit::Pick}, {"备注", Edit::Text}}},
        {12, "ZchzGrid",
         {{"#", Edit::Row},           {"编码", Edit::Text},         {"名称", Edit::Text},       {"单位", Edit::Text},
          {"数量", Edit::Text},        {"装材系数", Edit::Text},     {"损耗", Edit::Typed},      {"预算单价", Edit::Text},
          {"单重", Edit::Text},        {"运输类别", Edit::Pick},     {"原价", Edit::Text},       {"市场价", Edit::Text},
          {"加损数量", Edit::Computed}, {"总价", Edit::Computed},    {"总重", Edit::Computed},   {"材差", Edit::Computed},
          {"甲供", Edit::Check},       {"计材差", Edit::Check}}},
        // The per-base page attaches no pick list to any column: its coded columns are typed.
        {13, "ZcdjGrid",
         {{"#", Edit::Row},           {"编码", Edit::Text},         {"名称", Edit::Text},       {"单位", Edit::Text},
          {"数量", Edit::Text},        {"临时量", Edit::Text},       {"装材系数", Edit::Text},   {"损耗", Edit::Text},
          {"预算单价", Edit::Text},    {"单重", Edit::Text},         {"运输类别", Edit::Text},   {"原价", Edit::Text},
          {"市场价", Edit::Text},      {"加损数量", Edit::Computed}, {"总价", Edit::Computed},   {"总重", Edit::Computed},
          {"材差", Edit::Computed}}},
        {14, "JsbGrid", {{"#", Edit::Row}, {"名称", Edit::Text}, {"备注", Edit::Text}}},
        {15, "QfbGrid",
         {{"#", Edit::Row},       {"编码", Edit::Text},     {"序号", Edit::Typed},    {"取费名称", Edit::Text},
          {"公式", Edit::Formula}, {"安装费率", Edit::Text}, {"土石费率", Edit::Text}, {"说明", Edit::Text},
          {"备注", Edit::Text},    {"归类标记", Edit::Pick}, {"合计项", Edit::Check}, {"年价差项", Edit::Check}}},
        {16, "ZbGrid",
         {{"#", Edit::Row},       {"序号", Edit::Typed},    {"名称", Edit::Text},    {"公式", Edit::Formula},
          {"说明", Edit::Text},    {"合计", Edit::Computed}, {"建筑", Edit::Dialog},  {"设备", Edit::Dialog},
          {"安装", Edit::Dialog},  {"其它", Edit::Dialog},   {"不计算", Edit::Check}}},
        {17, "ZxmGrid",
         {{"#", Edit::Row},          {"序号", Edit::Typed},   {"名称", Edit::Text},    {"公式", Edit::Formula},
          {"说明", Edit::Text},       {"费用", Edit::Computed}, {"类别", Edit::Pick},   {"取费方案", Edit::Pick},
          {"费率方案", Edit::Pick},   {"装材表", Edit::Pick},  {"不计算", Edit::Check}, {"不打印", Edit::Check}}},
        {18, "DeGrid",
         {{"序号", Edit::Row},          {"定额号", Edit::Text},         {"定额名称", Edit::Text},
          {"单位", Edit::Text},          {"数量", Edit::Computed},       {"基价", Edit::Computed},
          {"人工", Edit::Text},          {"材料", Edit::Text},           {"机械", Edit::Text},
          {"人工系数", Edit::Text},      {"材料系数", Edit::Text},       {"机械系数", Edit::Text},
          {"设备名称", Edit::Text},      {"设备单价", Edit::Text},       {"运杂费率", Edit::Text},
          {"设备类型", Edit::Pick},      {"类别", Edit::Pick},           {"地形调整类型", Edit::Pick},
          {"公式", Edit::Formula},       {"装材", Edit::Text},           {"装材损耗", Edit::Typed},
          {"装材系数", Edit::Text},      {"装材单重", Edit::Text},       {"综合工日", Edit::Text},
          {"合计", Edit::Computed},      {"人工合计", Edit::Computed},   {"材料合计", Edit::Computed},
          {"机械合计", Edit::Computed},  {"设备原价", Edit::Computed},   {"设备运杂费", Edit::Computed},
          {"设备合计", Edit::Computed},  {"装材合计", Edit::Computed},   {"调整说明", Edit::Text},
          {"备注", Edit::Text},          {"标记", Edit::Text},           {"生成公式", Edit::Text},
          {"生成范围", Edit::Text},      {"主条件", Edit::Text},         {"子条件", Edit::Text},
          {"人工地形", Edit::Check},     {"材料地形", Edit::Check},      {"机械地形", Edit::Check},
          {"不计算", Edit::Check}}},
        // The fee result browser answers no edit: everything it shows is read-only.
        {19, "FyGrid",
         {{"#", Edit::Row},          {"编码", Edit::Computed}, {"序号", Edit::Computed}, {"取费名称", Edit::Computed},
          {"公式", Edit::Computed},   {"基数", Edit::Computed}, {"费率", Edit::Computed}, {"金额", Edit::Computed},
          {"说明", Edit::Computed},   {"备注", Edit::Computed}, {"归类标记", Edit::Computed},
          {"合计项", Edit::Check},    {"年价差项", Edit::Check}}},
        {20, "单基明细",
         {{"#", Edit::Row},          {"名称", Edit::Text},       {"单位", Edit::Text},     {"数量", Edit::Text},
          {"混凝土方量", Edit::Text}, {"混凝土标号", Edit::Pick}, {"砂浆方量", Edit::Text}, {"砂浆标号", Edit::Pick}}},
    };
}

// Whether a layout lets its window edit the column as `edit` says. The editor kinds are
// those of the column builder: list makes the column read-only, checkbox likewise.
std::string mismatch(const GridLayout& l, Edit edit) {
    // The kind is compared letter by letter, so it must be spelt as the data file spells it,
    // "buttom" included.
    const std::string& k = l.bjlx;
    // Being open for typing takes both settings: zd must be 0 and the kind must not be one that
    // makes the column read-only by itself. A list with zd 0 is therefore still not a typed
    // column.
    const bool typing = l.zd == 0 && k != "list" && k != "checkbox";
    switch (edit) {
    case Edit::Row:
        if (l.zd != 1 || !(k.empty() || k == "textbox")) return "a row number is a plain read-only column";
        break;
    case Edit::Text:
        // A listbox with zd 0 passes, because it takes typed text as well as a choice. A check box
        // or a formula button does not, even with zd 0.
        if (!typing || k == "check" || k == "buttom") return "should take typed text";
        break;
    case Edit::Pick:
        // zd is not looked at: a list is read-only for typing by its kind and still offers its
        // choices, so either value fits a pick column.
        if (k != "list" && k != "listbox") return "should offer its lookup list";
        break;
    case Edit::Typed:
        // Stricter than Pick: a plain list would refuse text that is not among its choices, and a
        // listbox with zd 1 would refuse typing.
        if (k != "listbox" || l.zd != 0) return "should take typed text with a pick list (listbox)";
        break;
    case Edit::Check:
        // zd is left free here, which lets the read-only FyGrid mark 合计项 and 年价差项 as check boxes
        // like the grids where they can be changed.
        if (k != "checkbox" && k != "check") return "should be a check box";
        break;
    case Edit::Computed:
        if (l.zd != 1 || k == "check" || k == "buttom") return "is computed and should be read-only";
        break;
    case Edit::Formula:
        // Formula and Dialog share the button kind and differ only in zd: 0 lets the formula be
        // typed beside the button, 1 leaves the button as the only way in.
        if (k != "buttom" || l.zd != 0) return "should take typed text with the formula button";
        break;
    case Edit::Dialog:
        if (k != "buttom" || l.zd != 1) return "should be read-only with the formula button";
        break;
    case Edit::Open:
        // No setting is wrong for an open column, but its key must still be in the file, since the
        // caller looks the column up before it asks here.
        break;
    }
    // An empty answer means the layout fits; any other text is the reason, which the caller prints
    // with the key and the caption.
    return "";
}

std::size_t fieldCount(const std::string& value) {
    // Counts separators, so empty fields count too: "a,,b" has 3 fields, "a," has 2 and an empty
    // string has 1. This is what catches a setting with a comma too few or too many, which would
    // shift every field after it.
    return static_cast<std::size_t>(std::count(value.begin(), value.end(), ',')) + 1;
}

// Holds the data file open for reading raw sections, beside the g_grid_ tables that some tests
// fill through LoadSystemData(). Those tables are global, so they are cleared before and after
// each test to keep one test's data out of the next.
class ShippedGridDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSystemData();
        // The assertion is fatal, and GoogleTest does not run a test's body after a fatal failure
        // in SetUp, so a missing file gives one clear message instead of a failure for every grid.
        ASSERT_EQ(file.Open(appPath("sysdata/Grid.dat"), false), 1) << "the build writes sysdata/Grid.dat";
    }
    void TearDown() override { ClearSystemData(); }

    // keys() and values() of one section run in step: entry i of both comes from the same line of
    // the section, and the tests below rely on that when they index the two with one counter.
    StringList keys(const char* section) const {
        StringList out;
        file.GetKeys(section, out);
        return out;
    }
    StringList values(const char* section) const {
        StringList out;
        file.GetValues(section, out);
        return out;
    }

    CSettingsFile file;
};

TEST_F(ShippedGridDataTest, TwentyGridsInTheirOrderWithFourteenFields) {
    const StringList ids = keys("表格");
    const StringList settings = values("表格");
    const std::vector<WindowGrid> grids = windowGrids();
    // Fatal because the loop indexes ids and settings by the position in grids; with fewer lines
    // in the file it would read past their end.
    ASSERT_EQ(ids.size(), grids.size());
    for (std::size_t i = 0; i < grids.size(); ++i) {
        SCOPED_TRACE(grids[i].section);
        EXPECT_EQ(ids[i], formatInt(grids[i].id));
        EXPECT_EQ(fieldCount(settings[i]), 14u) << settings[i];
        // Fields are numbered from 1, so 14 is the last of the fourteen counted above.
        EXPECT_EQ(GetCsvField(settings[i], 14), grids[i].section) << "the grid's name is its section";
        GridSet set;
        // The empty lists leave out the columns, because only the grid's own settings are looked
        // at here; the next test loads both.
        set.Load(1, settings[i], {}, {});
        EXPECT_GT(set.btgd, 0);
        EXPECT_GT(set.hgd, 0);
        EXPECT_GE(set.gdls, 1) << "the row number stays fixed";
        // Together with the line above this gives 1 <= gdls <= djls.
        EXPECT_GE(set.djls, set.gdls);
    }
}

TEST_F(ShippedGridDataTest, EachGridCarriesTheKeysItsWindowRecognises) {
    for (const WindowGrid& grid : windowGrids()) {
        SCOPED_TRACE(grid.section);
        const StringList k = keys(grid.section), v = values(grid.section);
        ASSERT_FALSE(k.empty());
        // A column's setting has 13 fields, one fewer than a grid's 14.
        for (const std::string& value : v) EXPECT_EQ(fieldCount(value), 13u) << value;

        GridSet set;
        set.Load(1, file.GetValue("表格", formatInt(grid.id), ""), k, v);
        // Each line of the section must have become one layout. It is fatal because the checks
        // below read the layouts, the one at position 0 among them.
        ASSERT_EQ(set.Alayout.count(), static_cast<int>(k.size()));

        // The map points into set.Alayout rather than copying the layouts, so set must not be
        // loaded again or changed while byKey is in use.
        std::map<std::string, const GridLayout*> byKey;
        set.Alayout.forEach([&](const GridLayout& l) {
            // emplace keeps the first layout and answers false for a second one with the same data
            // column, so a repeated key is reported here and would otherwise be hidden by the map.
            EXPECT_TRUE(byKey.emplace(l.sjl, &l).second) << "data column " << l.sjl << " appears twice";
            EXPECT_GT(l.kd, 0) << l.bt;
            EXPECT_TRUE(l.ldq >= 0 && l.ldq <= 2 && l.btdq >= 0 && l.btdq <= 2) << l.bt;
            // These are the kinds mismatch() knows, and the check is needed beside it: a misspelt
            // "lisbox" with zd 0 is none of the kinds it rules out, so it would pass there as a
            // typed text column.
            const std::set<std::string> kinds = {"", "textbox", "listbox", "list", "checkbox", "check", "buttom"};
            EXPECT_TRUE(kinds.count(l.bjlx)) << l.bt << ": " << l.bjlx;
        });

        // Collected so that the comparison runs both ways: the loop finds keys the window needs
        // and the file lacks, and the loop after it finds keys in the file that the window does
        // not know, such as a misspelt one. A typo therefore shows twice, once as missing and once
        // as unknown.
        std::set<std::string> known;
        for (const Column& c : grid.columns) {
            known.insert(c.key);
            auto found = byKey.find(c.key);
            if (found == byKey.end()) {
                // Not fatal, so one run lists all the missing keys of a grid; the continue keeps
                // the end iterator from being dereferenced below.
                ADD_FAILURE() << "no column carries the key " << c.key;
                continue;
            }
            const std::string why = mismatch(*found->second, c.edit);
            EXPECT_EQ(why, "") << c.key << " (" << found->second->bt << ")";
        }
        for (const auto& [key, layout] : byKey)
            EXPECT_TRUE(known.count(key)) << "the window knows no key " << key << " (" << layout->bt << ")";
        // The row number leads, inside the fixed columns.
        EXPECT_EQ(set.Alayout.at(0)->sjl, grid.columns.front().key);
    }
}

// The tower list's weights are kilograms: the steel typed per tower ("塔材 A3F" rows are
// generated in kg from it), and the tower weight summed from it and from the material rows
// (kg per unit times their quantities), which the towers report prints as 单基重量(kg).
TEST_F(ShippedGridDataTest, TheTowerListsWeightsSayKilograms) {
    const StringList k = keys("杆塔Grid"), v = values("杆塔Grid");
    const std::set<std::string> weights = {"杆塔重量", "A3F", "16Mn", "螺栓"};
    std::set<std::string> seen;
    for (std::size_t i = 0; i < k.size(); ++i) {
        // Field 5 of a column's setting is its data column, while the key of the line is its
        // caption. The row is chosen by the first and the unit is looked for in the second.
        const std::string key = GetCsvField(v[i], 5);
        if (!weights.count(key)) continue;
        seen.insert(key);
        EXPECT_NE(k[i].find("(kg)"), std::string::npos) << k[i];
        // Needed beside the check above, since a caption that named both units would satisfy that
        // one.
        EXPECT_EQ(k[i].find("(t)"), std::string::npos) << k[i];
    }
    // Without this a weight whose key was renamed or removed would be skipped by the continue
    // above, and the test would pass having checked nothing.
    EXPECT_EQ(seen, weights);
}

TEST_F(ShippedGridDataTest, PerBaseGridCaptionsHaveNoHeaderGroups) {
    // The per-base page shows layout captions whole, so a "|" would be printed as it stands.
    for (const std::string& caption : keys("ZcdjGrid")) EXPECT_EQ(caption.find('|'), std::string::npos) << caption;
}

TEST_F(ShippedGridDataTest, LayoutCatalogueOffersEveryAttribute) {
    ScriptedPrompter prompter;
    // Reads the shipped files into the g_grid_ tables, so this test sees the catalogue as the
    // program loads it and not as raw lines of the section.
    LoadSystemData(GetAppDir(), prompter);
    std::set<std::string> offered;
    g_grid_LayoutCatalog.Alayout.forEach([&](const GridLayout& l) { offered.insert(l.sjl); });
    // Compared as sets: a missing or an extra attribute fails, while their order in the catalogue
    // does not matter.
    EXPECT_EQ(offered, (std::set<std::string>{"#", "标题名称", "宽度", "列对齐", "表头对齐", "可见性", "数据列",
                                              "编辑类型", "文字颜色", "背景颜色", "只读"}));
}

// Categories, items and the five or six fields of each item.
struct PropertyGrid {
    // The links of the categories, one for each. An item belongs to the category whose link equals
    // its item key.
    StringList categoryValues;
    // Five parallel lists: index i means the same item in each. Item keys repeat, as the items of
    // one category share its link, while captions must be unique. In editable, "0" marks a
    // read-only item.
    StringList itemKeys, captions, fieldKeys, kinds, editable;
};

// The number of fields is counted on the raw lines, because the split lists in g no longer show a
// comma too many. A fatal failure ends only this function, and the calling test goes on with its
// own checks.
void checkStructure(const PropertyGrid& g, std::size_t fields, const StringList& rawValues) {
    ASSERT_FALSE(g.categoryValues.empty());
    ASSERT_FALSE(g.itemKeys.empty());
    for (const std::string& v : rawValues) EXPECT_EQ(fieldCount(v), fields) << v;
    std::set<std::string> links(g.categoryValues.begin(), g.categoryValues.end());
    // A set drops repeats, so a smaller set means that two categories have the same link and their
    // items could not be told apart.
    EXPECT_EQ(links.size(), g.categoryValues.size()) << "two categories share a link";
    for (std::size_t i = 0; i < g.itemKeys.size(); ++i)
        EXPECT_TRUE(links.count(g.itemKeys[i])) << g.captions[i] << " belongs to no category";
    // The other direction of the loop above: there each item must find its category, here each
    // category must have at least one item.
    for (const std::string& link : links)
        EXPECT_NE(std::find(g.itemKeys.begin(), g.itemKeys.end(), link), g.itemKeys.end()) << "empty category " << link;
    // Items are found again by caption.
    std::set<std::string> captions(g.captions.begin(), g.captions.end());
    EXPECT_EQ(captions.size(), g.captions.size()) << "two items share a caption";
}

TEST_F(ShippedGridDataTest, NormEditorPaneNamesTheFieldsItKnows) {
    ScriptedPrompter prompter;
    LoadSystemData(GetAppDir(), prompter);
    // The initialisers follow the order of the members, and fields 1, 2, 3 and 5 of an item become
    // its caption, field, kind and editable flag. Field 4 is not taken over, so only the field
    // count above covers it.
    const PropertyGrid g{g_grid_DePropertyGridValues,      g_grid_DePropertyGridItemKeys,
                         g_grid_DePropertyGridItemField1,  g_grid_DePropertyGridItemField2,
                         g_grid_DePropertyGridItemField3,  g_grid_DePropertyGridItemField5};
    checkStructure(g, 5, values("DePropertyGridItem"));

    // The norm page's fields without its row number and generation fields, and the material weight.
    const std::set<std::string> known = {
        "定额号",   "定额名称", "单位",     "数量",     "基价",       "人工",     "材料",     "机械",
        "人工系数", "材料系数", "机械系数", "设备名称", "设备单价",   "运杂费率", "设备类型", "类别",
        "地形调整类型", "公式", "装材",     "装材损耗", "装材系数",   "装材单重", "综合工日", "合计",
        "人工合计", "材料合计", "机械合计", "设备原价", "设备运杂费", "设备合计", "装材合计", "调整说明",
        "备注",     "标记",     "人工地形", "材料地形", "机械地形",   "不计算",   "装材重量"};
    // The same four columns that windowGrids() marks as Check for DeGrid. The three in lists are
    // its Pick columns; a change to one table usually needs the other changed as well.
    const std::set<std::string> checks = {"人工地形", "材料地形", "机械地形", "不计算"};
    const std::set<std::string> lists = {"类别", "设备类型", "地形调整类型"};
    // The ten columns that DeGrid marks as Computed, and 装材重量, which is shown in this pane but is
    // no column of that grid.
    const std::set<std::string> computed = {"数量",     "基价",     "合计",       "人工合计", "材料合计", "机械合计",
                                            "设备原价", "设备运杂费", "设备合计", "装材合计", "装材重量"};
    std::set<std::string> shown(g.fieldKeys.begin(), g.fieldKeys.end());
    EXPECT_EQ(shown, known);
    for (std::size_t i = 0; i < g.fieldKeys.size(); ++i) {
        const std::string& key = g.fieldKeys[i];
        SCOPED_TRACE(g.captions[i]);
        if (checks.count(key)) { EXPECT_EQ(g.kinds[i], "check"); }
        if (lists.count(key)) { EXPECT_TRUE(g.kinds[i] == "list" || g.kinds[i] == "listbox"); }
        // Compares two yes-or-no answers, so it fails both ways: for a computed field left open
        // and for a typed field that was locked.
        EXPECT_EQ(g.editable[i] == "0", computed.count(key) == 1) << "only the computed fields are read-only";
    }
    // The norm page refreshes the terrain choices of the item with this caption.
    auto terrain = std::find(g.captions.begin(), g.captions.end(), "地形调整类型");
    // Fatal because the next line turns the iterator into an index, and the end iterator would
    // index past fieldKeys.
    ASSERT_NE(terrain, g.captions.end());
    EXPECT_EQ(g.fieldKeys[terrain - g.captions.begin()], "地形调整类型");
}

TEST_F(ShippedGridDataTest, LineInformationFormNamesEveryRole) {
    ScriptedPrompter prompter;
    LoadSystemData(GetAppDir(), prompter);
    const PropertyGrid g{g_grid_XlPropertyGridValues,      g_grid_XlPropertyGridItemKeys,
                         g_grid_XlPropertyGridItemField1,  g_grid_XlPropertyGridItemField2,
                         g_grid_XlPropertyGridItemField3,  g_grid_XlPropertyGridItemField5};
    checkStructure(g, 6, values("XlPropertyGridItem"));

    // These three sets name the roles whose editor kind matters to the form. They are merged into
    // roles below, so a role in one of them need not be written there again.
    const std::set<std::string> checks = {"直流", "同塔架设", "同时架设"};
    const std::set<std::string> codes = {"回路数", "连接方式", "放线方式", "地线类型", "地线根数", "屏蔽线类型",
                                         "屏蔽线根数"};
    const std::set<std::string> models = {"导线型号", "地线型号", "屏蔽线型号", "电压", "分裂数"};
    // The roles without a rule of their own about the kind, except that they may not be check
    // boxes. With the 3 flags, 7 codes and 5 models merged in, the 52 listed here make 67.
    std::set<std::string> roles = {
        "线路长度",   "感应电压线路长度", "导线截面",   "导线单重",   "导线单价",   "牵张场地",   "钢板敷设",
        "地线截面",   "地线单重",         "地线单价",   "地线长度",   "跨越铁路",   "跨越公路",   "跨越高速",
        "跨越高压",   "跨越低压",         "跨越弱电",   "跨越房屋",   "跨越果园",   "跨越经济作物", "河宽50M",
        "河宽150M",   "河宽300M",         "屏蔽线长度", "屏蔽线截面", "屏蔽线单重", "屏蔽线单价",
        "拦河线河宽150M以内", "拦河线河宽300M以内", "拦河线河宽300M以上", "直线单串", "直线双串", "悬垂线夹",
        "预绞丝",     "护线条",           "招弧环",     "均压环直线", "均压环耐张", "屏蔽环直线", "屏蔽环耐张",
        "重锤安装",   "重锤每相重量",     "阻尼线",     "超长阻尼线", "防震锤",     "间隔棒",     "阻冰环",
        "塔材代用",   "灌注桩基础超灌量", "陶挖基础超灌量", "钻孔爆破基础超灌量", "岩石灌浆基础超灌量"};
    roles.insert(checks.begin(), checks.end());
    roles.insert(codes.begin(), codes.end());
    roles.insert(models.begin(), models.end());

    std::set<std::string> shown(g.fieldKeys.begin(), g.fieldKeys.end());
    EXPECT_EQ(shown, roles);
    // The comparison of sets above cannot see a repeat, so the sizes are compared too: a role
    // named by two items would leave the set one smaller than the list.
    EXPECT_EQ(shown.size(), g.fieldKeys.size()) << "a role appears twice";
    for (std::size_t i = 0; i < g.fieldKeys.size(); ++i) {
        const std::string& role = g.fieldKeys[i];
        SCOPED_TRACE(g.captions[i]);
        // Holds in both directions: a flag with another kind fails, and so does any other role
        // shown as a check box.
        EXPECT_EQ(g.kinds[i] == "check", checks.count(role) == 1) << "check items are exactly the flags";
        if (codes.count(role)) { EXPECT_EQ(g.kinds[i], "list") << "a code is chosen, never typed"; }
        // Unlike a code, a model may also be a listbox, which lets a value be typed that the list
        // does not offer.
        if (models.count(role)) { EXPECT_TRUE(g.kinds[i] == "list" || g.kinds[i] == "listbox"); }
        // Any value but "0" counts as editable, the same reading of the flag as in the norm pane's
        // test, where the computed fields must have "0".
        EXPECT_NE(g.editable[i], "0") << "the form edits every field";
    }
}

}  // namespace
}  // namespace lumo
