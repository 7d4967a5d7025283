// Norm rows: one norm item applied to a unit project or sub-item (`de`), with the
// consumption lines it carries (`rcj`), and the whole-yuan amounts that the norm grids, the
// norm editor, the reports and the fee calculation take from a row.
//
// The same records make up the norm libraries, which are budget documents.
#pragma once

#include <string>

#include "model/Record.h"
#include "model/RecordPool.h"

namespace lumo {

// A consumption line of a norm row. Its values are stored, copied with the row and
// transferred with it; nothing reads them.
class rcj : public Record {
    LUMO_DECLARE_RECORD(rcj)
    LUMO_POOLED_RECORD(rcj)
public:
    rcj() = default;
    // A full copy; a null source gives the default line.
    explicit rcj(const rcj* src);

    void Serialize(Archive& ar) override;

    int id = 0;
    std::string str1;
    std::string str2;
    double num1 = 0;
    double num2 = 0;
    int int1 = 0;
    int int2 = 0;
};

// The values of a norm row, apart from its consumption lines: a plain struct, so that a copy
// takes every field and none can be forgotten.
struct NormRowValues {
    int id = 0;             // id, taken from the document's norm-row counter
    std::string deh;        // 定额号 norm number
    std::string demc;       // 定额名称 norm name
    std::string dw;         // 单位 unit
    double sl = 0;          // 数量 quantity
    double rg = 0;          // 人工 labour unit price
    double cl = 0;          // 材料 material unit price
    double jx = 0;          // 机械 machinery unit price
    double rgxs = 1.0;      // 人工系数 labour coefficient
    double clxs = 1.0;      // 材料系数 material coefficient
    double jxxs = 1.0;      // 机械系数 machinery coefficient
    int bjs = 0;            // 不计算: left out of the item's sums
    int rgdx = 1;           // 人工地形: labour takes the terrain adjustment
    int cldx = 0;           // 材料地形: material takes the terrain adjustment
    int jxdx = 1;           // 机械地形: machinery takes the terrain adjustment
    int dxtzlx = 0;         // 地形调整类型: 1-based terrain row; 0 or less = none
    std::string sbmc;       // 设备名称 equipment name
    double sbdj = 0;        // 设备单价 equipment unit price
    int sblx = 1;           // 设备类型 equipment type: 0 main, 1 other, 2 imported, 3 new
    double yzfl = 0;        // 运杂费率 equipment transport and miscellaneous fee rate, percent
    int lb = 1;             // 类别 norm category; category 0 rows are commissioning (TSF)
    std::string gs;         // 公式 quantity formula
    double zc = 0;          // 装材 installed-material unit price
    double zcsh = 0;        // 装材损耗 installed-material loss, percent
    double zcxs = 1.0;      // 装材系数 installed-material coefficient
    double zcdz = 0;        // 装材单重 installed-material unit weight
    double yj = 0;          // 原价 original price (material libraries)
    double scj = 0;         // 市场价 market price (material libraries)
    int yslb = 0;           // 运输类别 transport class (material libraries; negative = equipment)
    double zhgr = 0;        // 综合工日 composite workdays per unit
    std::string tzsm;       // 调整说明 adjustment note
    std::string bz;         // 备注 remarks
    std::string bj;         // 标记 mark
    std::string scgs;       // 生成公式 generation formula
    std::string scfw;       // 生成范围 generation range
    std::string ztj;        // 主条件 main condition of generation
    std::string zitj;       // 子条件 sub-condition of generation
    int spare4 = 0;         // stored and copied; nothing reads it
};

class de : public Record, public NormRowValues {
    LUMO_DECLARE_RECORD(de)
    LUMO_POOLED_RECORD(de)
public:
    // The text that marks a row made from a missing source.
    static constexpr const char* kCopyFailedName = "(复制失败)";

    de() = default;
    de(int id, std::string deh, std::string demc);
    // A copy of every field of `src` but the id, which is `newId`; the consumption lines are
    // copied one by one. A null source gives the default row named "(复制失败)".
    de(int newId, const de* src);

    void Serialize(Archive& ar) override;

    // Takes every field of `src`, the id included; the consumption lines are replaced by
    // copies of the source's. A null source resets the row to the defaults with id 0 and the
    // name "(复制失败)".
    void CopyFrom(const de* src);

    // Money in whole yuan, rounded as the stored amounts are ("%.0f" read back with atoi:
    // halves away from zero). An amount beyond the range of an int throws AmountOverflow
    // rather than being clamped.
    int GetLabourAmount() const;     // 人工合计: sl x rg x rgxs
    int GetMaterialAmount() const;   // 材料合计: sl x cl x clxs
    int GetMachineryAmount() const;  // 机械合计: sl x jx x jxxs
    int GetInstallAmount() const;    // 合计: the three rounded amounts added
    double GetBasePrice() const;     // 基价: rg x rgxs + cl x clxs + jx x jxxs, not rounded
    int GetEquipmentPrice() const;   // 设备原价 of any type: sbdj x sl
    int GetEquipmentFreight() const; // 设备运杂费 of any type: yzfl x sbdj x sl x 0.01
    // The equipment price and freight when the row's equipment type `sblx` is the one named
    // (0 main, 1 other, 2 imported, 3 new), else 0.
    int GetMainEquipmentPrice() const;
    int GetOtherEquipmentPrice() const;
    int GetImportedEquipmentPrice() const;
    int GetNewEquipmentPrice() const;
    int GetMainEquipmentFreight() const;
    int GetOtherEquipmentFreight() const;
    int GetImportedEquipmentFreight() const;
    int GetNewEquipmentFreight() const;
    double GetWorkdays() const;      // zhgr x sl, not rounded
    int GetMaterialTotal() const;    // 装材合计: (1 + zcsh x 0.01) x zcxs x zc x sl
    int GetMaterialWeight() const;   // 装材重量: (1 + zcsh x 0.01) x zcdz x sl

    ObjArray<rcj> Arcj;  // consumption lines

private:
    void copyLinesFrom(const de& src);
};

}  // namespace lumo
