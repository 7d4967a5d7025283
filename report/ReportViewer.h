// What the report engine's viewers do, without a window: a viewer is attached to a report
// object, started (the report is generated: events 1 and 2, then the layout), refreshed
// (generated again) and stopped. The print viewer shows the pages; the display viewer shows
// the rows in a table whose column widths the person may change, committed into the
// template by commitLayoutEdits. The widgets (ReportViewerWidgets.h) stand on these.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "report/ReportObject.h"

namespace report {

class ReportViewer {
public:
    virtual ~ReportViewer() = default;

    void attach(ReportObject* report);
    ReportObject* report() const { return report_; }
    // Generates the report and shows it; nothing without a report.
    void start();
    // Shows the report as it was last generated, generating it only when it never was: a
    // second viewer of the report another viewer shows.
    void startOnGenerated();
    void stop();
    // Generates again when running.
    void refresh();
    bool running() const { return running_; }
    // How many times the report was generated through this viewer.
    int generations() const { return generations_; }

protected:
    // Called after each generation and after stop (the widgets show or clear).
    virtual void shown() {}

private:
    ReportObject* report_ = nullptr;
    bool running_ = false;
    int generations_ = 0;
};

// The print viewer: pages, a toolbar of item kinds and a page count.
//   toolbar item kinds: 1 separator, 2 print, 3 page set-up, 4 PDF export, 5 spreadsheet
//   export, 7 first page, 8 previous page, 9 next page, 10 last page, 11 zoom in, 12 zoom
//   out, 13 close, 14 page number; other kinds are ignored.
class PrintViewerState : public ReportViewer {
public:
    // The page count of the report as laid out for its page settings (0 when not running).
    virtual int pageCount() const = 0;

    void clearToolbar() { pending_.clear(); }
    void addToolbarItem(int kind) { pending_.push_back(kind); }
    void applyToolbar() { toolbar_ = pending_; }
    const std::vector<int>& toolbar() const { return toolbar_; }
    // The call made once, after the first report has been shown.
    void firstReportShown() { firstShown_ = true; }
    bool firstShownCalled() const { return firstShown_; }

private:
    std::vector<int> pending_, toolbar_;
    bool firstShown_ = false;
};

// The toolbar of the report printing dialog's print viewer, and of its stand-alone preview:
// print, page set-up, PDF, spreadsheet, page moves, zoom, the page number and close, with
// separators between the groups.
void fillReportToolbar(PrintViewerState& viewer);

// The display viewer: rows in a table; the widths the person set wait here until
// commitLayoutEdits puts them into the template's columns.
class DisplayViewerState : public ReportViewer {
public:
    void setEditedWidth(const std::string& column, double widthCm) { edits_[column] = widthCm; }
    bool hasEdits() const { return !edits_.empty(); }
    // Writes the edited widths into the attached report's columns; true when one changed.
    bool commitLayoutEdits();

private:
    std::map<std::string, double> edits_;
};

}  // namespace report
