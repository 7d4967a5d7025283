// The node types of the navigation tree and what hangs on them: the image of a node is its
// type (the selected image is type + 1), and the type decides the node's fixed caption, its
// item data, the transfer format of a drag, which content view the budget window shows for
// it, and where a dragged node or dragged rows may be dropped. Labels and images of the
// record nodes follow from the records.
//
// Plain C++: the tree, the budget window and their tests read these tables without a window.
#pragma once

#include <string>
#include <string_view>

namespace lumo {
class Record;
class xm;
class zxm;
}  // namespace lumo

namespace lumo::shell {

// Node types. Every even number below 50 has a pair of images; the types without a name
// are never built.
enum NodeType : int {
    NODE_ROOT = 0,             // the budget (the document's title)
    NODE_TOWERS = 4,           // 杆塔列表
    NODE_LINE_INFO = 6,        // 线路信息
    NODE_ZCB_LIST = 8,         // 装材列表
    NODE_ZCB = 10,             // one installed-material table
    NODE_EARTHWORK = 12,       // 土石方表
    NODE_TSFB = 14,            // never built
    NODE_TRANSPORT = 18,       // 重量运输量表
    NODE_TERRAIN = 20,         // 地形系数
    NODE_QFB_LIST = 22,        // 费率列表
    NODE_QFB = 24,             // one fee scheme
    NODE_ESTIMATE = 26,        // 工程概预算
    NODE_ZXM = 28,             // an extended unit project
    NODE_XM_NOT_SUMMED = 34,   // a unit project or sub-item left out of its parent's sums
    NODE_XM_CATEGORY0 = 36,    // a unit project or sub-item of category 0 to 3
    NODE_XM_CATEGORY1 = 38,
    NODE_XM_CATEGORY2 = 40,
    NODE_XM_CATEGORY3 = 42,
    NODE_ZXM_EXCLUDED = 44,    // an extended unit project that is not computed
    NODE_UNUSED46 = 46,        // never built
    NODE_FITTINGS = 48,        // 金具列表
};

// The number of node images: a normal and a selected one for each of the 25 types.
inline constexpr int kNodeImageCount = 50;

// The item data of the named anchors (the other nodes without a record carry 0).
inline constexpr int ANCHOR_LINE_INFO = 2;
inline constexpr int ANCHOR_QFB_LIST = 3;
inline constexpr int ANCHOR_ESTIMATE = 4;
inline constexpr int ANCHOR_ZCB_LIST = 6;

// What the budget window shows on the right for a node type (one operation each).
enum class ShowOperation {
    None,                // the type is never built: nothing
    FirstPropertyView,   // NODE_ROOT
    GtViews,             // NODE_TOWERS: tower list over tower view
    JjViews,             // NODE_FITTINGS: fitting list over fitting materials
    XlInfoForm,          // NODE_LINE_INFO
    JsbView,             // NODE_ZCB_LIST, NODE_QFB_LIST
    ZcbView,             // NODE_ZCB
    TsfForm,             // NODE_EARTHWORK
    YslForm,             // NODE_TRANSPORT
    DxxsForm,            // NODE_TERRAIN
    QfbView,             // NODE_QFB
    ZbBrowForm,          // NODE_ESTIMATE
    ZxmPropertyView,     // NODE_ZXM, NODE_ZXM_EXCLUDED
    XmPropertyView,      // NODE_XM_NOT_SUMMED, NODE_XM_CATEGORY0 to 3
};

// One row of the node-type table.
struct NodeTypeInfo {
    int type;
    const char* name;        // the constant's name; "" for the types without one
    const char* caption;     // the fixed caption of an anchor; nullptr for record nodes and unbuilt types
    int itemData;            // the anchor's item data (record nodes carry their record)
    ShowOperation show;      // what selecting a node of the type shows
    const char* format;      // the transfer format of a drag of the node; "" for none
};

// The row of a type; nullptr for an odd number or one outside 0 to 48.
const NodeTypeInfo* nodeTypeInfo(int type);
ShowOperation showOperationFor(int type);
// The transfer format of a drag of a node of the type ("Lumo_zxm"...); empty for none.
std::string_view nodeFormat(int type);
// The type of a record node whose drag carries `format` (for "Lumo_xm" the first item type);
// -1 for a format no record node is dragged under.
int recordTypeOfFormat(std::string_view format);

inline bool isItemType(int type) { return type >= NODE_XM_NOT_SUMMED && type <= NODE_XM_CATEGORY3 && type % 2 == 0; }
inline bool isProjectType(int type) { return type == NODE_ZXM || type == NODE_ZXM_EXCLUDED; }
// A node that carries a record: a material table, fee scheme, project or item.
inline bool isRecordType(int type) {
    return type == NODE_ZCB || type == NODE_QFB || isProjectType(type) || isItemType(type);
}

// ---- captions and images of record nodes ----

// The marker of a record with a formula.
inline constexpr const char* kFormulaMarker = "[∑]";

// "一、[∑]name": sequence number, "、", the marker when the project has a formula, the name;
// without a sequence number only the marker and the name.
std::string projectLabel(const zxm& project);
// "1 [∑]name" for a unit project or sub-item, alike with a space.
std::string itemLabel(const xm& item);
// NODE_ZXM_EXCLUDED when the project is not computed, else NODE_ZXM.
int projectImage(const zxm& project);
// NODE_XM_NOT_SUMMED when left out of the sums, else by category (0 to 3); any other
// category gives 0.
int itemImage(const xm& item);

// ---- keys of nodes ----

// How FindChildByKey compares a child's record with a key: by a tower's id, by the id of an
// item, material table or fee scheme (kinds 1 to 4, 6 and 7 alike), or by a project's id.
enum KeyKind : int { KEY_TOWER = 0, KEY_RECORD = 1, KEY_PROJECT = 5 };
// The key of `record` under `kind`; false when the kind never matches that record.
bool recordKey(const Record* record, int kind, int* key);

// ---- drag and drop rules ----

// Whether a dragged node of type `dragged` may be dropped on a node of type `target` (the
// rules apart from the nodes themselves, see NavTree::CanDropNode).
bool canDropNodeType(int dragged, int target);
// The format of grid rows that a node of the type receives ("Lumo_qfbarray" on a fee
// scheme, "Lumo_dearray" on an item, "Lumo_zcarray" on a material table); empty for none.
std::string_view rowFormatFor(int type);

}  // namespace lumo::shell
