#include "shell/CommandLine.h"

namespace lumo::shell {

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool options = true;
    for (const std::string& argument : arguments) {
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
                line.error = "lumo：不认识的选项“" + argument + "”。";
            }
        } else {
            line.files.push_back(argument);
        }
    }
    if (line.action != CommandLine::Action::Run) line.files.clear();
    return line;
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
