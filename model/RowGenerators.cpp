#include "model/RowGenerators.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/Amounts.h"
#include "model/ConcreteMix.h"
#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/Numbers.h"
#include "model/ProjectInfoRecords.h"
#include "model/SystemData.h"
#include "model/TowerRecords.h"

namespace lumo {

namespace {

// Transport classes of the generated material rows (codes of [运输类别]).
constexpr int kSteelClass = 440;      // rebar, anchor bolts, grounding steel
constexpr int kTowerSteelClass = 510;  // A3F, 16Mn and the substitution
constexpr int kTowerBoltClass = 520;
constexpr int kStoneClass = 630;     // cushion stone (the mixes have their own classes)
constexpr int kLimeClass = 670;
constexpr int kGroundWireClass = 341;  // ground wire and shield wire
constexpr int kConductorClass = 352;

// Volume types whose earthwork row is named after the tower type alone; the others add the
// foundation's name.
bool namedByTowerOnly(int volumeType) {
    return volumeType == 1 || volumeType == 2 || volumeType == 4 || volumeType == 10;
}

// The earthwork volume formula of a calculation type ([计算类型]); empty when none.
std::string volumeFormula(int calculationType) {
    return LookupValue(g_vord_CalcTypeField1, g_vord_CalcTypeField2, formatInt(calculationType));
}

std::string entryOrEmpty(const StringList& list, std::size_t i) { return i < list.size() ? list[i] : std::string(); }

std::unique_ptr<Zc> material(std::string name, const char* unit, int transportClass, double loss, double unitWeight) {
    auto row = std::make_unique<Zc>();
    row->mc = std::move(name);
    row->dw = unit;
    row->yslb = transportClass;
    row->sh = loss;
    row->dz = unitWeight;
    return row;
}

bool isMarker(const Zc& row) { return row.mc == kRegeneratedRowsMarker; }

// The prices (and material codes) of the rows a regeneration deletes. A regenerated row that
// comes without a price (接地体, 塔材 A3F, the concrete materials: the generator gives none)
// takes the price of the row it replaces: the first row of the same material not yet taken,
// so that two rows of one name priced apart (the cement of the concrete and of the mortar)
// keep their prices in order; a further row of that material takes the first one's. A price
// the row brings from the line data (a tower material's, a guy wire's, the wires' of the line
// information) stays, so that a price changed there takes effect. The code (编码) the
// estimator gave the material follows the same rule.
class FormerPrices {
public:
    FormerPrices() = default;
    explicit FormerPrices(const ObjArray<Zc>& rows) {
        rows.forEach([&](const Zc& row) {
            if (!isMarker(row)) rows_.push_back({row.mc, row.dw, row.bm, {row.ysdj, row.yj, row.scj}});
        });
    }

    void applyTo(Zc& row) {
        Former* first = nullptr;
        Former* unused = nullptr;
        for (Former& f : rows_) {
            if (f.name != row.mc || f.unit != row.dw) continue;
            if (!first) first = &f;
            if (!f.taken) {
                unused = &f;
                break;
            }
        }
        Former* from = unused ? unused : first;
        if (!from) return;
        from->taken = true;
        double Zc::*const fields[] = {&Zc::ysdj, &Zc::yj, &Zc::scj};
        for (std::size_t i = 0; i < 3; ++i)
            if (row.*fields[i] == 0) row.*fields[i] = from->prices[i];
        if (row.bm.empty()) row.bm = from->code;
    }

private:
    struct Former {
        std::string name;
        std::string unit;
        std::string code;
        std::array<double, 3> prices;  // budget, original and market price
        bool taken = false;
    };
    std::vector<Former> rows_;
};

// Appends columns and rows to a material table, keeping every column's quantities one per
// row: earlier columns get 0 for the new rows, new columns 0 for the earlier rows. The rows of
// a regeneration take the prices of the rows they replace.
class TableAppender {
public:
    TableAppender(Zcb& table, int type, GenerationWay way) : table_(table) {
        if (way == GenerationWay::Regenerate && (!table.Azc.empty() || !table.Adj.empty())) {
            former_ = FormerPrices(table.Azc);
            regenerating_ = true;
            table.Azc.clear();
            table.Adj.clear();
            changed_ = true;
        }
        if (table.lx != type) {
            table.lx = type;
            changed_ = true;
        }
        hadRows_ = !table.Azc.empty();
    }

    void addColumn(std::string name, std::string unit, int count, std::string remarks = {}) {
        auto column = std::make_unique<Dj>();
        column->mc = std::move(name);
        column->dw = std::move(unit);
        column->js = count;
        column->bz = std::move(remarks);
        column->djsl.assign(table_.Azc.size(), 0.0f);
        newColumns_.push_back(table_.Adj.add(std::move(column)));
        changed_ = true;
    }

