// The quantity refresh of a norm row from the line data (刷新工程量, and automatic budget
// generation): a norm row taken from a budget-generation library carries a generation
// formula, a range and two conditions. The range chooses which line data become variables
// (transport rows, earthwork rows, the line information, or the towers with their
// foundations, guy wires and materials), the conditions which rows or towers count, and the
// formula, evaluated with `Expression`, gives the quantity.
#pragma once

#include "model/CalcFailure.h"
#include "model/Record.h"

namespace lumo {

class de;
class GcInfo;
class GtList;
class Tsf;
class Ysl;

// The line data of a document that the refresh reads.
struct LineData {
    const GcInfo& info;              // the line information
    const ObjArray<Ysl>& transport;  // transport rows
    const ObjArray<Tsf>& earthwork;  // earthwork rows
    GtList& towers;                  // tower types: their weights and foundation totals are recomputed
};

// Sets `row.sl` from its generation formula, rounded to three decimals. A row without a
// formula gets 0. A formula or condition that cannot be computed is returned: the formula
// then gives the quantity 0 (never the evaluator's failure value), the condition excludes
// its row or tower (for the stringing range: the quantity is 0). Each call is independent;
// only the row's quantity and the towers' recomputed weights and totals change.
CalcFailures CalcNormQuantity(de& row, const LineData& line);

}  // namespace lumo
