#include "report/BatchPrintForm.h"

#include <algorithm>
#include <utility>

#include "model/Numbers.h"
#include "model/VordDoc.h"

namespace report {

namespace {

// A margin in cm as tenths of a millimetre, rounded: 1.55 cm is 15.5 mm, not 15.
int tenthsOf(double cm) { return lumo::roundToInt(cm * 100.0); }

// The papers the run prints on: each checked job's, from its own template, once each in the
// order of the jobs ("A4、A3"); empty when no job is checked.
std::string runPapers(const lumo::CVordDoc& doc) {
    std::vector<std::string> papers;
    for (int i = 0; i < doc.m_aPrintJobs.count(); ++i) {
        const lumo::PrintList* job = doc.m_aPrintJobs.at(i);
        if (!job || job->dy == 0) continue;
        ReportObject report;
        std::string told;  // a template that cannot be read is told when the run loads it
        report.loadTemplateOrDefault(job->mbwb, job->bbxh, told);
        const std::string& paper = report.pageSettings().paperName;
        if (std::find(papers.begin(), papers.end(), paper) == papers.end()) papers.push_back(paper);
    }
    std::string text;
    for (const std::string& paper : papers) text += (text.empty() ? "" : "、") + paper;
    return text;
}

}  // namespace

BatchPrintForm::BatchPrintForm(lumo::CVordDoc& doc, ReportObject& report, std::vector<std::string> pageFormats)
    : m_doc(doc), m_report(report), m_formats(std::move(pageFormats)) {
    if (!m_formats.empty()) pageFormat = 0;
    startPage = doc.m_nBatchStartPage;
    totalPages = doc.m_nBatchTotalPages;
    fixedTotal = doc.m_nBatchPageMode == 1;
    readSettings();
}

void BatchPrintForm::readSettings() {
    const PageSettings& page = m_report.pageSettings();
    landscape = page.orientation == 2;
    printerName = m_report.printerLabel();
    paperName = runPapers(m_doc);
    topTenths = tenthsOf(page.topMargin);
    bottomTenths = tenthsOf(page.bottomMargin);
    leftTenths = tenthsOf(page.leftMargin);
    rightTenths = tenthsOf(page.rightMargin);
    copies = m_report.printerSettings().copies;
}

bool BatchPrintForm::changePrinter() {
    PrinterSettings& printer = m_report.printerSettings();
    const int before = printer.copies;
    printer.copies = copies;
    if (!m_report.choosePrinter()) {
        printer.copies = before;
        return false;
    }
    readSettings();
    return true;
}

std::string BatchPrintForm::accept(BatchPrintSettings& settings) {
    if (startPage < 1 || startPage > 1000) return "起始页号应在 1 到 1000 之间，请重新输入。";
    if (totalPages < 0 || totalPages > 1000) return "总页数应在 0 到 1000 之间，请重新输入。";
    if (copies < 1 || copies > 100) return "打印份数应在 1 到 100 之间，请重新输入。";

    const int mode = fixedTotal ? 1 : 0;
    if (m_doc.m_nBatchStartPage != startPage || m_doc.m_nBatchTotalPages != totalPages ||
        m_doc.m_nBatchPageMode != mode) {
        m_doc.m_nBatchStartPage = startPage;
        m_doc.m_nBatchTotalPages = totalPages;
        m_doc.m_nBatchPageMode = mode;
        m_doc.SetModifiedFlag();
    }
    // The run prints every copy itself, one job after another.
    PrinterSettings& printer = m_report.printerSettings();
    printer.copies = 1;
    printer.collate = 1;

    settings.startPage = startPage;
    settings.totalPages = totalPages;
    settings.countTotal = !fixedTotal;
    settings.copies = copies;
    settings.pageSelection = pageSelection;
    settings.pageFormat = pageFormat >= 0 && pageFormat < static_cast<int>(m_formats.size())
                              ? m_formats[static_cast<std::size_t>(pageFormat)]
                              : std::string();
    return {};
}

std::string BatchPrintForm::marginText(int tenths) { return lumo::formatShortest(tenths / 10.0); }

}  // namespace report
