/*
 * Holds a report as parameters, record fields, columns with a tree of titles, and boxes in bands,
 * and turns them into a printable Report. generate() lets the connected sinks prepare the report
 * and fill the recordset, posts the last open record and calls buildLayout(). That moves the
 * records into a RecordCells, builds the header tree from the visible titles and places the band
 * boxes. Columns and titles are linked by name, while a field is linked to its values by position,
 * so the field list and the records must change together. The finished layout keeps alive the
 * cells and the text resolver it reads from.
 */
#include "report/ReportObject.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "report/RichTextBody.h"

namespace report {

namespace {

// Converts to whole millimetres between minimum and 10000: 2.54 cm is 25.4 mm and gives 25, and
// 0.04 cm with a minimum of 1 gives 1.
int cmToMm(double cm, int minimum) {
    const double mm = std::round(cm * 10.0);
    // Written as a negated comparison so that a NaN also ends up at the minimum.
    if (!(mm >= minimum)) return minimum;
    return mm > 10000 ? 10000 : static_cast<int>(mm);
}

PrintObject printObject(const std::string& text, const FontStyle& font) {
    PrintObject o;
    o.text = text;
    o.fontName = font.name;
    // The clamp keeps a zero or negative size out of the layout.
    o.fontSize = std::clamp(font.size, 1.0, 1638.0);
    o.bold = font.bold;
    o.italic = font.italic;
    o.underline = font.underline;
    o.colour = font.colour;
    return o;
}

// Horizontal alignment of the layout (0 left, 1 centre, 2 right) from an engine code.
int horizontal(int code) {
    // The centre bit is tested first, so a code with both bits, such as 6, is centred; a code with
    // neither is left.
    if (code & 2) return 1;
    if (code & 4) return 2;
    return 0;
}

// Parameters by name, the page numbers of the page being drawn, and optionally the
// fields of one record.
class ParameterScope : public ExpressionScope {
public:
    // The std::less<> comparator lets find() take a string_view without building a string.
    std::map<std::string, Value, std::less<>> values;
    const PrintInfo* page = nullptr;
    const Recordset* records = nullptr;
    int record = -1;