    // The marker row, when the table had rows before this generation.
    void addMarker() {
        if (!hadRows_) return;
        auto marker = std::make_unique<Zc>();
        marker->mc = kRegeneratedRowsMarker;
        addRow(std::move(marker), {});
    }

    // A row with one value per new column, in the order the columns were added.
    void addRow(std::unique_ptr<Zc> row, const std::vector<double>& values) {
        if (regenerating_ && !isMarker(*row)) former_.applyTo(*row);
        std::size_t index = table_.Azc.size();
        table_.Azc.add(std::move(row));
        table_.Adj.forEach([&](Dj& column) {
            double value = 0;
            for (std::size_t k = 0; k < newColumns_.size() && k < values.size(); ++k)
                if (newColumns_[k] == &column) value = values[k];
            // A column from a file may be shorter or longer than the rows: the entry at the
            // row's index is the row's.
            if (column.djsl.size() <= index) column.djsl.resize(index + 1, 0.0f);
            column.djsl[index] = static_cast<float>(value);
        });
        changed_ = true;
    }

    void markChanged() { changed_ = true; }
    bool changed() const { return changed_; }

private:
    Zcb& table_;
    FormerPrices former_;
    std::vector<Dj*> newColumns_;
    bool regenerating_ = false;
    bool hadRows_ = false;
    bool changed_ = false;
};

template <class T, class Selected>
std::vector<T*> selectedOf(const ObjArray<T>& list, Selected&& selected) {
    std::vector<T*> out;
    list.forEach([&](T& element) {
        if (selected(element)) out.push_back(&element);
    });
    return out;
}

std::vector<Gt*> selectedTowers(const GtList& towers) {
    return selectedOf(towers.Agt, [](const Gt& t) { return t.scbj != 0; });
}

// One value per selected tower type.
template <class F>
std::vector<double> perTower(const std::vector<Gt*>& towers, F&& value) {
    std::vector<double> values;
    values.reserve(towers.size());
    for (const Gt* t : towers) values.push_back(value(*t));
    return values;
}

// The rows of a converted volume (model/ConcreteMix.h): a header with the volume, then
// cement, sand, (stone,) water, one value per selected tower type.
void addMixRows(TableAppender& out, const char* header, const std::vector<ConcreteMix>& mixes, bool withStone,
                const ConcreteConversion& conversion) {
    std::vector<std::unique_ptr<Zc>> rows = ConcreteMixRows(header, withStone, conversion);
    std::vector<std::vector<double>> values;  // by tower type, then by row
    for (const ConcreteMix& m : mixes) values.push_back(ConcreteMixQuantities(m, withStone));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<double> perTowerValues;
        for (const auto& v : values) perTowerValues.push_back(v[r]);
        out.addRow(std::move(rows[r]), perTowerValues);
    }
}

// The overpour percentage of a tower type's concrete, by its foundation type.
double overpourPercent(const Gt& t, const GcInfo& gc) {
    if (t.jclx == 45) return gc.twcgl;
    if (t.jclx == 46) return gc.zkbpcgl;
    if (t.jclx >= 50 && t.jclx <= 59) return gc.gzzcgl;
    if (t.jclx >= 60) return gc.ysgjcgl;
    return 0;
}

// Cushion volumes of one foundation: the whole pit bottom times thickness and coefficient,
// of which the proportion dcbl (percent) is the cushion's own material and the rest stone.
double cushionVolume(const GtJc& f) { return f.dcxs * f.dch * f.jkdk * f.jkdc; }
double cushionShare(const GtJc& f) { return cushionVolume(f) * f.dcbl * 0.01; }
double cushionRest(const GtJc& f) { return (1 - f.dcbl * 0.01) * cushionVolume(f); }

}  // namespace

// ---------------------------------------------------------------- earthwork

