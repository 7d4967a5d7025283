// lumo-make-sample-data PROGRAM_FOLDER KIND SOURCE OUTPUT
//
// Writes a library or the sample budget that ships, from its readable SOURCE, through the
// document's own operations and save. KIND is one of
//   norms        a norm library (dek/), see LibrarySource.h
//   materials    an installed-material library (zck/)
//   generation   a budget-generation library (sck/), whose rows come from a norm library
//   budget       the sample budget (SampleBudgetSource.h)
// A library starts as a new budget without a template (the terrain rows of vord.dat and the
// twenty grids of Grid.dat), so that it also opens as a budget. The system data, the
// template and the libraries a source names are read from PROGRAM_FOLDER, as the program
// reads them. Any message the document would show, and any wrong line of the source, fails
// the run with that message.
#include <cstdlib>
#include <iostream>
#include <string>

#include "model/ScriptedPrompter.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "tools/make-sample-data/LibrarySource.h"
#include "tools/make-sample-data/SampleBudgetSource.h"

namespace {

bool reportShown(const lumo::ScriptedPrompter& prompter) {
    for (const auto& m : prompter.shown) std::cerr << "lumo-make-sample-data: " << m.text << "\n";
    return prompter.shown.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: lumo-make-sample-data PROGRAM_FOLDER norms|materials|generation|budget SOURCE OUTPUT\n";
        return 2;
    }
    const std::string folder = argv[1], kind = argv[2], sourcePath = argv[3], output = argv[4];
    if (kind != "norms" && kind != "materials" && kind != "generation" && kind != "budget") {
        std::cerr << "lumo-make-sample-data: unknown kind " << kind << "\n";
        return 2;
    }
    // The document and the library look-ups find their files through the program folder.
    setenv("LUMO_HOME", folder.c_str(), 1);

    std::string source;
    if (!lumo::ReadSourceFile(sourcePath, source)) {
        std::cerr << "lumo-make-sample-data: cannot read " << sourcePath << "\n";
        return 1;
    }

    lumo::ScriptedPrompter prompter;
    lumo::LoadSystemData(folder, prompter);
    if (!reportShown(prompter)) return 1;

    lumo::CVordDoc doc;
    doc.setPrompter(&prompter);
    try {
        if (kind == "budget") {
            lumo::ApplySampleBudgetSource(source, doc, prompter);
        } else {
            prompter.newDocuments.push_back(lumo::NewDocumentChoices{});
            if (!doc.OnNewDocument() || !reportShown(prompter)) {
                std::cerr << "lumo-make-sample-data: the new document could not be made\n";
                return 1;
            }
            if (kind == "norms") lumo::ApplyNormLibrarySource(source, doc);
            else if (kind == "materials") lumo::ApplyMaterialLibrarySource(source, doc);
            else lumo::ApplyGenerationLibrarySource(source, doc);
        }
    } catch (const lumo::SourceError& e) {
        std::cerr << sourcePath << ": " << e.what() << "\n";
        return 1;
    }
    if (!doc.OnSaveDocument(output)) {
        reportShown(prompter);
        return 1;
    }
    return 0;
}
