// Page rendering of a Report: the metrics of a job, then each page in a fixed order: title
// and brow bands, column header, body, outer frame, footer band, page header and footer.
#include <algorithm>
#include <climits>

#include "model/Text.h"
#include "report/Report.h"

namespace report {

namespace {

// MulDiv: a * b / c rounded to the nearest, halves away from zero, as the device
// conversions of lengths and font sizes do.
int mulDiv(long long a, long long b, long long c) {
    if (c == 0) return 0;
    long long n = a * b;
    long long q = (n >= 0 ? n + c / 2 : n - c / 2) / c;
    return static_cast<int>(std::clamp<long long>(q, INT_MIN / 4, INT_MAX / 4));
}

constexpr unsigned kSingleLine = TextFlags::SingleLine | TextFlags::VCenter | TextFlags::ExternalLeading;
constexpr unsigned kWrapped = TextFlags::WordBreak | TextFlags::ExternalLeading;

bool hasLineBreak(std::string_view text) { return text.find('\n') != std::string_view::npos; }

}  // namespace

int Report::MmToDeviceX(const ReportCanvas& dc, int mm) { return mulDiv(static_cast<long long>(mm) * 100, dc.dpiX(), 2540); }
int Report::MmToDeviceY(const ReportCanvas& dc, int mm) { return mulDiv(static_cast<long long>(mm) * 100, dc.dpiY(), 2540); }
int Report::HundredthsToDeviceX(const ReportCanvas& dc, int hundredths) { return mulDiv(hundredths, dc.dpiX(), 2540); }
int Report::HundredthsToDeviceY(const ReportCanvas& dc, int hundredths) { return mulDiv(hundredths, dc.dpiY(), 2540); }

DeviceFont Report::MakeFont(const ReportCanvas& dc, const PrintObject& style) {
    DeviceFont f;
    f.face = style.fontName;
    f.height = std::max(1, mulDiv(std::clamp(style.fontSize, 1, 1638), dc.dpiY(), 72));
    f.weight = style.bold ? 700 : 400;
    f.italic = style.italic != 0;
    f.underline = style.underline != 0;
    return f;
}

Rect Report::ApplyMargins(const ReportCanvas& dc, Rect rect) const {
    rect.left += MmToDeviceX(dc, leftMargin);
    rect.top += MmToDeviceY(dc, topMargin);
    rect.right -= MmToDeviceX(dc, rightMargin);
    rect.bottom -= MmToDeviceY(dc, bottomMargin);
    return rect;
}

void Report::BeginPrinting(ReportCanvas& dc, PrintInfo& info) {
    info.drawRect = Rect{0, 0, dc.pageWidth(), dc.pageHeight()};
    Rect area = ApplyMargins(dc, info.drawRect);
    int available = area.height() - MmToDeviceY(dc, titleSpacing) - MmToDeviceY(dc, browSpacing) -
                    MmToDeviceY(dc, headerSpacing) - MmToDeviceY(dc, footerSpacing) -
                    MmToDeviceY(dc, bottomReserve);
    Rect scratch = area;
    available -= DrawTitle(dc, &info, scratch, true);
    available -= DrawBrow(dc, &info, scratch, true);
    available -= DrawFooter(dc, &info, scratch, true);
    headerLevels = GetHeaderLevels();
    available -= headerLevels * MmToDeviceY(dc, headerRowHeight);
    // A row height of zero (a damaged or hand-made layout) would divide by zero, and a page
    // too small for one row would print nothing: every page holds at least one row.
    bodyRowHeightDevice = std::max(1, MmToDeviceY(dc, bodyRowHeight));
    rowsPerPage = std::max(1, available / bodyRowHeightDevice);
    info.maxPage = pageCountFor(RowCount(), rowsPerPage);
    RebuildLeafColumns();
    if (!richBody.empty()) info.maxPage = layoutRichBody(dc, area.width(), std::max(1, available));
}

// Breaks the rich body into lines of at most `width` and the lines into pages of at most
// `height`; returns the page count. A line breaks between any two characters (Chinese text
// has no spaces), preferring the last space when a Latin word would be cut.
int Report::layoutRichBody(ReportCanvas& dc, int width, int height) {
    richLines_.clear();
    richPageStarts_.assign(1, 0);
    width = std::max(1, width);
    for (const RichParagraph& p : richBody) {
        RichLine line;
        line.alignment = p.alignment;
        auto finish = [&] {
            if (line.height == 0) line.height = MakeFont(dc, p.runs.empty() ? PrintObject() : p.runs.front().style).height;
            line.height = line.height * 5 / 4;  // line spacing
            richLines_.push_back(std::move(line));
            line = RichLine();
            line.alignment = p.alignment;
        };
        for (const RichParagraph::Run& run : p.runs) {
            std::string text = run.text;
            ExpandMacros(text, nullptr);
            const DeviceFont font = MakeFont(dc, run.style);
            RichLine::Piece piece{std::string(), font, run.style.colour, 0};
            for (std::size_t pos = 0; pos < text.size();) {
                const std::size_t from = pos;
                lumo::decodeUtf8(text, pos);
                const std::string_view ch(text.data() + from, pos - from);
                if (ch == "\n") {
                    if (!piece.text.empty()) line.pieces.push_back(piece), line.width += piece.width;
                    piece.text.clear(), piece.width = 0;
                    finish();
                    continue;
                }
                const int w = dc.measure(font, ch).cx;
                if (line.width + piece.width + w > width && (line.width + piece.width) > 0) {
                    // Carry a Latin word over to the next line when it started on this one.
                    std::string carry;
                    const std::size_t space = piece.text.rfind(' ');
                    if (ch != " " && static_cast<unsigned char>(ch[0]) < 0x80 && space != std::string::npos &&
                        space + 1 < piece.text.size() &&
                        std::all_of(piece.text.begin() + static_cast<std::ptrdiff_t>(space) + 1, piece.text.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != ' '; })) {
                        carry = piece.text.substr(space + 1);
                        piece.text.erase(space + 1);
                        piece.width = dc.measure(font, piece.text).cx;
                    }
                    if (!piece.text.empty()) line.pieces.push_back(piece), line.width += piece.width;
                    line.height = std::max(line.height, font.height);
                    finish();
                    piece.text = carry;
                    piece.width = carry.empty() ? 0 : dc.measure(font, carry).cx;
                }
                piece.text.append(ch);
                piece.width += w;
                line.height = std::max(line.height, font.height);
            }
            if (!piece.text.empty()) line.pieces.push_back(piece), line.width += piece.width;
        }
        finish();
    }
    int used = 0;
    for (std::size_t i = 0; i < richLines_.size(); ++i) {
        if (used > 0 && used + richLines_[i].height > height) {
            richPageStarts_.push_back(i);
            used = 0;
        }
        used += richLines_[i].height;
    }
    return static_cast<int>(richPageStarts_.size());
}

