#include <gtest/gtest.h>

#include "model/ProjectInfoRecords.h"
#include "model/tests/RecordTestSupport.h"

namespace lumo {
namespace {

using test::Bytes;
using test::hex;

TEST(ProjectInfoRecords, Registered) {
    for (const char* name : {"docinfo", "GcInfo"}) {
        const RecordClass* cls = RecordRegistry::find(name);
        ASSERT_TRUE(cls) << name;
        EXPECT_EQ(cls->schema, 0u);
        EXPECT_FALSE(cls->versionable);
    }
}

struct LineValues {
    int spare3 = 0, kyhl300 = 0, zhc = 0, spare11 = 0, zbh = 0;
    const char* dxdw = "kg";
    const char* pbxdw = "kg";
    double jzjck = 0.6;
};

// The 83 stored items of a line information record, defaults but the values given.
std::string lineInfoBytes(const LineValues& v) {
    Bytes b;
    b.i32(0).i32(0).i32(v.spare3)                 // spare1 to spare3
        .f64(0).i32(0).i32(0)                     // xlcd, dy, zl
        .i32(1).i32(0).i32(1)                     // hls 回路数, ttjs, tsjs 同时架设
        .f64(0).i32(2)                            // gydycd, ljfs 连接方式
        .str("").i32(0).f64(0)                    // dxxh, dxjm, dxdz
        .i32(1).i32(1).i32(0).i32(0)              // fls 分裂数, fxfs 放线方式, qzcd, gbfs
        .str(v.dxdw).f64(0)                       // dxdw, dxdj
        .i32(1).str("").i32(0).f64(0).f64(0)      // dixlx 地线类型, dixxh, dixjm, dixdz, dixcd
        .i32(2).str("kg").f64(0)                  // dixgs 地线根数, dixdw, dixdj
        .ints(11, 0).i32(v.kyhl300)               // crossings kytl ... kyhl300
        .f64(0).i32(0).str("").i32(0).f64(0)      // pbxcd, pbxlx, pbxxh, pbxjm, pbxdz
        .i32(0).str(v.pbxdw).f64(0)               // pbxgs, pbxdw, pbxdj
        .ints(13, 0).i32(v.zhc)                   // lhx150 ... zhc
        .f64(0)                                   // zhcmxzl
        .ints(7, 0).i32(v.spare11)                // spare4 to spare11
        .ints(4, 0).i32(v.zbh)                    // znx, cczzx, fzc, jgb, zbh
        .f64(5.0).i32(0)                          // tcdy 塔材代用, dyjrtz
        .f64(23).f64(7).f64(7).f64(8)             // the four overpour percentages
        .f64(v.jzjck);                            // jzjck
    return b.bytes();
}

TEST(ProjectInfoRecords, GoldenBytesOfDefaultLineInformation) {
    GcInfo info;
    EXPECT_EQ(hex(test::storeEmbedded(info)), hex(lineInfoBytes({})));
    // Written as an object, the same fields follow the class description.
    EXPECT_EQ(hex(test::storeObject(info)),
              hex(Bytes().newClass(0, "GcInfo").append(lineInfoBytes({})).bytes()));
}

TEST(ProjectInfoRecords, LineInformationFieldsSitInTheirPlaces) {
    GcInfo info;
    info.spare3 = 3;
    info.kyhl300 = 9;
    info.zhc = 4;
    info.spare11 = 11;
    info.zbh = 5;
    info.dxdw = "t";
    info.pbxdw = "吨";
    info.jzjck = 0.75;
    std::string bytes = test::storeEmbedded(info);
    EXPECT_EQ(hex(bytes), hex(lineInfoBytes({3, 9, 4, 11, 5, "t", "吨", 0.75})));

    GcInfo loaded;
    test::loadEmbedded(loaded, bytes);
    EXPECT_EQ(loaded.spare11, 11);
    EXPECT_EQ(loaded.pbxdw, "吨");
    EXPECT_EQ(test::storeEmbedded(loaded), bytes);
}

TEST(ProjectInfoRecords, GoldenBytesOfDefaultProjectInformation) {
    docinfo info;
    Bytes expected;
    expected.strs(2).f64(0).f64(0)  // jsbh, gcmc, byqrl, xlcd
        .strs(12)                   // dydj ... bzrq, spare2
        .i32(1).f64(0);             // spare3, hj
    EXPECT_EQ(hex(test::storeEmbedded(info)), hex(expected.bytes()));
}

TEST(ProjectInfoRecords, ProjectInformationKeepsEveryField) {
    // Written by another program: every field set, the spare ones included.
    Bytes stored;
    stored.str("S-01").str("某线路工程").f64(1250).f64(12.5)
        .str("110kV").str("概").str("建设").str("施工").str("设计").str("编制")
        .str("张三").str("李四").str("王五").str("备注").str("2024-05-01").str("spare")
        .i32(-7).f64(987654);
    docinfo info;
    test::loadEmbedded(info, stored.bytes());
    EXPECT_EQ(info.gcmc, "某线路工程");
    EXPECT_EQ(info.xlcd, 12.5);
    EXPECT_EQ(info.bzrq, "2024-05-01");
    EXPECT_EQ(info.spare2, "spare");
    EXPECT_EQ(info.spare3, -7);
    EXPECT_EQ(info.hj, 987654);
    EXPECT_EQ(test::storeEmbedded(info), stored.bytes());
}

}  // namespace
}  // namespace lumo
