// What the format bar decides without a window: the sizes it offers, how a typed size is
// read, the formats it hands its owner, and what its boxes show after asking the owner.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/CharFormatRecord.h"

namespace lumo {

// Notification codes from the bar to its owner.
inline constexpr int FBN_SETFORMAT = 0x1000;  // apply the record to the selection
inline constexpr int FBN_GETFORMAT = 0x1001;  // fill the record with the selection's format; non-zero when done
inline constexpr int NM_RETURN = -4;          // Enter or Escape in the bar: give the focus back to the editor

// The owner of a format bar (the notes page).
class FormatBarOwner {
public:
    virtual ~FormatBarOwner() = default;
    virtual int onFormatBarNotify(int code, CharFormatRecord& format) = 0;
    // A box's choice was made (the font name box 32784 or the size box 32785).
    virtual void onFormatBarSelect(int boxId) { (void)boxId; }
};

// Sizes offered, in points.
const std::vector<int>& formatBarSizes();

// The size box holds at most four characters.
inline constexpr std::size_t kSizeTextLength = 4;
// Sizes whose height in twips a 16-bit field still holds.
inline constexpr int kMaxFontPoints = 1638;

// The points a size text stands for: its first four characters, wholly a number of whole or
// half points (blanks around it and a sign allowed; "10.5", the notes keep sizes in half
// points); none for 0, a negative number, another fraction ("10.3"), text that is not wholly
// a number ("12a", "abc") and sizes above kMaxFontPoints.
std::optional<double> parseFontSize(std::string_view text);

// The records that apply a face name (cut to the face name field) or a size.
CharFormatRecord faceNameFormat(std::string_view face);
CharFormatRecord fontSizeFormat(double points);

// What the boxes should show for the selection's format.
struct FormatBarSync {
    enum class Action { Keep, Show, Clear };
    Action name = Action::Keep;
    std::string face;  // Show: the face to show (one the list lacks joins it)
    Action size = Action::Keep;
    std::string sizeText;  // Show: the text to write
};
FormatBarSync syncFromFormat(const CharFormatRecord& format, std::string_view nameText, std::string_view sizeText);

}  // namespace lumo
