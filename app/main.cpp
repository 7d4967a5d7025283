// The lumo program: wires the framework and the program's resources together and runs
// the event loop. The start-up of the application shell (the welcome picture, the system
// data, the document template of the budgets) takes its place here as it is built.
#include <QApplication>

#include "fw/Application.h"
#include "fw/MainFrameBase.h"
#include "model/DocTimerList.h"
#include "res/Resources.h"

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("LUMO"));

    // The profile under "LUMO" with four recent files. The command line is read by Qt and
    // otherwise ignored: no document is created or opened at start.
    fw::Application app(QStringLiteral("LUMO"), 4);

    fw::MainFrameBase frame;
    lumo::res::loadMainFrame(frame);
    app.setMainFrame(&frame);
    frame.showMaximized();

    // The one-second tick that lets every open budget auto-save.
    app.documentTimer().start(1000, [] { lumo::DocTimerList::global().TimerProc(); });

    return qt.exec();
}
