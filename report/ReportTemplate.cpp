/*
 * Turns report templates from JSON text into a ReportObject and back, and supplies the default
 * text for each report kind. Reading fills a separate ReportObject and moves its parts into the
 * caller's object once every check has passed, so a refused text changes nothing. Writing leaves
 * out many values that equal their defaults, and reading puts those defaults back, so the two
 * halves must agree on keys and defaults. The default texts take the same path, read once and
 * written again. ReportObject's own load and save members sit on top and fall back to a default
 * when a stored text is empty or unreadable.
 */
#include "report/ReportTemplate.h"

#include <cassert>
#include <cmath>
#include <map>

#include "model/Archive.h"
#include "model/SafeFile.h"
#include "model/Text.h"
#include "report/ReportDataKind.h"
#include "report/ReportObject.h"
#include "report/ShippedTemplates.h"
#include "report/TemplateJson.h"

namespace report {

namespace {

constexpr std::string_view kFormat = "LUMO report template";
// Indexed by band number in both reading and writing, so the order here must follow ReportObject's
// band ids. A changed order would put boxes into the wrong band.
const char* const kBandKeys[ReportObject::BandCount] = {"title", "brow", "footer", "pageHeader", "pageFooter"};

// Must run before std::clamp: every comparison with NaN is false, so clamp would hand a NaN
// straight through.
double finite(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// Codes other than 3, 4 and 5 become String, including 1 and unknown ones. writeTemplate stores
// the enum's numeric value, so the enum must keep these numbers for a type to survive a save and a
// load.
FieldType fieldType(int code) {
    switch (code) {
    case 3: return FieldType::Integer;
    case 4: return FieldType::Boolean;
    case 5: return FieldType::Float;
    default: return FieldType::String;
    }
}

// ---- reading ----

void readFont(const JsonValue& j, FontStyle& f) {
    // Anything but an object leaves the font as it is, so an absent "font" keeps the default one.
    if (!j.isObject()) return;
    if (j.find("name")) f.name = j.stringAt("name");
    // A missing or non-finite size keeps the present one; others are held to 1 to 400, so 0
    // becomes 1 and 1000 becomes 400.
    f.size = std::clamp(finite(j.numberAt("size", f.size), f.size), 1.0, 400.0);
    f.bold = j.boolAt("bold", f.bold);
    f.italic = j.boolAt("italic", f.italic);
    f.underline = j.boolAt("underline", f.underline);
    f.colour = j.intAt("colour", f.colour);
}

// Kind and font fall back to what the box already holds, while the geometry, dock, alignment and
// word wrap fall back to 0. The caller therefore chooses the default kind by the box it passes in.
void readBox(const JsonValue& j, Box& b) {
    if (!j.isObject()) return;
    b.kind = j.intAt("kind", b.kind);
    b.name = j.stringAt("name");
    b.text = j.stringAt("text");
    b.rtf = j.stringAt("rtf");
    b.dataField = j.stringAt("field");
    b.left = finite(j.numberAt("left", 0), 0);
    b.top = finite(j.numberAt("top", 0), 0);
    b.width = finite(j.numberAt("width", 0), 0);
    b.height = finite(j.numberAt("height", 0), 0);
    b.dock = j.intAt("dock", 0);
    b.alignment = j.intAt("alignment", 0);
    b.wordWrap = j.intAt("wordWrap", 0);
    readFont(j["font"], b.font);
}

// A cell that is missing or not an object counts as success and keeps its defaults. False comes
// back only for too many boxes, with the message in error.
bool readCell(const JsonValue& j, Cell& c, std::string& error) {
    if (!j.isObject()) return true;
    c.alignment = j.intAt("alignment", c.alignment);
    c.backColour = j.intAt("backColour", c.backColour);
    c.wordWrap = j.intAt("wordWrap", 0);
    c.boxLayout = j.intAt("boxLayout", 0);
    readFont(j["font"], c.font);
    const auto& boxes = j["boxes"].items();
    // Here too many boxes refuse the whole template, whereas a band merely drops its surplus.
    if (boxes.size() > 64) {
        error = "模板中一个格子的框太多。";
        return false;
    }
    for (const auto& b : boxes) readBox(b, *c.addBox(Box::TextBox));
    return true;
}

// Reads one level of the title tree and calls itself for the titles under a group. The leaf count
// is passed by reference through all levels, so the limit holds for the whole tree and not for
// each group. The grid's columns must have been added before, because each leaf is looked up among
// them.
bool readTitles(const JsonValue& list, ColumnTitles& titles, const DetailGrid& grid, int& leafCount,
                std::string& error) {
    for (const auto& t : list.items()) {
        auto title = std::make_unique<ColumnTitle>();
        title->text = t.stringAt("text");
        title->visible = t.boolAt("visible", true);
        // The presence of the key "group" decides, not its value, so a group with an empty name is
        // still a group.
        if (t.find("group")) {
            title->isGroup = true;
            title->name = t.stringAt("group");
            if (!readCell(t["cell"], title->style, error)) return false;
            if (!readTitles(t["titles"], title->subTitles, grid, leafCount, error)) return false;
        } else {
            title->name = t.stringAt("column");
            // A title naming no column is refused here, before it can enter the tree.
            if (!grid.columnByName(title->name)) {
                error = "模板中的列标题“" + title->name + "”没有对应的列。";
                return false;
            }
            // The count rises before the test: the 1000th leaf passes and the 1001st is refused.
            // Groups are not counted.
            if (++leafCount > TemplateLimits::kMaxColumns) {
                error = "模板中的列标题太多。";
                return false;
            }
        }
        titles.items.push_back(std::move(title));
    }
    return true;
}

// ---- writing ----

JsonValue fontJson(const FontStyle& f) {
    JsonValue j = JsonValue::object();
    j.set("name", JsonValue::string(f.name));
    j.set("size", JsonValue::number(f.size));
    // Flags and colour are written only when set. This relies on a new FontStyle having them off
    // and 0, since the reader keeps its values for missing keys.
    if (f.bold) j.set("bold", JsonValue::boolean(true));
    if (f.italic) j.set("italic", JsonValue::boolean(true));
    if (f.underline) j.set("underline", JsonValue::boolean(true));
    if (f.colour) j.set("colour", JsonValue::number(f.colour));
    return j;
}

// Empty texts and zero values are left out, as readBox restores them. A box at left 0, top 0.5,
// width 3 and height 0 gets only "top" and "width" for its geometry.
JsonValue boxJson(const Box& b) {
    JsonValue j = JsonValue::object();
    j.set("kind", JsonValue::number(b.kind));
    if (!b.name.empty()) j.set("name", JsonValue::string(b.name));
    if (!b.text.empty()) j.set("text", JsonValue::string(b.text));
    if (!b.rtf.empty()) j.set("rtf", JsonValue::string(b.rtf));
    if (!b.dataField.empty()) j.set("field", JsonValue::string(b.dataField));
    const std::pair<const char*, double> geometry[] = {{"left", b.left}, {"top", b.top}, {"width", b.width}, {"height", b.height}};
    for (const auto& [key, v] : geometry)
        if (v != 0) j.set(key, JsonValue::number(v));
    if (b.dock) j.set("dock", JsonValue::number(b.dock));
    if (b.alignment) j.set("alignment", JsonValue::number(b.alignment));
    if (b.wordWrap) j.set("wordWrap", JsonValue::number(b.wordWrap));
    // A font equal to the default is left out as a whole; a font that differs in one point is
    // written with its name and size as well.
    if (!(b.font == FontStyle())) j.set("font", fontJson(b.font));
    return j;
}

JsonValue cellJson(const Cell& c) {
    JsonValue j = JsonValue::object();
    j.set("alignment", JsonValue::number(c.alignment));
    // White is left out, so a new Cell must start out white for the colour to come back.
    if (c.backColour != kWhite) j.set("backColour", JsonValue::number(c.backColour));
    if (c.wordWrap) j.set("wordWrap", JsonValue::number(c.wordWrap));
    if (c.boxLayout) j.set("boxLayout", JsonValue::number(c.boxLayout));
    if (!(c.font == FontStyle())) j.set("font", fontJson(c.font));
    if (!c.boxes.empty()) {
        JsonValue boxes = JsonValue::array();
        for (const auto& b : c.boxes) boxes.push(boxJson(*b));
        j.set("boxes", std::move(boxes));
    }
    return j;
}

// Mirrors readTitles: the key "group" or "column" tells the reader which sort of title follows, so
// an entry must carry just one of them.
JsonValue titlesJson(const ColumnTitles& titles) {
    JsonValue list = JsonValue::array();
    for (const auto& t : titles.items) {
        JsonValue j = JsonValue::object();
        if (t->isGroup) j.set("group", JsonValue::string(t->name));
        else j.set("column", JsonValue::string(t->name));
        j.set("text", JsonValue::string(t->text));
        // Only hidden titles carry the key, because the reader takes a missing one as visible.
        if (!t->visible) j.set("visible", JsonValue::boolean(false));
        if (t->isGroup) {
            j.set("cell", cellJson(t->style));
            j.set("titles", titlesJson(t->subTitles));
        }
        list.push(std::move(j));
    }
    return list;
}

}  // namespace

// Fills a report object from a template; a friend of ReportObject.
class TemplateReader {
public:
    static bool read(std::string_view text, ReportObject& target, std::string& error) {
        // Checked before parsing, so an oversized text costs no parsing work. The limit is 8 <<
        // 20, or 8388608 bytes.
        if (text.size() > TemplateLimits::kMaxBytes) {
            error = "报表模板太大。";
            return false;
        }
        JsonValue root;
        std::string parseError;
        JsonLimits limits;
        limits.maxBytes = TemplateLimits::kMaxBytes;
        // The order matters: the root is asked for its format only after parsing succeeded and it
        // proved to be an object. All three failures give the same message, and the parser's own
        // text is not passed on.
        if (!parseJson(text, root, parseError, limits) || !root.isObject() || root.stringAt("format") != kFormat) {
            error = "这不是本程序的报表模板。";
            return false;
        }
        const int version = root.intAt("version", 0);
        // A missing version reads as 0 and is refused. When kTemplateVersion is raised, older
        // versions still pass this test, so the code below must go on understanding them.
        if (version < 1 || version > kTemplateVersion) {
            error = "报表模板的版本是本程序不认识的版本，请使用新版程序。";
            return false;
        }
        ReportObject fresh;
        fresh.title = root.stringAt("title");
        const JsonValue& page = root["page"];
        // Any value other than 2, or none, becomes 1.
        fresh.page_.orientation = page.intAt("orientation", 1) == 2 ? 2 : 1;
        if (page.find("paper")) fresh.page_.paperName = page.stringAt("paper");
        fresh.page_.printerName = page.stringAt("printer");
        double* margins[4] = {&fresh.page_.leftMargin, &fresh.page_.rightMargin, &fresh.page_.topMargin, &fresh.page_.bottomMargin};
        const char* marginKeys[4] = {"leftMargin", "rightMargin", "topMargin", "bottomMargin"};
        // A missing margin keeps the page's own default, a non-finite one becomes 2, and the
        // result is held to 0 to 10 cm: 12 becomes 10.
        for (int i = 0; i < 4; ++i) *margins[i] = std::clamp(finite(page.numberAt(marginKeys[i], *margins[i]), 2.0), 0.0, 10.0);
        const JsonValue& printer = root["printer"];
        // Copies are held to 1 to 100, so a stored 0 still prints one copy.
        fresh.printer_.copies = std::clamp(printer.intAt("copies", 1), 1, 100);
        fresh.printer_.collate = printer.intAt("collate", 1);
        fresh.printer_.pageSelection = std::clamp(printer.intAt("pageSelection", 1), 1, 3);

        const auto& params = root["parameters"].items();
        if (params.size() > static_cast<std::size_t>(TemplateLimits::kMaxParameters)) {
            error = "报表模板中的参数太多。";
            return false;
        }
        for (const auto& p : params) {
            Parameter* param = fresh.addParameter(p.stringAt("name"), fieldType(p.intAt("type", 1)));
            // The text is set only when the key is there, so a parameter without it keeps its
            // initial state.
            if (p.find("text")) param->setDefaultText(p.stringAt("text"));
        }
        const JsonValue& bands = root["bands"];
        for (int b = 0; b < ReportObject::BandCount; ++b) {
            // Boxes past the limit are left out, as the program always read what it knew of a band.
            const auto& boxes = bands[kBandKeys[b]].items();
            const std::size_t count = std::min(boxes.size(), static_cast<std::size_t>(TemplateLimits::kMaxBandBoxes));
            for (std::size_t i = 0; i < count; ++i) {
                // Entries go by position: boxes that the new report already has in this band are
                // filled first, and further ones are appended. If a band starts with three boxes,
                // a list of five fills those and adds two; a shorter list leaves the remaining
                // boxes as they were created.
                if (i >= fresh.bands_[b].size()) fresh.bands_[b].push_back(std::make_unique<Box>(Box::TextBox));
                readBox(boxes[i], *fresh.bands_[b][i]);
            }
        }
        fresh.pageBandShown[0] = root.boolAt("pageHeaderShown", false);
        fresh.pageBandShown[1] = root.boolAt("pageFooterShown", true);
        if (root["body"].isObject()) {
            // The rich-text kind given here stands when the body names no kind of its own.
            fresh.body = std::make_unique<Box>(Box::RichTextBox);
            readBox(root["body"], *fresh.body);
        }

        const JsonValue& grid = root["detailGrid"];
        fresh.hasDetailGrid_ = grid.isObject();
        if (grid.isObject()) {
            DetailGrid& g = fresh.grid_;
            g.contentRowHeight = std::clamp(finite(grid.numberAt("rowHeight", 0.8), 0.8), 0.1, 20.0);
            g.titleRowHeight = std::clamp(finite(grid.numberAt("titleRowHeight", 1.0), 1.0), 0.1, 20.0);
            const auto& fields = grid["fields"].items();
            const auto& columns = grid["columns"].items();
            // Both counts are checked before the first field or column is added.
            if (fields.size() > static_cast<std::size_t>(TemplateLimits::kMaxFields) ||
                columns.size() > static_cast<std::size_t>(TemplateLimits::kMaxColumns)) {
                error = "报表模板中的字段或列太多。";
                return false;
            }
            for (const auto& f : fields)
                g.recordset().addField(f.stringAt("name"), fieldType(f.intAt("type", 1)))->setFormat(f.stringAt("format"));
            std::vector<std::unique_ptr<ColumnTitle>> implicitTitles;
            for (const auto& c : columns) {
                // The column is created first because its two cells live in it and are read in
                // place.
                Column* column = g.addColumn(c.stringAt("name"), c.stringAt("name"), c.stringAt("field"),
                                             std::clamp(finite(c.numberAt("width", 2.0), 2.0), 0.0, 100.0));
                if (!readCell(c["titleCell"], column->titleCell, error) || !readCell(c["contentCell"], column->contentCell, error))
                    return false;
            }
            // addColumn gave every column a title; a template with titles replaces them.
            if (grid.find("titles")) {
                // An empty "titles" list still clears the titles made by addColumn, leaving the
                // grid without any; only a missing key keeps them.
                g.titles().items.clear();
                int leaves = 0;
                if (!readTitles(grid["titles"], g.titles(), g, leaves, error)) return false;
            }
        }

        // Nothing below returns a failure, so the target is replaced as a whole. A new template
        // member must be carried over here too, or it would be read and then lost with the
        // temporary object.
        target.parameters_ = std::move(fresh.parameters_);
        target.grid_ = std::move(fresh.grid_);
        target.hasDetailGrid_ = fresh.hasDetailGrid_;
        for (int b = 0; b < ReportObject::BandCount; ++b) target.bands_[b] = std::move(fresh.bands_[b]);
        target.pageBandShown[0] = fresh.pageBandShown[0];
        target.pageBandShown[1] = fresh.pageBandShown[1];
        target.body = std::move(fresh.body);
        target.printer_ = fresh.printer_;
        target.page_ = fresh.page_;
        target.title = fresh.title;
        // The layout and the generated text belong to the previous content and must not outlive
        // it.
        target.layout_.reset();
        target.generatedRtf_.clear();
        target.touch();
        return true;
    }
};

bool readTemplate(std::string_view text, ReportObject& report, std::string& error) {
    return TemplateReader::read(text, report, error);
}

std::string writeTemplate(const ReportObject& r) {
    JsonValue root = JsonValue::object();
    root.set("format", JsonValue::string(std::string(kFormat)));
    root.set("version", JsonValue::number(kTemplateVersion));
    root.set("title", JsonValue::string(r.title));
    const PageSettings& p = r.pageSettings();
    JsonValue page = JsonValue::object();
    page.set("orientation", JsonValue::number(p.orientation));
    page.set("paper", JsonValue::string(p.paperName));
    if (!p.printerName.empty()) page.set("printer", JsonValue::string(p.printerName));
    page.set("leftMargin", JsonValue::number(p.leftMargin));
    page.set("rightMargin", JsonValue::number(p.rightMargin));
    page.set("topMargin", JsonValue::number(p.topMargin));
    page.set("bottomMargin", JsonValue::number(p.bottomMargin));
    root.set("page", std::move(page));
    // The cast only gives access to the settings; they must not be changed through it, because
    // templateText calls this on a const report.
    auto& pr = const_cast<ReportObject&>(r).printerSettings();
    JsonValue printer = JsonValue::object();
    printer.set("copies", JsonValue::number(pr.copies));
    printer.set("collate", JsonValue::number(pr.collate));
    printer.set("pageSelection", JsonValue::number(pr.pageSelection));
    root.set("printer", std::move(printer));
    JsonValue params = JsonValue::array();
    for (const auto& param : r.parameters()) {
        JsonValue j = JsonValue::object();
        j.set("name", JsonValue::string(param->name()));
        j.set("type", JsonValue::number(static_cast<int>(param->type())));
        if (!param->defaultText().empty()) j.set("text", JsonValue::string(param->defaultText()));
        params.push(std::move(j));
    }
    root.set("parameters", std::move(params));
    JsonValue bands = JsonValue::object();
    for (int b = 0; b < ReportObject::BandCount; ++b) {
        JsonValue list = JsonValue::array();
        const auto band = static_cast<ReportObject::BandId>(b);
        // Every box is written, even an empty one, because the reader matches boxes by their
        // position in the list.
        for (int i = 0; i < r.bandBoxCount(band); ++i) list.push(boxJson(r.bandBox(band, i)));
        bands.set(kBandKeys[b], std::move(list));
    }
    root.set("bands", std::move(bands));
    root.set("pageHeaderShown", JsonValue::boolean(r.pageBandShown[0]));
    root.set("pageFooterShown", JsonValue::boolean(r.pageBandShown[1]));
    if (r.body) root.set("body", boxJson(*r.body));
    // Without a grid the key is left out, which the reader takes as a report that has none.
    if (const DetailGrid* g = r.detailGrid()) {
        JsonValue grid = JsonValue::object();
        grid.set("rowHeight", JsonValue::number(g->contentRowHeight));
        grid.set("titleRowHeight", JsonValue::number(g->titleRowHeight));
        JsonValue fields = JsonValue::array();
        const Recordset& rs = g->recordset();
        // Fields and columns are counted from 1, unlike the band boxes above, which start at 0.
        for (int i = 1; i <= rs.fieldCount(); ++i) {
            JsonValue j = JsonValue::object();
            j.set("name", JsonValue::string(rs.field(i)->name()));
            j.set("type", JsonValue::number(static_cast<int>(rs.field(i)->type())));
            if (!rs.field(i)->format().empty()) j.set("format", JsonValue::string(rs.field(i)->format()));
            fields.push(std::move(j));
        }
        grid.set("fields", std::move(fields));
        JsonValue columns = JsonValue::array();
        for (int i = 1; i <= g->columnCount(); ++i) {
            const Column& c = *g->column(i);
            JsonValue j = JsonValue::object();
            j.set("name", JsonValue::string(c.name));
            if (!c.dataField.empty()) j.set("field", JsonValue::string(c.dataField));
            j.set("width", JsonValue::number(c.width));
            j.set("titleCell", cellJson(c.titleCell));
            j.set("contentCell", cellJson(c.contentCell));
            columns.push(std::move(j));
        }
        grid.set("columns", std::move(columns));
        // Written even when empty: without this key the reader would keep the titles that
        // addColumn makes for every column.
        grid.set("titles", titlesJson(g->titles()));
        root.set("detailGrid", std::move(grid));
    }
    return writeJson(root);
}

// ------------------------------------------------------------------ the shipped templates

std::string defaultTemplateText(int kind) {
    // The shipped files are read once and written back in the program's own form, so a
    // report entry made from one stores the same text the designer would save.
    static const std::map<int, std::string> texts = [] {
        std::map<int, std::string> out;
        for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 100}) {
            ReportObject r;
            std::string error;
            // This must stay a plain readTemplate: loadTemplateOrDefault can call
            // defaultTemplateText again while its static map is still being built, which C++
            // leaves undefined.
            const bool ok = readTemplate(shippedTemplateSource(k), r, error);
            assert(ok && "a shipped report template does not load");
            (void)ok;
            out[k] = writeTemplate(r);
        }
        return out;
    }();
    auto it = texts.find(kind);
    // A kind outside the list, such as 15 or 99, gets the text of kind 0.
    return it != texts.end() ? it->second : texts.at(0);
}

