/*
 * Registers the record classes of older files and moves their fields to and from an Archive. One
 * Serialize serves both loading and saving, so the order of its io calls is the stored layout:
 * moving, adding or dropping a call shifts what the later fields read. Members marked as not
 * stored are left out of these lists and keep the value the object already has. dexm alone picks
 * its fields by a stored version. dxxs and dwys have no Serialize here: the first inherits that of
 * Dxxs, the second has an empty one in the header.
 */
#include "model/OlderRecords.h"

#include "model/Archive.h"
#include "model/Numbers.h"

namespace lumo {

// The quoted name keeps the letter case of the class, because gt and Gt are different classes. The
// third argument is the schema, 0 for the classes down to zcjg except dexm.
LUMO_IMPLEMENT_RECORD(zzcl, "zzcl", 0, false)
LUMO_IMPLEMENT_RECORD(djl, "djl", 0, false)
LUMO_IMPLEMENT_RECORD(clb, "clb", 0, false)
LUMO_IMPLEMENT_RECORD(clzl, "clzl", 0, false)
LUMO_IMPLEMENT_RECORD(gt, "gt", 0, false)
LUMO_IMPLEMENT_RECORD(gj, "gj", 0, false)
LUMO_IMPLEMENT_RECORD(tsf, "tsf", 0, false)
LUMO_IMPLEMENT_RECORD(tsfb, "tsfb", 0, false)
LUMO_IMPLEMENT_RECORD(tsftj, "tsftj", 0, false)
LUMO_IMPLEMENT_RECORD(ysl, "ysl", 0, false)
LUMO_IMPLEMENT_RECORD(zlyslb, "zlyslb", 0, false)
LUMO_IMPLEMENT_RECORD(dxxs, "dxxs", 0, false)
LUMO_IMPLEMENT_RECORD(dxxsb, "dxxsb", 0, false)
LUMO_IMPLEMENT_RECORD(ysinfo, "ysinfo", 0, false)
LUMO_IMPLEMENT_RECORD(dwys, "dwys", 0, false)
LUMO_IMPLEMENT_RECORD(dercj, "dercj", 0, false)
LUMO_IMPLEMENT_RECORD(dexm, "dexm", dexm::kVersion, true)
LUMO_IMPLEMENT_RECORD(deml, "deml", 0, false)
LUMO_IMPLEMENT_RECORD(zcml, "zcml", 0, false)
LUMO_IMPLEMENT_RECORD(zcjg, "zcjg", 0, false)
// The two library documents were never written as objects: their classes carry the schema
// that marks a class as created by name only, and their files hold only their fields.
LUMO_IMPLEMENT_RECORD(CDeglDoc, "CDeglDoc", 0xFFFF, false)
LUMO_IMPLEMENT_RECORD(CZcglDoc, "CZcglDoc", 0xFFFF, false)

zzcl::zzcl(const zzcl* src) {
    // With no source the header's initializers stand, and they are not all zero: f12 is 1 and f16
    // is 1.0.
    if (!src) return;
    // These are the same nineteen fields that Serialize stores, so a new field belongs in both
    // lists. The Record base is default-constructed and takes nothing from the source.
    f1 = src->f1;
    f2 = src->f2;
    f3 = src->f3;
    f4 = src->f4;
    f5 = src->f5;
    f6 = src->f6;
    f7 = src->f7;
    f8 = src->f8;
    f9 = src->f9;
    f10 = src->f10;
    f11 = src->f11;
    f12 = src->f12;
    f13 = src->f13;
    f14 = src->f14;
    f15 = src->f15;
    f16 = src->f16;
    f17 = src->f17;
    f18 = src->f18;
    f19 = src->f19;
}

void zzcl::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
    ar.io("f4", f4);
    ar.io("f5", f5);
    ar.io("f6", f6);
    ar.io("f7", f7);
    ar.io("f8", f8);
    ar.io("f9", f9);
    ar.io("f10", f10);
    ar.io("f11", f11);
    ar.io("f12", f12);
    ar.io("f13", f13);
    ar.io("f14", f14);
    ar.io("f15", f15);
    ar.io("f16", f16);
    ar.io("f17", f17);
    ar.io("f18", f18);
    ar.io("f19", f19);
}

// unstored1 to unstored3 are not passed, so a newly made column still has -1, -1 and 0 there after
// loading.
void djl::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
    ar.io("f4", f4);
}

void clb::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
    ar.io("f4", f4);
    ar.io("f5", f5);
    ar.io("f6", f6);
    ar.io("f7", f7);
    ar.io("f8", f8);
    ar.io("f9", f9);
    ar.io("f10", f10);
    // The rows are stored before the columns, both after the ten plain fields.
    ar.io("Azzcl", Azzcl);
    ar.io("Adjl", Adjl);
}

void clzl::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
}

