// Grid settings: the named settings of one list grid (GridSet) and the layout of each of
// its columns (GridLayout). Every list of the program is a grid whose columns come from
// these records; a new budget builds them from the text of sysdata/Grid.dat, and the
// budget then stores them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/Record.h"

namespace lumo {

// The n-th (from 1) comma-separated field of a text: the text between the (n-1)-th comma
// (or the start) and the n-th comma (or the end). Fields are not trimmed and a comma
// always separates; a text with fewer than n fields (or n below 1) gives an empty field.
std::string GetCsvField(std::string_view text, int n);

// The layout of one grid column.
class GridLayout : public Record {
    LUMO_DECLARE_RECORD(GridLayout)
public:
    GridLayout() = default;
    // One layout from a Grid.dat entry: the key is the title, the value holds 13 fields:
    // width, cell alignment, header alignment, visible, data column, editor kind,
    // read-only, text red, green, blue, background red, green, blue. Missing fields give
    // 0 or an empty text (so a short value has a black background and is editable).
    GridLayout(std::string_view key, std::string_view value);
    // A copy of every stored field; a null source gives the defaults.
    explicit GridLayout(const GridLayout* source);

    void Serialize(Archive& ar) override;

    int spare1 = 0;            // stored and copied, always 0
    std::string bt;            // 标题名称 title; "upper|lower" for a two-level header
    int kd = 0;                // 宽度 width in pixels
    int ldq = 0;               // 列对齐 cell alignment (0 left, 1 right, 2 centre)
    int btdq = 0;              // 表头对齐 header alignment
    int kjx = 0;               // 可见性 the column is visible
    std::string sjl;           // 数据列 data-column key: which record field the column shows
    std::string bjlx;          // 编辑类型 editor kind: textbox, listbox, list, checkbox, check, buttom
    int wzys = 0;              // 文字颜色 text colour, red | green << 8 | blue << 16
    int bjys = 0xFFFFFF;       // 背景颜色 background colour
    int zd = 1;                // 只读 the column is read-only
};

// The settings of one named grid with its column layouts.
class GridSet : public Record {
    LUMO_DECLARE_RECORD(GridSet)
public:
    GridSet() = default;
    // A copy of every stored field and of every layout slot; a null source gives the defaults.
    explicit GridSet(const GridSet* source);
    // Makes this grid a copy of `source` as the constructor above does (the grids of a
    // document are held by value, so an edited copy is written back this way).
    void Assign(const GridSet& source);

    void Serialize(Archive& ar) override;

    // Deletes every layout, last to first.
    void ClearLayouts();

    // Fills the grid from its value in section 表格 of Grid.dat (14 fields: a character
    // code, header row height, row height, 3D check boxes, fixed columns, frozen columns,
    // spare, text red, green, blue, background red, green, blue, name) and from the keys
    // and values of the grid's own section, one layout per key. A value list shorter than
    // the keys gives empty values.
    void Load(int id, std::string_view value, const std::vector<std::string>& keys,
              const std::vector<std::string>& values);

    int id = 0;                // the id given to Load
    std::string bj;            // one character from the code of value field 1; not read
    std::string mc;            // name of the grid
    int btgd = 26;             // 表头 height of each header level
    int hgd = 18;              // row height
    int ltfk = 0;              // 3D check boxes; 0 draws them flat
    int gdls = 1;              // fixed columns
    int djls = 1;              // frozen columns (the grid stores the user's drag here)
    int spare1 = 1;            // stored and copied; not read
    int wzys = 0;              // text colour of the grid (not used by the column building)
    int bjys = 0xFFFFFF;       // background colour of the grid (not used either)
    ObjArray<GridLayout> Alayout;  // the column layouts, in column order
};

}  // namespace lumo
