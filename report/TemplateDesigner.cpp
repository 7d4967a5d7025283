/*
 * Edits a working copy of a report template and writes it back as template text when it is posted.
 * The explorer lists the copy's objects as references, one of them is selected, and the
 * inspector's properties, the setters and the add, remove and move commands act on that selection.
 * Edits end in changed(), which marks the generated page stale and empties the map of what was
 * drawn where. The page is then generated again on demand, and drawing it with the probe refills
 * the map, which hit tests, box placement and column dragging read. Commands that return a string
 * return a message for the user, or an empty string when nothing is refused.
 */
#include "report/TemplateDesigner.h"

#include <algorithm>
#include <cmath>

#include "model/Numbers.h"
#include "model/Text.h"
#include "report/ReportDataKind.h"
#include "report/ReportTemplate.h"

namespace report {

namespace {

// Indexed by band number, so the order must stay that of the BandId values.
const char* const kBandNames[ReportObject::BandCount] = {"标题栏", "表眉", "表注脚", "页眉", "页脚"};
// Indexed by a box's place in its band, and read just for boxes that atItsSide() accepts.
const char* const kSlotNames[ReportObject::kBandSlots] = {"左：", "中：", "右："};
// The choice that stands for no field or no title group. The setters compare the incoming value
// with this text, so it is part of the exchange with the inspector and not just a label.
constexpr const char* kNone = "（无）";
constexpr const char* kPageNumberText = "第[#{页号}+[#SystemVar(PageNumber)#]#]页 共[#SystemVar(PageCount)#]页";
// These texts are both shown and read back: withAlignment() and typeOf() compare against the same
// words, so a changed word has to change in both places.
const std::vector<std::string> kAlignments = {"左", "中", "右"};
const std::vector<std::string> kTypes = {"文本", "整数", "小数", "是否"};
const std::vector<std::string> kPapers = {"A4", "A3", "B5", "Letter"};
// The position matters: the first entry is stored as orientation 1, the second as 2.
const std::vector<std::string> kOrientations = {"纵向", "横向"};

std::string q(std::string_view text) { return "“" + std::string(text) + "”"; }

std::string typeName(FieldType t) {
    switch (t) {
    case FieldType::Integer: return "整数";
    case FieldType::Float: return "小数";
    case FieldType::Boolean: return "是否";
    default: return "文本";
    }
}

// The reverse of typeName(). On an unknown name it returns false and leaves the type untouched, so
// callers holding an uninitialised type must return before reading it.
bool typeOf(std::string_view name, FieldType& t) {
    if (name == "文本") t = FieldType::String;
    else if (name == "整数") t = FieldType::Integer;
    else if (name == "小数") t = FieldType::Float;
    else if (name == "是否") t = FieldType::Boolean;
    else return false;
    return true;
}

// The horizontal part of an engine alignment code (1 left, 2 centre, 4 right), by name.
std::string alignmentName(int code) { return code & 2 ? "中" : code & 4 ? "右" : "左"; }
bool withAlignment(int& code, std::string_view name) {
    const int h = name == "左" ? 1 : name == "中" ? 2 : name == "右" ? 4 : 0;
    if (!h) return false;
    // Just the low three bits hold the horizontal part; the others are kept. Changing 34 (32 + 2,
    // centre) to right gives 32 + 4 = 36.
    code = (code & ~7) | h;
    return true;
}

std::string boxKindName(int kind) {
    switch (kind) {
    case Box::FieldBox: return "字段框";
    case Box::LineBox: return "线";
    case Box::RichTextBox: return "富文本框";
    default: return "文本框";
    }
}

// A length as the inspector shows it: to a tenth of a millimetre, without trailing zeros.
std::string cm(double v) { return lumo::formatShortest(lumo::roundTo(v, 2)); }
// Stored lengths are rounded just as cm() shows them, so a value shown in the inspector and
// entered again unchanged stays the same.
double roundCm(double v) { return lumo::roundTo(v, 2); }

// The whole text a number, as the number module reads one.
bool readNumber(std::string_view text, double& value) {
    const std::optional<double> typed = lumo::parseTypedNumber(text);
    if (!typed) return false;
    value = *typed;
    // Infinity and NaN are refused here because a NaN would pass the range test in checkLength():
    // it is neither below the minimum nor above the maximum.
    return std::isfinite(value);
}

// Returns an empty string when the length is accepted. The output may already be written when an
// error is returned, so callers copy it to the template after checking the result. Rounding comes
// after the range test: 2.346 within the limits is stored as 2.35.
std::string checkLength(std::string_view text, double minimum, double maximum, std::string_view what, double& out) {
    if (!readNumber(text, out)) return q(what) + "应填一个数（厘米）。";
    if (out < minimum || out > maximum)
        return q(what) + "应在 " + cm(minimum) + " 到 " + cm(maximum) + " 厘米之间，请重新输入。";
    out = roundCm(out);
    return {};
}

// Accepts just the two values that the check properties carry, "1" and "0"; for other text the
// flag keeps its value.
bool readCheck(std::string_view text, bool& on) {
    if (text == "1") on = true;
    else if (text == "0") on = false;
    else return false;
    return true;
}

// True when a text prints a parameter or field: "[#name#]", "[#name:mask#]" or "{name}".
bool textUses(std::string_view text, std::string_view name) {
    // The closing "#]", ":" or "}" is part of the search, so a name that merely begins another one
    // does not match: "数" is not found in "[#数量#]".
    const std::string n(name);
    return text.find("[#" + n + "#]") != std::string_view::npos || text.find("[#" + n + ":") != std::string_view::npos ||
           text.find("{" + n + "}") != std::string_view::npos;
}

// A text cut to `chars` characters for a label.
std::string shorten(const std::string& text, int chars) {
    // Decoding moves the position on by whole characters, so the cut cannot fall inside a
    // multi-byte one. The ellipsis is added on top of the limit: 24 characters kept make a label
    // of 25.
    std::size_t pos = 0;
    for (int n = 0; n < chars && pos < text.size(); ++n) lumo::decodeUtf8(text, pos);
    return pos < text.size() ? text.substr(0, pos) + "…" : text;
}

// Copies the look alone; the cell's boxes and other content stay as they are.
void copyStyle(const Cell& from, Cell& to) {
    to.alignment = from.alignment;
    to.backColour = from.backColour;
    to.wordWrap = from.wordWrap;
    to.font = from.font;
}

// Where a title sits: its list, its index there, and the group holding the list (none at
// the top).
struct TitleSpot {
    // The list and index hold just until that list is changed; after an insertion or removal the
    // title has to be located again.
    ColumnTitles* list = nullptr;
    std::size_t index = 0;
    ColumnTitle* parent = nullptr;
};

// Searches depth first and compares addresses without reading through the target, so a reference
// to a title that has since been deleted can be looked up and is simply not found. On failure the
// spot stays unchanged. The depth limit bounds the recursion on deeply nested titles.
bool locate(ColumnTitles& list, const ColumnTitle* target, TitleSpot& spot, ColumnTitle* parent = nullptr, int depth = 0) {
    if (depth > 64) return false;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        ColumnTitle* t = list.items[i].get();
        if (t == target) {
            spot = {&list, i, parent};
            return true;
        }
        if (t->isGroup && locate(t->subTitles, target, spot, t, depth + 1)) return true;
    }
    return false;
}

// The group itself does not count as within itself, so callers that must exclude it too test for
// it separately.
bool isWithin(const ColumnTitle& group, const ColumnTitle* target, int depth = 0) {
    if (depth > 64) return false;
    for (const auto& t : group.subTitles.items)
        if (t.get() == target || (t->isGroup && isWithin(*t, target, depth + 1))) return true;
    return false;
}

// The groups of a title tree, depth first, with their paths ("金额 / 人工").
void collectGroups(const ColumnTitles& list, const std::string& prefix, std::vector<std::pair<std::string, ColumnTitle*>>& out,
                   int depth = 0) {
    if (depth > 64) return;
    for (const auto& t : list.items) {
        if (!t->isGroup) continue;
        const std::string path = prefix.empty() ? t->text : prefix + " / " + t->text;
        // The group goes in before its subgroups, so a parent precedes its children in the pick
        // lists.
        out.emplace_back(path, t.get());
        collectGroups(t->subTitles, path, out, depth + 1);
    }
}

// `base` when no object has that name yet, else `base` with the first free number from
// `from`.
template <class Exists>
std::string uniqueName(const std::string& base, Exists exists, int from = 2) {
    // Starting from 2, the bare name is tried first: "单价", then "单价2". With another start the
    // number is always added, so a start of 1 gives "参数1" even when nothing else has the name.
    if (from == 2 && !exists(base)) return base;
    for (int n = from;; ++n) {
        const std::string name = base + lumo::formatInt(n);
        if (!exists(name)) return name;
    }
}

}  // namespace

// ------------------------------------------------------------------ the page's sample and map

