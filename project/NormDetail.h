// The norm detail page (定额明细) without its controls: one applied norm row in ordinary edit
// boxes, check boxes, two radio buttons and two combo boxes instead of a grid. Each control
// shows one field and a change of the control stores that field alone, so a field the
// controls cannot express keeps its value: an equipment type 2 or 3 (imported, new) shows
// neither radio and stays, and a category 2 or 3 (装材, 设备) shows the commissioning check
// unchecked and stays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumo {
class CVordDoc;
class de;
}  // namespace lumo

namespace lumo::project {

// The controls of the page (dialog 107).
enum NormDetailControl : int {
    IDC_DEMX_NUMBER = 1033,           // 项目编号
    IDC_DEMX_NAME = 1035,             // 项目名称
    IDC_DEMX_QUANTITY = 1036,         // 数    量
    IDC_DEMX_UNIT = 1037,             // 单位 (combo box with typing)
    IDC_DEMX_LABOUR = 1038,           // 人工费单价
    IDC_DEMX_LABOUR_COEF = 1039,      // ×
    IDC_DEMX_MATERIAL = 1040,         // 材料费单价
    IDC_DEMX_MATERIAL_COEF = 1041,    // ×
    IDC_DEMX_MACHINERY = 1042,        // 机械费单价
    IDC_DEMX_MACHINERY_COEF = 1043,   // ×
    IDC_DEMX_LABOUR_TERRAIN = 1044,   // 人工 (check, 地形调整)
    IDC_DEMX_MATERIAL_TERRAIN = 1045, // 材料
    IDC_DEMX_MACHINERY_TERRAIN = 1046,// 机械
    IDC_DEMX_LABOUR_AMOUNT = 1047,    // 人工费合计 (shown only)
    IDC_DEMX_MATERIAL_AMOUNT = 1048,  // 材料费合计
    IDC_DEMX_MACHINERY_AMOUNT = 1049, // 机械费合计
    IDC_DEMX_INSTALL_AMOUNT = 1050,   // 合      计
    IDC_DEMX_NOT_COUNTED = 1051,      // 预算计算中不包括此项 (check)
    IDC_DEMX_BASE_PRICE = 1060,       // 单价合计 (shown only)
    IDC_DEMX_TERRAIN = 1445,          // 地形调整 (combo box)
    IDC_DEMX_EQUIP_NAME = 1581,       // 设备名称
    IDC_DEMX_EQUIP_PRICE = 1582,      // 设备单价
    IDC_DEMX_MAIN_EQUIP = 1583,       // 主设备 (radio)
    IDC_DEMX_OTHER_EQUIP = 1584,      // 其它设备 (radio)
    IDC_DEMX_FREIGHT_RATE = 1585,     // 运杂费率 (%)
    IDC_DEMX_COMMISSIONING = 1624,    // 做为调试定额,不进入定额费合计 (check)
};

class NormDetail {
public:
    // The text of an edit box, the unit combo box or a computed box; empty for other ids.
    static std::string text(const de& row, int control);
    // The state of a check box or radio button (1 checked, 0 not); 0 for other ids.
    static int check(const de& row, int control);
    // The entry of the terrain combo box that shows the row's terrain reference (the
    // entries are the budget's terrain rows in order, then an empty one); -1 for none.
    static int terrainEntry(const CVordDoc& doc, const de& row);

    // The edit box (or the unit's text) changed: stores its field. A number that is not yet
    // one (a lone "-" while typing) stores nothing. True when the field was stored; the
    // computed boxes follow a quantity, price or coefficient.
    static bool storeText(de& row, int control, std::string_view text);
    // A check box or radio button was clicked to `checked`. A radio that goes off stores
    // nothing; the commissioning check off makes a commissioning row an installation row
    // (category 1) and leaves any other category as it is.
    static bool storeCheck(de& row, int control, bool checked);
    // The terrain entry `entry` was chosen (-1: none chosen, nothing stored).
    static bool storeTerrain(const CVordDoc& doc, de& row, int entry);

    // The boxes computed from the row, shown again after a change of these fields.
    static const std::vector<int>& computedControls();
    static bool changesComputed(int control);
};

}  // namespace lumo::project
