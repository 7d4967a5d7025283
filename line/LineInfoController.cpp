/*
 * Edits the line's GcInfo record through a property grid laid out by lists. A single static table
 * ties a role name to a GcInfo member, a value type and, where needed, a rule; reading and storing
 * both look the role up there, so they stay in step. A store checks the text, marks the document
 * modified, parses by type and then adjusts dependent fields. The lengths are coupled: the
 * ground-wire and induced-voltage lengths are held within the line length, and changing the line
 * length can change both. The caller gets back the ids of the items to show again.
 */
#include "line/LineInfoController.h"

#include <algorithm>
#include <optional>

#include "line/CellText.h"
#include "line/LineQuestions.h"
#include "model/Numbers.h"
#include "model/SystemData.h"
#include "model/Text.h"
#include "model/VordDoc.h"

namespace lumo::line {

namespace {

// The type decides which member pointer of a Role is set and which branch of value() and
// storeValue() runs, so a new type needs a branch in both.
enum class Type { Real, Int, Check, Code, Model };
// Marks roles whose edit is checked against other fields or carried over to them. Model roles do
// their carrying through Wire instead.
enum class Rule { None, LineLength, Voltage, InducedLength, GroundWireLength, GroundWireCount };
enum class Wire { None, Conductor, GroundWire, ShieldWire };

// Just one of the three member pointers is set, the one that fits the type. The switches
// dereference it without a test, so build roles through the helpers below rather than by hand.
struct Role {
    const char* name;
    Type type;
    int decimals = 3;                       // Real
    NumberRange range = NumberRange::NotNegative;  // Real, Int: lengths, weights, sections, counts
    double GcInfo::*real = nullptr;
    int GcInfo::*integer = nullptr;         // Int, Check, Code
    std::string GcInfo::*text = nullptr;    // Model
    // Only the address is kept, so the entries are read at the time of use; the list object must
    // outlive the role table.
    const StringList* options = nullptr;    // the drop-down entries (and a code list's names)
    const StringList* codes = nullptr;      // a code list's values
    const char* notFoundLabel = "";         // after "ID=%d,Can't found "
    int emptyBelow = 0;                     // a code below this shows empty
    // Needed where the stored value can differ from the typed text, such as a rounded length or a
    // voltage typed as "110kV" and kept as 110.
    bool reshow = false;                    // the item shows the stored value after an edit
    Rule rule = Rule::None;
    Wire wire = Wire::None;                 // Model: whose section, weight and price it fills
};

// The range stays at its NotNegative default, which suits lengths and weights; signedReal() widens
// it.
Role real(const char* name, double GcInfo::*field, int decimals, bool reshow = false, Rule rule = Rule::None) {
    Role r{name, Type::Real};
    r.real = field;
    r.decimals = decimals;
    r.reshow = reshow;
    r.rule = rule;
    return r;
}
// A unit price or a percentage: may be negative.
Role signedReal(const char* name, double GcInfo::*field, int decimals, bool reshow = false) {
    Role r = real(name, field, decimals, reshow);
    r.range = NumberRange::Signed;
    return r;
}
// The options only fill the drop-down. What is picked or typed is still parsed as a number, not
// looked up in the list.
Role whole(const char* name, int GcInfo::*field, bool reshow = false, const StringList* options = nullptr) {
    Role r{name, Type::Int};
    r.integer = field;
    r.reshow = reshow;
    r.options = options;
    return r;
}
Role check(const char* name, int GcInfo::*field) {
    Role r{name, Type::Check};
    r.integer = field;
    return r;
}
// The keys are the names shown and the values the codes stored, paired through CodeList. With
// emptyBelow 1 the code 0 shows as empty text; with 0 it is looked up like the others.
Role code(const char* name, int GcInfo::*field, const StringList& keys, const StringList& values, const char* label,
          int emptyBelow, Rule rule = Rule::None) {
    Role r{name, Type::Code};
    r.integer = field;
    r.options = &keys;
    r.codes = &values;
    r.notFoundLabel = label;
    r.emptyBelow = emptyBelow;
    r.rule = rule;
    return r;
}
// The key list must suit the wire: storeValue() takes the conductor values for Wire::Conductor and
// the ground-wire values for the other two.
Role model(const char* name, std::string GcInfo::*field, const StringList& keys, Wire wire) {
    Role r{name, Type::Model};
    r.text = field;
    r.options = &keys;
    r.wire = wire;
    return r;
}

// Built once, on the first call, and not changed afterwards, so the pointers roleNamed() hands out
// stay valid for the life of the program. The names must equal the role texts of the grid items
// exactly, and an added row raises roleCount().
const std::vector<Role>& roles() {
    static const std::vector<Role> table = [] {
        std::vector<Role> t;
        Role length = real("线路长度", &GcInfo::xlcd, 3, true, Rule::LineLength);
        t.push_back(length);
        Role voltage = whole("电压", &GcInfo::dy, true, &g_vord_VoltageKeys);
        voltage.rule = Rule::Voltage;
        t.push_back(voltage);
        t.push_back(check("直流", &GcInfo::zl));
        t.push_back(code("回路数", &GcInfo::hls, g_vord_CircuitCountKeys, g_vord_CircuitCountValues, "回路数", 0));
        t.push_back(check("同塔架设", &GcInfo::ttjs));
        t.push_back(check("同时架设", &GcInfo::tsjs));
        t.push_back(real("感应电压线路长度", &GcInfo::gydycd, 3, true, Rule::InducedLength));
        t.push_back(code("连接方式", &GcInfo::ljfs, g_vord_ConnectionKeys, g_vord_ConnectionValues, "连接方式", 0));
        t.push_back(model("导线型号", &GcInfo::dxxh, g_xl2001_ConductorModelKeys, Wire::Conductor));
        t.push_back(whole("导线截面", &GcInfo::dxjm, true));
        t.push_back(real("导线单重", &GcInfo::dxdz, 3, true));
        t.push_back(signedReal("导线单价", &GcInfo::dxdj, 3, true));
        t.push_back(whole("分裂数", &GcInfo::fls, false, &g_vord_BundleCountKeys));
        t.push_back(code("放线方式", &GcInfo::fxfs, g_vord_StringingMethodKeys, g_vord_StringingMethodValues, "", 0));
        t.push_back(whole("牵张场地", &GcInfo::qzcd));
        t.push_back(whole("钢板敷设", &GcInfo::gbfs));
        t.push_back(code("地线类型", &GcInfo::dixlx, g_vord_GroundWireTypeKeys, g_vord_GroundWireTypeValues, "", 1));
        t.push_back(model("地线型号", &GcInfo::dixxh, g_xl2001_GroundWireModelKeys, Wire::GroundWire));
        t.push_back(whole("地线截面", &GcInfo::dixjm, true));
        t.push_back(real("地线单重", &GcInfo::dixdz, 3, true));
        t.push_back(signedReal("地线单价", &GcInfo::dixdj, 3, true));
        // This role and the ground-wire count below act on each other: the count decides whether a
        // length may be entered at all.
        t.push_back(real("地线长度", &GcInfo::dixcd, 3, true, Rule::GroundWireLength));
        t.push_back(code("地线根数", &GcInfo::dixgs, g_vord_GroundWireCountKeys, g_vord_GroundWireCountValues, "", 0,
                         Rule::GroundWireCount));
        const std::pair<const char*, int GcInfo::*> counts1[] = {
            {"跨越铁路", &GcInfo::kytl},   {"跨越公路", &GcInfo::kygl},      {"跨越高速", &GcInfo::kygs},
            {"跨越高压", &GcInfo::kygy},   {"跨越低压", &GcInfo::kydy},      {"跨越弱电", &GcInfo::kyrd},
            {"跨越房屋", &GcInfo::kyfw},   {"跨越果园", &GcInfo::kygyu},     {"跨越经济作物", &GcInfo::kyjjzw},
            {"河宽50M", &GcInfo::kyhl50}, {"河宽150M", &GcInfo::kyhl150}, {"河宽300M", &GcInfo::kyhl300},
        };
        for (const auto& [name, field] : counts1) t.push_back(whole(name, field));
        t.push_back(real("屏蔽线长度", &GcInfo::pbxcd, 3));
        t.push_back(code("屏蔽线类型", &GcInfo::pbxlx, g_vord_GroundWireTypeKeys, g_vord_GroundWireTypeValues, "", 1));
        t.push_back(model("屏蔽线型号", &GcInfo::pbxxh, g_xl2001_GroundWireModelKeys, Wire::ShieldWire));
        t.push_back(whole("屏蔽线截面", &GcInfo::pbxjm, true));
        t.push_back(real("屏蔽线单重", &GcInfo::pbxdz, 3, true));
        t.push_back(signedReal("屏蔽线单价", &GcInfo::pbxdj, 3, true));
        // No rule here, unlike the ground-wire count: setting this count to 0 leaves the
        // shield-wire length as it was.
        t.push_back(code("屏蔽线根数", &GcInfo::pbxgs, g_vord_GroundWireCountKeys, g_vord_GroundWireCountValues, "", 0));
        const std::pair<const char*, int GcInfo::*> counts2[] = {
            {"拦河线河宽150M以内", &GcInfo::lhx150}, {"拦河线河宽300M以内", &GcInfo::lhx300},
            {"拦河线河宽300M以上", &GcInfo::lhx300w}, {"直线单串", &GcInfo::czdc},
            {"直线双串", &GcInfo::czsc},             {"悬垂线夹", &GcInfo::czxj},
            {"预绞丝", &GcInfo::yjs},                {"护线条", &GcInfo::hxt},
            {"招弧环", &GcInfo::zhh},                {"均压环直线", &GcInfo::jyhzx},
            {"均压环耐张", &GcInfo::jyhnz},          {"屏蔽环直线", &GcInfo::pbhzx},
            {"屏蔽环耐张", &GcInfo::pbhnz},          {"重锤安装", &GcInfo::zhc},
        };
        for (const auto& [name, field] : counts2) t.push_back(whole(name, field));
        t.push_back(real("重锤每相重量", &GcInfo::zhcmxzl, 3));
        const std::pair<const char*, int GcInfo::*> counts3[] = {
            {"阻尼线", &GcInfo::znx}, {"超长阻尼线", &GcInfo::cczzx}, {"防震锤", &GcInfo::fzc},
            {"间隔棒", &GcInfo::jgb}, {"阻冰环", &GcInfo::zbh},
        };
        for (const auto& [name, field] : counts3) t.push_back(whole(name, field));
        t.push_back(signedReal("塔材代用", &GcInfo::tcdy, 1));
        t.push_back(signedReal("灌注桩基础超灌量", &GcInfo::gzzcgl, 1));
        t.push_back(signedReal("陶挖基础超灌量", &GcInfo::twcgl, 1));
        t.push_back(signedReal("钻孔爆破基础超灌量", &GcInfo::zkbpcgl, 1));
        t.push_back(signedReal("岩石灌浆基础超灌量", &GcInfo::ysgjcgl, 1));
        return t;
    }();
    return table;
}

// Exact match on the whole name; null means the item has no GcInfo field behind it, and the
// callers then show or store nothing.
const Role* roleNamed(std::string_view name) {
    for (const Role& r : roles())
        if (name == r.name) return &r;
    return nullptr;
}

// The item lists are read side by side by index and may differ in length; a missing entry reads as
// empty text instead of running past the end.
std::string field(const StringList& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                         : std::string();
}

// The role and kind of item `id`, from [XlPropertyGridItem].
std::string roleOfItem(int id) { return field(g_grid_XlPropertyGridItemField2, id); }
std::string kindOfItem(int id) { return field(g_grid_XlPropertyGridItemField3, id); }

// The voltage level of the project from the text typed as the voltage: the text with one
// unit "Kv", whether or not it was typed with one.
// A voltage may be typed with its unit ("110kV"): the number is the text without it.
std::string_view withoutKv(std::string_view typed) {
    // The result is a view into the typed text and must not outlive it. " 110 kV " becomes "110",
    // and a bare "kV" becomes empty.
    std::string_view text = trimSpace(typed);
    if (text.size() >= 2 && equalsIgnoreAsciiCase(text.substr(text.size() - 2), "kv"))
        text = trimSpace(text.substr(0, text.size() - 2));
    return text;
}

// The unit is stripped first so that it is never doubled: "35" and "35kV" both give "35Kv". Empty
// text gives an empty level, not a lone unit.
std::string voltageLevel(std::string_view typed) {
    const std::string_view text = withoutKv(typed);
    if (text.empty()) return {};
    return std::string(text) + "Kv";
}

}  // namespace

// Both are kept by reference, so the document and the questions object must outlive the
// controller.
LineInfoController::LineInfoController(CVordDoc& document, LineQuestions& questions)
    : doc_(document), questions_(questions) {}

int LineInfoController::roleCount() { return static_cast<int>(roles().size()); }

int LineInfoController::itemCount() const { return static_cast<int>(g_grid_XlPropertyGridItemKeys.size()); }

// When several items share a role, only the first is found, so only that one is refreshed after a
// change made through another role.
int LineInfoController::itemOfRole(std::string_view role) const {
    for (int i = 0; i < itemCount(); ++i)
        if (roleOfItem(i) == role) return i;
    return -1;
}

// Walks all items once per category and keeps those whose key equals the category's code. The id
// is the index in the full item list, not the place within the category, because value() and
// store() index with it.
std::vector<LineInfoCategory> LineInfoController::categories() const {
    std::vector<LineInfoCategory> out;
    for (std::size_t c = 0; c < g_grid_XlPropertyGridKeys.size(); ++c) {
        LineInfoCategory category;
        category.caption = g_grid_XlPropertyGridKeys[c];
        const std::string code = field(g_grid_XlPropertyGridValues, static_cast<int>(c));
        for (int j = 0; j < itemCount(); ++j) {
            if (g_grid_XlPropertyGridItemKeys[static_cast<std::size_t>(j)] != code) continue;
            LineInfoItem item;
            item.id = j;
            item.caption = field(g_grid_XlPropertyGridItemField1, j);
            item.role = roleOfItem(j);
            item.kind = kindOfItem(j);
            // Only the exact text "0" locks an item; a missing or empty entry leaves it editable.
            item.readOnly = field(g_grid_XlPropertyGridItemField5, j) == "0";
            const Role* role = roleNamed(item.role);
            // The entries are copied, so a list that changes later shows only after categories()
            // is called again. Other kinds get no options even when their role has a list.
            if (role && role->options && (item.kind == "list" || item.kind == "listbox")) item.options = *role->options;
            category.items.push_back(std::move(item));
        }
        out.push_back(std::move(category));
    }
    return out;
}

// Reads the document afresh on each call, so showing an item again after a store gives the kept or
// adjusted value.
LineInfoValue LineInfoController::value(int itemId) const {
    LineInfoValue v;
    if (itemId < 0 || itemId >= itemCount()) return v;
    const Role* role = roleNamed(roleOfItem(itemId));
    if (!role) return v;
    const GcInfo& gc = doc_.m_gcInfo;
    switch (role->type) {
    case Type::Real: v.text = fixedText(gc.*role->real, role->decimals); break;
    case Type::Int: v.text = intText(gc.*role->integer); break;
    case Type::Check:
        // A check role shows its state only on a check item; a plain item shows nothing.
        if (kindOfItem(itemId) == "check") {
            v.isCheck = true;
            v.checked = gc.*role->integer != 0;
        }
        break;
    case Type::Code:
        v.text = CodeList{role->options, role->codes}.nameOf(gc.*role->integer, role->notFoundLabel, role->emptyBelow);
        break;
    case Type::Model: v.text = gc.*role->text; break;
    }
    return v;
}

// One edit can name an item twice: a refused induced-voltage length is listed by the refusal and
// again by its reshow flag. The duplicates are dropped here so that storeValue() need not keep
// track.
LineInfoChange LineInfoController::store(int itemId, std::string_view text, bool checked) {
    LineInfoChange change = storeValue(itemId, text, checked);
    // Each item once, in the order the rules named them.
    std::vector<int> unique;
    for (int id : change.refresh)
        if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
    change.refresh = std::move(unique);
    return change;
}

LineInfoChange LineInfoController::storeValue(int itemId, std::string_view text, bool checked) {
    LineInfoChange change;
    if (itemId < 0 || itemId >= itemCount()) return change;
    // Text the budget's file cannot keep is refused before anything is stored or marked.
    if (const std::string why = outsideGbkRefusal(text); !why.empty()) {
        questions_.showMessage(why, kEditMessageTitle);
        change.refresh.push_back(itemId);
        change.refused = true;
        return change;
    }
    doc_.SetModifiedFlag();  // every value change of a known item, whatever becomes of it
    const Role* role = roleNamed(roleOfItem(itemId));
    // An item without a known role has already marked the document modified, but there is no field
    // to store into.
    if (!role) return change;
    GcInfo& gc = doc_.m_gcInfo;
    // A role that has no item in the grid is skipped; its field has still been changed in the
    // document.
    auto refresh = [&](const char* roleName, bool select = false) {
        int id = itemOfRole(roleName);
        if (id < 0) return;
        change.refresh.push_back(id);
        if (select) change.select = id;
    };
    // Only reports and records the refusal; it does not leave storeValue(), so each caller must
    // return or skip the assignment itself.
    auto refuse = [&](const std::string& why, std::string_view title) {
        questions_.showMessage(why, title);
        change.refresh.push_back(itemId);  // the item shows the value it kept
        change.refused = true;
    };
    auto askSetGroundWire = [&] { return questions_.askOkCancel(kSetGroundWireLength, "确认"); };

    switch (role->type) {
    case Type::Check:
        if (kindOfItem(itemId) == "check") gc.*role->integer = checked ? 1 : 0;
        return change;
    case Type::Code: {
        // An unlisted name leaves the field alone and gives neither a message nor a refresh.
        std::optional<int> c = CodeList{role->options, role->codes}.idOf(text);
        if (!c) return change;
        // Must be stored before the rule below, which reads the new count back from gc.dixgs.
        gc.*role->integer = *c;
        if (role->rule == Rule::GroundWireCount) {
            // With a line of 12.5, a count of 0 makes the length 0, a length of 14 is cut to 12.5
            // without asking, and a length of 10 becomes 12.5 only if the question is confirmed.
            // An equal length raises no question.
            if (gc.dixgs == 0) gc.dixcd = 0;
            else if (gc.dixcd > gc.xlcd) gc.dixcd = gc.xlcd;
            else if (gc.dixcd != gc.xlcd && askSetGroundWire()) gc.dixcd = gc.xlcd;
            refresh("地线长度", true);
        }
        return change;
    }
    case Type::Model: {
        // Stored before the lookup, so a model the list lacks keeps its typed name, and the
        // section, weight and price stay as they were.
        gc.*role->text = std::string(text);
        const StringList& keys = *role->options;
        const StringList& values =
            role->wire == Wire::Conductor ? g_xl2001_ConductorModelValues : g_xl2001_GroundWireModelValues;
        const std::string* entry = CodeList{&keys, &values}.valueOf(text);
        if (!entry) return change;
        // The entry's fields 1, 2 and 3 are section, unit weight and unit price; the three
        // pointers choose which wire's members receive them.
        int* section = role->wire == Wire::Conductor ? &gc.dxjm : role->wire == Wire::GroundWire ? &gc.dixjm : &gc.pbxjm;
        double* weight = role->wire == Wire::Conductor ? &gc.dxdz : role->wire == Wire::GroundWire ? &gc.dixdz : &gc.pbxdz;
        double* price = role->wire == Wire::Conductor ? &gc.dxdj : role->wire == Wire::GroundWire ? &gc.dixdj : &gc.pbxdj;
        *section = parseInt(GetStringField(*entry, 1));
        *weight = roundTo(parseDouble(GetStringField(*entry, 2)), 3);
        *price = roundTo(parseDouble(GetStringField(*entry, 3)), 3);
        const char* prefix = role->wire == Wire::Conductor ? "导线" : role->wire == Wire::GroundWire ? "地线" : "屏蔽线";
        // The role names are put together from prefix and suffix, for example 导线 and 截面, so
        // renaming a role in the table would silently stop this refresh.
        for (const char* what : {"截面", "单重", "单价"}) refresh((std::string(prefix) + what).c_str());
        return change;
    }
    case Type::Int: {
        // The whole number typed; a text that is no number, too large for the field, negative
        // or a fraction is refused and the field keeps its value.
        int value = gc.*role->integer;
        // Parsed into a local copy, so a refusal leaves the field untouched. The voltage loses its
        // unit first, since "110kV" as a whole is no number.
        const EditOutcome read = storeInt(value, role->rule == Rule::Voltage ? withoutKv(text) : text, role->range);
        if (read.isRefused()) {
            refuse(read.message, kEditMessageTitle);
            return change;
        }
        gc.*role->integer = value;
        // Done only after the number was accepted, so a refused voltage leaves the project's level
        // alone as well.
        if (role->rule == Rule::Voltage) doc_.m_docInfo.dydj = voltageLevel(text);
        if (role->reshow) change.refresh.push_back(itemId);
        return change;
    }
    case Type::Real: {
        // Also a local copy: the length rules below must compare the new value before it reaches
        // the record.
        double v = gc.*role->real;
        const EditOutcome read = storeFixed(v, text, role->decimals, role->range);
        if (read.isRefused()) {
            refuse(read.message, kEditMessageTitle);
            return change;
        }
        // Each length rule writes its own field, since it may refuse or replace the value; roles
        // without one take the default branch. A new rule for a real role must store the value
        // itself.
        switch (role->rule) {
        case Rule::InducedLength:
            if (v > gc.xlcd) refuse(kInducedTooLong, "错误");
            else gc.gydycd = v;
            break;
        case Rule::GroundWireLength:
            // Tested before the comparison with the line length: without a ground wire even an
            // entry within the line is refused, and the length is forced to 0, which the item then
            // shows.
            if (gc.dixgs == 0) {
                refuse(kNoGroundWire, "");
                gc.dixcd = 0;
            } else if (v > gc.xlcd) {
                refuse(kGroundWireTooLong, "");
            } else {
                gc.dixcd = v;
            }
            break;
        case Rule::LineLength:
            gc.xlcd = v;
            // The document information holds its own copy of the length, so both must be set
            // together.
            doc_.m_docInfo.xlcd = v;  // the line length the reports print
            break;
        default: gc.*role->real = v; break;
        }
        if (role->reshow) change.refresh.push_back(itemId);
        if (role->rule == Rule::LineLength) {
            // Runs after the new line length is stored. If the line drops from 20 to 15, a ground
            // wire of 18 becomes 15 without a question, while one of 12 is changed only if the
            // person agrees. With no ground wire the length is left alone.
            if (gc.dixgs != 0) {
                if (gc.dixcd > gc.xlcd || gc.dixcd == 0) gc.dixcd = gc.xlcd;
                else if (askSetGroundWire()) gc.dixcd = gc.xlcd;
                refresh("地线长度", true);
            }
            // Lowered without a question, which keeps the limit that a direct entry must meet:
            // with a line cut to 15, an induced-voltage length of 16 becomes 15. A shorter one
            // stays.
            if (gc.gydycd > gc.xlcd) {
                gc.gydycd = gc.xlcd;
                refresh("感应电压线路长度");
            }
        }
        return change;
    }
    }
    return change;
}

}  // namespace lumo::line