// One sample record and the parameters' placeholders, so the page shows what prints where.
class TemplateDesigner::Sample : public ReportEvents {
public:
    // Keeps a reference, so the report must outlive the sample.
    explicit Sample(ReportObject& report) : report_(report) {}
    // A default text wins. Without one, a text parameter shows its own placeholder, such as
    // "[#工程名称#]", while parameters of the other types are left as they are.
    void initializeReport() override {
        for (auto& p : report_.parameters()) {
            if (!p->defaultText().empty()) p->setText(p->defaultText());
            else if (p->type() == FieldType::String) p->setText("[#" + p->name() + "#]");
        }
    }
    void fetchRecords() override {
        DetailGrid* grid = report_.detailGrid();
        if (!grid) return;
        // Appends one record, fills each field with its own placeholder and posts it, so the table
        // has a single row that names its fields. Fields are numbered from 1.
        Recordset& rs = grid->recordset();
        rs.append();
        for (int i = 1; i <= rs.fieldCount(); ++i) rs.field(i)->setText("[#" + rs.field(i)->name() + "#]");
        rs.post();
    }

private:
    ReportObject& report_;
};

// Collects the rectangles reported while the page is drawn, in device dots. It holds positions and
// ids rather than pointers, and describes one drawing: pageProbe() clears it before the next, and
// changed() clears it when the template no longer matches.
class TemplateDesigner::PageMap : public LayoutProbe {
public:
    struct BoxPlace {
        int band, index;
        Rect rect;
    };
    // A header cell with the generated column id, its rectangle and the column's width in
    // millimetres, which widenColumn() needs to turn dots back into a width.
    struct CellPlace {
        int id;
        Rect rect;
        int units;
        bool group;
    };
    void clear() {
        for (auto& a : areas) a.reset();
        boxes.clear();
        cells.clear();
    }
    // The band number indexes a fixed array, so one outside the range is dropped.
    void bandArea(int band, const Rect& area) override {
        if (band >= 0 && band < ReportObject::BandCount) areas[band] = area;
    }
    void bandBox(int band, int box, const Rect& rect) override { boxes.push_back({band, box, rect}); }
    void headerCell(const TableHeader& column, const Rect& cell) override {
        cells.push_back({column.id, cell, Report::LayoutWidthUnits(column), column.hasChildren != 0});
    }

    // An area is empty while its band has not been drawn, which placeBox() and nudgeBox() report
    // to the user.
    std::optional<Rect> areas[ReportObject::BandCount];
    std::vector<BoxPlace> boxes;
    std::vector<CellPlace> cells;
};

// ------------------------------------------------------------------ the working copy

TemplateDesigner::TemplateDesigner(const ReportObject& report, int kind)
    : kind_(kind), map_(std::make_unique<PageMap>()), sample_(std::make_unique<Sample>(design_)) {
    // This text is the baseline for modified() and post(). An untouched design counts as
    // unmodified as long as writing it out gives this same text again.
    original_ = report.templateText();
    std::string error;
    if (!design_.loadTemplateText(original_, &error)) design_.clear();
    // The kind's default template is not edited here; addField() and addColumn() take types,
    // formats, widths and styles from it. If it cannot be loaded it stays empty, and they fall
    // back to general values.
    if (!defaults_.loadTemplateText(defaultTemplateText(kind), &error)) defaults_.clear();
    design_.connectEvents(sample_.get());
}

// Defined here because the sample and the page map are complete types just in this file, and their
// owning pointers need that to delete them.
TemplateDesigner::~TemplateDesigner() = default;

// Compares the written-out texts, so an edit that was undone by hand no longer counts as a change.
bool TemplateDesigner::modified() const { return design_.templateText() != original_; }

// An unchanged template succeeds without touching the report. When the report refuses the text,
// the baseline stays as it was, so the edits still count as unsaved; after a success the posted
// text becomes the new baseline.
bool TemplateDesigner::post(ReportObject& report, std::string& error) {
    const std::string text = design_.templateText();
    if (text == original_) return true;
    if (!report.loadTemplateText(text, &error)) return false;
    original_ = text;
    return true;
}

// Has to follow an edit of the template. The stale flag makes page() generate again, and the map
// is emptied because its rectangles, box positions and column ids belong to the old page. Until
// the page is drawn again, hit tests find nothing and placing a box is refused.
void TemplateDesigner::changed() {
    stale_ = true;
    map_->clear();
}

// ------------------------------------------------------------------ finding objects

Parameter* TemplateDesigner::parameterOf(const DesignRef& ref) const {
    // The reference's pointer is compared with the live parameters and not used directly, so a
    // reference to a removed parameter gives null. The other lookups below work the same way.
    if (ref.kind != DesignKind::Parameter) return nullptr;
    for (const auto& p : design_.parameters())
        if (p.get() == ref.object) return p.get();
    return nullptr;
}

Field* TemplateDesigner::fieldOf(const DesignRef& ref) const {
    const DetailGrid* g = grid();
    if (ref.kind != DesignKind::Field || !g) return nullptr;
    // Recordset fields and grid columns are numbered from 1, unlike band boxes, which start at 0.
    for (int i = 1; i <= g->recordset().fieldCount(); ++i)
        if (g->recordset().field(i) == ref.object) return g->recordset().field(i);
    return nullptr;
}

Column* TemplateDesigner::columnOf(const DesignRef& ref) const {
    const DetailGrid* g = grid();
    if (ref.kind != DesignKind::Column || !g) return nullptr;
    for (int i = 1; i <= g->columnCount(); ++i)
        if (g->column(i) == ref.object) return g->column(i);
    return nullptr;
}

ColumnTitle* TemplateDesigner::groupOf(const DesignRef& ref) const {
    DetailGrid* g = const_cast<ReportObject&>(design_).detailGrid();
    if (ref.kind != DesignKind::TitleGroup || !g) return nullptr;
    TitleSpot spot;
    // The cast is just for the comparison inside locate(); the group returned is the one found in
    // the tree.
    return locate(g->titles(), static_cast<const ColumnTitle*>(ref.object), spot) ? spot.list->items[spot.index].get() : nullptr;
}

// Finds a band box or the body. The position is written just for a band box, so callers that need
// it must make sure the selection is not the body.
Box* TemplateDesigner::boxOf(const DesignRef& ref, int* index) const {
    if (ref.kind == DesignKind::Body) return design_.body.get() == ref.object ? design_.body.get() : nullptr;
    if (ref.kind != DesignKind::Box || ref.band < 0 || ref.band >= ReportObject::BandCount) return nullptr;
    auto& report = const_cast<ReportObject&>(design_);
    const auto band = static_cast<ReportObject::BandId>(ref.band);
    for (int i = 0; i < report.bandBoxCount(band); ++i)
        if (&report.bandBox(band, i) == ref.object) {
            if (index) *index = i;
            return &report.bandBox(band, i);
        }
    return nullptr;
}

bool TemplateDesigner::exists(const DesignRef& ref) const {
    switch (ref.kind) {
    case DesignKind::Report:
    case DesignKind::Parameters: return true;
    case DesignKind::Fields:
    case DesignKind::Columns:
    // The table sections exist as long as the report has a detail grid, even when they are empty.
    case DesignKind::Titles: return grid() != nullptr;
    case DesignKind::Parameter: return parameterOf(ref) != nullptr;
    case DesignKind::Field: return fieldOf(ref) != nullptr;
    case DesignKind::Column: return columnOf(ref) != nullptr;
    case DesignKind::TitleGroup: return groupOf(ref) != nullptr;
    case DesignKind::Band: return ref.band >= 0 && ref.band < ReportObject::BandCount;
    case DesignKind::Box:
    case DesignKind::Body: return boxOf(ref) != nullptr;
    }
    return false;
}

// A reference that matches nothing is refused and the earlier selection stays. New objects must
// therefore be in the template before they are selected.
bool TemplateDesigner::select(const DesignRef& ref) {
    if (!exists(ref)) return false;
    selected_ = ref;
    return true;
}

// ------------------------------------------------------------------ explorer

