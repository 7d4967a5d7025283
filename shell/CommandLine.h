// What the lumo program's command line asks for, decided before any window exists: the
// budgets to open, or the usage or the version to print.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumo::shell {

struct CommandLine {
    enum class Action {
        Run,      // start and open `files`
        Usage,    // print usageText() and end
        Version,  // print versionText() and end
        Refuse,   // print `error` and the usage hint, end with a failure
    };
    Action action = Action::Run;
    std::vector<std::string> files;  // the names as given, in order
    std::string error;               // "lumo：不认识的选项“-x”。"
    std::string option;              // the option it names, as given
};

// Whether Qt's own options (-platform NAME, -style NAME, -display NAME, -reverse ...) are
// still in the line: they are before the application is made, which takes them out.
enum class QtOptions { InTheLine, TakenOut };

// Reads the arguments after the program's name. "--help" and "-h" ask for the usage wherever
// they stand; otherwise the first of "--version" and an option the program does not know (an
// argument beginning with "-") decides. "--" ends the options, so that every argument after
// it is a budget's name even when it begins with "-"; "-" alone is a name too. With Qt's
// options in the line, each of them (with its value) is passed over as Qt will take it, so
// that an option neither knows is told before the application is made: without a display
// the application cannot be made at all.
CommandLine parseCommandLine(const std::vector<std::string>& arguments, QtOptions qt = QtOptions::TakenOut);

// What the person is told of a refused line (`error` and the hint at the usage): the program's
// words through `words` (which puts them in the terminal's encoding), the option as given.
std::string refusalText(const CommandLine& line, std::string (*words)(std::string_view));

// What "lumo --help" prints.
std::string usageText();
// What "lumo --version" prints for the program's version.
std::string versionText(std::string_view version);
// What a person is told when no display can be opened for the windows.
std::string noDisplayText();

}  // namespace lumo::shell
