// The readable library sources: what small sources put into a document, the clear message,
// with its line, for each kind of wrong line, and the check that a generation row uses only
// the variables the norm quantity refresh publishes for its range.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/LineRecords.h"
#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "model/ScriptedPrompter.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "tools/make-sample-data/LibrarySource.h"

namespace lumo {
namespace {

// Gives the norm and material library tests a small, hand-made set of system data, so their
// expected values don't depend on the files of the program folder. The name lists are globals
// shared by every test in the program, while `doc` is built anew for each test.
class LibrarySourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSystemData();
        // Keys and values are parallel lists, matched by position: 安装 is the second key, so a norm
        // of that category gets `lb` 1, and 其它设备 likewise gives `sblx` 1. An entry added to one
        // list needs its partner at the same place in the other.
        g_ysdata_NormCategoryKeys = {"调试", "安装"};
        g_ysdata_NormCategoryValues = {"0", "1"};
        g_ysdata_EquipTypeKeys = {"主设备", "其它设备"};
        g_ysdata_EquipTypeValues = {"0", "1"};
        // A material line names its transport class by the code in the second list, not by the
        // name. A code that isn't there, such as 999, is refused, so a test using another class
        // must add it here.
        g_vord_TransportClassKeys = {"导线", "塔材"};
        g_vord_TransportClassField1 = {"352", "510"};
        for (const char* name : {"工地运输", "土石方工程"}) {
            // The id is taken before the row is added, so ids start at 1: 工地运输 is 1 and 土石方工程 is
            // 2. That leaves 0 free for a norm that names no terrain row.
            auto row = std::make_unique<Dxxs>();
            row->id = doc.m_aDxxs.count() + 1;
            row->mc = name;
            doc.m_aDxxs.add(std::move(row));
        }
        // The three counters start at different values, so an id drawn from the wrong one shows up
        // at once in the expectations.
        doc.m_nNextZxmId = 10;
        doc.m_nNextXmId = 20;
        doc.m_nNextDeId = 30;
    }
    // Without this, the lists set here would still be there for the next test, which may expect
    // its own.
    void TearDown() override { ClearSystemData(); }

    CVordDoc doc;
};

