// LUMO started as its own main() starts it (app/main.cpp), with the same libraries, ending
// as soon as its frame shows with the system data loaded: the program startup_bench times
// beside the bare Qt program.
#include <QApplication>

#include "app/ProgramParts.h"
#include "bench/ShownChild.h"
#include "fw/QtChineseTexts.h"
#include "model/SystemData.h"
#include "shell/MainFrame.h"
#include "shell/VordApp.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    const fw::QtChineseTexts qtTexts;
    lumo::app::prepareProgram();
    lumo::shell::CVordApp app;
    if (!app.initInstance({})) return 1;
    lumo::bench::waitUntilShown(*app.frame());
    if (lumo::g_filek_TempletKeys.empty()) return 1;
    lumo::bench::sayShown();
}
