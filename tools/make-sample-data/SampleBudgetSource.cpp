/*
 * Builds a sample budget by replaying a line-based source against a CVordDoc, one keyword line at
 * a time. ApplySampleBudgetSource feeds the lines to a SampleBuilder, whose apply() picks the
 * handler, and calls finish() after the last line to calculate the budget. Lines depend on earlier
 * ones: the new budget comes first, material lists precede the quantities that name their codes,
 * and tower or fitting details go to the tower or fitting added last. Quantities are stored by
 * position in those lists, so the arrays are padded before the document's generation operations
 * run. A wrong line, or a message the document shows, ends the run with a SourceError carrying the
 * line number.
 */
#include "tools/make-sample-data/SampleBudgetSource.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/LibraryRows.h"
#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/NormRecords.h"
#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "model/ProjectRecords.h"
#include "model/ScriptedPrompter.h"
#include "model/SystemData.h"
#include "model/TowerRecords.h"
#include "model/VordDoc.h"
#include "rtf/RtfCodec.h"
#include "tools/make-sample-data/LibrarySource.h"

namespace lumo {

namespace {

// ---- the line information form's data keys

struct IntRole {
    // The role tables pair the name a source line uses with a pointer to member, so setLineInfo()
    // can store into the right GcInfo field without a branch per name.
    const char* name;
    int GcInfo::*field;
};
// These values are stored as read, with no rounding and no cross-check. A name must occur in only
// one of the four role tables, because setLineInfo() stops at the first match.
const IntRole kIntRoles[] = {
    {"电压", &GcInfo::dy},          {"直流", &GcInfo::zl},
    {"同塔架设", &GcInfo::ttjs},    {"同时架设", &GcInfo::tsjs},
    {"导线截面", &GcInfo::dxjm},    {"分裂数", &GcInfo::fls},
    {"牵张场地", &GcInfo::qzcd},    {"钢板敷设", &GcInfo::gbfs},
    {"地线截面", &GcInfo::dixjm},   {"屏蔽线截面", &GcInfo::pbxjm},
    {"跨越铁路", &GcInfo::kytl},    {"跨越公路", &GcInfo::kygl},
    {"跨越高速", &GcInfo::kygs},    {"跨越高压", &GcInfo::kygy},
    {"跨越低压", &GcInfo::kydy},    {"跨越弱电", &GcInfo::kyrd},
    {"跨越房屋", &GcInfo::kyfw},    {"跨越果园", &GcInfo::kygyu},
    {"跨越经济作物", &GcInfo::kyjjzw}, {"河宽50M", &GcInfo::kyhl50},
    {"河宽150M", &GcInfo::kyhl150}, {"河宽300M", &GcInfo::kyhl300},
    {"拦河线河宽150M以内", &GcInfo::lhx150}, {"拦河线河宽300M以内", &GcInfo::lhx300},
    {"拦河线河宽300M以上", &GcInfo::lhx300w}, {"直线单串", &GcInfo::czdc},
    {"直线双串", &GcInfo::czsc},    {"悬垂线夹", &GcInfo::czxj},
    {"预绞丝", &GcInfo::yjs},       {"护线条", &GcInfo::hxt},
    {"招弧环", &GcInfo::zhh},       {"均压环直线", &GcInfo::jyhzx},
    {"均压环耐张", &GcInfo::jyhnz}, {"屏蔽环直线", &GcInfo::pbhzx},
    {"屏蔽环耐张", &GcInfo::pbhnz}, {"重锤安装", &GcInfo::zhc},
    {"阻尼线", &GcInfo::znx},       {"超长阻尼线", &GcInfo::cczzx},
    {"防震锤", &GcInfo::fzc},       {"间隔棒", &GcInfo::jgb},
    {"阻冰环", &GcInfo::zbh},
};

// A value is rounded before it is stored: with 3 decimals 12.34567 becomes 12.346, with 1 decimal
// 7.26 becomes 7.3.
struct DoubleRole {
    const char* name;
    double GcInfo::*field;
    int decimals;  // the form stores the value rounded so
};
const DoubleRole kDoubleRoles[] = {
    {"线路长度", &GcInfo::xlcd, 3},         {"感应电压线路长度", &GcInfo::gydycd, 3},
    {"导线单重", &GcInfo::dxdz, 3},         {"导线单价", &GcInfo::dxdj, 3},
    {"地线单重", &GcInfo::dixdz, 3},        {"地线单价", &GcInfo::dixdj, 3},
    {"地线长度", &GcInfo::dixcd, 3},        {"屏蔽线长度", &GcInfo::pbxcd, 3},
    {"屏蔽线单重", &GcInfo::pbxdz, 3},      {"屏蔽线单价", &GcInfo::pbxdj, 3},
    {"重锤每相重量", &GcInfo::zhcmxzl, 3},  {"塔材代用", &GcInfo::tcdy, 1},
    {"灌注桩基础超灌量", &GcInfo::gzzcgl, 1}, {"陶挖基础超灌量", &GcInfo::twcgl, 1},
    {"钻孔爆破基础超灌量", &GcInfo::zkbpcgl, 1}, {"岩石灌浆基础超灌量", &GcInfo::ysgjcgl, 1},
};

// A field whose source text is a name from the system data and whose stored value is the code
// found for that name.
struct CodeRole {
    const char* name;
    int GcInfo::*field;
    // Held by pointer, so the lists are read when a line is applied and not when this table is
    // built.
    const StringList* keys;
    const StringList* values;
};
// The shield wire has no lists of its own: its type and count are looked up in the ground-wire
// lists.
const CodeRole kCodeRoles[] = {
    {"回路数", &GcInfo::hls, &g_vord_CircuitCountKeys, &g_vord_CircuitCountValues},
    {"连接方式", &GcInfo::ljfs, &g_vord_ConnectionKeys, &g_vord_ConnectionValues},
    {"放线方式", &GcInfo::fxfs, &g_vord_StringingMethodKeys, &g_vord_StringingMethodValues},
    {"地线类型", &GcInfo::dixlx, &g_vord_GroundWireTypeKeys, &g_vord_GroundWireTypeValues},
    {"地线根数", &GcInfo::dixgs, &g_vord_GroundWireCountKeys, &g_vord_GroundWireCountValues},
    {"屏蔽线类型", &GcInfo::pbxlx, &g_vord_GroundWireTypeKeys, &g_vord_GroundWireTypeValues},
    {"屏蔽线根数", &GcInfo::pbxgs, &g_vord_GroundWireCountKeys, &g_vord_GroundWireCountValues},
};

// A wire model and the three fields its model list fills.
struct ModelRole {
    const char* name;
    // The last four members name the targets of one model line: the model text itself, then the
    // section, unit weight and unit price taken from the list's value.
    std::string GcInfo::*model;
    int GcInfo::*section;
    double GcInfo::*unitWeight;
    double GcInfo::*unitPrice;
    bool conductor;  // the conductor list, else the ground-wire list
};
// The section, weight and price fields here are also reachable through kIntRoles and kDoubleRoles.
// The later line wins: a 导线单价 line after 导线型号 overrides the listed price, while one before it is
// overwritten.
const ModelRole kModelRoles[] = {
    {"导线型号", &GcInfo::dxxh, &GcInfo::dxjm, &GcInfo::dxdz, &GcInfo::dxdj, true},
    {"地线型号", &GcInfo::dixxh, &GcInfo::dixjm, &GcInfo::dixdz, &GcInfo::dixdj, false},
    {"屏蔽线型号", &GcInfo::pbxxh, &GcInfo::pbxjm, &GcInfo::pbxdz, &GcInfo::pbxdj, false},
};

// Tries the four tables in turn and returns at the first one that knows the name; reaching the end
// means the name is in none of them.
void setLineInfo(GcInfo& info, const SourceEntry& e) {
    const std::string& role = e.required(0, "项目");
    for (const IntRole& r : kIntRoles)
        if (role == r.name) {
            info.*r.field = e.integer(1, r.name);
            return;
        }
    for (const DoubleRole& r : kDoubleRoles)
        if (role == r.name) {
            info.*r.field = roundTo(e.number(1, r.name), r.decimals);
            // Both length rules are checked after any decimal item, whichever of the lengths it
            // set, so the lines may come in either order. With a ground wire of 12 and no line
            // length yet, nothing fails; a later line length of 10 then fails, on its own line. A
            // line length of 0 counts as not given.
            if (info.dixcd > info.xlcd && info.xlcd > 0) e.fail("地线长度大于线路长度");
            if (info.gydycd > info.xlcd && info.xlcd > 0) e.fail("感应电压线路长度大于线路长度");
            return;
        }
    for (const CodeRole& r : kCodeRoles)
        if (role == r.name) {
            info.*r.field = e.code(1, r.name, *r.keys, *r.values);
            return;
        }
    for (const ModelRole& r : kModelRoles)
        if (role == r.name) {
            const std::string& model = e.required(1, r.name);
            // Ground wire and shield wire share one model list; only the conductor has its own.
            const StringList& keys = r.conductor ? g_xl2001_ConductorModelKeys : g_xl2001_GroundWireModelKeys;
            const StringList& values = r.conductor ? g_xl2001_ConductorModelValues : g_xl2001_GroundWireModelValues;
            const std::string value = LookupValue(keys, values, model);
            // An empty lookup result is taken as an unknown model, and nothing of the model has
            // been stored at this point.
            if (value.empty()) e.fail(std::string(r.name) + "“" + model + "”不在系统数据中");
            info.*r.model = model;
            // The list value packs several fields in one string: field 1 is the section, 2 the
            // unit weight and 3 the unit price.
            info.*r.section = parseInt(GetStringField(value, 1));
            info.*r.unitWeight = roundTo(parseDouble(GetStringField(value, 2)), 3);
            info.*r.unitPrice = roundTo(parseDouble(GetStringField(value, 3)), 3);
            return;
        }
    e.fail("线路信息没有“" + role + "”项");
}

// Stores one item of the document's project information. 线路长度 is the only numeric item and is
// handled apart from the table of text fields.
void setProjectInfo(CVordDoc& doc, const SourceEntry& e) {
    struct Field {
        const char* name;
        std::string docinfo::*field;
    };
    static const Field kFields[] = {
        {"建设单位", &docinfo::jsdw}, {"设计单位", &docinfo::sjdw}, {"施工单位", &docinfo::sgdw},
        {"编制单位", &docinfo::bzdw}, {"编制人", &docinfo::bzr},    {"审核人", &docinfo::shr},
        {"负责人", &docinfo::fzr},    {"编制日期", &docinfo::bzrq}, {"备注", &docinfo::bz},
    };
    const std::string& item = e.required(0, "项目");
    if (item == "线路长度") {
        // This length is a different field from GcInfo::xlcd, which setLineInfo() sets. Nothing
        // here keeps the two equal, so a source that wants both must give both.
        doc.m_docInfo.xlcd = roundTo(e.number(1, "线路长度"), 3);
        return;
    }
    for (const Field& f : kFields)
        if (item == f.name) {
            doc.m_docInfo.*f.field = e.text(1);
            return;
        }
    e.fail("工程信息没有“" + item + "”项");
}

// The index of the row with material code `code` in a list of material rows, or -1.
int rowIndex(const ObjArray<Zc>& rows, const std::string& code) {
    // Null rows are skipped but still counted, so the result is the true position in the list,
    // which is what the quantity arrays are indexed by.
    for (int i = 0; i < rows.count(); ++i)
        if (const Zc* r = rows.at(i); r && r->bm == code) return i;
    return -1;
}

// Stores a quantity at a list position, growing the array with zeros when needed: index 2 in an
// empty array gives {0, 0, value}. The index must not be negative; listIndex() ensures that by
// failing on an unknown code.
void setQuantity(std::vector<float>& quantities, int index, double value) {
    if (quantities.size() <= static_cast<std::size_t>(index)) quantities.resize(index + 1, 0.0f);
    quantities[index] = static_cast<float>(value);
}

// Holds what one source line leaves behind for the next: the loaded libraries, the notes so far,
// and the tower and fitting that detail lines refer to. The document and prompter are held by
// reference and must outlive it.
class SampleBuilder {
public:
    SampleBuilder(CVordDoc& doc, ScriptedPrompter& prompter) : doc_(doc), prompter_(prompter) {}