    // A field of the chosen record hides a parameter of the same name. The pointer returned refers
    // to stored data, so it lasts as long as the records or the parameter map stay unchanged.
    const Value* lookup(std::string_view name) const override {
        if (records && record >= 0)
            if (Field* f = records->fieldByName(name)) {
                // The field's position is found by comparing pointers; field() counts from one and
                // recordValue() from zero, hence i - 1.
                for (int i = 1; i <= records->fieldCount(); ++i)
                    if (records->field(i) == f) return &records->recordValue(record, i - 1);
            }
        auto it = values.find(name);
        return it == values.end() ? nullptr : &it->second;
    }
    // Returning false tells the expression code that no page is being drawn.
    bool pageNumbers(int& current, int& pages) const override {
        if (!page) return false;
        current = page->currentPage;
        pages = page->maxPage;
        return true;
    }
};

// Expands the expressions in a text when its page is drawn, using parameter values copied when the
// layout was built.
class ExpressionResolver : public PageTextResolver {
public:
    ParameterScope scope;
    void resolve(std::string& text, const PrintInfo* info) const override {
        // Plain text leaves early, which spares it the copy of the whole parameter map below.
        if (text.find("[#") == std::string::npos) return;
        // The page is set on a copy because this method is const and the shared scope must not
        // hold on to one page.
        ParameterScope s = scope;
        s.page = info;
        text = expandExpressions(text, s);
    }
};

}  // namespace

// The body of a generated report: the records of the last generation, taken over from the
// recordset, and how each printed column shows them. Cells are formatted when a page asks
// for them, so a long report costs only the rows of the pages drawn.
class RecordCells : public CellSource {
public:
    // Meant for a new object, since the lists are appended to and not cleared first.
    void take(Recordset& rs, const std::vector<const Column*>& leaves, const ParameterScope& parameters,
              const std::map<std::string, std::string, std::less<>>& printedFormats) {
        parameters_ = parameters;
        for (int i = 1; i <= rs.fieldCount(); ++i) {
            const std::string& name = rs.field(i)->name();
            // emplace keeps the first of two fields with one name, the same one fieldByName()
            // finds.
            fieldIndex_.emplace(name, i - 1);
            const auto printed = printedFormats.find(name);
            // A format set for this printing wins over the field's own; formats_ gets one entry
            // per field, in field order.
            formats_.push_back(printed != printedFormats.end() ? printed->second : rs.field(i)->format());
        }
        // This empties the recordset; from here on the records live in this object.
        records_ = rs.takeRecords(&headings_);
        for (const Column* c : leaves) {
            Leaf leaf;
            leaf.field = indexOf(c->dataField);
            // A cell marked for boxes but holding none falls back to the column's data field.
            if (c->contentCell.boxLayout && !c->contentCell.boxes.empty()) {
                leaf.boxed = true;
                for (const auto& b : c->contentCell.boxes) {
                    // A field box of a field the records lack shows nothing and takes no line.
                    const bool isField = b->kind == Box::FieldBox;
                    if (isField && indexOf(b->dataField) < 0) continue;
                    // Lines and rich text boxes inside a cell are left out of the text.
                    if (isField || b->kind == Box::TextBox)
                        leaf.boxes.push_back(BoxPart{isField, indexOf(b->dataField), b->text});
                }
            }
            leaves_.push_back(std::move(leaf));
        }
    }
    std::size_t rowCount() const override { return records_.size(); }
    bool mayWrap(std::size_t row, std::size_t column) const override {
        if (row >= records_.size() || column >= leaves_.size()) return false;
        const Leaf& leaf = leaves_[column];
        // Cells made of boxes and text values may take several lines; numbers, booleans and blank
        // cells may not.
        return leaf.boxed || (leaf.field >= 0 && value(row, leaf.field).kind == Value::Kind::Text);
    }
    bool keepsWithNext(std::size_t row) const override {
        // The binary search relies on ascending order, which post() provides by adding the growing
        // record count.
        return std::binary_search(headings_.begin(), headings_.end(), row);
    }
    // A field's value in the first record, as a cell shows it ("" without records or field).
    std::string firstRecordText(std::string_view field) const {
        const int i = indexOf(field);
        return records_.empty() || i < 0 ? std::string() : valueText(0, i);
    }
    std::string cellText(std::size_t row, std::size_t column) const override {
        if (row >= records_.size() || column >= leaves_.size()) return {};
        const Leaf& leaf = leaves_[column];
        if (!leaf.boxed) return leaf.field >= 0 ? valueText(row, leaf.field) : std::string();
        std::string text;
        for (const BoxPart& part : leaf.boxes) {
            // The break is added once there is text before it: parts "" and "b" give "b", while
            // "a" and "" give "a" followed by an empty line.
            if (!text.empty()) text += '\n';
            if (part.isField) {
                text += valueText(row, part.field);
            } else {
                RowScope scope{*this, row};
                text += expandExpressions(part.text, scope);
            }
        }
        return text;
    }
    std::size_t valueCount(std::size_t column) const override {
        if (column >= leaves_.size() || !leaves_[column].boxed) return 1;
        // At least one, so a cell whose boxes were all left out still counts as one value, which
        // cellValue() returns empty.
        return std::max<std::size_t>(1, leaves_[column].boxes.size());
    }
    CellValue cellValue(std::size_t row, std::size_t column, std::size_t part) const override {
        if (row >= records_.size() || column >= leaves_.size()) return {};
        const Leaf& leaf = leaves_[column];
        // A cell without boxes has a single value, so part is ignored here.
        if (!leaf.boxed) return leaf.field >= 0 ? fieldValue(row, leaf.field) : CellValue();
        if (part >= leaf.boxes.size()) return {};
        const BoxPart& box = leaf.boxes[part];
        if (box.isField) return fieldValue(row, box.field);
        RowScope scope{*this, row};
        CellValue cell;
        cell.text = expandExpressions(box.text, scope);
        // When the box yields a number, the cell carries it with its mask beside the expanded
        // text.
        if (const auto number = wholeExpressionNumber(box.text, scope)) {
            cell.isNumber = true;
            cell.number = number->value;
            cell.mask = number->mask;
        }
        return cell;
    }

private:
    // field is read when isField is set and text when it is not.
    struct BoxPart {
        bool isField;
        int field;
        std::string text;
    };
    struct Leaf {
        // -1 means the records have no such field and the cell stays blank.
        int field = -1;
        bool boxed = false;
        std::vector<BoxPart> boxes;
    };
    // A record's fields as the page shows them: a number rounded to the decimals of its
    // field's mask, so that a sum or product printed beside it is worked from what the reader
    // sees (8422.4 × 2 = 16844.8, not the 16844.8008 of the unrounded value).
    class RowScope : public ExpressionScope {
    public:
        RowScope(const RecordCells& c, std::size_t r) : cells(c), row(r) {}
        const Value* lookup(std::string_view name) const override {
            const int i = cells.indexOf(name);
            // Fields come before parameters here too. The rounded value is new, so it is stored in
            // shown to give the caller a pointer that outlives this call.
            if (i >= 0) return &shown.emplace_back(shownValue(cells.value(row, i), cells.formats_[static_cast<std::size_t>(i)]));
            return cells.parameters_.lookup(name);
        }
        const RecordCells& cells;
        std::size_t row;
        // A deque because emplace_back leaves its existing elements in place; a vector could move
        // values whose pointers were already handed out. It is mutable because lookup() is const.
        mutable std::deque<Value> shown;
    };
    int indexOf(std::string_view name) const {
        auto it = fieldIndex_.find(name);
        return it == fieldIndex_.end() ? -1 : it->second;
    }
    const Value& value(std::size_t row, int field) const {
        static const Value none;
        const auto& r = records_[row];
        // A record shorter than the field list gives an empty value. The row is not checked here,
        // so callers test it first.
        return static_cast<std::size_t>(field) < r.size() ? r[static_cast<std::size_t>(field)] : none;
    }
    // field must be a real index, because formats_ is read without a check; callers rule out -1
    // beforehand.
    std::string valueText(std::size_t row, int field) const {
        return displayValue(value(row, field), formats_[static_cast<std::size_t>(field)]);
    }
    CellValue fieldValue(std::size_t row, int field) const {
        const Value& v = value(row, field);
        CellValue cell;
        cell.text = valueText(row, field);
        // Infinity and NaN are passed on as text alone.
        if ((v.kind == Value::Kind::Integer || v.kind == Value::Kind::Float) && std::isfinite(v.toNumber())) {
            cell.isNumber = true;
            // The number keeps its full precision and the mask goes with it, unlike RowScope,
            // which rounds before calculating.
            cell.number = v.toNumber();
            cell.mask = formats_[static_cast<std::size_t>(field)];
        }
        return cell;
    }

