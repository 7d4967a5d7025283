// The lumo program: starts the application shell and runs the event loop. Budgets named on
// the command line are opened once the main frame shows.
#include <QApplication>

#include "fw/QtChineseTexts.h"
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

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    // Qt's dialogs and buttons speak the program's language.
    const fw::QtChineseTexts qtTexts;
    QCoreApplication::setApplicationName(QStringLiteral("LUMO"));
    QApplication::setWindowIcon(lumo::shell::programIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("lumo"));

    lumo::line::registerLineViews();
    lumo::project::registerProjectViews();
    // 设置表格 in a line form: the grid layout dialog on the open budget that holds the form's data.
    lumo::line::setGridLayoutEditor([](lumo::CVordDoc& budget, int gridId, QWidget* parent) {
        for (fw::DocumentBase* document : fw::Application::instance()->documents()) {
            auto* open = dynamic_cast<lumo::shell::BudgetDocument*>(document);
            if (open && &open->vordDoc() == &budget) return lumo::shell::runGridLayoutDialog(*open, gridId, parent);
        }
        return false;
    });
    // 打印报表 in a budget window: the report printing dialog on that budget. The dialog marks
    // the budget it changed; the window's document takes the mark.
    lumo::shell::registerFrameCommand(lumo::ID_REPORT_PRINT, [](lumo::shell::CChildFrame& frame) {
        lumo::shell::BudgetDocument* budget = frame.budget();
        if (!budget) return;
        report::runReportPrintDialog(budget->vordDoc(), &frame);
        if (budget->vordDoc().IsModified()) budget->setModifiedFlag(true);
    });
    // 报表生成器: the report layout editor, on a layout of its own (no parent window).
    lumo::shell::registerFrameCommand(lumo::ID_REPORT_GENERATOR, [](lumo::shell::CChildFrame&) {
        report::ReportDetailDlg dialog;
        dialog.doModal();
    });
    lumo::shell::CVordApp app;
    if (!app.initInstance(QCoreApplication::arguments().mid(1))) return 1;
    return qt.exec();
}
