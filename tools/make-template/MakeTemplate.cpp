// lumo-make-template PROGRAM_FOLDER SOURCE OUTPUT
//
// Writes a budget template that ships: a new budget made exactly as the program makes one
// without a template (the terrain rows of vord.dat and the twenty grids of Grid.dat, read
// from PROGRAM_FOLDER/sysdata), filled from the readable SOURCE (see TemplateSource.h) and
// saved through the document's own save to OUTPUT. Any message the document would show, and
// any wrong line of the source, fails the run with that message.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "model/ScriptedPrompter.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "tools/make-template/TemplateSource.h"

namespace {

bool reportShown(const lumo::ScriptedPrompter& prompter) {
    for (const auto& m : prompter.shown) std::cerr << "lumo-make-template: " << m.text << "\n";
    return prompter.shown.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: lumo-make-template PROGRAM_FOLDER SOURCE OUTPUT\n";
        return 2;
    }
    const std::string folder = argv[1], sourcePath = argv[2], output = argv[3];
    // The document finds Grid.dat through the program folder.
    setenv("LUMO_HOME", folder.c_str(), 1);

    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        std::cerr << "lumo-make-template: cannot read " << sourcePath << "\n";
        return 1;
    }
    std::ostringstream source;
    source << in.rdbuf();

    lumo::ScriptedPrompter prompter;
    lumo::LoadSystemData(folder, prompter);
    if (!reportShown(prompter)) return 1;

    lumo::CVordDoc doc;
    doc.setPrompter(&prompter);
    prompter.newDocuments.push_back(lumo::NewDocumentChoices{});
    if (!doc.OnNewDocument() || !reportShown(prompter)) {
        std::cerr << "lumo-make-template: the new budget could not be made\n";
        return 1;
    }
    try {
        lumo::ApplyTemplateSource(source.str(), doc);
    } catch (const lumo::TemplateSourceError& e) {
        std::cerr << sourcePath << ": " << e.what() << "\n";
        return 1;
    }
    if (!doc.OnSaveDocument(output)) {
        reportShown(prompter);
        return 1;
    }
    return 0;
}
