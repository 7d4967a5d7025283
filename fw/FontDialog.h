// The font dialog of the user-interface service: the desktop's font choice, with the
// effects (underline, strike-out) and, when asked for, the text colour, chosen from the 16
// standard colours or any other.
#pragma once

class QColor;
class QFont;
class QWidget;

namespace fw {

// The object names by which tests find the dialog and its colour box.
inline constexpr const char* kFontDialogName = "lumoFontDialog";
inline constexpr const char* kFontColourBoxName = "lumoFontColour";

// Runs the dialog from `font` (and `colour`, when not null); on OK both hold the choice.
bool runFontDialog(QFont& font, QColor* colour, QWidget* parent);

}  // namespace fw