std::vector<ExplorerNode> TemplateDesigner::explorer() const {
    // The list is flat and each node carries its depth: the report at 0, the sections at 1, their
    // members at 2 and nested titles deeper. The nodes hold pointers into the template, so the
    // list has to be built again after objects are added or removed.
    std::vector<ExplorerNode> nodes;
    nodes.push_back({design_.title.empty() ? "报表" : "报表：" + design_.title, 0, {}});
    nodes.push_back({"参数（" + lumo::formatInt(static_cast<long long>(design_.parameters().size())) + "）", 1,
                     {DesignKind::Parameters}});
    for (const auto& p : design_.parameters()) nodes.push_back({p->name(), 2, {DesignKind::Parameter, p.get()}});
    if (const DetailGrid* g = grid()) {
        const Recordset& rs = g->recordset();
        std::string fields = "字段（" + lumo::formatInt(rs.fieldCount()) + "）";
        std::string missing;
        // Fields the data kind requires but the template lacks are named in the section's label,
        // as in "字段（3） 缺少：单价、数量".
        for (const std::string& name : missingFeedFields()) missing += (missing.empty() ? "" : "、") + name;
        if (!missing.empty()) fields += " 缺少：" + missing;
        nodes.push_back({fields, 1, {DesignKind::Fields}});
        for (int i = 1; i <= rs.fieldCount(); ++i)
            nodes.push_back({rs.field(i)->name() + "（" + typeName(rs.field(i)->type()) + "）", 2, {DesignKind::Field, rs.field(i)}});
        nodes.push_back({"列（" + lumo::formatInt(g->columnCount()) + "）", 1, {DesignKind::Columns}});
        for (int i = 1; i <= g->columnCount(); ++i) {
            const Column* c = g->column(i);
            const ColumnTitle* t = g->titleOf(c->name);
            std::string label = c->name;
            // The title is added when it differs from the name, so a column does not show the same
            // words twice.
            if (t && t->text != c->name) label += "：" + t->text;
            nodes.push_back({label, 2, {DesignKind::Column, c}});
        }
        nodes.push_back({"表头", 1, {DesignKind::Titles}});
        // Lists the header tree recursively. A column thus appears a second time with the same
        // reference as in the column section, so either node selects the same column. A title
        // whose column cannot be found is left out. Depth starts at 2 here, so the limit of 66
        // allows the same 64 levels as locate().
        struct Walk {
            const DetailGrid& g;
            std::vector<ExplorerNode>& out;
            void run(const ColumnTitles& list, int depth) {
                if (depth > 66) return;
                for (const auto& t : list.items) {
                    if (t->isGroup) {
                        out.push_back({"组：" + t->text, depth, {DesignKind::TitleGroup, t.get()}});
                        run(t->subTitles, depth + 1);
                    } else if (const Column* c = g.columnByName(t->name)) {
                        out.push_back({t->text.empty() ? c->name : t->text, depth, {DesignKind::Column, c}});
                    }
                }
            }
        };
        Walk{*g, nodes}.run(g->titles(), 2);
    }
    for (int b = 0; b < ReportObject::BandCount; ++b) {
        nodes.push_back({kBandNames[b], 1, {DesignKind::Band, nullptr, b}});
        const auto band = static_cast<ReportObject::BandId>(b);
        for (int i = 0; i < design_.bandBoxCount(band); ++i) {
            const Box& box = design_.bandBox(band, i);
            // A box still at its side is labelled with that side; one with a place of its own gets
            // no prefix.
            const bool atSide = ReportObject::atItsSide(box, static_cast<std::size_t>(i));
            std::string label = atSide ? kSlotNames[i] : std::string();
            switch (box.kind) {
            case Box::FieldBox: label += "字段框 " + box.dataField; break;
            case Box::LineBox: label += "线"; break;
            case Box::RichTextBox: label += "富文本框"; break;
            default: label += box.text.empty() ? std::string("（空）") : shorten(box.text, 24); break;
            }
            if (!box.name.empty()) label += "（" + box.name + "）";
            nodes.push_back({label, 2, {DesignKind::Box, &box, b}});
        }
    }
    if (design_.body) nodes.push_back({"正文框" + (design_.body->name.empty() ? "" : "：" + design_.body->name), 1,
                                       {DesignKind::Body, design_.body.get()}});
    return nodes;
}

// The required fields are the first ones in the kind's list of looked-up names. The result keeps
// that order, which decides the field addField() creates next. The second loop bound covers a list
// shorter than the required count.
std::vector<std::string> TemplateDesigner::missingFeedFields() const {
    std::vector<std::string> out;
    const DetailGrid* g = grid();
    if (!g) return out;
    const auto& names = lookedUpFields(kind_);
    const int required = requiredFieldCount(kind_);
    for (int i = 0; i < required && static_cast<std::size_t>(i) < names.size(); ++i)
        if (!g->recordset().fieldByName(names[static_cast<std::size_t>(i)]))
            out.emplace_back(names[static_cast<std::size_t>(i)]);
    return out;
}

// ------------------------------------------------------------------ inspector

std::vector<DesignProperty> TemplateDesigner::properties() const {
    using E = DesignProperty::Editor;
    // The helpers below each append one property. Their keys are the contract with the setters:
    // font properties go back through setFont(), colours through setColour(), the rest through
    // setProperty(). A key renamed here without its setter would be accepted there and change
    // nothing.
    std::vector<DesignProperty> out;
    auto text = [&](const char* key, const char* name, std::string value, std::vector<std::string> choices = {}) {
        DesignProperty p;
        p.key = key, p.name = name, p.editor = E::Text, p.value = std::move(value), p.choices = std::move(choices);
        out.push_back(std::move(p));
    };
    auto number = [&](const char* key, const char* name, double value, double minimum, double maximum) {
        DesignProperty p;
        p.key = key, p.name = name, p.editor = E::Number, p.value = cm(value), p.minimum = minimum, p.maximum = maximum;
        out.push_back(std::move(p));
    };
    auto choice = [&](const char* key, const char* name, std::string value, std::vector<std::string> choices) {
        DesignProperty p;
        p.key = key, p.name = name, p.editor = E::Choice, p.value = std::move(value), p.choices = std::move(choices);
        out.push_back(std::move(p));
    };
    auto check = [&](const char* key, const char* name, bool on) {
        DesignProperty p;
        p.key = key, p.name = name, p.editor = E::Check, p.value = on ? "1" : "0";
        out.push_back(std::move(p));
    };
    auto font = [&](const char* key, const char* name, const FontStyle& f) {
        DesignProperty p;
        p.key = key, p.name = name, p.editor = E::Font, p.font = f;
        // A readable summary such as "宋体 10.5 粗"; the editor gets the full font separately.
        p.value = f.name + " " + lumo::formatShortest(f.size) + (f.bold ? " 粗" : "") + (f.italic ? " 斜" : "") +
                  (f.underline ? " 下划线" : "");
        out.push_back(std::move(p));
    };
    auto colour = [&](const char* key, const char* name, int c) {
        DesignProperty p;
        p.key = key, p.name = name, p.editor = E::Colour, p.colour = c;
        out.push_back(std::move(p));
    };
    auto fieldNames = [&] {
        std::vector<std::string> names{kNone};
        if (const DetailGrid* g = grid())
            for (int i = 1; i <= g->recordset().fieldCount(); ++i) names.push_back(g->recordset().field(i)->name());
        return names;
    };
    auto groupChoices = [&](const ColumnTitle* exclude) {
        std::vector<std::pair<std::string, ColumnTitle*>> groups;
        collectGroups(grid()->titles(), std::string(), groups);
        std::vector<std::string> names{kNone};
        // A group may not be offered itself or a group below it as its parent. Columns pass null,
        // which excludes nothing, and the test for null comes first because isWithin() takes a
        // reference.
        for (const auto& [path, g] : groups)
            if (g != exclude && !(exclude && isWithin(*exclude, g))) names.push_back(path);
        return names;
    };
    auto groupPath = [&](const ColumnTitle* parent) {
        std::vector<std::pair<std::string, ColumnTitle*>> groups;
        collectGroups(grid()->titles(), std::string(), groups);
        // A title at the top level has a null parent, which equals no group, so it shows as none.
        for (const auto& [path, g] : groups)
            if (g == parent) return path;
        return std::string(kNone);
    };

    // An object that cannot be found any more gives an empty property list.
    switch (selected_.kind) {
    case DesignKind::Report: {
        const PageSettings& page = design_.pageSettings();
        text("title", "标题", design_.title);
        choice("paper", "纸张", page.paperName, kPapers);
        // An orientation other than 2 shows as portrait.
        choice("orientation", "方向", kOrientations[page.orientation == 2 ? 1 : 0], kOrientations);
        number("leftMargin", "左边距（厘米）", page.leftMargin, 0, kMaxMargin);
        number("rightMargin", "右边距（厘米）", page.rightMargin, 0, kMaxMargin);
        number("topMargin", "上边距（厘米）", page.topMargin, 0, kMaxMargin);
        number("bottomMargin", "下边距（厘米）", page.bottomMargin, 0, kMaxMargin);
        if (const DetailGrid* g = grid()) {
            number("rowHeight", "表体行高（厘米）", g->contentRowHeight, kMinRowHeight, kMaxRowHeight);
            number("titleRowHeight", "表头行高（厘米）", g->titleRowHeight, kMinRowHeight, kMaxRowHeight);
        }
        check("pageHeaderShown", "打印页眉", design_.pageBandShown[0]);
        check("pageFooterShown", "打印页脚", design_.pageBandShown[1]);
        break;
    }
    case DesignKind::Parameter:
        if (const Parameter* p = parameterOf(selected_)) {
            text("name", "名称", p->name());
            choice("type", "类型", typeName(p->type()), kTypes);
            text("text", "值", p->defaultText());
        }
        break;
    case DesignKind::Field:
        if (const Field* f = fieldOf(selected_)) {
            // The missing required fields are offered as suggestions in a text editor, not as a
            // closed list: the setter takes other names too.
            text("name", "名称", f->name(), missingFeedFields());
            choice("type", "类型", typeName(f->type()), kTypes);
            text("format", "显示格式", f->format(), {"0.##", "0.###", "0.00", "#", "#,##0.00"});
        }
        break;
    case DesignKind::Column:
        if (const Column* c = columnOf(selected_)) {
            const ColumnTitle* t = grid()->titleOf(c->name);
            TitleSpot spot;
            // The spot is needed for its parent, from which the group choice below gets its
            // current value.
            if (t) locate(const_cast<ColumnTitles&>(grid()->titles()), t, spot);
            text("name", "名称", c->name);
            if (t) text("title", "标题", t->text);
            // A field the template lacks still shows as what the column asks for.
            std::vector<std::string> names = fieldNames();
            if (!c->dataField.empty() && std::find(names.begin(), names.end(), c->dataField) == names.end())
                names.push_back(c->dataField);
            choice("field", "字段", c->dataField.empty() ? kNone : c->dataField, std::move(names));
            number("width", "宽度（厘米）", c->width, kMinColumnWidth, kMaxColumnWidth);
            if (t) {
                check("visible", "打印", t->visible);
                choice("group", "表头组", groupPath(spot.parent), groupChoices(nullptr));
            }
            font("titleFont", "标题字体", c->titleCell.font);
            colour("titleColour", "标题颜色", c->titleCell.font.colour);
            choice("titleAlignment", "标题对齐", alignmentName(c->titleCell.alignment), kAlignments);
            colour("titleBack", "标题底色", c->titleCell.backColour);
            font("contentFont", "内容字体", c->contentCell.font);
            colour("contentColour", "内容颜色", c->contentCell.font.colour);
            choice("contentAlignment", "内容对齐", alignmentName(c->contentCell.alignment), kAlignments);
            colour("contentBack", "内容底色", c->contentCell.backColour);
        }
        break;
    case DesignKind::TitleGroup:
        if (const ColumnTitle* g = groupOf(selected_)) {
            TitleSpot spot;
            locate(const_cast<ColumnTitles&>(grid()->titles()), g, spot);
            text("title", "标题", g->text);
            check("visible", "打印", g->visible);
            choice("group", "上级表头组", groupPath(spot.parent), groupChoices(g));
            font("titleFont", "标题字体", g->style.font);
            colour("titleColour", "标题颜色", g->style.font.colour);
            choice("titleAlignment", "标题对齐", alignmentName(g->style.alignment), kAlignments);
            colour("titleBack", "标题底色", g->style.backColour);
        }
        break;
    case DesignKind::Band:
        // Just the page header and footer can be switched off. Their flags are stored from 0, so
        // the band number is reduced by that of the page header.
        if (selected_.band >= ReportObject::PageHeaderBand)
            check("shown", "打印", design_.pageBandShown[selected_.band - ReportObject::PageHeaderBand]);
        break;
    case DesignKind::Box:
        if (const Box* b = boxOf(selected_)) {
            DesignProperty kind;
            kind.key = "kind", kind.name = "类型", kind.editor = E::ReadOnly, kind.value = boxKindName(b->kind);
            out.push_back(kind);
            text("name", "名称", b->name);
            if (b->kind == Box::TextBox) {
                // The parameters to print, as a pick list.
                std::vector<std::string> placeholders;
                for (const auto& p : design_.parameters()) placeholders.push_back("[#" + p->name() + "#]");
                text("text", "文字", b->text, std::move(placeholders));
            }
            // Field boxes print what their field holds, text boxes their own text, so each kind
            // shows just the editor for its own source.
            if (b->kind == Box::FieldBox) choice("field", "字段", b->dataField.empty() ? kNone : b->dataField, fieldNames());
            if (b->kind == Box::RichTextBox) {
                DesignProperty rich;
                rich.key = "rtf", rich.name = "内容", rich.editor = E::RichText, rich.value = b->rtf;
                out.push_back(rich);
            }
            number("left", "左（厘米）", b->left, 0, kMaxBoxLeft);
            number("top", "上（厘米）", b->top, 0, kMaxBoxTop);
            number("width", "宽（厘米）", b->width, 0, kMaxBoxWidth);
            number("height", "高（厘米）", b->height, 0, kMaxBoxHeight);
            if (b->kind != Box::LineBox) {
                choice("alignment", "对齐", alignmentName(b->alignment), kAlignments);
                font("font", "字体", b->font);
            }
            // The colour is kept in the font even for a line, which has no font property of its
            // own.
            colour("colour", "颜色", b->font.colour);
            if (b->kind == Box::TextBox || b->kind == Box::FieldBox) check("wordWrap", "自动换行", b->wordWrap != 0);
        }
        break;
    case DesignKind::Body:
        if (const Box* b = boxOf(selected_)) {
            // The body's name is shown but cannot be edited, and setProperty() has no case for the
            // body: its font goes through setFont().
            DesignProperty name;
            name.key = "name", name.name = "名称", name.editor = E::ReadOnly, name.value = b->name;
            out.push_back(name);
            font("font", "字体", b->font);
        }
        break;
    default: break;
    }
    return out;
}

