// The command route of the buttons of a dialog, page or form: a button takes the same route
// as a menu item would from where the button stands, and its update handlers enable,
// check and name it in every idle pass, so no window enables its buttons by hand.
#pragma once

#include <vector>

class QWidget;

namespace fw {

class CommandRouter;
class CommandTarget;
class ControlMap;

// From `widget` outwards: every command target among the widget and its parents (a page,
// its view and that view's document, the budget window; a dialog and the view it was opened
// over), then the application and the main frame.
std::vector<CommandTarget*> routeFrom(QWidget* widget);

// Brings the buttons among the controls in step with their commands: enabled as the route
// says, checked and captioned when an update handler says so. A button whose command has
// neither a handler nor an update handler on the route is left as it is.
void updateButtons(const ControlMap& controls, const CommandRouter& router);

}  // namespace fw
