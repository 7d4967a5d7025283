// Page rendering of a Report: the metrics of a job, then each page in a fixed order: title
// and brow bands, column header, body, outer frame, footer band, page header and footer.
//
// Every value of a layout may come from a file or the layout editor unchecked: lengths are
// held to the page, and what is added or multiplied is worked in 64 bits and held to
// kLimit, so no layout overflows and none visits more rows on a page than the page has
// device units.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "model/Text.h"
#include "report/Report.h"

namespace report {

namespace {

// The farthest a position or length of a page goes from the origin, in device units (about
// 22 m at 600 dpi): sums and products of such values fit in 64 bits, and the result of a
// sum held to it fits in an int.
constexpr long long kLimit = INT_MAX / 4;

int held(long long v) { return static_cast<int>(std::clamp(v, -kLimit, kLimit)); }

// MulDiv: a * b / c rounded to the nearest, halves away from zero, as the device
// conversions of lengths and font sizes do.
int mulDiv(long long a, long long b, long long c) {
    if (c == 0) return 0;
    long long n = a * b;
    long long q = (n >= 0 ? n + c / 2 : n - c / 2) / c;
    return held(q);
}

// A length of the layout held to [0, page]: a spacing or height from a file can neither
// take back room nor push the table off the page.
int onPage(int length, int page) { return std::clamp(length, 0, std::max(0, page)); }

// The inner padding of a cell, in hundredths of a millimetre: texts keep clear of the grid
// lines and of the next column's text.
constexpr int kPaddingX = 60;
constexpr int kPaddingY = 40;

// The rows BeginPaging measures before it leaves the rest of the page breaks for later: a
// few pages of rows, so that a short report is broken whole at once.
constexpr std::size_t kRowsBrokenAtOnce = 1000;

constexpr unsigned kSingleLine = TextFlags::SingleLine | TextFlags::VCenter | TextFlags::ExternalLeading;

// A cell's padding, no more than leaves it one device unit inside.
int padding(int wanted, int extent) { return std::clamp(wanted, 0, std::max(0, (extent - 1) / 2)); }

Rect innerRect(const Rect& cell, int padX, int padY) {
    const int x = padding(padX, cell.width()), y = padding(padY, cell.height());
    return Rect{cell.left + x, cell.top + y, cell.right - x, cell.bottom - y};
}

}  // namespace

int Report::MmToDeviceX(const ReportCanvas& dc, int mm) { return mulDiv(static_cast<long long>(mm) * 100, dc.dpiX(), 2540); }
int Report::MmToDeviceY(const ReportCanvas& dc, int mm) { return mulDiv(static_cast<long long>(mm) * 100, dc.dpiY(), 2540); }
int Report::HundredthsToDeviceX(const ReportCanvas& dc, int hundredths) { return mulDiv(hundredths, dc.dpiX(), 2540); }
int Report::HundredthsToDeviceY(const ReportCanvas& dc, int hundredths) { return mulDiv(hundredths, dc.dpiY(), 2540); }

DeviceFont Report::MakeFont(const ReportCanvas& dc, const PrintObject& style) {
    DeviceFont f;
    f.face = style.fontName;
    // Sizes with a decimal (10.5 points) keep it: rounded as mulDiv rounds whole points.
    f.height = std::max(1, static_cast<int>(std::lround(std::clamp(style.fontSize, 1.0, 1638.0) * dc.dpiY() / 72)));
    f.weight = style.bold ? 700 : 400;
    f.italic = style.italic != 0;
    f.underline = style.underline != 0;
    return f;
}

Rect Report::ApplyMargins(const ReportCanvas& dc, Rect rect) const {
    rect.left = held(static_cast<long long>(rect.left) + MmToDeviceX(dc, leftMargin));
    rect.top = held(static_cast<long long>(rect.top) + MmToDeviceY(dc, topMargin));
    rect.right = held(static_cast<long long>(rect.right) - MmToDeviceX(dc, rightMargin));
    rect.bottom = held(static_cast<long long>(rect.bottom) - MmToDeviceY(dc, bottomMargin));
    return rect;
}

void Report::BeginPrinting(ReportCanvas& dc, PrintInfo& info) {
    BeginPaging(dc, info);
    if (AllPagesBroken()) return;
    BreakPages(dc, SIZE_MAX, SIZE_MAX);
    info.maxPage = static_cast<int>(std::min<std::size_t>(pageStarts_.size(), INT_MAX));
}

void Report::BeginPaging(ReportCanvas& dc, PrintInfo& info) {
    info.drawRect = Rect{0, 0, dc.pageWidth(), dc.pageHeight()};
    const Rect area = ApplyMargins(dc, info.drawRect);
    const int page = std::max(1, area.height());
    long long available = area.height();
    for (int spacing : {titleSpacing, browSpacing, headerSpacing, footerSpacing, bottomReserve})
        available -= onPage(MmToDeviceY(dc, spacing), page);
    Rect scratch = area;
    available -= DrawTitle(dc, &info, scratch, true);
    available -= DrawBrow(dc, &info, scratch, true);
    available -= DrawFooter(dc, &info, scratch, true);
    const ColumnLayout layout = LayoutColumns();
    headerLevels = layout.levels;
    unitWidth = layout.totalWidthUnits > 0 ? std::max(0, area.width()) / layout.totalWidthUnits : 0;
    int headerHeight = 0;
    HeaderCells(dc, layout, area.left, area.top, headerHeight);
    available -= headerHeight;
    // A row of no height (a damaged or hand-made layout) would divide by zero, and a page
    // too small for one row would print nothing: a row is at least one device unit high and
    // every page holds at least one row; rows of one unit fill a page with as many rows as
    // it has units, no more.
    bodyRowHeightDevice = std::clamp(MmToDeviceY(dc, bodyRowHeight), 1, page);
    rowsPerPage = static_cast<int>(std::clamp<long long>(available / bodyRowHeightDevice, 1, page));
    RebuildLeafColumns(layout);
    pageStarts_.assign(1, 0);
    breaker_.reset();
    if (!richBody.empty()) {
        info.maxPage = layoutRichBody(dc, std::max(1, area.width()), static_cast<int>(std::clamp<long long>(available, 1, page)));
        return;
    }
    // A short body is broken whole at once; of a long one, the first page.
    breaker_ = std::make_unique<PageBreaker>(bodyColumns(dc, area.left), static_cast<long long>(rowsPerPage) * bodyRowHeightDevice);
    const bool all = BreakPages(dc, SIZE_MAX, kRowsBrokenAtOnce) || BreakPages(dc, 1, SIZE_MAX);
    info.maxPage = all ? static_cast<int>(std::min<std::size_t>(pageStarts_.size(), INT_MAX)) : PrintInfo::kUnknownLength;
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
            line.height = held(static_cast<long long>(line.height) * 5 / 4);  // line spacing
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
                if (static_cast<long long>(line.width) + piece.width + w > width && (line.width + piece.width) > 0) {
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
    long long used = 0;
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
        if (line.alignment == 1) x = held(x + (static_cast<long long>(area.width()) - line.width) / 2);
        else if (line.alignment == 2) x = held(static_cast<long long>(x) + area.width() - line.width);
        for (const RichLine::Piece& p : line.pieces) {
            dc.drawText(p.font, p.colour, Rect{x, y, held(static_cast<long long>(x) + p.width + p.font.height), held(static_cast<long long>(y) + line.height)},
                        p.text, TextFlags::SingleLine | TextFlags::Bottom | TextFlags::ExternalLeading);
            x = held(static_cast<long long>(x) + p.width);
        }
        y = held(static_cast<long long>(y) + line.height);
    }
}

int Report::drawBand(ReportCanvas& dc, const PrintInfo* info, Rect& area, bool measureOnly, const Band& band,
                     int bandId, int spacing, int styleOn, const PrintObject& style) {
    area.top = held(static_cast<long long>(area.top) + onPage(MmToDeviceY(dc, spacing), dc.pageHeight()));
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
    if (!band.placed.empty()) height = std::max(height, onPage(placedHeight(dc, info, band.placed), dc.pageHeight()));
    const Rect bandRect{area.left, area.top, area.right, held(static_cast<long long>(area.top) + height)};
    area.top = bandRect.bottom;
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

// ------------------------------------------------------------------ the column header

std::vector<PlacedCell> Report::HeaderCells(ReportCanvas& dc, const ColumnLayout& layout, int left, int top, int& height) {
    const int page = std::max(1, dc.pageHeight());
    const int levels = layout.levels;
    headerRowHeightDevice = std::clamp(MmToDeviceY(dc, headerRowHeight), 1, page);
    const int padX = mulDiv(kPaddingX, dc.dpiX(), 2540), padY = mulDiv(kPaddingY, dc.dpiY(), 2540);
    CellTextFitter fitter(dc);
    std::vector<PlacedCell> cells;
    cells.reserve(layout.shown.size());
    // Every caption set in its width first; then each level takes the header row height or
    // what the captions starting on it need.
    std::vector<long long> rows(static_cast<std::size_t>(levels), headerRowHeightDevice);
    for (const ColumnLayout::Shown& shown : layout.shown) {
        const auto at = static_cast<std::size_t>(shown.position);
        const TableHeader& c = *columns[at];
        const PrintObject& style = headerStyleOn ? headerStyle : c.caption;
        PlacedCell p;
        p.column = shown.position;
        const long long x = left + shown.leftUnits * unitWidth;
        p.cell.left = held(x);
        p.cell.right = held(x + static_cast<long long>(layout.widthUnits[at]) * unitWidth);
        p.align = alignmentFlags(c.headerAlignment);
        p.colour = style.colour;
        p.background = c.headerBackground;
        p.text.font = MakeFont(dc, style);
        if (p.cell.width() > 0 && !c.caption.text.empty()) {
            p.text = fitter.fit(p.text.font, c.caption.text, p.cell.width() - 2 * padding(padX, p.cell.width()),
                                page - 2 * padY);
            const long long need = static_cast<long long>(p.text.height()) + 2 * padY;
            if (c.hasChildren) rows[static_cast<std::size_t>(shown.depth - 1)] = std::max(rows[static_cast<std::size_t>(shown.depth - 1)], need);
        }
        cells.push_back(std::move(p));
    }
    // A leaf's caption spans its level and all below it; what leaves lack goes to the last
    // level, which every leaf spans.
    std::vector<long long> above(static_cast<std::size_t>(levels) + 1, 0);  // tops of the levels
    for (int level = 0; level < levels; ++level)
        above[static_cast<std::size_t>(level) + 1] = above[static_cast<std::size_t>(level)] + rows[static_cast<std::size_t>(level)];
    if (levels > 0) {
        long long lastLevel = rows.back();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const ColumnLayout::Shown& shown = layout.shown[i];
            if (columns[static_cast<std::size_t>(shown.position)]->hasChildren || cells[i].text.lines.empty()) continue;
            const long long need = static_cast<long long>(cells[i].text.height()) + 2 * padY;
            const long long spanned = above[static_cast<std::size_t>(levels) - 1] - above[static_cast<std::size_t>(shown.depth) - 1];
            lastLevel = std::max(lastLevel, need - spanned);
        }
        above.back() = above[static_cast<std::size_t>(levels) - 1] + lastLevel;
    }
    height = held(above.back());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const ColumnLayout::Shown& shown = layout.shown[i];
        PlacedCell& p = cells[i];
        const bool group = columns[static_cast<std::size_t>(shown.position)]->hasChildren != 0;
        p.cell.top = held(top + above[static_cast<std::size_t>(shown.depth) - 1]);
        p.cell.bottom = held(top + (group ? above[static_cast<std::size_t>(shown.depth)] : above.back()));
        p.inner = innerRect(p.cell, padX, padY);
    }
    return cells;
}

