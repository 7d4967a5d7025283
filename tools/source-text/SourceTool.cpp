/*
 * Runs one source-to-document conversion as a chain of steps, each ending the run with status 1 on
 * failure. The source text is read first, then the system data, then the document is optionally
 * started, filled by the caller's callback and saved. One scripted prompter serves all steps and
 * collects their messages.
 */
#include "tools/source-text/SourceTool.h"

#include <cstdlib>
#include <iostream>

#include "model/SystemData.h"
#include "tools/source-text/SourceText.h"

namespace lumo {

int RunSourceTool(std::string_view tool, const SourceToolFiles& files, SourceToolStart start,
                  const std::function<void(const std::string& source, CVordDoc& doc, ScriptedPrompter& prompter)>& fill) {
    // Declared before `doc`, which keeps a pointer to it, so it is destroyed after the document.
    ScriptedPrompter prompter;
    const auto nothingShown = [&] {
        for (const auto& m : prompter.shown) std::cerr << tool << ": " << m.text << "\n";
        return prompter.shown.empty();
    };
    // The document and the library look-ups find their files through the program folder.
    setenv("LUMO_HOME", files.programFolder.c_str(), 1);

    std::string source;
    if (!ReadSourceFile(files.source, source)) {
        std::cerr << tool << ": cannot read " << files.source << "\n";
        return 1;
    }
    LoadSystemData(files.programFolder, prompter);
    if (!nothingShown()) return 1;

    CVordDoc doc;
    doc.setPrompter(&prompter);
    if (start == SourceToolStart::NewBudget) {
        // Queued before OnNewDocument, which runs with no user to make the choices.
        prompter.newDocuments.push_back(NewDocumentChoices{});
        if (!doc.OnNewDocument() || !nothingShown()) {
            std::cerr << tool << ": the new document could not be made\n";
            return 1;
        }
    }
    try {
        fill(source, doc, prompter);
    } catch (const SourceError& e) {
        std::cerr << files.source << ": " << e.what() << "\n";
        return 1;
    }
    if (!doc.OnSaveDocument(files.output)) {
        // Called just to print the messages; the run has already failed.
        nothingShown();
        return 1;
    }
    return 0;
}

}  // namespace lumo
