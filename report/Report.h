// The program's own report layout: one printed table with a title band, a brow band between
// title and column header, a tree of column headers, a body of data rows, a footer band under
// the table, an optional page header and footer, uniform styles, spacings, margins, line
// settings and the values the page macros are replaced with.
//
// The report engine (ReportObject.h) builds one of these from a template and its records,
// so print, preview, PDF and the spreadsheet export all draw the same layout. Nothing here
// knows Qt: pages are drawn on a ReportCanvas (ReportCanvas.h), which a painter, a PDF
// writer or a test's recorder implements.
//
// Lengths of the model are whole millimetres, font sizes points, colours Windows colour
// values (0x00BBGGRR) with white (0xFFFFFF) meaning "no fill".
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/CellText.h"
#include "report/ReportCanvas.h"

namespace report {

constexpr int kWhite = 0xFFFFFF;
// The virtual root of the column tree ("表头"); top-level columns name it as their parent.
constexpr int kRootColumnId = 100;
constexpr int kFirstColumnId = 101;

// One styled text.
struct PrintObject {
    std::string text;
    std::string fontName = "宋体";
    double fontSize = 12;  // points; whole points in a .rep file
    int bold = 0;        // non-zero: weight 700, else 400
    int italic = 0;
    int underline = 0;
    int colour = 0;      // text colour

    bool operator==(const PrintObject&) const = default;
};

// A paragraph of a rich text (the notes report's body, a rich-text box): runs of styled
// text, an alignment (0 left, 1 centre, 2 right).
struct RichParagraph {
    struct Run {
        std::string text;
        PrintObject style;
        bool operator==(const Run&) const = default;
    };
    int alignment = 0;
    std::vector<Run> runs;
    bool operator==(const RichParagraph&) const = default;
};

// A box of a band drawn where the report designer placed it rather than at the band's left,
// centre or right: a text (its page macros and expressions filled when the page is drawn),
// a line from its top left to its bottom right, or rich-text paragraphs. Its place is in
// hundredths of a millimetre from the band's top left; a text without a width is as wide as
// it is long, and one without a height as high as its font.
struct PlacedBox {
    enum Kind { Text, Line, RichText };
    int kind = Text;
    int source = 0;           // its index among the boxes of its band in the template
    PrintObject style;        // the text and its font (a line's colour)
    int left = 0, top = 0, width = 0, height = 0;
    int alignment = 0;        // 0 left, 1 centre, 2 right
    bool wordWrap = false;
    std::vector<RichParagraph> paragraphs;
    bool operator==(const PlacedBox&) const = default;
};

// A band of three texts, left, centre and right, and the boxes placed in it.
struct Band {
    PrintObject left, centre, right;
    std::vector<PlacedBox> placed;
    bool operator==(const Band&) const = default;
};
using TableTitle = Band;   // over the table
using TableBrow = Band;    // between title and column header ("表眉")
using TableFooter = Band;  // under the table ("表注脚")

// The page header or page footer (both have this layout).
struct PageBand {
    PrintObject left, centre, right;
    std::vector<PlacedBox> placed;
    unsigned short spare = 1;  // stored, used by nothing
    int lineColour = 0;
    int lineWidth = 2;         // device units; no separator line when not above 0
    int shown = 0;
    int separatorLine = 0;
    int tableWidth = 1;        // non-zero: texts span the table; 0: up to the right margin
    bool operator==(const PageBand&) const = default;
};
using PageHeader = PageBand;
using PageFooter = PageBand;

// One node of the column header tree.
class TableHeader {
public:
    TableHeader() { caption.text = "新建列"; }
    TableHeader(int columnId, int parent) : TableHeader() {
        id = columnId;
        parentId = parent;
    }
    // A leaf copy for printing: the source's cell style (without its text), body alignment,
    // body background, width units and spare text.
    explicit TableHeader(const TableHeader* source);

