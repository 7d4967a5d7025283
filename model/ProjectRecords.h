// The project breakdown of a budget: extended unit projects (`zxm`), each with its unit
// projects (`xm`, held in an `xms` list), whose sub-items are again `xm` records to any
// depth; every item carries its norm rows, adjustment coefficients and computed fee rows.
// `zxmArray` is a loose container of project copies used to transfer them.
//
// Money amounts are whole yuan in 4-byte ints, as the files store them; every sum is taken in
// 64 bits and a total that does not fit throws AmountOverflow instead of wrapping.
#pragma once

#include <memory>
#include <string>

#include "model/CalcFailure.h"
#include "model/FeeRecords.h"
#include "model/NormRecords.h"
#include "model/Record.h"

namespace lumo {

class xm;
class Dxxs;
class Zcb;
class FeeSources;

// The child items of an item or the unit projects of a project; always embedded in its
// owner. Owns its items.
class xms : public Record {
    LUMO_DECLARE_RECORD(xms)
public:
    xms() = default;
    // Deletes the whole subtree without recursing, so no depth of items exhausts the stack.
    ~xms() override;

    void Serialize(Archive& ar) override;

    void Add(std::unique_ptr<xm> item) { items.add(std::move(item)); }
    int GetSize() const { return items.count(); }

    ObjArray<xm> items;
};

// The stored values of an item apart from its arrays, in stored order.
struct ItemValues {
    int id = 0;            // id, taken from the document's item counter
    int spare1 = 0;        // stored and copied; nothing reads it
    std::string xh;        // 序号 sequence number
    std::string mc;        // 名称 name
    std::string sm;        // 说明 description
    int qffa = 0;          // 取费方案: id of the applied fee schedule; negative = none
    int flfa = 0;          // 费率方案: 0 uses each fee's installation rate, else its earthwork rate
    int zcb = 0;           // 装材表: id of the installed-material table; negative = none
    int zc = 0;            // ZC installed-material amount
    int fy = 0;            // 费用: item total
    std::string gs;        // 计算公式 formula of the item
    int spare2 = 0;        // stored and copied; nothing reads it
    int ygs = 0;           // 采用公式计算: use-formula flag
    int bjs = 0;           // 不向上汇总计算: left out of the parent's sums
    int dy = 1;            // print flag
    float spare3 = 0;      // stored and copied; nothing reads it
    int spare4 = 2;        // stored and copied; nothing reads it
    int derg = 0;          // DERG norm labour
    int decl = 0;          // DECL norm material
    int dejx = 0;          // DEJX norm machinery
    int dxrg = 0;          // DXRG terrain adjustment of labour
    int dxcl = 0;          // DXCL terrain adjustment of material
    int dxjx = 0;          // DXJX terrain adjustment of machinery
    int qtrg = 0;          // QTRG fee-schedule adjustment of labour
    int qtcl = 0;          // QTCL fee-schedule adjustment of material
    int qtjx = 0;          // QTJX fee-schedule adjustment of machinery
    std::string spare5;    // stored and copied; nothing reads it
    int cc = 0;            // CC material price difference
    int lb = 1;            // 项目类别 category 0-3: the summary column of the item total
    int sb = 0;            // SB equipment price
    int sbyzf = 0;         // SBYZF equipment transport and miscellaneous fee
    int tsf = 0;           // TSF commissioning fee
    int jg = 0;            // JG owner-supplied material
    int dqtrg = 0;         // DQTRG regional labour adjustment
};

// The values of an item that the calculation computes: not stored, 0 after loading.
struct ItemSums {
    double rgtz = 0;       // the applied schedule's labour adjustment, percent
    double cltz = 0;       // its material adjustment, percent
    double jxtz = 0;       // its machinery adjustment, percent
    double dqrgtz = 0;     // its regional labour adjustment, percent
    int jzl = 0;           // 建筑 building column
    int sbl = 0;           // 设备费 equipment column (SB + SBYZF)
    int azl = 0;           // 安装 installation column
    int qtl = 0;           // 其它 other column
    int dql = 0;           // 电气 electrical installation column
    int xll = 0;           // 线路 line installation column
    int njc = 0;           // 年价差 annual price difference
    int zsb = 0;           // 主设备 ZSB main equipment price
    int qtsb = 0;          // 其它设备 QTSB other equipment price
    int jksb = 0;          // 进口设备 JKSB imported equipment price
    int xxsb = 0;          // 新型设备 XXSB new equipment price
    int zsbyzf = 0;        // ZSBYZF freight of main equipment
    int qtsbyzf = 0;       // QTSBYZF freight of other equipment
    int jksbyzf = 0;       // JKSBYZF freight of imported equipment
    int xxsbyzf = 0;       // XXSBYZF freight of new equipment
    double zhgr = 0;       // 综合工日 GR composite workdays
    double tsgr = 0;       // 调试工日 TSGR commissioning workdays
};

// A unit project or sub-item.
class xm : public Record, public ItemValues, public ItemSums {
    LUMO_DECLARE_RECORD(xm)
public:
    static constexpr const char* kCopyFailedName = "复制失败，指针为空";

