// The tower data of a line budget: the tower list `GtList` with its tower types `Gt`, their
// foundations `GtJc`, the guy-wire types `GtLx`, and the tower-material and foundation-material
// rows (`Zc`); `JcList` is an older container of the same family.
//
// Several arrays run index for index with a list of the tower list: a tower type's guy-wire
// uses (Gt::Alx) with the list's guy-wire types, its two float arrays with the list's two
// material lists. They come from files and drops, so a computation walks only as far as both
// lists reach, and an entry that is missing counts as 0.
#pragma once

#include <string>
#include <vector>

#include "model/MaterialTableRecords.h"
#include "model/Record.h"

namespace lumo {

// One foundation of a tower type.
class GtJc : public Record {
    LUMO_DECLARE_RECORD(GtJc)
public:
    int id = 0;            // id
    std::string jcmc;      // 基础型式 foundation form (the record's name)
    int spare1 = 0;        // stored and copied; nothing reads it
    int fllx = 0;          // 方量类型 volume type
    int jslx = 0;          // 计算类型 calculation type
    int jktz = 0;          // 基坑土质 pit soil
    double jkdc = 0;       // 基坑底长 pit bottom length
    double jkdk = 0;       // 基坑底宽 pit bottom width
    double jks = 0;        // 基坑深 pit depth
    int jksl = 0;          // 基坑数量 number of pits
    double spare2 = 0;     // stored and copied; nothing reads it
    double stytsd = 0;     // 砂土亚粘土深 depth of the sand and loam layer
    double ntsd = 0;       // 粘土深 depth of the clay layer
    double slssd = 0;      // 砂砾石深 depth of the gravel layer
    double hntfl = 0;      // 混凝土方量 concrete volume
    int hntbh = 0;         // 混凝土标号 concrete grade
    double bhmfl = 0;      // 保护帽方量 cap volume
    int bhmbh = 0;         // 保护帽标号 cap grade
    double jcgj = 0;       // 基础钢筋 rebar
    double djls = 0;       // 地脚螺栓 anchor bolts
    int spare3 = 0;        // stored and copied; nothing reads it
    int jcxs = 0;          // 基础系数 how many of this foundation one tower has
    double dch = 0;        // 垫层厚 cushion thickness
    int dclx = 0;          // 垫层类型 cushion type
    int dcbh = 0;          // 垫层标号 cushion grade
    int dcbl = 0;          // 垫层比例 cushion proportion
    int dcxs = 0;          // 垫层系数 cushion coefficient
    double ffmj = 0;       // 防腐面积 anticorrosion area

    GtJc() = default;
    // A copy of every field, the id included; a null source gives a default foundation.
    explicit GtJc(const GtJc* src);

    void Serialize(Archive& ar) override;
};

// A guy-wire type of the tower list, or a tower type's use of the guy-wire type with the
// same index: the list's record gives the unit weight, the tower's the count and length.
class GtLx : public Record {
    LUMO_DECLARE_RECORD(GtLx)
public:
    std::string mc;            // 拉线名称 name
    double dz = 0;             // 拉线单重 unit weight (the list's record)
    int gs = 0;                // 拉线根数 guy wires per tower (the tower's record)
    double gd = 0;             // 拉线高度 height (the tower's record)
    int jd = 0;                // 对地角度 angle to the ground (the tower's record)
    double cd = 0;             // 拉线长度 length (the tower's record)
    double ysdj = 0;           // 预算单价 budget unit price
    int yslb = 0;              // 运输类别 transport class
    int lx = 1;                // 拉线类型 guy-wire type
    int jgz = 0;               // 拉线进杆重: the guy wire counts in the pole weight
    double hsbl = 1.0;         // 换算比例 conversion ratio
    std::string hsdw = "kg";   // 换算单位 conversion unit
    int jm = 0;                // 拉线截面 section

    GtLx() = default;
    // A copy of every field; a null source gives a default guy-wire type.
    explicit GtLx(const GtLx* src);