    // Runs one source line. The number passed to entry() is the field count of that keyword's
    // line, so a handler that reads a further field needs a larger number here.
    void apply(int line, std::string_view keyword, std::string_view rest) {
        // Recorded before anything can fail, since finish() has no line of its own and reports its
        // failures at the last line applied.
        line_ = line;
        if (keyword == "新建预算") return newBudget(SourceEntry(line, keyword, rest, 7));
        // The later handlers use norms_ and materials_ without a null check; this test is what
        // guarantees that newBudget() has loaded them.
        if (!created_) throw SourceError(line, "第一项应为新建预算");
        const auto entry = [&](std::size_t fields) { return SourceEntry(line, keyword, rest, fields); };
        if (keyword == "生成库") {
            SourceEntry e = entry(1);
            // A further 生成库 line replaces the library, so one source can generate from several in
            // turn.
            generation_ = LoadListedLibrary(LibraryKind::Generation, e.required(0, "名称"), e);
        } else if (keyword == "工程信息") {
            setProjectInfo(doc_, entry(2));
        } else if (keyword == "编制说明") {
            // The notes are stored as RTF, as the notes page saves them; the report
            // parameters written as "[#name#]" are filled in when the notes are printed.
            rtf::Paragraph paragraph;
            rtf::appendText(paragraph, entry(1).text(0), rtf::CharFormat{});
            notes_.paragraphs.push_back(std::move(paragraph));
            // The whole text is written again after each paragraph, so the document's notes are
            // complete whichever line turns out to be the last.
            doc_.m_strNotes = rtf::write(notes_);
        } else if (keyword == "线路信息") {
            setLineInfo(doc_.m_gcInfo, entry(2));
        } else if (keyword == "地形比例") {
            terrainShares(entry(5));
        } else if (keyword == "拉线型号") {
            stayWireType(entry(5));
        } else if (keyword == "杆塔装材") {
            listMaterial(entry(2), doc_.m_gtList.Agtzc);
        } else if (keyword == "基础装材") {
            listMaterial(entry(2), doc_.m_gtList.Ajczc);
        } else if (keyword == "金具装材") {
            listMaterial(entry(2), doc_.m_jjList.Ajjzc);
        } else if (keyword == "杆塔") {
            tower(entry(10));
        } else if (keyword == "接地") {
            grounding(entry(6));
        } else if (keyword == "钢材") {
            SourceEntry e = entry(3);
            Gt& t = currentTower(e);
            // An empty field gives 0, so a second 钢材 line for the same tower replaces all three
            // weights and does not merge with the first.
            t.a3f = e.number(0, "A3F", 0);
            t.m16mn = e.number(1, "16Mn", 0);
            t.ls = e.number(2, "螺栓", 0);
        } else if (keyword == "钢圈") {
            SourceEntry e = entry(5);
            Gt& t = currentTower(e);
            t.ghhj = e.code(0, "钢环焊接", g_vord_RingWeldingKeys, g_vord_RingWeldingValues);
            t.ghsl = e.integer(1, "钢环数量");
            t.ghzj = e.code(2, "钢环直径", g_vord_RingDiameterKeys, g_vord_RingDiameterValues);
            t.ftsl = e.integer(3, "封头数量");
            t.ftcc = e.code(4, "封头尺寸", g_vord_EndCapSizeKeys, g_vord_EndCapSizeValues);
        } else if (keyword == "拉线棒") {
            SourceEntry e = entry(3);
            Gt& t = currentTower(e);
            t.lxbff = e.code(0, "拉线棒防腐", g_vord_GuyRodCoatingKeys, g_vord_GuyRodCoatingValues);
            t.lxb30n = e.integer(1, "4m以内", 0);
            t.lxb30w = e.integer(2, "4m以上", 0);
        } else if (keyword == "基础") {
            foundation(entry(16));
        } else if (keyword == "拉线") {
            stayWireUse(entry(5));
        } else if (keyword == "杆塔用量") {
            SourceEntry e = entry(2);
            Gt& t = currentTower(e);
            // The material must already be on the list, because the quantity is stored under its
            // position there and not under its code.
            setQuantity(t.Agtsl, listIndex(e, doc_.m_gtList.Agtzc, "杆塔装材"), e.number(1, "每基数量"));
        } else if (keyword == "基础用量") {
            SourceEntry e = entry(2);
            Gt& t = currentTower(e);
            setQuantity(t.Ajcsl, listIndex(e, doc_.m_gtList.Ajczc, "基础装材"), e.number(1, "每基数量"));
        } else if (keyword == "金具") {
            fitting(entry(4));
        } else if (keyword == "金具用量") {
            SourceEntry e = entry(2);
            if (!fitting_) e.fail("金具用量前没有金具");
            const int index = listIndex(e, doc_.m_jjList.Ajjzc, "金具装材");
            // Same growth rule as setQuantity(), written out because a fitting's quantities are
            // doubles and a tower's are floats.
            if (fitting_->Azcsl.size() <= static_cast<std::size_t>(index)) fitting_->Azcsl.resize(index + 1, 0.0);
            fitting_->Azcsl[index] = e.number(1, "每件数量");
        } else if (keyword == "土石方") {
            earthworkRow(entry(9));
        } else if (keyword == "生成土石方") {
            noFields(entry(1));
            // The towers' arrays are brought to full length first, then all towers are marked, and
            // only then does the generation run over them.
            completeLineData();
            doc_.m_gtList.Agt.forEach([](Gt& t) { t.scbj = 1; });
            doc_.GenerateEarthwork(GenerationWay::Append);
        } else if (keyword == "装材表") {
            materialTable(entry(3));
        } else if (keyword == "装材定价") {
            priceRows(entry(2));
        } else if (keyword == "生成运输量") {
            noFields(entry(1));
            doc_.m_aZcb.forEach([](Zcb& table) { table.scbj = 1; });
            // Uses Regenerate, unlike the Append of the earthwork and material table generation.
            // Distances are set on the rows of the transport table, so 运距 lines belong after this
            // one.
            doc_.GenerateTransport(GenerationWay::Regenerate);
        } else if (keyword == "运距") {
            distances(entry(5));
        } else if (keyword == "子目装材表") {
            SourceEntry e = entry(2);
            // The item refers to the table by id, not by position or name, so the 装材表 line must
            // come before this one.
            item(e, 0).zcb = table(e, 1).id;
        } else if (keyword == "生成预算") {
            generate(entry(2));
        } else if (keyword == "套用定额") {
            applyNorm(entry(3));
        } else if (keyword == "套用装材") {
            applyMaterial(entry(3));
        } else if (keyword == "子目公式") {
            SourceEntry e = entry(2);
            xm& target = item(e, 0);
            // The formula is only stored here. One that cannot be calculated is reported by
            // finish(), with the last line's number and not this one's.
            target.gs = e.required(1, "公式");
            target.ygs = 1;
        } else {
            throw SourceError(line, "不认识的关键字“" + std::string(keyword) + "”");
        }
        // Nobody is there to read a message box, so anything the document has shown during this
        // line is turned into a failure of the line.
        checkNothingShown(line);
    }