void gt::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
    ar.io("f4", f4);
    ar.io("f5", f5);
    ar.io("f6", f6);
    ar.io("f7", f7);
    ar.io("f8", f8);
    ar.io("f9", f9);
    ar.io("f10", f10);
    ar.io("f11", f11);
    ar.io("f12", f12);
    ar.io("f13", f13);
    ar.io("f14", f14);
    ar.io("f15", f15);
    ar.io("f16", f16);
    ar.io("f17", f17);
    ar.io("f18", f18);
    // Both arrays hold Record, so their type does not fix the class of the elements. Swapping
    // these two lines would still compile and would load each list into the other's place.
    ar.io("f19", f19);
    ar.io("f20", f20);
}

void gj::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
    ar.io("f4", f4);
    ar.io("f5", f5);
    ar.io("f6", f6);
}

void tsf::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
    ar.io("f4", f4);
    ar.io("f5", f5);
    ar.io("f6", f6);
    ar.io("f7", f7);
    ar.io("f8", f8);
    ar.io("f9", f9);
    ar.io("f10", f10);
    ar.io("f11", f11);
    ar.io("f12", f12);
    ar.io("f13", f13);
    ar.io("f14", f14);
    ar.io("f15", f15);
}

void tsfb::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
    ar.io("f4", f4);
    ar.io("f5", f5);
    ar.io("f6", f6);
}

void tsftj::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
    ar.io("f4", f4);
    ar.io("f5", f5);
    ar.io("f6", f6);
}

void ysl::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
    ar.io("f4", f4);
    ar.io("f5", f5);
    ar.io("f6", f6);
    ar.io("f7", f7);
    // f9 to f15 are seven ints in a row, so the compiler cannot show a changed order.
    ar.io("f8", f8);
    ar.io("f9", f9);
    ar.io("f10", f10);
    ar.io("f11", f11);
    ar.io("f12", f12);
    ar.io("f13", f13);
    ar.io("f14", f14);
    ar.io("f15", f15);
    ar.io("f16", f16);
    ar.io("f17", f17);
}

void zlyslb::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
    ar.io("f4", f4);
    ar.io("f5", f5);
}

void dxxsb::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
    // Each row goes through the Serialize that dxxs inherits from Dxxs, so a change to that layout
    // changes these older rows too.
    ar.io("Adxxs", Adxxs);
}

void ysinfo::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
}

void dercj::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
    ar.io("f4", f4);
    ar.io("f5", f5);
    ar.io("f6", f6);
}

void dexm::Serialize(Archive& ar) {
    // A dexm read as an object carries its stored version; one read by a direct call (and
    // every dexm written) is the current version.
    int version = kVersion;
    // Saving skips this block, and so does a load with a negative schema; both keep kVersion.
    if (ar.IsLoading() && ar.GetObjectSchema() >= 0) {
        version = ar.GetObjectSchema();
        // The check comes before the first field, so a refused record has read none. The accepted
        // numbers are written out apart from kVersion: raising kVersion to 2 without accepting 2
        // here would make the program refuse the files it writes.
        if (version != 0 && version != 1)
            throw ArchiveError(ArchiveError::Kind::BadSchema,
                               "The data holds record class \"dexm\" in version " + formatInt(version) +
                                   ", which this program does not read.");
    }
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
    ar.io("f4", f4);
    ar.io("f5", f5);
    ar.io("f6", f6);
    ar.io("f7", f7);
    ar.io("f8", f8);
    ar.io("f9", f9);
    ar.io("f10", f10);
    ar.io("f11", f11);
    ar.io("f12", f12);
    ar.io("f13", f13);
    ar.io("f14", f14);
    // Version 0 ends at f14, and reading on would take f15 and f16 from the data that follows.
    // Skipped, they stay "" and 1 in a new object. Writing uses version 1, so both are stored even
    // for a record loaded from version 0.
    if (version >= 1) {
        ar.io("f15", f15);
        ar.io("f16", f16);
    }
}

void deml::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
    ar.io("f4", f4);
    ar.io("f5", f5);
}

// Same order and types as deml, but separate code: a layout change in one does not reach the
// other.
void zcml::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
    ar.io("f4", f4);
    ar.io("f5", f5);
}

void zcjg::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
    ar.io("f4", f4);
    ar.io("f5", f5);
    ar.io("f6", f6);
    ar.io("f7", f7);
    ar.io("f8", f8);
    ar.io("f9", f9);
    ar.io("f10", f10);
    ar.io("f11", f11);
    ar.io("f12", f12);
    ar.io("f13", f13);
}

// The file has no class information, hence no schema that could tell a changed layout from this
// one.
void CDeglDoc::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
}

void CZcglDoc::Serialize(Archive& ar) {
    ar.io("f1", f1);
    ar.io("f2", f2);
    ar.io("f3", f3);
}

}  // namespace lumo
