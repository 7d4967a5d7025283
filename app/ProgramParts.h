// The program's parts that the shell does not know by itself: the views of the line data and
// of the project items, the grid layout editor of the line forms, and the report commands
// of the budget windows. The lumo program and the tools that run its windows register them
// the same way.
#pragma once

namespace lumo::app {

void registerProgramParts();

// What main() does before the application starts: the program's name, icon and desktop
// entry, and its parts registered.
void prepareProgram();

}  // namespace lumo::app
