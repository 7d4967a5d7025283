/*
 * Fills the program's global system data lists from the text files in the sysdata folders and
 * answers look-ups on them. One table ties each section of each file to the lists it feeds, and
 * both clearing and loading walk that table. A load empties everything first, then takes each file
 * from the program folder and, where there is a user folder, from that one too, appending the
 * second to the first. The default folders and the grid layouts come from the same files but have
 * their own readers. The look-ups search parallel lists by position, so lists filled from one
 * section must grow together; before a load they find nothing.
 */
#include "model/SystemData.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>

#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "model/Prompter.h"
#include "model/SettingsFile.h"
#include "model/Text.h"

namespace lumo {

// ---- the lists, empty from static initialisation on

StringList g_ysdata_UnitKeys, g_ysdata_SeqNoKeys, g_ysdata_AdjustOptionKeys, g_ysdata_AdjustOptionValues,
    g_ysdata_ItemAttrKeys, g_ysdata_ItemAttrValues, g_ysdata_EquipTypeKeys, g_ysdata_EquipTypeValues,
    g_ysdata_NormCategoryKeys, g_ysdata_NormCategoryValues, g_ysdata_NormCategoryListKeys,
    g_ysdata_RateSchemeKeys, g_ysdata_RateSchemeValues, g_ysdata_ClassMarkKeys, g_ysdata_ClassMarkValues,
    g_ysdata_DocTypeKeys, g_ysdata_DocTypeValues, g_ysdata_AlignmentKeys, g_ysdata_AlignmentValues,
    g_ysdata_EditTypeKeys;

// Lists with a common stem are parallel: position i of the Keys, Values and FieldN lists comes
// from the same line of the section. Sorting or erasing in one of them alone would pair keys with
// the wrong values.
StringList g_xl2001_ConcreteGradeKeys, g_xl2001_ConcreteGradeValues, g_xl2001_ConcreteGradeField1,
    g_xl2001_MortarGradeKeys, g_xl2001_MortarGradeValues, g_xl2001_MortarGradeField1,
    g_xl2001_ConductorModelKeys, g_xl2001_ConductorModelValues, g_xl2001_GroundWireModelKeys,
    g_xl2001_GroundWireModelValues, g_xl2001_RoundSteelKeys, g_xl2001_RoundSteelValues;

// The two ...GridItem sections keep only their split fields, five for one and six for the other;
// their whole values are not stored.
StringList g_grid_TableKeys, g_grid_TableValues, g_grid_DePropertyGridKeys, g_grid_DePropertyGridValues,
    g_grid_DePropertyGridItemKeys, g_grid_DePropertyGridItemField1, g_grid_DePropertyGridItemField2,
    g_grid_DePropertyGridItemField3, g_grid_DePropertyGridItemField4, g_grid_DePropertyGridItemField5,
    g_grid_XlPropertyGridKeys, g_grid_XlPropertyGridValues, g_grid_XlPropertyGridItemKeys,
    g_grid_XlPropertyGridItemField1, g_grid_XlPropertyGridItemField2, g_grid_XlPropertyGridItemField3,
    g_grid_XlPropertyGridItemField4, g_grid_XlPropertyGridItemField5, g_grid_XlPropertyGridItemField6;

StringList g_report_ReportKeys, g_report_ReportField1, g_report_ReportField2, g_report_PageNoKeys,
    g_report_PageNoValues;

// These stay empty without any message when bl.dat cannot be read, so an empty list here is an
// ordinary state.
StringList g_bl_ProjectKeys, g_bl_ProjectValues, g_bl_UnitProjectKeys, g_bl_UnitProjectValues;

StringList g_filek_TempletKeys, g_filek_TempletValues, g_filek_DekKeys, g_filek_DekField1, g_filek_DekField2,
    g_filek_ZckKeys, g_filek_ZckField1, g_filek_ZckField2, g_filek_SckKeys, g_filek_SckValues;

// Two groups here are searched by a field instead of by key: TransportClassField1 and SoilField1
// hold codes. SoilField2 gives the margin, and SoilField3 to SoilField5 give the slopes for three
// ranges of pit depth.
StringList g_vord_VoltageKeys, g_vord_VoltageValues, g_vord_CircuitCountKeys, g_vord_CircuitCountValues,
    g_vord_ConnectionKeys, g_vord_ConnectionValues, g_vord_BundleCountKeys, g_vord_BundleCountValues,
    g_vord_StringingMethodKeys, g_vord_StringingMethodValues, g_vord_GroundWireTypeKeys,
    g_vord_GroundWireTypeValues, g_vord_GroundWireCountKeys, g_vord_GroundWireCountValues,
    g_vord_ShieldWireSectionKeys, g_vord_ShieldWireSectionValues, g_vord_ErectionMethodKeys,
    g_vord_ErectionMethodValues, g_vord_PoleTypeKeys, g_vord_PoleTypeValues, g_vord_RingWeldingKeys,
    g_vord_RingWeldingValues, g_vord_RingDiameterKeys, g_vord_RingDiameterValues, g_vord_EndCapSizeKeys,
    g_vord_EndCapSizeValues, g_vord_GroundingMethodKeys, g_vord_GroundingMethodValues,
    g_vord_GroundingSoilKeys, g_vord_GroundingSoilValues, g_vord_FoundationTypeKeys,
    g_vord_FoundationTypeValues, g_vord_PeakBaseSoilKeys, g_vord_PeakBaseSoilValues, g_vord_CushionTypeKeys,
    g_vord_CushionTypeValues, g_vord_MaterialClassKeys, g_vord_MaterialClassValues,
    g_vord_TransportClassKeys, g_vord_TransportClassField1, g_vord_TransportClassField2,
    g_vord_GuyConnectionKeys, g_vord_GuyConnectionValues, g_vord_GuyRodCoatingKeys,
    g_vord_GuyRodCoatingValues, g_vord_CalcTypeKeys, g_vord_CalcTypeField1, g_vord_CalcTypeField2,
    g_vord_VolumeTypeKeys, g_vord_VolumeTypeValues, g_vord_TerrainKeys, g_vord_TerrainValues,
    g_vord_MaterialLossKeys, g_vord_MaterialLossValues, g_vord_SoilKeys, g_vord_SoilField1, g_vord_SoilField2,
    g_vord_SoilField3, g_vord_SoilField4, g_vord_SoilField5, g_vord_ComponentTypeKeys,
    g_vord_ComponentTypeValues;

// Set together from sysset.dat by readDefaultFolders. They are empty after a load only if that
// file could be read from neither folder, since a missing entry falls back to the program folder.
std::string g_sysset_TowerLibDir, g_sysset_FeeLibDir, g_sysset_MaterialLibDir, g_sysset_EarthworkDir,
    g_sysset_TransportDir, g_sysset_BudgetDir, g_sysset_NotesDir;

// Filled from Grid.dat by readLayoutCatalog and not through the section table, which is why
// ClearSystemData empties it separately.
GridSet g_grid_LayoutCatalog;

namespace {

// Which lists one section fills.
struct SectionLists {
    // Compared without regard to ASCII letter case, because the loader opens its files that way.
    const char* section;
    // Must not be null: clearing and reading both use it untested.
    StringList* keys;
    StringList* values;                // null when the whole values are not kept
    std::vector<StringList*> fields;   // field n + 1 of every value
};

// One file of the system data, its sections in reading order and its message when it
// cannot be opened (none for bl.dat).
struct DataFile {
    const char* name;
    const char* failureMessage;
    // Empty for sysset.dat, whose entries go to single folder strings instead of lists.
    std::vector<SectionLists> sections;
};

// The order of the table is the order in which files are read and their messages shown. A list
// named here is both filled and cleared; one left out would be neither.
const std::vector<DataFile>& dataFiles() {
    // Built on the first call and kept from then on. LoadSystemData picks out "Grid.dat" and
    // "sysset.dat" by exactly these spellings, so a file name changed here must change there too.
    static const std::vector<DataFile> files = {
        {"ysdata.dat", "can not open the ysdata.dat",
         {
             {"计量单位", &g_ysdata_UnitKeys, nullptr, {}},
             {"序号", &g_ysdata_SeqNoKeys, nullptr, {}},
             {"调整选项", &g_ysdata_AdjustOptionKeys, &g_ysdata_AdjustOptionValues, {}},
             {"项目属性", &g_ysdata_ItemAttrKeys, &g_ysdata_ItemAttrValues, {}},
             {"设备类型", &g_ysdata_EquipTypeKeys, &g_ysdata_EquipTypeValues, {}},
             {"定额类别", &g_ysdata_NormCategoryKeys, &g_ysdata_NormCategoryValues, {}},
             {"定额类别列表", &g_ysdata_NormCategoryListKeys, nullptr, {}},
             {"费率方案", &g_ysdata_RateSchemeKeys, &g_ysdata_RateSchemeValues, {}},
             {"归类标记", &g_ysdata_ClassMarkKeys, &g_ysdata_ClassMarkValues, {}},
             {"文档类型", &g_ysdata_DocTypeKeys, &g_ysdata_DocTypeValues, {}},
             {"对齐方式", &g_ysdata_AlignmentKeys, &g_ysdata_AlignmentValues, {}},
             {"编辑类型", &g_ysdata_EditTypeKeys, nullptr, {}},
         }},
        {"xl2001.dat", "can not open the \\sysdata\\xl2001.dat",
         {
             {"混凝土标号", &g_xl2001_ConcreteGradeKeys, &g_xl2001_ConcreteGradeValues,
              {&g_xl2001_ConcreteGradeField1}},
             {"砂浆标号", &g_xl2001_MortarGradeKeys, &g_xl2001_MortarGradeValues, {&g_xl2001_MortarGradeField1}},
             {"导线型号", &g_xl2001_ConductorModelKeys, &g_xl2001_ConductorModelValues, {}},
             {"地线型号", &g_xl2001_GroundWireModelKeys, &g_xl2001_GroundWireModelValues, {}},
             {"圆钢", &g_xl2001_RoundSteelKeys, &g_xl2001_RoundSteelValues, {}},
         }},
        {"Grid.dat", "can not open the Grid.dat",
         {
             {"表格", &g_grid_TableKeys, &g_grid_TableValues, {}},
             {"DePropertyGrid", &g_grid_DePropertyGridKeys, &g_grid_DePropertyGridValues, {}},
             {"DePropertyGridItem", &g_grid_DePropertyGridItemKeys, nullptr,
              {&g_grid_DePropertyGridItemField1, &g_grid_DePropertyGridItemField2,
               &g_grid_DePropertyGridItemField3, &g_grid_DePropertyGridItemField4,
               &g_grid_DePropertyGridItemField5}},
             {"XlPropertyGrid", &g_grid_XlPropertyGridKeys, &g_grid_XlPropertyGridValues, {}},
             {"XlPropertyGridItem", &g_grid_XlPropertyGridItemKeys, nullptr,
              {&g_grid_XlPropertyGridItemField1, &g_grid_XlPropertyGridItemField2,
               &g_grid_XlPropertyGridItemField3, &g_grid_XlPropertyGridItemField4,
               &g_grid_XlPropertyGridItemField5, &g_grid_XlPropertyGridItemField6}},
         }},
        {"report.dat", "can not open the \\sysdata\\report.dat",
         {
             {"Report", &g_report_ReportKeys, nullptr, {&g_report_ReportField1, &g_report_ReportField2}},
             {"页码", &g_report_PageNoKeys, &g_report_PageNoValues, {}},
         }},
        {"sysset.dat", "can not open the \\sysdata\\sysset.dat", {}},
        {"bl.dat", nullptr,
         {
             {"工程项目", &g_bl_ProjectKeys, &g_bl_ProjectValues, {}},
             {"单位工程", &g_bl_UnitProjectKeys, &g_bl_UnitProjectValues, {}},
         }},
        {"filek.dat", "can not open the \\sysdata\\filek.dat",
         {
             {"Templet", &g_filek_TempletKeys, &g_filek_TempletValues, {}},
             {"dek", &g_filek_DekKeys, nullptr, {&g_filek_DekField1, &g_filek_DekField2}},
             {"zck", &g_filek_ZckKeys, nullptr, {&g_filek_ZckField1, &g_filek_ZckField2}},
             {"sck", &g_filek_SckKeys, &g_filek_SckValues, {}},
         }},
        {"vord.dat", "can not open the \\sysdata\\vord.dat",
         {
             {"电压", &g_vord_VoltageKeys, &g_vord_VoltageValues, {}},
             {"回路数", &g_vord_CircuitCountKeys, &g_vord_CircuitCountValues, {}},
             {"连接方式", &g_vord_ConnectionKeys, &g_vord_ConnectionValues, {}},
             {"分裂数", &g_vord_BundleCountKeys, &g_vord_BundleCountValues, {}},
             {"放线方式", &g_vord_StringingMethodKeys, &g_vord_StringingMethodValues, {}},
             {"地线类型", &g_vord_GroundWireTypeKeys, &g_vord_GroundWireTypeValues, {}},
             {"地线根数", &g_vord_GroundWireCountKeys, &g_vord_GroundWireCountValues, {}},
             {"耦合屏蔽线截面", &g_vord_ShieldWireSectionKeys, &g_vord_ShieldWireSectionValues, {}},
             {"组立形式", &g_vord_ErectionMethodKeys, &g_vord_ErectionMethodValues, {}},
             {"杆型", &g_vord_PoleTypeKeys, &g_vord_PoleTypeValues, {}},
             {"钢环焊接", &g_vord_RingWeldingKeys, &g_vord_RingWeldingValues, {}},
             {"钢环直径", &g_vord_RingDiameterKeys, &g_vord_RingDiameterValues, {}},
             {"封头尺寸", &g_vord_EndCapSizeKeys, &g_vord_EndCapSizeValues, {}},
             {"接地方式", &g_vord_GroundingMethodKeys, &g_vord_GroundingMethodValues, {}},
             {"接地土质", &g_vord_GroundingSoilKeys, &g_vord_GroundingSoilValues, {}},
             {"基础类型", &g_vord_FoundationTypeKeys, &g_vord_FoundationTypeValues, {}},
             {"尖峰基面土质", &g_vord_PeakBaseSoilKeys, &g_vord_PeakBaseSoilValues, {}},
             {"垫层类型", &g_vord_CushionTypeKeys, &g_vord_CushionTypeValues, {}},
             {"装材类别", &g_vord_MaterialClassKeys, &g_vord_MaterialClassValues, {}},
             {"运输类别", &g_vord_TransportClassKeys, nullptr,
              {&g_vord_TransportClassField1, &g_vord_TransportClassField2}},
             {"拉线连接", &g_vord_GuyConnectionKeys, &g_vord_GuyConnectionValues, {}},
             {"拉线棒防腐", &g_vord_GuyRodCoatingKeys, &g_vord_GuyRodCoatingValues, {}},
             {"计算类型", &g_vord_CalcTypeKeys, nullptr, {&g_vord_CalcTypeField1, &g_vord_CalcTypeField2}},
             {"方量类型", &g_vord_VolumeTypeKeys, &g_vord_VolumeTypeValues, {}},
             {"地形系数", &g_vord_TerrainKeys, &g_vord_TerrainValues, {}},
             {"材料损耗", &g_vord_MaterialLossKeys, &g_vord_MaterialLossValues, {}},
             {"土质", &g_vord_SoilKeys, nullptr,
              {&g_vord_SoilField1, &g_vord_SoilField2, &g_vord_SoilField3, &g_vord_SoilField4,
               &g_vord_SoilField5}},
             {"构件类型", &g_vord_ComponentTypeKeys, &g_vord_ComponentTypeValues, {}},
         }},
    };
    return files;
}

// Ties a key of sysset.dat to the string it sets. The same key is looked up in two sections, first
// 缺省目录 and then 系统目录.
struct DefaultFolder {
    const char* key;
    std::string* folder;
};

constexpr DefaultFolder kDefaultFolders[] = {
    {"杆塔库", &g_sysset_TowerLibDir},   {"取费库", &g_sysset_FeeLibDir},
    {"装材库", &g_sysset_MaterialLibDir}, {"土石方表", &g_sysset_EarthworkDir},
    {"运输量表", &g_sysset_TransportDir}, {"预算", &g_sysset_BudgetDir},
    {"编制说明", &g_sysset_NotesDir},
};

// Appends to the lists and never clears them, so that a second call with the user's file extends
// what the program's file gave. A section missing from the file adds nothing to any list, which
// keeps them parallel. Values arrive whole, with any text after a ";" still in them, unlike those
// from GetValue.
void readSection(const CSettingsFile& file, const SectionLists& lists) {
    file.GetKeys(lists.section, *lists.keys);
    if (lists.values) file.GetValues(lists.section, *lists.values);
    if (lists.fields.empty()) return;
    StringList values;
    file.GetValues(lists.section, values);
    // Every value adds one entry to every field list, whether or not it has that many fields;
    // skipping a short value would shift all later entries against the keys. Fields count from 1,
    // hence n + 1.
    for (const std::string& value : values)
        for (std::size_t n = 0; n < lists.fields.size(); ++n)
            lists.fields[n]->push_back(GetStringField(value, static_cast<int>(n) + 1));
}

// A folder below the program folder as [系统目录] writes it: "\name", with backslashes
// as separators.
std::string systemFolder(const std::string& programFolder, std::string relative) {
    // No entry, or an empty one, means the program folder itself.
    if (relative.empty()) return programFolder;
    // On a POSIX system a backslash is an ordinary character of a file name, so the path would not
    // split into folders without this.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // The leading separator has to go: joining an absolute path with "/" discards the left side.
    // "\lib\a" becomes "/lib/a", then "lib/a", and ends up below the program folder.
    std::filesystem::path rel(relative);
    return (std::filesystem::path(programFolder) / rel.relative_path()).string();
}

// The value of a key of sysset.dat: the user's file first, then the program folder's.
std::string layeredValue(const CSettingsFile* user, const CSettingsFile* program, std::string_view section,
                         std::string_view key) {
    // GetValue cannot tell a missing key from an empty value, so the keys are searched first. A
    // key the user's file holds with an empty value therefore hides the program's entry instead of
    // falling through to it.
    std::vector<std::string> keys;
    if (user) user->GetKeys(section, keys);
    for (const std::string& k : keys)
        if (equalsIgnoreAsciiCase(k, key)) return user->GetValue(section, key, "");
    return program ? program->GetValue(section, key, "") : std::string();
}

// Either pointer may be null, for a file that was not read.
void readDefaultFolders(const CSettingsFile* user, const CSettingsFile* program, const std::string& programFolder) {
    for (const DefaultFolder& d : kDefaultFolders) {
        // A folder from 缺省目录 is taken as written; only one from 系统目录 is converted and placed below
        // the program folder, even where the user's file supplied it. With "/data/x" in the first
        // section the result is "/data/x"; with that empty and "\x" in the second it is the
        // program folder plus "x"; with neither it is the program folder.
        std::string folder = layeredValue(user, program, "缺省目录", d.key);
        *d.folder = folder.empty() ? systemFolder(programFolder, layeredValue(user, program, "系统目录", d.key)) : folder;
    }
}

// Each line of the section becomes one layout, named by its key and described by its value. Like
// readSection it only appends, so the user's layouts come after the program's.
void readLayoutCatalog(const CSettingsFile& file) {
    StringList keys, values;
    file.GetKeys("表格布局", keys);
    file.GetValues("表格布局", values);
    for (std::size_t i = 0; i < keys.size(); ++i)
        g_grid_LayoutCatalog.Alayout.add(
            std::make_unique<GridLayout>(keys[i], i < values.size() ? std::string_view(values[i]) : ""));
}

}  // namespace

// Needed before each load because the readers only append: without it a second load would double
// every list.
void ClearSystemData() {
    for (const DataFile& file : dataFiles()) {
        for (const SectionLists& lists : file.sections) {
            lists.keys->clear();
            if (lists.values) lists.values->clear();
            for (StringList* field : lists.fields) field->clear();
        }
    }
    for (const DefaultFolder& d : kDefaultFolders) d.folder->clear();
    g_grid_LayoutCatalog.ClearLayouts();
}

// The empty user folder selects the mode with a single folder, in which a file missing from the
// program folder is created empty.
void LoadSystemData(const std::string& programFolder, Prompter& prompter) {
    LoadSystemData(programFolder, std::string(), prompter);
}

// A file that cannot be read does not stop the load: its lists stay empty and the next file
// follows.
void LoadSystemData(const std::string& programFolder, const std::string& userFolder, Prompter& prompter) {
    ClearSystemData();
    const std::filesystem::path folder = std::filesystem::path(programFolder) / "sysdata";
    // A user folder is what marks the program as installed; it decides both whether missing files
    // may be created and whether a second set is read.
    const bool installed = !userFolder.empty();
    // One reader for each folder, so that both versions of a file are in memory together;
    // readDefaultFolders has to consult the two at once.
    CSettingsFile reader(4);
    CSettingsFile userReader(4);
    for (const DataFile& file : dataFiles()) {
        // An installed program folder is never written: a file missing there is reported
        // like one that cannot be opened, instead of being created empty.
        const bool programRead = reader.Open((folder / file.name).string(), !installed, true) == 1;
        bool userRead = false;
        if (installed) {
            const std::filesystem::path user = std::filesystem::path(userFolder) / "sysdata" / file.name;
            std::error_code ec;
            // The form of exists with an error code returns false instead of throwing, so an
            // unreachable user folder counts as one without the file. Opening with create off
            // keeps a load from making files there.
            userRead = std::filesystem::exists(user, ec) && userReader.Open(user.string(), false, true) == 1;
        }
        // A file found in only one of the folders is enough, so the message appears only when both
        // fail. Skipping the Close calls below is harmless, as Open closes whatever its reader
        // still holds.
        if (!programRead && !userRead) {
            if (file.failureMessage) prompter.message(file.failureMessage);
            continue;
        }
        // The user's entries (templates the user saved) follow the program's.
        for (const SectionLists& lists : file.sections) {
            // This order also settles duplicates: LookupValue returns the first match, so for a
            // key in both files the program's value is found. The folders of sysset.dat go the
            // other way, with the user's entry first.
            if (programRead) readSection(reader, lists);
            if (userRead) readSection(userReader, lists);
        }
        if (std::string_view(file.name) == "Grid.dat") {
            if (programRead) readLayoutCatalog(reader);
            if (userRead) readLayoutCatalog(userReader);
        }
        // Must run before the readers are closed, since it takes its values straight from them.
        if (std::string_view(file.name) == "sysset.dat")
            readDefaultFolders(userRead ? &userReader : nullptr, programRead ? &reader : nullptr, programFolder);
        reader.Close();
        userReader.Close();
    }
}

void LoadSystemData(Prompter& prompter) { LoadSystemData(GetAppDir(), GetUserDataDir(), prompter); }

// ---------------------------------------------------------------- look-ups

std::string GetStringField(std::string_view text, int field) { return GetCsvField(text, field); }

// The index counts from 0 and the field from 1. An index outside the list, such as -1, gives an
// empty string.
std::string GetListField(const StringList& list, int index, int field) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
    return GetCsvField(list[static_cast<std::size_t>(index)], field);
}

