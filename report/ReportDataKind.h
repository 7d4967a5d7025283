// What a report prints: its data kind (`PrintList::bbxh` of a report entry or print job),
// which print object it asks for, and the recordset fields its template must have for the
// data feed (ReportEventSink) to write.
#pragma once

#include <string_view>
#include <vector>

namespace report {

enum ReportDataKind : int {
    RDK_SUMMARY = 1,              // 总预算表: one record per extended unit project
    RDK_ITEM_TOTALS = 2,          // the items of a project with basis and total
    RDK_ITEM_COSTS = 3,           // the items of a project with their cost parts
    RDK_NORM_BUDGET = 4,          // norm rows, adjustments, material table and fee rows
    RDK_FEE_CALC = 5,             // the computed fee rows of items
    RDK_ITEM_MATERIALS = 6,       // the installed materials of items
    RDK_MATERIAL_TABLE = 7,       // the rows of one installed-material table
    RDK_EARTHWORK = 8,            // earthwork rows
    RDK_TRANSPORT_WEIGHT = 9,     // transport rows by weight
    RDK_TRANSPORT_DISTANCE = 10,  // transport rows by distance
    RDK_TERRAIN = 11,             // terrain coefficient rows
    RDK_TOWERS = 12,              // tower types
    RDK_FEE_SUMMARY = 13,         // fee rows of two schedules against the leaf items of a project
    RDK_MATERIAL_QUANTITIES = 14, // a material table's rows in some of its per-base columns
    RDK_NOTES = 100,              // the budget's notes in a rich-text box
};

// The print object a kind asks for.
enum class PrintObjectKind { None, Project, ProjectOrItem, MaterialTable };
PrintObjectKind printObjectOf(int kind);

// The fields the data feed looks up for a kind, in the order of its field cache (slot 0
// first); empty for the kinds that look up none (13, 100 and unknown kinds). Kind 13 makes
// its own fields.
const std::vector<std::string_view>& lookedUpFields(int kind);

// How many of those fields every template of the kind must have. The rest are looked up only
// when the template has them (kind 6 leaves the last four of its block shared with kind 7
// unset).
int requiredFieldCount(int kind);

// The size of the field cache: kind 8 uses the most slots.
inline constexpr int kFieldSlots = 21;

}  // namespace report