void Report::drawRichBody(ReportCanvas& dc, const PrintInfo& info, const Rect& area) {
    const std::size_t page = static_cast<std::size_t>(std::max(1, info.currentPage) - 1);
    if (page >= richPageStarts_.size()) return;
    const std::size_t end = page + 1 < richPageStarts_.size() ? richPageStarts_[page + 1] : richLines_.size();
    int y = area.top;
    for (std::size_t i = richPageStarts_[page]; i < end; ++i) {
        const RichLine& line = richLines_[i];
        int x = area.left;
        if (line.alignment == 1) x += (area.width() - line.width) / 2;
        else if (line.alignment == 2) x += area.width() - line.width;
        for (const RichLine::Piece& p : line.pieces) {
            dc.drawText(p.font, p.colour, Rect{x, y, x + p.width + p.font.height, y + line.height}, p.text,
                        TextFlags::SingleLine | TextFlags::Bottom | TextFlags::ExternalLeading);
            x += p.width;
        }
        y += line.height;
    }
}

int Report::drawBand(ReportCanvas& dc, const PrintInfo* info, Rect& area, bool measureOnly, const Band& band,
                     int bandId, int spacing, int styleOn, const PrintObject& style) {
    area.top += MmToDeviceY(dc, spacing);
    const PrintObject* texts[3] = {&band.left, &band.centre, &band.right};
    std::string expanded[3];
    DeviceFont fonts[3];
    int colours[3] = {0, 0, 0};
    int widths[3] = {0, 0, 0};
    int height = 0;
    for (int i = 0; i < 3; ++i) {
        if (texts[i]->text.empty()) continue;
        expanded[i] = texts[i]->text;
        ExpandMacros(expanded[i], info);
        const PrintObject& s = styleOn ? style : *texts[i];
        fonts[i] = MakeFont(dc, s);
        colours[i] = s.colour;
        const TextExtent extent = dc.measure(fonts[i], expanded[i]);
        widths[i] = extent.cx;
        height = std::max(height, extent.cy);
    }
    if (!band.placed.empty()) height = std::max(height, placedHeight(dc, info, band.placed));
    const Rect bandRect{area.left, area.top, area.right, area.top + height};
    area.top += height;
    if (!measureOnly) {
        const unsigned align[3] = {TextFlags::Left, TextFlags::Center, TextFlags::Right};
        for (int i = 0; i < 3; ++i)
            if (!texts[i]->text.empty())
                dc.drawText(fonts[i], colours[i], bandRect, expanded[i], kSingleLine | align[i]);
        if (probe_) {
            probe_->bandArea(bandId, bandRect);
            for (int i = 0; i < 3; ++i) {
                if (texts[i]->text.empty()) continue;
                const int left = i == 0 ? bandRect.left
                                 : i == 1 ? (bandRect.left + bandRect.right - widths[i]) / 2
                                          : bandRect.right - widths[i];
                probe_->bandBox(bandId, i, Rect{left, bandRect.top, left + widths[i], bandRect.bottom});
            }
        }
        drawPlaced(dc, info, band.placed, bandId, Point{bandRect.left, bandRect.top});
    }
    return height;
}