    std::map<std::string, int, std::less<>> fieldIndex_;
    // One entry per field, at the positions fieldIndex_ gives.
    std::vector<std::string> formats_;
    std::vector<std::vector<Value>> records_;
    std::vector<std::size_t> headings_;  // ascending
    std::vector<Leaf> leaves_;
    ParameterScope parameters_;
};

// ------------------------------------------------------------------ fields and records

void Field::setText(std::string text) { owner_->current_[static_cast<std::size_t>(index_)] = Value::ofText(std::move(text)); }
// The setters write into the owner's open row at the field's position. The value reaches the
// records with post(), and append() wipes whatever was set before it.
void Field::setInteger(long long v) { owner_->current_[static_cast<std::size_t>(index_)] = Value::ofInteger(v); }
void Field::setFloat(double v) { owner_->current_[static_cast<std::size_t>(index_)] = Value::ofFloat(v); }
void Field::setBoolean(bool v) { owner_->current_[static_cast<std::size_t>(index_)] = Value::ofBoolean(v); }
const Value& Field::value() const { return owner_->current_[static_cast<std::size_t>(index_)]; }

Recordset& Recordset::operator=(Recordset&& other) noexcept {
    fields_ = std::move(other.fields_);
    records_ = std::move(other.records_);
    headings_ = std::move(other.headings_);
    current_ = std::move(other.current_);
    editing_ = other.editing_;
    keepWithNext_ = other.keepWithNext_;
    // Each field points back to its recordset; without this step the setters would go on writing
    // into the row of the object moved from.
    for (auto& f : fields_) f->owner_ = this;
    // A moved-from vector has no guaranteed content, so the source is emptied explicitly and stays
    // usable as a blank recordset.
    other.fields_.clear();
    other.records_.clear();
    other.headings_.clear();
    other.current_.clear();
    other.editing_ = false;
    other.keepWithNext_ = false;
    return *this;
}

// Counts from one; 0 and numbers past the last field give null.
Field* Recordset::field(int oneBased) const {
    return oneBased >= 1 && oneBased <= fieldCount() ? fields_[static_cast<std::size_t>(oneBased - 1)].get() : nullptr;
}

Field* Recordset::fieldByName(std::string_view name) const {
    for (const auto& f : fields_)
        if (f->name() == name) return f.get();
    return nullptr;
}

Field* Recordset::addField(std::string name, FieldType type) {
    fields_.push_back(std::make_unique<Field>(*this, std::move(name), type));
    current_.emplace_back();
    // Records already posted get an empty value for the new field, so one position is right for
    // every row.
    for (auto& r : records_) r.emplace_back();
    renumber();
    return fields_.back().get();
}

// Destroys the field and takes its value out of the open row and each record. Removing field 2 of
// 4 moves the third from index 2 to 1, which renumber() then records.
bool Recordset::removeField(int oneBased) {
    if (oneBased < 1 || oneBased > fieldCount()) return false;
    const auto index = static_cast<std::size_t>(oneBased - 1);
    fields_.erase(fields_.begin() + static_cast<std::ptrdiff_t>(index));
    current_.erase(current_.begin() + static_cast<std::ptrdiff_t>(index));
    for (auto& r : records_) r.erase(r.begin() + static_cast<std::ptrdiff_t>(index));
    renumber();
    return true;
}

void Recordset::clearFields() {
    fields_.clear();
    current_.clear();
    // Without fields the stored values could not be addressed, so the records go too.
    records_.clear();
    headings_.clear();
}

// index_ is what the setters and value() use, so this has to run after each insertion or removal
// in fields_.
void Recordset::renumber() {
    for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i]->index_ = static_cast<int>(i);
}