void Report::DrawHeader(ReportCanvas& dc, Rect& area) {
    area.top = held(static_cast<long long>(area.top) + onPage(MmToDeviceY(dc, headerSpacing), dc.pageHeight()));
    const ColumnLayout layout = LayoutColumns();
    headerLevels = layout.levels;
    const int totalUnits = layout.totalWidthUnits;
    unitWidth = totalUnits > 0 ? std::max(0, area.width()) / totalUnits : 0;
    int height = 0;
    const std::vector<PlacedCell> cells = HeaderCells(dc, layout, area.left, area.top, height);
    cursorLeft = cursorRight = area.left;
    cursorTop = cursorBottom = area.top;
    const int right = held(area.left + static_cast<long long>(totalUnits) * unitWidth);
    const Point frame[3] = {{area.left, held(static_cast<long long>(area.top) + height)}, {area.left, area.top}, {right, area.top}};
    dc.polyline(gridLineWidth, lineColour, frame, 3);
    DrawHeaderCells(dc, cells);
    area.top = held(static_cast<long long>(area.top) + height);
}

void Report::DrawHeaderCells(ReportCanvas& dc, const std::vector<PlacedCell>& cells) {
    for (const PlacedCell& cell : cells) {
        const Rect& r = cell.cell;
        if (probe_) probe_->headerCell(*columns[static_cast<std::size_t>(cell.column)], r);
        if (r.width() <= 0) continue;
        cursorLeft = r.left, cursorTop = r.top, cursorRight = r.right, cursorBottom = r.bottom;
        if (cell.background != kWhite) dc.fillRect(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, cell.background);
        const Point edges[3] = {{r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}};
        dc.polyline(gridLineWidth, lineColour, edges, 3);
        drawLines(dc, cell);
    }
}