// ------------------------------------------------------------------ ReportObject's template members

bool ReportObject::loadTemplateText(std::string_view text, std::string* error) {
    // The reason is collected locally because the caller may pass no error string; a given one is
    // written only on failure.
    std::string why;
    const bool ok = readTemplate(text, *this, why);
    if (!ok && error) *error = why;
    return ok;
}

namespace {

// The page number that the notes template of earlier budgets carried: the page alone.
constexpr std::string_view kNotesPageOnly = "第[#{页号}+[#SystemVar(PageNumber)#]#]页";

// Notes of several pages name the last page on every page. A budget keeps the template its
// notes were made with; where that template still carries the page number it came with,
// without the total, the notes print the number of today's notes template instead. A page
// number the estimator set differently stays as it is.
void numberNotesWithTheTotal(ReportObject& notes) {
    Box* number = notes.boxByName("页码");
    // The comparison is exact, so a single changed character counts as the estimator's own text
    // and is kept.
    if (!number || number->text != kNotesPageOnly) return;
    ReportObject shipped;
    if (!shipped.loadTemplateText(defaultTemplateText(RDK_NOTES))) return;
    // Only the text is taken over; the box keeps its own font, place and size.
    if (const Box* current = shipped.boxByName("页码")) number->text = current->text;
}

}  // namespace

