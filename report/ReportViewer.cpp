/*
 * Drives a report through generation and display, and carries column widths edited in the table
 * back into the report's grid.
 */
#include "report/ReportViewer.h"

#include <algorithm>

namespace report {

void ReportViewer::attach(ReportObject* report) {
    report_ = report;
    // A running viewer shows the new report at once; with a null report it stays running but
    // generates nothing.
    if (running_) refresh();
}

void ReportViewer::start() {
    if (!report_) return;
    running_ = true;
    report_->generate();
    ++generations_;
    shown();
}

void ReportViewer::startOnGenerated() {
    if (!report_) return;
    if (report_->layout()) {
        running_ = true;
        shown();
        return;
    }
    start();
}

void ReportViewer::stop() {
    running_ = false;
    shown();
}

void ReportViewer::refresh() {
    if (!running_ || !report_) return;
    report_->generate();
    ++generations_;
    shown();
}

void fillReportToolbar(PrintViewerState& viewer) {
    viewer.clearToolbar();
    for (int kind : {2, 3, 4, 1, 5, 1, 7, 8, 1, 9, 11, 10, 1, 12, 14, 13}) viewer.addToolbarItem(kind);
    viewer.applyToolbar();
}

bool DisplayViewerState::commitLayoutEdits() {
    DetailGrid* grid = report() ? report()->detailGrid() : nullptr;
    bool changed = false;
    if (grid)
        for (const auto& [name, width] : edits_)
            if (Column* c = grid->columnByName(name)) {
                // Widths are held to 0.1 to 100 cm, so 0 becomes 0.1. Edits for unknown columns
                // are dropped.
                c->width = std::clamp(width, 0.1, 100.0);
                changed = true;
            }
    edits_.clear();
    if (changed) report()->touch();
    return changed;
}

}  // namespace report