// Hands the value to the setter of the selected kind. An empty result means nothing was refused
// and makes the page stale, even if the value was the same or the key unknown; on a message the
// page is left as it is.
std::string TemplateDesigner::setProperty(std::string_view key, std::string_view value) {
    std::string result;
    int index = 0;
    switch (selected_.kind) {
    case DesignKind::Report: result = setReportProperty(key, value); break;
    case DesignKind::Parameter:
        if (Parameter* p = parameterOf(selected_)) result = setParameterProperty(*p, key, value);
        break;
    case DesignKind::Field:
        if (Field* f = fieldOf(selected_)) result = setFieldProperty(*f, key, value);
        break;
    case DesignKind::Column:
        if (Column* c = columnOf(selected_)) result = setColumnProperty(*c, key, value);
        break;
    case DesignKind::TitleGroup:
        if (ColumnTitle* g = groupOf(selected_)) result = setGroupProperty(*g, key, value);
        break;
    case DesignKind::Band:
        if (key == "shown" && selected_.band >= ReportObject::PageHeaderBand) {
            bool on = false;
            // Returning from here skips changed(), as nothing was altered.
            if (!readCheck(value, on)) return "“打印”应为是或否。";
            design_.pageBandShown[selected_.band - ReportObject::PageHeaderBand] = on;
        }
        break;
    case DesignKind::Box:
        if (Box* b = boxOf(selected_, &index)) result = setBoxProperty(*b, selected_.band, index, key, value);
        break;
    default: break;
    }
    if (result.empty()) changed();
    return result;
}

std::string TemplateDesigner::setReportProperty(std::string_view key, std::string_view value) {
    PageSettings& page = design_.pageSettings();
    double v = 0;
    if (key == "title") {
        // The printed title is the template's title: the title band's boxes that print it
        // follow it.
        const std::string old = design_.title;
        design_.title = std::string(value);
        // Without this test, an empty old title would match the title band's empty text boxes and
        // fill them with the new title.
        if (!old.empty())
            for (int i = 0; i < design_.bandBoxCount(ReportObject::TitleBand); ++i) {
                Box& box = design_.bandBox(ReportObject::TitleBand, i);
                if (box.kind == Box::TextBox && box.text == old) box.text = design_.title;
            }
        return {};
    }
    if (key == "paper") {
        if (std::find(kPapers.begin(), kPapers.end(), value) == kPapers.end()) return "请从列表中选择纸张。";
        page.paperName = std::string(value);
        return {};
    }
    if (key == "orientation") {
        if (value != kOrientations[0] && value != kOrientations[1]) return "请从列表中选择方向。";
        page.orientation = value == kOrientations[1] ? 2 : 1;
        return {};
    }
    // Pairs each margin key with its label and target so that the four share one range check.
    const struct {
        const char* key;
        const char* name;
        double* target;
    } margins[] = {{"leftMargin", "左边距", &page.leftMargin},
                   {"rightMargin", "右边距", &page.rightMargin},
                   {"topMargin", "上边距", &page.topMargin},
                   {"bottomMargin", "下边距", &page.bottomMargin}};
    for (const auto& m : margins)
        if (key == m.key) {
            std::string error = checkLength(value, 0, kMaxMargin, m.name, v);
            // The margin is written just when the check passed, so a refused entry leaves the old
            // value.
            if (error.empty()) *m.target = v;
            return error;
        }
    // Without a detail grid the row heights have no target, and their keys fall through without a
    // message.
    if (DetailGrid* g = grid()) {
        if (key == "rowHeight" || key == "titleRowHeight") {
            std::string error = checkLength(value, kMinRowHeight, kMaxRowHeight, key == "rowHeight" ? "表体行高" : "表头行高", v);
            // The conditional picks the member to assign to, so both heights share one check with
            // the same limits.
            if (error.empty()) (key == "rowHeight" ? g->contentRowHeight : g->titleRowHeight) = v;
            return error;
        }
    }
    if (key == "pageHeaderShown" || key == "pageFooterShown") {
        bool on = false;
        if (!readCheck(value, on)) return "请选择是否打印。";
        design_.pageBandShown[key == "pageHeaderShown" ? 0 : 1] = on;
    }
    return {};
}

std::string TemplateDesigner::setParameterProperty(Parameter& p, std::string_view key, std::string_view value) {
    if (key == "name") {
        const std::string name(lumo::trimSpace(value));
        if (name.empty()) return "参数的名称不能为空，请输入名称。";
        // The name it already has must be let through first, since the lookup would find the
        // parameter itself.
        if (name != p.name() && design_.parameterByName(name)) return "已有名为" + q(name) + "的参数，请换一个名称。";
        p.setName(name);
    } else if (key == "type") {
        FieldType t;
        // The type has no value until typeOf() succeeds, so the refusal must come before it is
        // used.
        if (!typeOf(value, t)) return "请从列表中选择类型。";
        p.setType(t);
    } else if (key == "text") {
        p.setDefaultText(std::string(value));
    }
    return {};
}

