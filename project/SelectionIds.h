// Dialog and control ids of the library panes and of budget generation; one definition each.
#pragma once

namespace lumo::project {

// ---- norm selection pane (套用定额, docking pane 129)
inline constexpr int IDD_SELECT_NORM = 198;
inline constexpr int IDC_NORM_TREE = 1464;
inline constexpr int IDC_NORM_LIST = 1466;
inline constexpr int IDC_NORM_OPEN_INPUT = 1467;  // 双击定额后启动输入对话框 (nothing reads it)
inline constexpr int IDC_NORM_LIBRARY = 1468;
inline constexpr int IDC_NORM_DESCRIPTION = 1469;
inline constexpr int IDC_NORM_BAR_H = 1626;
inline constexpr int IDC_NORM_BAR_V = 1627;

// ---- material selection pane (套用装材, docking pane 130)
inline constexpr int IDD_SELECT_MATERIAL = 247;
inline constexpr int IDC_MATERIAL_TREE = 1552;
inline constexpr int IDC_MATERIAL_DESCRIPTION = 1553;
inline constexpr int IDC_MATERIAL_LIST = 1554;
inline constexpr int IDC_MATERIAL_OPEN_INPUT = 1555;  // hidden; nothing reads it
inline constexpr int IDC_MATERIAL_LIBRARY = 1556;
inline constexpr int IDC_MATERIAL_BAR_H = 1628;
inline constexpr int IDC_MATERIAL_BAR_V = 1629;
inline constexpr int IDC_MATERIAL_TABS = 1697;  // 目录, 查询
inline constexpr int IDC_MATERIAL_SEARCH_LABEL = 1700;
inline constexpr int IDC_MATERIAL_SEARCH_TEXT = 1701;
inline constexpr int IDC_MATERIAL_SEARCH = 1702;
inline constexpr int IDC_MATERIAL_SEARCH_SHOWN = 1703;  // 只查询显示数据

// ---- budget generation (生成预算)
inline constexpr int IDD_BUDGET_GENERATION = 346;
inline constexpr int IDC_GENERATION_TREE = 1716;
inline constexpr int IDC_GENERATION_APPEND = 1765;
inline constexpr int IDC_GENERATION_LIBRARY = 1766;
inline constexpr int IDC_GENERATION_REGENERATE = 1331;
inline constexpr int IDD_GENERATION_PROGRESS = 357;
inline constexpr int IDC_GENERATION_START = 1062;  // 开始生成 (does nothing)
inline constexpr int IDC_GENERATION_PROGRESS = 1783;
inline constexpr int IDC_GENERATION_STATUS = 1784;

}  // namespace lumo::project
