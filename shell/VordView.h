// The budget print view: the view of the budget document template. It shows nothing of
// the document; printed (print, direct print, print preview, Ctrl+P) it gives one blank
// ruled page, "单 位 工 程 预 算 表", to fill in by hand (the layout is PrintForm's).
#pragma once

#include "fw/FormView.h"

namespace lumo::shell {

class CVordView : public fw::WithCommands<CVordView, fw::FormView> {
    Q_OBJECT
public:
    explicit CVordView(QWidget* parent = nullptr);

    bool onPreparePrinting(fw::PrintInfo& info) override;
    void onPrint(fw::PageCanvas& canvas, fw::PrintInfo& info) override;

    static const fw::CommandTable& commands();
};

}  // namespace lumo::shell
