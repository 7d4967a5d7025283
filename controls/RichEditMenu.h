// The rich-text editor's right-button menu (menu 312), the format bar's toolbar (129) and
// the report parameters that a note can name as placeholders.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "fw/MenuTable.h"
#include "res/CommandIds.h"  // the commands of the editors and the format bar

namespace lumo {

// A report parameter that the notes may name as "[#name#]"; the report fills it in.
struct MacroField {
    int id;  // its command in the 宏变量 menu
    const char* name;
};

// The 18 report parameters, in the order of the 宏变量 menu.
const std::array<MacroField, 18>& macroFields();

// "[#name#]".
std::string placeholderFor(std::string_view name);

// The name of the macro command `id`, or nullptr when it is no macro command.
const char* macroFieldName(int id);

// Menu 312 "RichText右键": its one popup.
const fw::MenuItem& richEditMenu();

// Toolbar 129 of the notes page's format bar; its last two places (32784, 32785) hold
// the font name and size boxes.
const fw::ToolbarTable& formatToolbar();

}  // namespace lumo
