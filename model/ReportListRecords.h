// The report list of a budget: `PrintList` entries name a report (its data kind, name and
// template text), the object it prints and what is appended to it; the document keeps its
// loaded reports and its print jobs as two lists of them.
//
// `PrintOb`, `PageH`, `PageF` and `ReportSetupInfo` describe a report page layout. Nothing
// in the program makes or reads them any more, but archives may hold them, so they are read
// and written back unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Record.h"

namespace lumo {

class PrintList : public Record {
    LUMO_DECLARE_RECORD(PrintList)
public:
    PrintList() = default;

    void Serialize(Archive& ar) override;

    // Takes every field of `src`, the id included, and a copy of its selected ids. A null
    // source changes nothing.
    void CopyFrom(const PrintList* src);

    int id = 0;            // id of the entry; the report dialogs leave it 0
    int bbxh = 0;          // the report's data kind (1 to 14, or 100 for the notes)
    int dy = 1;            // print flag: the check mark of a print job
    int dxid = 0;          // id of the chosen print object
    std::string bbmc;      // 报表名称 report name
    std::string mbwb;      // the report template as text
    int fzcb = 0;          // append the material table (kind 13: the first fee schedule id)
    int fqfb = 0;          // append the fee table (kind 13: the second fee schedule id)
    int dxlx = 0;          // non-zero when the print object is an extended unit project
    std::string dxmc;      // name of the chosen print object
    std::vector<int> Aid;  // ids of the selected items of the print object (material-table
                           // reports: the chosen column indexes)
};

// One printed text element of a page layout.
class PrintOb : public Record {
    LUMO_DECLARE_RECORD(PrintOb)
public:
    PrintOb() = default;
    explicit PrintOb(std::string text) : wb(std::move(text)) {}

    void Serialize(Archive& ar) override;

    std::string wb;          // 文本 the text
    std::string zt = "宋体";  // 字体 font face
    int zh = 10;             // 字号 font size
    int style1 = 0;
    int style2 = 0;
    int style3 = 0;
    int style4 = 0;
};

// The common layout of a page header and a page footer; each is its own stored class.
class PageBand : public Record {
public:
    void Serialize(Archive& ar) override;

    std::uint16_t bj = 1;  // stored as a word
    int setting1 = 0;
    int setting2 = 2;
    int setting3 = 1;
    int setting4 = 0;
    int setting5 = 1;
    PrintOb left;    // embedded
    PrintOb middle;  // embedded
    PrintOb right;   // embedded
};

class PageH : public PageBand {
    LUMO_DECLARE_RECORD(PageH)
};

class PageF : public PageBand {
    LUMO_DECLARE_RECORD(PageF)
};

class ReportSetupInfo : public Record {
    LUMO_DECLARE_RECORD(ReportSetupInfo)
public:
    ReportSetupInfo() = default;

    void Serialize(Archive& ar) override;

    int setting1 = 2;
    int setting2 = 2;
    int setting3 = 0;
    int setting4 = 0;
    int setting5 = 1;
    int setting6 = 8;
    int setting7 = 10;
    int setting8 = 0;
    int setting9 = 0;
    int setting10 = 2;
    int setting11 = 3;
    int rect[4] = {15, 15, 15, 15};  // stored as one 16-byte block
    int setting12 = 1;
    int setting13 = 1;
    int setting14 = 0;
    int setting15 = 0;
    int setting16 = 0;
    int setting17 = 0;
    int setting18 = 0;
    PageH pageHeader;                // embedded
    PageF pageFooter;                // embedded
    PrintOb title{"标题"};            // embedded
    PrintOb tableHeader{"表头"};      // embedded
    PrintOb tableBody{"表体"};        // embedded
    PrintOb tableTop{"表眉"};         // embedded
    PrintOb tableFootnote{"表注脚"};  // embedded
};

}  // namespace lumo
