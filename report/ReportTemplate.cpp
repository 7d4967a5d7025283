#include "report/ReportTemplate.h"

#include <cmath>

#include "model/Archive.h"
#include "model/SafeFile.h"
#include "report/ReportObject.h"
#include "report/TemplateJson.h"

namespace report {

namespace {

constexpr std::string_view kFormat = "LUMO report template";
const char* const kBandKeys[ReportObject::BandCount] = {"title", "brow", "footer", "pageHeader", "pageFooter"};

double finite(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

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
    if (!j.isObject()) return;
    if (j.find("name")) f.name = j.stringAt("name");
    f.size = std::clamp(finite(j.numberAt("size", f.size), f.size), 1.0, 400.0);
    f.bold = j.boolAt("bold", f.bold);
    f.italic = j.boolAt("italic", f.italic);
    f.underline = j.boolAt("underline", f.underline);
    f.colour = j.intAt("colour", f.colour);
}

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

bool readCell(const JsonValue& j, Cell& c, std::string& error) {
    if (!j.isObject()) return true;
    c.alignment = j.intAt("alignment", c.alignment);
    c.backColour = j.intAt("backColour", c.backColour);
    c.wordWrap = j.intAt("wordWrap", 0);
    c.boxLayout = j.intAt("boxLayout", 0);
    readFont(j["font"], c.font);
    const auto& boxes = j["boxes"].items();
    if (boxes.size() > 64) {
        error = "模板中一个格子的框太多。";
        return false;
    }
    for (const auto& b : boxes) readBox(b, *c.addBox(Box::TextBox));
    return true;
}

bool readTitles(const JsonValue& list, ColumnTitles& titles, const DetailGrid& grid, int& leafCount,
                std::string& error) {
    for (const auto& t : list.items()) {
        auto title = std::make_unique<ColumnTitle>();
        title->text = t.stringAt("text");
        title->visible = t.boolAt("visible", true);
        if (t.find("group")) {
            title->isGroup = true;
            title->name = t.stringAt("group");
            if (!readCell(t["cell"], title->style, error)) return false;
            if (!readTitles(t["titles"], title->subTitles, grid, leafCount, error)) return false;
        } else {
            title->name = t.stringAt("column");
            if (!grid.columnByName(title->name)) {
                error = "模板中的列标题“" + title->name + "”没有对应的列。";
                return false;
            }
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
    if (f.bold) j.set("bold", JsonValue::boolean(true));
    if (f.italic) j.set("italic", JsonValue::boolean(true));
    if (f.underline) j.set("underline", JsonValue::boolean(true));
    if (f.colour) j.set("colour", JsonValue::number(f.colour));
    return j;
}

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
    if (!(b.font == FontStyle())) j.set("font", fontJson(b.font));
    return j;
}

JsonValue cellJson(const Cell& c) {
    JsonValue j = JsonValue::object();
    j.set("alignment", JsonValue::number(c.alignment));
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

JsonValue titlesJson(const ColumnTitles& titles) {
    JsonValue list = JsonValue::array();
    for (const auto& t : titles.items) {
        JsonValue j = JsonValue::object();
        if (t->isGroup) j.set("group", JsonValue::string(t->name));
        else j.set("column", JsonValue::string(t->name));
        j.set("text", JsonValue::string(t->text));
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
        if (text.size() > TemplateLimits::kMaxBytes) {
            error = "报表模板太大。";
            return false;
        }
        JsonValue root;
        std::string parseError;
        JsonLimits limits;
        limits.maxBytes = TemplateLimits::kMaxBytes;
        if (!parseJson(text, root, parseError, limits) || !root.isObject() || root.stringAt("format") != kFormat) {
            error = "这不是本程序的报表模板。";
            return false;
        }
        const int version = root.intAt("version", 0);
        if (version < 1 || version > kTemplateVersion) {
            error = "报表模板的版本是本程序不认识的版本，请使用新版程序。";
            return false;
        }
        ReportObject fresh;
        fresh.title = root.stringAt("title");
        const JsonValue& page = root["page"];
        fresh.page_.orientation = page.intAt("orientation", 1) == 2 ? 2 : 1;
        if (page.find("paper")) fresh.page_.paperName = page.stringAt("paper");
        fresh.page_.printerName = page.stringAt("printer");
        double* margins[4] = {&fresh.page_.leftMargin, &fresh.page_.rightMargin, &fresh.page_.topMargin, &fresh.page_.bottomMargin};
        const char* marginKeys[4] = {"leftMargin", "rightMargin", "topMargin", "bottomMargin"};
        for (int i = 0; i < 4; ++i) *margins[i] = std::clamp(finite(page.numberAt(marginKeys[i], *margins[i]), 2.0), 0.0, 10.0);
        const JsonValue& printer = root["printer"];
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
            if (p.find("text")) param->setText(p.stringAt("text"));
        }
        const JsonValue& bands = root["bands"];
        for (int b = 0; b < ReportObject::BandCount; ++b) {
            const auto& boxes = bands[kBandKeys[b]].items();
            for (std::size_t i = 0; i < boxes.size() && i < 3; ++i) readBox(boxes[i], *fresh.bands_[b][i]);
        }
        fresh.pageBandShown[0] = root.boolAt("pageHeaderShown", false);
        fresh.pageBandShown[1] = root.boolAt("pageFooterShown", true);
        if (root["body"].isObject()) {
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
            if (fields.size() > static_cast<std::size_t>(TemplateLimits::kMaxFields) ||
                columns.size() > static_cast<std::size_t>(TemplateLimits::kMaxColumns)) {
                error = "报表模板中的字段或列太多。";
                return false;
            }
            for (const auto& f : fields)
                g.recordset().addField(f.stringAt("name"), fieldType(f.intAt("type", 1)))->setFormat(f.stringAt("format"));
            std::vector<std::unique_ptr<ColumnTitle>> implicitTitles;
            for (const auto& c : columns) {
                Column* column = g.addColumn(c.stringAt("name"), c.stringAt("name"), c.stringAt("field"),
                                             std::clamp(finite(c.numberAt("width", 2.0), 2.0), 0.0, 100.0));
                if (!readCell(c["titleCell"], column->titleCell, error) || !readCell(c["contentCell"], column->contentCell, error))
                    return false;
            }
            // addColumn gave every column a title; a template with titles replaces them.
            if (grid.find("titles")) {
                g.titles().items.clear();
                int leaves = 0;
                if (!readTitles(grid["titles"], g.titles(), g, leaves, error)) return false;
            }
        }

        target.parameters_ = std::move(fresh.parameters_);
        target.grid_ = std::move(fresh.grid_);
        target.hasDetailGrid_ = fresh.hasDetailGrid_;
        for (int b = 0; b < ReportObject::BandCount; ++b)
            for (int i = 0; i < 3; ++i) target.bands_[b][i] = std::move(fresh.bands_[b][i]);
        target.pageBandShown[0] = fresh.pageBandShown[0];
        target.pageBandShown[1] = fresh.pageBandShown[1];
        target.body = std::move(fresh.body);
        target.printer_ = fresh.printer_;
        target.page_ = fresh.page_;
        target.title = fresh.title;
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
        params.push(std::move(j));
    }
    root.set("parameters", std::move(params));
    JsonValue bands = JsonValue::object();
    for (int b = 0; b < ReportObject::BandCount; ++b) {
        JsonValue list = JsonValue::array();
        for (int i = 0; i < 3; ++i) list.push(boxJson(r.bandBox(static_cast<ReportObject::BandId>(b), i)));
        bands.set(kBandKeys[b], std::move(list));
    }
    root.set("bands", std::move(bands));
    root.set("pageHeaderShown", JsonValue::boolean(r.pageBandShown[0]));
    root.set("pageFooterShown", JsonValue::boolean(r.pageBandShown[1]));
    if (r.body) root.set("body", boxJson(*r.body));
    if (const DetailGrid* g = r.detailGrid()) {
        JsonValue grid = JsonValue::object();
        grid.set("rowHeight", JsonValue::number(g->contentRowHeight));
        grid.set("titleRowHeight", JsonValue::number(g->titleRowHeight));
        JsonValue fields = JsonValue::array();
        const Recordset& rs = g->recordset();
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
        grid.set("titles", titlesJson(g->titles()));
        root.set("detailGrid", std::move(grid));
    }
    return writeJson(root);
}

// ------------------------------------------------------------------ built-in templates

namespace {

struct DefaultField {
    const char* name;
    char type;          // 's' text, 'i' integer, 'f' float, 'b' flag
    const char* mask;
    double width;       // cm
};

struct DefaultKind {
    int kind;
    const char* title;
    std::vector<DefaultField> fields;
};

std::vector<DefaultField> texts(std::initializer_list<const char*> names, double width = 2.0) {
    std::vector<DefaultField> out;
    for (const char* n : names) out.push_back({n, 's', "", width});
    return out;
}
std::vector<DefaultField> numbers(std::initializer_list<const char*> names, char type, const char* mask, double width = 2.0) {
    std::vector<DefaultField> out;
    for (const char* n : names) out.push_back({n, type, mask, width});
    return out;
}
std::vector<DefaultField> join(std::initializer_list<std::vector<DefaultField>> parts) {
    std::vector<DefaultField> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const std::vector<DefaultKind>& defaultKinds() {
    static const std::vector<DefaultKind> kinds = {
        {1, "总预算表", join({texts({"序号"}, 1.2), texts({"名称"}, 5.0),
                              numbers({"建筑", "设备", "安装", "其它", "合计"}, 'f', "0.0000"),
                              numbers({"比例"}, 'f', "0.00"), numbers({"单位投资"}, 'f', "0.00")})},
        {2, "单项工程汇总表", join({texts({"序号"}, 1.2), texts({"名称"}, 5.0), texts({"依据"}, 4.0),
                                    numbers({"总价"}, 'i', "#"), texts({"备注"}, 3.0)})},
        {3, "单项工程费用表", join({texts({"序号"}, 1.2), texts({"名称"}, 4.0),
                                    numbers({"建筑", "设备", "装材", "安装", "人工", "材料", "机械", "小计", "其它", "合计"},
                                            'i', "#", 1.8)})},
        {4, "安装工程预算表", join({texts({"deh"}, 2.0), texts({"dename"}, 5.0), texts({"dw"}, 1.2),
                                    numbers({"sl"}, 'f', "#.###", 1.6),
                                    numbers({"az", "rg", "cl", "jx", "zc"}, 'f', "#.##", 1.6),
                                    numbers({"sb", "azh", "rgh", "clh", "jxh", "zch", "sbh"}, 'i', "#", 1.6),
                                    numbers({"dz"}, 'f', "#.###", 1.4), numbers({"zz"}, 'i', "#", 1.4)})},
        {5, "安装工程取费表", join({texts({"序号"}, 1.2), texts({"编码"}, 1.6), texts({"名称"}, 4.0), texts({"公式"}, 3.0),
                                    numbers({"费率"}, 'f', "#.##", 1.4), numbers({"基数"}, 'f', "#", 2.0),
                                    numbers({"金额"}, 'f', "#", 2.0), texts({"说明", "备注"}, 2.5),
                                    numbers({"人工", "装材", "设备", "材料", "机械"}, 'f', "#", 1.6)})},
        {6, "装置性材料汇总表", join({texts({"序号"}, 1.2), texts({"名称"}, 5.0), texts({"单位"}, 1.2),
                                      numbers({"单重"}, 'f', "#.###"), numbers({"单价"}, 'f', "#.##"),
                                      numbers({"数量"}, 'f', "#.###"), numbers({"损耗"}, 'f', "#.##"),
                                      numbers({"总重"}, 'f', "#.###"), numbers({"总价"}, 'f', "#")})},
        {7, "装置性材料表", join({texts({"序号"}, 1.2), texts({"名称"}, 5.0), texts({"单位"}, 1.2),
                                  numbers({"单重"}, 'f', "#.###"), numbers({"单价"}, 'f', "#.##"),
                                  numbers({"数量"}, 'f', "#.###"), numbers({"损耗"}, 'f', "#.##"),
                                  numbers({"总重"}, 'f', "#.###"), numbers({"总价"}, 'f', "#"),
                                  numbers({"加损数量"}, 'f', "#.###"), numbers({"原价", "市场价", "材差"}, 'f', "#.##")})},
        {8, "土石方工程量计算表", join({texts({"方量类型", "土质", "基础形式", "长宽"}, 1.8),
                                        numbers({"坑深", "杆塔每坑方量", "马道方量", "每基坑数", "每基方量", "2米内基数",
                                                 "2米内方量", "3米内基数", "3米内方量", "4米内基数", "4米内方量", "4米上基数",
                                                 "4米上方量", "冻土厚"},
                                                'f', "#.###", 1.4),
                                        texts({"含马道"}, 1.2), numbers({"单基冻土", "冻土总量"}, 'f', "#.###", 1.4)})},
        {9, "工地运输重量计算表", join({texts({"材料类别"}, 3.0), texts({"单位"}, 1.2),
                                        numbers({"土石方工程", "基础工程", "杆塔工程", "架线工程", "附件工程", "电缆工程",
                                                 "光缆工程", "合计", "包装系数", "运输重量"},
                                                'f', "#.###", 1.8)})},
        {10, "工地运输工程量计算表", join({texts({"材料站", "项目名称"}, 3.0),
                                           numbers({"运输重量", "人力运距", "人力运量", "汽车运距", "汽车运量", "拖拉机运距",
                                                    "拖拉机运量", "船舶运距", "船舶运量"},
                                                   'f', "#.###", 1.8)})},
        {11, "地形增加系数计算表", join({texts({"序号"}, 1.2), texts({"项目"}, 3.0),
                                         numbers({"丘陵(增加系数)", "山地(增加系数)", "高山(增加系数)", "泥沼(增加系数)",
                                                  "河网(增加系数)", "丘陵(地形比例)", "山地(地形比例)", "高山(地形比例)",
                                                  "泥沼(地形比例)", "河网(地形比例)", "丘陵(综合系数)", "山地(综合系数)",
                                                  "高山(综合系数)", "泥沼(综合系数)", "河网(综合系数)", "合计"},
                                                 'f', "#.####", 1.4)})},
        {12, "杆塔明细表", join({texts({"序号"}, 1.2), texts({"杆塔形式"}, 2.5), numbers({"高度"}, 'f', "#.##"),
                                 numbers({"单基重量"}, 'f', "#.###"), numbers({"全线基数"}, 'i', "#"), texts({"备注", "杆号"}, 2.5),
                                 texts({"组立形式", "杆塔类型"}, 2.0),
                                 numbers({"基础方量", "基础钢材", "地脚螺栓"}, 'f', "#.###")})},
        {13, "取费汇总表", join({texts({"序号"}, 1.2), texts({"费用名称"}, 4.0),
                                 numbers({"运输土方费率", "其它费率"}, 'f', "#.##", 1.6),
                                 numbers({"合计", "单位投资"}, 'i', "#", 2.0)})},
        {14, "材料数量统计表", join({texts({"序号"}, 1.2), texts({"名称"}, 5.0), texts({"单位"}, 1.2),
                                     numbers({"数量"}, 'f', "#.###"), numbers({"损耗"}, 'f', "#.##"),
                                     numbers({"加损数量"}, 'f', "#.###"), numbers({"单价"}, 'f', "#.##"),
                                     numbers({"总价"}, 'f', "#"), numbers({"单重", "总重"}, 'f', "#.###")})},
    };
    return kinds;
}

// The report parameters the data feed sets.
const char* const kParameterNames[] = {"检索编号", "工程名称", "造价类型", "编制日期", "施工单位", "设计单位",
                                       "编制单位", "建设单位", "编制人", "审核人", "负责人", "电压等级",
                                       "线路长度", "变压器容量", "总造价(元)", "总造价(万元)", "单位投资(元)",
                                       "单位投资(万元)", "项目名称", "页号", "总页号"};

}  // namespace

std::string defaultTemplateText(int kind) {
    ReportObject r;
    for (const char* name : kParameterNames)
        r.addParameter(name, std::string_view(name).find("页号") != std::string_view::npos ? FieldType::Integer : FieldType::String);
    r.parameterByName("页号")->setInteger(0);
    r.parameterByName("总页号")->setInteger(0);
    r.pageSettings().orientation = 2;
    r.pageSettings().bottomMargin = 1.5;

    const DefaultKind* found = nullptr;
    for (const auto& k : defaultKinds())
        if (k.kind == kind) found = &k;
    Box& heading = r.bandBox(ReportObject::TitleBand, 1);
    heading.font.size = 18;
    heading.font.bold = true;
    heading.font.name = "黑体";
    r.bandBox(ReportObject::BrowBand, 0).text = "工程名称：[#工程名称#]";
    Box& pageNumber = r.bandBox(ReportObject::PageFooterBand, 1);
    pageNumber.name = "页码";
    pageNumber.text = "第[#{页号}+[#SystemVar(PageNumber)#]#]页";
    if (kind == 100) {
        r.title = "编制说明";
        heading.text = "编制说明";
        r.setHasDetailGrid(false);
        r.pageSettings().orientation = 1;
        r.body = std::make_unique<Box>(Box::RichTextBox);
        r.body->name = "说明";
        r.body->font.size = 12;
        return writeTemplate(r);
    }
    if (!found) {
        r.title = "报表";
        heading.text = "[#工程名称#]";
        r.setHasDetailGrid(false);
        return writeTemplate(r);
    }
    r.title = found->title;
    heading.text = found->title;
    r.bandBox(ReportObject::BrowBand, 2).text = kind == 1 ? "单位：万元" : "单位：元";
    DetailGrid& g = *r.detailGrid();
    for (const DefaultField& f : found->fields) {
        const FieldType type = f.type == 'i' ? FieldType::Integer : f.type == 'f' ? FieldType::Float
                               : f.type == 'b' ? FieldType::Boolean : FieldType::String;
        g.recordset().addField(f.name, type)->setFormat(f.mask);
        Column* c = g.addColumn(f.name, f.name, f.name, f.width);
        c->titleCell.alignment = 34;
        c->contentCell.alignment = f.type == 's' ? 33 : 36;
    }
    return writeTemplate(r);
}

// ------------------------------------------------------------------ ReportObject's template members

bool ReportObject::loadTemplateText(std::string_view text, std::string* error) {
    std::string why;
    const bool ok = readTemplate(text, *this, why);
    if (!ok && error) *error = why;
    return ok;
}

void ReportObject::loadTemplateOrDefault(std::string_view text, int kind, std::string& message) {
    message.clear();
    std::string why;
    if (readTemplate(text, *this, why)) return;
    const bool ok = readTemplate(defaultTemplateText(kind), *this, why);
    (void)ok;
    message = "报表模板无法读取：" + why + "\n已改用这种报表的默认模板，请在报表设计器中重新设置格式。";
}

std::string ReportObject::templateText() const { return writeTemplate(*this); }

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
