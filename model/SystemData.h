// The system data: the global lookup lists filled at start-up from the eight files of
// <program folder>/sysdata, the default folders, the column catalogue of the grid layout
// dialog, and the small look-ups over the lists.
//
// Each list holds one section of one file, in file order, repeated keys kept: its Keys,
// its Values (";" text kept) or its FieldN (the n-th comma-separated field of each value).
// Index i of every list of a section belongs to the i-th entry, so they are parallel.
// The lists are filled once and then only read, except the two template lists, to which
// saving a template appends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/GridSet.h"

namespace lumo {

class Prompter;

using StringList = std::vector<std::string>;

// ---- ysdata.dat
extern StringList g_ysdata_UnitKeys;                                         // [计量单位] units
extern StringList g_ysdata_SeqNoKeys;                                        // [序号] sequence numbers
extern StringList g_ysdata_AdjustOptionKeys, g_ysdata_AdjustOptionValues;    // [调整选项] value = code
extern StringList g_ysdata_ItemAttrKeys, g_ysdata_ItemAttrValues;            // [项目属性] item categories
extern StringList g_ysdata_EquipTypeKeys, g_ysdata_EquipTypeValues;          // [设备类型]
extern StringList g_ysdata_NormCategoryKeys, g_ysdata_NormCategoryValues;    // [定额类别]
extern StringList g_ysdata_NormCategoryListKeys;                             // [定额类别列表]
extern StringList g_ysdata_RateSchemeKeys, g_ysdata_RateSchemeValues;        // [费率方案]
extern StringList g_ysdata_ClassMarkKeys, g_ysdata_ClassMarkValues;          // [归类标记]
extern StringList g_ysdata_DocTypeKeys, g_ysdata_DocTypeValues;              // [文档类型]
extern StringList g_ysdata_AlignmentKeys, g_ysdata_AlignmentValues;          // [对齐方式]
extern StringList g_ysdata_EditTypeKeys;                                     // [编辑类型]

// ---- xl2001.dat
// [混凝土标号], [砂浆标号]: key = grade; value = id, then per m3: cement t, sand m3,
// (concrete only) stone m3, water t.
extern StringList g_xl2001_ConcreteGradeKeys, g_xl2001_ConcreteGradeValues, g_xl2001_ConcreteGradeField1;
extern StringList g_xl2001_MortarGradeKeys, g_xl2001_MortarGradeValues, g_xl2001_MortarGradeField1;
// [导线型号], [地线型号]: key = model; value = section, unit weight, unit price.
extern StringList g_xl2001_ConductorModelKeys, g_xl2001_ConductorModelValues;
extern StringList g_xl2001_GroundWireModelKeys, g_xl2001_GroundWireModelValues;
extern StringList g_xl2001_RoundSteelKeys, g_xl2001_RoundSteelValues;        // [圆钢] value = unit weight

// ---- Grid.dat
extern StringList g_grid_TableKeys, g_grid_TableValues;                      // [表格] grid id -> 14 fields
extern StringList g_grid_DePropertyGridKeys, g_grid_DePropertyGridValues;    // [DePropertyGrid]
extern StringList g_grid_DePropertyGridItemKeys, g_grid_DePropertyGridItemField1,
    g_grid_DePropertyGridItemField2, g_grid_DePropertyGridItemField3, g_grid_DePropertyGridItemField4,
    g_grid_DePropertyGridItemField5;                                         // [DePropertyGridItem]
extern StringList g_grid_XlPropertyGridKeys, g_grid_XlPropertyGridValues;    // [XlPropertyGrid]
extern StringList g_grid_XlPropertyGridItemKeys, g_grid_XlPropertyGridItemField1,
    g_grid_XlPropertyGridItemField2, g_grid_XlPropertyGridItemField3, g_grid_XlPropertyGridItemField4,
    g_grid_XlPropertyGridItemField5, g_grid_XlPropertyGridItemField6;        // [XlPropertyGridItem]

// ---- report.dat
// [Report]: key = report name; field 1 = report data kind; field 2 = template file name.
extern StringList g_report_ReportKeys, g_report_ReportField1, g_report_ReportField2;
extern StringList g_report_PageNoKeys, g_report_PageNoValues;                // [页码]

// ---- bl.dat: the variables offered by the formula editor
extern StringList g_bl_ProjectKeys, g_bl_ProjectValues;                      // [工程项目] suffix -> meaning
extern StringList g_bl_UnitProjectKeys, g_bl_UnitProjectValues;              // [单位工程] name -> meaning

// ---- filek.dat
extern StringList g_filek_TempletKeys, g_filek_TempletValues;                // [Templet] name -> file
extern StringList g_filek_DekKeys, g_filek_DekField1, g_filek_DekField2;     // [dek] name -> code, file
extern StringList g_filek_ZckKeys, g_filek_ZckField1, g_filek_ZckField2;     // [zck] name -> code, file
extern StringList g_filek_SckKeys, g_filek_SckValues;                        // [sck] name -> file

// ---- vord.dat (in a code list the key is the name shown, the value the code stored)
extern StringList g_vord_VoltageKeys, g_vord_VoltageValues;                  // [电压]
extern StringList g_vord_CircuitCountKeys, g_vord_CircuitCountValues;        // [回路数]
extern StringList g_vord_ConnectionKeys, g_vord_ConnectionValues;            // [连接方式]
extern StringList g_vord_BundleCountKeys, g_vord_BundleCountValues;          // [分裂数]
extern StringList g_vord_StringingMethodKeys, g_vord_StringingMethodValues;  // [放线方式]
extern StringList g_vord_GroundWireTypeKeys, g_vord_GroundWireTypeValues;    // [地线类型]
extern StringList g_vord_GroundWireCountKeys, g_vord_GroundWireCountValues;  // [地线根数]
extern StringList g_vord_ShieldWireSectionKeys, g_vord_ShieldWireSectionValues;  // [耦合屏蔽线截面]
extern StringList g_vord_ErectionMethodKeys, g_vord_ErectionMethodValues;    // [组立形式]
extern StringList g_vord_PoleTypeKeys, g_vord_PoleTypeValues;                // [杆型]
extern StringList g_vord_RingWeldingKeys, g_vord_RingWeldingValues;          // [钢环焊接]
extern StringList g_vord_RingDiameterKeys, g_vord_RingDiameterValues;        // [钢环直径]
extern StringList g_vord_EndCapSizeKeys, g_vord_EndCapSizeValues;            // [封头尺寸]
extern StringList g_vord_GroundingMethodKeys, g_vord_GroundingMethodValues;  // [接地方式]
extern StringList g_vord_GroundingSoilKeys, g_vord_GroundingSoilValues;      // [接地土质]
extern StringList g_vord_FoundationTypeKeys, g_vord_FoundationTypeValues;    // [基础类型]
extern StringList g_vord_PeakBaseSoilKeys, g_vord_PeakBaseSoilValues;        // [尖峰基面土质]
extern StringList g_vord_CushionTypeKeys, g_vord_CushionTypeValues;          // [垫层类型] id, proportion
extern StringList g_vord_MaterialClassKeys, g_vord_MaterialClassValues;      // [装材类别]
// [运输类别]: key = transport class; field 1 = its code; field 2 = its packing coefficient.
extern StringList g_vord_TransportClassKeys, g_vord_TransportClassField1, g_vord_TransportClassField2;
extern StringList g_vord_GuyConnectionKeys, g_vord_GuyConnectionValues;      // [拉线连接]
extern StringList g_vord_GuyRodCoatingKeys, g_vord_GuyRodCoatingValues;      // [拉线棒防腐]
// [计算类型]: field 1 = calculation type id; field 2 = its earthwork volume formula.
extern StringList g_vord_CalcTypeKeys, g_vord_CalcTypeField1, g_vord_CalcTypeField2;
// [方量类型]: volume type id, calculation type id, length, width, depth, ramp volume, pits.
extern StringList g_vord_VolumeTypeKeys, g_vord_VolumeTypeValues;
// [地形系数]: id, sequence number, then the five increase coefficients in percent.
extern StringList g_vord_TerrainKeys, g_vord_TerrainValues;
extern StringList g_vord_MaterialLossKeys, g_vord_MaterialLossValues;        // [材料损耗] loss percent
// [土质]: field 1 = soil code; 2 = working margin; 3, 4, 5 = slope coefficients for pit
// depths up to 2, up to 3.5 and above 3.5.
extern StringList g_vord_SoilKeys, g_vord_SoilField1, g_vord_SoilField2, g_vord_SoilField3, g_vord_SoilField4,
    g_vord_SoilField5;
extern StringList g_vord_ComponentTypeKeys, g_vord_ComponentTypeValues;      // [构件类型]

// ---- sysset.dat: the default folders, each the user's folder of [缺省目录] or else the
// program folder joined with the folder of [系统目录]
extern std::string g_sysset_TowerLibDir;     // 杆塔库
extern std::string g_sysset_FeeLibDir;       // 取费库
extern std::string g_sysset_MaterialLibDir;  // 装材库
extern std::string g_sysset_EarthworkDir;    // 土石方表
extern std::string g_sysset_TransportDir;    // 运输量表
extern std::string g_sysset_BudgetDir;       // 预算
extern std::string g_sysset_NotesDir;        // 编制说明

// The columns offered by the grid layout dialog: one layout per entry of [表格布局] of
// Grid.dat; its other settings keep their defaults.
extern GridSet g_grid_LayoutCatalog;

// ---- loading

// Reads the eight files of <programFolder>/sysdata in the order ysdata, xl2001, Grid,
// report, sysset, bl, filek, vord into the lists (emptied first). A missing file is
// created empty; a file that cannot be read leaves its lists empty and shows its message
// through `prompter` (bl.dat has none), and loading goes on with the next file.
void LoadSystemData(const std::string& programFolder, Prompter& prompter);
// The same for an installed program: the program folder is only read (a missing file is
// reported like one that cannot be opened, and nothing is created there), and the files of
// <userFolder>/sysdata, where the program writes, are read too. A list gets the program
// file's entries, then the user file's; a single value (sysset.dat) is the user file's
// when it has the key. A file that neither folder can give shows its message.
void LoadSystemData(const std::string& programFolder, const std::string& userFolder, Prompter& prompter);
// The same from the program folder (GetAppDir) and the user's data folder (GetUserDataDir).
void LoadSystemData(Prompter& prompter);
// Empties every list, folder and the catalogue (tests start from here).
void ClearSystemData();

// ---- look-ups (linear scans: the lists hold a few dozen entries)

// The field-th (from 1) comma-separated field of list[index]; empty when the index is
// outside the list or the entry has fewer fields.
std::string GetListField(const StringList& list, int index, int field);
// The same on one text (GetCsvField).
std::string GetStringField(std::string_view text, int field);
// For the first entry whose field 1, read as an integer, equals `code`: its field-th field
// read as a number; 0.0 when no entry matches.
double LookupCodeField(const StringList& list, int code, int field);
// values[i] for the first i with keys[i] == key (exact, case-sensitive); empty when keys is
// empty, when values is shorter than keys, or when the key is missing.
std::string LookupValue(const StringList& keys, const StringList& values, std::string_view key);
// keys[i] for the first i with values[i] == value; empty when values is empty, when keys is
// shorter than values, or when the value is missing.
std::string LookupKey(const StringList& keys, const StringList& values, std::string_view value);

// The working margin of the soil whose code ([土质] field 1) is `soilCode` written "%d".
double GetSoilMargin(int soilCode);
// The slope coefficient of that soil for a pit of `pitDepth`: field 3 up to 2.0, field 4
// above 2.0 up to 3.5, field 5 above 3.5.
double GetSoilSlope(int soilCode, double pitDepth);
// The loss percentage of a material kind ([材料损耗]); 0.0 when missing.
double GetMaterialLoss(std::string_view kind);
// True when [材料损耗] has the kind (what a loss cell takes besides a number).
bool IsMaterialLossKind(std::string_view kind);
// The code of a transport class by name, 0 when missing; the name of a code, empty when
// missing.
int GetTransportClassCode(std::string_view name);
std::string GetTransportClassName(int code);
// The name of an adjust option code ([调整选项]).
std::string GetAdjustOptionName(int code);

}  // namespace lumo