    // Calculates the budget; a formula that fails or a total too large fails the source.
    void finish() {
        if (!created_) throw SourceError(line_, "没有新建预算");
        // Quantity lines after the last generation, or none at all, can leave arrays shorter than
        // their lists, so they are completed once more before the calculation.
        completeLineData();
        const CalcFailures failures = doc_.CalcBudget();
        if (!failures.empty()) {
            // Only the first failure is reported; the owner, field and formula in the message are
            // what lead back to the source line at fault.
            const CalcFailure& f = failures.front();
            throw SourceError(line_, "计算失败: " + f.owner + " " + f.field + " “" + f.formula + "” " + f.message);
        }
        checkNothingShown(line_);
    }

private:
    static void noFields(const SourceEntry& e) {
        if (!e.text(0).empty()) e.fail(e.keyword() + "没有字段");
    }

    // The shown messages are not cleared here; the first one throws, so a later check never meets
    // an old message.
    void checkNothingShown(int line) {
        if (!prompter_.shown.empty()) throw SourceError(line, prompter_.shown.front().text);
    }

    // Looks up the template, loads both libraries, and then creates the document through its own
    // new-document operation. The order matters because all choices must be complete before that
    // operation starts.
    void newBudget(const SourceEntry& e) {
        if (created_) e.fail("新建预算只能有一项");
        NewDocumentChoices choices;
        const std::string& templateName = e.required(0, "模板");
        const std::string file = LookupValue(g_filek_TempletKeys, g_filek_TempletValues, templateName);
        if (file.empty()) e.fail("模板“" + templateName + "”不在filek.dat中");
        choices.templatePath = appPath("Templet/" + file);
        choices.templateText = templateName;
        choices.projectName = e.required(1, "工程名称");
        choices.searchNumber = e.text(2);
        choices.voltageLevel = e.text(3);
        choices.costType = e.text(4);
        // The library is kept open for later 套用定额 lines, while the budget itself is given only the
        // library's code.
        norms_ = LoadListedLibrary(LibraryKind::Norm, e.required(5, "定额库"), e);
        choices.normLibrary = ListedLibraryCode(LibraryKind::Norm, e.text(5));
        materials_ = LoadListedLibrary(LibraryKind::Material, e.required(6, "装材库"), e);
        choices.materialLibrary = ListedLibraryCode(LibraryKind::Material, e.text(6));
        // The answers to the new-document dialog are queued before OnNewDocument() runs, so that
        // they are ready when it asks for them.
        prompter_.newDocuments.push_back(choices);
        if (!doc_.OnNewDocument()) e.fail("新建预算失败");
        // apply() returns straight after this method and skips its own check, so the check has to
        // be made here.
        checkNothingShown(e.line());
        created_ = true;
    }

