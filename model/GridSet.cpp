/*
 * Turns comma-separated setting texts into a grid's settings and its column layouts, and copies
 * and serializes both. GridSet::Load reads the grid's own value by field position, then builds one
 * GridLayout per key, whose constructor splits its value with the same field helpers. Copying goes
 * through the constructors that take a pointer, and Assign builds on them. A field added to either
 * class has to be added to its copy constructor and Serialize, and for GridSet also to Assign, or
 * it is silently dropped there.
 */
#include "model/GridSet.h"

#include <memory>

#include "model/Archive.h"
#include "model/Numbers.h"
#include "model/RecordCopy.h"
#include "model/Text.h"

namespace lumo {

LUMO_IMPLEMENT_RECORD(GridLayout, "GridLayout", 0, false)
LUMO_IMPLEMENT_RECORD(GridSet, "GridSet", 0, false)

std::string GetCsvField(std::string_view text, int n) {
    if (n < 1) return {};
    std::size_t begin = 0;
    for (int field = 1; field < n; ++field) {
        std::size_t comma = text.find(',', begin);
        if (comma == std::string_view::npos) return {};
        begin = comma + 1;
    }
    std::size_t end = text.find(',', begin);
    // For "a,,c", field 2 begins at its own closing comma and comes out empty, while field 3 finds
    // no further comma and takes the rest, "c". After a trailing comma begin equals the text's
    // size, which substr accepts and answers with an empty view.
    return std::string(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
}

namespace {

int intField(std::string_view text, int n) { return parseInt(GetCsvField(text, n)); }

// A colour from three fields (red, green, blue), each taken to its low 8 bits.
int colourFields(std::string_view text, int red) {
    // Fields 255, 128, 0 give 255 | 128 << 8 = 33023. The mask keeps a number outside 0 to 255
    // from spilling into the neighbouring colour: 256 becomes 0 and -1 becomes 255.
    return (intField(text, red) & 0xFF) | (intField(text, red + 1) & 0xFF) << 8 | (intField(text, red + 2) & 0xFF) << 16;
}

}  // namespace

// ---------------------------------------------------------------- GridLayout

GridLayout::GridLayout(std::string_view key, std::string_view value)
    : bt(key),
      kd(intField(value, 1)),
      ldq(intField(value, 2)),
      btdq(intField(value, 3)),
      kjx(intField(value, 4)),
      sjl(GetCsvField(value, 5)),
      bjlx(GetCsvField(value, 6)),
      wzys(colourFields(value, 8)),
      bjys(colourFields(value, 11)),
      zd(intField(value, 7)) {}

GridLayout::GridLayout(const GridLayout* source) {
    if (!source) return;
    spare1 = source->spare1;
    bt = source->bt;
    kd = source->kd;
    ldq = source->ldq;
    btdq = source->btdq;
    kjx = source->kjx;
    sjl = source->sjl;
    bjlx = source->bjlx;
    wzys = source->wzys;
    bjys = source->bjys;
    zd = source->zd;
}

void GridLayout::Serialize(Archive& ar) {
    ar.io("spare1", spare1);
    ar.io("bt", bt);
    ar.io("kd", kd);
    ar.io("ldq", ldq);
    ar.io("btdq", btdq);
    ar.io("kjx", kjx);
    ar.io("sjl", sjl);
    ar.io("bjlx", bjlx);
    ar.io("wzys", wzys);
    ar.io("bjys", bjys);
    ar.io("zd", zd);
}

// ---------------------------------------------------------------- GridSet

GridSet::GridSet(const GridSet* source) {
    if (!source) return;
    id = source->id;
    bj = source->bj;
    mc = source->mc;
    btgd = source->btgd;
    hgd = source->hgd;
    ltfk = source->ltfk;
    gdls = source->gdls;
    djls = source->djls;
    spare1 = source->spare1;
    wzys = source->wzys;
    bjys = source->bjys;
    // Each layout is duplicated through its own copy constructor, so the two grids share no layout
    // objects.
    copySlots(Alayout, source->Alayout, [](const GridLayout& layout) { return std::make_unique<GridLayout>(&layout); });
}

void GridSet::Assign(const GridSet& source) {
    if (&source == this) return;
    // The deep copy is complete before any member changes, so an exception while copying leaves
    // this grid as it was.
    GridSet copy(&source);
    id = copy.id;
    bj = std::move(copy.bj);
    mc = std::move(copy.mc);
    btgd = copy.btgd;
    hgd = copy.hgd;
    ltfk = copy.ltfk;
    gdls = copy.gdls;
    djls = copy.djls;
    spare1 = copy.spare1;
    wzys = copy.wzys;
    bjys = copy.bjys;
    Alayout = std::move(copy.Alayout);
}

void GridSet::Serialize(Archive& ar) {
    ar.io("id", id);
    ar.io("bj", bj);
    ar.io("mc", mc);
    ar.io("btgd", btgd);
    ar.io("hgd", hgd);
    ar.io("ltfk", ltfk);
    ar.io("gdls", gdls);
    ar.io("djls", djls);
    ar.io("spare1", spare1);
    ar.io("wzys", wzys);
    ar.io("bjys", bjys);
    ar.io("Alayout", Alayout);
}

void GridSet::ClearLayouts() { Alayout.clear(); }

void GridSet::Load(int gridId, std::string_view value, const std::vector<std::string>& keys,
                   const std::vector<std::string>& values) {
    id = gridId;
    // One character whose code is the field's number, as a byte of the file's code page.
    bj = gbkToUtf8(std::string(1, static_cast<char>(intField(value, 1) & 0xFF)));
    btgd = intField(value, 2);
    hgd = intField(value, 3);
    ltfk = intField(value, 4);
    gdls = intField(value, 5);
    djls = intField(value, 6);
    spare1 = intField(value, 7);
    wzys = colourFields(value, 8);
    bjys = colourFields(value, 11);
    // A comma inside the name would end field 14 there and cut the name short.
    mc = GetCsvField(value, 14);
    // Without this a second Load would append its columns behind the old ones.
    ClearLayouts();
    // The keys set the number and order of columns; surplus values are ignored.
    for (std::size_t i = 0; i < keys.size(); ++i)
        Alayout.add(std::make_unique<GridLayout>(keys[i], i < values.size() ? std::string_view(values[i]) : ""));
}

}  // namespace lumo
