#include "shell/GridLayoutEditor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/Archive.h"
#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "model/SettingsFile.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo::shell {

namespace {

// The attributes of a column layout, by the data-column keys of the catalogue.
constexpr std::string_view kRowNumber = "#";
constexpr std::string_view kTitle = "标题名称";
constexpr std::string_view kWidth = "宽度";
constexpr std::string_view kColumnAlignment = "列对齐";
constexpr std::string_view kHeaderAlignment = "表头对齐";
constexpr std::string_view kVisible = "可见性";
constexpr std::string_view kDataColumn = "数据列";
constexpr std::string_view kEditorKind = "编辑类型";
constexpr std::string_view kTextColour = "文字颜色";
constexpr std::string_view kBackgroundColour = "背景颜色";
constexpr std::string_view kReadOnly = "只读";

constexpr const char* kBadWidth = "宽度须为 0 或正整数，请重新输入。";

// The stored form of a grid, to see whether a copy differs from the budget's.
std::string bytesOf(const GridSet& grid) {
    Archive ar = Archive::forStoring();
    const_cast<GridSet&>(grid).Serialize(ar);  // a storing archive only reads the fields
    return ar.bytes();
}

// The name of an alignment: the first name of [对齐方式] whose value is `alignment`. Only
// the three alignments the grid knows have a name; another value shows nothing (and stays
// as it is: showing a layout never changes it).
std::string alignmentName(int alignment) {
    if (alignment < 0 || alignment > 2) return {};
    const std::size_t n = std::min(g_ysdata_AlignmentKeys.size(), g_ysdata_AlignmentValues.size());
    for (std::size_t i = 0; i < n; ++i)
        if (parseInt(g_ysdata_AlignmentValues[i]) == alignment) return g_ysdata_AlignmentKeys[i];
    return {};
}

// The value of the first alignment named `name`; none for a name not in the list.
std::optional<int> alignmentValue(std::string_view name) {
    const std::size_t n = std::min(g_ysdata_AlignmentKeys.size(), g_ysdata_AlignmentValues.size());
    for (std::size_t i = 0; i < n; ++i)
        if (g_ysdata_AlignmentKeys[i] == name) return parseInt(g_ysdata_AlignmentValues[i]);
    return std::nullopt;
}

}  // namespace

GridLayoutEditor::GridLayoutEditor(CVordDoc& document, GridSet& catalogue, int gridId)
    : document_(document), catalogue_(catalogue), catalogueCopy_(std::make_unique<GridSet>(&catalogue)) {
    for (const GridSet& grid : document.m_gridSets) grids_.push_back(std::make_unique<GridSet>(&grid));
    if (isKnownGrid(gridId)) gridId_ = gridId;
}

GridLayoutEditor::~GridLayoutEditor() = default;

bool GridLayoutEditor::isKnownGrid(int gridId) {
    return (gridId >= 1 && gridId <= CVordDoc::kGridCount) || gridId == kCatalogueGridId;
}

std::vector<GridChoice> GridLayoutEditor::gridChoices() {
    std::vector<GridChoice> choices;
    for (std::size_t i = 0; i < g_grid_TableKeys.size(); ++i) {
        const int id = parseInt(g_grid_TableKeys[i]);
        if (!isKnownGrid(id)) continue;
        std::string name = i < g_grid_TableValues.size() ? GetStringField(g_grid_TableValues[i], 14) : std::string();
        if (name.empty()) name = formatInt(id);
        choices.push_back({id, std::move(name)});
    }
    return choices;
}

bool GridLayoutEditor::selectGrid(int gridId) {
    if (!isKnownGrid(gridId)) return false;
    gridId_ = gridId;
    return true;
}

GridSet* GridLayoutEditor::grid(int gridId) {
    if (gridId == kCatalogueGridId) return catalogueCopy_.get();
    if (gridId < 1 || gridId > CVordDoc::kGridCount) return nullptr;
    return grids_[static_cast<std::size_t>(gridId - 1)].get();
}

