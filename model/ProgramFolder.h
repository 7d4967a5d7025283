// The program folder: where the system data, templates, libraries, reports and auto-save
// copies live; and the user's data folder, where an installed program keeps what it writes.
#pragma once

#include <string>
#include <string_view>

namespace lumo {

// The program folder: the folder named by the environment variable LUMO_HOME when it is
// set (tests point it at their data), else the data folder of the running executable
// (ProgramDataDir of its folder).
std::string GetAppDir();

// Where a program in `executableFolder` finds its data: that folder itself when it holds
// sysdata (a build), else <prefix>/share/lumo for a program installed as <prefix>/bin/lumo,
// else the executable's folder all the same.
std::string ProgramDataDir(const std::string& executableFolder);

// A path below the program folder, such as appPath("sysdata/Grid.dat").
std::string appPath(std::string_view relative);

// The user's data folder. An installed program folder is read-only, so what the program
// writes back (the interface theme in sysset.dat, saved templates and their entries in
// filek.dat, auto-save copies) goes to this folder, and the program reads this folder's
// files before the program folder's. Empty (the default, kept by the tools and the model's
// tests): the program folder is the data folder and is written directly.
void SetUserDataDir(std::string folder);
const std::string& GetUserDataDir();

// A data file or folder to read, such as dataReadPath("Templet/a.lmt"): the user's copy
// when the user's data folder holds one, else the program folder's.
std::string dataReadPath(std::string_view relative);
// Where a data file or folder is written: below the user's data folder when one is set,
// else below the program folder. The folders above it are not created here.
std::string dataWritePath(std::string_view relative);

}  // namespace lumo