void Recordset::append() {
    // A record still open is posted first, so calling append() twice does not lose the first one.
    if (editing_) post();
    std::fill(current_.begin(), current_.end(), Value());
    editing_ = true;
    keepWithNext_ = false;
}

void Recordset::post() {
    // With no record open this does nothing, so takeRecords() and generate() may call it without
    // adding a blank row.
    if (!editing_) return;
    // The count before the push is the index this record is about to get.
    if (keepWithNext_) headings_.push_back(records_.size());
    // The values move into the record: a long report posts hundreds of thousands of them.
    records_.push_back(std::move(current_));
    // The move leaves the row without dependable content; it needs one value per field again
    // because the setters index it without a check.
    current_.assign(fields_.size(), Value());
    editing_ = false;
    keepWithNext_ = false;
}

std::vector<std::vector<Value>> Recordset::takeRecords(std::vector<std::size_t>* headings) {
    // Includes a record that was filled but not yet posted.
    post();
    auto records = std::move(records_);
    records_.clear();
    // Without a place to put them, the heading positions are dropped.
    if (headings) *headings = std::move(headings_);
    headings_.clear();
    return records;
}

// Unlike takeRecords() this throws away an open record as well; the fields stay.
void Recordset::clearRecords() {
    records_.clear();
    headings_.clear();
    editing_ = false;
    keepWithNext_ = false;
    std::fill(current_.begin(), current_.end(), Value());
}

// Both positions count from zero, unlike field(). Out-of-range positions give a reference to one
// shared empty value, so callers need no null test.
const Value& Recordset::recordValue(int record, int fieldIndex) const {
    static const Value none;
    if (record < 0 || record >= recordCount()) return none;
    const auto& r = records_[static_cast<std::size_t>(record)];
    return fieldIndex >= 0 && static_cast<std::size_t>(fieldIndex) < r.size() ? r[static_cast<std::size_t>(fieldIndex)] : none;
}

// ------------------------------------------------------------------ columns and titles

ColumnTitle* ColumnTitles::item(int oneBased) const {
    return oneBased >= 1 && oneBased <= count() ? items[static_cast<std::size_t>(oneBased - 1)].get() : nullptr;
}

Column* DetailGrid::column(int oneBased) const {
    return oneBased >= 1 && oneBased <= columnCount() ? columns_[static_cast<std::size_t>(oneBased - 1)].get() : nullptr;
}

Column* DetailGrid::columnByName(std::string_view name) const {
    for (const auto& c : columns_)
        if (c->name == name) return c.get();
    return nullptr;
}

Column* DetailGrid::addColumn(std::string name, std::string titleText, std::string dataField, double width) {
    auto title = std::make_unique<ColumnTitle>();
    // The title takes a copy because name is moved into the column below. This shared name is the
    // sole link between the two.
    title->name = name;
    title->text = std::move(titleText);
    titles_.items.push_back(std::move(title));
    columns_.push_back(std::make_unique<Column>(std::move(name), std::move(dataField), width));
    return columns_.back().get();
}