// The lines of a cell, one below the other, the block centred in the cell's inner rectangle.
void Report::drawLines(ReportCanvas& dc, const PlacedCell& cell) {
    const CellLines& set = cell.text;
    long long y = cell.inner.top + std::max(0, cell.inner.height() - set.height()) / 2;
    for (const std::string& line : set.lines) {
        const int top = held(y), bottom = held(y + set.lineHeight);
        if (!line.empty())
            dc.drawText(set.font, cell.colour, Rect{cell.inner.left, top, cell.inner.right, bottom}, line, kSingleLine | cell.align);
        y += set.lineHeight;
    }
}

// ------------------------------------------------------------------ the body

std::vector<Report::BodyColumn> Report::bodyColumns(const ReportCanvas& dc, int left) const {
    std::vector<BodyColumn> out;
    out.reserve(leafColumns.size());
    long long x = left;
    for (const auto& leaf : leafColumns) {
        const long long w = static_cast<long long>(LayoutWidthUnits(*leaf)) * unitWidth;
        const PrintObject& style = bodyStyleOn ? bodyStyle : leaf->cellStyle;
        out.push_back({held(x), held(w), MakeFont(dc, style), style.colour, alignmentFlags(leaf->bodyAlignment)});
        x += w;
    }
    return out;
}

