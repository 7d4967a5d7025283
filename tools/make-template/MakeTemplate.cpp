// lumo-make-template PROGRAM_FOLDER SOURCE OUTPUT
//
// Writes a budget template that ships: a new budget made exactly as the program makes one
// without a template (the terrain rows of vord.dat and the twenty grids of Grid.dat, read
// from PROGRAM_FOLDER/sysdata), filled from the readable SOURCE (see TemplateSource.h) and
// saved through the document's own save to OUTPUT. Any message the document would show, and
// any wrong line of the source, fails the run with that message.
#include <iostream>

#include "tools/make-template/TemplateSource.h"
#include "tools/source-text/SourceTool.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: lumo-make-template PROGRAM_FOLDER SOURCE OUTPUT\n";
        return 2;
    }
    return lumo::RunSourceTool("lumo-make-template", {argv[1], argv[2], argv[3]}, lumo::SourceToolStart::NewBudget,
                               [](const std::string& source, lumo::CVordDoc& doc, lumo::ScriptedPrompter&) {
                                   lumo::ApplyTemplateSource(source, doc);
                               });
}