void ReportObject::loadTemplateOrDefault(std::string_view text, int kind, std::string& message) {
    // An empty message on return means there is nothing to tell the person.
    message.clear();
    std::string why;
    // An entry without a template (a new report entry, or one of an older budget) simply
    // prints with the default of its kind: nothing was lost, so there is nothing to tell.
    if (lumo::trimSpace(text).empty()) {
        const bool ok = readTemplate(defaultTemplateText(kind), *this, why);
        (void)ok;
        return;
    }
    if (readTemplate(text, *this, why)) {
        // Done only for a stored template, as the default one already carries today's number.
        if (kind == RDK_NOTES) numberNotesWithTheTotal(*this);
        return;
    }
    const bool ok = readTemplate(defaultTemplateText(kind), *this, why);
    (void)ok;
    // The reason is still that of the stored template: a successful read leaves its error string
    // alone, so loading the default did not overwrite it.
    message = "报表模板无法读取：" + why + "\n已改用这种报表的默认模板，请在报表设计器中重新设置格式。";
}

std::string ReportObject::templateText() const { return writeTemplate(*this); }

// Turns a FileError into false and its text, if the caller wants it; other exceptions pass on to
// the caller.
bool ReportObject::saveTemplateFile(const std::string& path, std::string* error) const {
    try {
        lumo::writeFileSafely(path, templateText());
        return true;
    } catch (const lumo::FileError& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace report
