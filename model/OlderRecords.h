// Record classes of older budget files and of the separate norm-library and material-library
// format. Files that hold them still load: each class reads and writes its fields in its
// stored order, and a file read and written back is the same file. Nothing in the program
// interprets these fields, so they carry positional names (f1, f2, ... in stored order); the
// few not stored keep the defaults the classes always had.
//
// Some names differ from current classes only in letter case (gt and Gt, tsf and Tsf, ysl and
// Ysl, dxxs and Dxxs): they are different classes with different layouts.
#pragma once

#include <string>
#include <vector>

#include "model/LineRecords.h"
#include "model/Record.h"

namespace lumo {

// Older installed-material row.
class zzcl : public Record {
    LUMO_DECLARE_RECORD(zzcl)
public:
    int f1 = 0;
    std::string f2, f3, f4;
    double f5 = 0, f6 = 0;
    int f7 = 0;
    double f8 = 0, f9 = 0, f10 = 0, f11 = 0;
    int f12 = 1, f13 = 0;
    double f14 = 0;
    int f15 = 0;
    double f16 = 1.0, f17 = 0;
    int f18 = 0, f19 = 0;

    zzcl() = default;
    // A copy of every field; a null source gives a default row.
    explicit zzcl(const zzcl* src);
    void Serialize(Archive& ar) override;
};

// Older material-table column with its float quantities.
class djl : public Record {
    LUMO_DECLARE_RECORD(djl)
public:
    std::string f1;
    double f2 = 0;
    std::string f3;
    std::vector<float> f4;
    int unstored1 = -1, unstored2 = -1, unstored3 = 0;  // not stored

    void Serialize(Archive& ar) override;
};

// Older installed-material table: rows zzcl, columns djl.
class clb : public Record {
    LUMO_DECLARE_RECORD(clb)
public:
    int f1 = 0;
    std::string f2 = "新建装材表";
    int f3 = 0;
    std::string f4, f5;
    double f6 = 1.0;
    int f7 = 0, f8 = 0, f9 = 0, f10 = 0;
    ObjArray<zzcl> Azzcl;  // rows
    ObjArray<djl> Adjl;    // columns

    void Serialize(Archive& ar) override;
};

// A name and a float array.
class clzl : public Record {
    LUMO_DECLARE_RECORD(clzl)
public:
    std::string f1;
    std::vector<float> f2;

    void Serialize(Archive& ar) override;
};

// Older tower type.
class gt : public Record {
    LUMO_DECLARE_RECORD(gt)
public:
    int unstored = 1;  // not stored
    int f1 = 0;
    std::string f2, f3 = "新建杆塔", f4, f5;
    int f6 = 0;
    std::string f7;
    double f8 = 0;
    std::string f9, f10;
    double f11 = 0;
    int f12 = 0, f13 = 0, f14 = 0, f15 = 0, f16 = 0, f17 = 0;
    double f18 = 0;
    ObjArray<Record> f19, f20;

    void Serialize(Archive& ar) override;
};

class gj : public Record {
    LUMO_DECLARE_RECORD(gj)
public:
    std::string f1, f2;
    double f3 = 1.0;
    std::string f4, f5;
    ObjArray<Record> f6;
    int unstored = 1;  // not stored

    void Serialize(Archive& ar) override;
};

// Older earthwork row.
class tsf : public Record {
    LUMO_DECLARE_RECORD(tsf)
public:
    std::string f1, f2;
    int f3 = 0;
    std::string f4, f5;
    double f6 = 0, f7 = 0, f8 = 0, f9 = 0;
    int f10 = 0;
    double f11 = 0, f12 = 0, f13 = 0;
    int f14 = 0;
    double f15 = 0;

    void Serialize(Archive& ar) override;
};

// Older earthwork table.
class tsfb : public Record {
    LUMO_DECLARE_RECORD(tsfb)
public:
    int f1 = 0;
    std::string f2 = "new tsfb";
    int f3 = 0;
    std::string f4;
    ObjArray<Record> f5, f6;

    void Serialize(Archive& ar) override;
};

class tsftj : public Record {
    LUMO_DECLARE_RECORD(tsftj)
public:
    std::string f1, f2;
    double f3 = 0, f4 = 0, f5 = 0, f6 = 0;

