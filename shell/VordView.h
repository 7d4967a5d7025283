// The budget print view: the view of the budget document template. It shows nothing of
// the document; printed (print, direct print, print preview, Ctrl+P) it gives one blank
// ruled page, "单 位 工 程 预 算 表", to fill in by hand (the layout is PrintForm's).
#pragma once

#include "fw/FormView.h"

class QLabel;

namespace lumo::shell {

class CVordView : public fw::WithCommands<CVordView, fw::FormView> {
    Q_OBJECT
public:
    explicit CVordView(QWidget* parent = nullptr);

    bool onPreparePrinting(fw::PrintInfo& info) override;
    void onPrint(fw::PageCanvas& canvas, fw::PrintInfo& info) override;

    static const fw::CommandTable& commands();
};

// What a budget window shows until its navigation tree and content views are there: the
// print view with the budget's name. It puts the window on the main frame's switch bar.
class BudgetPlaceholderView : public CVordView {
    Q_OBJECT
public:
    explicit BudgetPlaceholderView(QWidget* parent = nullptr);
    ~BudgetPlaceholderView() override;

    void onInitialUpdate() override;
    void onUpdate(fw::ViewBase* sender, const lumo::ChangeHint& hint) override;

    QString caption() const;

private:
    void showTitle();

    QLabel* name_;
};

}  // namespace lumo::shell
