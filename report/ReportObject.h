// The report engine: the object a report printing dialog loads a template into, that its
// event sink fills with parameters, fields, columns and records, and that its viewers show,
// print and export. It stands in for a third-party report kit, with the kit's surface in
// the program's own words:
//
//   ReportObject           the report: template text, parameters, fields, boxes, the detail
//                          grid, printer and page settings, events, print
//   Parameter              a named value of the whole report (setText, setInteger)
//   Field                  a recordset field: a type, a display mask and the value of the
//                          record being written (setText, setInteger, setFloat, setBoolean)
//   Recordset              the fields and the records; append, set the fields, post
//   Box                    a text, field, line or rich-text box of a band or cell; a band
//                          box with a width is drawn where it was placed
//   DetailGrid             the table: recordset, columns, column titles, row heights
//   Column / Cell          a column with its data field, width, title cell and content cell
//   ColumnTitle(s)         the header tree: leaf titles (one per column) and groups
//   PrinterSettings        copies, collate, page selection (1 all, 2 odd, 3 even)
//   PageSettings           orientation (1 portrait, 2 landscape), margins in cm, printer,
//                          paper
//   ReportEvents           the sink: event 1 (define parameters, fields, columns), then
//                          event 2 (append records), raised synchronously by generate()
//
// Generating a report raises event 1 and event 2 on every connected sink, in the order
// they were connected, and then lays the result out as a Report (Report.h): bands from the
// template's title, brow and footer boxes, the column tree from the column titles (hidden
// titles left out), one data row per record. One renderer then draws it everywhere.
//
// Codes passed through unchanged from the callers keep one meaning here:
//   alignment of cells and boxes: horizontal 1 left, 2 centre, 4 right, plus vertical
//     16 top, 32 middle, 64 bottom (34 = centred in the middle, 36 = right in the middle);
//   box kinds: 4 field box, 8 text box, 10 line, 12 rich-text box;
//   dock codes: 0 none, 4 top, 5 fill (kept; the cell stacks its boxes top to bottom);
//   Cell::wordWrap, the further flag of title cells and text boxes: wrap long texts.
//
// Errors: a lookup of a name the template lacks gives null, as the callers test; a template
// text that cannot be read is refused with a message (loadTemplateText), and the caller
// usually takes the built-in default of the report's kind (defaultTemplateText).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/Report.h"
#include "report/TextExpressions.h"

namespace report {

enum class FieldType { String = 1, Integer = 3, Boolean = 4, Float = 5 };

struct FontStyle {
    std::string name = "宋体";
    double size = 10;  // points
    bool bold = false, italic = false, underline = false;
    int colour = 0;
    bool operator==(const FontStyle&) const = default;
};

class Parameter {
public:
    Parameter(std::string name, FieldType type) : name_(std::move(name)), type_(type) {}
    const std::string& name() const { return name_; }
    FieldType type() const { return type_; }
    void setName(std::string name) { name_ = std::move(name); }
    void setType(FieldType type) { type_ = type; }
    void setText(std::string text) { value_ = Value::ofText(std::move(text)); }
    void setInteger(long long v) { value_ = Value::ofInteger(v); }
    void setFloat(double v) { value_ = Value::ofFloat(v); }
    const Value& value() const { return value_; }
    std::string text() const { return displayValue(value_, {}); }
    // The text the template gives the parameter: its value until the data feed sets another.
    const std::string& defaultText() const { return defaultText_; }
    void setDefaultText(std::string text) {
        defaultText_ = std::move(text);
        setText(defaultText_);
    }

private:
    std::string name_;
    FieldType type_;
    Value value_;
    std::string defaultText_;
};

class Recordset;

class Field {
public:
    Field(Recordset& owner, std::string name, FieldType type) : owner_(&owner), name_(std::move(name)), type_(type) {}
    const std::string& name() const { return name_; }
    FieldType type() const { return type_; }
    void setName(std::string name) { name_ = std::move(name); }
    void setType(FieldType type) { type_ = type; }
    const std::string& format() const { return format_; }
    void setFormat(std::string mask) { format_ = std::move(mask); }