    void terrainShares(const SourceEntry& e) {
        const double hills = e.number(0, "丘陵", 0), mountains = e.number(1, "山地", 0),
                     high = e.number(2, "高山", 0), swamp = e.number(3, "泥沼", 0), rivers = e.number(4, "河网", 0);
        // The shares are percentages and may add up to less than 100: 30 + 20 + 10 passes, 60 + 50
        // fails. Exactly 100 is allowed.
        if (hills + mountains + high + swamp + rivers > 100) e.fail("地形比例之和大于100");
        // The same five shares go to all terrain rows, and each row's total is recalculated after
        // its shares have changed.
        doc_.m_aDxxs.forEach([&](Dxxs& row) {
            row.qlbl = hills;
            row.sdbl = mountains;
            row.gsbl = high;
            row.nzbl = swamp;
            row.hwbl = rivers;
            row.CalcTotal();
        });
    }

    // The reference points into materials_, which stays loaded as long as the builder exists. Like
    // the other lookups here, it relies on e.fail() not returning, since the pointer is
    // dereferenced right after it.
    const de& libraryMaterial(const SourceEntry& e, std::size_t field) const {
        const std::string& code = e.required(field, "材料编码");
        const de* row = FindLibraryRow(*materials_, code);
        if (!row) e.fail("材料编码“" + code + "”不在装材库中");
        return *row;
    }

