// The program folder: where the system data, templates, libraries, reports and auto-save
// copies live.
#pragma once

#include <string>
#include <string_view>

namespace lumo {

// The folder of the running executable, or the folder named by the environment variable
// LUMO_HOME when it is set (tests and development builds point it at their data).
std::string GetAppDir();

// A path below the program folder, such as appPath("sysdata/Grid.dat").
std::string appPath(std::string_view relative);

}  // namespace lumo