    // Set the field of the record being written (between append and post).
    void setText(std::string text);
    void setInteger(long long v);
    void setFloat(double v);
    void setBoolean(bool v);
    const Value& value() const;
    // The value as a cell shows it, with the display mask.
    std::string displayText() const { return displayValue(value(), format_); }

private:
    friend class Recordset;
    Recordset* owner_;
    std::string name_;
    FieldType type_;
    std::string format_;
    int index_ = 0;
};

class Recordset {
public:
    Recordset() = default;
    // A moved recordset takes its fields along, and they write into it from then on.
    Recordset(Recordset&& other) noexcept { *this = std::move(other); }
    Recordset& operator=(Recordset&& other) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // ---- fields ----
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field* field(int oneBased) const;
    Field* fieldByName(std::string_view name) const;
    Field* addField(std::string name, FieldType type);
    // Removes a field; the records lose its values. False for an index outside the list.
    bool removeField(int oneBased);
    void clearFields();

    // ---- records ----
    // Starts a new record with every field unset; post() keeps it.
    void append();
    // Marks the record being written as a heading: printed, it stays on the page of the
    // record after it rather than alone at the foot of a page.
    void keepWithNext() { keepWithNext_ = editing_; }
    void post();
    void clearRecords();
    int recordCount() const { return static_cast<int>(records_.size()); }
    // Hands the records over (the recordset is then empty); the fields stay. `headings`,
    // when given, receives the records marked by keepWithNext.
    std::vector<std::vector<Value>> takeRecords(std::vector<std::size_t>* headings = nullptr);
    const Value& recordValue(int record, int fieldIndex) const;

private:
    friend class Field;
    void renumber();
    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<std::vector<Value>> records_;
    std::vector<std::size_t> headings_;  // ascending
    std::vector<Value> current_;
    bool editing_ = false;
    bool keepWithNext_ = false;
};

class Box {
public:
    enum Kind { FieldBox = 4, TextBox = 8, LineBox = 10, RichTextBox = 12 };
    explicit Box(int kind = TextBox) : kind(kind) {}
    int kind;
    std::string name;
    std::string text;       // text box: the text with its expressions
    std::string rtf;        // rich-text box: the RTF text
    std::string dataField;  // field box: the field shown
    double left = 0, top = 0, width = 0, height = 0;  // cm
    int dock = 0;
    int alignment = 0;
    int wordWrap = 0;
    FontStyle font;

    void setText(std::string t) { text = std::move(t); }
    void setRtfText(std::string r) { rtf = std::move(r); }
};

struct Cell {
    int alignment = 33;          // left in the middle
    int backColour = kWhite;
    int wordWrap = 0;
    int boxLayout = 0;           // non-zero: the cell shows its boxes
    FontStyle font;
    std::vector<std::unique_ptr<Box>> boxes;

    Box* addBox(int kind) {
        boxes.push_back(std::make_unique<Box>(kind));
        return boxes.back().get();
    }
};

class Column {
public:
    Column(std::string name, std::string dataField, double width)
        : name(std::move(name)), dataField(std::move(dataField)), width(width) {}
    std::string name;
    std::string dataField;
    double width;  // cm
    Cell titleCell;
    Cell contentCell;
};

class ColumnTitle;

// An ordered list of titles (top level, or the sub-titles of a group), 1-based.
class ColumnTitles {
public:
    int count() const { return static_cast<int>(items.size()); }
    ColumnTitle* item(int oneBased) const;
    std::vector<std::unique_ptr<ColumnTitle>> items;
};

class ColumnTitle {
public:
    std::string name;        // a group's name; a leaf's is its column's name
    std::string text;
    bool visible = true;
    bool isGroup = false;
    Cell style;              // a group's own title cell (a leaf uses its column's)
    ColumnTitles subTitles;  // a group's titles
};

class DetailGrid {
public:
    Recordset& recordset() { return recordset_; }
    const Recordset& recordset() const { return recordset_; }

    int columnCount() const { return static_cast<int>(columns_.size()); }
    Column* column(int oneBased) const;
    Column* columnByName(std::string_view name) const;
    // A new column with a leaf title at the end of the top-level titles.
    Column* addColumn(std::string name, std::string titleText, std::string dataField, double width);
    // Removes a column and its title; a group left without titles goes with it.
    bool removeColumn(int oneBased);
    // Moves a column's title to the end of the list that holds it (the printed order).
    bool moveColumnToEnd(std::string_view name);

    ColumnTitles& titles() { return titles_; }
    const ColumnTitles& titles() const { return titles_; }
    // A new group at the end of the top level, or at the end of a group's titles.
    ColumnTitle* addTitleGroup(std::string name, std::string text, ColumnTitle* parent = nullptr);
    // Moves a column's title to the end of a group's titles.
    bool addColumnToGroup(ColumnTitle* group, std::string_view columnName);
    // The leaf title of a column, or null.
    ColumnTitle* titleOf(std::string_view columnName) const;