    int id = 0;
    int parentId = 0;               // kRootColumnId for a top-level column
    PrintObject caption;            // caption text and header font
    PrintObject cellStyle;          // body font of the column's cells (its text plays no part)
    int headerAlignment = 1;        // 0 left, 1 centre, 2 right
    int bodyAlignment = 0;
    int headerBackground = kWhite;
    int bodyBackground = kWhite;
    int widthUnits = 0;             // width of a leaf column
    int hasChildren = 0;            // non-zero: a group whose children follow it
    std::string spareText;          // stored, used by nothing

    bool operator==(const TableHeader&) const = default;
};

// The page numbers a job knows while it prints (the framework's print information): the
// macros that need them stay as they are when none is given.
struct PrintInfo {
    static constexpr int kUnknownLength = 0xFFFF;
    int minPage = 1;
    int maxPage = kUnknownLength;  // the job's last page, set by BeginPrinting
    int fromPage = 1;              // the range the print dialog chose
    int toPage = kUnknownLength;
    int currentPage = 1;
    Rect drawRect;                 // the page's drawing rectangle in device units
};

// The local time the date and time macros read; tests inject a fixed one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::tm now() const = 0;
};
const Clock& systemClock();

// Resolves what the standard macros leave of a page text: the report engine's own
// expressions that need the page number ("[#SystemVar(PageNumber)#]").
class PageTextResolver {
public:
    virtual ~PageTextResolver() = default;
    virtual void resolve(std::string& text, const PrintInfo* info) const = 0;
};

// Told where a page puts what a person can point at, while the page is drawn (the report
// designer). Bands are numbered as the engine numbers them: title 0, brow 1, footer 2,
// page header 3, page footer 4; a band's boxes are the left, centre and right texts (0 to
// 2) and the placed boxes by their source index.
class LayoutProbe {
public:
    virtual ~LayoutProbe() = default;
    virtual void bandArea(int band, const Rect& area) = 0;
    virtual void bandBox(int band, int box, const Rect& rect) = 0;
    virtual void headerCell(const TableHeader& column, const Rect& cell) = 0;
};

// One value of a body cell as a spreadsheet keeps it: a number with the display mask it is
// printed with ("0.0000"; empty when printed plainly), or a text. `text` is what prints.
struct CellValue {
    bool isNumber = false;
    double number = 0;
    std::string mask;
    std::string text;
};

// The body's cells when they are produced on demand: a report of thousands of pages then
// formats only the rows of the pages drawn, and for the page breaks only the texts that may
// wrap.
class CellSource {
public:
    virtual ~CellSource() = default;
    virtual std::size_t rowCount() const = 0;
    virtual std::string cellText(std::size_t row, std::size_t column) const = 0;
    // False for a cell that holds a number or nothing: it never wraps, so it never makes its
    // row taller and the page breaks need not format it.
    virtual bool mayWrap(std::size_t row, std::size_t column) const {
        (void)row, (void)column;
        return true;
    }
    // True for a heading row: it goes to the next page with the row after it rather than
    // stand alone at the foot of a page.
    virtual bool keepsWithNext(std::size_t row) const {
        (void)row;
        return false;
    }
    // The values a cell of `column` stacks, top to bottom: one, or one per box of a cell
    // that shows several (a quantity per base above the quantity of all bases). The count
    // is the same on every row.
    virtual std::size_t valueCount(std::size_t column) const {
        (void)column;
        return 1;
    }
    virtual CellValue cellValue(std::size_t row, std::size_t column, std::size_t part) const {
        (void)part;
        CellValue v;
        v.text = cellText(row, column);
        return v;
    }
};

// The column tree as one layout sees it, worked out in one pass over the list, bottom-up
// (Report::LayoutColumns). A column's parent is the nearest column before it with the
// parent id (the one whose forward search for children finds it first); a column is shown
// when every column above it is a group. Per position of Report::columns: the parent (-1
// for a top-level column and for one whose parent is missing), the depth (1 at the top),
// the width units (a leaf's own, a group's the sum over its children, at most INT_MAX) and
// the leaf count.
struct ColumnLayout {
    // A shown column, in drawing order: every group before its children, children left to
    // right.
    struct Shown {
        int position;
        int depth;
        int firstLeaf;        // its first leaf, counted left to right from 0
        long long leftUnits;  // the width units of the leaves left of it
    };
    std::vector<int> parent, depth, widthUnits, leafCount;
    std::vector<Shown> shown;
    std::vector<int> leaves;  // the positions of the shown leaves, left to right
    int levels = 0;           // the largest depth of any column, shown or not
    int totalWidthUnits = 0;  // of the shown top-level columns, at most INT_MAX
};

