// The rows a line budget derives from its line data: earthwork rows from the towers'
// foundations and grounding, transport rows from the material tables' weights, and four kinds
// of installed-material table (foundation, tower, stringing and fitting materials).
//
// The generation dialogs choose the sources by their selection flags (Gt::scbj of the tower
// types, Zcb::scbj of the tables, Jj::xz of the fittings) and the way: append to the rows
// there are, or regenerate them. The generators read the system data lists (calculation types,
// transport classes, concrete and mortar grades). Each reports whether it changed the document,
// so that the caller marks it modified.
//
// Lists that run index for index (a tower type's quantities with the list's material rows, its
// guy-wire uses with the list's guy-wire types, a fitting's quantities with the fitting-material
// rows, a table's columns with its rows) come from files and drops: an entry that is missing
// counts as 0.
#pragma once

#include <string>
#include <vector>

#include "model/Prompter.h"
#include "model/Record.h"

namespace lumo {

class GcInfo;
class GtList;
class JjList;
class Tsf;
class Ysl;
class Zcb;

// 追加生成 keeps the rows there are; 重新生成 deletes them first. The radio index of the dialogs.
enum class GenerationWay { Append = 0, Regenerate = 1 };

// The name of the row that separates a table's earlier rows from the ones a generation adds.
inline constexpr const char* kRegeneratedRowsMarker = "以下是重新生成的数据";

struct EarthworkResult {
    int towerTypes = 0;    // the selected tower types whose rows were generated
    bool changed = false;  // rows were deleted or appended
    // The tower types whose rows were generated without a soil class (土质 not set, or a code
    // that [土质] lacks): their pits have no working margin and no slope, and no norm row
    // that depends on the soil takes them. Names in tower-list order.
    std::vector<std::string> withoutSoil;
};

// Earthwork rows (土石方): for each tower type whose selection flag is set, one row per
// foundation and one grounding row when its grounding length, width and depth are all set;
// each row marked generated and its volumes computed. Regenerating deletes every row first,
// rows typed by the estimator included. The tower types that gave rows without a soil class
// are named in the result.
EarthworkResult GenerateEarthwork(const GtList& towers, ObjArray<Tsf>& rows, GenerationWay way);

// Transport rows (运输量): one row per transport class of the system data, with the weights of
// the rows of every selected table added to the work group of the table's type (types 1 to 7),
// in the row of the material row's transport class. Only the rows made here take weights and
// only they are dropped when their total stays 0: appending keeps every earlier row as it is.
// The selection flags of all tables are cleared. All or nothing: a total too large to store
// throws AmountOverflow and changes nothing.
bool GenerateTransport(ObjArray<Zcb>& tables, ObjArray<Ysl>& rows, GenerationWay way);

// The four material tables. Each sets the table's type, appends one column per selected source
// (tower type or fitting) and, when the table already had rows, the marker row, then the
// material rows; earlier columns hold 0 for the new rows and new columns 0 for the earlier
// ones. Regenerating empties the table's rows and columns first; a regenerated row without a
// price of its own (budget, original or market price 0) takes the price the row it replaces
// had (the same name and unit: a material's grade and size (规格) are written in its name, "塔材
// A3F", "导线 LGJ-240/30"), and its code (编码) when it has none, so that regenerating loses
// no price the estimator typed. The
// table is recomputed at the end; a sum too large to store throws AmountOverflow with the new
// rows in place and the sums as they were.

// 基础材料表: the foundation-material rows of the tower list, rebar, anchor bolts, and the
// concrete, cap mortar and cushion materials converted with `conversion`. Recomputes the
// foundation totals of every selected tower type with the overpour percentages of `gcInfo`.
bool GenerateFoundationMaterials(Zcb& table, GtList& towers, const GcInfo& gcInfo,
                                 const ConcreteConversion& conversion, GenerationWay way);
// 杆塔材料表: the tower-material rows, one row per guy-wire type, the grounding steel and,
// with at least one selected tower type, the tower steel, bolts and steel substitution.
bool GenerateTowerMaterials(Zcb& table, const GtList& towers, const GcInfo& gcInfo, GenerationWay way);
// 架线材料表: conductor, ground wire and shield wire from the line information, each when its
// quantity is not 0. No columns; a wire row's quantity is its manual part, so it stays when
// the table is recomputed.
bool GenerateStringingMaterials(Zcb& table, const GcInfo& gcInfo, bool higherLosses, GenerationWay way);
// 附件材料表: one column per selected fitting and the fitting-material rows.
bool GenerateFittingMaterials(Zcb& table, const JjList& fittings, GenerationWay way);

// The rows of `table` whose material a regeneration giving the rows of `regenerated` would not
// bring back: rows typed or picked by the estimator, dropped from other tables, or made by
// another kind of generation. A material is its name and unit; marker rows are not counted,
// nor the repeated blocks of earlier appending runs (their materials come back once).
int RowsNotRegenerated(const Zcb& table, const Zcb& regenerated);

}  // namespace lumo
