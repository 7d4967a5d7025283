// The lumo program: starts the application shell and runs the event loop. Budgets named on
// the command line are opened once the main frame shows.
#include <QApplication>

#include "line/LineGridForm.h"
#include "line/LineViews.h"
#include "project/ProjectViews.h"
#include "shell/BudgetDocument.h"
#include "shell/GridLayoutDlg.h"
#include "shell/VordApp.h"

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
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
    lumo::shell::CVordApp app;
    if (!app.initInstance(QCoreApplication::arguments().mid(1))) return 1;
    return qt.exec();
}
