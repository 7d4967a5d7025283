/*
 * Stores, loads and describes the report list entries and the page layout. Each Serialize serves
 * all the archive's modes with one body, so the order of its calls is also the order of the fields
 * in the stored bytes. ReportSetupInfo writes its own settings first and then embeds its page and
 * table parts, while a PageBand embeds a left, a middle and a right part.
 */
#include "model/ReportListRecords.h"

#include "model/Archive.h"
#include "model/Json.h"

namespace lumo {

LUMO_IMPLEMENT_RECORD(PrintList, "PrintList", 0, false)
LUMO_IMPLEMENT_RECORD(PrintOb, "PrintOb", 0, false)
LUMO_IMPLEMENT_RECORD(PageH, "PageH", 0, false)
LUMO_IMPLEMENT_RECORD(PageF, "PageF", 0, false)
LUMO_IMPLEMENT_RECORD(ReportSetupInfo, "ReportSetupInfo", 0, false)

// ---------------------------------------------------------------- PrintList

void PrintList::Serialize(Archive& ar) {
    ar.io("id", id);
    ar.io("bbxh", bbxh);
    ar.io("dy", dy);
    ar.io("dxid", dxid);
    ar.io("bbmc", bbmc);
    ar.io("mbwb", mbwb);
    ar.io("fzcb", fzcb);
    ar.io("fqfb", fqfb);
    ar.io("dxlx", dxlx);
    ar.io("dxmc", dxmc);
    ar.io("Aid", Aid);
}

// Copies the same eleven fields that Serialize handles, including id and Aid, so the copy keeps
// the source's identifiers. A field added to one method has to be added to the other, or copies
// lose it. A null source leaves this object unchanged.
void PrintList::CopyFrom(const PrintList* src) {
    if (!src || src == this) return;
    id = src->id;
    bbxh = src->bbxh;
    dy = src->dy;
    dxid = src->dxid;
    bbmc = src->bbmc;
    mbwb = src->mbwb;
    fzcb = src->fzcb;
    fqfb = src->fqfb;
    dxlx = src->dxlx;
    dxmc = src->dxmc;
    Aid = src->Aid;
}

// ---------------------------------------------------------------- page layout

void PrintOb::Serialize(Archive& ar) {
    ar.io("wb", wb);
    ar.io("zt", zt);
    ar.io("zh", zh);
    ar.io("style1", style1);
    ar.io("style2", style2);
    ar.io("style3", style3);
    ar.io("style4", style4);
}

void PageBand::Serialize(Archive& ar) {
    ar.io("bj", bj);
    ar.io("setting1", setting1);
    ar.io("setting2", setting2);
    ar.io("setting3", setting3);
    ar.io("setting4", setting4);
    ar.io("setting5", setting5);
    ar.embedded("left", left);
    ar.embedded("middle", middle);
    ar.embedded("right", right);
}

void ReportSetupInfo::Serialize(Archive& ar) {
    ar.io("setting1", setting1);
    ar.io("setting2", setting2);
    ar.io("setting3", setting3);
    ar.io("setting4", setting4);
    ar.io("setting5", setting5);
    ar.io("setting6", setting6);
    ar.io("setting7", setting7);
    ar.io("setting8", setting8);
    ar.io("setting9", setting9);
    ar.io("setting10", setting10);
    ar.io("setting11", setting11);
    // The rectangle is one raw block of four little-endian ints, with no count before it.
    switch (ar.mode()) {
    // sizeof gives the whole block, 16 bytes, only while rect is an array member; through a
    // pointer it would give the pointer's size.
    case Archive::Mode::Storing: ar.writeBytes(rect, sizeof rect); break;
    case Archive::Mode::Loading: ar.readBytes(rect, sizeof rect); break;
    case Archive::Mode::Describing:
        // Describing writes the numbers as a JSON array under one key: a rect of 1, 2, 3, 4
        // becomes "rect": [1, 2, 3, 4].
        ar.json()->key("rect");
        ar.json()->beginArray();
        for (int v : rect) ar.json()->value(v);
        ar.json()->endArray();
        break;
    }
    ar.io("setting12", setting12);
    ar.io("setting13", setting13);
    ar.io("setting14", setting14);
    ar.io("setting15", setting15);
    ar.io("setting16", setting16);
    ar.io("setting17", setting17);
    ar.io("setting18", setting18);
    // The order matters to stored data: tableTop comes after tableBody here, whatever their places
    // on the page.
    ar.embedded("pageHeader", pageHeader);
    ar.embedded("pageFooter", pageFooter);
    ar.embedded("title", title);
    ar.embedded("tableHeader", tableHeader);
    ar.embedded("tableBody", tableBody);
    ar.embedded("tableTop", tableTop);
    ar.embedded("tableFootnote", tableFootnote);
}

}  // namespace lumo