// A cell of a page as the layout places it: the rectangle between its grid lines, the
// inner rectangle its lines are centred in, and its text set in lines. A page's cells are
// the layout that every output draws (Report::HeaderCells, Report::BodyCells).
struct PlacedCell {
    int row = -1;       // the data row; -1 for a caption of the column header
    int column = 0;     // the leaf column of a body cell; the position of a header column
    Rect cell;
    Rect inner;
    unsigned align = 0; // TextFlags of the horizontal alignment
    int colour = 0;
    int background = kWhite;
    CellLines text;
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // ---- the layout (kept in *.rep: spacings, body row height, bands, columns) ----
    int nextColumnId = kFirstColumnId;
    int reserved = 0;
    TableTitle title;
    TableBrow brow;
    std::vector<std::unique_ptr<TableHeader>> columns;  // the column tree, flat, in tree order
    TableFooter footer;
    int titleSpacing = 3;       // mm above the title band (below the top margin)
    int browSpacing = 3;        // mm between title band and brow band
    int headerSpacing = 1;      // mm between brow band and column header
    int footerSpacing = 1;      // mm between the table and the footer band
    int bottomReserve = 2;      // mm kept free at the bottom of the page area
    int bodyRowHeight = 8;      // mm, one data row
    int headerRowHeight = 10;   // mm, one level of the column header

    // ---- the body: each row a list of cell texts, one per leaf column ----
    std::vector<std::vector<std::string>> dataRows;
    // A text that takes the place of the table: when not empty, the body is these
    // paragraphs, broken into lines that fit the page area and laid out page by page.
    std::vector<RichParagraph> richBody;
    // Takes the place of dataRows when set (not owned).
    void setCellSource(const CellSource* source) { cells_ = source; }
    const CellSource* cellSource() const { return cells_; }
    std::size_t RowCount() const { return cells_ ? cells_->rowCount() : dataRows.size(); }

    // ---- page decoration and settings (defaults unless a caller sets them) ----
    PageHeader pageHeader;
    PageFooter pageFooter;
    int titleStyleOn = 0, headerStyleOn = 0, bodyStyleOn = 0, browStyleOn = 0, footerStyleOn = 0;
    PrintObject titleStyle, headerStyle, bodyStyle, browStyle, footerStyle;
    int lineColour = 0;
    int emptyRowLines = 1;      // rows of a page beyond the data still get their grid lines
    int leftMargin = 20, topMargin = 20, rightMargin = 20, bottomMargin = 20;  // mm
    int thickFrame = 0;
    int gridLineWidth = 2;      // device units
    int frameWidth = 3;         // device units, when thick frame is on
    int startPageNumber = 1;    // base of "&[设页码]"
    int setTotalPages = 1;      // value of "&[设总页数]"
    std::string itemName, projectName, compilingCompany, compiler;
    double lineLength = 0.0;
    std::string fullFileName, fileName, budgetText;

    // ---- computed per job, page or export ----
    std::vector<std::unique_ptr<TableHeader>> leafColumns;  // style copies, left to right
    int bodyRowHeightDevice = 0;
    int headerRowHeightDevice = 0;
    int headerLevels = 0;
    int unitWidth = 0;
    int rowsPerPage = 0;
    int cursorRight = 0, cursorBottom = 0, cursorLeft = 0, cursorTop = 0;
    PrintInfo printInfo;        // the print dialog's last settings, kept between prints

    // Where the date and time macros read the time (not owned; the system clock by default)
    // and who resolves the engine's page expressions (not owned; none by default).
    void setClock(const Clock* clock) { clock_ = clock ? clock : &systemClock(); }
    void setPageTextResolver(const PageTextResolver* resolver) { resolver_ = resolver; }
    // Who is told where the parts of a page land (not owned; none by default).
    void setLayoutProbe(LayoutProbe* probe) { probe_ = probe; }