std::string TemplateDesigner::setFieldProperty(Field& f, std::string_view key, std::string_view value) {
    if (key == "name") {
        const std::string name(lumo::trimSpace(value));
        if (name.empty()) return "字段的名称不能为空，请输入名称。";
        // Keeping the same name ends here, before the duplicate test would find the field itself.
        if (name == f.name()) return {};
        if (grid()->recordset().fieldByName(name)) return "已有名为" + q(name) + "的字段，请换一个名称。";
        // What shows the field keeps showing it under its new name.
        const std::string old = f.name();
        DetailGrid& g = *grid();
        for (int i = 1; i <= g.columnCount(); ++i) {
            // Columns refer to their field by name, and so do field boxes inside their content
            // cells; both have to follow the rename or they would point to a field that is gone.
            Column& c = *g.column(i);
            if (c.dataField == old) c.dataField = name;
            for (auto& b : c.contentCell.boxes)
                if (b->kind == Box::FieldBox && b->dataField == old) b->dataField = name;
        }
        // The bands' field boxes are bound by name in the same way. Placeholders inside plain
        // texts are not rewritten.
        for (int b = 0; b < ReportObject::BandCount; ++b)
            for (int i = 0; i < design_.bandBoxCount(static_cast<ReportObject::BandId>(b)); ++i) {
                Box& box = design_.bandBox(static_cast<ReportObject::BandId>(b), i);
                if (box.kind == Box::FieldBox && box.dataField == old) box.dataField = name;
            }
        f.setName(name);
    } else if (key == "type") {
        FieldType t;
        if (!typeOf(value, t)) return "请从列表中选择类型。";
        f.setType(t);
    } else if (key == "format") {
        f.setFormat(std::string(lumo::trimSpace(value)));
    }
    return {};
}

std::string TemplateDesigner::setColumnProperty(Column& c, std::string_view key, std::string_view value) {
    DetailGrid& g = *grid();
    // Looked up before any change, because the title is found by the column's name.
    ColumnTitle* t = g.titleOf(c.name);
    if (key == "name") {
        const std::string name(lumo::trimSpace(value));
        if (name.empty()) return "列的名称不能为空，请输入名称。";
        if (name != c.name && g.columnByName(name)) return "已有名为" + q(name) + "的列，请换一个名称。";
        // The shared name is what ties a title to its column. If just one of them changed,
        // titleOf() would no longer find the title and the header tree and hit test would lose the
        // column.
        if (t) t->name = name;
        c.name = name;
    } else if (key == "title" && t) {
        t->text = std::string(value);
    } else if (key == "field") {
        // The name the column already asks for is accepted even if no such field exists, because
        // properties() lists it among the choices.
        if (value == kNone) c.dataField.clear();
        else if (value != c.dataField && !g.recordset().fieldByName(value)) return "请从列表中选择字段。";
        else c.dataField = std::string(value);
    } else if (key == "width") {
        double v = 0;
        // The width is stored through a local value, so a refused entry leaves the column as it
        // was.
        if (std::string error = checkLength(value, kMinColumnWidth, kMaxColumnWidth, "宽度", v); !error.empty()) return error;
        c.width = v;
    } else if (key == "visible" && t) {
        bool on = false;
        if (!readCheck(value, on)) return "请选择是否打印。";
        t->visible = on;
    } else if (key == "group" && t) {
        // A column's title sits in the same tree as the groups, so it is moved by the same code.
        return setGroupProperty(*t, key, value);
    } else if (key == "titleAlignment" || key == "contentAlignment") {
        if (!withAlignment(key == "titleAlignment" ? c.titleCell.alignment : c.contentCell.alignment, value))
            return "请从列表中选择对齐方式。";
    }
    return {};
}

// A title group's properties; "group" also moves a column's title.
std::string TemplateDesigner::setGroupProperty(ColumnTitle& title, std::string_view key, std::string_view value) {
    if (key == "title") {
        // The internal name follows the title just while the two are equal, as addTitleGroup()
        // makes them; a group with a name of its own keeps it.
        if (title.name == title.text) title.name = std::string(value);
        title.text = std::string(value);
    } else if (key == "visible") {
        bool on = false;
        if (!readCheck(value, on)) return "请选择是否打印。";
        title.visible = on;
    } else if (key == "titleAlignment") {
        if (!withAlignment(title.style.alignment, value)) return "请从列表中选择对齐方式。";
    } else if (key == "group") {
        ColumnTitles& top = grid()->titles();
        ColumnTitle* target = nullptr;
        if (value != kNone) {
            // The inspector sends a path such as "金额 / 人工", so the groups are collected with the
            // same paths and compared.
            std::vector<std::pair<std::string, ColumnTitle*>> groups;
            collectGroups(top, std::string(), groups);
            for (const auto& [path, group] : groups)
                if (path == value) {
                    target = group;
                    break;
                }
            if (!target) return "请从列表中选择表头组。";
            // A group moved under itself or one of its own subgroups would be owned by its own
            // branch and cut off from the tree.
            if (target == &title || (title.isGroup && isWithin(title, target))) return "表头组不能放到它自己下面，请另选一个表头组。";
        }
        TitleSpot from;
        // A title already under the chosen group stays where it is and keeps its place among its
        // neighbours.
        if (!locate(top, &title, from) || from.parent == target) return {};
        // The top-level place: right after the top-level group it leaves.
        std::size_t topIndex = top.items.size();
        if (!target) {
            // Climbs from parent to parent until the spot is at the top level. For the top titles
            // A, G, B and a title inside G, that is index 1, so the title lands at 2, between G
            // and B.
            TitleSpot up = from;
            while (up.parent) locate(top, up.parent, up);
            topIndex = up.index + 1;
        }
        // The title is moved out before its empty slot is erased. The lists hold owning pointers,
        // so shifting their entries does not move the titles themselves and the target pointer
        // stays valid.
        auto moved = std::move(from.list->items[from.index]);
        from.list->items.erase(from.list->items.begin() + static_cast<std::ptrdiff_t>(from.index));
        // In a group the title goes to the end; moveTitle() can shift it from there.
        if (target) target->subTitles.items.push_back(std::move(moved));
        else top.items.insert(top.items.begin() + static_cast<std::ptrdiff_t>(std::min(topIndex, top.items.size())), std::move(moved));
    }
    return {};
}

std::string TemplateDesigner::setBoxProperty(Box& b, int band, int index, std::string_view key, std::string_view value) {
    (void)index;
    double v = 0;
    if (key == "name") {
        const std::string name(lumo::trimSpace(value));
        // An empty name is allowed and may repeat; other names must be unique among the boxes.
        if (!name.empty() && name != b.name && design_.boxByName(name)) return "已有名为" + q(name) + "的框，请换一个名称。";
        b.name = name;
    } else if (key == "text") {
        // The reverse of the title's own setter: a title band box that prints the report's title
        // changes that title with it. The comparison needs the box's old text, so it must come
        // before the text is replaced.
        if (band == ReportObject::TitleBand && !design_.title.empty() && b.text == design_.title) design_.title = std::string(value);
        b.text = std::string(value);
    } else if (key == "field") {
        if (value == kNone) b.dataField.clear();
        else if (!grid() || !grid()->recordset().fieldByName(value)) return "请从列表中选择字段。";
        else b.dataField = std::string(value);
    } else if (key == "rtf") {
        b.rtf = std::string(value);
    } else if (key == "left" || key == "top" || key == "width" || key == "height") {
        // The four sides share one check from 0 up to a maximum of their own.
        const struct {
            const char* key;
            const char* name;
            double maximum;
            double* target;
        } sides[] = {{"left", "左", kMaxBoxLeft, &b.left},
                     {"top", "上", kMaxBoxTop, &b.top},
                     {"width", "宽", kMaxBoxWidth, &b.width},
                     {"height", "高", kMaxBoxHeight, &b.height}};
        for (const auto& s : sides)
            if (key == s.key) {
                if (std::string error = checkLength(value, 0, s.maximum, s.name, v); !error.empty()) return error;
                *s.target = v;
            }
    } else if (key == "alignment") {
        if (!withAlignment(b.alignment, value)) return "请从列表中选择对齐方式。";
    } else if (key == "wordWrap") {
        bool on = false;
        if (!readCheck(value, on)) return "请选择是否自动换行。";
        b.wordWrap = on ? 1 : 0;
    }
    return {};
}

// The three lookups each answer just for their own kinds of object, so at most one gives a target;
// the last covers band boxes and the body. A key that does not fit the selection changes nothing
// and does not make the page stale.
std::string TemplateDesigner::setFont(std::string_view key, const FontStyle& font) {
    FontStyle f = font;
    // Keeps the size between 1 and 400: a size of 0 is stored as 1.
    f.size = std::clamp(f.size, 1.0, 400.0);
    FontStyle* target = nullptr;
    if (Column* c = columnOf(selected_)) target = key == "titleFont" ? &c->titleCell.font : key == "contentFont" ? &c->contentCell.font : nullptr;
    else if (ColumnTitle* g = groupOf(selected_)) target = key == "titleFont" ? &g->style.font : nullptr;
    else if (Box* b = boxOf(selected_)) target = key == "font" ? &b->font : nullptr;
    if (!target) return {};
    f.colour = target->colour;  // the colour has an editor of its own
    *target = f;
    changed();
    return {};
}