const GridSet* GridLayoutEditor::grid(int gridId) const { return const_cast<GridLayoutEditor*>(this)->grid(gridId); }

const GridSet* GridLayoutEditor::editedGrid() const { return grid(gridId_); }

int GridLayoutEditor::rowCount() const {
    const GridSet* edited = editedGrid();
    return edited ? edited->Alayout.count() : 0;
}

int GridLayoutEditor::keepRowInside(int row, int rowCount) {
    if (rowCount <= 0) return -1;
    return std::clamp(row, 0, rowCount - 1);
}

GridLayout* GridLayoutEditor::layout(int row) const {
    const GridSet* edited = editedGrid();
    return edited ? edited->Alayout.at(row) : nullptr;
}

std::string GridLayoutEditor::columnKey(int col) const {
    const GridLayout* entry = catalogue_.Alayout.at(col);
    return entry ? entry->sjl : std::string();
}

std::vector<std::string> GridLayoutEditor::pickList(const std::string& key) {
    if (key == kColumnAlignment || key == kHeaderAlignment) return g_ysdata_AlignmentKeys;
    if (key == kEditorKind) return g_ysdata_EditTypeKeys;
    return {};
}

std::string GridLayoutEditor::cellText(int col, int row) const {
    const GridLayout* l = layout(row);
    if (!l) return {};
    const std::string key = columnKey(col);
    if (key == kRowNumber) return formatInt(row + 1);
    if (key == kTitle) return l->bt;
    if (key == kWidth) return l->kd == 0 ? std::string() : formatInt(l->kd);
    if (key == kColumnAlignment) return alignmentName(l->ldq);
    if (key == kHeaderAlignment) return alignmentName(l->btdq);
    if (key == kDataColumn) return l->sjl;
    if (key == kEditorKind) return l->bjlx;
    if (key == kTextColour) return "文字";
    if (key == kBackgroundColour) return "背景";
    return {};
}

LayoutEdit GridLayoutEditor::setCellText(int col, int row, std::string_view text) {
    GridLayout* l = layout(row);
    if (!l) return {};
    const std::string key = columnKey(col);
    if (key == kTitle) {
        l->bt = text;
    } else if (key == kDataColumn) {
        l->sjl = text;
    } else if (key == kEditorKind) {
        l->bjlx = text;
    } else if (key == kWidth) {
        // A width is the whole text, a whole number and never negative; a text that is not
        // wholly one ("12a", "abc") is refused rather than read in part or as 0 (which hides
        // the column). A blank text is 0.
        const bool blank = text.find_first_not_of(" \t") == std::string_view::npos;
        const std::optional<double> width = blank ? 0.0 : parseTypedNumber(text);
        if (!width || *width < 0 || *width > std::numeric_limits<int>::max() || *width != std::trunc(*width))
            return {LayoutEdit::Kind::Refused, kBadWidth};
        l->kd = static_cast<int>(*width);
    } else if (key == kColumnAlignment || key == kHeaderAlignment) {
        const std::optional<int> value = alignmentValue(text);
        if (!value) return {};
        (key == kColumnAlignment ? l->ldq : l->btdq) = *value;
    } else {
        return {};
    }
    return {LayoutEdit::Kind::Stored, {}};
}

int GridLayoutEditor::checkState(int col, int row) const {
    const GridLayout* l = layout(row);
    if (!l) return 0;
    const std::string key = columnKey(col);
    // Checked exactly when the built grid shows the column, or makes it read-only.
    if (key == kVisible) return l->kjx != 0 ? 1 : 0;
    if (key == kReadOnly) return l->zd == 1 ? 1 : 0;
    return 0;
}