    void Serialize(Archive& ar) override;
};

// A tower type (杆塔): one row per kind of tower with its count, foundations, grounding and
// steel data.
class Gt : public Record {
    LUMO_DECLARE_RECORD(Gt)
public:
    int id = 0;                // id of the tower type
    std::string mc;            // 杆塔名称 tower type name
    std::string gh;            // 杆号 tower number
    int js = 0;                // 基数 number of towers of this type
    int tyjs = 0;              // 跳跃基数
    int zlxs = 0;              // 组立形式 erection form
    int gx = 0;                // 杆型 pole type
    double hcg = 0;            // 呼称高 nominal height
    double qg = 0;             // 全高 full height
    double gtzl = 0;           // 杆塔重量 tower weight, set by GtList::CalcTowerWeight
    int tz = 0;                // 土质 soil
    int jclx = 0;              // 基础类型 foundation type; selects the overpour percentage
    int ysjckj = 0;            // 岩石基础孔径 rock-foundation hole diameter
    double ysjcks = 0;         // 岩石基础孔深 rock-foundation hole depth
    int gdtjc = 0;             // 高低腿基础 unequal-leg foundation
    int zxjc = 0;              // 锥形基础 conical foundation
    int dsjzpt = 0;            // 搭设浇注平台 pouring platform
    int jdfs = 3;              // 接地方式 grounding method
    int jdtz = 1;              // 接地土质 grounding soil
    std::string jdyg;          // 接地圆钢 grounding round-steel type
    double ygdz = 0;           // 圆钢单重 unit weight of that round steel
    double jdc = 0;            // 接地长 grounding length
    double jdk = 0.4;          // 接地宽 grounding width
    double jds = 0.8;          // 接地深 grounding depth
    double jdygkg = 0;         // 接地圆钢kg grounding round-steel weight
    double jdlskg = 0;         // 接地螺栓kg grounding bolts weight
    double jdlbkg = 0;         // 接地联板kg grounding plates weight
    int gkyxx = 0;             // 高空引下线 overhead down-lead
    int jzj50 = 0;             // 降阻剂50m以内 resistance reducer within 50 m
    int jzj100 = 0;            // 降阻剂100m以内 resistance reducer within 100 m
    double a3f = 0;            // A3F steel weight
    double m16mn = 0;          // 16Mn steel weight
    double ls = 0;             // 螺栓 bolts weight
    int ghhj = 2;              // 钢环焊接 steel-ring welding
    int ghsl = 2;              // 钢环数量 steel-ring count
    int ghzj = 2;              // 钢环直径 steel-ring diameter
    int ftsl = 2;              // 封头数量 cap count
    int ftcc = 1;              // 封头尺寸 cap size
    int lxbff = 0;             // 拉线棒防腐 stay-rod anticorrosion method
    int lxb30n = 0;            // 30/4m以内 stay rods up to 30/4 m
    int lxb30w = 0;            // 30/4m以上 stay rods over 30/4 m
    double hntzl = 0;          // 混凝土 foundation concrete total (基础方量)
    double bhmzl = 0;          // 保护帽 cap concrete total (保护帽方量)
    double jcgjzl = 0;         // 基础钢筋 rebar total
    double djlszl = 0;         // 地脚螺栓 anchor-bolt total
    double ffmjzl = 0;         // 防腐面积 anticorrosion-area total
    int scbj = 0;              // selects the tower type for a generation run
    std::string bz;            // 备注 remarks
    ObjArray<GtJc> Ajc;        // the foundations
    ObjArray<GtLx> Alx;        // per guy-wire type of the list: how this tower type uses it
    std::vector<float> Agtsl;  // per tower-material row of the list: quantity per tower
    std::vector<float> Ajcsl;  // per foundation-material row of the list: quantity per tower

    Gt() = default;
    // A copy of every stored field, the id included, with copies of the foundations, the
    // guy-wire uses and both quantity arrays; a null source gives a default tower type.
    explicit Gt(const Gt* src);

    void Serialize(Archive& ar) override;

    // The five foundation totals from the foundations. The percentages are the overpour of
    // bored-pile, excavated, drilled-and-blasted and rock-grouted foundations; the
    // foundation type picks one, and only the concrete total takes it.
    void CalcFoundationTotals(double boredPile, double excavated, double drilledBlasted, double rockGrouted);

    // Quantity per tower of a tower-material or foundation-material row; 0 past the end.
    double towerMaterialQuantity(int row) const;
    double foundationMaterialQuantity(int row) const;
};

// The tower list of a line budget, embedded in the document.
class GtList : public Record {
    LUMO_DECLARE_RECORD(GtList)
public:
    int spare1 = 0;            // stored; nothing reads it
    ObjArray<Zc> Agtzc;        // the tower-material rows
    ObjArray<Gt> Agt;          // the tower types
    ObjArray<Zc> Ajczc;        // the foundation-material rows
    ObjArray<GtLx> Alx;        // the guy-wire types

    void Serialize(Archive& ar) override;

    // The weight of one tower of type `index` (guy wires, tower materials, steel and bolts),
    // stored in its gtzl and returned; 0 with nothing changed for an index that names no
    // tower type.
    double CalcTowerWeight(int index);
};

// An older container of foundations and their materials; only archives create one.
class JcList : public Record {
    LUMO_DECLARE_RECORD(JcList)
public:
    int spare1 = 0;            // stored; nothing reads it
    ObjArray<Zc> Azc;          // material rows
    ObjArray<GtJc> Ajc;        // foundations

    void Serialize(Archive& ar) override;
};

}  // namespace lumo
