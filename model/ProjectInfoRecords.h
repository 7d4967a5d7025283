// The records that describe a project as a whole, embedded in the budget document by value:
// `docinfo`, the general project information (parties, voltage level, cost type, dates),
// and `GcInfo`, the line project information that the norm quantity formulas read.
// Neither has a copy constructor: the document copies them only through archives.
#pragma once

#include <string>

#include "model/Record.h"

namespace lumo {

class docinfo : public Record {
    LUMO_DECLARE_RECORD(docinfo)
public:
    docinfo() = default;

    void Serialize(Archive& ar) override;

    std::string jsbh;   // 检索编号 search number
    std::string gcmc;   // 工程名称 project name (the root caption of the tree)
    double byqrl = 0;   // 变压器容量 transformer capacity, kVA
    double xlcd = 0;    // 线路长度 line length, km: the reports' unit investment of a line budget
    std::string dydj;   // 电压等级 voltage level
    std::string zjlx;   // 造价类型 cost type (概, 预, 结, 决, 估)
    std::string jsdw;   // 建设单位 owner
    std::string sgdw;   // 施工单位 constructor
    std::string sjdw;   // 设计单位 designer
    std::string bzdw;   // 编制单位 compiling unit
    std::string bzr;    // 编制 compiler
    std::string shr;    // 审核 reviewer
    std::string fzr;    // 负责人 person in charge
    std::string bz;     // 备注 remarks
    std::string bzrq;   // 编制日期 compiling date
    std::string spare2; // stored; nothing reads it
    int spare3 = 1;     // stored; nothing reads it
    double hj = 0;      // 合计: total of the last extended unit project the calculation ran
};

class GcInfo : public Record {
    LUMO_DECLARE_RECORD(GcInfo)
public:
    GcInfo() = default;

    void Serialize(Archive& ar) override;

    int spare1 = 0;        // stored; nothing reads it
    int spare2 = 0;        // stored; nothing reads it
    int spare3 = 0;        // stored; nothing reads it
    double xlcd = 0;       // 线路长度 line length, km
    int dy = 0;            // 电压 voltage, kV
    int zl = 0;            // 直流 DC line
    int hls = 1;           // 回路数 number of circuits (code)
    int ttjs = 0;          // 同塔架设 circuits on the same towers
    int tsjs = 1;          // 同时架设 circuits strung at the same time
    double gydycd = 0;     // 感应电压线路长度 length under induced voltage
    int ljfs = 2;          // 连接方式 connection method (code)
    std::string dxxh;      // 导线型号 conductor model
    int dxjm = 0;          // 导线截面 conductor section
    double dxdz = 0;       // 导线单重 conductor unit weight
    int fls = 1;           // 分裂数 conductors per bundle
    int fxfs = 1;          // 放线方式 stringing method (code)
    int qzcd = 0;          // 牵张场地 tension sites
    int gbfs = 0;          // 钢板敷设 steel plates laid
    std::string dxdw = "kg";   // unit of the conductor unit weight
    double dxdj = 0;       // 导线单价 conductor unit price
    int dixlx = 1;         // 地线类型 ground wire type (code)
    std::string dixxh;     // 地线型号 ground wire model
    int dixjm = 0;         // 地线截面 ground wire section
    double dixdz = 0;      // 地线单重 ground wire unit weight
    double dixcd = 0;      // 地线长度 ground wire length
    int dixgs = 2;         // 地线根数 number of ground wires (code)
    std::string dixdw = "kg";  // unit of the ground wire unit weight
    double dixdj = 0;      // 地线单价 ground wire unit price
    int kytl = 0;          // 跨越铁路 railway crossings
    int kygl = 0;          // 跨越公路 road crossings
    int kygs = 0;          // 跨越高速 expressway crossings
    int kygy = 0;          // 跨越高压 high-voltage line crossings
    int kydy = 0;          // 跨越低压 low-voltage line crossings
    int kyrd = 0;          // 跨越弱电 telecommunication line crossings
    int kyfw = 0;          // 跨越房屋 house crossings
    int kygyu = 0;         // 跨越果园 orchard crossings
    int kyjjzw = 0;        // 跨越经济作物 cash crop crossings
    int kyhl50 = 0;        // 河宽50M river crossings up to 50 m wide
    int kyhl150 = 0;       // 河宽150M river crossings up to 150 m wide
    int kyhl300 = 0;       // 河宽300M river crossings up to 300 m wide
    double pbxcd = 0;      // 屏蔽线长度 shield wire length
    int pbxlx = 0;         // 屏蔽线类型 shield wire type (code)
    std::string pbxxh;     // 屏蔽线型号 shield wire model
    int pbxjm = 0;         // 屏蔽线截面 shield wire section
    double pbxdz = 0;      // 屏蔽线单重 shield wire unit weight
    int pbxgs = 0;         // 屏蔽线根数 number of shield wires (code)
    std::string pbxdw = "kg";  // unit of the shield wire unit weight
    double pbxdj = 0;      // 屏蔽线单价 shield wire unit price
    int lhx150 = 0;        // 拦河线 barrier lines over rivers up to 150 m wide
    int lhx300 = 0;        // 拦河线 barrier lines over rivers up to 300 m wide
    int lhx300w = 0;       // 拦河线 barrier lines over rivers wider than 300 m
    int czdc = 0;          // 直线单串 single suspension strings
    int czsc = 0;          // 直线双串 double suspension strings
    int czxj = 0;          // 悬垂线夹 suspension clamps
    int hxt = 0;           // 护线条 armour rods
    int yjs = 0;           // 预绞丝 preformed rods
    int zhh = 0;           // 招弧环 arcing rings
    int jyhzx = 0;         // 均压环直线 grading rings, suspension
    int jyhnz = 0;         // 均压环耐张 grading rings, tension
    int pbhzx = 0;         // 屏蔽环直线 shielding rings, suspension
    int pbhnz = 0;         // 屏蔽环耐张 shielding rings, tension
    int zhc = 0;           // 重锤安装 counterweights
    double zhcmxzl = 0;    // 重锤每相重量 counterweight per phase
    int spare4 = 0;        // stored; nothing reads it
    int spare5 = 0;        // stored; nothing reads it
    int spare6 = 0;        // stored; nothing reads it
    int spare7 = 0;        // stored; nothing reads it
    int spare8 = 0;        // stored; nothing reads it
    int spare9 = 0;        // stored; nothing reads it
    int spare10 = 0;       // stored; nothing reads it
    int spare11 = 0;       // stored; nothing reads it
    int znx = 0;           // 阻尼线 damping wires
    int cczzx = 0;         // 超长阻尼线 extra-long damping wires
    int fzc = 0;           // 防震锤 vibration dampers
    int jgb = 0;           // 间隔棒 spacers
    int zbh = 0;           // 阻冰环 ice rings
    double tcdy = 5.0;     // 塔材代用 tower steel substitution, percent
    int dyjrtz = 0;        // 代用计入铁塔重量: the substitution counts in the tower weight
    double gzzcgl = 23.0;  // 灌注桩基础超灌量 overpour of bored-pile foundations, percent
    double twcgl = 7.0;    // 陶挖基础超灌量 overpour of excavated foundations, percent
    double zkbpcgl = 7.0;  // 钻孔爆破基础超灌量 overpour of drilled and blasted foundations, percent
    double ysgjcgl = 8.0;  // 岩石灌浆基础超灌量 overpour of rock-grouted foundations, percent
    double jzjck = 0.6;    // 降阻剂槽宽 width of the resistance-reducing agent trench
};

}  // namespace lumo
