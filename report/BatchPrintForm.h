// The settings of one continuous run as its dialog shows them, without a window: printer and
// paper, margins, orientation, which pages, copies and the page numbering. Margins are shown
// in millimetres to a tenth, so a margin read and written back is the margin it was. The
// numbering is kept in the budget; the rest lives in the report's page and printer settings,
// which change only on OK (or just before the printer and paper dialogs, which read them).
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

    // Reads the page and printer settings of the report again (after the printer or paper
    // dialog changed them).
    void readSettings();
    // Writes orientation and margins into the page settings; the text of the first margin
    // outside 0 to 100 mm instead, changing nothing.
    std::string applyPage();
    // OK: applies the page, stores the numbering in the budget, leaves the printer one copy
    // (the run repeats the jobs itself) and fills `settings`. On a value out of range its
    // message, with nothing changed.
    std::string accept(BatchPrintSettings& settings);

    bool totalEditable() const { return fixedTotal; }

    // What the controls show.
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

    // "15.5" for 155 tenths; and back, false when the text is no such number.
    static std::string marginText(int tenths);
    static bool parseMargin(const std::string& text, int& tenths);

private:
    lumo::CVordDoc& m_doc;
    ReportObject& m_report;
    std::vector<std::string> m_formats;
};

}  // namespace report