int Report::rowHeight(ReportCanvas& dc, CellTextFitter& fitter, const std::vector<BodyColumn>& columns, std::size_t row,
                      bool allCells, int top, std::vector<PlacedCell>* cells) {
    const int nominal = bodyRowHeightDevice;
    const int body = held(static_cast<long long>(rowsPerPage) * nominal);
    const int padX = mulDiv(kPaddingX, dc.dpiX(), 2540), padY = mulDiv(kPaddingY, dc.dpiY(), 2540);
    // Texts that may wrap set the row's height, up to the whole body of a page; numbers are
    // set in the height the row then has.
    int height = nominal;
    std::vector<PlacedCell> numbers;
    const std::size_t first = cells ? cells->size() : 0;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const BodyColumn& c = columns[k];
        if (c.width <= 0) continue;
        if (!allCells && cells_ && !cells_->mayWrap(row, k)) continue;
        std::string text = GetCellText(static_cast<int>(row), static_cast<int>(k));
        if (text.empty()) continue;
        PlacedCell p;
        p.row = static_cast<int>(row);
        p.column = static_cast<int>(k);
        p.cell = Rect{c.x, top, held(static_cast<long long>(c.x) + c.width), top};
        p.align = c.align;
        p.colour = c.colour;
        const int innerWidth = c.width - 2 * padding(padX, c.width);
        if (isNumberText(text)) {
            if (!cells) continue;
            p.text.font = c.font;
            p.text.lines.push_back(std::move(text));
            numbers.push_back(std::move(p));
            continue;
        }
        p.text = fitter.fit(c.font, text, innerWidth, body - 2 * padY);
        height = std::max(height, p.text.height() + 2 * padY);
        if (cells) cells->push_back(std::move(p));
    }
    height = std::min(height, std::max(nominal, body));
    if (!cells) return height;
    const int bottom = held(static_cast<long long>(top) + height);
    for (PlacedCell& p : numbers) {
        const Rect cell{p.cell.left, top, p.cell.right, bottom};
        const Rect inner = innerRect(cell, padX, padY);
        p.text = fitter.fit(p.text.font, p.text.lines.front(), inner.width(), inner.height());
        cells->push_back(std::move(p));
    }
    for (std::size_t i = first; i < cells->size(); ++i) {
        PlacedCell& p = (*cells)[i];
        p.cell.top = top;
        p.cell.bottom = bottom;
        p.inner = innerRect(p.cell, padX, padY);
    }
    return height;
}

