/*
 * Shows and edits the transport rows, and starts their generation from the material tables. An
 * edited weight, packing coefficient or listed class is first read into locals, then put into the
 * row and recalculated as one step that can be undone. Distances take a shorter path, because each
 * affects just the volume of its own carrier. Generation depends on order: the material tables'
 * totals must be current before the document adds them up.
 */
#include "line/TransportTable.h"

#include "line/LineQuestions.h"
#include "model/Amounts.h"
#include "model/Numbers.h"
#include "model/SystemData.h"

namespace lumo::line {

namespace {

struct Weight {
    const char* key;
    int Ysl::*field;
};
constexpr Weight kWeights[] = {
    {"土石方工程", &Ysl::tsf}, {"基础工程", &Ysl::jc}, {"杆塔工程", &Ysl::gt}, {"架线工程", &Ysl::jx},
    {"附件工程", &Ysl::fj},   {"电缆工程", &Ysl::dl}, {"光缆工程", &Ysl::gl},
};

// Ties a distance to its volume and to the member function that recalculates this volume, so the
// edit code needs no branch per carrier.
struct Carrier {
    const char* distanceKey;
    const char* volumeKey;
    double Ysl::*distance;
    double Ysl::*volume;
    double (Ysl::*recompute)();
};
constexpr Carrier kCarriers[] = {
    {"人力运距", "人力运量", &Ysl::rlyj, &Ysl::rlyl, &Ysl::CalcManualVolume},
    {"汽车运距", "汽车运量", &Ysl::qcyj, &Ysl::qcyl, &Ysl::CalcTruckVolume},
    {"拖拉机运距", "拖拉机运量", &Ysl::tljyj, &Ysl::tljyl, &Ysl::CalcTractorVolume},
    {"船舶运距", "船舶运量", &Ysl::cbyj, &Ysl::cbyl, &Ysl::CalcShipVolume},
};

const Weight* weightOf(std::string_view key) {
    for (const Weight& w : kWeights)
        if (key == w.key) return &w;
    return nullptr;
}

// Applies `change` to the row and recomputes it; a total too large to store puts the row
// back with `undo` (Ysl::Calc itself changes nothing then) and refuses the edit.
template <class Change, class Undo>
EditOutcome changeAndCalc(Ysl& row, Change&& change, Undo&& undo) {
    // The new value must be in the row before Calc runs, since Calc works from the row's own
    // fields.
    change();
    try {
        row.Calc();
    } catch (const AmountOverflow& e) {
        undo();
        return EditOutcome::refused(e.what());
    }
    return EditOutcome::stored();
}

}  // namespace

std::string TransportTable::cellText(std::string_view key, int row) const {
    const Ysl* y = recordAt(row);
    if (!y) return {};
    if (key == "#") return rowNumberText(row);
    if (key == "材料站") return y->clz;
    if (key == "ID") return intText(y->id, false);
    if (key == "装材类别") return y->zclb;
    if (key == "单位") return y->dw;
    if (const Weight* w = weightOf(key)) return intText(y->*w->field);
    if (key == "合计") return intText(y->hj);
    if (key == "包装系数") return fixedText(y->bzxs, 2);
    if (key == "运输重量") return fixedText(y->yszl, 3);
    for (const Carrier& c : kCarriers) {
        if (key == c.distanceKey) return fixedText(y->*c.distance, 3);
        if (key == c.volumeKey) return fixedText(y->*c.volume, 3);
    }
    return {};
}

EditOutcome TransportTable::setCellText(std::string_view key, int row, std::string_view text) {
    Ysl* y = recordAt(row);
    if (!y) return EditOutcome::ignored();
    if (key == "材料站") return marked(storeValue(y->clz, std::string(text)));
    if (key == "单位") return marked(storeValue(y->dw, std::string(text)));
    if (key == "装材类别") {
        CodeList classes{&g_vord_TransportClassKeys, &g_vord_TransportClassField1};
        std::optional<int> code = classes.idOf(text);
        // A name outside the list is kept as free text; the code and the packing coefficient stay
        // as they were, so nothing needs recalculating.
        if (!code) return marked(storeValue(y->zclb, std::string(text)));
        std::size_t i = 0;
        while (g_vord_TransportClassKeys[i] != text) ++i;
        // The coefficient sits in a third list at the same position as the name, which is why the
        // index is needed besides the code. A list that is too short counts as 0, which becomes
        // 1.00 below.
        double packing = i < g_vord_TransportClassField2.size() ? parseDouble(g_vord_TransportClassField2[i]) : 0;
        // Copies, not references: the undo step runs after the row has been overwritten and needs
        // the earlier values.
        const std::string oldName = y->zclb;
        const int oldId = y->id;
        const double oldPacking = y->bzxs;
        return marked(changeAndCalc(
            *y,
            [&] {
                y->zclb = std::string(text);
                y->id = *code;
                // A coefficient of 0 would wipe out the transport weight. With 1.00 a total of
                // 2500 gives 2500 x 1.00 x 0.001 = 2.5 tonnes.
                y->bzxs = packing == 0 ? 1.0 : packing;
            },
            [&] {
                y->zclb = oldName;
                y->id = oldId;
                y->bzxs = oldPacking;
            }));
    }
    if (const Weight* w = weightOf(key)) {
        // The text is read into a local, so input that cannot be stored returns here with the row
        // untouched and no recalculation.
        int value = y->*w->field;
        EditOutcome read = storeInt(value, text, NumberRange::NotNegative);  // a weight
        if (!read.isStored()) return read;
        const int old = y->*w->field;
        return marked(changeAndCalc(*y, [&] { y->*w->field = value; }, [&] { y->*w->field = old; }));
    }
    if (key == "包装系数") {
        double value = y->bzxs;
        // Unlike the weights and distances, this number is read with the signed range.
        EditOutcome read = storeFixed(value, text, 2, NumberRange::Signed);
        if (!read.isStored()) return read;
        const double old = y->bzxs;
        return marked(changeAndCalc(*y, [&] { y->bzxs = value; }, [&] { y->bzxs = old; }));
    }
    for (const Carrier& c : kCarriers) {
        if (key != c.distanceKey) continue;
        EditOutcome read = storeFixed(y->*c.distance, text, 3, NumberRange::NotNegative);
        // Calls the function paired with this distance: editing 汽车运距 runs CalcTruckVolume and
        // leaves the other three volumes and the total alone.
        if (read.isStored()) (y->*c.recompute)();
        return marked(read);
    }
    return EditOutcome::ignored();
}

int TransportTable::checkState(std::string_view key, int row) const {
    const Ysl* y = recordAt(row);
    return y && key == "自动生成" && y->zdsc ? 1 : 0;
}

bool TransportTable::toggleCheck(std::string_view key, int row) {
    Ysl* y = recordAt(row);
    return y && key == "自动生成" && markedToggle(y->zdsc);
}

std::vector<std::string> TransportTable::pickList(std::string_view key) const {
    if (key == "装材类别") return g_vord_TransportClassKeys;
    return {};
}

TransportDistances TransportTable::distancesOf(int row) const {
    const Ysl* y = recordAt(row);
    if (!y) return {};
    // The order must follow the declaration of TransportDistances: manual, truck, tractor, ship.
    // All four are doubles, so a swapped pair would still compile.
    return {y->rlyj, y->qcyj, y->tljyj, y->cbyj};
}

// Writes to the records directly and not through setCellText, so it has to set the document's
// modified flag itself. All four distances of a row are in place before its volumes are
// recalculated.
void TransportTable::setDistances(const TransportDistances& d) {
    doc_.m_aYsl.forEach([&](Ysl& y) {
        y.rlyj = d.manual;
        y.qcyj = d.truck;
        y.tljyj = d.tractor;
        y.cbyj = d.ship;
        y.CalcManualVolume();
        y.CalcTruckVolume();
        y.CalcTractorVolume();
        y.CalcShipVolume();
    });
    doc_.SetModifiedFlag();
}

// False has two meanings: a total did not fit, which the user has been told, or the generator ran
// and changed no transport row.
bool TransportTable::generate(GenerationWay way, LineQuestions& questions) {
    // Each table's cached row weights and sums are recomputed first; a table whose sums do not
    // fit keeps its old sums, and nothing is generated from weights that are not up to date.
    try {
        doc_.m_aZcb.forEach([](Zcb& table) { table.CalcTotals(); });
    } catch (const AmountOverflow& e) {
        questions.showMessage(e.what(), kEditMessageTitle);
        return false;
    }
    // The result is kept in a variable because the modified flag must be set before returning,
    // whether or not rows changed.
    bool changed = doc_.GenerateTransport(way);
    doc_.SetModifiedFlag();  // the tables' weights were brought up to date in any case
    return changed;
}

}  // namespace lumo::line
