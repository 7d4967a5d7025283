/*
 * Sums the cement, sand, stone and water of concrete and mortar volumes, then lays them out as
 * material rows with matching quantities. A caller passes one mix through the adding functions
 * once per volume and then reads its quantities. The rows depend only on the conversion, not on a
 * mix, so one set of rows can serve several mixes. The running sums live in the caller's mix.
 */
#include "model/ConcreteMix.h"

#include "model/MaterialTableRecords.h"
#include "model/SystemData.h"

namespace lumo {

namespace {

constexpr int kSandClass = 620;
constexpr int kStoneClass = 630;
constexpr int kWaterClass = 650;
constexpr int kCementClass = 660;

bool mountains(const ConcreteConversion& c) { return c.losses == ConcreteConversion::Losses::Mountains; }
bool perCubicMetre500(const ConcreteConversion& c) { return c.water == ConcreteConversion::Water::PerCubicMetre500; }

std::unique_ptr<Zc> material(std::string name, const char* unit, int transportClass, double loss, double unitWeight) {
    auto row = std::make_unique<Zc>();
    row->mc = std::move(name);
    row->dw = unit;
    row->yslb = transportClass;
    row->sh = loss;
    row->dz = unitWeight;
    return row;
}

}  // namespace

// Adds to the mix rather than resetting it. With the 500 kg choice, 10 m3 adds 0.5 * 10 = 5 t of
// water.
void AddConcrete(ConcreteMix& mix, int grade, double volume, const ConcreteConversion& conversion) {
    const StringList& grades = g_xl2001_ConcreteGradeValues;
    mix.volume += volume;
    mix.cement += LookupCodeField(grades, grade, 2) * volume;
    mix.sand += LookupCodeField(grades, grade, 3) * volume;
    mix.stone += LookupCodeField(grades, grade, 4) * volume;
    mix.water += perCubicMetre500(conversion) ? 0.5 * volume : LookupCodeField(grades, grade, 5) * volume;
}

// Water is field 4 here, where a concrete grade has its stone.
void AddMortar(ConcreteMix& mix, int grade, double volume, const ConcreteConversion& conversion) {
    const StringList& grades = g_xl2001_MortarGradeValues;
    mix.volume += volume;
    mix.cement += LookupCodeField(grades, grade, 2) * volume;
    mix.sand += LookupCodeField(grades, grade, 3) * volume;
    mix.water += perCubicMetre500(conversion) ? 0.5 * volume : LookupCodeField(grades, grade, 4) * volume;
}

double StoneLoss(const ConcreteConversion& conversion) { return mountains(conversion) ? 15 : 10; }
// Repeats the cement loss written in ConcreteMixRows; the two must change together.
double LimeLoss(const ConcreteConversion& conversion) { return mountains(conversion) ? 7 : 5; }

// Row order must match ConcreteMixQuantities, called with the same `withStone`; otherwise water
// would fall on the stone row.
std::vector<std::unique_ptr<Zc>> ConcreteMixRows(const std::string& header, bool withStone,
                                                 const ConcreteConversion& conversion) {
    const bool natural = conversion.sand == ConcreteConversion::Sand::Natural;
    std::vector<std::unique_ptr<Zc>> rows;
    rows.push_back(material(header, "m3", 0, 0, 0));
    rows.push_back(material("水泥", "kg", kCementClass, mountains(conversion) ? 7 : 5, 1));
    rows.push_back(material(natural ? "自然砂" : "黄沙(干中砂)", "m3", kSandClass, mountains(conversion) ? 18 : 15,
                            natural ? 1280 : 1550));
    if (withStone) rows.push_back(material("碎石", "m3", kStoneClass, StoneLoss(conversion), 1600));
    rows.push_back(material("水", "kg", kWaterClass, 0, 1));
    return rows;
}

// Tonnes become kilograms here: 5 t of water gives 5000.
std::vector<double> ConcreteMixQuantities(const ConcreteMix& mix, bool withStone) {
    std::vector<double> values{mix.volume, mix.cement * 1000, mix.sand};
    if (withStone) values.push_back(mix.stone);
    values.push_back(mix.water * 1000);
    return values;
}

}  // namespace lumo