    // ---- column tree queries (by id: the first column in list order with that id) ----
    // Each query works out the whole tree once (LayoutColumns), in time linear in the
    // number of columns; a page or an export asks LayoutColumns itself, once.
    ColumnLayout LayoutColumns() const;
    int FindColumn(int id) const;  // position or -1
    int GetColumnDepth(int id) const;
    int GetHeaderLevels() const;
    // Widths as the page lays them out: a negative width counts as 0 and a sum too large for
    // an int stays at its largest value, so no width, however typed or stored, takes a column
    // outside the table or the table outside the page.
    static int LayoutWidthUnits(const TableHeader& column) { return column.widthUnits > 0 ? column.widthUnits : 0; }
    int GetColumnWidthUnits(int id) const;
    int GetTotalWidthUnits() const;
    int GetColumnLeafCount(int id) const;
    int GetTotalLeafCount() const;
    void RebuildLeafColumns();
    void RebuildLeafColumns(const ColumnLayout& layout);
    std::string GetCellText(int row, int column) const;
    // Appends a column with a fresh id from nextColumnId.
    TableHeader* AddColumn(int parentId);

    // ---- page rendering ----
    // The job's metrics and every page break; info.maxPage is the page count.
    void BeginPrinting(ReportCanvas& dc, PrintInfo& info);
    // The job's metrics, with the page breaks left to BreakPages: the first page of a long
    // report can be drawn before the rest is broken. info.maxPage is the page count when
    // the body is short enough to be broken at once, else kUnknownLength.
    void BeginPaging(ReportCanvas& dc, PrintInfo& info);
    // Goes on breaking the body into pages where the last call stopped, measuring on `dc` (a
    // canvas of the page BeginPaging measured), until the end of page `page` is known or
    // `rows` more rows have been measured. True when every break is known (PageStarts is
    // then complete).
    bool BreakPages(ReportCanvas& dc, std::size_t page, std::size_t rows);
    bool AllPagesBroken() const { return breaker_ == nullptr; }
    // The canvas `dc` goes away: the page breaks left are measured on the next one given.
    void ReleaseCanvas(const ReportCanvas& dc);
    void DrawPage(ReportCanvas& dc, const PrintInfo& info);
    void EndPrinting() {}
    Rect ApplyMargins(const ReportCanvas& dc, Rect rect) const;
    int DrawTitle(ReportCanvas& dc, const PrintInfo* info, Rect& area, bool measureOnly);
    int DrawBrow(ReportCanvas& dc, const PrintInfo* info, Rect& area, bool measureOnly);
    int DrawFooter(ReportCanvas& dc, const PrintInfo* info, Rect& area, bool measureOnly);
    void DrawHeader(ReportCanvas& dc, Rect& area);
    void DrawPageHeader(ReportCanvas& dc, const PrintInfo& info, int tableRight);
    void DrawPageFooter(ReportCanvas& dc, const PrintInfo& info, int tableRight);
    // Replaces the page macros in place; `info` may be null.
    void ExpandMacros(std::string& text, const PrintInfo* info) const;

    // A length of the model in device units (hundredths of a millimetre converted).
    static int MmToDeviceX(const ReportCanvas& dc, int mm);
    static int MmToDeviceY(const ReportCanvas& dc, int mm);
    // A length in hundredths of a millimetre (a placed box) in device units.
    static int HundredthsToDeviceX(const ReportCanvas& dc, int hundredths);
    static int HundredthsToDeviceY(const ReportCanvas& dc, int hundredths);
    // The device font of a style: cell height from points at the device's resolution.
    static DeviceFont MakeFont(const ReportCanvas& dc, const PrintObject& style);

