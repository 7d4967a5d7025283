/*
 * Builds GridSet and GridLayout objects from comma-separated values, then checks their fields,
 * their copies and their stored form. Load fills the grid from one value and makes a layout for
 * each key, taking its value from the list alongside. The copy test uses archive bytes as its
 * measure of equality, so a stored field that a copy leaves out shows as a difference. The last
 * test pins those bytes themselves, reads them back and describes the loaded grid as JSON.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/Archive.h"
#include "model/GridSet.h"
#include "model/Json.h"
#include "model/tests/ExpectedBytes.h"

namespace lumo {
namespace {

using testing::hex;

TEST(GridSetTest, LoadsTheGridValue) {
    // The value starts with the character code of bj, 65 for "A", and ends with mc. Each colour is
    // three numbers, the first in the lowest byte: 1,2,3 gives 0x030201, and 256,257,-1 keeps 0, 1
    // and 255, which is 0xFF0100.
    struct Case {
        const char* what;
        const char* value;
        std::string bj, mc;
        int btgd, hgd, ltfk, gdls, djls, spare1, wzys, bjys;
    } cases[] = {
        {"all 14 fields", "65,26,18,0,1,1,1,0,0,0,255,255,255,表格", "A", "表格", 26, 18, 0, 1, 1, 1, 0, 0xFFFFFF},
        {"three fields leave the rest 0 and empty", "65,26,18", "A", "", 26, 18, 0, 0, 0, 0, 0, 0},
        {"a fifteenth field is ignored", "66,30,20,1,2,3,4,1,2,3,4,5,6,名称,多余", "B", "名称", 30, 20, 1, 2, 3, 4,
         0x030201, 0x060504},
        {"colour parts keep their low 8 bits", "65,0,0,0,0,0,0,256,257,-1,0,0,0,x", "A", "x", 0, 0, 0, 0, 0, 0,
         0xFF0100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridSet set;
        set.Load(7, c.value, {}, {});
        EXPECT_EQ(set.id, 7);
        EXPECT_EQ(set.bj, c.bj);
        EXPECT_EQ(set.mc, c.mc);
        EXPECT_EQ(set.btgd, c.btgd);
        EXPECT_EQ(set.hgd, c.hgd);
        EXPECT_EQ(set.ltfk, c.ltfk);
        EXPECT_EQ(set.gdls, c.gdls);
        EXPECT_EQ(set.djls, c.djls);
        EXPECT_EQ(set.spare1, c.spare1);
        EXPECT_EQ(set.wzys, c.wzys);
        EXPECT_EQ(set.bjys, c.bjys);
    }
}

TEST(GridSetTest, LoadingAgainReplacesTheLayouts) {
    GridSet set;
    set.Load(1, "65,26,18", {"序号", "名称", "单位"}, {"30", "100", "40"});
    ASSERT_EQ(set.Alayout.count(), 3);
    set.Load(1, "65,26,18", {"数量"}, {});  // a value list shorter than the keys gives empty values
    // One layout, not four: the second Load drops the three of the first.
    ASSERT_EQ(set.Alayout.count(), 1);
    EXPECT_EQ(set.Alayout.at(0)->bt, "数量");
    EXPECT_EQ(set.Alayout.at(0)->kd, 0);
}

TEST(GridSetTest, BuildsAColumnLayoutFromItsValue) {
    // In the text zd stands right after bjlx, before the colours: the seven numbers split into zd
    // 0, wzys 0,0,255 and bjys 255,255,192. The archive stores zd after them.
    GridLayout full("数量", "80,0,0,1,数量,textbox,0,0,0,255,255,255,192");
    EXPECT_EQ(full.bt, "数量");
    EXPECT_EQ(full.kd, 80);
    EXPECT_EQ(full.ldq, 0);
    EXPECT_EQ(full.btdq, 0);
    EXPECT_EQ(full.kjx, 1);
    EXPECT_EQ(full.sjl, "数量");
    EXPECT_EQ(full.bjlx, "textbox");
    EXPECT_EQ(full.zd, 0);
    EXPECT_EQ(full.wzys, 0xFF0000);  // pure blue
    EXPECT_EQ(full.bjys, 255 | 255 << 8 | 192 << 16);
    EXPECT_EQ(full.spare1, 0);

    GridLayout shortValue("名称", "80,1,2");
    EXPECT_EQ(shortValue.kd, 80);
    EXPECT_EQ(shortValue.ldq, 1);
    EXPECT_EQ(shortValue.btdq, 2);
    EXPECT_EQ(shortValue.kjx, 0);
    EXPECT_EQ(shortValue.sjl, "");
    EXPECT_EQ(shortValue.bjlx, "");
    EXPECT_EQ(shortValue.bjys, 0);  // black background,
    EXPECT_EQ(shortValue.zd, 0);    // editable

    EXPECT_EQ(GridLayout("x", "80,0,0,1,备注,buttom").bjlx, "buttom");  // the last field runs to the end
}

TEST(GridSetTest, CopiesAreDeepAndComplete) {
    GridSet source;
    source.Load(3, "67,30,20,1,2,2,0,1,2,3,4,5,6,杆塔", {"序号", "名称"}, {"30,2,2,1,#", "100,0,2,1,名称,textbox,0"});
    // A value other than 0, so that a copy which skips spare1 stores different bytes.
    source.Alayout.at(1)->spare1 = 9;
    GridSet copy(&source);
    Archive a = Archive::forStoring(), b = Archive::forStoring();
    source.Serialize(a);
    copy.Serialize(b);
    EXPECT_EQ(a.bytes(), b.bytes());
    // Equal bytes would also come from shared layouts, so the pointers are compared and one side
    // is changed.
    EXPECT_NE(copy.Alayout.at(0), source.Alayout.at(0));
    copy.Alayout.at(0)->bt = "changed";
    EXPECT_EQ(source.Alayout.at(0)->bt, "序号");

    // Assigning over a grid with other layouts gives the same deep copy.
    GridSet assigned;
    // Three layouts against the source's two: one left over would show in the bytes.
    assigned.Load(1, "65,26,18", {"甲", "乙", "丙"}, {});
    assigned.Assign(source);
    Archive c = Archive::forStoring();
    assigned.Serialize(c);
    EXPECT_EQ(c.bytes(), a.bytes());
    EXPECT_NE(assigned.Alayout.at(1), source.Alayout.at(1));
    // Assigning to itself must not empty the layouts before they are copied.
    assigned.Assign(assigned);
    EXPECT_EQ(assigned.Alayout.size(), 2u);

    GridSet fromNull(nullptr);
    // A null source gives defaults, not zeros: btgd is 26 and zd is 1, whereas a short value
    // leaves zd at 0.
    EXPECT_EQ(fromNull.btgd, 26);
    EXPECT_EQ(GridLayout(static_cast<const GridLayout*>(nullptr)).zd, 1);
}

TEST(GridSetTest, StoresTheArchiveForm) {
    GridSet set;
    set.Load(1, "65,26,18,0,1,1,1,0,0,0,255,255,255,表格", {"序号", "名称"},
             {"30,2,2,1,#,,1,0,0,0,236,233,216", "100,0,2,1,名称,textbox,0,0,0,255,255,255,192"});
    Archive out = Archive::forStoring();
    out.writeObject(&set);
    // Numbers are little-endian and strings follow a length byte, with Chinese text in GBK: 表格 is
    // 04 B1 ED B8 F1. A class is named in full the first time; the second layout refers back to it
    // with 03 80, the index 3 with the top bit set.
    const std::string golden =
        "FF FF 00 00 07 00 47 72 69 64 53 65 74 "  // new class GridSet, schema 0
        "01 00 00 00 "                             // id
        "01 41 "                                   // bj "A"
        "04 B1 ED B8 F1 "                          // mc 表格
        "1A 00 00 00 12 00 00 00 00 00 00 00 "     // btgd 26, hgd 18, ltfk 0
        "01 00 00 00 01 00 00 00 01 00 00 00 "     // gdls, djls, spare1
        "00 00 00 00 FF FF FF 00 "                 // wzys black, bjys white
        "02 00 "                                   // two layouts
        "FF FF 00 00 0A 00 47 72 69 64 4C 61 79 6F 75 74 "  // new class GridLayout
        "00 00 00 00 04 D0 F2 BA C5 1E 00 00 00 "  // spare1, bt 序号, kd 30
        "02 00 00 00 02 00 00 00 01 00 00 00 "     // ldq, btdq, kjx
        "01 23 00 "                                // sjl "#", bjlx ""
        "00 00 00 00 EC E9 D8 00 01 00 00 00 "     // wzys, bjys, zd
        "03 80 "                                   // second GridLayout: class index 3
        "00 00 00 00 04 C3 FB B3 C6 64 00 00 00 "  // spare1, bt 名称, kd 100
        "00 00 00 00 02 00 00 00 01 00 00 00 "     // ldq, btdq, kjx
        "04 C3 FB B3 C6 07 74 65 78 74 62 6F 78 "  // sjl 名称, bjlx textbox
        "00 00 FF 00 FF FF C0 00 00 00 00 00";     // wzys blue, bjys, zd
    EXPECT_EQ(hex(out.bytes()), golden);

    Archive in = Archive::forLoading(out.bytes());
    auto loaded = in.readObject();
    auto* read = recordCast<GridSet>(loaded.get());
    // Stops the test here, as the null pointer would be used below.
    ASSERT_NE(read, nullptr);
    Archive again = Archive::forStoring();
    again.writeObject(read);
    // Storing the loaded grid again must give the same bytes, so nothing is lost in reading.
    EXPECT_EQ(again.bytes(), out.bytes());

    std::string json;
    JsonWriter writer(json, false);
    Archive describe = Archive::forDescribing(writer);
    describe.writeObject(read);
    EXPECT_TRUE(json.starts_with(R"({"class":"GridSet","id":1,"bj":"A","mc":"表格","btgd":26,)")) << json;
    EXPECT_NE(json.find(R"("Alayout":[{"class":"GridLayout","spare1":0,"bt":"序号")"), std::string::npos);
}

}  // namespace
}  // namespace lumo
