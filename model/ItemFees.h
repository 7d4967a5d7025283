// The fee calculation of one unit project or sub-item without sub-items (`xm::CalcFees`):
// its norm rows and installed-material table summed, the terrain adjustment applied, the
// sums published to a formula evaluator, and every fee of its fee schedule evaluated
// against them into the item's computed fee rows and total.
//
// The sums and fee codes live only in the item's own evaluator; what later formulas of the
// budget see is published by the project calculation (model/BudgetCalculator.h).
#pragma once

#include <memory>
#include <unordered_map>

#include "model/Record.h"

namespace lumo {

class Dxxs;
class Zcb;
class qfb;

// The document's terrain rows, material tables and fee schedules, as the fee calculation
// looks them up for each item. Built once per calculation run; the arrays and the schedules'
// fees must not change while it is in use. It also keeps what the items of the run share:
// each schedule's fee formulas, compiled once, and the names the items publish.
class FeeSources {
public:
    FeeSources(const ObjArray<Dxxs>& terrain, ObjArray<Zcb>& tables, const ObjArray<qfb>& schemes);
    ~FeeSources();
    FeeSources(const FeeSources&) = delete;
    FeeSources& operator=(const FeeSources&) = delete;

    // The terrain row at a 1-based position (a norm row's adjustment type). Null for a
    // position of 0 or less, past the last row, or on an empty slot: the position comes
    // from a file and such a row simply gets no terrain adjustment.
    const Dxxs* terrainRow(int position) const;
    // The first material table (fee schedule) with this id, or null.
    Zcb* table(int id) const;
    const qfb* scheme(int id) const;

    // What the fee calculations of the run share (defined with them).
    class Shared;
    Shared& shared() const { return *shared_; }

private:
    const ObjArray<Dxxs>& terrain_;
    std::unordered_map<int, Zcb*> tables_;
    std::unordered_map<int, const qfb*> schemes_;
    std::unique_ptr<Shared> shared_;
};

}  // namespace lumo
