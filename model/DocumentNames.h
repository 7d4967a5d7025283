// Names a budget document proposes or accepts: the file name proposed on the first save,
// and the name of a new budget template.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// The file name proposed when a budget is saved under a new name: the project name, with
// "-" + cost type + "算" when the cost type is set (a 概 budget of project A is "A-概算");
// the document's title when the project name is empty; and ".lmo" when that is empty too
// and the document is to take the new name (`replace`). The file dialog adds the extension.
// The proposal is one file name: a "/" of the project name becomes "_", so that the name
// cannot lead the dialog into another folder.
std::string proposeSaveName(std::string_view projectName, std::string_view costType, std::string_view title,
                            bool replace);

// A record's name as the file name a file dialog proposes: trimmed, each path separator ("/"
// or "\\"), each ".." and each control character made "_", and cut to whole characters
// within the bytes a file name may have (room left for the extension), so that it names a
// file in the folder the dialog shows and nowhere else.
std::string fileNameOf(std::string_view name);

// The outcome of checking a template name: the name to use (trimmed) or the message that
// says why it is refused.
struct TemplateNameCheck {
    std::string name;
    std::string error;  // empty when the name is accepted
    bool ok() const { return error.empty(); }
};

// Checks a name typed into the save-as-template dialog. The name is trimmed at both ends.
// It becomes a file <templet folder>/<name>.lmt and a key of the Templet section of
// filek.dat, so it may not be empty, hold a path separator or "..", hold "=", ";" or a
// control character (which break the profile file's lines), hold characters that GBK
// cannot store, or be too long for a file name. It may not repeat an existing template name
// (compared as the profile file compares keys: without regard to ASCII case) nor the name of
// an existing file in `templetFolder`.
TemplateNameCheck checkTemplateName(std::string_view entered, const std::vector<std::string>& existingNames,
                                    const std::string& templetFolder);

}  // namespace lumo
