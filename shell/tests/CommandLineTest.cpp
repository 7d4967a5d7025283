#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/CommandLine.h"

namespace lumo::shell {
namespace {

using Action = CommandLine::Action;

// A line of arguments and what is read from it.
struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::vector<std::string> files;
    std::string error;
};

void expectRead(std::span<const Case> cases, QtOptions qt) {
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.arguments, qt);
        std::string shown = c.arguments.empty() ? "(none)" : "";
        for (const std::string& argument : c.arguments) shown += " " + argument;
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.files, c.files) << shown;
        EXPECT_EQ(line.error, c.error) << shown;
    }
}

TEST(CommandLineTest, OptionsAndNames) {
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
    expectRead(cases, QtOptions::TakenOut);
}

// Before the application is made Qt's options are still in the line: they are passed over,
// with their values, so that an option neither knows is told before Qt, which needs a
// display, starts. What Qt leaves (a value-taking option standing last) is refused as after.
TEST(CommandLineTest, QtsOptionsInTheLineArePassedOver) {
    const Case cases[] = {
        {{"--bogus"}, Action::Refuse, {}, "lumo：不认识的选项“--bogus”。"},
        {{"-platform", "offscreen", "--bogus"}, Action::Refuse, {}, "lumo：不认识的选项“--bogus”。"},
        {{"-style", "fusion", "甲.lmo"}, Action::Run, {"甲.lmo"}, ""},
        {{"--platform", "xcb", "-display", ":0", "-reverse", "-style=fusion", "-geometry", "800x600", "甲.lmo"},
         Action::Run, {"甲.lmo"}, ""},
        {{"-name", "lumo", "-title", "预算", "--version"}, Action::Version, {}, ""},
        // The value is Qt's, whatever it looks like: "-h" here names a style.
        {{"-style", "-h", "甲.lmo"}, Action::Run, {"甲.lmo"}, ""},
        {{"甲.lmo", "-style"}, Action::Refuse, {}, "lumo：不认识的选项“-style”。"},
        {{"-styles", "x"}, Action::Refuse, {}, "lumo：不认识的选项“-styles”。"},
        {{"--", "-style", "x"}, Action::Run, {"-style", "x"}, ""},
    };
    expectRead(cases, QtOptions::InTheLine);
    // Taken out already, Qt's names are options the program does not know.
    EXPECT_EQ(parseCommandLine({"-style", "fusion"}).action, Action::Refuse);
}

// The refusal: the program's words through the terminal's encoding, the option as given.
TEST(CommandLineTest, TheRefusalPutsOnlyTheProgramsWordsInTheTerminalsEncoding) {
    const CommandLine line = parseCommandLine({"--\xd6\xd0"});  // GB18030 bytes as typed
    const auto marked = [](std::string_view words) { return "<" + std::string(words) + ">"; };
    EXPECT_EQ(refusalText(line, marked), "<lumo：不认识的选项“>--\xd6\xd0<”。\n用“lumo --help”查看用法。\n>");
}

}  // namespace
}  // namespace lumo::shell
