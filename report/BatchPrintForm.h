// The settings of one continuous run as its dialog shows them, without a window: the printer,
// which pages, copies and the page numbering. The numbering is kept in the budget; the
// printer chosen holds for the whole run.
//
// Paper, margins and orientation belong to each report: a run loads every job's template
// with its own page settings, so a portrait 编制说明 and a landscape 总预算表 each print on
// their page. The dialog shows the papers of the run's jobs, and the margins and orientation
// of the report now loaded (in millimetres to a tenth), greyed, and never writes them: one
// value for every report would print the landscape tables squeezed onto portrait pages, or
// the reverse.
#pragma once

#include <string>
#include <vector>

#include "report/PrintJobs.h"
#include "report/ReportObject.h"

namespace lumo {
class CVordDoc;
}

namespace report {

class BatchPrintForm {
public:
    // `pageFormats` are the page-number formats offered (the values of [页码]), in order.
    BatchPrintForm(lumo::CVordDoc& doc, ReportObject& report, std::vector<std::string> pageFormats);

    // Reads the page and printer settings of the report again (after the printer dialog).
    void readSettings();
    // 更改...: the printer dialog, open on the copies typed here; what it chose is read
    // back, its copies into `copies`. False when it was cancelled.
    bool changePrinter();
    // OK: stores the numbering in the budget, leaves the printer one copy (the run repeats
    // the jobs itself) and fills `settings`. On a value out of range its message, with
    // nothing changed. The report's page settings stay as they are.
    std::string accept(BatchPrintSettings& settings);

    bool totalEditable() const { return fixedTotal; }

    // What the controls show; paper, margins and orientation only to be read. The paper is
    // that of each checked job, once each ("A4、A3"), none without a checked job.
    std::string printerName, paperName;
    int topTenths = 150, bottomTenths = 150, leftTenths = 150, rightTenths = 150;  // 0.1 mm
    bool landscape = false;
    int pageSelection = 0;  // 0 all, 1 odd, 2 even
    int pageFormat = -1;    // index into the formats, -1 none
    bool fixedTotal = false;
    int totalPages = 0;
    int startPage = 1;
    int copies = 1;
    const std::vector<std::string>& pageFormats() const { return m_formats; }

    // "15.5" for 155 tenths.
    static std::string marginText(int tenths);

private:
    lumo::CVordDoc& m_doc;
    ReportObject& m_report;
    std::vector<std::string> m_formats;
};

}  // namespace report
