// The lumo program: starts the application shell and runs the event loop. Budgets named on
// the command line are opened once the main frame shows.
#include <QApplication>

#include "app/ProgramParts.h"
#include "fw/QtChineseTexts.h"
#include "shell/VordApp.h"

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    // Qt's dialogs and buttons speak the program's language.
    const fw::QtChineseTexts qtTexts;
    lumo::app::prepareProgram();
    lumo::shell::CVordApp app;
    if (!app.initInstance(QCoreApplication::arguments().mid(1))) return 1;
    return qt.exec();
}