EarthworkResult GenerateEarthwork(const GtList& towers, ObjArray<Tsf>& rows, GenerationWay way) {
    EarthworkResult result;
    if (way == GenerationWay::Regenerate && !rows.empty()) {
        rows.clear();
        result.changed = true;
    }
    // A soil class is a code of [土质]; without one a pit has no working margin and no slope.
    auto hasSoil = [](const Gt& t) {
        return std::any_of(g_vord_SoilField1.begin(), g_vord_SoilField1.end(),
                           [&](const std::string& code) { return parseInt(code) == t.tz; });
    };
    towers.Agt.forEach([&](const Gt& t) {
        if (!t.scbj) return;
        ++result.towerTypes;
        const int before = rows.count();
        t.Ajc.forEach([&](const GtJc& f) {
            auto row = std::make_unique<Tsf>();
            row->mc = namedByTowerOnly(f.fllx) ? t.mc : t.mc + f.jcmc;
            row->fllx = f.fllx;
            row->tz = t.tz;
            row->jslx = f.jslx;
            row->gs = volumeFormula(f.jslx);
            row->c = f.jkdc;
            row->k = f.jkdk;
            row->s = f.jks;
            row->mjks = f.jksl;
            row->mdfl = f.fllx == 1 || f.fllx == 2 ? 0.6 : 0;
            row->zdsc = 1;
            row->js = t.js;
            row->CalcVolume();
            rows.add(std::move(row));
            result.changed = true;
        });
        if (t.jdc != 0 && t.jdk != 0 && t.jds != 0) {
            auto row = std::make_unique<Tsf>();
            row->mc = t.mc + "接地";
            row->fllx = 20;
            row->tz = t.tz;
            row->jslx = 3;
            row->gs = volumeFormula(3);
            row->c = t.jdc;
            row->k = t.jdk;
            row->s = t.jds;
            row->mjks = 1;
            row->zdsc = 1;
            row->js = t.js;
            row->CalcVolume();
            rows.add(std::move(row));
            result.changed = true;
        }
        if (rows.count() > before && !hasSoil(t)) result.withoutSoil.push_back(t.mc);
    });
    return result;
}

// ---------------------------------------------------------------- transport

bool GenerateTransport(ObjArray<Zcb>& tables, ObjArray<Ysl>& rows, GenerationWay way) {
    // The new rows are made aside and put into the document only when all of them are
    // computed, so a total too large to store changes nothing.
    std::vector<std::unique_ptr<Ysl>> made;
    for (std::size_t i = 0; i < g_vord_TransportClassKeys.size(); ++i) {
        int code = parseInt(entryOrEmpty(g_vord_TransportClassField1, i));
        double packing = parseDouble(entryOrEmpty(g_vord_TransportClassField2, i));
        made.push_back(std::make_unique<Ysl>(g_vord_TransportClassKeys[i], code, packing == 0 ? 1.0 : packing));
    }

    // Weights by new row and work group (table types 1 to 7), added in 64 bits.
    std::vector<std::array<long long, 7>> weights(made.size(), std::array<long long, 7>{});
    tables.forEach([&](const Zcb& table) {
        if (!table.scbj || table.lx < 1 || table.lx > 7) return;
        table.Azc.forEach([&](const Zc& row) {
            for (std::size_t k = 0; k < made.size(); ++k) {
                if (made[k]->id == row.yslb) {
                    weights[k][static_cast<std::size_t>(table.lx - 1)] += row.zz;
                    break;
                }
            }
        });
    });
    for (std::size_t k = 0; k < made.size(); ++k) {
        Ysl& r = *made[k];
        const std::string what = "“" + r.zclb + "”的运输重量";
        int* groups[7] = {&r.tsf, &r.jc, &r.gt, &r.jx, &r.fj, &r.dl, &r.gl};
        for (std::size_t g = 0; g < 7; ++g) *groups[g] = storedAmount(weights[k][g], what);
        r.Calc();
    }

    bool changed = false;
    if (way == GenerationWay::Regenerate && !rows.empty()) {
        rows.clear();
        changed = true;
    }
    for (auto& r : made) {
        if (r->hj == 0) continue;  // a class that no selected table uses leaves no row
        rows.add(std::move(r));
        changed = true;
    }
    tables.forEach([](Zcb& table) { table.scbj = 0; });
    return changed;
}

// ---------------------------------------------------------------- material tables

