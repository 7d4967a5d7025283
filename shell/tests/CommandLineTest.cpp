#include <gtest/gtest.h>

#include "shell/CommandLine.h"

namespace lumo::shell {
namespace {

using Action = CommandLine::Action;

TEST(CommandLineTest, OptionsAndNames) {
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        std::vector<std::string> files;
        std::string error;
    };
    const Case cases[] = {
        {{}, Action::Run, {}, ""},
        {{"甲.lmo", "/srv/预算/乙 2.lmo"}, Action::Run, {"甲.lmo", "/srv/预算/乙 2.lmo"}, ""},
        {{"--help"}, Action::Usage, {}, ""},
        {{"甲.lmo", "-h"}, Action::Usage, {}, ""},
        {{"--version"}, Action::Version, {}, ""},
        {{"--version", "--help"}, Action::Usage, {}, ""},
        {{"-x", "甲.lmo"}, Action::Refuse, {}, "lumo：不认识的选项“-x”。"},
        {{"--versions"}, Action::Refuse, {}, "lumo：不认识的选项“--versions”。"},
        {{"-x", "--version"}, Action::Refuse, {}, "lumo：不认识的选项“-x”。"},
        {{"--version", "-x"}, Action::Version, {}, ""},
        // After "--" every argument is a name; "-" alone is always one.
        {{"--", "--help", "-x.lmo"}, Action::Run, {"--help", "-x.lmo"}, ""},
        {{"-", "--", "--"}, Action::Run, {"-", "--"}, ""},
        // Bytes that are no UTF-8 (a name from a Windows disk) pass as they are.
        {{"\xB9\xA4\xB3\xCC.lmo"}, Action::Run, {"\xB9\xA4\xB3\xCC.lmo"}, ""},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.files, c.files) << shown;
        EXPECT_EQ(line.error, c.error) << shown;
    }
}

}  // namespace
}  // namespace lumo::shell
