// The lumo program: starts the application shell and runs the event loop. Budgets named on
// the command line are opened once the main frame shows; "--help" and "--version" are
// answered without a window.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ProgramParts.h"
#include "fw/FileNames.h"
#include "fw/QtChineseTexts.h"
#include "shell/CommandLine.h"
#include "shell/VordApp.h"

namespace {

std::vector<std::string> argumentsOf(int argc, char* argv[]) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

// Usage and version, printed without a window; false when the line asks for neither.
bool answeredWithoutWindow(const lumo::shell::CommandLine& line) {
    using Action = lumo::shell::CommandLine::Action;
    if (line.action == Action::Usage) std::fputs(lumo::shell::usageText().c_str(), stdout);
    else if (line.action == Action::Version) std::fputs(lumo::shell::versionText(LUMO_VERSION).c_str(), stdout);
    else return false;
    return true;
}

// Where Qt finds no display it ends the program with abort() after an English text that
// speaks of reinstalling. While the application starts, that end is a plain failure with
// the program's own sentence; Qt's warnings before it still say which display it tried.
QtMessageHandler qtMessages = nullptr;
void startingMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(lumo::shell::noDisplayText().c_str(), stderr);
        std::_Exit(EXIT_FAILURE);
    }
    if (qtMessages) qtMessages(type, context, text);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Qt's own options (-platform, -style, ...) are still in the line here: only the usage and
    // the version are answered before Qt takes them out.
    if (answeredWithoutWindow(lumo::shell::parseCommandLine(argumentsOf(argc, argv)))) return EXIT_SUCCESS;
    qtMessages = qInstallMessageHandler(startingMessages);
    QApplication qt(argc, argv);
    qInstallMessageHandler(qtMessages);
    const lumo::shell::CommandLine line = lumo::shell::parseCommandLine(argumentsOf(argc, argv));
    if (answeredWithoutWindow(line)) return EXIT_SUCCESS;
    if (line.action == lumo::shell::CommandLine::Action::Refuse) {
        std::fprintf(stderr, "%s\n用“lumo --help”查看用法。\n", line.error.c_str());
        return 2;
    }
    // Qt's dialogs and buttons speak the program's language.
    const fw::QtChineseTexts qtTexts;
    lumo::app::prepareProgram();
    lumo::shell::CVordApp app;
    // The names as the bytes given (Qt's own list of arguments loses a byte that is not UTF-8);
    // Qt has taken its own options out of them, and "--" is no name.
    std::vector<const char*> names{argv[0]};
    for (const std::string& file : line.files) names.push_back(file.c_str());
    if (!app.initInstance(fw::commandLineFiles(static_cast<int>(names.size()), names.data()))) return 1;
    return qt.exec();
}
