// Concrete and mortar volumes turned into the materials that make them: cement, sand, stone
// (concrete only) and water, by the mix of their grade in the system data ([混凝土标号],
// [砂浆标号] of xl2001.dat) and the choices of the concrete conversion dialog.
//
// Two places convert volumes: the foundation-material generator (from the towers'
// foundations) and the per-base materials page (from the volumes per base of a table's
// columns). Both use these helpers, so a table shows the same cement for the same volume
// whichever way it was made.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/Prompter.h"

namespace lumo {

class Zc;

// The materials of one or more converted volumes, added up.
struct ConcreteMix {
    double volume = 0;  // m3 of concrete or mortar
    double cement = 0;  // t
    double sand = 0;    // m3
    double stone = 0;   // m3 (concrete only)
    double water = 0;   // t
};

// Adds `volume` m3 of concrete of grade `grade` (an id of [混凝土标号]: field 2 cement t,
// 3 sand m3, 4 stone m3, 5 water t per m3). With the 500 kg choice the water is 0.5 t per
// m3 whatever the grade. A grade the list lacks gives no materials, only the volume.
void AddConcrete(ConcreteMix& mix, int grade, double volume, const ConcreteConversion& conversion);
// The same for mortar ([砂浆标号]: field 2 cement, 3 sand, 4 water); mortar has no stone.
void AddMortar(ConcreteMix& mix, int grade, double volume, const ConcreteConversion& conversion);

// The material rows of a converted volume, in table order: the header row (named `header`,
// unit "m3", the volume), 水泥 (kg, class 660), the sand of the conversion (黄沙(干中砂)
// 1550 kg/m3 or 自然砂 1280 kg/m3, class 620), 碎石 when `withStone` (1600 kg/m3, class 630)
// and 水 (kg, class 650), with the losses of the conversion (other areas 5/15/10 %,
// mountains 7/18/15 % for cement, sand, stone).
std::vector<std::unique_ptr<Zc>> ConcreteMixRows(const std::string& header, bool withStone,
                                                 const ConcreteConversion& conversion);
// The quantities of those rows for one mix, in the same order: the volume, cement in kg,
// sand, stone (when `withStone`), water in kg.
std::vector<double> ConcreteMixQuantities(const ConcreteMix& mix, bool withStone);

// The loss of stone and of lime under a conversion (lime takes the cement loss).
double StoneLoss(const ConcreteConversion& conversion);
double LimeLoss(const ConcreteConversion& conversion);

}  // namespace lumo
