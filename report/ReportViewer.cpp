#include "report/ReportViewer.h"

#include <algorithm>

namespace report {

void ReportViewer::attach(ReportObject* report) {
    report_ = report;
    if (running_) refresh();
}

void ReportViewer::start() {
    if (!report_) return;
    running_ = true;
    report_->generate();
    ++generations_;
    shown();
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

bool DisplayViewerState::commitLayoutEdits() {
    DetailGrid* grid = report() ? report()->detailGrid() : nullptr;
    bool changed = false;
    if (grid)
        for (const auto& [name, width] : edits_)
            if (Column* c = grid->columnByName(name)) {
                c->width = std::clamp(width, 0.1, 100.0);
                changed = true;
            }
    edits_.clear();
    if (changed) report()->touch();
    return changed;
}

}  // namespace report