    void listMaterial(const SourceEntry& e, ObjArray<Zc>& rows) {
        const de& source = libraryMaterial(e, 0);
        // Codes must be unique within a list, because rowIndex() returns the first match and a
        // second row with the same code could never be given a quantity.
        if (rowIndex(rows, source.deh) >= 0) e.fail("材料“" + source.deh + "”重复");
        auto row = MaterialFromLibrary(source);
        // The library's material class stands unless the line names another one.
        if (!e.text(1).empty()) row->zclb = e.code(1, "装材类别", g_vord_MaterialClassKeys, g_vord_MaterialClassValues);
        rows.add(std::move(row));
    }

    int listIndex(const SourceEntry& e, const ObjArray<Zc>& rows, const char* list) const {
        const std::string& code = e.required(0, "材料编码");
        const int index = rowIndex(rows, code);
        if (index < 0) e.fail("材料“" + code + "”不在" + list + "中");
        return index;
    }

    void stayWireType(const SourceEntry& e) {
        auto type = std::make_unique<GtLx>();
        type->mc = e.required(0, "名称");
        // Names must be unique because stayWireUse() finds a type by its name.
        doc_.m_gtList.Alx.forEach([&](const GtLx& other) {
            if (other.mc == type->mc) e.fail("拉线型号“" + type->mc + "”重复");
        });
        type->dz = e.number(1, "单重");
        type->ysdj = e.number(2, "预算单价");
        type->lx = e.code(3, "拉线类型", g_vord_GuyConnectionKeys, g_vord_GuyConnectionValues);
        type->jm = e.integer(4, "截面");
        doc_.m_gtList.Alx.add(std::move(type));
    }

    void tower(const SourceEntry& e) {
        auto t = std::make_unique<Gt>();
        // The id comes from the document's counter, so towers added to the budget later continue
        // the numbering.
        t->id = doc_.m_nNextGtId++;
        t->mc = e.required(0, "名称");
        t->gh = e.text(1);
        t->js = e.integer(2, "基数");
        t->zlxs = e.code(3, "组立形式", g_vord_ErectionMethodKeys, g_vord_ErectionMethodValues);
        t->gx = e.code(4, "杆型", g_vord_PoleTypeKeys, g_vord_PoleTypeValues);
        t->hcg = e.number(5, "呼称高", 0);
        t->qg = e.number(6, "全高", 0);
        t->tz = e.code(7, "土质", g_vord_SoilKeys, g_vord_SoilField1);
        t->jclx = e.code(8, "基础类型", g_vord_FoundationTypeKeys, g_vord_FoundationTypeValues);
        t->bz = e.text(9);
        // From here on the detail lines (接地, 钢材, 钢圈, 拉线棒, 基础, 拉线 and the two quantity lines) apply
        // to this tower, until the next 杆塔 line.
        tower_ = doc_.m_gtList.Agt.add(std::move(t));
    }