// The first row of each page: as many rows as the body's height holds, and a heading at the
// foot of a full page goes over with the row it heads.
bool Report::BreakPages(ReportCanvas& dc, std::size_t page, std::size_t rows) {
    if (!breaker_) return true;
    PageBreaker& b = *breaker_;
    if (!b.fitter || b.canvas != &dc) {
        b.fitter = std::make_unique<CellTextFitter>(dc);
        b.canvas = &dc;
    }
    const std::size_t count = RowCount();
    for (std::size_t measured = 0; b.row < count && pageStarts_.size() <= page && measured < rows; ++b.row, ++measured) {
        const int height = rowHeight(dc, *b.fitter, b.columns, b.row, false, 0, nullptr);
        if (b.used + height > b.body && b.row > b.start) {
            // A page of nothing but headings keeps them.
            std::size_t next = b.row;
            long long carried = 0;
            while (next > b.start && cells_ && cells_->keepsWithNext(next - 1)) {
                carried += b.heights[next - 1 - b.start];
                --next;
            }
            if (next == b.start || carried + height > b.body) next = b.row, carried = 0;
            b.heights.erase(b.heights.begin(), b.heights.begin() + static_cast<std::ptrdiff_t>(next - b.start));
            pageStarts_.push_back(next);
            b.start = next;
            b.used = carried;
        }
        b.heights.push_back(height);
        b.used += height;
    }
    if (b.row < count) return false;
    breaker_.reset();
    return true;
}

void Report::ReleaseCanvas(const ReportCanvas& dc) {
    if (!breaker_ || breaker_->canvas != &dc) return;
    breaker_->fitter.reset();
    breaker_->canvas = nullptr;
}

std::vector<PlacedCell> Report::BodyCells(ReportCanvas& dc, const PrintInfo& info, int left, int top, int& bottom,
                                          std::vector<int>* rowBottoms) {
    const std::vector<BodyColumn> columns = bodyColumns(dc, left);
    const std::size_t rows = RowCount();
    const auto page = static_cast<std::size_t>(std::max(1, info.currentPage));
    // The rows of the page as the job broke them; a layout drawn without its job's metrics
    // takes rows per page.
    std::size_t first = rows, end = rows;
    if (pageStarts_.empty()) {
        first = static_cast<std::size_t>(std::min<unsigned long long>(rows, (page - 1) * static_cast<unsigned long long>(rowsPerPage)));
    } else if (page <= pageStarts_.size()) {
        first = std::min(rows, pageStarts_[page - 1]);
        if (page < pageStarts_.size()) end = std::min(rows, pageStarts_[page]);
    }
    const long long limit = top + static_cast<long long>(rowsPerPage) * bodyRowHeightDevice;
    CellTextFitter fitter(dc);
    std::vector<PlacedCell> cells;
    long long y = top;
    for (std::size_t row = first; row < end; ++row) {
        const std::size_t before = cells.size();
        const int height = rowHeight(dc, fitter, columns, row, true, held(y), &cells);
        if (row > first && y + height > limit) {
            cells.resize(before);
            break;
        }
        y += height;
        if (rowBottoms) rowBottoms->push_back(held(y));
    }
    bottom = held(y);
    return cells;
}

