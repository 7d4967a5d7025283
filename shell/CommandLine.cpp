#include "shell/CommandLine.h"

#include <string_view>

namespace lumo::shell {

namespace {

constexpr std::string_view kUnknownBefore = "lumo：不认识的选项“", kUnknownAfter = "”。";

// The options Qt takes out of the line when the application is made: its own (QGuiApplication,
// QApplication) and those of the X11 platform, which the desktop's launchers and people give.
// Qt takes each also with two dashes ("--platform").
struct QtOption {
    std::string_view name;
    bool value;  // followed by its value ("-style fusion"); Qt leaves one that stands last
};
constexpr QtOption kQtOptions[] = {
    {"-platform", true},    {"-platformpluginpath", true}, {"-platformtheme", true}, {"-plugin", true},
    {"-qwindowgeometry", true}, {"-geometry", true},       {"-qwindowtitle", true},  {"-title", true},
    {"-qwindowicon", true}, {"-icon", true},               {"-session", true},       {"-style", true},
    {"-stylesheet", true},  {"-display", true},            {"-name", true},          {"-visual", true},
    {"-reverse", false},    {"-testability", false},       {"-widgetcount", false},  {"-nograb", false},
    {"-dograb", false},     {"-qdevel", false},            {"-qdebug", false},
};
// Options Qt takes with their value after "=".
constexpr std::string_view kQtJoinedOptions[] = {"-style=", "-stylesheet=", "-qmljsdebugger="};

// How many arguments from `at` are one of Qt's options (0 when none is).
std::size_t qtOptionLength(const std::vector<std::string>& arguments, std::size_t at) {
    std::string_view argument = arguments[at];
    if (argument.starts_with("--")) argument.remove_prefix(1);
    for (std::string_view joined : kQtJoinedOptions)
        if (argument.starts_with(joined)) return 1;
    for (const QtOption& option : kQtOptions) {
        if (argument != option.name) continue;
        if (!option.value) return 1;
        return at + 1 < arguments.size() ? 2 : 0;
    }
    return 0;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments, QtOptions qt) {
    CommandLine line;
    bool options = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (options && qt == QtOptions::InTheLine) {
            if (const std::size_t taken = qtOptionLength(arguments, i); taken > 0) {
                i += taken - 1;
                continue;
            }
        }
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            line.action = CommandLine::Action::Usage;
            line.files.clear();
            return line;
        } else if (options && argument == "--version") {
            if (line.action == CommandLine::Action::Run) line.action = CommandLine::Action::Version;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            if (line.action == CommandLine::Action::Run) {
                line.action = CommandLine::Action::Refuse;
                line.option = argument;
                line.error = std::string(kUnknownBefore) + argument + std::string(kUnknownAfter);
            }
        } else {
            line.files.push_back(argument);
        }
    }
    if (line.action != CommandLine::Action::Run) line.files.clear();
    return line;
}

std::string refusalText(const CommandLine& line, std::string (*words)(std::string_view)) {
    return words(kUnknownBefore) + line.option + words(std::string(kUnknownAfter) + "\n用“lumo --help”查看用法。\n");
}

std::string usageText() {
    return "用法：lumo [选项] [预算文件...]\n"
           "启动 LUMO 电力造价，打开所列的预算文件（.lmo）。\n"
           "\n"
           "  -h, --help     显示本说明后退出\n"
           "      --version  显示版本后退出\n"
           "      --         其后的参数都是文件名（文件名以“-”开头时用）\n";
}

std::string versionText(std::string_view version) { return "LUMO2006电力造价 " + std::string(version) + "\n"; }

std::string noDisplayText() {
    return "lumo：无法启动，没有可用的图形显示。请在桌面中启动 LUMO，或用环境变量 DISPLAY 指明"
           "要使用的 X 显示。\n";
}

}  // namespace lumo::shell
