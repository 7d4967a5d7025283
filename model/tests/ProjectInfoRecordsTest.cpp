#include <gtest/gtest.h>

#include "model/ProjectInfoRecords.h"
#include "model/tests/ExpectedBytes.h"

namespace lumo {
namespace {

using testing::ExpectedBytes;
using testing::hex;

struct LineValues {
    int spare3 = 0, kyhl300 = 0, zhc = 0, spare11 = 0, zbh = 0;
    const char* dxdw = "kg";
    const char* pbxdw = "kg";
    double jzjck = 0.6;
};

// The 83 stored items of a line information record, defaults but the values given.
std::string lineInfoBytes(const LineValues& v) {
    ExpectedBytes b;
    b.i(0).i(0).i(v.spare3)                 // spare1 to spare3
        .d(0).i(0).i(0)                     // xlcd, dy, zl
        .i(1).i(0).i(1)                     // hls 回路数, ttjs, tsjs 同时架设
        .d(0).i(2)                            // gydycd, ljfs 连接方式
        .s("").i(0).d(0)                    // dxxh, dxjm, dxdz
        .i(1).i(1).i(0).i(0)              // fls 分裂数, fxfs 放线方式, qzcd, gbfs
        .s(v.dxdw).d(0)                       // dxdw, dxdj
        .i(1).s("").i(0).d(0).d(0)      // dixlx 地线类型, dixxh, dixjm, dixdz, dixcd
        .i(2).s("kg").d(0)                  // dixgs 地线根数, dixdw, dixdj
        .ints(11, 0).i(v.kyhl300)               // crossings kytl ... kyhl300
        .d(0).i(0).s("").i(0).d(0)      // pbxcd, pbxlx, pbxxh, pbxjm, pbxdz
        .i(0).s(v.pbxdw).d(0)               // pbxgs, pbxdw, pbxdj
        .ints(13, 0).i(v.zhc)                   // lhx150 ... zhc
        .d(0)                                   // zhcmxzl
        .ints(7, 0).i(v.spare11)                // spare4 to spare11
        .ints(4, 0).i(v.zbh)                    // znx, cczzx, fzc, jgb, zbh
        .d(5.0).i(0)                          // tcdy 塔材代用, dyjrtz
        .d(23).d(7).d(7).d(8)             // the four overpour percentages
        .d(v.jzjck);                            // jzjck
    return b.str();
}

TEST(ProjectInfoRecords, GoldenBytesOfDefaultLineInformation) {
    GcInfo info;
    EXPECT_EQ(hex(testing::storedFields(info)), hex(lineInfoBytes({})));
    // Written as an object, the same fields follow the class description.
    EXPECT_EQ(hex(testing::storedObject(info)),
              hex(ExpectedBytes().newClass("GcInfo").append(lineInfoBytes({})).str()));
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
    std::string bytes = testing::storedFields(info);
    EXPECT_EQ(hex(bytes), hex(lineInfoBytes({3, 9, 4, 11, 5, "t", "吨", 0.75})));

    GcInfo loaded;
    testing::loadFields(loaded, bytes);
    EXPECT_EQ(loaded.spare11, 11);
    EXPECT_EQ(loaded.pbxdw, "吨");
    EXPECT_EQ(testing::storedFields(loaded), bytes);
}

TEST(ProjectInfoRecords, GoldenBytesOfDefaultProjectInformation) {
    docinfo info;
    ExpectedBytes expected;
    expected.emptyStrings(2).d(0).d(0)  // jsbh, gcmc, byqrl, xlcd
        .emptyStrings(12)                   // dydj ... bzrq, spare2
        .i(1).d(0);             // spare3, hj
    EXPECT_EQ(hex(testing::storedFields(info)), hex(expected.str()));
}

TEST(ProjectInfoRecords, ProjectInformationKeepsEveryField) {
    // Written by another program: every field set, the spare ones included.
    ExpectedBytes stored;
    stored.s("S-01").s("某线路工程").d(1250).d(12.5)
        .s("110kV").s("概").s("建设").s("施工").s("设计").s("编制")
        .s("张三").s("李四").s("王五").s("备注").s("2024-05-01").s("spare")
        .i(-7).d(987654);
    docinfo info;
    testing::loadFields(info, stored.str());
    EXPECT_EQ(info.gcmc, "某线路工程");
    EXPECT_EQ(info.xlcd, 12.5);
    EXPECT_EQ(info.bzrq, "2024-05-01");
    EXPECT_EQ(info.spare2, "spare");
    EXPECT_EQ(info.spare3, -7);
    EXPECT_EQ(info.hj, 987654);
    EXPECT_EQ(testing::storedFields(info), stored.str());
}

}  // namespace
}  // namespace lumo