    double contentRowHeight = 0.8;  // cm
    double titleRowHeight = 1.0;    // cm, one level of the column header

private:
    Recordset recordset_;
    std::vector<std::unique_ptr<Column>> columns_;
    ColumnTitles titles_;
};

struct PrinterSettings {
    int copies = 1;
    int collate = 1;        // the second setting: continuous printing sets it to 1
    int pageSelection = 1;  // 1 all, 2 odd, 3 even
};

struct PageSettings {
    int orientation = 1;  // 1 portrait, 2 landscape
    double leftMargin = 2.0, rightMargin = 2.0, topMargin = 2.0, bottomMargin = 2.0;  // cm
    std::string printerName;
    std::string paperName = "A4";
};

// The sink of the engine's events.
class ReportEvents {
public:
    virtual ~ReportEvents() = default;
    virtual void initializeReport() {}  // event 1: parameters, fields, columns
    virtual void fetchRecords() {}      // event 2: append the records
};

class ReportObject;
class RecordCells;

// What printing needs of the outside world (a printer, dialogs); the Qt part implements it.
class ReportPrinterHost {
public:
    virtual ~ReportPrinterHost() = default;
    // Prints a laid-out report; with `showDialog` the print dialog comes first. False when
    // cancelled or failed.
    virtual bool print(ReportObject& report, bool showDialog) = 0;
    // The printer selection and the paper dialog; they change the page settings. The printer
    // selection opens on the copies of the printer settings and leaves there those chosen.
    virtual bool choosePrinter(PageSettings& settings, PrinterSettings& printer) = 0;
    virtual bool choosePaper(PageSettings& settings) = 0;
    // The reports printed between beginRun and endRun are one run, each copy of a report
    // printed once: one file when printing to a file; on a printer one job for each stretch
    // of reports on the same paper and orientation, since a job has one paper. endRun is
    // false when a job of the run could not be finished.
    virtual void beginRun() {}
    virtual bool endRun() { return true; }
    // The printer as the estimator knows it (a printer's name, or the file printed to).
    virtual std::string printerLabel(const PageSettings& settings) const { return settings.printerName; }
};

class ReportObject {
public:
    ReportObject();
    ~ReportObject();
    ReportObject(const ReportObject&) = delete;
    ReportObject& operator=(const ReportObject&) = delete;

    // ---- the template ----
    // Loads a template text; on failure the report stays as it was and `error` says why.
    bool loadTemplateText(std::string_view text, std::string* error = nullptr);
    // Loads a template text, or the built-in default of `kind` when the text is not a
    // template of this program; then `message` tells the estimator (empty on success).
    void loadTemplateOrDefault(std::string_view text, int kind, std::string& message);
    // The template as text (what a report entry stores).
    std::string templateText() const;
    // Writes the template to a file through the safe file writer; false with a message.
    bool saveTemplateFile(const std::string& path, std::string* error = nullptr) const;
    // Back to an empty template.
    void clear();

    // ---- objects by name (null when the template has none) ----
    Parameter* parameterByName(std::string_view name) const;
    Field* fieldByName(std::string_view name) const { return grid_.recordset().fieldByName(name); }
    Box* boxByName(std::string_view name) const;
    Parameter* addParameter(std::string name, FieldType type);
    const std::vector<std::unique_ptr<Parameter>>& parameters() const { return parameters_; }
    std::vector<std::unique_ptr<Parameter>>& parameters() { return parameters_; }

    DetailGrid* detailGrid() { return hasDetailGrid_ ? &grid_ : nullptr; }
    const DetailGrid* detailGrid() const { return hasDetailGrid_ ? &grid_ : nullptr; }
    void setHasDetailGrid(bool on) { hasDetailGrid_ = on; }

    // Bands: the boxes of the title, brow, footer, page header and page footer. Every band has
    // its left, centre and right box (0 to 2), printed at the band's left, centre and right
    // unless given a place (a width); the boxes after them are always placed.
    enum BandId { TitleBand, BrowBand, FooterBand, PageHeaderBand, PageFooterBand, BandCount };
    static constexpr int kBandSlots = 3;
    // Whether the box at `index` of a band prints at its side (left, centre or right): a text
    // box among the first three without a place of its own.
    static bool atItsSide(const Box& box, std::size_t index) {
        return index < kBandSlots && box.width <= 0 && box.kind == Box::TextBox;
    }
    int bandBoxCount(BandId band) const { return static_cast<int>(bands_[band].size()); }
    Box& bandBox(BandId band, int index) { return *bands_[band][static_cast<std::size_t>(index)]; }
    const Box& bandBox(BandId band, int index) const { return *bands_[band][static_cast<std::size_t>(index)]; }
    Box* addBandBox(BandId band, int kind);
    // Removes a placed box; a left, centre or right box becomes an empty text box again.
    // False for an index outside the band.
    bool removeBandBox(BandId band, int index);
    bool pageBandShown[2] = {false, true};  // page header, page footer
    std::unique_ptr<Box> body;              // a rich-text box that takes the place of the grid

