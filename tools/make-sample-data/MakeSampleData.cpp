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
#include <iostream>
#include <string>

#include "tools/make-sample-data/LibrarySource.h"
#include "tools/make-sample-data/SampleBudgetSource.h"
#include "tools/source-text/SourceTool.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: lumo-make-sample-data PROGRAM_FOLDER norms|materials|generation|budget SOURCE OUTPUT\n";
        return 2;
    }
    const std::string kind = argv[2];
    if (kind != "norms" && kind != "materials" && kind != "generation" && kind != "budget") {
        std::cerr << "lumo-make-sample-data: unknown kind " << kind << "\n";
        return 2;
    }
    const auto start = kind == "budget" ? lumo::SourceToolStart::Nothing : lumo::SourceToolStart::NewBudget;
    return lumo::RunSourceTool(
        "lumo-make-sample-data", {argv[1], argv[3], argv[4]}, start,
        [&kind](const std::string& source, lumo::CVordDoc& doc, lumo::ScriptedPrompter& prompter) {
            if (kind == "budget") lumo::ApplySampleBudgetSource(source, doc, prompter);
            else if (kind == "norms") lumo::ApplyNormLibrarySource(source, doc);
            else if (kind == "materials") lumo::ApplyMaterialLibrarySource(source, doc);
            else lumo::ApplyGenerationLibrarySource(source, doc);
        });
}
