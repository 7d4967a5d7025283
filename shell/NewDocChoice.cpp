#include "shell/NewDocChoice.h"

#include <algorithm>
#include <optional>

#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "model/SystemData.h"

namespace lumo::shell {

namespace {

// The position of the first entry equal to `text`, -1 when there is none.
int indexOf(const StringList& keys, const std::string& text) {
    auto it = std::find(keys.begin(), keys.end(), text);
    return it == keys.end() ? -1 : int(it - keys.begin());
}

// list[index] when the index is inside the list.
const std::string* entry(const StringList& list, int index) {
    return index >= 0 && std::size_t(index) < list.size() ? &list[std::size_t(index)] : nullptr;
}

}  // namespace

TemplateSelection selectTemplate(int index) {
    TemplateSelection selection;
    const std::string* name = entry(g_filek_TempletKeys, index);
    const std::string* value = entry(g_filek_TempletValues, index);
    if (!name || !value) return selection;
    selection.valid = true;
    selection.asksForFile = *value == "?";
    selection.name = *name;
    return selection;
}

void resolveNewDocument(const NewDocControls& controls, NewDocumentChoices& choices) {
    choices.templatePath.clear();
    choices.templateText = controls.templateText;
    // The template text is what the person sees and may type over: the name of a listed
    // template stands for that template, any other text for a template file of that name.
    // An empty text leaves the list's selection to decide.
    auto listed = [](int index) -> std::optional<std::string> {
        const std::string* value = entry(g_filek_TempletValues, index);
        if (!value || !entry(g_filek_TempletKeys, index) || *value == "?") return std::nullopt;
        // A template the user saved lies in the user's data folder, a shipped one in the
        // program's. An empty value is the entry of no template.
        return value->empty() ? std::string() : dataReadPath("Templet/" + *value);
    };
    if (controls.templateText.empty()) {
        if (auto path = listed(controls.templateIndex)) choices.templatePath = *path;
    } else if (auto path = listed(indexOf(g_filek_TempletKeys, controls.templateText))) {
        choices.templatePath = *path;
    } else {
        choices.templatePath = controls.templateText;
    }
    choices.normLibrary = libraryCode(g_filek_DekKeys, g_filek_DekField1, controls.normLibraryText, choices.normLibrary);
    choices.materialLibrary =
        libraryCode(g_filek_ZckKeys, g_filek_ZckField1, controls.materialLibraryText, choices.materialLibrary);
    if (const std::string* type = entry(g_ysdata_DocTypeValues, indexOf(g_ysdata_DocTypeKeys, controls.docTypeText)))
        choices.docType = parseInt(*type);
}

std::string libraryCode(const StringList& names, const StringList& codes, const std::string& name,
                        const std::string& current) {
    const std::string* code = entry(codes, indexOf(names, name));
    return code ? *code : current;
}

int libraryIndex(const StringList& codes, const std::string& code) { return code.empty() ? -1 : indexOf(codes, code); }

}  // namespace lumo::shell