    Gt& currentTower(const SourceEntry& e) const {
        if (!tower_) e.fail(e.keyword() + "前没有杆塔");
        return *tower_;
    }

    void grounding(const SourceEntry& e) {
        Gt& t = currentTower(e);
        t.jdfs = e.code(0, "接地方式", g_vord_GroundingMethodKeys, g_vord_GroundingMethodValues);
        t.jdtz = e.code(1, "接地土质", g_vord_GroundingSoilKeys, g_vord_GroundingSoilValues);
        t.jdyg = e.required(2, "接地圆钢");
        const std::string weight = LookupValue(g_xl2001_RoundSteelKeys, g_xl2001_RoundSteelValues, t.jdyg);
        if (weight.empty()) e.fail("接地圆钢“" + t.jdyg + "”不在系统数据中");
        // The unit weight comes from the system data and not from the source line; it must be set
        // before the weight calculation at the end uses it.
        t.ygdz = roundTo(parseDouble(weight), 3);
        t.jdc = roundTo(e.number(3, "接地长"), 3);
        // The tower's present width, and below it the depth, serve as defaults, so an empty field
        // leaves the value as it was.
        t.jdk = e.number(4, "接地宽", t.jdk);
        t.jds = e.number(5, "接地深", t.jds);
        // The tower form's rule: the round-steel weight is its length times its unit weight.
        t.jdygkg = roundTo(t.jdc * t.ygdz, 3);
    }

    // Adds one foundation to the current tower; several 基础 lines add several, with ids counting
    // from 1 within the tower.
    void foundation(const SourceEntry& e) {
        Gt& t = currentTower(e);
        auto f = std::make_unique<GtJc>();
        f->id = t.Ajc.count() + 1;
        f->jcmc = e.required(0, "基础型式");
        f->jcxs = e.integer(1, "基础系数");
        const std::string& volumeType = e.required(2, "方量类型");
        const std::string volumeValue = LookupValue(g_vord_VolumeTypeKeys, g_vord_VolumeTypeValues, volumeType);
        if (volumeValue.empty()) e.fail("方量类型“" + volumeType + "”不在系统数据中");
        // One volume type stands for two codes packed in the list value: field 1 goes to fllx and
        // field 2 to jslx. earthworkRow() splits the same list in the same way.
        f->fllx = parseInt(GetStringField(volumeValue, 1));
        f->jslx = parseInt(GetStringField(volumeValue, 2));
        // The pit's soil is not on this line; it is copied from the tower's 杆塔 line.
        f->jktz = t.tz;
        f->jkdc = roundTo(e.number(3, "底长"), 3);
        f->jkdk = roundTo(e.number(4, "底宽"), 3);
        f->jks = roundTo(e.number(5, "深"), 3);
        f->jksl = e.integer(6, "坑数");
        f->hntfl = e.number(7, "混凝土方量", 0);
        // An empty grade is stored as 0 without a lookup, since a foundation need not have
        // concrete. The protective cap's grade below follows the same rule.
        f->hntbh = e.text(8).empty() ? 0 : e.code(8, "混凝土标号", g_xl2001_ConcreteGradeKeys, g_xl2001_ConcreteGradeField1);
        f->bhmfl = e.number(9, "保护帽方量", 0);
        f->bhmbh = e.text(10).empty() ? 0 : e.code(10, "保护帽标号", g_xl2001_MortarGradeKeys, g_xl2001_MortarGradeField1);
        f->jcgj = e.number(11, "钢筋", 0);
        f->djls = e.number(12, "地脚螺栓", 0);
        // Without a cushion type the thickness field is not read at all, and the cushion fields
        // keep the values of a new GtJc.
        if (!e.text(13).empty()) {
            const std::string cushion = LookupValue(g_vord_CushionTypeKeys, g_vord_CushionTypeValues, e.text(13));
            if (cushion.empty()) e.fail("垫层类型“" + e.text(13) + "”不在系统数据中");
            f->dclx = parseInt(GetStringField(cushion, 1));
            f->dcbl = parseInt(GetStringField(cushion, 2));
            f->dcxs = 1;
            f->dch = e.number(14, "垫层厚");
            // The cushion takes the concrete grade of the foundation, so hntbh must have been set
            // before this.
            f->dcbh = f->hntbh;
        }
        t.Ajc.add(std::move(f));
    }

    // The tower's use of a stay-wire type of the list, by the type's position.
    void stayWireUse(const SourceEntry& e) {
        Gt& t = currentTower(e);
        const std::string& name = e.required(0, "拉线型号");
        int index = -1;
        for (int i = 0; i < doc_.m_gtList.Alx.count(); ++i)
            if (const GtLx* type = doc_.m_gtList.Alx.at(i); type && type->mc == name) index = i;
        if (index < 0) e.fail("拉线型号“" + name + "”未定义");
        // The tower may have fewer entries than the type list. After padding it has at least as
        // many, so the entry at index exists: with three types and one entry, two are added before
        // index 2 is used.
        padStayWires(t);
        GtLx& use = *t.Alx.at(index);
        use.mc = name;
        use.gs = e.integer(1, "根数");
        use.gd = e.number(2, "高度", 0);
        use.jd = e.integer(3, "角度", 0);
        use.cd = e.number(4, "长度");
    }