bool GenerateFoundationMaterials(Zcb& table, GtList& towers, const GcInfo& gc, const ConcreteConversion& conversion,
                                 GenerationWay way) {
    TableAppender out(table, 2, way);
    std::vector<Gt*> selected = selectedTowers(towers);

    bool rebar = false, anchorBolts = false, concrete = false, cap = false;
    bool cushion[5] = {};  // by cushion type 1 stone, 2 mortar, 3 concrete, 4 lime
    for (Gt* t : selected) {
        out.addColumn(t->mc, "基", t->js);
        const std::array<double, 5> before = {t->hntzl, t->bhmzl, t->jcgjzl, t->djlszl, t->ffmjzl};
        t->CalcFoundationTotals(gc.gzzcgl, gc.twcgl, gc.zkbpcgl, gc.ysgjcgl);
        if (before != std::array<double, 5>{t->hntzl, t->bhmzl, t->jcgjzl, t->djlszl, t->ffmjzl}) out.markChanged();
        rebar |= t->jcgjzl != 0;
        anchorBolts |= t->djlszl != 0;
        concrete |= t->hntzl != 0;
        cap |= t->bhmzl != 0;
        t->Ajc.forEach([&](const GtJc& f) {
            if (f.dclx >= 1 && f.dclx <= 4) cushion[f.dclx] = true;
        });
    }
    out.addMarker();

    for (int k = 0; k < towers.Ajczc.count(); ++k) {
        const Zc* row = towers.Ajczc.at(k);
        if (!row) continue;
        out.addRow(std::make_unique<Zc>(row), perTower(selected, [k](const Gt& t) { return t.foundationMaterialQuantity(k); }));
    }
    if (rebar)
        out.addRow(material("基础钢筋", "kg", kSteelClass, 8, 1), perTower(selected, [](const Gt& t) { return t.jcgjzl; }));
    if (anchorBolts)
        out.addRow(material("地脚螺栓", "kg", kSteelClass, 0.5, 1), perTower(selected, [](const Gt& t) { return t.djlszl; }));

    auto mixes = [&](auto add) {
        std::vector<ConcreteMix> out;
        for (const Gt* t : selected) {
            ConcreteMix mix;
            t->Ajc.forEach([&](const GtJc& f) { add(mix, *t, f); });
            out.push_back(mix);
        }
        return out;
    };

    if (concrete) {
        auto poured = mixes([&](ConcreteMix& mix, const Gt& t, const GtJc& f) {
            if (f.hntbh < 0 || f.hntfl == 0) return;
            AddConcrete(mix, f.hntbh, f.hntfl * f.jcxs * (1 + overpourPercent(t, gc) * 0.01), conversion);
        });
        addMixRows(out, "  基础混凝土", poured, true, conversion);
    }
    if (cap) {
        // A tower has jcxs of each foundation, each with its cap, as the tower's cap total counts them.
        auto caps = mixes([&](ConcreteMix& mix, const Gt&, const GtJc& f) {
            if (f.bhmbh < 0 || f.bhmfl == 0) return;
            AddMortar(mix, f.bhmbh, f.bhmfl * f.jcxs, conversion);
        });
        addMixRows(out, "  沙浆保护帽", caps, false, conversion);
    }
    if (cushion[1] || cushion[2] || cushion[3]) {
        out.addRow(material("垫层铺石", "m3", kStoneClass, StoneLoss(conversion), 1600), perTower(selected, [](const Gt& t) {
                       double stone = 0;
                       t.Ajc.forEach([&](const GtJc& f) {
                           if (f.dclx == 1) stone += cushionShare(f);
                           else if (f.dclx == 2 || f.dclx == 3) stone += cushionRest(f);
                       });
                       return stone;
                   }));
    }
    if (cushion[2] || cushion[3]) {
        auto cushions = mixes([&](ConcreteMix& mix, const Gt&, const GtJc& f) {
            if (f.dclx == 3) AddConcrete(mix, f.dcbh, cushionShare(f), conversion);
            else if (f.dclx == 2) AddMortar(mix, f.dcbh, cushionShare(f), conversion);
        });
        const char* header = cushion[2] && cushion[3] ? "  垫层 混凝土(砂浆)" : cushion[3] ? "  垫层 混凝土" : "  垫层 砂浆";
        addMixRows(out, header, cushions, cushion[3], conversion);
    }
    if (cushion[4]) {
        out.addRow(material("垫层 石灰", "m3", kLimeClass, LimeLoss(conversion), 1200), perTower(selected, [](const Gt& t) {
                       double lime = 0;
                       t.Ajc.forEach([&](const GtJc& f) {
                           if (f.dclx == 4) lime += cushionRest(f);
                       });
                       return lime;
                   }));
    }

    table.CalcTotals();
    return out.changed();
}