int Report::drawBody(ReportCanvas& dc, const PrintInfo& info, const Rect& area, int bodyTop) {
    const int bodyBottom = held(bodyTop + static_cast<long long>(rowsPerPage) * bodyRowHeightDevice);
    const std::vector<BodyColumn> columns = bodyColumns(dc, area.left);
    for (std::size_t k = 0; k < columns.size() && k < leafColumns.size(); ++k) {
        const BodyColumn& c = columns[k];
        const int background = leafColumns[k]->bodyBackground;
        if (c.width > 0 && background != kWhite)
            dc.fillRect(Rect{c.x + 1, bodyTop + 1, c.x + c.width - 1, bodyBottom - 1}, background);
    }
    int last = bodyTop;
    std::vector<int> bottoms;
    const std::vector<PlacedCell> cells = BodyCells(dc, info, area.left, bodyTop, last, &bottoms);
    for (const PlacedCell& cell : cells) drawLines(dc, cell);
    // The grid: a line under each row across the table and one at the right of each column,
    // down to the last row, or, where the rows beyond the data get lines, down to the last of
    // them that fits: the table then ends on a row line.
    int gridBottom = last;
    if (emptyRowLines) {
        for (long long y = static_cast<long long>(last) + bodyRowHeightDevice; y <= bodyBottom; y += bodyRowHeightDevice)
            bottoms.push_back(static_cast<int>(y));
        if (!bottoms.empty()) gridBottom = bottoms.back();
    }
    for (int y : bottoms) dc.line(gridLineWidth, lineColour, Point{area.left, y}, Point{area.right, y});
    if (gridBottom > bodyTop)
        for (const BodyColumn& c : columns)
            if (c.width > 0) {
                const int x = held(static_cast<long long>(c.x) + c.width);
                dc.line(gridLineWidth, lineColour, Point{x, gridBottom}, Point{x, bodyTop});
            }
    return emptyRowLines && gridBottom > bodyTop ? gridBottom : bodyBottom;
}

void Report::DrawPage(ReportCanvas& dc, const PrintInfo& info) {
    Rect area = ApplyMargins(dc, info.drawRect);
    const ColumnLayout layout = LayoutColumns();
    const int totalUnits = layout.totalWidthUnits;
    unitWidth = totalUnits > 0 ? std::max(0, area.width()) / totalUnits : 0;
    // A table's bands span the table; a text body has no columns, and its bands span the page.
    if (richBody.empty()) area.right = held(area.left + static_cast<long long>(unitWidth) * totalUnits);
    if (leafColumns.empty() && totalUnits > 0) RebuildLeafColumns(layout);
    const int page = std::max(1, area.height());
    if (bodyRowHeightDevice < 1) bodyRowHeightDevice = std::clamp(MmToDeviceY(dc, bodyRowHeight), 1, page);
    rowsPerPage = std::clamp(rowsPerPage, 1, page);

    DrawTitle(dc, &info, area, false);
    DrawBrow(dc, &info, area, false);
    const int headerSpace = onPage(MmToDeviceY(dc, headerSpacing), dc.pageHeight());
    if (!richBody.empty()) {
        // A text body: no header, grid or frame.
        area.top = held(static_cast<long long>(area.top) + headerSpace);
        Rect textArea = ApplyMargins(dc, info.drawRect);
        textArea.top = area.top;
        drawRichBody(dc, info, textArea);
        DrawPageHeader(dc, info, textArea.right);
        DrawPageFooter(dc, info, textArea.right);
        return;
    }
    const int frameTop = held(static_cast<long long>(area.top) + headerSpace);
    DrawHeader(dc, area);
    const int bodyTop = area.top;
    area.top = drawBody(dc, info, area, bodyTop);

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
    const int rightEdge = band.tableWidth ? tableRight : held(static_cast<long long>(info.drawRect.right) - right);
    Rect area = header ? Rect{left, 0, rightEdge, top}
                       : Rect{left, held(static_cast<long long>(info.drawRect.bottom) - bottom), rightEdge, info.drawRect.bottom};
    if (band.separatorLine && band.lineWidth > 0) {
        const int y = header ? top : area.top;
        const int width = onPage(band.lineWidth, dc.pageHeight());
        dc.line(width, band.lineColour, Point{left, y}, Point{rightEdge, y});
        if (!header) area.top = held(static_cast<long long>(area.top) + width / 2 + 3);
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