TEST_F(LibrarySourceTest, NormLibraryPricesEachNormFromItsConsumptionLines) {
    // Fields are positional, so an empty one has to keep its bar: YX9-1 leaves the terrain field
    // blank to reach the category 调试 after it. YX1-1 leaves the category blank instead, which
    // tests the default.
    ApplyNormLibrarySource(
        "// 示例\n"
        "库名称: 线路定额 | 示例\n"
        "章: 一 | 工地运输 | 运至杆位\n"
        "节: 1 | 人力运输\n"
        "定额: YX1-1 | 人力运输 线材 | t·km | 工地运输 | | 山地乘1.2 | 备注\n"
        "人工: 技术工 | 工日 | 0.5 | 100\n"
        "人工: 普通工 | 工日 | 2.345 | 72\n"
        "材料: 其他材料费 | 元 | 1.125 | 1\n"
        "机械: 载重汽车 | 台班 | 0.0032 | 452\n"
        "子节: (1) | 调试\n"
        "定额: YX9-1 | 参数测定 | 回路 | | 调试\n"
        "机械: 测试仪 | 台班 | 1.5 | 320\n",
        doc);

    EXPECT_EQ(doc.m_docInfo.gcmc, "线路定额");
    EXPECT_EQ(doc.m_docInfo.bz, "示例");
    ASSERT_EQ(doc.ZXMArray.count(), 1);
    const zxm& chapter = *doc.ZXMArray.at(0);
    EXPECT_EQ(chapter.id, 10);
    EXPECT_EQ(chapter.xh, "一");
    EXPECT_EQ(chapter.mc, "工地运输");
    EXPECT_EQ(chapter.sm, "运至杆位");
    ASSERT_EQ(chapter.Axm.GetSize(), 1);
    const xm& section = *chapter.Axm.items.at(0);
    EXPECT_EQ(section.id, 20);
    EXPECT_EQ(section.mc, "人力运输");
    ASSERT_EQ(section.Ade.count(), 1);

    const de& norm = *section.Ade.at(0);
    EXPECT_EQ(norm.id, 30);
    EXPECT_EQ(norm.deh, "YX1-1");
    EXPECT_EQ(norm.demc, "人力运输 线材");
    EXPECT_EQ(norm.dw, "t·km");
    EXPECT_EQ(norm.dxtzlx, 1) << "the terrain row named 工地运输";
    EXPECT_EQ(norm.lb, 1) << "安装 when no category is given";
    EXPECT_EQ(norm.tzsm, "山地乘1.2");
    EXPECT_EQ(norm.bz, "备注");
    EXPECT_DOUBLE_EQ(norm.rg, 218.84) << "0.5 x 100 + 2.345 x 72 = 218.84";
    // 1.125 is exact in binary, so this is a true tie: rounding half to even would give 1.12 and
    // fail here.
    EXPECT_DOUBLE_EQ(norm.cl, 1.13) << "1.125 rounded to two decimals, the half away from zero";
    EXPECT_DOUBLE_EQ(norm.jx, 1.45) << "0.0032 x 452 = 1.4464";
    // The sum of the labour quantities, 0.5 + 2.345, with no prices in it. It keeps its third
    // decimal, unlike the money amounts, which are rounded to two.
    EXPECT_DOUBLE_EQ(norm.zhgr, 2.845);
    EXPECT_EQ(norm.sl, 0);
    ASSERT_EQ(norm.Arcj.count(), 4);
    // Consumption lines keep the order of the source and are numbered from 1 within their norm, so
    // index 1 has id 2. `int1` tells the kind: 1 for labour, 2 for material, 3 for machinery.
    const rcj& labour = *norm.Arcj.at(1);
    EXPECT_EQ(labour.id, 2);
    EXPECT_EQ(labour.str1, "普通工");
    EXPECT_EQ(labour.str2, "工日");
    EXPECT_DOUBLE_EQ(labour.num1, 2.345);
    EXPECT_DOUBLE_EQ(labour.num2, 72);
    EXPECT_EQ(labour.int1, 1);
    EXPECT_EQ(norm.Arcj.at(2)->int1, 2);
    EXPECT_EQ(norm.Arcj.at(3)->int1, 3);

    // A 子节 hangs below the current section, and the norms after it go there. That is why the
    // section itself still holds just one norm.
    ASSERT_EQ(section.Axm.GetSize(), 1);
    const xm& sub = *section.Axm.items.at(0);
    EXPECT_EQ(sub.xh, "(1)");
    ASSERT_EQ(sub.Ade.count(), 1);
    const de& test = *sub.Ade.at(0);
    EXPECT_EQ(test.lb, 0) << "a commissioning norm";
    EXPECT_EQ(test.dxtzlx, 0);
    EXPECT_DOUBLE_EQ(test.jx, 480);
    EXPECT_EQ(test.rg, 0);
    // Both counters end at the next free id. The two norms took 30 and 31; the section and its
    // subsection took 20 and 21 from the same counter.
    EXPECT_EQ(doc.m_nNextDeId, 32);
    EXPECT_EQ(doc.m_nNextXmId, 22);
}