// Searches whole entries by the number in their first field: with the entry "3,0.5", code 3 and
// field 2 give 0.5. The first match wins. The 0.0 for an unknown code looks the same as a stored
// zero.
double LookupCodeField(const StringList& list, int code, int field) {
    for (const std::string& entry : list)
        if (parseInt(GetCsvField(entry, 1)) == code) return parseDouble(GetCsvField(entry, field));
    return 0.0;
}

// Keys must match exactly, letter case included, although the reader ignores case for section
// names and keys.
std::string LookupValue(const StringList& keys, const StringList& values, std::string_view key) {
    // Fewer values than keys means the lists are not parallel, and a match near the end would read
    // past the values. With three keys and two values every look-up gives an empty string, even
    // for the first key.
    if (keys.empty() || values.size() < keys.size()) return {};
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return values[i];
    return {};
}

// The reverse of LookupValue, with the length test turned round because the loop now runs over the
// values. Where several keys share a value, the first is returned.
std::string LookupKey(const StringList& keys, const StringList& values, std::string_view value) {
    if (values.empty() || keys.size() < values.size()) return {};
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == value) return keys[i];
    return {};
}

// The code is matched as text against SoilField1, so the file must spell it just as formatInt
// does; "03" would not match 3.
double GetSoilMargin(int soilCode) {
    return parseDouble(LookupValue(g_vord_SoilField1, g_vord_SoilField2, formatInt(soilCode)));
}

