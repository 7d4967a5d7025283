// Dialog, control and command ids of the project windows; one definition each.
#pragma once

namespace lumo::project {

// ---- formula editor (计算公式维护器)
inline constexpr int IDD_FORMULA = 273;
inline constexpr int IDC_FORMULA_TAB = 1608;
inline constexpr int IDC_FORMULA_LIST_FEE = 1613;   // mode 1 and 2: the fee variables
inline constexpr int IDC_FORMULA_EDIT = 1615;
inline constexpr int IDC_FORMULA_TREE = 1612;       // mode 0: the projects and items
inline constexpr int IDC_FORMULA_LIST_NODE = 1616;  // mode 0: the variables of the tree's node
inline constexpr int IDC_FORMULA_KEY_PLUS = 1062;
inline constexpr int IDC_FORMULA_KEY_MINUS = 1063;
inline constexpr int IDC_FORMULA_KEY_TIMES = 1064;
inline constexpr int IDC_FORMULA_KEY_DIVIDE = 1065;
inline constexpr int IDC_FORMULA_KEY_POWER = 1066;
inline constexpr int IDC_FORMULA_KEY_OPEN = 1067;
inline constexpr int IDC_FORMULA_KEY_CLOSE = 1068;
inline constexpr int IDC_FORMULA_KEY_3 = 1069;
inline constexpr int IDC_FORMULA_KEY_4 = 1070;
inline constexpr int IDC_FORMULA_KEY_5 = 1071;
inline constexpr int IDC_FORMULA_KEY_6 = 1072;
inline constexpr int IDC_FORMULA_KEY_7 = 1073;
inline constexpr int IDC_FORMULA_KEY_8 = 1074;
inline constexpr int IDC_FORMULA_KEY_1 = 1075;
inline constexpr int IDC_FORMULA_KEY_2 = 1077;
inline constexpr int IDC_FORMULA_KEY_9 = 1078;
inline constexpr int IDC_FORMULA_KEY_POINT = 1079;
inline constexpr int IDC_FORMULA_KEY_0 = 1080;

}  // namespace lumo::project