TEST_F(LibrarySourceTest, MaterialLibraryHoldsMaterialsAndEquipment) {
    ApplyMaterialLibrarySource(
        "章: 一 | 线材\n"
        "节: 1 | 导线\n"
        "材料: 0101 | 钢芯铝绞线 LGJ-150/25 | kg | 1 | 19.4 | 19.3 | 19.7 | 1.4 | 352\n"
        "材料: 0102 | 角钢 | kg | 1 | 7.35 | | | | 510\n"
        "设备: 0701 | 在线监测装置 | 套 | 28000 | 其它设备 | 0.7 | 28500\n",
        doc);
    const xm& section = *doc.ZXMArray.at(0)->Axm.items.at(0);
    ASSERT_EQ(section.Ade.count(), 3);
    const de& wire = *section.Ade.at(0);
    EXPECT_EQ(wire.deh, "0101");
    EXPECT_EQ(wire.demc, "钢芯铝绞线 LGJ-150/25");
    EXPECT_EQ(wire.dw, "kg");
    EXPECT_EQ(wire.zcdz, 1);
    EXPECT_EQ(wire.zc, 19.4);
    EXPECT_EQ(wire.yj, 19.3);
    EXPECT_EQ(wire.scj, 19.7);
    EXPECT_EQ(wire.zcsh, 1.4);
    EXPECT_EQ(wire.yslb, 352);
    EXPECT_EQ(wire.lb, 2);
    const de& steel = *section.Ade.at(1);
    // Blank number fields are read as 0. Text that isn't a number is an error instead, as the
    // wrong-line cases show.
    EXPECT_EQ(steel.yj, 0);
    EXPECT_EQ(steel.zcsh, 0);
    const de& device = *section.Ade.at(2);
    EXPECT_EQ(device.yslb, -1) << "a negative transport class marks equipment";
    EXPECT_EQ(device.lb, 3);
    EXPECT_EQ(device.sbmc, "在线监测装置");
    // The one price in the 设备 line fills both `sbdj` and `yj`, while the last field, 28500, goes
    // to `scj` alone.
    EXPECT_EQ(device.sbdj, 28000);
    EXPECT_EQ(device.yj, 28000);
    EXPECT_EQ(device.scj, 28500);
    EXPECT_EQ(device.sblx, 1);
    EXPECT_EQ(device.yzfl, 0.7);
    EXPECT_EQ(device.zc, 0) << "its price is the equipment price, never counted again as material";
}

TEST_F(LibrarySourceTest, AWrongLineIsNamedWithItsReason) {
    const std::string section = "章: 一|运输\n节: 1|人力\n";
    const std::string norm = section + "定额: A-1|运输|t\n人工: 普工|工日|1|70\n";
    struct Case {
        bool material;
        std::string source;
        int line;
        std::string reason;
    } cases[] = {
        {false, "\n未知: 1\n", 2, "不认识的关键字“未知”"},
        {false, "章 一\n", 1, "应为“关键字: 字段|字段|...”"},
        {false, "节: 1|人力\n", 1, "节前没有章"},
        {false, "章: 一|运输\n子节: 1|人力\n", 2, "子节前没有节"},
        {false, "章: 一|运输\n定额: A-1|运输|t\n", 2, "定额前没有节"},
        {false, section + "人工: 普工|工日|1|70\n", 3, "人工前没有定额"},
        {false, section + "定额: A-1|运输|t\n定额: A-2|运输|t\n人工: 普工|工日|1|70\n", 3, "定额“A-1”没有人工、材料或机械消耗"},
        {false, section + "定额: A-1|运输|t\n", 3, "定额“A-1”没有人工、材料或机械消耗"},
        {false, norm + "定额: A-1|运输|t\n", 5, "定额号“A-1”重复"},
        {false, section + "定额: A-1|运输||\n", 3, "定额缺少单位"},
        {false, section + "定额: A-1|运输|t|高原\n", 3, "地形调整“高原”不在地形系数中"},
        {false, section + "定额: A-1|运输|t||设计\n", 3, "定额类别“设计”不在系统数据中"},
        {false, norm + "材料: 铁丝|kg|一|6\n", 5, "消耗量“一”不是数"},
        {false, norm + "机械: 汽车|台班|1|2|3\n", 5, "机械有5个字段，最多4个"},
        {false, norm + "材料: 水泥|kg|1|0.5\n设备: 1|装置|套|1|主设备\n", 6, "不认识的关键字“设备”"},
        {true, section + "材料: 1|角钢|kg|1|7|7|7|0|999\n", 3, "运输类别“999”不在系统数据中"},
        {true, section + "材料: 1|角钢|kg|1|7|7|7|0|5.1\n", 3, "运输类别“5.1”不是整数"},
        {true, section + "材料: 1|角钢|kg|1|7|7|7|0|510\n材料: 1|圆钢|kg|1|6|6|6|0|510\n", 4, "编码“1”重复"},
        {true, section + "材料: |角钢|kg|1|7|7|7|0|510\n", 3, "材料缺少编码"},
        {true, section + "设备: 2|装置|套|1|国产设备\n", 3, "设备类型“国产设备”不在系统数据中"},
        {true, "材料: 1|角钢|kg|1|7|7|7|0|510\n", 1, "材料前没有节"},
        {true, section + "定额: A-1|运输|t\n", 3, "不认识的关键字“定额”"},
    };
    for (const Case& c : cases) {
        // Each case needs its own document, since a source that fails halfway may already have
        // added chapters and norms to it.
        CVordDoc fresh;
        fresh.m_aDxxs.add(std::make_unique<Dxxs>());
        fresh.m_aDxxs.at(0)->id = 1;
        fresh.m_aDxxs.at(0)->mc = "工地运输";
        try {
            if (c.material) ApplyMaterialLibrarySource(c.source, fresh);
            else ApplyNormLibrarySource(c.source, fresh);
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const SourceError& e) {
            EXPECT_EQ(e.line(), c.line) << c.source;
            EXPECT_EQ(std::string(e.what()), "第" + formatInt(c.line) + "行: " + c.reason) << c.source;
        }
    }
}