    // Keeps a tower's stay-wire uses and material quantities index for index with the list.
    void padStayWires(Gt& t) const {
        while (t.Alx.count() < doc_.m_gtList.Alx.count()) {
            auto use = std::make_unique<GtLx>();
            // The next missing entry takes the name of the type at the same position, which keeps
            // the tower's entries parallel to the type list.
            use->mc = doc_.m_gtList.Alx.at(t.Alx.count())->mc;
            use->lx = 0;
            t.Alx.add(std::move(use));
        }
    }

    // Brings the per-tower and per-fitting arrays up to the length of their lists, which can grow
    // after a tower was written. The maximum is used so that nothing is cut off: 2 quantities
    // against 5 listed materials become 5, the last three 0. Calling it repeatedly does no harm.
    void completeLineData() {
        doc_.m_gtList.Agt.forEach([&](Gt& t) {
            padStayWires(t);
            t.Agtsl.resize(std::max(t.Agtsl.size(), doc_.m_gtList.Agtzc.size()), 0.0f);
            t.Ajcsl.resize(std::max(t.Ajcsl.size(), doc_.m_gtList.Ajczc.size()), 0.0f);
        });
        doc_.m_jjList.Ajj.forEach(
            [&](Jj& j) { j.Azcsl.resize(std::max(j.Azcsl.size(), doc_.m_jjList.Ajjzc.size()), 0.0); });
    }

    void fitting(const SourceEntry& e) {
        auto j = std::make_unique<Jj>();
        j->id = doc_.m_jjList.Ajj.count() + 1;
        j->jjth = e.required(0, "图号");
        j->sl = e.integer(1, "数量");
        j->dw = e.text(2);
        j->bz = e.text(3);
        // Later 金具用量 lines refer to this fitting until the next 金具 line.
        fitting_ = doc_.m_jjList.Ajj.add(std::move(j));
    }

    void earthworkRow(const SourceEntry& e) {
        auto r = std::make_unique<Tsf>();
        r->mc = e.required(0, "名称");
        const std::string value = LookupValue(g_vord_VolumeTypeKeys, g_vord_VolumeTypeValues, e.required(1, "方量类型"));
        if (value.empty()) e.fail("方量类型“" + e.text(1) + "”不在系统数据中");
        r->fllx = parseInt(GetStringField(value, 1));
        r->jslx = parseInt(GetStringField(value, 2));
        // The row's gs text is found through the calculation type's number, so jslx has to be set
        // first.
        r->gs = LookupValue(g_vord_CalcTypeField1, g_vord_CalcTypeField2, formatInt(r->jslx));
        r->tz = e.code(2, "土质", g_vord_SoilKeys, g_vord_SoilField1);
        r->c = roundTo(e.number(3, "长"), 3);
        r->k = roundTo(e.number(4, "宽"), 3);
        r->s = roundTo(e.number(5, "深"), 3);
        r->mjks = e.integer(6, "坑数");
        r->js = e.integer(7, "基数");
        r->sm = e.text(8);
        // The volume is calculated last, once the type, dimensions and counts are in the row.
        r->CalcVolume();
        doc_.m_aTsf.add(std::move(r));
    }

    void materialTable(const SourceEntry& e) {
        // The generation below works over the towers and fittings, so their arrays must match the
        // lists first.
        completeLineData();
        const std::string& name = e.required(0, "名称");
        doc_.m_aZcb.forEach([&](const Zcb& other) {
            // Names must be unique because table() finds a table by name.
            if (other.mc == name) e.fail("装材表“" + name + "”重复");
        });
        auto created = std::make_unique<Zcb>();
        created->id = doc_.m_nNextZcbId++;
        created->mc = name;
        created->bz = e.text(2);
        Zcb& t = *doc_.m_aZcb.add(std::move(created));
        const std::string& kind = e.required(1, "类型");
        // All towers and fittings are selected, standing in for the choice a user would make, so a
        // table covers the line data written so far. Towers added after this line are not in it.
        doc_.m_gtList.Agt.forEach([](Gt& tower) { tower.scbj = 1; });
        doc_.m_jjList.Ajj.forEach([](Jj& j) { j.xz = 1; });
        if (kind == "基础") {
            // The foundation generation alone gets an answer queued for it: one default concrete
            // conversion per table.
            prompter_.concreteConversions.push_back(ConcreteConversion{});
            doc_.GenerateFoundationMaterials(t, GenerationWay::Append);
        } else if (kind == "杆塔") {
            doc_.GenerateTowerMaterials(t, GenerationWay::Append);
        } else if (kind == "架线") {
            doc_.GenerateStringingMaterials(t, false, GenerationWay::Append);
        } else if (kind == "附件") {
            doc_.GenerateFittingMaterials(t, GenerationWay::Append);
        } else {
            e.fail("装材表类型“" + kind + "”应为基础、杆塔、架线或附件");
        }
    }

    void priceRows(const SourceEntry& e) {
        const std::string& name = e.required(0, "行名称");
        const de& source = libraryMaterial(e, 1);
        int priced = 0;
        doc_.m_aZcb.forEach([&](Zcb& t) {
            t.Azc.forEach([&](Zc& row) {
                // Matches on the exact name in all tables, so one line prices the same material
                // wherever it occurs. The row keeps its name and takes the library's code and
                // prices; rows generated after this line are not affected.
                if (row.mc != name) return;
                row.bm = source.deh;
                row.ysdj = source.zc;
                // The library's installed-material price zc becomes the row's budget price ysdj.
                row.yj = source.yj;
                row.scj = source.scj;
                ++priced;
            });
        });
        if (!priced) e.fail("装材表中没有“" + name + "”行");
    }

