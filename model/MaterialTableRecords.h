// Installed-material tables: the material row `Zc` (also the row class of the tower,
// foundation and fitting material lists), the per-base column `Dj` and the table `Zcb`.
//
// A row's quantity is its manual part plus, for each column, the column's count times the
// column's quantity for that row. Money and weights are whole numbers: a product is written
// with "%.0f" (halves away from zero) and read back, as the stored amounts expect.
#pragma once

#include <string>
#include <vector>

#include "model/Record.h"

namespace lumo {

class GtLx;

// One installed-material row.
class Zc : public Record {
    LUMO_DECLARE_RECORD(Zc)
public:
    int id = 0;            // id of the row
    std::string bm;        // 编码 code
    std::string mc;        // 名称 name
    std::string spare1;    // stored and copied; nothing reads it
    std::string dw;        // 单位 unit
    std::string gs;        // 公式 quantity formula
    double sl = 0;         // 数量 quantity; recomputed from the columns in a table that has them
    double sh = 0;         // 损耗 loss, percent
    int yslb = 0;          // 运输类别 transport class; negative marks an equipment row
    double ysdj = 0;       // 预算单价 budget unit price
    double yj = 0;         // 原价 original price
    double scj = 0;        // 市场价 market price
    double dz = 0;         // 单重 unit weight
    int spare2 = 0;        // stored and copied; nothing reads it
    int ccbj = 0;          // 计材差: the price difference counts
    double sgsl = 0;       // 临时量 manual part of the quantity
    int jg = 0;            // 甲供 owner-supplied
    double zcxs = 1.0;     // 装材系数 material coefficient
    double spare3 = 0;     // stored and copied; nothing reads it
    int gz = 1;            // 杆重: the row counts in the pole weight
    int zclb = 0;          // 装材类别 material class
    int zj = 0;            // 总价 total price of the last computation, whole yuan
    int zz = 0;            // 总重 total weight of the last computation, whole units

    Zc() = default;
    // A copy of every stored field; a null source gives a default row.
    explicit Zc(const Zc* src);
    // The material row of a guy-wire type: its name and budget price, unit "kg", transport
    // class 341, loss 2 %, unit weight 1.
    explicit Zc(const GtLx* guyWire);

    void Serialize(Archive& ar) override;

    // 加损数量: the quantity with its loss, not rounded.
    double GetLossQuantity() const;
    // 总价: 0 for an equipment row (the cache is left alone); else the whole-yuan amount,
    // stored in zj. Throws AmountOverflow when it does not fit a stored int.
    int CalcAmount();
    // The whole-yuan amount of an equipment row; 0 for any other row.
    int GetEquipmentAmount() const;
    // 总重: the whole-unit weight, stored in zz.
    int CalcWeight();
    // 材差: 0 for an equipment row or without the price-difference flag.
    int GetPriceDifference() const;
    // The whole-yuan amount of an owner-supplied row, whatever its transport class.
    int GetOwnerSuppliedAmount() const;

    // What CalcAmount, CalcWeight and GetPriceDifference give, computed from the row as it
    // is now without storing anything and without the int range check: for windows that show
    // a row's values (showing never changes a record, and never fails).
    long long ComputeAmount() const;
    long long ComputeWeight() const;
    long long ComputePriceDifference() const;

private:
    int wholeAmount(double value, const char* what) const;
};

// One column of a table: a kind of base (tower type) or fitting, with its quantity per base
// for each row of the table.
class Dj : public Record {
    LUMO_DECLARE_RECORD(Dj)
public:
    std::string mc;            // 名称 the tower type's name or the fitting's drawing number
    std::string dw;            // 单位 unit of the count: "基" for tower types
    std::string bz;            // 备注 the fitting's remarks for fitting columns
    int js = 0;                // 基数 number of bases (or fittings) of this kind
    double hntfl = 0;          // 混凝土方量 concrete volume per base, m3 (the line forms' meaning of a spare field)
    double sjfl = 0;           // 砂浆方量 mortar volume per base, m3 (likewise)
    int hntbh = 0;             // 混凝土标号 concrete grade id (likewise)
    int sjbh = 0;              // 砂浆标号 mortar grade id (likewise)
    int spare5 = 0;            // stored and copied; nothing reads it
    std::vector<float> djsl;   // 单基数量 quantity per base, index for index with the table's rows

    Dj() = default;
    // Copies everything but the remarks bz; a null source gives a default column.
    explicit Dj(const Dj* src);

    void Serialize(Archive& ar) override;

    // The quantity per base of a row; 0 for an entry the column does not have (tables come
    // from files and drops, whose columns may be shorter than the rows).
    double quantity(int row) const;
};

// An installed-material table.
class Zcb : public Record {
    LUMO_DECLARE_RECORD(Zcb)
public:
    int id = 0;                       // id, referred to by xm::zcb
    std::string mc = "新建装材表";    // 名称 table name
    int lx = 0;                       // 类型 table type: 2 foundation, 3 tower, 4 stringing, 5 fittings
    std::string bz;                   // 备注 remarks
    int zcje = 0;                     // sum of the rows' total prices (ZC)
    int ccje = 0;                     // sum of the rows' price differences (CC)
    int jgje = 0;                     // sum of the owner-supplied rows' amounts (JG)
    int zzl = 0;                      // sum of the rows' weights
    int sbje = 0;                     // sum of the equipment rows' amounts, added to SB
    ObjArray<Zc> Azc;                 // rows
    ObjArray<Dj> Adj;                 // columns
    int scbj = 0;                     // not stored: selects the table for transport generation

    Zcb() = default;
    // A copy with the given id: name, type, remarks, the five sums, every row and every column
    // (without its remarks). The selection flag starts at 0. A null source gives a default
    // table with that id.
    Zcb(int newId, const Zcb* src);

    void Serialize(Archive& ar) override;

    // A row's quantity = its manual part + the sum over the columns of count x quantity per
    // base. A negative row does every row; a row past the end does nothing.
    void SumRowQuantity(int row);
    // The inverse, after a quantity was typed: manual part = quantity - the columns' sum.
    void SplitRowQuantity(int row);
    // Appends a quantity 0 to every column; called when a row is appended.
    void AddRowToColumns();
    // Recomputes every row's quantity, then the five sums of the rounded row values. Throws
    // AmountOverflow, leaving the sums as they were, when one does not fit a stored int.
    void CalcTotals();
    // CalcTotals after a change of the rows or columns made by the estimator: the cached row
    // prices and weights and the sums stay what the rows give, so that the table's window, the
    // saved budget, an exported table and the reports hold the same figures. A figure too
    // large to store is not reported here (计算 and the budget calculation do): false, with the
    // sums as they were.
    bool KeepTotals();

private:
    double columnsSum(int row) const;
};

}  // namespace lumo