    PrinterSettings& printerSettings() { return printer_; }
    PageSettings& pageSettings() { return page_; }
    const PageSettings& pageSettings() const { return page_; }
    std::string title;  // the report's title for print jobs and file names

    // ---- events ----
    // Connects a sink (not owned) and returns its cookie; disconnect by that cookie.
    int connectEvents(ReportEvents* sink);
    void disconnectEvents(int cookie);
    int connectedSinks() const { return static_cast<int>(sinks_.size()); }

    // Raises event 1 and event 2 on every connected sink, then lays the report out.
    // Sinks may change the template's fields and columns in event 1.
    void generate();
    // What a sink sets in event 1 for the generation under way only, leaving the template as
    // it is: the caption printed over a column (by the column's name) and the mask a field
    // is printed with.
    void setPrintedCaption(std::string column, std::string caption) { printedCaptions_[std::move(column)] = std::move(caption); }
    void setPrintedFormat(std::string field, std::string mask) { printedFormats_[std::move(field)] = std::move(mask); }
    // The layout of the last generation (null before the first).
    Report* layout() const { return layout_.get(); }
    // The layout shared: a window that draws pages keeps the one it laid out alive while a
    // later generation (a print, the other viewer) replaces it here.
    std::shared_ptr<Report> sharedLayout() const { return layout_; }
    // The rich-text body of the last generation ("" when the report has none); its
    // expressions are for the renderer to fill from expressionScope().
    const std::string& generatedRtf() const { return generatedRtf_; }
    // The names of the printed columns of the last generation, left to right.
    const std::vector<std::string>& generatedColumns() const { return generatedColumns_; }
    // The title a column of the last generation's layout (by its layout id) was made from.
    const ColumnTitle* generatedTitle(int layoutColumnId) const;
    // The parameters as the last generation left them, for expressions.
    const ExpressionScope& expressionScope() const;

    // ---- printing ----
    void setPrinterHost(ReportPrinterHost* host) { host_ = host; }
    // Generates and prints; with `showDialog` the print dialog asks first. False when
    // there is no printer host, or the print was cancelled or failed.
    bool print(bool showDialog);
    bool choosePrinter() { return host_ && host_->choosePrinter(page_, printer_); }
    bool choosePaper() { return host_ && host_->choosePaper(page_); }
    // One run for the reports printed in between (continuous printing; see beginRun).
    void beginPrintRun() {
        if (host_) host_->beginRun();
    }
    bool endPrintRun() { return !host_ || host_->endRun(); }
    std::string printerLabel() const { return host_ ? host_->printerLabel(page_) : page_.printerName; }

    // Incremented on every change of the template by load, clear or the designer; viewers
    // use it to know when to lay out again.
    int revision() const { return revision_; }
    void touch() { ++revision_; }

private:
    friend class TemplateReader;
    void buildLayout();
    void layoutBands(Report& layout, const ExpressionScope& scope, const RecordCells* cells) const;

    std::vector<std::unique_ptr<Parameter>> parameters_;
    DetailGrid grid_;
    bool hasDetailGrid_ = true;
    std::vector<std::unique_ptr<Box>> bands_[BandCount];
    PrinterSettings printer_;
    PageSettings page_;
    std::vector<std::pair<int, ReportEvents*>> sinks_;
    int nextCookie_ = 1;
    std::map<std::string, std::string, std::less<>> printedCaptions_, printedFormats_;
    std::shared_ptr<RecordCells> cells_;  // declared before the layout that points to it
    std::shared_ptr<Report> layout_;
    std::shared_ptr<PageTextResolver> resolver_;
    std::string generatedRtf_;
    std::vector<std::string> generatedColumns_;
    std::vector<std::pair<int, const ColumnTitle*>> generatedTitles_;
    ReportPrinterHost* host_ = nullptr;
    int revision_ = 0;
};

// The page size in millimetres of a paper name and orientation ("A4", "A3", "B5", "Letter";
// anything else is A4).
void paperSizeMm(const PageSettings& settings, int& widthMm, int& heightMm);

}  // namespace report