double GetSoilSlope(int soilCode, double pitDepth) {
    // Both bounds belong to the shallower range: a depth of 2.0 uses SoilField3, 2.1 and 3.5 use
    // SoilField4, and 3.6 uses SoilField5.
    const StringList& slopes = pitDepth <= 2.0 ? g_vord_SoilField3 : pitDepth <= 3.5 ? g_vord_SoilField4 : g_vord_SoilField5;
    return parseDouble(LookupValue(g_vord_SoilField1, slopes, formatInt(soilCode)));
}

// An unknown kind is not reported here, as empty text simply goes to parseDouble;
// IsMaterialLossKind tells whether the kind is listed at all.
double GetMaterialLoss(std::string_view kind) {
    return parseDouble(LookupValue(g_vord_MaterialLossKeys, g_vord_MaterialLossValues, kind));
}

bool IsMaterialLossKind(std::string_view kind) {
    return std::find(g_vord_MaterialLossKeys.begin(), g_vord_MaterialLossKeys.end(), kind) != g_vord_MaterialLossKeys.end();
}

// Together with GetTransportClassName this maps name to code and back over the same two lists.
// Names and codes must each be unique for the round trip to return what it started from.
int GetTransportClassCode(std::string_view name) {
    return parseInt(LookupValue(g_vord_TransportClassKeys, g_vord_TransportClassField1, name));
}

std::string GetTransportClassName(int code) {
    return LookupKey(g_vord_TransportClassKeys, g_vord_TransportClassField1, formatInt(code));
}

// Searches the whole values, which keep any ";" text, so an entry written "1;note" is not found
// for code 1.
std::string GetAdjustOptionName(int code) {
    return LookupKey(g_ysdata_AdjustOptionKeys, g_ysdata_AdjustOptionValues, formatInt(code));
}

}  // namespace lumo