    xm() = default;
    // A new item ("新建单位工程"): the given id and name, category 2.
    xm(int id, std::string mc);
    // A deep copy. The copy and every sub-item at every depth take their ids from
    // `nextXmId` in document order (parent before children), and the norm rows from
    // `nextDeId` in the order met; a null or negative counter keeps the source's ids. Empty
    // slots and records of older classes in the arrays are copied as they are, in place. A
    // null source gives a default item named "复制失败，指针为空" with an id from the counter.
    xm(int* nextXmId, int* nextDeId, const xm* src);

    void Serialize(Archive& ar) override;

    // Sets the calculated amounts to 0: ZC, the total, the norm, terrain and schedule sums,
    // CC, SB, SBYZF, TSF, JG and every computed value. Ids, texts, flags and arrays stay.
    void ClearSums();

    // Sums of stored amounts, in whole yuan; AmountOverflow when one does not fit an int.
    int GetNormInstallCost() const;     // DEAZ = DERG + DECL + DEJX (定额合计)
    int GetTerrainInstallCost() const;  // DXAZ = DXRG + DXCL + DXJX (地形调整)
    int GetOtherInstallCost() const;    // QTAZ = QTRG + QTCL + QTJX (取费调整)
    int GetInstallFee() const;          // AZF = DEAZ + DXAZ + QTAZ + DQTRG + ZC (基本直接费)
    int GetLabourCost() const;          // RG = DERG + DQTRG + QTRG + DXRG (人工费)
    int GetMaterialCost() const;        // CL = QTCL + DXCL + DECL (材料费)
    int GetMachineryCost() const;       // JX = DXJX + QTJX + DEJX (机械费)
    int GetInstallCost() const;         // AZ = CL + JX + RG (取费前合计)

    // The fees of an item without sub-items (model/ItemFees.cpp): sums its norm rows and
    // installed-material table, applies the terrain adjustment and its fee schedule, rebuilds
    // the computed fee rows and returns the item total `fy`. A fee formula that cannot be
    // evaluated, or an amount too large for its stored field, is added to `failures`; for the
    // latter the item is left with its sums cleared and a total of 0.
    int CalcFees(const ObjArray<Dxxs>& terrain, ObjArray<Zcb>& tables, const ObjArray<qfb>& schemes,
                 CalcFailures& failures);
    int CalcFees(const FeeSources& sources, CalcFailures& failures);

    // Exchanges the contents of norm row `index` with the row above (below); ids move with
    // the contents, the row objects stay in place. False, with nothing changed, when there is
    // no row above (below) or the index is out of range.
    bool MoveNormUp(int index);
    bool MoveNormDown(int index);