    void Serialize(Archive& ar) override;
};

// Older transport row.
class ysl : public Record {
    LUMO_DECLARE_RECORD(ysl)
public:
    std::string f1, f2;
    double f3 = 0, f4 = 0, f5 = 0, f6 = 0, f7 = 0;
    std::string f8;
    int f9 = 0, f10 = 0, f11 = 0, f12 = 0, f13 = 0, f14 = 0, f15 = 0;
    double f16 = 1.0;
    int f17 = 0;

    void Serialize(Archive& ar) override;
};

// Older transport weight table.
class zlyslb : public Record {
    LUMO_DECLARE_RECORD(zlyslb)
public:
    int f1 = 0;
    std::string f2, f3;
    ObjArray<Record> f4, f5;

    void Serialize(Archive& ar) override;
};

// Older terrain coefficient row: the fields and layout of Dxxs under its own class name.
class dxxs : public Dxxs {
    LUMO_DECLARE_RECORD(dxxs)
};

// Older terrain coefficient table.
class dxxsb : public Record {
    LUMO_DECLARE_RECORD(dxxsb)
public:
    std::string f1 = "地形系数";
    std::string f2;
    int f3 = 1;
    ObjArray<dxxs> Adxxs;  // rows

    void Serialize(Archive& ar) override;
};

class ysinfo : public Record {
    LUMO_DECLARE_RECORD(ysinfo)
public:
    std::string f1, f2;
    int f3 = 0;

    void Serialize(Archive& ar) override;
};

// Stores no field: an archive holds only its class tag or class index.
class dwys : public Record {
    LUMO_DECLARE_RECORD(dwys)
public:
    void Serialize(Archive&) override {}
};

// Library consumption line.
class dercj : public Record {
    LUMO_DECLARE_RECORD(dercj)
public:
    std::string f1, f2, f3;
    double f4 = 0, f5 = 0;
    int f6 = 1;

    void Serialize(Archive& ar) override;
};

// Library norm item, the one versioned class: version 1 (written) adds a string and an int
// to version 0 (still read). Any other stored version is refused.
class dexm : public Record {
    LUMO_DECLARE_RECORD(dexm)
public:
    static constexpr int kVersion = 1;

    int f1 = 0;
    std::string f2, f3, f4;
    double f5 = 0, f6 = 0, f7 = 0, f8 = 0;
    int f9 = 0, f10 = 1, f11 = 0, f12 = 0, f13 = 0, f14 = 0;
    std::string f15;  // version 1
    int f16 = 1;      // version 1

    void Serialize(Archive& ar) override;
};

// Library chapter (norm library), holding its child records.
class deml : public Record {
    LUMO_DECLARE_RECORD(deml)
public:
    int f1 = 0, f2 = 0;
    std::string f3, f4;
    ObjArray<Record> f5;  // child records

    void Serialize(Archive& ar) override;
};

// Material-library chapter: the layout of deml.
class zcml : public Record {
    LUMO_DECLARE_RECORD(zcml)
public:
    int f1 = 0, f2 = 0;
    std::string f3, f4;
    ObjArray<Record> f5;  // child records

    void Serialize(Archive& ar) override;
};

// Material-library price record.
class zcjg : public Record {
    LUMO_DECLARE_RECORD(zcjg)
public:
    int f1 = 0;
    std::string f2, f3, f4;
    int f5 = 0, f6 = 0, f7 = 0, f8 = 0, f9 = 0, f10 = 0;
    std::string f11;
    int f12 = 0, f13 = 0;

    void Serialize(Archive& ar) override;
};

// The document of a norm library: its file holds these fields with no class information.
class CDeglDoc : public Record {
    LUMO_DECLARE_RECORD(CDeglDoc)
public:
    std::string f1 = "new dek";
    std::string f2;
    ObjArray<Record> f3;  // child records

    void Serialize(Archive& ar) override;
};

// The document of a material library: the layout of CDeglDoc.
class CZcglDoc : public Record {
    LUMO_DECLARE_RECORD(CZcglDoc)
public:
    std::string f1 = "new zck";
    std::string f2;
    ObjArray<Record> f3;  // child records

    void Serialize(Archive& ar) override;
};

}  // namespace lumo