int Report::DrawTitle(ReportCanvas& dc, const PrintInfo* info, Rect& area, bool measureOnly) {
    return drawBand(dc, info, area, measureOnly, title, 0, titleSpacing, titleStyleOn, titleStyle);
}
int Report::DrawBrow(ReportCanvas& dc, const PrintInfo* info, Rect& area, bool measureOnly) {
    return drawBand(dc, info, area, measureOnly, brow, 1, browSpacing, browStyleOn, browStyle);
}
int Report::DrawFooter(ReportCanvas& dc, const PrintInfo* info, Rect& area, bool measureOnly) {
    return drawBand(dc, info, area, measureOnly, footer, 2, footerSpacing, footerStyleOn, footerStyle);
}

void Report::DrawHeader(ReportCanvas& dc, Rect& area) {
    area.top += MmToDeviceY(dc, headerSpacing);
    const int levels = GetHeaderLevels();
    headerLevels = levels;
    headerRowHeightDevice = MmToDeviceY(dc, headerRowHeight);
    const int totalUnits = GetTotalWidthUnits();
    unitWidth = totalUnits > 0 ? area.width() / totalUnits : 0;
    cursorLeft = cursorRight = area.left;
    cursorTop = cursorBottom = area.top;
    const Point frame[3] = {{area.left, area.top + levels * headerRowHeightDevice},
                            {area.left, area.top},
                            {area.left + totalUnits * unitWidth, area.top}};
    dc.polyline(gridLineWidth, lineColour, frame, 3);
    int budget = static_cast<int>(columns.size());
    DrawHeaderCells(dc, kRootColumnId, 0, levels, headerRowHeightDevice, budget);
    area.top += levels * headerRowHeightDevice;
}