    // ---- the layout of a page's table, as every output draws it ----
    // The captions of the column header placed from (left, top): every level at least the
    // header row height, taller where a caption needs more lines. `height` is set to the
    // header's height.
    std::vector<PlacedCell> HeaderCells(ReportCanvas& dc, const ColumnLayout& layout, int left, int top, int& height);
    // The cells of the data rows of a page from `top` (after BeginPrinting): each row at
    // least the body row height, taller where a text needs more lines. `bottom` is set to
    // the bottom of the last row; `rowBottoms`, when given, receives the bottom of each row.
    std::vector<PlacedCell> BodyCells(ReportCanvas& dc, const PrintInfo& info, int left, int top, int& bottom,
                                      std::vector<int>* rowBottoms = nullptr);
    // The first data row of each page (after BeginPrinting; after BeginPaging, of the pages
    // broken so far).
    const std::vector<std::size_t>& PageStarts() const { return pageStarts_; }

private:
    struct BodyColumn {
        int x, width;
        DeviceFont font;
        int colour;
        unsigned align;
    };
    std::vector<BodyColumn> bodyColumns(const ReportCanvas& dc, int left) const;
    // The height of a row: its cells' lines with their padding, at least the body row height,
    // at most the body's height. `cells` receives the cells placed from (0, top) when asked.
    int rowHeight(ReportCanvas& dc, CellTextFitter& fitter, const std::vector<BodyColumn>& columns, std::size_t row,
                  bool allCells, int top, std::vector<PlacedCell>* cells);
    // Where the page breaks stopped, while some are left (BreakPages).
    struct PageBreaker {
        PageBreaker(std::vector<BodyColumn> bodyColumns, long long bodyHeight)
            : columns(std::move(bodyColumns)), body(bodyHeight) {}
        std::vector<BodyColumn> columns;
        long long body;            // the height the rows of a page may take
        const ReportCanvas* canvas = nullptr;   // what the fitter measures on
        std::unique_ptr<CellTextFitter> fitter;
        std::vector<int> heights;  // of the rows on the page being filled
        std::size_t start = 0;     // the first row of that page
        std::size_t row = 0;       // the next row to measure
        long long used = 0;
    };
    int drawBand(ReportCanvas& dc, const PrintInfo* info, Rect& area, bool measureOnly, const Band& band,
                 int bandId, int spacing, int styleOn, const PrintObject& style);
    // The placed boxes of a band (ReportPlacedBoxes.cpp): the height they reach below the
    // band's top, and their drawing from the band's top left.
    int placedHeight(ReportCanvas& dc, const PrintInfo* info, const std::vector<PlacedBox>& boxes) const;
    void drawPlaced(ReportCanvas& dc, const PrintInfo* info, const std::vector<PlacedBox>& boxes, int bandId,
                    Point origin) const;
    Rect placedRect(ReportCanvas& dc, const PrintInfo* info, const PlacedBox& box, Point origin) const;
    void DrawHeaderCells(ReportCanvas& dc, const std::vector<PlacedCell>& cells);
    // Draws the body; returns its foot, where the outer frame closes.
    int drawBody(ReportCanvas& dc, const PrintInfo& info, const Rect& area, int bodyTop);
    void drawLines(ReportCanvas& dc, const PlacedCell& cell);
    void drawPageBand(ReportCanvas& dc, const PrintInfo& info, int tableRight, const PageBand& band, bool header);
    int layoutRichBody(ReportCanvas& dc, int width, int height);
    void drawRichBody(ReportCanvas& dc, const PrintInfo& info, const Rect& area);

    // The rich body broken into lines (computed by BeginPrinting).
    struct RichLine {
        struct Piece {
            std::string text;
            DeviceFont font;
            int colour;
            int width;
        };
        int alignment = 0;
        int height = 0;
        int width = 0;
        std::vector<Piece> pieces;
    };
    std::vector<RichLine> richLines_;
    std::vector<std::size_t> richPageStarts_;  // first line of each page
    std::vector<std::size_t> pageStarts_;      // first data row of each page
    std::unique_ptr<PageBreaker> breaker_;     // null when every page is broken

    const Clock* clock_;
    const PageTextResolver* resolver_ = nullptr;
    const CellSource* cells_ = nullptr;
    LayoutProbe* probe_ = nullptr;
};

// The page count of a body: rows / rows per page, rounded up, at least 1.
int pageCountFor(std::size_t rows, int rowsPerPage);

}  // namespace report