// Finds its target as setFont() does, with the same silent return for a key that does not fit.
// Just the low 24 bits of the colour are stored, so 0x1FFFFFF becomes 0xFFFFFF.
std::string TemplateDesigner::setColour(std::string_view key, int colour) {
    int* target = nullptr;
    if (Column* c = columnOf(selected_)) {
        if (key == "titleColour") target = &c->titleCell.font.colour;
        else if (key == "contentColour") target = &c->contentCell.font.colour;
        else if (key == "titleBack") target = &c->titleCell.backColour;
        else if (key == "contentBack") target = &c->contentCell.backColour;
    } else if (ColumnTitle* g = groupOf(selected_)) {
        if (key == "titleColour") target = &g->style.font.colour;
        else if (key == "titleBack") target = &g->style.backColour;
    } else if (Box* b = boxOf(selected_)) {
        if (key == "colour") target = &b->font.colour;
    }
    if (!target) return {};
    *target = colour & 0xFFFFFF;
    changed();
    return {};
}

// ------------------------------------------------------------------ adding and removing

std::string TemplateDesigner::addParameter() {
    if (design_.parameters().size() >= static_cast<std::size_t>(TemplateLimits::kMaxParameters))
        return "参数已达上限，不能再添加。";
    // Counts from 1, so the first new parameter is called "参数1".
    const std::string name = uniqueName("参数", [&](const std::string& n) { return design_.parameterByName(n) != nullptr; }, 1);
    Parameter* p = design_.addParameter(name, FieldType::String);
    changed();
    select({DesignKind::Parameter, p});
    return {};
}

std::string TemplateDesigner::addField() {
    DetailGrid* g = grid();
    if (!g) return "这个报表没有明细表格，不能添加字段。";
    if (g->recordset().fieldCount() >= TemplateLimits::kMaxFields) return "字段已达上限，不能再添加。";
    // A required field the template lacks is added before any freely named one, one per call and
    // in the order of the kind's list.
    const auto missing = missingFeedFields();
    Field* f = nullptr;
    if (!missing.empty()) {
        const Field* model = defaults_.fieldByName(missing.front());
        // Type and format come from the same field of the default template; without one there it
        // becomes a text field.
        f = g->recordset().addField(missing.front(), model ? model->type() : FieldType::String);
        if (model) f->setFormat(model->format());
    } else {
        const std::string name = uniqueName("字段", [&](const std::string& n) { return g->recordset().fieldByName(n) != nullptr; }, 1);
        f = g->recordset().addField(name, FieldType::String);
    }
    changed();
    select({DesignKind::Field, f});
    return {};
}

std::string TemplateDesigner::addColumn() {
    DetailGrid* g = grid();
    if (!g) return "这个报表没有明细表格，不能添加列。";
    if (g->columnCount() >= TemplateLimits::kMaxColumns) return "列已达上限，不能再添加。";
    const Recordset& rs = g->recordset();
    std::string field;
    // The new column shows the selected field if there is one, else the first field no column
    // shows yet. With the fields A, B and C and a column on A, that is B.
    if (const Field* f = fieldOf(selected_)) field = f->name();
    for (int i = 1; field.empty() && i <= rs.fieldCount(); ++i) {
        const std::string& name = rs.field(i)->name();
        bool shown = false;
        for (int c = 1; c <= g->columnCount() && !shown; ++c) shown = g->column(c)->dataField == name;
        if (!shown) field = name;
    }
    // When the columns already show all fields, the first one is used again; with no fields at all
    // the column stays unbound.
    if (field.empty() && rs.fieldCount() > 0) field = rs.field(1)->name();

    // Its form: the column of the kind's default template that shows the field, else its
    // neighbour's.
    const DetailGrid* defaults = defaults_.detailGrid();
    // The loop stops at the first match, so the earliest default column for the field is the
    // model.
    const Column* model = nullptr;
    for (int i = 1; defaults && !field.empty() && i <= defaults->columnCount() && !model; ++i)
        if (defaults->column(i)->dataField == field) model = defaults->column(i);
    // The neighbour is the selected column, or else the last one. It is looked up before the new
    // column is added, which would otherwise be the last itself.
    const Column* neighbour = columnOf(selected_);
    if (!neighbour && g->columnCount() > 0) neighbour = g->column(g->columnCount());
    std::string titleText = field.empty() ? "新列" : field;
    if (model)
        if (const ColumnTitle* t = defaults->titleOf(model->name)) titleText = t->text;

    // Column names must be unique because titles are paired by them: a second column on "单价" is
    // named "单价2".
    const std::string name = uniqueName(field.empty() ? "列" : field, [&](const std::string& n) { return g->columnByName(n) != nullptr; });
    // Without a model the column starts 2 cm wide.
    Column* c = g->addColumn(name, titleText, field, model ? model->width : 2.0);
    // The model's look wins over the neighbour's; the first column of a table without a model
    // keeps the look addColumn() gave it.
    if (const Column* style = model ? model : neighbour) {
        copyStyle(style->titleCell, c->titleCell);
        copyStyle(style->contentCell, c->contentCell);
    }
    // addColumn put the title at the end of the top level; move it to its place.
    ColumnTitles& top = g->titles();
    // The emptied slot is removed at once, before locate() walks the tree: it reads each entry and
    // would fail on a null one.
    std::unique_ptr<ColumnTitle> title = std::move(top.items.back());
    top.items.pop_back();
    TitleSpot spot;
    if (ColumnTitle* group = groupOf(selected_)) {
        // With a group selected, the title goes to the end of that group.
        group->subTitles.items.push_back(std::move(title));
    } else if (const ColumnTitle* after = columnOf(selected_) ? g->titleOf(columnOf(selected_)->name) : nullptr;
               after && locate(top, after, spot)) {
        // With a column selected, the title goes right after it in the same list, so inside the
        // same group if it has one.
        spot.list->items.insert(spot.list->items.begin() + static_cast<std::ptrdiff_t>(spot.index) + 1, std::move(title));
    } else {
        top.items.push_back(std::move(title));
    }
    changed();
    select({DesignKind::Column, c});
    return {};
}

std::string TemplateDesigner::addTitleGroup() {
    DetailGrid* g = grid();
    if (!g) return "这个报表没有明细表格，不能添加表头组。";
    auto group = std::make_unique<ColumnTitle>();
    group->isGroup = true;
    group->name = group->text = "新表头组";
    // The new group is put around the selected title or group. With neither selected it is added
    // empty at the end of the top level.
    const ColumnTitle* around = groupOf(selected_);
    if (const Column* c = columnOf(selected_)) {
        // The group also takes over the look of the column's title, so the new header cell matches
        // it.
        around = g->titleOf(c->name);
        copyStyle(c->titleCell, group->style);
    }
    TitleSpot spot;
    // Kept for the selection below, as the owning pointer is moved away before that.
    ColumnTitle* made = group.get();
    if (around && locate(g->titles(), around, spot)) {
        // The title moves into the group first and the group then takes its emptied slot, so the
        // order is kept: A, B, C with B selected becomes A, group with B, C.
        group->subTitles.items.push_back(std::move(spot.list->items[spot.index]));
        spot.list->items[spot.index] = std::move(group);
    } else {
        g->titles().items.push_back(std::move(group));
    }
    changed();
    select({DesignKind::TitleGroup, made});
    return {};
}

std::string TemplateDesigner::addBox(NewBox kind) {
    // A selected band, or the band of a selected box, receives the new box. Otherwise a page
    // number goes to the page footer and the rest to the title band.
    int band = selected_.kind == DesignKind::Band || selected_.kind == DesignKind::Box ? selected_.band : -1;
    if (band < 0) band = kind == NewBox::PageNumber ? ReportObject::PageFooterBand : ReportObject::TitleBand;
    const auto bandId = static_cast<ReportObject::BandId>(band);
    if (design_.bandBoxCount(bandId) >= TemplateLimits::kMaxBandBoxes) return "这一栏的框已达上限，不能再添加。";
    const Recordset* rs = grid() ? &grid()->recordset() : nullptr;
    std::string field, parameter;
    // The selected field is used, else the first one. A box without a field would print nothing
    // useful, so the command is refused when there is none.
    if (kind == NewBox::Field) {
        if (const Field* f = fieldOf(selected_)) field = f->name();
        else if (rs && rs->fieldCount() > 0) field = rs->field(1)->name();
        if (field.empty()) return "报表中还没有字段，请先添加字段。";
    }
    if (kind == NewBox::Parameter) {
        if (const Parameter* p = parameterOf(selected_)) parameter = p->name();
        else if (!design_.parameters().empty()) parameter = design_.parameters().front()->name();
        if (parameter.empty()) return "报表中还没有参数，请先添加参数。";
    }
    // Parameters and page numbers have no kind of their own: they are text boxes with placeholders
    // in their text.
    const int engineKind = kind == NewBox::Field      ? Box::FieldBox
                           : kind == NewBox::Line     ? Box::LineBox
                           : kind == NewBox::RichText ? Box::RichTextBox
                                                      : Box::TextBox;
    // The refusals all come before this point, so a message means the template is unchanged. The
    // size below is the general one, which some kinds replace.
    Box* b = design_.addBandBox(bandId, engineKind);
    b->width = 4;
    b->height = 0.6;
    switch (kind) {
    case NewBox::Text: b->text = "文字"; break;
    case NewBox::Field: b->dataField = field; break;
    case NewBox::Parameter: b->text = "[#" + parameter + "#]"; break;
    // A line has no height, which nudgeBox() accepts as a real place for lines alone.
    case NewBox::Line: b->height = 0; break;
    case NewBox::RichText:
        b->width = 8;
        b->height = 2;
        break;
    case NewBox::PageNumber:
        // Continuous printing writes its page-number format into the box "页码", which
        // counts on the parameters 页号 and 总页号.
        b->name = uniqueName("页码", [&](const std::string& n) { return design_.boxByName(n) != nullptr; });
        b->text = kPageNumberText;
        // 34 is 32 + 2, so its horizontal part is centre.
        b->alignment = 34;
        // The page-number text refers to one of these parameters; both are added just when
        // missing, so a further page-number box reuses them.
        for (const char* name : {"页号", "总页号"})
            if (!design_.parameterByName(name)) design_.addParameter(name, FieldType::Integer);
        break;
    }
    changed();
    select({DesignKind::Box, b, band});
    return {};
}

