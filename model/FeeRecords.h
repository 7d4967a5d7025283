// Fee schedules: a schedule (`qfb`) is an ordered list of fee rows (`qf`) with the
// percentages by which the norm labour, material and machinery sums are adjusted before the
// fees are taken; `tzxs` are adjustment coefficients that schedules and items carry along.
#pragma once

#include <string>

#include "model/Record.h"

namespace lumo {

// The values of a fee row: a plain struct, so that a copy takes every field.
struct FeeRowValues {
    std::string xh;    // 序号 sequence number
    std::string qfmc;  // 取费名称 fee name
    std::string sm;    // 说明 description
    std::string gs;    // 公式 formula whose value is the fee's base
    double azfl = 0;   // 安装费率 installation rate, percent (in a computed row: the rate applied)
    double tsfl = 0;   // 土石费率 earthwork rate, percent
    std::string bz;    // 备注 remarks
    int spare1 = 0;    // stored and copied; nothing reads it
    std::string bm;    // 编码 code: the variable under which the fee's amount is published
    int je = 0;        // 金额 amount, whole yuan (computed rows)
    int js = 0;        // 基数 base, whole yuan; -1 when the formula failed (computed rows)
    int hjx = 0;       // 合计项: the fee's amount is the item total
    int njcx = 0;      // 年价差项: the amount adds to the item's annual price difference
    int glbj = 1;      // 归类标记 category mark id; negative = none
    std::string spare2;  // not stored: empty after loading, kept by copies
};

class qf : public Record, public FeeRowValues {
    LUMO_DECLARE_RECORD(qf)
public:
    qf() = default;
    // A copy of every field, the unstored spare2 included; a null source gives the default row.
    explicit qf(const qf* src);

    void Serialize(Archive& ar) override;
};

// An adjustment coefficient: its values are stored, copied and transferred; nothing reads them.
class tzxs : public Record {
    LUMO_DECLARE_RECORD(tzxs)
public:
    tzxs() = default;
    // A copy of all five fields; a null source gives the default coefficient.
    explicit tzxs(const tzxs* src);

    void Serialize(Archive& ar) override;

    std::string str1;
    double num = 0;
    std::string str2;
    int int1 = 1;
    std::string str3;
};

class qfb : public Record {
    LUMO_DECLARE_RECORD(qfb)
public:
    static constexpr const char* kDefaultName = "新建取费方案";

    qfb() = default;
    qfb(int id, std::string mc);
    // A schedule with the id `newId` and the source's name, remarks, six percentages, fee rows
    // and coefficients, copied in order. A null source gives a default schedule with that id.
    qfb(int newId, const qfb* src);

    void Serialize(Archive& ar) override;

    int id = 0;                // id, taken from the document's schedule counter; xm::qffa refers to it
    std::string mc = kDefaultName;  // 取费名称 schedule name
    std::string bz;            // 备注 remarks
    double rgtz = 0;           // 取费前人工调整 labour adjustment before fees, percent
    double cltz = 0;           // material adjustment before fees, percent
    double jxtz = 0;           // machinery adjustment before fees, percent
    double spare1 = 0;         // stored and copied; nothing reads it
    double spare2 = 0;         // stored and copied; nothing reads it
    double dqrgtz = 0;         // 地区人工调整 regional labour adjustment, percent
    ObjArray<tzxs> Atzxs;      // adjustment coefficients (stored before the fee rows)
    ObjArray<qf> Aqf;          // the fee rows, in evaluation order
};

}  // namespace lumo
