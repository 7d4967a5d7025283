#include "app/ProgramParts.h"

#include <QApplication>

#include "fw/Application.h"
#include "line/LineGridForm.h"
#include "line/LineViews.h"
#include "project/ProjectViews.h"
#include "report/ReportDetailDlg.h"
#include "report/ReportPrintDlg.h"
#include "res/CommandIds.h"
#include "shell/BudgetDocument.h"
#include "shell/ChildFrame.h"
#include "shell/GridLayoutDlg.h"
#include "shell/VordApp.h"

namespace lumo::app {

void registerProgramParts() {
    line::registerLineViews();
    project::registerProjectViews();
    // 设置表格 in a line form: the grid layout dialog on the open budget that holds the form's data.
    line::setGridLayoutEditor([](CVordDoc& budget, int gridId, QWidget* parent) {
        for (fw::DocumentBase* document : fw::Application::instance()->documents()) {
            auto* open = dynamic_cast<shell::BudgetDocument*>(document);
            if (open && &open->vordDoc() == &budget) return shell::runGridLayoutDialog(*open, gridId, parent);
        }
        return false;
    });
    // 打印报表 in a budget window: the report printing dialog on that budget. The dialog marks
    // the budget it changed; the window's document takes the mark.
    shell::registerFrameCommand(ID_REPORT_PRINT, [](shell::CChildFrame& frame) {
        shell::BudgetDocument* budget = frame.budget();
        if (!budget) return;
        report::runReportPrintDialog(budget->vordDoc(), &frame);
        if (budget->vordDoc().IsModified()) budget->setModifiedFlag(true);
    });
    // 报表生成器: the report layout editor, on a layout of its own (no parent window).
    shell::registerFrameCommand(ID_REPORT_GENERATOR, [](shell::CChildFrame&) {
        report::ReportDetailDlg dialog;
        dialog.doModal();
    });
}

void prepareProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("LUMO"));
    QApplication::setWindowIcon(shell::programIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("lumo"));
    registerProgramParts();
}

}  // namespace lumo::app
