// The lumo program: starts the application shell and runs the event loop. Budgets named on
// the command line are opened once the main frame shows.
#include <QApplication>

#include "app/ProgramParts.h"
#include "fw/FileNames.h"
#include "fw/QtChineseTexts.h"
#include "shell/VordApp.h"

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    // Qt's dialogs and buttons speak the program's language.
    const fw::QtChineseTexts qtTexts;
    lumo::app::prepareProgram();
    lumo::shell::CVordApp app;
    // The names as the bytes given (Qt's own list of arguments loses a byte that is not UTF-8);
    // Qt has taken its own options out of them.
    if (!app.initInstance(fw::commandLineFiles(argc, argv))) return 1;
    return qt.exec();
}
