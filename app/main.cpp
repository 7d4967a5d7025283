// The lumo program: starts the application shell and runs the event loop. Budgets named on
// the command line are opened once the main frame shows; "--help" and "--version" are
// answered without a window.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/ProgramParts.h"
#include "fw/FileNames.h"
#include "fw/QtChineseTexts.h"
#include "model/LocaleText.h"
#include "shell/CommandLine.h"
#include "shell/VordApp.h"

namespace {

std::vector<std::string> argumentsOf(int argc, char* argv[]) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

// Text for the terminal, in the encoding of the person's locale.
void write(const std::string& text, std::FILE* to) { std::fputs(lumo::inLocaleEncoding(text).c_str(), to); }

// Usage and version, printed without a window, and an option the program does not know,
// refused: the status to end with, none when the line asks for none of these.
std::optional<int> answeredWithoutWindow(const lumo::shell::CommandLine& line) {
    using Action = lumo::shell::CommandLine::Action;
    switch (line.action) {
    case Action::Usage: write(lumo::shell::usageText(), stdout); return EXIT_SUCCESS;
    case Action::Version: write(lumo::shell::versionText(LUMO_VERSION), stdout); return EXIT_SUCCESS;
    case Action::Refuse:
        std::fputs(lumo::shell::refusalText(line, lumo::inLocaleEncoding).c_str(), stderr);
        return 2;
    case Action::Run: break;
    }
    return std::nullopt;
}

// Where Qt finds no display it ends the program with abort() after an English text that
// speaks of reinstalling. While the application starts, that end is a plain failure with
// the program's own sentence; Qt's warnings before it still say which display it tried.
QtMessageHandler qtMessages = nullptr;
void startingMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        write(lumo::shell::noDisplayText(), stderr);
        std::_Exit(EXIT_FAILURE);
    }
    if (qtMessages) qtMessages(type, context, text);
}

}  // namespace

int main(int argc, char* argv[]) {
    // A budget named here is told of in a terminal as it was typed, whatever its bytes.
    lumo::setCommandLineNames(argumentsOf(argc, argv));
    // Qt's own options (-platform, -style, ...) are still in the line here and are passed
    // over: the usage, the version and an option neither knows are answered before Qt starts,
    // which it cannot without a display.
    using lumo::shell::parseCommandLine;
    if (const std::optional<int> end =
            answeredWithoutWindow(parseCommandLine(argumentsOf(argc, argv), lumo::shell::QtOptions::InTheLine)))
        return *end;
    qtMessages = qInstallMessageHandler(startingMessages);
    QApplication qt(argc, argv);
    qInstallMessageHandler(qtMessages);
    // What Qt left: an option of its own it did not take (one of the X11 platform's on another
    // platform) is refused now.
    const lumo::shell::CommandLine line = parseCommandLine(argumentsOf(argc, argv));
    if (const std::optional<int> end = answeredWithoutWindow(line)) return *end;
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
