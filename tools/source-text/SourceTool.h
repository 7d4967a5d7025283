// The run the tools that write the data that ships from its readable source share
// (lumo-make-template, lumo-make-sample-data): the system data of the program folder read as
// the program reads it, a document filled from the source, and the document's own save. Any
// message the document would show, and any wrong line of the source, fails the run with that
// message on stderr.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "model/ScriptedPrompter.h"
#include "model/VordDoc.h"

namespace lumo {

struct SourceToolFiles {
    std::string programFolder;  // where the system data, templates and libraries are read
    std::string source;         // the readable source
    std::string output;         // the file written
};

// How the document starts before the source fills it.
enum class SourceToolStart {
    NewBudget,  // a new budget without a template (the terrain rows of vord.dat, the grids of Grid.dat)
    Nothing,    // as constructed: the source makes it itself
};

// Fills a document from the source with `fill` (which may throw SourceError) and saves it to
// the output. `tool` names the tool in its messages. Returns the tool's exit status: 0 once
// the output is written, 1 otherwise.
int RunSourceTool(std::string_view tool, const SourceToolFiles& files, SourceToolStart start,
                  const std::function<void(const std::string& source, CVordDoc& doc, ScriptedPrompter& prompter)>& fill);

}  // namespace lumo
