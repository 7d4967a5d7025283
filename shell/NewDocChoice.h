// What the new-budget dialog decides without its window: the text shown for the chosen
// template, and the choices handed to the budget document when OK is pressed.
#pragma once

#include <string>

#include "model/Prompter.h"
#include "model/SystemData.h"

namespace lumo::shell {

// The template list's entry `index` (of the Templet lists of filek.dat): whether it asks
// for a file ("?"), and otherwise the template's name, which the dialog shows as its
// template text. `valid` is clear for an index outside the lists.
struct TemplateSelection {
    bool valid = false;
    bool asksForFile = false;
    std::string name;
};
TemplateSelection selectTemplate(int index);

// The filter of the file dialog that "?" opens. Templates are .lmt files; the design's
// filter listed two extensions no file of the program has (.lmd, .tmt), which hid every
// template unless "所有文件" was chosen.
inline constexpr const char* kTemplateFileFilter = "Lumo电力造价模板 (*.lmt)|*.lmt|所有文件 (*.*)|*.*||";

// What the dialog's controls hold when OK is pressed.
struct NewDocControls {
    int templateIndex = -1;    // the selected template, -1 for none
    std::string templateText;  // the template's name or the chosen file's path
    std::string docTypeText;   // 文档类型
    std::string normLibraryText;
    std::string materialLibraryText;
};

// Fills the template path, library codes and document type of `choices` from the controls,
// as OK takes them. The template comes from the template text: the name of a listed template
// is that template's file in the data folders (none for an entry with an empty file name),
// any other text is the template file it names (the path "?" chose, or one typed in); an
// empty text takes the selected entry, none for "?" or no valid selection. A library or
// document type whose name is not in its list leaves the member as it was.
void resolveNewDocument(const NewDocControls& controls, NewDocumentChoices& choices);

// The code (field 1 of a dek or zck entry of filek.dat) of the library named `name`, or
// `current` when no entry has that name.
std::string libraryCode(const StringList& names, const StringList& codes, const std::string& name,
                        const std::string& current);
// The position of the first library whose code is `code`; -1 for none or an empty code.
int libraryIndex(const StringList& codes, const std::string& code);

}  // namespace lumo::shell