namespace {

// Finds the list holding a column's leaf title and its position there.
bool findTitle(ColumnTitles& list, std::string_view columnName, ColumnTitles*& holder, std::size_t& index, int depth = 0) {
    // Limits the recursion; titles nested deeper than 64 groups count as not found. holder and
    // index are set just when the result is true.
    if (depth > 64) return false;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        ColumnTitle& t = *list.items[i];
        if (t.isGroup) {
            if (findTitle(t.subTitles, columnName, holder, index, depth + 1)) return true;
        } else if (t.name == columnName) {
            holder = &list;
            index = i;
            return true;
        }
    }
    return false;
}

// With visibleOnly a hidden group counts as empty even if it has visible titles inside.
bool hasLeaf(const ColumnTitles& list, bool visibleOnly = false, int depth = 0) {
    if (depth > 64) return false;
    for (const auto& t : list.items) {
        if (visibleOnly && !t->visible) continue;
        if (!t->isGroup || hasLeaf(t->subTitles, visibleOnly, depth + 1)) return true;
    }
    return false;
}

void dropEmptyGroups(ColumnTitles& list, int depth = 0) {
    if (depth > 64) return;
    for (auto& t : list.items)
        if (t->isGroup) dropEmptyGroups(t->subTitles, depth + 1);
    // Groups inside are handled first, so a group that survives because of one leaf still loses
    // its empty subgroups.
    std::erase_if(list.items, [](const auto& t) { return t->isGroup && !hasLeaf(t->subTitles); });
}

}  // namespace

bool DetailGrid::removeColumn(int oneBased) {
    Column* c = column(oneBased);
    if (!c) return false;
    ColumnTitles* holder = nullptr;
    std::size_t index = 0;
    // A column without a title is still removed below.
    if (findTitle(titles_, c->name, holder, index)) {
        holder->items.erase(holder->items.begin() + static_cast<std::ptrdiff_t>(index));
        // This may destroy the group that holder belongs to, so holder is not used afterwards. It
        // also removes groups that were empty before, including one just added and not yet filled.
        dropEmptyGroups(titles_);
    }
    columns_.erase(columns_.begin() + oneBased - 1);
    return true;
}

bool DetailGrid::moveColumnToEnd(std::string_view name) {
    // Only the title moves: the columns keep their places, so the first columns of a
    // template stay the first ones however often the data feed rearranges the titles.
    ColumnTitles* holder = nullptr;
    std::size_t index = 0;
    if (!findTitle(titles_, name, holder, index)) return false;
    auto& items = holder->items;
    // Moves the title to the end of its own list and keeps the order of the rest: A B C D with
    // index 1 becomes A C D B. A title inside a group stays in that group.
    std::rotate(items.begin() + static_cast<std::ptrdiff_t>(index), items.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                items.end());
    return true;
}

ColumnTitle* DetailGrid::addTitleGroup(std::string name, std::string text, ColumnTitle* parent) {
    auto group = std::make_unique<ColumnTitle>();
    group->name = std::move(name);
    group->text = std::move(text);
    group->isGroup = true;
    // A null parent, or one that is not a group, puts the new group at the top level.
    ColumnTitles& list = parent && parent->isGroup ? parent->subTitles : titles_;
    list.items.push_back(std::move(group));
    return list.items.back().get();
}

// Moves the leaf title from its present place to the end of the group. A group left empty by this
// stays in the tree, but buildLayout() does not print it.
bool DetailGrid::addColumnToGroup(ColumnTitle* group, std::string_view columnName) {
    if (!group || !group->isGroup) return false;
    ColumnTitles* holder = nullptr;
    std::size_t index = 0;
    if (!findTitle(titles_, columnName, holder, index)) return false;
    // A title already directly in this group keeps its position.
    if (holder == &group->subTitles) return true;
    auto title = std::move(holder->items[index]);
    holder->items.erase(holder->items.begin() + static_cast<std::ptrdiff_t>(index));
    group->subTitles.items.push_back(std::move(title));
    return true;
}

ColumnTitle* DetailGrid::titleOf(std::string_view columnName) const {
    ColumnTitles* holder = nullptr;
    std::size_t index = 0;
    // findTitle() takes a changeable list because other callers edit through holder; nothing is
    // changed here, which makes the const_cast acceptable.
    if (!findTitle(const_cast<ColumnTitles&>(titles_), columnName, holder, index)) return nullptr;
    return holder->items[index].get();
}

