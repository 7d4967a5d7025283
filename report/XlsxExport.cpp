#include "report/XlsxExport.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

#include "model/Archive.h"
#include "model/Numbers.h"
#include "model/SafeFile.h"
#include "model/Text.h"

namespace report {

namespace {

// Excel's limit of columns on a sheet.
constexpr int kMaxColumns = 16384;
constexpr lxw_row_t kMaxRows = 1048576;

// The bytes of a number format or a font name that libxlsxwriter keeps: it copies them into
// fields of LXW_FORMAT_FIELD_LEN bytes, its terminating NUL included, and cuts what is
// longer, even inside a character, which leaves a workbook that no longer opens. Longer ones
// are never handed to it.
constexpr std::size_t kFormatFieldKept = LXW_FORMAT_FIELD_LEN - 1;

// A folder of our own for libxlsxwriter's files, removed with all it holds.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumo-xlsx-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Display width of a text in character widths: a Chinese character counts two.
double textWidth(std::string_view text) {
    double widest = 0, line = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = lumo::decodeUtf8(text, pos);
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        line += cp < 0x80 ? 1.0 : 2.0;
    }
    return std::max(widest, line);
}

lxw_color_t rgbOf(int windowsColour) {
    const unsigned c = static_cast<unsigned>(windowsColour);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

class Sheet {
public:
    Sheet(lxw_workbook* book, lxw_worksheet* sheet) : book_(book), sheet_(sheet) {}

    // A format for a style, an alignment code (-1: none), borders and a number format.
    lxw_format* format(const PrintObject& style, int alignment, bool border, const std::string& numberFormat = {}) {
        const auto key = std::make_tuple(style.fontName, style.fontSize, style.bold != 0, style.italic != 0,
                                         style.underline != 0, style.colour, alignment, border, numberFormat);
        auto it = formats_.find(key);
        if (it != formats_.end()) return it->second;
        lxw_format* f = workbook_add_format(book_);
        // A name too long for the library's field: the workbook's default font.
        if (style.fontName.size() <= kFormatFieldKept) format_set_font_name(f, style.fontName.c_str());
        format_set_font_size(f, std::clamp(style.fontSize, 1.0, 409.0));
        if (style.bold) format_set_bold(f);
        if (style.italic) format_set_italic(f);
        if (style.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (style.colour) format_set_font_color(f, rgbOf(style.colour));
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (alignment == 0) format_set_align(f, LXW_ALIGN_LEFT);
        else if (alignment == 1) format_set_align(f, LXW_ALIGN_CENTER);
        else if (alignment == 2) format_set_align(f, LXW_ALIGN_RIGHT);
        if (border) format_set_border(f, LXW_BORDER_THIN);
        if (!numberFormat.empty()) format_set_num_format(f, numberFormat.c_str());
        format_set_text_wrap(f);
        formats_.emplace(key, f);
        return f;
    }

    void text(lxw_row_t row, lxw_col_t col, const std::string& value, lxw_format* f) {
        worksheet_write_string(sheet_, row, col, value.c_str(), f);
        fit(col, value);
    }
    // A number, shown as `printed`.
    void number(lxw_row_t row, lxw_col_t col, double value, const std::string& printed, lxw_format* f) {
        worksheet_write_number(sheet_, row, col, value, f);
        fit(col, printed);
    }
    void merged(lxw_row_t r1, lxw_col_t c1, lxw_row_t r2, lxw_col_t c2, const std::string& value, lxw_format* f,
                bool fitColumn) {
        if (r1 == r2 && c1 == c2) worksheet_write_string(sheet_, r1, c1, value.c_str(), f);
        else worksheet_merge_range(sheet_, r1, c1, r2, c2, value.c_str(), f);
        if (fitColumn && c1 == c2) fit(c1, value);
    }
    void fit(lxw_col_t col, std::string_view value) {
        double& w = widths_[col];
        w = std::max(w, std::min(60.0, textWidth(value) + 2));
    }
    void applyWidths(lxw_format* centred) {
        for (const auto& [col, width] : widths_) worksheet_set_column(sheet_, col, col, std::max(width, 4.0), centred);
    }
    lxw_worksheet* sheet() const { return sheet_; }

private:
    lxw_workbook* book_;
    lxw_worksheet* sheet_;
    std::map<std::tuple<std::string, int, bool, bool, bool, int, int, bool, std::string>, lxw_format*> formats_;
    std::map<lxw_col_t, double> widths_;
};

// The header cells from `firstRow`, as the page lays them out: a group across the sheet
// columns of its leaves, a leaf across its own (`spans`, from `starts`) and down to the last
// header row.
void exportHeaderCells(Report& r, const ColumnLayout& layout, Sheet& sheet, int firstRow, const std::vector<int>& spans,
                       const std::vector<int>& starts) {
    const auto lastRow = static_cast<lxw_row_t>(firstRow + std::max(layout.levels, 1) - 1);
    for (const ColumnLayout::Shown& shown : layout.shown) {
        const auto at = static_cast<std::size_t>(shown.position);
        const auto first = static_cast<std::size_t>(shown.firstLeaf);
        if (first >= starts.size()) continue;
        const TableHeader& c = *r.columns[at];
        lxw_format* f = sheet.format(c.caption, c.headerAlignment, true);
        const auto row = static_cast<lxw_row_t>(firstRow + shown.depth - 1);
        const auto column = static_cast<lxw_col_t>(starts[first]);
        if (c.hasChildren) {
            const int leaves = layout.leafCount[at];
            if (leaves < 1) continue;
            const std::size_t last = std::min(first + static_cast<std::size_t>(leaves) - 1, starts.size() - 1);
            const auto end = static_cast<lxw_col_t>(starts[last] + spans[last] - 1);
            sheet.merged(row, column, row, end, c.caption.text, f, false);
        } else {
            const int span = spans[first];
            std::string caption = c.caption.text;
            r.ExpandMacros(caption, nullptr);
            sheet.merged(row, column, std::max(row, lastRow), static_cast<lxw_col_t>(starts[first] + span - 1), caption, f,
                         span == 1);
        }
    }
}

// A text as a literal of a number format: in quotes, a quote of its own outside them.
std::string formatLiteral(std::string_view text) {
    if (text.empty()) return {};
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += "\"\\\"\"";
        else out += c;
    }
    return out + "\"";
}

}  // namespace

std::optional<SpreadsheetNumber> spreadsheetNumber(std::string_view mask, std::string_view printed) {
    std::string_view prefix, suffix;
    std::size_t zeros = 1;  // the integer digits always shown
    bool grouping = false;
    if (!mask.empty()) {
        const std::size_t first = mask.find_first_of("#0,.");
        if (first == std::string_view::npos) return std::nullopt;
        const std::size_t last = mask.find_last_of("#0,.");
        prefix = mask.substr(0, first);
        suffix = mask.substr(last + 1);
        const std::string_view pattern = mask.substr(first, last - first + 1);
        const std::string_view wholeMask = pattern.substr(0, pattern.find('.'));
        zeros = std::min<std::size_t>(static_cast<std::size_t>(std::count(wholeMask.begin(), wholeMask.end(), '0')), 15);
        grouping = wholeMask.find(',') != std::string_view::npos;
    }
    std::string_view shown = printed;
    if (shown.size() >= prefix.size() + suffix.size() && shown.substr(0, prefix.size()) == prefix &&
        shown.substr(shown.size() - suffix.size()) == suffix)
        shown = shown.substr(prefix.size(), shown.size() - prefix.size() - suffix.size());
    std::string digits;
    for (char c : shown)
        if (c != ',') digits += c;
    if (!lumo::startsWithNumber(digits)) return std::nullopt;
    SpreadsheetNumber number;
    number.value = lumo::parseDouble(digits);
    if (!std::isfinite(number.value)) return std::nullopt;
    if (number.value == 0) number.value = 0;  // no "-0"
    // The decimals as printed: a mask's optional places ("0.###") print only those the value
    // needs, so the printed text tells how many this number shows.
    std::size_t decimals = 0;
    if (const std::size_t point = digits.find('.'); point != std::string::npos)
        while (point + 1 + decimals < digits.size() && std::isdigit(static_cast<unsigned char>(digits[point + 1 + decimals])))
            ++decimals;
    // The integer part as the page prints it: padded with zeros to the mask's zeros, and a
    // number with decimals keeps its 0 before the point ("#.##" prints 0.48 as "0.48", which
    // "#.00" would show as ".48"). Grouped, one comma among the places groups them all.
    if (decimals > 0) zeros = std::max<std::size_t>(zeros, 1);
    std::string format;
    if (!grouping) {
        format = zeros > 0 ? std::string(zeros, '0') : "#";
    } else {
        format = std::string(std::max<std::size_t>(zeros, 4), '#');
        std::fill(format.end() - static_cast<std::ptrdiff_t>(zeros), format.end(), '0');
        format.insert(format.end() - 3, ',');
    }
    if (decimals > 0) format += "." + std::string(std::min<std::size_t>(decimals, 15), '0');
    const std::string before = formatLiteral(prefix), after = formatLiteral(suffix);
    // The report prints a minus after the text before the number ("¥-5"); a spreadsheet puts
    // it first unless the format has a section of its own for negative numbers.
    number.format = prefix.empty() ? format + after : before + format + after + ";" + before + "-" + format + after;
    // Text around the number too long for the library's field (a few dozen Chinese
    // characters, twice over with the section for negative numbers): the number alone, with
    // its decimals and grouping, rather than a format cut short.
    if (number.format.size() > kFormatFieldKept) number.format = format;
    return number;
}

std::string columnLetters(int column) {
    std::string letters;
    while (column > 0) {
        const int rest = (column - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

namespace {

// How a report's columns lie on the sheet, or why it cannot go to one.
struct SheetPlan {
    ColumnLayout layout;
    std::vector<int> spans, starts;  // the sheet columns of each leaf, and where each starts
    int columns = 0;
    std::string refusal;
};

SheetPlan planSheet(Report& r) {
    SheetPlan plan;
    // A text body (编制说明) has no table for a sheet to hold; its pages go to a PDF.
    if (!r.richBody.empty()) {
        plan.refusal = "这张报表是文字说明，没有表格，无法导出到电子表格。请用“导出PDF”。";
        return plan;
    }
    plan.layout = r.LayoutColumns();
    r.RebuildLeafColumns(plan.layout);
    const int n = static_cast<int>(r.leafColumns.size());
    if (n < 1) {
        plan.refusal = "报表没有列，无法导出到电子表格。请先添加列。";
        return plan;
    }
    const CellSource* cells = r.cellSource();
    plan.spans.assign(static_cast<std::size_t>(n), 1);
    plan.starts.assign(static_cast<std::size_t>(n), 0);
    long long sheetColumns = 0;
    for (std::size_t i = 0; i < plan.spans.size(); ++i) {
        if (cells) plan.spans[i] = static_cast<int>(std::clamp<std::size_t>(cells->valueCount(i), 1, kMaxColumns));
        plan.starts[i] = static_cast<int>(std::min<long long>(sheetColumns, kMaxColumns));
        sheetColumns += plan.spans[i];
    }
    if (sheetColumns > kMaxColumns) {
        plan.refusal = "报表的列超过了电子表格能容纳的数目，无法导出。";
        return plan;
    }
    plan.columns = static_cast<int>(sheetColumns);
    if (r.RowCount() + static_cast<std::size_t>(plan.layout.levels) + 2 > kMaxRows)
        plan.refusal = "报表的行超过了电子表格能容纳的数目，无法导出。";
    return plan;
}

}  // namespace

std::string xlsxExportRefusal(Report& report) { return planSheet(report).refusal; }

bool exportToXlsx(Report& r, const std::string& path, std::string& error) {
    SheetPlan plan = planSheet(r);
    if (!plan.refusal.empty()) {
        error = plan.refusal;
        return false;
    }
    // The writer prints the workbook's numbers (values, widths, margins) with the C
    // library's functions, which follow the locale: a decimal comma makes a broken workbook.
    const lumo::ClassicNumbersScope classicNumbers;
    const ColumnLayout& layout = plan.layout;
    const int n = static_cast<int>(r.leafColumns.size());
    const CellSource* cells = r.cellSource();
    const std::vector<int>& spans = plan.spans;
    const std::vector<int>& starts = plan.starts;
    const int m = plan.columns;
    const int levels = layout.levels;
    ScratchFolder scratch;
    if (!scratch.ok()) {
        error = "无法创建临时文件夹，请检查临时文件夹的空间和权限。";
        return false;
    }
    const std::string temp = scratch.path() + "/report.xlsx";
    lxw_workbook_options options{};
    options.constant_memory = 0;
    options.tmpdir = const_cast<char*>(scratch.path().c_str());
    lxw_workbook* book = workbook_new_opt(temp.c_str(), &options);
    if (!book) {
        error = "无法创建电子表格。";
        return false;
    }
    Sheet sheet(book, workbook_add_worksheet(book, nullptr));
    lxw_worksheet* ws = sheet.sheet();

    // The title: the title band's centre text, or the text the designer placed in the band.
    const PrintObject* title = &r.title.centre;
    for (const PlacedBox& box : r.title.placed)
        if (title->text.empty() && box.kind == PlacedBox::Text && !box.style.text.empty()) title = &box.style;
    std::string heading = title->text;
    r.ExpandMacros(heading, nullptr);
    sheet.merged(0, 0, 0, static_cast<lxw_col_t>(m - 1), heading, sheet.format(*title, 1, false), false);
    std::string browLeft = r.brow.left.text;
    r.ExpandMacros(browLeft, nullptr);
    if (!browLeft.empty()) sheet.text(1, 0, browLeft, sheet.format(r.brow.left, -1, false));
    std::string browRight = r.brow.right.text;
    r.ExpandMacros(browRight, nullptr);
    if (!browRight.empty()) sheet.text(1, static_cast<lxw_col_t>(m - 1), browRight, sheet.format(r.brow.right, 2, false));

    exportHeaderCells(r, layout, sheet, 2, spans, starts);

    const auto firstBodyRow = static_cast<lxw_row_t>(levels + 2);
    for (int i = 0; i < n; ++i) {
        const auto leafIndex = static_cast<std::size_t>(i);
        const TableHeader& leaf = *r.leafColumns[leafIndex];
        lxw_format* textFormat = sheet.format(leaf.cellStyle, leaf.bodyAlignment, true);
        for (std::size_t row = 0; row < r.RowCount(); ++row) {
            const auto sheetRow = firstBodyRow + static_cast<lxw_row_t>(row);
            if (!cells) {
                sheet.text(sheetRow, static_cast<lxw_col_t>(starts[leafIndex]), r.GetCellText(static_cast<int>(row), i),
                           textFormat);
                continue;
            }
            for (int part = 0; part < spans[leafIndex]; ++part) {
                const auto col = static_cast<lxw_col_t>(starts[leafIndex] + part);
                const CellValue cell = cells->cellValue(row, leafIndex, static_cast<std::size_t>(part));
                const auto number = cell.isNumber ? spreadsheetNumber(cell.mask, cell.text) : std::nullopt;
                if (number)
                    sheet.number(sheetRow, col, number->value, cell.text,
                                 sheet.format(leaf.cellStyle, leaf.bodyAlignment, true, number->format));
                else
                    sheet.text(sheetRow, col, cell.text, textFormat);
            }
        }
    }

    lxw_format* centred = workbook_add_format(book);
    format_set_align(centred, LXW_ALIGN_CENTER);
    format_set_align(centred, LXW_ALIGN_VERTICAL_CENTER);
    sheet.applyWidths(centred);
    worksheet_set_landscape(ws);
    worksheet_set_paper(ws, 9);  // A4
    worksheet_repeat_rows(ws, 0, static_cast<lxw_row_t>(levels + 1));
    worksheet_center_horizontally(ws);
    worksheet_center_vertically(ws);

    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        error = std::string("无法写出电子表格：") + lxw_strerror(closed);
        return false;
    }
    try {
        lumo::writeFileSafely(path, lumo::readFileBytes(temp));
    } catch (const lumo::FileError& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace report