// Lists, as labels for the user, the columns and band boxes that show a field or parameter. Other
// kinds of object have no users and give an empty list.
std::vector<std::string> TemplateDesigner::usersOf(const DesignRef& ref) const {
    std::vector<std::string> users;
    std::string name;
    if (const Field* f = fieldOf(ref)) name = f->name();
    else if (const Parameter* p = parameterOf(ref)) name = p->name();
    else return users;
    const bool field = ref.kind == DesignKind::Field;
    if (const DetailGrid* g = grid())
        for (int i = 1; i <= g->columnCount(); ++i) {
            const Column& c = *g->column(i);
            // A field is used through a binding or a placeholder, a parameter through a
            // placeholder alone. The results for the cell's boxes are combined, so a column is
            // listed once however many of its boxes match.
            bool uses = field && c.dataField == name;
            for (const auto& b : c.contentCell.boxes)
                uses = uses || (field && b->kind == Box::FieldBox && b->dataField == name) || textUses(b->text, name);
            if (uses) users.push_back("列" + q(c.name));
        }
    for (int b = 0; b < ReportObject::BandCount; ++b)
        for (int i = 0; i < design_.bandBoxCount(static_cast<ReportObject::BandId>(b)); ++i) {
            const Box& box = design_.bandBox(static_cast<ReportObject::BandId>(b), i);
            // The label is the box's name, else the start of its text, else its kind, so a
            // nameless box can still be recognised.
            if ((field && box.kind == Box::FieldBox && box.dataField == name) || textUses(box.text, name))
                users.push_back(std::string(kBandNames[b]) + "的框" + q(box.name.empty() ? shorten(box.text.empty() ? boxKindName(box.kind) : box.text, 16) : box.name));
        }
    return users;
}

// The report, its sections, the bands and the body are fixed parts and cannot be removed.
bool TemplateDesigner::canRemove() const {
    switch (selected_.kind) {
    case DesignKind::Parameter:
    case DesignKind::Field:
    case DesignKind::Column:
    case DesignKind::TitleGroup:
    case DesignKind::Box: return exists(selected_);
    default: return false;
    }
}

// An empty result means the removal needs no confirmation.
std::string TemplateDesigner::removalQuestion() const {
    const auto users = usersOf(selected_);
    if (users.empty()) return {};
    std::string list;
    for (const std::string& u : users) list += (list.empty() ? "" : "、") + u;
    const bool field = selected_.kind == DesignKind::Field;
    // Just fields and parameters have users, so after the test above the matching lookup finds its
    // object.
    const std::string name = field ? fieldOf(selected_)->name() : parameterOf(selected_)->name();
    return std::string(field ? "字段" : "参数") + q(name) + "正被" + list + "使用，删除后它们不再显示它的内容。\n确定删除吗？";
}

void TemplateDesigner::removeSelected() {
    if (!canRemove()) return;
    // The selection afterwards is the section or band that held the object, so the explorer keeps
    // its place.
    DesignRef next;
    int index = 0;
    if (Parameter* p = parameterOf(selected_)) {
        auto& list = design_.parameters();
        std::erase_if(list, [&](const auto& item) { return item.get() == p; });
        next = {DesignKind::Parameters};
    } else if (Field* f = fieldOf(selected_)) {
        Recordset& rs = grid()->recordset();
        // Removal goes by number, so the field is looked for first. The loop must stop afterwards:
        // the field is gone and the later ones have moved up.
        for (int i = 1; i <= rs.fieldCount(); ++i)
            if (rs.field(i) == f) {
                rs.removeField(i);
                break;
            }
        next = {DesignKind::Fields};
    } else if (Column* c = columnOf(selected_)) {
        DetailGrid& g = *grid();
        // Columns are removed by number too, with the same need to stop after the match.
        for (int i = 1; i <= g.columnCount(); ++i)
            if (g.column(i) == c) {
                g.removeColumn(i);
                break;
            }
        next = {DesignKind::Columns};
    } else if (ColumnTitle* group = groupOf(selected_)) {
        TitleSpot spot;
        if (locate(grid()->titles(), group, spot)) {
            // Takes over the group so that its titles outlive the erased slot, then puts them in
            // its place in order. A, G with B and C, D becomes A, D and then A, B, C, D, so no
            // column loses its title.
            auto owned = std::move(spot.list->items[spot.index]);
            auto& items = spot.list->items;
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(spot.index));
            auto& children = owned->subTitles.items;
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(spot.index), std::make_move_iterator(children.begin()),
                         std::make_move_iterator(children.end()));
        }
        next = {DesignKind::Titles};
    } else if (boxOf(selected_, &index)) {
        design_.removeBandBox(static_cast<ReportObject::BandId>(selected_.band), index);
        next = {DesignKind::Band, nullptr, selected_.band};
    }
    // The old selection points to an object that has been removed, so it has to be replaced.
    selected_ = next;
    changed();
}

// Swaps the selected title with the one a given number of places away in the same list. It does
// not cross into or out of groups, and returns false when there is no such place.
bool TemplateDesigner::moveTitle(int step) {
    DetailGrid* g = grid();
    if (!g) return false;
    const ColumnTitle* title = groupOf(selected_);
    if (const Column* c = columnOf(selected_)) title = g->titleOf(c->name);
    TitleSpot spot;
    if (!title || !locate(g->titles(), title, spot)) return false;
    // Signed arithmetic, so that one step left from index 0 gives -1 and is refused rather than
    // wrapping round to a huge index.
    const long long to = static_cast<long long>(spot.index) + step;
    if (to < 0 || to >= static_cast<long long>(spot.list->items.size())) return false;
    std::swap(spot.list->items[spot.index], spot.list->items[static_cast<std::size_t>(to)]);
    changed();
    return true;
}

// ------------------------------------------------------------------ the page

Report& TemplateDesigner::page() {
    // Generates just when the page is asked for, so several edits in a row cost one generation.
    // The first call has no layout yet and generates in any case.
    if (stale_ || !design_.layout()) {
        design_.generate();
        stale_ = false;
    }
    return *design_.layout();
}

// Call it for each drawing of the page: the probe appends to the lists, so without the clearing
// the places of an earlier drawing would remain.
LayoutProbe& TemplateDesigner::pageProbe() {
    map_->clear();
    return *map_;
}

// Tries boxes first, then header cells, then bands, so the most specific object under the point
// wins. It works on the last drawing and finds nothing while the map is empty.
TemplateDesigner::Hit TemplateDesigner::hitTest(Point p, int tolerance) const {
    auto within = [&](const Rect& r) {
        return p.x >= r.left - tolerance && p.x <= r.right + tolerance && p.y >= r.top - tolerance && p.y <= r.bottom + tolerance;
    };
    auto& report = const_cast<ReportObject&>(design_);
    // Goes backwards so that of two overlapping boxes the one drawn later is hit.
    for (auto it = map_->boxes.rbegin(); it != map_->boxes.rend(); ++it) {
        const auto band = static_cast<ReportObject::BandId>(it->band);
        if (it->band < 0 || it->band >= ReportObject::BandCount || it->index < 0 || it->index >= report.bandBoxCount(band) ||
            !within(it->rect))
            continue;
        // The corner for resizing is a square of the tolerance round the lower right corner;
        // elsewhere a box is moved.
        const bool corner = std::abs(p.x - it->rect.right) <= tolerance && std::abs(p.y - it->rect.bottom) <= tolerance;
        return {{DesignKind::Box, &report.bandBox(band, it->index), it->band}, corner ? Part::Corner : Part::Inside};
    }
    for (const auto& cell : map_->cells) {
        const Rect& r = cell.rect;
        // The sides allow for the tolerance so that an edge can be caught from just outside. With
        // a cell from 100 to 200 and a tolerance of 3, 202 is its right edge, while 98 passes here
        // but matches nothing below and goes on to the next cell.
        if (p.y < r.top || p.y > r.bottom || p.x < r.left - tolerance || p.x > r.right + tolerance) continue;
        const ColumnTitle* title = design_.generatedTitle(cell.id);
        if (!title) continue;
        if (title->isGroup) {
            // A group has no width of its own to drag, so just its inside counts.
            if (p.x >= r.left && p.x <= r.right) return {{DesignKind::TitleGroup, title}, Part::Inside};
            continue;
        }
        const Column* c = grid() ? grid()->columnByName(title->name) : nullptr;
        if (!c) continue;
        // The edge is tested before the inside, since points just left of it belong to both.
        if (std::abs(p.x - r.right) <= tolerance) return {{DesignKind::Column, c}, Part::RightEdge};
        if (p.x >= r.left && p.x <= r.right) return {{DesignKind::Column, c}, Part::Inside};
    }
    // Bands come last because they lie behind their boxes. One without height is skipped, as the
    // tolerance alone would make it catch clicks near its line.
    for (int b = 0; b < ReportObject::BandCount; ++b)
        if (map_->areas[b] && within(*map_->areas[b]) && map_->areas[b]->height() > 0) return {{DesignKind::Band, nullptr, b}, Part::Inside};
    return {};
}