// ------------------------------------------------------------------ the report object

ReportObject::ReportObject() { clear(); }
ReportObject::~ReportObject() = default;

// Resets the content and settings, while connected sinks stay connected. Pointers to parameters,
// columns, fields or boxes obtained earlier are no longer valid afterwards.
void ReportObject::clear() {
    parameters_.clear();
    grid_ = DetailGrid();
    hasDetailGrid_ = true;
    for (auto& band : bands_) {
        band.clear();
        // Each band starts with its fixed text boxes; layoutBands() and removeBandBox() count on
        // these being the first ones.
        for (int i = 0; i < kBandSlots; ++i) band.push_back(std::make_unique<Box>(Box::TextBox));
    }
    pageBandShown[0] = false;
    pageBandShown[1] = true;
    body.reset();
    printer_ = PrinterSettings();
    page_ = PageSettings();
    title.clear();
    layout_.reset();
    generatedRtf_.clear();
    ++revision_;
}

Parameter* ReportObject::parameterByName(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p->name() == name) return p.get();
    return nullptr;
}

Parameter* ReportObject::addParameter(std::string name, FieldType type) {
    parameters_.push_back(std::make_unique<Parameter>(std::move(name), type));
    return parameters_.back().get();
}

Box* ReportObject::addBandBox(BandId band, int kind) {
    bands_[band].push_back(std::make_unique<Box>(kind));
    return bands_[band].back().get();
}

// Counts from zero. A box in one of the fixed slots is replaced by a blank text box, so the boxes
// after it keep their positions; later boxes are really erased.
bool ReportObject::removeBandBox(BandId band, int index) {
    auto& boxes = bands_[band];
    if (index < 0 || static_cast<std::size_t>(index) >= boxes.size()) return false;
    if (index < kBandSlots) boxes[static_cast<std::size_t>(index)] = std::make_unique<Box>(Box::TextBox);
    else boxes.erase(boxes.begin() + index);
    return true;
}

// Leads from a column id of the last layout back to the grid's title it was made from, or null for
// an id that layout does not have.
const ColumnTitle* ReportObject::generatedTitle(int layoutColumnId) const {
    for (const auto& [id, title] : generatedTitles_)
        if (id == layoutColumnId) return title;
    return nullptr;
}

Box* ReportObject::boxByName(std::string_view name) const {
    // An empty name would otherwise match the first unnamed box.
    if (name.empty()) return nullptr;
    for (const auto& band : bands_)
        for (const auto& box : band)
            if (box->name == name) return box.get();
    if (body && body->name == name) return body.get();
    return nullptr;
}

// Returns the cookie that disconnectEvents() needs, or 0 when there is no sink.
int ReportObject::connectEvents(ReportEvents* sink) {
    if (!sink) return 0;
    sinks_.emplace_back(nextCookie_, sink);
    return nextCookie_++;
}

void ReportObject::disconnectEvents(int cookie) {
    std::erase_if(sinks_, [&](const auto& s) { return s.first == cookie; });
}

void ReportObject::generate() {
    // A sink may disconnect itself inside an event; walk a copy.
    const auto sinks = sinks_;
    // Captions and formats set for an earlier run must not carry over, so they go before the sinks
    // get to set new ones.
    printedCaptions_.clear();
    printedFormats_.clear();
    for (const auto& s : sinks) s.second->initializeReport();
    // Records added during initializeReport() are discarded; rows belong in fetchRecords(), which
    // starts after each sink has prepared the report.
    grid_.recordset().clearRecords();
    for (const auto& s : sinks) s.second->fetchRecords();
    // Closes the last record in case a sink filled it without posting.
    grid_.recordset().post();
    buildLayout();
}

const ExpressionScope& ReportObject::expressionScope() const {
    static const ParameterScope none;
    if (!resolver_) return none;
    // buildLayout() stores an ExpressionResolver here, which is what makes the cast valid. Before
    // the first layout the empty scope above is returned instead.
    return static_cast<const ExpressionResolver&>(*resolver_).scope;
}