bool GenerateTowerMaterials(Zcb& table, const GtList& towers, const GcInfo& gc, GenerationWay way) {
    TableAppender out(table, 3, way);
    std::vector<Gt*> selected = selectedTowers(towers);
    for (const Gt* t : selected) out.addColumn(t->mc, "基", t->js);
    out.addMarker();

    for (int k = 0; k < towers.Agtzc.count(); ++k) {
        const Zc* row = towers.Agtzc.at(k);
        if (!row) continue;
        out.addRow(std::make_unique<Zc>(row), perTower(selected, [k](const Gt& t) { return t.towerMaterialQuantity(k); }));
    }
    for (int i = 0; i < towers.Alx.count(); ++i) {
        const GtLx* guyWire = towers.Alx.at(i);
        if (!guyWire) continue;
        // The list's record gives the unit weight, the tower type's entry the count and length.
        out.addRow(std::make_unique<Zc>(guyWire), perTower(selected, [&](const Gt& t) {
                       const GtLx* use = t.Alx.at(i);
                       return use ? guyWire->dz * (use->gs * use->cd) * 0.001 : 0.0;
                   }));
    }
    out.addRow(material("接地体", "kg", kSteelClass, 8, 1), perTower(selected, [](const Gt& t) { return t.jdygkg; }));
    if (!selected.empty()) {
        out.addRow(material("塔材 A3F", "kg", kTowerSteelClass, 0.5, 1), perTower(selected, [](const Gt& t) { return t.a3f; }));
        out.addRow(material("塔材 16Mn", "kg", kTowerSteelClass, 0.5, 1),
                   perTower(selected, [](const Gt& t) { return t.m16mn; }));
        out.addRow(material("塔材 螺栓", "kg", kTowerBoltClass, 3, 1), perTower(selected, [](const Gt& t) { return t.ls; }));
        out.addRow(material("塔材代用" + formatFixed(gc.tcdy, 0) + "%", "kg", kTowerSteelClass, 0.5, 1),
                   perTower(selected, [&](const Gt& t) { return (t.a3f + t.m16mn) * gc.tcdy * 0.01; }));
    }

    table.CalcTotals();
    return out.changed();
}

bool GenerateStringingMaterials(Zcb& table, const GcInfo& gc, bool higherLosses, GenerationWay way) {
    TableAppender out(table, 4, way);
    out.addMarker();

    auto wire = [&](std::string name, double quantity, std::string formula, double price, int transportClass,
                    double loss) {
        if (quantity == 0) return;
        auto row = material(std::move(name), "kg", transportClass, loss, 1);
        row->sl = quantity;
        // The quantity is the row's manual part: the row has no column quantities, and a
        // recomputation of the table sets each row's quantity to its manual part plus them.
        row->sgsl = quantity;
        row->gs = std::move(formula);
        row->ysdj = price;
        out.addRow(std::move(row), {});
    };
    wire("导线 " + gc.dxxh, gc.fls * gc.dxdz * gc.xlcd * 3,
         "3*" + formatFixed(gc.xlcd, 3) + "*" + formatFixed(gc.dxdz, 3) + "*" + formatInt(gc.fls), gc.dxdj,
         kConductorClass, higherLosses ? 2.5 : 1.4);
    wire("地线 " + gc.dixxh, gc.dixgs * gc.dixcd * gc.dixdz,
         formatInt(gc.dixgs) + "*" + formatFixed(gc.dixcd, 3) + "*" + formatFixed(gc.dixdz, 3), gc.dixdj,
         kGroundWireClass, higherLosses ? 1.5 : 1.2);
    wire("屏蔽线 " + gc.pbxxh, gc.pbxgs * gc.pbxdz * gc.pbxcd,
         formatInt(gc.pbxgs) + "*" + formatFixed(gc.pbxcd, 3) + "*" + formatFixed(gc.pbxdz, 3), gc.pbxdj,
         kGroundWireClass, higherLosses ? 1.5 : 1.2);

    table.CalcTotals();
    return out.changed();
}

bool GenerateFittingMaterials(Zcb& table, const JjList& fittings, GenerationWay way) {
    TableAppender out(table, 5, way);
    std::vector<Jj*> selected = selectedOf(fittings.Ajj, [](const Jj& j) { return j.xz != 0; });
    for (const Jj* j : selected) out.addColumn(j->jjth, j->dw, j->sl, j->bz);
    out.addMarker();

    for (int k = 0; k < fittings.Ajjzc.count(); ++k) {
        const Zc* row = fittings.Ajjzc.at(k);
        if (!row) continue;
        std::vector<double> values;
        for (const Jj* j : selected) values.push_back(j->materialQuantity(k));
        out.addRow(std::make_unique<Zc>(row), values);
    }

    table.CalcTotals();
    return out.changed();
}

int RowsNotRegenerated(const Zcb& table, const Zcb& regenerated) {
    int lost = 0;
    table.Azc.forEach([&](const Zc& row) {
        if (isMarker(row)) return;
        bool again = false;
        regenerated.Azc.forEach([&](const Zc& made) { again = again || (made.mc == row.mc && made.dw == row.dw); });
        if (!again) ++lost;
    });
    return lost;
}

}  // namespace lumo