TEST_F(LibrarySourceTest, GenerationRowsUseOnlyTheVariablesOfTheirRange) {
    // `failedField` is compared with the first failure only, so each failing row should have a
    // single faulty field.
    struct Case {
        const char* range;
        const char* formula;
        const char* main;
        const char* sub;
        const char* failedField;  // empty: no failure
    } cases[] = {
        {"运输", "∑人力运量+∑汽车运量", "运输类型>=510&&汽车运距>0", "", ""},
        {"土方", "∑方量+∑冻土方量", "土质=1&&坑深<=2", "冻土层>0", ""},
        {"架线", "线路长度*回路数*分裂数", "放线方式=2", "", ""},
        {"杆塔", "∑基础钢筋/1000+塔材代用", "杆塔重<=10000&&组立方式>=41", "", ""},
        {"拉线", "∑拉线数量T", "", "拉线截面<=50", ""},
        {"基础装材", "∑装材数量/1000", "", "装材类别=6&&装材单重>0", ""},
        {"垫层", "∑垫层体积", "", "垫层类型=1&&坑底面积>0", ""},
        {"灌注桩", "∑灌注桩方量+∑粘土深", "", "孔径>=0&&孔深>0", ""},
        // A variable of another range is not published for this one.
        {"运输", "∑方量", "", "", "生成公式"},
        {"土方", "∑方量", "运输类型=620", "", "主条件"},
        {"拉线", "∑拉线数量", "", "装材类别=6", "子条件"},
        {"架线", "∑基数", "", "", "生成公式"},
        // The stringing formula is checked even where its condition does not hold.
        {"架线", "线路长度*未定义", "放线方式=9", "", "生成公式"},
        {"架线", "线路长度", "未定义=1", "", "主条件"},
        {"运输", "∑重量*", "", "", "生成公式"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.range) + ": " + c.formula + " | " + c.main + " | " + c.sub);
        de row(1, "A-1", "示例");
        row.scfw = c.range;
        row.scgs = c.formula;
        row.ztj = c.main;
        row.zitj = c.sub;
        const CalcFailures failures = CheckGenerationRow(row);
        if (*c.failedField == 0) {
            // The streamed text is evaluated only when the expectation fails, so `front()` is
            // never called on an empty list.
            EXPECT_TRUE(failures.empty()) << failures.front().field << ": " << failures.front().message;
        } else {
            // This has to be an ASSERT, because the next line reads the first failure. It also
            // ends the test, leaving the later cases unchecked.
            ASSERT_FALSE(failures.empty());
            EXPECT_EQ(failures.front().field, c.failedField);
        }
        EXPECT_EQ(row.sl, 0) << "the row itself is not changed";
    }
}

// The generation library reads its norms from the norm library listed in filek.dat.
class GenerationLibrarySourceTest : public ::testing::Test {
protected:
    // Unlike the fixture above, this one loads the real system data, so these tests need the
    // program folder with its filek.dat and the norm library listed there. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override {
        ClearSystemData();
        ScriptedPrompter loading;
        LoadSystemData(GetAppDir(), loading);
        ASSERT_TRUE(loading.shown.empty());
        ASSERT_FALSE(g_filek_DekKeys.empty());
        // The source line that opens most of the sources below. It takes the first listed library
        // whatever its name, but that library must contain the norms the tests use, YX2-3 and
        // YX2-1.
        library = "定额库: " + g_filek_DekKeys.front() + "\n";
    }
    void TearDown() override { ClearSystemData(); }

    std::string library;
};