namespace {

// A band box drawn where it was placed.
PlacedBox placedBox(const Box& box, int source, const ExpressionScope& scope, const RecordCells* cells) {
    PlacedBox p;
    // The position in the band's box list lets a drawn box be traced back to its origin.
    p.source = source;
    p.style = printObject(box.text, box.font);
    // Positions and sizes become whole thousandths: 2.54 gives 2540. The clamp limits the result
    // to 1000000, which fits an int.
    p.left = static_cast<int>(std::lround(std::clamp(box.left, 0.0, 1000.0) * 1000.0));
    p.top = static_cast<int>(std::lround(std::clamp(box.top, 0.0, 1000.0) * 1000.0));
    p.width = static_cast<int>(std::lround(std::clamp(box.width, 0.0, 1000.0) * 1000.0));
    p.height = static_cast<int>(std::lround(std::clamp(box.height, 0.0, 1000.0) * 1000.0));
    p.alignment = horizontal(box.alignment);
    p.wordWrap = box.wordWrap != 0;
    switch (box.kind) {
    case Box::LineBox: p.kind = PlacedBox::Line; break;
    // The field's value replaces the box's own text; without cells, as in a rich text report, it
    // is blank.
    case Box::FieldBox: p.style.text = cells ? cells->firstRecordText(box.dataField) : std::string(); break;
    case Box::RichTextBox: {
        // The rich text is laid out in a temporary Report, from which just the finished paragraphs
        // are kept.
        Report scratch;
        layoutRichTextBody(scratch, box.rtf, box.font, scope);
        p.kind = PlacedBox::RichText;
        p.paragraphs = std::move(scratch.richBody);
        p.style.text.clear();
        break;
    }
    default: break;
    }
    return p;
}

}  // namespace

// The boxes of the five bands: an unplaced left, centre or right text box keeps its place at
// the band's left, centre or right; every other box is drawn where it was placed. A field
// box shows the field of the first record.
void ReportObject::layoutBands(Report& layout, const ExpressionScope& scope, const RecordCells* cells) const {
    // The order of these arrays must match the band numbers: the three table bands first, the two
    // page bands from PageHeaderBand on.
    Band* tableBands[3] = {&layout.title, &layout.brow, &layout.footer};
    PageBand* pageBands[2] = {&layout.pageHeader, &layout.pageFooter};
    for (int b = 0; b < BandCount; ++b) {
        PrintObject* slots[3];
        std::vector<PlacedBox>* placed;
        if (b < PageHeaderBand) {
            slots[0] = &tableBands[b]->left, slots[1] = &tableBands[b]->centre, slots[2] = &tableBands[b]->right;
            placed = &tableBands[b]->placed;
        } else {
            PageBand& band = *pageBands[b - PageHeaderBand];
            slots[0] = &band.left, slots[1] = &band.centre, slots[2] = &band.right;
            placed = &band.placed;
        }
        const auto& boxes = bands_[b];
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& box = *boxes[i];
            // slots has three entries, so atItsSide() may hold for the first three boxes at most.
            if (atItsSide(box, i))
                *slots[i] = printObject(box.text, box.font);
            else
                placed->push_back(placedBox(box, static_cast<int>(i), scope, cells));
        }
    }
}