    ObjArray<tzxs> Atzxs;  // adjustment coefficients
    ObjArray<de> Ade;      // applied norm rows, in order
    ObjArray<qf> Aqf;      // fee rows computed by the last calculation
    xms Axm;               // child items (embedded)

private:
    // Copies everything of `src` but its child items; ids from the counters.
    void copyOwnFrom(const xm& src, int* nextXmId, int* nextDeId);
    void exchangeNorms(int a, int b);
};

// The stored values of an extended unit project apart from its items, in stored order.
struct ProjectValues {
    int id = 0;                // id, taken from the document's project counter
    int spare1 = 0;            // stored and copied; nothing reads it
    std::string xh;            // 序号 sequence number
    std::string mc = "new zxm";  // 名称 name; the project's variables are named after it
    int hj = 0;                // 合计 total
    std::string gs;            // 公式 formula of the total; empty = the four column amounts
    std::string sm;            // 说明 description
    int ygs = 0;               // has-formula flag
    int bjs = 0;               // 不计算: not computed, its sums cleared
    int jz = 0;                // 建筑 building amount
    int sb = 0;                // 设备 equipment amount
    int az = 0;                // 安装 installation amount
    int qt = 0;                // 其它 other amount
    int dq = 0;                // 电气 electrical installation amount
    int xl = 0;                // 线路 line installation amount
    int tsf = 0;               // 调试费 commissioning fee
    std::string jzgs;          // formula of the building amount
    std::string sbgs;          // formula of the equipment amount
    std::string azgs;          // formula of the installation amount
    std::string qtgs;          // formula of the other amount
};

// The values of a project that the calculation computes: not stored, 0 after loading.
struct ProjectSums {
    int derg = 0;      // 定额人工 norm labour
    int decl = 0;      // 定额材料 norm material
    int dejx = 0;      // 定额机械 norm machinery
    int dxrg = 0;      // terrain adjustment of labour
    int dxcl = 0;      // terrain adjustment of material
    int dxjx = 0;      // terrain adjustment of machinery
    int qtrg = 0;      // schedule adjustment of labour
    int qtcl = 0;      // schedule adjustment of material
    int qtjx = 0;      // schedule adjustment of machinery
    int dqtrg = 0;     // regional labour adjustment
    int sbyj = 0;      // 设备原价 equipment price
    int sbyzf = 0;     // 设备运杂费 equipment freight
    int zsb = 0;       // 主设备 main equipment price
    int qtsb = 0;      // 其它设备 other equipment price
    int jksb = 0;      // 进口设备 imported equipment price
    int xxsb = 0;      // 新型设备 new equipment price
    int zsbyzf = 0;    // 主设备运杂费 freight of main equipment
    int qtsbyzf = 0;   // 其它设备运杂费 freight of other equipment
    int jksbyzf = 0;   // 进口设备运杂费 freight of imported equipment
    int xxsbyzf = 0;   // 新型设备运杂费 freight of new equipment
    int jg = 0;        // 甲供 owner-supplied material
    int zc = 0;        // 装材 installed material
    int cc = 0;        // 材差 material price difference
    int njc = 0;       // 年价差 annual price difference
    double zhgr = 0;   // 综合工日 composite workdays
    double tsgr = 0;   // 调试工日 commissioning workdays
};

// An extended unit project of the summary budget.
class zxm : public Record, public ProjectValues, public ProjectSums {
    LUMO_DECLARE_RECORD(zxm)
public:
    zxm() = default;
    // The given id and texts; the has-formula flag says whether the formula is non-empty
    // (`flag` has no effect).
    zxm(int id, std::string xh, std::string mc, int flag, std::string gs);
    // A deep copy: the project's id from `nextZxmId`, its items' from `nextXmId` and their
    // norm rows' from `nextDeId` (a null or negative counter keeps the source's ids). A null
    // source gives a default project named "new zxm" with an id from the counter.
    zxm(int* nextZxmId, int* nextXmId, int* nextDeId, const zxm* src);

    void Serialize(Archive& ar) override;

    // Sets the total, the seven stored amounts and every computed value to 0.
    void ClearSums();

    // Adds one unit project's amounts into the project's sums, as the calculation does for
    // each unit project that is not left out (`xm::bjs`); an item left out adds nothing.
    // All or nothing: a sum that would not fit throws AmountOverflow and changes nothing.
    void AddItemSums(const xm& item);

    xms Axm;  // its unit projects (embedded)
};

// Copies of extended unit projects on their way to another window.
class zxmArray : public Record {
    LUMO_DECLARE_RECORD(zxmArray)
public:
    zxmArray() = default;

    void Serialize(Archive& ar) override;

    // Appends a deep copy that keeps every id.
    void AddCopy(const zxm& project);

    ObjArray<zxm> items;
    int spare1 = 0;  // not stored; nothing reads it
};

}  // namespace lumo