TEST_F(GenerationLibrarySourceTest, RowsAreCopiesOfTheNormLibrarysNormsWithGenerationData) {
    CVordDoc doc;
    // A start value of 500 shows that the copied row takes a new id from this document.
    doc.m_nNextDeId = 500;
    ApplyGenerationLibrarySource(library +
                                     "章: 一|基础工程\n"
                                     "单位工程: (1)|基础土石方工程|说明\n"
                                     "生成: YX2-3|土方|∑方量|土质=1&&坑深<=2|冻土层>0\n",
                                 doc);
    const xm& unit = *doc.ZXMArray.at(0)->Axm.items.at(0);
    EXPECT_EQ(unit.mc, "基础土石方工程");
    EXPECT_EQ(unit.sm, "说明");
    ASSERT_EQ(unit.Ade.count(), 1);
    const de& row = *unit.Ade.at(0);

    CVordDoc norms;
    // The library is read a second time, independently, and the copy compared with it. New prices
    // in the library therefore don't break this test.
    norms.LoadFile(ListedLibraryPath(LibraryKind::Norm, g_filek_DekKeys.front()));
    const de* norm = FindLibraryRow(norms, "YX2-3");
    ASSERT_NE(norm, nullptr);
    EXPECT_EQ(row.id, 500);
    EXPECT_EQ(row.demc, norm->demc);
    EXPECT_EQ(row.rg, norm->rg);
    EXPECT_EQ(row.dxtzlx, norm->dxtzlx);
    EXPECT_EQ(row.Arcj.count(), norm->Arcj.count());
    EXPECT_EQ(row.scfw, "土方");
    EXPECT_EQ(row.scgs, "∑方量");
    EXPECT_EQ(row.ztj, "土质=1&&坑深<=2");
    EXPECT_EQ(row.zitj, "冻土层>0");
}

TEST_F(GenerationLibrarySourceTest, AWrongLineIsNamedWithItsReason) {
    const std::string unit = "章: 一|基础工程\n单位工程: (1)|土方\n";
    struct Case {
        std::string source;
        int line;
        std::string reason;
    } cases[] = {
        {unit + "生成: YX2-3|土方|∑方量\n", 3, "生成前没有定额库"},
        {"定额库: 没有这个库\n", 1, "“没有这个库”不在filek.dat的[dek]中"},
        {library + library, 2, "定额库只能指定一次"},
        {library + "章: 一|基础工程\n生成: YX2-3|土方|∑方量\n", 3, "生成前没有单位工程"},
        {library + unit + "生成: YX0-0|土方|∑方量\n", 4, "定额号“YX0-0”不在定额库中"},
        {library + unit + "生成: YX2-3|土石方|∑方量\n", 4,
         "生成范围“土石方”不是运输、土方、架线、杆塔、拉线、基础装材、垫层或灌注桩"},
        {library + unit + "生成: YX2-3|土方\n", 4, "生成缺少生成公式"},
        {library + unit + "生成: YX2-3|土方|∑重量\n", 4, "生成公式“∑重量”无法计算: 存在没有付值的变量"},
        {library + unit + "生成: YX2-3|土方|∑方量|基础类型=1\n", 4, "主条件“基础类型=1”无法计算: 存在没有付值的变量"},
        {library + unit + "生成: YX2-1|杆塔|∑基数||杆型<=2\n", 4, "生成范围“杆塔”不用子条件"},
        {library + unit + "子节: 1|人力\n", 4, "不认识的关键字“子节”"},
    };
    for (const Case& c : cases) {
        CVordDoc doc;
        try {
            ApplyGenerationLibrarySource(c.source, doc);
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const SourceError& e) {
            EXPECT_EQ(e.line(), c.line) << c.source;
            EXPECT_EQ(std::string(e.what()), "第" + formatInt(c.line) + "行: " + c.reason) << c.source;
        }
    }
}

}  // namespace
}  // namespace lumo