    void distances(const SourceEntry& e) {
        const int code = e.integer(0, "运输类别", 0);
        int matched = 0;
        doc_.m_aYsl.forEach([&](Ysl& row) {
            // Class 0, or an empty field, addresses all rows. A source can therefore set common
            // distances first and follow with lines for single classes.
            if (code && row.id != code) return;
            // An empty distance is written as 0, so a line for one class replaces all four
            // distances set by a common line, not just those it names.
            row.rlyj = e.number(1, "人力运距", 0);
            row.qcyj = e.number(2, "汽车运距", 0);
            row.tljyj = e.number(3, "拖拉机运距", 0);
            row.cbyj = e.number(4, "船舶运距", 0);
            row.Calc();
            ++matched;
        });
        if (!matched) e.fail(code ? "运输量表中没有运输类别" + formatInt(code) + "的行" : "运输量表是空的");
    }

    xm& item(const SourceEntry& e, std::size_t field) const {
        const std::string& name = e.required(field, "子目");
        xm* found = nullptr;
        ForEachItem(doc_, [&](xm& candidate) {
            // Names may repeat in a budget; the first in depth-first order is taken, and the test
            // on found keeps later ones from replacing it.
            if (!found && candidate.mc == name) found = &candidate;
        });
        if (!found) e.fail("预算中没有子目“" + name + "”");
        return *found;
    }

    Zcb& table(const SourceEntry& e, std::size_t field) const {
        const std::string& name = e.required(field, "装材表");
        Zcb* found = nullptr;
        doc_.m_aZcb.forEach([&](Zcb& t) {
            if (!found && t.mc == name) found = &t;
        });
        if (!found) e.fail("没有装材表“" + name + "”");
        return *found;
    }

    void generate(const SourceEntry& e) {
        if (!generation_) e.fail("生成预算前没有生成库");
        // The generation formulas read the line data, so the arrays are completed before the rows
        // are computed.
        completeLineData();
        xm& target = item(e, 0);
        const std::string& name = e.required(1, "生成库单位工程");
        xm* unit = nullptr;
        ForEachItem(*generation_, [&](xm& candidate) {
            if (!unit && candidate.mc == name) unit = &candidate;
        });
        if (!unit) e.fail("生成库中没有单位工程“" + name + "”");
        // The row count is kept because the target may already hold rows: only growth shows that
        // this line generated something, and a line that adds nothing is treated as an error.
        const std::size_t before = target.Ade.size();
        const CalcFailures failures = GenerateNormRows(doc_, *unit, target);
        if (!failures.empty())
            e.fail(failures[0].owner + " " + failures[0].field + "“" + failures[0].formula + "”无法计算: " +
                   failures[0].message);
        if (target.Ade.size() == before) e.fail("单位工程“" + name + "”没有生成任何定额");
    }

    void applyNorm(const SourceEntry& e) {
        xm& target = item(e, 0);
        const std::string& number = e.required(1, "定额号");
        const de* source = FindLibraryRow(*norms_, number);
        if (!source) e.fail("定额号“" + number + "”不在定额库中");
        std::unique_ptr<de> row = NormFromLibrary(doc_, *source);
        // The quantity is rounded to three decimals: 1.23456 is stored as 1.235.
        row->sl = roundTo(e.number(2, "数量"), 3);
        target.Ade.add(std::move(row));
    }

    // A material applied to a norm page, as the material pane applies it: category 装材, or
    // 设备 for equipment (a negative transport class), which takes its equipment name.
    void applyMaterial(const SourceEntry& e) {
        xm& target = item(e, 0);
        const de& source = libraryMaterial(e, 1);
        std::unique_ptr<de> row = NormFromLibraryMaterial(doc_, source);
        row->sl = roundTo(e.number(2, "数量"), 3);
        target.Ade.add(std::move(row));
    }

    CVordDoc& doc_;
    rtf::Document notes_;  // the notes written so far
    ScriptedPrompter& prompter_;
    int line_ = 1;  // the line in hand, for the messages of the end
    bool created_ = false;
    // Loaded as complete documents. The first two are set once by newBudget(); generation_ stays
    // null until a 生成库 line.
    std::unique_ptr<CVordDoc> norms_, materials_, generation_;
    // This and fitting_ do not own what they point to: the objects belong to the document's lists.
    // Both are null until the first 杆塔 or 金具 line, which is why the detail lines test them.
    Gt* tower_ = nullptr;
    Jj* fitting_ = nullptr;
};

}  // namespace

void ApplySampleBudgetSource(std::string_view source, CVordDoc& doc, ScriptedPrompter& prompter) {
    SampleBuilder builder(doc, prompter);
    ForEachSourceLine(source, [&](int line, std::string_view keyword, std::string_view rest) {
        builder.apply(line, keyword, rest);
    });
    // Reached only when all lines were applied, because a failing line throws out of the loop. A
    // source without any entries still fails here, for want of a new budget.
    builder.finish();
}

}  // namespace lumo