void Report::DrawHeaderCells(ReportCanvas& dc, int parentId, int fromPosition, int levels, int rowHeight,
                             int& budget) {
    for (std::size_t i = static_cast<std::size_t>(std::max(fromPosition, 0)); i < columns.size(); ++i) {
        const TableHeader& c = *columns[i];
        if (c.parentId != parentId) continue;
        if (--budget < 0) return;  // a damaged tree: see sumWidthUnits
        const PrintObject& style = headerStyleOn ? headerStyle : c.caption;
        const DeviceFont font = MakeFont(dc, style);
        if (c.hasChildren) {
            cursorRight += GetColumnWidthUnits(c.id) * unitWidth;
            cursorBottom += rowHeight;
        } else {
            cursorRight += LayoutWidthUnits(c) * unitWidth;
            cursorBottom += rowHeight * (levels - GetColumnDepth(c.id) + 1);
        }
        const Rect cell{cursorLeft, cursorTop, cursorRight, cursorBottom};
        if (probe_) probe_->headerCell(c, cell);
        if (cell.width() > 0) {
            if (c.headerBackground != kWhite)
                dc.fillRect(Rect{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1}, c.headerBackground);
            const Point edges[3] = {{cell.left, cell.bottom}, {cell.right, cell.bottom}, {cell.right, cell.top}};
            dc.polyline(gridLineWidth, lineColour, edges, 3);
            const unsigned align = alignmentFlags(c.headerAlignment);
            const TextExtent ext = dc.measure(font, c.caption.text);
            if (ext.cx > cell.width()) {
                const int textTop = cell.top + cell.height() / 2 - (ext.cx / cell.width()) * ext.cy;
                const Rect r = textTop > cell.top ? Rect{cell.left, textTop, cell.right, cell.bottom} : cell;
                dc.drawText(font, style.colour, r, c.caption.text, kWrapped | align);
            } else {
                dc.drawText(font, style.colour, cell, c.caption.text, kSingleLine | align);
            }
        }
        if (c.hasChildren) {
            const int savedRight = cursorRight, savedTop = cursorTop;
            cursorTop = cursorBottom;
            cursorRight = cursorLeft;
            DrawHeaderCells(dc, c.id, static_cast<int>(i) + 1, levels, rowHeight, budget);
            cursorLeft = cursorRight = savedRight;
            cursorTop = cursorBottom = savedTop;
        } else {
            cursorLeft = cursorRight;
            cursorBottom = cursorTop;
        }
    }
}

void Report::drawBody(ReportCanvas& dc, const PrintInfo& info, const Rect& area, int bodyTop) {
    const int rowHeight = bodyRowHeightDevice;
    const long long firstRow = static_cast<long long>(info.currentPage - 1) * rowsPerPage;
    const long long rows = static_cast<long long>(RowCount());
    int x = area.left;
    for (std::size_t col = 0; col < leafColumns.size(); ++col) {
        const TableHeader& leaf = *leafColumns[col];
        const int w = LayoutWidthUnits(leaf) * unitWidth;
        const PrintObject& style = bodyStyleOn ? bodyStyle : leaf.cellStyle;
        const unsigned align = alignmentFlags(leaf.bodyAlignment);
        const DeviceFont font = MakeFont(dc, style);
        if (leaf.bodyBackground != kWhite)
            dc.fillRect(Rect{x + 1, bodyTop + 1, x + w - 1, bodyTop + rowsPerPage * rowHeight - 1}, leaf.bodyBackground);
        int y = bodyTop;
        for (int k = 0; k < rowsPerPage; ++k) {
            const long long j = firstRow + k;
            const bool hasRow = j >= 0 && j < rows;
            if (hasRow) {
                const std::string text = GetCellText(static_cast<int>(j), static_cast<int>(col));
                if (!text.empty()) {
                    const Rect cell{x, y, x + w, y + rowHeight};
                    if (hasLineBreak(text) || dc.measure(font, text).cx > w)
                        dc.drawText(font, style.colour, cell, text, kWrapped | align);
                    else
                        dc.drawText(font, style.colour, Rect{x + 5, y, x + w - 5, y + rowHeight}, text,
                                    kSingleLine | align);
                }
            }
            if (hasRow || emptyRowLines) {
                const Point edges[3] = {{x, y + rowHeight}, {x + w, y + rowHeight}, {x + w, y}};
                dc.polyline(gridLineWidth, lineColour, edges, 3);
            }
            y += rowHeight;
        }
        x += w;
    }
}

