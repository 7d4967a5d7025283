// The numbers of the line windows: their forms and dialogs, and the controls whose ids are
// also their buttons' commands.
#pragma once

namespace lumo::line {

inline constexpr int IDD_YJSET = 197;          // 运距设置
inline constexpr int IDD_XLINFO_FORM = 332;    // 线路信息
inline constexpr int IDD_JCZC_PAGE = 336;      // 基础装材
inline constexpr int IDD_GTLIST_FORM = 340;    // 杆塔列表
inline constexpr int IDD_JJLIST_FORM = 341;    // 金具列表
inline constexpr int IDD_GENPARAM = 338;       // 生成参数设置
inline constexpr int IDD_DXXS_FORM = 342;      // 地形系数
inline constexpr int IDD_TSF_FORM = 343;       // 土石方表
inline constexpr int IDD_YSL_FORM = 344;       // 重量运输量表
inline constexpr int IDD_ZC_VIEW = 345;        // 金具装材
inline constexpr int IDD_JCTF_PAGE = 9380;     // 基础土方
inline constexpr int IDD_GTLX_PAGE = 9381;     // 杆塔拉线
inline constexpr int IDD_GTZC_PAGE = 9382;     // 杆塔装材

inline constexpr int IDC_XLINFO_GRID = 107;
inline constexpr int IDC_GENPARAM_APPEND = 1330;      // 追加生成
inline constexpr int IDC_GENPARAM_REGENERATE = 1331;  // 重新生成
inline constexpr int IDC_YJSET_MANUAL = 1436;         // 人力运距
inline constexpr int IDC_YJSET_TRUCK = 1437;          // 汽车运距
inline constexpr int IDC_YJSET_TRACTOR = 1438;        // 拖拉机运距
inline constexpr int IDC_YJSET_SHIP = 1439;           // 船舶运距
inline constexpr int IDC_YSL_SET_DISTANCES = 1751;    // 统一设置运距
inline constexpr int IDC_YSL_GENERATE = 1752;         // 生成
inline constexpr int IDC_DXXS_GRID = 1753;
inline constexpr int IDC_TSF_GRID = 1754;
inline constexpr int IDC_TSF_GENERATE = 1755;         // 生成
inline constexpr int IDC_YSL_GRID = 1755;
inline constexpr int IDC_GENPARAM_LIST = 1759;
inline constexpr int IDC_JCTF_GRID = 1748;
inline constexpr int IDC_GTLX_GRID = 1749;
inline constexpr int IDC_GTZC_GRID = 1750;
inline constexpr int IDC_GTLIST_GRID = 1751;
inline constexpr int IDC_JJLIST_GRID = 1752;
inline constexpr int IDC_JCZC_GRID = 1753;
inline constexpr int IDC_ZC_GRID = 1756;

// The grid settings of the forms.
inline constexpr int kTowerGridId = 1;               // 杆塔Grid
inline constexpr int kFoundationGridId = 2;          // 杆塔基础Grid
inline constexpr int kFoundationMaterialGridId = 3;  // 基础装材Grid
inline constexpr int kStayWireGridId = 4;            // 杆塔拉线Grid
inline constexpr int kTowerMaterialGridId = 5;       // 杆塔装材Grid
inline constexpr int kFittingGridId = 6;             // 金具Grid
inline constexpr int kFittingMaterialGridId = 7;     // 金具装材Grid
inline constexpr int kTerrainGridId = 8;     // 地形Grid
inline constexpr int kEarthworkGridId = 9;   // 土石方Grid
inline constexpr int kTransportGridId = 10;  // 运输量Grid

}  // namespace lumo::line