void ReportObject::buildLayout() {
    auto layout = std::make_unique<Report>();
    auto resolver = std::make_unique<ExpressionResolver>();
    // Values are copied, so a parameter changed later shows in the next layout and not in this
    // one.
    for (const auto& p : parameters_) resolver->scope.values[p->name()] = p->value();
    // The layout gets a plain pointer; the deleter set at the end of this method keeps the
    // resolver alive for it.
    layout->setPageTextResolver(resolver.get());

    layout->leftMargin = cmToMm(page_.leftMargin, 0);
    layout->rightMargin = cmToMm(page_.rightMargin, 0);
    layout->topMargin = cmToMm(page_.topMargin, 0);
    layout->bottomMargin = cmToMm(page_.bottomMargin, 0);
    layout->pageHeader.shown = pageBandShown[0] ? 1 : 0;
    layout->pageFooter.shown = pageBandShown[1] ? 1 : 0;

    // Cleared before the branches so that a rich text report does not keep column names and titles
    // from an earlier grid.
    generatedRtf_.clear();
    generatedColumns_.clear();
    generatedTitles_.clear();
    // A rich text body takes precedence over the grid, whose records are then left where they are.
    if (body && body->kind == Box::RichTextBox) {
        generatedRtf_ = body->rtf;
        layoutRichTextBody(*layout, generatedRtf_, body->font, resolver->scope);
    } else if (hasDetailGrid_) {
        // Row heights are at least 1 mm, whereas the margins above may be 0.
        layout->bodyRowHeight = cmToMm(grid_.contentRowHeight, 1);
        layout->headerRowHeight = cmToMm(grid_.titleRowHeight, 1);
        // The header tree from the visible titles; the leaves in walking order give the
        // columns of the body.
        std::vector<const Column*> leaves;
        struct Walk {
            Report& r;
            const DetailGrid& g;
            std::vector<const Column*>& leaves;
            const std::map<std::string, std::string, std::less<>>& captions;
            std::vector<std::pair<int, const ColumnTitle*>>& titles;
            void run(const ColumnTitles& list, int parentId, int depth) {
                if (depth > 64) return;
                for (const auto& t : list.items) {
                    // Hiding a group title leaves out everything below it.
                    if (!t->visible) continue;
                    if (t->isGroup) {
                        // A group with no visible leaf would print a heading over no column.
                        if (!hasLeaf(t->subTitles, true)) continue;
                        TableHeader* h = r.AddColumn(parentId);
                        titles.emplace_back(h->id, t.get());
                        h->hasChildren = 1;
                        h->caption = printObject(t->text, t->style.font);
                        h->headerAlignment = horizontal(t->style.alignment);
                        h->headerBackground = t->style.backColour;
                        run(t->subTitles, h->id, depth + 1);
                        continue;
                    }
                    // A title whose name matches no column is skipped, so header leaves and body
                    // columns stay the same in number.
                    const Column* c = g.columnByName(t->name);
                    if (!c) continue;
                    TableHeader* h = r.AddColumn(parentId);
                    const auto printed = captions.find(c->name);
                    titles.emplace_back(h->id, t.get());
                    // A caption set for this printing replaces the title's text but does not
                    // change the title itself.
                    h->caption = printObject(printed != captions.end() ? printed->second : t->text, c->titleCell.font);
                    h->headerAlignment = horizontal(c->titleCell.alignment);
                    h->headerBackground = c->titleCell.backColour;
                    h->cellStyle = printObject(std::string(), c->contentCell.font);
                    h->bodyAlignment = horizontal(c->contentCell.alignment);
                    h->bodyBackground = c->contentCell.backColour;
                    h->widthUnits = cmToMm(c->width, 1);
                    // Added once per leaf header and in the same order, because cells are later
                    // asked for by this position.
                    leaves.push_back(c);
                }
            }
        };
        Walk{*layout, grid_, leaves, printedCaptions_, generatedTitles_}.run(grid_.titles(), kRootColumnId, 0);

        for (const Column* c : leaves) generatedColumns_.push_back(c->name);
        // New for each layout, so an earlier layout still held by a window keeps its own rows.
        auto cells = std::make_shared<RecordCells>();
        cells->take(grid_.recordset(), leaves, resolver->scope, printedFormats_);
        layout->setCellSource(cells.get());
        cells_ = std::move(cells);
    }
    // cells_ may still hold the cells of an earlier layout when this one has a rich text body, so
    // the layout's own cell source decides.
    layoutBands(*layout, resolver->scope, layout->cellSource() ? cells_.get() : nullptr);

    // The layout reads the resolver (page texts) and the cells: a layout kept by a window
    // keeps them too.
    std::shared_ptr<PageTextResolver> shared = std::move(resolver);
    std::shared_ptr<RecordCells> cells = layout->cellSource() ? cells_ : nullptr;
    // The deleter holds the resolver and the cells by shared pointer, so both are released after
    // the Report that points to them is gone.
    layout_ = std::shared_ptr<Report>(layout.release(), [shared, cells](Report* r) { delete r; });
    resolver_ = std::move(shared);
}

bool ReportObject::print(bool showDialog) {
    // Without a host nothing is generated, so the sinks are not called.
    if (!host_) return false;
    generate();
    return host_->print(*this, showDialog);
}

void paperSizeMm(const PageSettings& settings, int& widthMm, int& heightMm) {
    // Sizes are given upright; an unknown or empty paper name gets the A4 size of 210 by 297.
    const std::string& p = settings.paperName;
    if (p == "A3") widthMm = 297, heightMm = 420;
    else if (p == "B5") widthMm = 182, heightMm = 257;
    else if (p == "Letter") widthMm = 216, heightMm = 279;
    else widthMm = 210, heightMm = 297;
    // Orientation 2 turns the sheet, so A4 becomes 297 wide and 210 high.
    if (settings.orientation == 2) std::swap(widthMm, heightMm);
}

}  // namespace report
