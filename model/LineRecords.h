// More line data of a line budget: the fittings (`Jj`, in the document's `JjList`), the
// earthwork rows (`Tsf`), the transport rows (`Ysl`) and the terrain coefficient rows (`Dxxs`),
// with their own computations.
#pragma once

#include <string>
#include <vector>

#include "model/MaterialTableRecords.h"
#include "model/Record.h"

namespace lumo {

// One fitting (金具).
class Jj : public Record {
    LUMO_DECLARE_RECORD(Jj)
public:
    int id = 0;                  // id
    std::string jjth;            // 金具图号 drawing number
    int sl = 0;                  // 数量 count
    std::string bz;              // 备注 remarks
    std::vector<double> Azcsl;   // per fitting-material row of the list: quantity per fitting
    std::string dw;              // 单位 unit; edited with the fitting, neither stored nor copied
    int xz = 0;                  // not stored: selects the fitting for material generation

    Jj() = default;
    // A copy of everything but the unit; a null source gives a default fitting.
    explicit Jj(const Jj* src);

    void Serialize(Archive& ar) override;

    // Quantity per fitting of a fitting-material row; 0 past the end.
    double materialQuantity(int row) const;
};

// The fitting list of a line budget, embedded in the document.
class JjList : public Record {
    LUMO_DECLARE_RECORD(JjList)
public:
    int spare1 = 0;              // stored; nothing reads it
    ObjArray<Zc> Ajjzc;          // the fitting-material rows
    ObjArray<Jj> Ajj;            // the fittings

    void Serialize(Archive& ar) override;
};

// One earthwork row (土石方).
class Tsf : public Record {
    LUMO_DECLARE_RECORD(Tsf)
public:
    int zdsc = 0;          // 自动生成: the row was generated
    std::string mc;        // 名称 name
    int tz = 0;            // 土质 soil
    int jslx = 0;          // 计算类型 calculation type
    std::string gs;        // 公式 volume formula
    int fllx = 0;          // 方量类型 volume type
    double c = 0;          // 长 pit length
    double k = 0;          // 宽 pit width
    double s = 0;          // 深 pit depth
    double mkfl = 0;       // 每坑方量 volume per pit (computed)
    double mdfl = 0;       // 马道方量 ramp volume
    int mjks = 0;          // 每基坑数 pits per base
    double mjfl = 0;       // 每基方量 volume per base (computed)
    double spare1 = 0;     // stored and copied; nothing reads it
    double spare2 = 0;     // stored and copied; nothing reads it
    int js = 0;            // 基数 number of bases
    double zfl = 0;        // 总方量 total volume (computed)
    double dth = 0;        // 冻土厚 frozen-soil thickness
    double mjdtl = 0;      // 每基冻土量 frozen-soil volume per base (computed)
    double zdtl = 0;       // 总冻土量 total frozen-soil volume (computed)
    int mddtl = 0;         // 马道冻土量: the ramp volume belongs to the frozen layer
    std::string sm;        // 说明 description

    Tsf() = default;
    // A copy of every field; a null source gives a default row.
    explicit Tsf(const Tsf* src);

    void Serialize(Archive& ar) override;

    // Recomputes the volumes from the formula gs, evaluated twice over the variables czyd
    // (working margin), bpxs (slope), l, w, h, a, b, a1 and b1: once for the pit below the
    // frozen layer, once for the frozen layer. Each result is rounded to three decimals and
    // counts as 0 when the formula cannot be evaluated. The ramp volume goes to the frozen
    // layer when there is one and the ramp flag is set, else to the pit. A row without a
    // formula keeps its volumes.
    void CalcVolume();
};

// One transport row (运输量): a material class with its weights by work group and the
// distances and volumes of its carriers.
class Ysl : public Record {
    LUMO_DECLARE_RECORD(Ysl)
public:
    int zdsc = 1;          // 自动生成: the row was generated
    int id = 0;            // id (the transport class code when generated)
    std::string clz;       // 材料站 material station
    std::string zclb;      // 装材类别 material class name
    std::string dw;        // 单位 unit
    int tsf = 0;           // 土石方工程 weight of the earthwork group
    int jc = 0;            // 基础工程 weight of the foundation group
    int gt = 0;            // 杆塔工程 weight of the tower group
    int jx = 0;            // 架线工程 weight of the stringing group
    int fj = 0;            // 附件工程 weight of the fittings group
    int dl = 0;            // 电缆工程 weight of the cable group
    int gl = 0;            // 光缆工程 weight of the optical-cable group
    int hj = 0;            // 合计 total of the seven weights (computed)
    double bzxs = 1.0;     // 包装系数 packing coefficient
    double yszl = 0;       // 运输重量 transport weight, tonnes (computed)
    double rlyj = 0;       // 人力运距 manual carrying distance
    double rlyl = 0;       // 人力运量 manual transport volume (computed)
    double qcyj = 0;       // 汽车运距 truck distance
    double qcyl = 0;       // 汽车运量 truck volume (computed)
    double tljyj = 0;      // 拖拉机运距 tractor distance
    double tljyl = 0;      // 拖拉机运量 tractor volume (computed)
    double cbyj = 0;       // 船舶运距 ship distance
    double cbyl = 0;       // 船舶运量 ship volume (computed)

    Ysl() = default;
    // A generated row: material class name, id and packing coefficient, the rest 0 or empty.
    Ysl(std::string materialClass, int classId, double packing);
    // A copy of every field; a null source gives a default row.
    explicit Ysl(const Ysl* src);

    void Serialize(Archive& ar) override;

    // The total weight, the transport weight in tonnes ("%.3f") and the four volumes.
    // Throws AmountOverflow, changing nothing, when the total does not fit a stored int.
    void Calc();
    // One volume = its distance x the transport weight, "%.3f"; stored and returned.
    double CalcManualVolume();
    double CalcTruckVolume();
    double CalcTractorVolume();
    double CalcShipVolume();
};

// One terrain coefficient row (地形系数): increase coefficients and proportions, in percent.
class Dxxs : public Record {
    LUMO_DECLARE_RECORD(Dxxs)
public:
    int id = 0;            // id, referred to by de::dxtzlx
    std::string xh;        // 序号 sequence number
    std::string mc;        // 名称 name
    int qlxs = 0;          // 丘陵 increase coefficient of hills
    int sdxs = 0;          // 山地 mountains
    int gsxs = 0;          // 高山 high mountains
    int nzxs = 0;          // 泥沼 swamp
    int hwxs = 0;          // 河网 river network
    double qlbl = 0;       // 丘陵比例 proportion of hills
    double sdbl = 0;       // 山地比例 mountains
    double gsbl = 0;       // 高山比例 high mountains
    double nzbl = 0;       // 泥沼比例 swamp
    double hwbl = 0;       // 河网比例 river network
    double tzxshj = 0;     // 调整系数合计 total adjustment, percent (computed)

    void Serialize(Archive& ar) override;

    // The total adjustment: the coefficients weighted by their proportions, not rounded;
    // stored and returned.
    double CalcTotal();
};

}  // namespace lumo