// Gives nothing for a box that was not drawn, such as an empty text; nudgeBox() then picks a place
// itself.
std::optional<Rect> TemplateDesigner::boxRectOf(int band, int index) const {
    for (const auto& place : map_->boxes)
        if (place.band == band && place.index == index) return place.rect;
    return std::nullopt;
}

std::vector<Rect> TemplateDesigner::boxRects() const {
    std::vector<Rect> rects;
    for (const auto& place : map_->boxes) rects.push_back(place.rect);
    return rects;
}

std::optional<Rect> TemplateDesigner::rectOf(const DesignRef& ref) const {
    int index = 0;
    if (ref.kind == DesignKind::Box && boxOf(ref, &index)) return boxRectOf(ref.band, index);
    // Empty when the band was not drawn.
    if (ref.kind == DesignKind::Band && ref.band >= 0 && ref.band < ReportObject::BandCount) return map_->areas[ref.band];
    if (ref.kind == DesignKind::Column || ref.kind == DesignKind::TitleGroup) {
        const Column* c = columnOf(ref);
        for (const auto& cell : map_->cells) {
            const ColumnTitle* title = design_.generatedTitle(cell.id);
            if (!title) continue;
            // A group is matched by its address, a column by its title's name, because its
            // reference points to the column and not to the title.
            if (title == ref.object || (c && !title->isGroup && title->name == c->name)) return cell.rect;
        }
    }
    return std::nullopt;
}

// Turns a rectangle on the drawn page into the box's place in centimetres, measured from the upper
// left corner of its band.
std::string TemplateDesigner::placeBox(const Rect& rect, int dpi) {
    int index = 0;
    Box* b = boxOf(selected_, &index);
    if (!b || selected_.kind != DesignKind::Box || dpi <= 0) return {};
    // The area comes from the last drawing, and changed() below empties the map, so the page has
    // to be drawn again before the next placement.
    const auto& area = map_->areas[selected_.band];
    if (!area) return "这一栏没有打印，请先在报表的属性中选择打印它。";
    // At 96 dpi, a box 40 dots right of the band's edge gets a left of 40 × 2.54 / 96, rounded to
    // 1.06 cm.
    const double toCm = 2.54 / dpi;
    // Read before the place is overwritten, because the answer is about the box as it was.
    const bool wasAtSide = ReportObject::atItsSide(*b, static_cast<std::size_t>(index));
    b->left = roundCm(std::clamp((rect.left - area->left) * toCm, 0.0, kMaxBoxLeft));
    b->top = roundCm(std::clamp((rect.top - area->top) * toCm, 0.0, kMaxBoxTop));
    b->width = roundCm(std::clamp(rect.width() * toCm, 0.0, kMaxBoxWidth));
    b->height = roundCm(std::clamp(rect.height() * toCm, 0.0, kMaxBoxHeight));
    // A text leaving its side keeps its alignment there, so it prints as it showed.
    if (wasAtSide && (b->alignment & 7) == 0) b->alignment |= index == 0 ? 1 : index == 1 ? 2 : 4;
    // A text box with no width would count as having no place of its own in nudgeBox(), so it
    // keeps at least a millimetre.
    if (b->kind == Box::TextBox && b->width <= 0) b->width = 0.1;
    changed();
    return {};
}

Rect TemplateDesigner::draggedRect(Part part, const Rect& from, int dx, int dy) {
    // Dragging the corner moves the right and bottom sides and stops at zero size: with left 100,
    // right 200 and a drag of -150, right becomes 100 and not 50. Other drags move the whole
    // rectangle.
    if (part == Part::Corner)
        return Rect{from.left, from.top, std::max(from.left, from.right + dx), std::max(from.top, from.bottom + dy)};
    return Rect{from.left + dx, from.top + dy, from.right + dx, from.bottom + dy};
}

// Moves the selected box by whole millimetres, or grows it when resizing, for use from the
// keyboard.
std::string TemplateDesigner::nudgeBox(int dxMm, int dyMm, bool resize, int dpi) {
    int index = 0;
    Box* b = boxOf(selected_, &index);
    if (!b || selected_.kind != DesignKind::Box || dpi <= 0) return {};
    // As in placeBox(), the page must have been drawn since the last change.
    const auto& area = map_->areas[selected_.band];
    if (!area) return "这一栏没有打印，请先在报表的属性中选择打印它。";
    // A box with a place of its own moves or grows in centimetres, so that a press changes
    // only what it moves: through the device's dots each press would round the other sides.
    if (b->width > 0 && (b->height > 0 || b->kind == Box::LineBox)) {
        // Millimetres to centimetres: one step is 0.1.
        const double dx = dxMm / 10.0, dy = dyMm / 10.0;
        if (resize) {
            b->width = roundCm(std::clamp(b->width + dx, 0.0, kMaxBoxWidth));
            b->height = roundCm(std::clamp(b->height + dy, 0.0, kMaxBoxHeight));
            if (b->kind == Box::TextBox && b->width <= 0) b->width = 0.1;
        } else {
            b->left = roundCm(std::clamp(b->left + dx, 0.0, kMaxBoxLeft));
            b->top = roundCm(std::clamp(b->top + dy, 0.0, kMaxBoxTop));
        }
        changed();
        return {};
    }
    // Else it takes a place where the page drew it, or (an empty text at its side) a short
    // line's room at that side.
    Rect r;
    if (auto drawn = boxRectOf(selected_.band, index)) {
        r = *drawn;
    } else {
        const double perCm = dpi / 2.54;
        // Three by 0.6 centimetres, which at 96 dpi is 113 by 23 dots.
        const int w = static_cast<int>(std::lround(3 * perCm)), h = static_cast<int>(std::lround(0.6 * perCm));
        // The position in the band decides the side: 1 is the centre, 2 the right, others the
        // left.
        r.left = index == 1 ? (area->left + area->right - w) / 2 : index == 2 ? area->right - w : area->left;
        r.top = area->top;
        r.right = r.left + w;
        r.bottom = r.top + h;
    }
    // The step in dots: one millimetre at 96 dpi is 3.78, rounded to 4.
    const int dx = static_cast<int>(std::lround(dxMm * dpi / 25.4)), dy = static_cast<int>(std::lround(dyMm * dpi / 25.4));
    if (resize) {
        r.right = std::max(r.left, r.right + dx);
        r.bottom = std::max(r.top, r.bottom + dy);
    } else {
        r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
        // Pushes the box back into the band without changing its size. The right side is corrected
        // first because it needs the old left: with the band at 50 and a box from 46 to 146, right
        // becomes 150 and then left 50.
        if (r.left < area->left) r.right += area->left - r.left, r.left = area->left;
        if (r.top < area->top) r.bottom += area->top - r.top, r.top = area->top;
    }
    return placeBox(r, dpi);
}

std::string TemplateDesigner::widenColumn(int dx) {
    Column* c = columnOf(selected_);
    if (!c) return {};
    for (const auto& cell : map_->cells) {
        const ColumnTitle* title = design_.generatedTitle(cell.id);
        // Groups and other columns are passed over, and so is a cell without width, which would
        // mean dividing by zero below.
        if (!title || title->isGroup || title->name != c->name || cell.units <= 0 || cell.rect.width() <= 0) continue;
        // The page shares its width among the columns by their widths: a millimetre of width
        // is the cell's device width over its millimetres.
        const double mm = cell.units + static_cast<double>(dx) * cell.units / cell.rect.width();
        // For a column of 20 mm drawn 80 dots wide, a drag of 8 dots gives 20 + 8 × 20 / 80 = 22
        // mm, stored as 2.2 cm within the width limits.
        c->width = roundCm(std::clamp(mm / 10.0, kMinColumnWidth, kMaxColumnWidth));
        changed();
        return {};
    }
    // A column that is not on the drawn page has no scale to measure the drag by, so its width
    // stays.
    return {};
}

}  // namespace report