bool GridLayoutEditor::toggleCheck(int col, int row) {
    GridLayout* l = layout(row);
    if (!l) return false;
    const std::string key = columnKey(col);
    if (key == kVisible) {
        l->kjx = l->kjx != 0 ? 0 : 1;
        return true;
    }
    if (key == kReadOnly) {
        l->zd = l->zd == 1 ? 0 : 1;
        return true;
    }
    return false;
}

LayoutCellColours GridLayoutEditor::cellColours(int col, int row) const {
    LayoutCellColours colours;
    if (const GridLayout* entry = catalogue_.Alayout.at(col)) {
        colours.text = entry->wzys;
        if (col >= catalogue_.gdls) colours.background = entry->bjys;
    }
    if (isColourColumn(col))
        if (const GridLayout* l = layout(row)) {
            colours.text = l->wzys;
            colours.background = l->bjys;
        }
    return colours;
}

bool GridLayoutEditor::isColourColumn(int col) const {
    const std::string key = columnKey(col);
    return key == kTextColour || key == kBackgroundColour;
}

int GridLayoutEditor::colour(int col, int row) const {
    const GridLayout* l = layout(row);
    if (!l || !isColourColumn(col)) return 0;
    return columnKey(col) == kTextColour ? l->wzys : l->bjys;
}

bool GridLayoutEditor::setColour(int col, int row, int colour) {
    GridLayout* l = layout(row);
    if (!l || !isColourColumn(col)) return false;
    (columnKey(col) == kTextColour ? l->wzys : l->bjys) = colour & 0xFFFFFF;
    return true;
}

bool GridLayoutEditor::moveUp(int& row) {
    GridSet* edited = grid(gridId_);
    if (!edited || row <= 0 || row >= edited->Alayout.count()) return false;
    edited->Alayout.swapItems(static_cast<std::size_t>(row), static_cast<std::size_t>(row - 1));
    --row;
    return true;
}

bool GridLayoutEditor::moveDown(int& row) {
    GridSet* edited = grid(gridId_);
    if (!edited || row < 0 || row + 1 >= edited->Alayout.count()) return false;
    edited->Alayout.swapItems(static_cast<std::size_t>(row), static_cast<std::size_t>(row + 1));
    ++row;
    return true;
}

bool GridLayoutEditor::reload(bool all) {
    // Read only: reloading must not leave an empty Grid.dat behind where none was, and a
    // missing file is then reported instead of emptying every grid.
    CSettingsFile settings(4);
    if (!settings.Open(appPath("sysdata/Grid.dat"), false)) return false;
    for (int id = 1; id <= CVordDoc::kGridCount; ++id)
        if (all || id == gridId_) CVordDoc::LoadGridFromGridDat(*grid(id), id, settings);
    return true;
}

void GridLayoutEditor::storeDialogColumnWidth(int col, int width) {
    width = std::max(width, 0);
    if (GridLayout* entry = catalogue_.Alayout.at(col)) entry->kd = width;
    // The copy too, so that OK on an edit of the catalogue does not take the width back.
    if (GridLayout* entry = catalogueCopy_->Alayout.at(col)) entry->kd = width;
}

void GridLayoutEditor::storeDialogFrozenCount(int count) {
    catalogue_.djls = count;
    catalogueCopy_->djls = count;
}

bool GridLayoutEditor::budgetChanged() const {
    for (std::size_t i = 0; i < grids_.size(); ++i)
        if (bytesOf(*grids_[i]) != bytesOf(document_.m_gridSets[i])) return true;
    return false;
}

bool GridLayoutEditor::commit() {
    bool changed = false;
    for (std::size_t i = 0; i < grids_.size(); ++i) {
        GridSet& target = document_.m_gridSets[i];
        if (bytesOf(*grids_[i]) == bytesOf(target)) continue;
        target.Assign(*grids_[i]);
        changed = true;
    }
    if (bytesOf(*catalogueCopy_) != bytesOf(catalogue_)) catalogue_.Assign(*catalogueCopy_);
    return changed;
}

}  // namespace lumo::shell