void Report::DrawPage(ReportCanvas& dc, const PrintInfo& info) {
    Rect area = ApplyMargins(dc, info.drawRect);
    const int totalUnits = GetTotalWidthUnits();
    unitWidth = totalUnits > 0 ? area.width() / totalUnits : 0;
    // A table's bands span the table; a text body has no columns, and its bands span the page.
    if (richBody.empty()) area.right = area.left + unitWidth * totalUnits;
    if (leafColumns.empty() && totalUnits > 0) RebuildLeafColumns();
    if (bodyRowHeightDevice < 1) bodyRowHeightDevice = std::max(1, MmToDeviceY(dc, bodyRowHeight));
    if (rowsPerPage < 1) rowsPerPage = 1;

    DrawTitle(dc, &info, area, false);
    DrawBrow(dc, &info, area, false);
    if (!richBody.empty()) {
        // A text body: no header, grid or frame.
        area.top += MmToDeviceY(dc, headerSpacing);
        Rect textArea = ApplyMargins(dc, info.drawRect);
        textArea.top = area.top;
        drawRichBody(dc, info, textArea);
        DrawPageHeader(dc, info, textArea.right);
        DrawPageFooter(dc, info, textArea.right);
        return;
    }
    const int frameTop = area.top + MmToDeviceY(dc, headerSpacing);
    DrawHeader(dc, area);
    const int bodyTop = area.top;
    drawBody(dc, info, area, bodyTop);
    area.top = bodyTop + rowsPerPage * bodyRowHeightDevice;

    const Point frame[5] = {{area.left, frameTop}, {area.left, area.top}, {area.right, area.top},
                            {area.right, frameTop}, {area.left, frameTop}};
    dc.polyline(thickFrame ? frameWidth : gridLineWidth, lineColour, frame, 5);

    DrawFooter(dc, &info, area, false);
    DrawPageHeader(dc, info, area.right);
    DrawPageFooter(dc, info, area.right);
}

void Report::drawPageBand(ReportCanvas& dc, const PrintInfo& info, int tableRight, const PageBand& band, bool header) {
    if (!band.shown) return;
    const int left = MmToDeviceX(dc, leftMargin);
    const int top = MmToDeviceY(dc, topMargin);
    const int right = MmToDeviceX(dc, rightMargin);
    const int bottom = MmToDeviceY(dc, bottomMargin);
    const int rightEdge = band.tableWidth ? tableRight : info.drawRect.right - right;
    Rect area = header ? Rect{left, 0, rightEdge, top}
                       : Rect{left, info.drawRect.bottom - bottom, rightEdge, info.drawRect.bottom};
    if (band.separatorLine && band.lineWidth > 0) {
        const int y = header ? top : area.top;
        dc.line(band.lineWidth, band.lineColour, Point{left, y}, Point{rightEdge, y});
        if (!header) area.top += band.lineWidth / 2 + 3;
    }
    const unsigned vertical = header ? TextFlags::Bottom : TextFlags::Top;
    const PrintObject* texts[3] = {&band.left, &band.centre, &band.right};
    const unsigned align[3] = {TextFlags::Left, TextFlags::Center, TextFlags::Right};
    const int bandId = header ? 3 : 4;
    if (probe_) probe_->bandArea(bandId, area);
    for (int i = 0; i < 3; ++i) {
        if (texts[i]->text.empty()) continue;
        std::string text = texts[i]->text;
        ExpandMacros(text, &info);
        const DeviceFont font = MakeFont(dc, *texts[i]);
        dc.drawText(font, texts[i]->colour, area, text,
                    TextFlags::SingleLine | TextFlags::ExternalLeading | vertical | align[i]);
        if (probe_) {
            const TextExtent extent = dc.measure(font, text);
            const int x = i == 0 ? area.left : i == 1 ? (area.left + area.right - extent.cx) / 2 : area.right - extent.cx;
            const int y = header ? area.bottom - extent.cy : area.top;
            probe_->bandBox(bandId, i, Rect{x, y, x + extent.cx, y + extent.cy});
        }
    }
    drawPlaced(dc, &info, band.placed, bandId, Point{area.left, area.top});
}

void Report::DrawPageHeader(ReportCanvas& dc, const PrintInfo& info, int tableRight) {
    drawPageBand(dc, info, tableRight, pageHeader, true);
}
void Report::DrawPageFooter(ReportCanvas& dc, const PrintInfo& info, int tableRight) {
    drawPageBand(dc, info, tableRight, pageFooter, false);
}

}  // namespace report
