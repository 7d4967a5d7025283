/*
 * Node types are even numbers, and a constant table with one row for each gives the node's show
 * operation and transfer format. The type lookups go through one range-checked access to that
 * table, so an unknown type yields no operation and an empty format instead of a bad index. The
 * other functions work from the records, composing captions, choosing the image that is also the
 * node type, and reading ids. The drop rules compare types alone and keep no state.
 */
#include "shell/NodeTypes.h"

#include <array>

#include "model/MaterialTableRecords.h"
#include "model/ProjectRecords.h"
#include "model/TowerRecords.h"
#include "model/RecordTransfer.h"

namespace lumo::shell {

namespace {

using S = ShowOperation;

// One row per image pair, in type order.
constexpr std::array<NodeTypeInfo, kNodeImageCount / 2> kTypes = {{
    {NODE_ROOT, "NODE_ROOT", nullptr, 0, S::FirstPropertyView, ""},
    {2, "", nullptr, 0, S::None, ""},
    {NODE_TOWERS, "NODE_TOWERS", "杆塔列表", 0, S::GtViews, "Lumo_gt"},
    {NODE_LINE_INFO, "NODE_LINE_INFO", "线路信息", ANCHOR_LINE_INFO, S::XlInfoForm, ""},
    {NODE_ZCB_LIST, "NODE_ZCB_LIST", "装材列表", ANCHOR_ZCB_LIST, S::JsbView, ""},
    {NODE_ZCB, "NODE_ZCB", nullptr, 0, S::ZcbView, "Lumo_clb"},
    {NODE_EARTHWORK, "NODE_EARTHWORK", "土石方表", 0, S::TsfForm, ""},
    {NODE_TSFB, "NODE_TSFB", nullptr, 0, S::None, "Lumo_tsfb"},
    {16, "", nullptr, 0, S::None, ""},
    {NODE_TRANSPORT, "NODE_TRANSPORT", "重量运输量表", 0, S::YslForm, "Lumo_zlyslb"},
    {NODE_TERRAIN, "NODE_TERRAIN", "地形系数", 0, S::DxxsForm, ""},
    {NODE_QFB_LIST, "NODE_QFB_LIST", "费率列表", ANCHOR_QFB_LIST, S::JsbView, ""},
    {NODE_QFB, "NODE_QFB", nullptr, 0, S::QfbView, "Lumo_qfb"},
    {NODE_ESTIMATE, "NODE_ESTIMATE", "工程概预算", ANCHOR_ESTIMATE, S::ZbBrowForm, ""},
    {NODE_ZXM, "NODE_ZXM", nullptr, 0, S::ZxmPropertyView, "Lumo_zxm"},
    {30, "", nullptr, 0, S::None, ""},
    {32, "", nullptr, 0, S::None, ""},
    {NODE_XM_NOT_SUMMED, "NODE_XM_NOT_SUMMED", nullptr, 0, S::XmPropertyView, "Lumo_xm"},
    {NODE_XM_CATEGORY0, "NODE_XM_CATEGORY0", nullptr, 0, S::XmPropertyView, "Lumo_xm"},
    {NODE_XM_CATEGORY1, "NODE_XM_CATEGORY1", nullptr, 0, S::XmPropertyView, "Lumo_xm"},
    {NODE_XM_CATEGORY2, "NODE_XM_CATEGORY2", nullptr, 0, S::XmPropertyView, "Lumo_xm"},
    {NODE_XM_CATEGORY3, "NODE_XM_CATEGORY3", nullptr, 0, S::XmPropertyView, "Lumo_xm"},
    {NODE_ZXM_EXCLUDED, "NODE_ZXM_EXCLUDED", nullptr, 0, S::ZxmPropertyView, "Lumo_zxm"},
    {NODE_UNUSED46, "NODE_UNUSED46", nullptr, 0, S::None, ""},
    {NODE_FITTINGS, "NODE_FITTINGS", "金具列表", 0, S::JjViews, ""},
}};

// The separator appears only together with a non-empty xh, so an item without one starts directly
// with the formula marker or mc. With xh "3", the separator "、" and a formula, the result is "3、",
// then kFormulaMarker, then mc.
std::string labelOf(const std::string& xh, const char* separator, bool hasFormula, const std::string& mc) {
    std::string label;
    if (!xh.empty()) {
        label = xh;
        label += separator;
    }
    if (hasFormula) label += kFormulaMarker;
    label += mc;
    return label;
}

}  // namespace

// Halving the type gives the row, so the table must stay in type order without gaps: type 16 reads
// row 8. An odd number such as 17 is refused, because it would otherwise share the row of 16.
const NodeTypeInfo* nodeTypeInfo(int type) {
    if (type < 0 || type >= kNodeImageCount || type % 2 != 0) return nullptr;
    return &kTypes[std::size_t(type / 2)];
}

ShowOperation showOperationFor(int type) {
    const NodeTypeInfo* info = nodeTypeInfo(type);
    return info ? info->show : ShowOperation::None;
}

std::string_view nodeFormat(int type) {
    const NodeTypeInfo* info = nodeTypeInfo(type);
    return info ? info->format : "";
}

int recordTypeOfFormat(std::string_view format) {
    // Many rows have an empty format, so an empty argument must not reach the comparison.
    if (format.empty()) return -1;
    // Several types share a format, and the first matching record type in table order is returned.
    // The result therefore tells the kind of record, not the exact image of the dragged node.
    for (const NodeTypeInfo& info : kTypes)
        if (isRecordType(info.type) && format == info.format) return info.type;
    return -1;
}

std::string projectLabel(const zxm& project) { return labelOf(project.xh, "、", !project.gs.empty(), project.mc); }

std::string itemLabel(const xm& item) { return labelOf(item.xh, " ", !item.gs.empty(), item.mc); }

int projectImage(const zxm& project) { return project.bjs ? NODE_ZXM_EXCLUDED : NODE_ZXM; }

// A set bjs wins over lb: with bjs set and lb 2 the image is NODE_XM_NOT_SUMMED, not
// NODE_XM_CATEGORY2.
int itemImage(const xm& item) {
    if (item.bjs) return NODE_XM_NOT_SUMMED;
    switch (item.lb) {
    case 0: return NODE_XM_CATEGORY0;
    case 1: return NODE_XM_CATEGORY1;
    case 2: return NODE_XM_CATEGORY2;
    case 3: return NODE_XM_CATEGORY3;
    default: return NODE_ROOT;
    }
}

// Writes *key only when it returns true; otherwise the caller's value stays untouched.
bool recordKey(const Record* record, int kind, int* key) {
    if (!record) return false;
    switch (kind) {
    case KEY_TOWER:
        if (const Gt* tower = recordCast<Gt>(record)) return *key = tower->id, true;
        return false;
    case KEY_PROJECT:
        if (const zxm* project = recordCast<zxm>(record)) return *key = project->id, true;
        return false;
    // These kinds are interchangeable here: the record's class decides whose id is read. A project
    // or tower matches none of them and needs its own kind.
    case 1: case 2: case 3: case 4: case 6: case 7:
        if (const xm* item = recordCast<xm>(record)) return *key = item->id, true;
        if (const Zcb* table = recordCast<Zcb>(record)) return *key = table->id, true;
        if (const qfb* scheme = recordCast<qfb>(record)) return *key = scheme->id, true;
        return false;
    default:
        return false;
    }
}

// Here d is the dragged type and t the target. The rules are directional: an item may go onto a
// project, but a project not onto an item.
bool canDropNodeType(int d, int t) {
    if (t == d) return true;
    switch (d) {
    case NODE_ZCB: return t == NODE_ZCB_LIST;
    case NODE_QFB: return t == NODE_QFB_LIST;
    case NODE_ZXM:
    case NODE_ZXM_EXCLUDED: return t == NODE_ESTIMATE || isProjectType(t);
    case NODE_TSFB: return t == NODE_EARTHWORK;
    case 18: return t == 16;
    case NODE_TOWERS: return t == 2;
    default: return isItemType(d) && (isProjectType(t) || isItemType(t));
    }
}

// This is the format of grid rows a node accepts, distinct from nodeFormat, which describes
// dragging the node itself.
std::string_view rowFormatFor(int type) {
    if (type == NODE_QFB) return TransferFormats::kFeeRows;
    if (type == NODE_ZCB) return TransferFormats::kMaterialRows;
    if (isItemType(type)) return TransferFormats::kNormRows;
    return {};
}

}  // namespace lumo::shell
