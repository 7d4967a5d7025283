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
inline constexpr int IDD_CLBSET = 119;         // 材料表生成设置
inline constexpr int IDD_ZCB_ATTR_PAGE = 256;  // 名称及属性
inline constexpr int IDD_ZCB_DJ_PAGE = 257;    // 单基材料量
inline constexpr int IDD_ZCB_HZ_PAGE = 258;    // 装材量汇总
inline constexpr int IDD_ZCBMX = 353;          // 装材表明细设置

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

// The material table view and its dialogs.
inline constexpr int IDC_ZCB_NAME = 1269;           // 材料表名称
inline constexpr int IDC_ZCB_REMARKS = 1270;        // 备注
inline constexpr int IDC_ZCB_TYPE = 1427;           // 材料表归属
inline constexpr int IDC_ZCBDJ_GRID = 1571;
inline constexpr int IDC_ZCBDJ_GENERATE = 1580;     // 生成材料表
inline constexpr int IDC_ZCBDJ_DETAILS = 1284;      // 设置单基名称及数量
inline constexpr int IDC_ZCBHZ_GRID = 1572;
inline constexpr int IDC_ZCBHZ_CALCULATE = 1743;    // 计算
inline constexpr int IDC_ZCBHZ_PRICE = 1744;        // 装材总价
inline constexpr int IDC_ZCBHZ_DIFFERENCE = 1745;   // 材差
inline constexpr int IDC_ZCBHZ_OWNER = 1746;        // 甲供
inline constexpr int IDC_ZCBHZ_WEIGHT = 1747;       // 重量
inline constexpr int IDC_CLBSET_LIST = 1522;
inline constexpr int IDC_CLBSET_FOUNDATION = 1764;  // 基础材料表
inline constexpr int IDC_CLBSET_TOWER = 1761;       // 杆塔材料表
inline constexpr int IDC_CLBSET_STRINGING = 1762;   // 架线材料表
inline constexpr int IDC_CLBSET_FITTING = 1763;     // 附件材料表
inline constexpr int IDC_CLBSET_APPEND = 1765;      // 追加生成
inline constexpr int IDC_CLBSET_REGENERATE = 1331;  // 重新生成
inline constexpr int IDC_ZCBMX_GRID = 1772;
inline constexpr int IDC_ZCBMX_ADD = 1773;            // 增加
inline constexpr int IDC_ZCBMX_INSERT_BEFORE = 1774;  // 前插
inline constexpr int IDC_ZCBMX_INSERT_AFTER = 1775;   // 后插
inline constexpr int IDC_ZCBMX_COPY = 1015;           // 复制
inline constexpr int IDC_ZCBMX_DELETE = 1776;         // 删除
inline constexpr int IDC_ZCBMX_MOVE_UP = 1777;        // 上移
inline constexpr int IDC_ZCBMX_MOVE_DOWN = 1778;      // 下移
inline constexpr int IDC_ZCBMX_GENERATE = 1014;       // 生成基础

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
inline constexpr int kSummaryGridId = 12;      // ZchzGrid (装材量汇总)
inline constexpr int kPerBaseGridId = 13;      // ZcdjGrid (单基材料量)
inline constexpr int kBaseDetailsGridId = 20;  // 单基明细

}  // namespace lumo::line
