#include "report/XlsxExport.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>

#include "model/Archive.h"
#include "model/SafeFile.h"
#include "model/Text.h"

namespace report {

namespace {

// Excel's limit of columns on a sheet.
constexpr int kMaxColumns = 16384;
constexpr lxw_row_t kMaxRows = 1048576;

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

    // A format for a style, an alignment code (-1: none), and borders.
    lxw_format* format(const PrintObject& style, int alignment, bool border) {
        const auto key = std::make_tuple(style.fontName, style.fontSize, style.bold != 0, style.italic != 0,
                                         style.underline != 0, style.colour, alignment, border);
        auto it = formats_.find(key);
        if (it != formats_.end()) return it->second;
        lxw_format* f = workbook_add_format(book_);
        format_set_font_name(f, style.fontName.c_str());
        format_set_font_size(f, std::clamp(style.fontSize, 1, 409));
        if (style.bold) format_set_bold(f);
        if (style.italic) format_set_italic(f);
        if (style.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (style.colour) format_set_font_color(f, rgbOf(style.colour));
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (alignment == 0) format_set_align(f, LXW_ALIGN_LEFT);
        else if (alignment == 1) format_set_align(f, LXW_ALIGN_CENTER);
        else if (alignment == 2) format_set_align(f, LXW_ALIGN_RIGHT);
        if (border) format_set_border(f, LXW_BORDER_THIN);
        format_set_text_wrap(f);
        formats_.emplace(key, f);
        return f;
    }

    void text(lxw_row_t row, lxw_col_t col, const std::string& value, lxw_format* f) {
        worksheet_write_string(sheet_, row, col, value.c_str(), f);
        fit(col, value);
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
    std::map<std::tuple<std::string, int, bool, bool, bool, int, int, bool>, lxw_format*> formats_;
    std::map<lxw_col_t, double> widths_;
};

// The header cells of one parent, from a column and header row; returns the next column.
int exportHeaderCells(Report& r, Sheet& sheet, int parentId, int from, int column, int row, int levels, int& budget) {
    for (std::size_t i = static_cast<std::size_t>(from); i < r.columns.size(); ++i) {
        const TableHeader& c = *r.columns[i];
        if (c.parentId != parentId) continue;
        if (--budget < 0) break;
        lxw_format* f = sheet.format(c.caption, c.headerAlignment, true);
        if (c.hasChildren) {
            const int leaves = r.GetColumnLeafCount(c.id);
            if (leaves < 1) continue;
            sheet.merged(static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), static_cast<lxw_row_t>(row),
                         static_cast<lxw_col_t>(column + leaves - 1), c.caption.text, f, false);
            exportHeaderCells(r, sheet, c.id, static_cast<int>(i) + 1, column, row + 1, levels, budget);
            column += leaves;
        } else {
            std::string caption = c.caption.text;
            r.ExpandMacros(caption, nullptr);
            const int depth = r.GetColumnDepth(c.id);
            sheet.merged(static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                         static_cast<lxw_row_t>(row + levels - depth), static_cast<lxw_col_t>(column), caption, f, true);
            ++column;
        }
    }
    return column;
}

}  // namespace

std::string columnLetters(int column) {
    std::string letters;
    while (column > 0) {
        const int rest = (column - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

bool exportToXlsx(Report& r, const std::string& path, std::string& error) {
    r.RebuildLeafColumns();
    const int n = static_cast<int>(r.leafColumns.size());
    if (n < 1) {
        error = "报表没有列，无法导出到电子表格。请先添加列。";
        return false;
    }
    if (n > kMaxColumns) {
        error = "报表的列超过了电子表格能容纳的数目，无法导出。";
        return false;
    }
    const int levels = r.GetHeaderLevels();
    if (r.RowCount() + static_cast<std::size_t>(levels) + 2 > kMaxRows) {
        error = "报表的行超过了电子表格能容纳的数目，无法导出。";
        return false;
    }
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
    sheet.merged(0, 0, 0, static_cast<lxw_col_t>(n - 1), heading, sheet.format(*title, 1, false), false);
    std::string browLeft = r.brow.left.text;
    r.ExpandMacros(browLeft, nullptr);
    if (!browLeft.empty()) sheet.text(1, 0, browLeft, sheet.format(r.brow.left, -1, false));
    std::string browRight = r.brow.right.text;
    r.ExpandMacros(browRight, nullptr);
    if (!browRight.empty()) sheet.text(1, static_cast<lxw_col_t>(n - 1), browRight, sheet.format(r.brow.right, 2, false));

    int budget = static_cast<int>(r.columns.size());
    exportHeaderCells(r, sheet, kRootColumnId, 0, 0, 2, levels, budget);

    const auto firstBodyRow = static_cast<lxw_row_t>(levels + 2);
    for (int i = 0; i < n; ++i) {
        const TableHeader& leaf = *r.leafColumns[static_cast<std::size_t>(i)];
        lxw_format* f = sheet.format(leaf.cellStyle, leaf.bodyAlignment, true);
        for (std::size_t row = 0; row < r.RowCount(); ++row) {
            const std::string text = r.GetCellText(static_cast<int>(row), i);
            sheet.text(firstBodyRow + static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(i), text, f);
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
