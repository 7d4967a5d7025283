/*
 * Turns the format bar's box texts into character format records and a selection's format back
 * into box texts, without touching a window. A typed size passes through parseFontSize to points,
 * and fontSizeFormat turns those points into twips, twenty to the point. In the other direction
 * syncFromFormat compares the owner's record with the present box texts and answers for each box
 * whether to keep, rewrite or clear it.
 */
#include "controls/FormatBarLogic.h"

#include <cmath>
#include <cstdlib>

#include "model/Numbers.h"

namespace lumo {

const std::vector<int>& formatBarSizes() {
    static const std::vector<int> sizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

namespace {

// The size a height in twips is, as the box writes it: whole points, else points with one
// decimal (10.5).
std::string sizeTextOf(int heightTwips) {
    // 210 twips gives "10.5", 200 twips gives "10".
    return heightTwips % 20 == 0 ? formatInt(heightTwips / 20) : formatFixed(heightTwips / 20.0, 1);
}

}  // namespace

std::optional<double> parseFontSize(std::string_view text) {
    const std::optional<double> n = parseTypedNumber(text.substr(0, kSizeTextLength));
    // Doubling a whole or half number leaves no fraction: 10.5 gives 21 and passes, 10.3 gives
    // 20.6 and is refused.
    if (!n || *n <= 0 || *n > kMaxFontPoints || *n * 2 != std::trunc(*n * 2)) return std::nullopt;
    return *n;
}

CharFormatRecord faceNameFormat(std::string_view face) {
    CharFormatRecord f;
    f.mask = CFM_FACE;
    f.faceName = truncateGbk(face, kFaceNameBytes - 1);
    return f;
}

CharFormatRecord fontSizeFormat(double points) {
    CharFormatRecord f;
    f.mask = CFM_SIZE;
    f.heightTwips = static_cast<int>(std::lround(points * 20));
    return f;
}

FormatBarSync syncFromFormat(const CharFormatRecord& format, std::string_view nameText, std::string_view sizeText) {
    FormatBarSync sync;
    if (format.has(CFM_FACE | CFM_CHARSET)) {
        if (format.faceName != nameText) {
            sync.name = FormatBarSync::Action::Show;
            sync.face = format.faceName;
        }
    } else {
        sync.name = FormatBarSync::Action::Clear;
    }
    if (format.has(CFM_SIZE)) {
        // A size the box already shows, however it was typed ("010"), is left as it is.
        const std::string shown = sizeTextOf(format.heightTwips);
        const std::optional<double> boxed = parseTypedNumber(sizeText);
        // A box text that is not a number counts as different and is overwritten.
        if (!boxed || formatFixed(*boxed, 1) != formatFixed(format.heightTwips / 20.0, 1)) {
            sync.size = FormatBarSync::Action::Show;
            sync.sizeText = shown;
        }
    } else {
        sync.size = FormatBarSync::Action::Clear;
    }
    return sync;
}

}  // namespace lumo
