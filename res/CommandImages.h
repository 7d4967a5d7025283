// The images of the commands, shared by their toolbar buttons and menu items: for the
// standard actions the desktop icon theme's image of the freedesktop name, for the
// program's own commands (and where the theme has none) the drawings in res/images/.
#pragma once

#include <QIcon>
#include <QString>

namespace lumo::res {

// The image of a command; a null icon for a command that has none.
QIcon commandIcon(int id);

// The freedesktop theme name of a standard action's image (empty for the program's own
// commands and for a command without an image).
QString commandThemeName(int id);
// The resource path of the program's own drawing of a command (empty when none).
QString commandImageFile(int id);

}  // namespace lumo::res
