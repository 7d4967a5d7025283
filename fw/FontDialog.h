// The font dialog of the user-interface service: the desktop's font choice, with the
// effects (underline, strike-out) and, when asked for, the text colour, chosen from the 16
// standard colours or any other.
//
// Its family list offers the installed families and the Chinese families the program prints
// (宋体, 新宋体, 仿宋, 楷体, 黑体), each with the styles it prints with. The dialog opens on the
// font it is given, even where the lists lack the family, the style or the size
// (仿宋_GB2312, 10.5 points, an italic of a family that has none): the fields show them, and
// what the person does not change comes back exactly as it went in. The parts a selection
// mixes show blank and stay as they are unless the person sets them. The size field takes whole points and points
// with one decimal (10.5), or whole and half points only where the caller keeps no other
// (FontChoice::halfPoints); 确定 refuses any other size, saying so. Enter in any field is
// 确定.
#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace fw {

struct FontChoice;

// The object names by which tests find the dialog and its parts.
inline constexpr const char* kFontDialogName = "lumoFontDialog";
inline constexpr const char* kFontColourBoxName = "lumoFontColour";
inline constexpr const char* kFontFamilyListName = "lumoFontFamilies";
inline constexpr const char* kFontStyleListName = "lumoFontStyles";
inline constexpr const char* kFontSizeListName = "lumoFontSizes";
inline constexpr const char* kFontFamilyFieldName = "lumoFontFamily";
inline constexpr const char* kFontStyleFieldName = "lumoFontStyle";
inline constexpr const char* kFontSizeFieldName = "lumoFontSize";

// Runs the dialog on a font question (fw/UiService.h); on OK the choice holds the answer.
// `work`, when given, gets the dialog as soon as it shows and works it in place of a person
// (tests); a dialog the script leaves open is cancelled.
bool runFontDialog(FontChoice& choice, QWidget* parent, const std::function<void(QDialog&)>& work = {});

}  // namespace fw
