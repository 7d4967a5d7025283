// The report designer (报表设计器) without a window: a working copy of the template of a
// report object, shown as an explorer tree in Chinese, the properties of the object selected
// with their editors and ranges, the commands that add and remove parameters, fields,
// columns, title groups and band boxes, and the page as the engine lays it out together with
// where each object landed on it, so that a window can select, move and resize by pointing.
//
// Nothing reaches the report object before post(), which hands it the working copy whole; a
// designer left without post leaves it as it was. Every edit is checked first: a value out of
// its range, a name already in use or a name left empty is refused with a message that says
// what to do, and nothing is written.
//
// Lengths are centimetres, as the template keeps them. The page is laid out with one sample
// record in which every field shows its name ("[#dw#]") and every parameter that the template
// gives no text its placeholder ("[#工程名称#]"), so the page shows what each cell and box
// prints.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/ReportObject.h"

namespace report {

// What the designer can point at: the report, the group nodes of the explorer, a parameter,
// a field, a column, a title group, a band, a box of a band, the rich-text body.
enum class DesignKind { Report, Parameters, Parameter, Fields, Field, Columns, Column, Titles, TitleGroup, Band, Box, Body };

struct DesignRef {
    DesignKind kind = DesignKind::Report;
    const void* object = nullptr;  // the Parameter, Field, Column, title group (ColumnTitle) or Box
    int band = -1;                 // a band node's band, a box's band (ReportObject::BandId)
    bool operator==(const DesignRef&) const = default;
};

struct ExplorerNode {
    std::string text;
    int depth = 0;
    DesignRef ref;
};

struct DesignProperty {
    enum class Editor { Text, Number, Choice, Check, Font, Colour, RichText, ReadOnly };
    std::string key;
    std::string name;                  // as the inspector shows it
    Editor editor = Editor::Text;
    std::string value;                 // a text, a number, the choice, "1" or "0"
    std::vector<std::string> choices;  // a choice's items; the names a text may take
    double minimum = 0, maximum = 0;   // a number's range
    FontStyle font;
    int colour = 0;
};

class TemplateDesigner {
public:
    // `kind`: the report data kind the template prints (0 when unknown), whose fields the data
    // feed writes and whose default template gives new fields and columns their form.
    TemplateDesigner(const ReportObject& report, int kind);
    ~TemplateDesigner();
    TemplateDesigner(const TemplateDesigner&) = delete;
    TemplateDesigner& operator=(const TemplateDesigner&) = delete;

    // The working copy.
    const ReportObject& design() const { return design_; }
    bool modified() const;
    // Commits the working copy into `report`; false with the reason when it would not load.
    bool post(ReportObject& report, std::string& error);

    // ---- explorer and selection ----
    std::vector<ExplorerNode> explorer() const;
    const DesignRef& selected() const { return selected_; }
    // False (and nothing changes) when the object is not in the working copy.
    bool select(const DesignRef& ref);

    // ---- inspector: each setter returns "" or the message of the refusal ----
    std::vector<DesignProperty> properties() const;
    std::string setProperty(std::string_view key, std::string_view value);
    std::string setFont(std::string_view key, const FontStyle& font);
    std::string setColour(std::string_view key, int colour);

    // ---- adding (the new object is selected) and removing ----
    // The fields the data feed writes for the kind that the template lacks, in its order.
    std::vector<std::string> missingFeedFields() const;
    std::string addParameter();
    // The first missing field of the data feed with its type and format, else "字段1", ...
    std::string addField();
    // Bound to the field selected, else to the first field no column shows; after the column
    // selected, into the title group selected, else at the end.
    std::string addColumn();
    // Around the column or title group selected, else an empty group at the end.
    std::string addTitleGroup();
    enum class NewBox { Text, Field, Parameter, Line, RichText, PageNumber };
    // Into the band selected (or the selected box's band); else the title band, the page
    // footer for a page number.
    std::string addBox(NewBox kind);
    bool canRemove() const;
    // The question to ask before removing the selection ("" when none is needed): a field or
    // parameter that columns or boxes use, named.
    std::string removalQuestion() const;
    // Removes the selection; a title group gives its titles to its place.
    void removeSelected();
    // Moves the selected column's title or title group left (-1) or right (+1) among its
    // neighbours; false at the end of the row.
    bool moveTitle(int step);

    // ---- the page ----
    // The page as the engine lays it out, laid out anew after every edit.
    Report& page();
    // To be told where a drawing of the page puts things; forgets the last drawing's places.
    LayoutProbe& pageProbe();
    enum class Part { None, Inside, RightEdge, Corner };
    struct Hit {
        DesignRef ref;
        Part part = Part::None;
    };
    // What lies under a point of the last drawing (device units): boxes before header cells;
    // the bottom-right corner of a box and the right edge of a column within `tolerance`.
    Hit hitTest(Point p, int tolerance) const;
    std::optional<Rect> rectOf(const DesignRef& ref) const;
    // Where the last drawing put every box of the bands (a window outlines them, so that an
    // empty box or a short line can be found).
    std::vector<Rect> boxRects() const;
    // The selected box at a rectangle of the last drawing (device units at `dpi`), kept in
    // its band.
    std::string placeBox(const Rect& rect, int dpi);
    // Where a drag of a box's `part` by (dx, dy) puts the box that was at `from`: its corner
    // resizes it, never past its top left; anywhere else moves it.
    static Rect draggedRect(Part part, const Rect& from, int dx, int dy);
    // Moves (or with `resize`, widens and heightens) the selected box by whole millimetres.
    std::string nudgeBox(int dxMm, int dyMm, bool resize, int dpi);
    // The selected column wider by `dx` device units of the last drawing (narrower when
    // negative), within its range.
    std::string widenColumn(int dx);

    // Ranges, in centimetres.
    static constexpr double kMinColumnWidth = 0.1, kMaxColumnWidth = 100;
    static constexpr double kMaxMargin = 10;
    static constexpr double kMinRowHeight = 0.1, kMaxRowHeight = 20;
    static constexpr double kMaxBoxLeft = 100, kMaxBoxTop = 50, kMaxBoxWidth = 100, kMaxBoxHeight = 50;

private:
    class PageMap;
    class Sample;

    void changed();
    bool exists(const DesignRef& ref) const;
    Parameter* parameterOf(const DesignRef& ref) const;
    Field* fieldOf(const DesignRef& ref) const;
    Column* columnOf(const DesignRef& ref) const;
    ColumnTitle* groupOf(const DesignRef& ref) const;
    Box* boxOf(const DesignRef& ref, int* index = nullptr) const;
    DetailGrid* grid() { return design_.detailGrid(); }
    const DetailGrid* grid() const { return design_.detailGrid(); }
    std::vector<std::string> usersOf(const DesignRef& ref) const;
    std::string setReportProperty(std::string_view key, std::string_view value);
    std::string setParameterProperty(Parameter& p, std::string_view key, std::string_view value);
    std::string setFieldProperty(Field& f, std::string_view key, std::string_view value);
    std::string setColumnProperty(Column& c, std::string_view key, std::string_view value);
    std::string setGroupProperty(ColumnTitle& g, std::string_view key, std::string_view value);
    std::string setBoxProperty(Box& b, int band, int index, std::string_view key, std::string_view value);
    std::optional<Rect> boxRectOf(int band, int index) const;

    ReportObject design_;
    ReportObject defaults_;  // the default template of the kind
    int kind_;
    std::string original_;
    DesignRef selected_;
    std::unique_ptr<PageMap> map_;
    std::unique_ptr<Sample> sample_;
    bool stale_ = true;
};

}  // namespace report
