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

// atoi over at most `limit` characters.
long leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10 + (text[i] - '0');
    return negative ? -n : n;
}

}  // namespace

std::optional<int> parseFontSize(std::string_view text) {
    const std::optional<double> n = parseTypedNumber(text.substr(0, kSizeTextLength));
    if (!n || *n <= 0 || *n > kMaxFontPoints || *n != std::trunc(*n)) return std::nullopt;
    return static_cast<int>(*n);
}

CharFormatRecord faceNameFormat(std::string_view face) {
    CharFormatRecord f;
    f.mask = CFM_FACE;
    f.faceName = truncateGbk(face, kFaceNameBytes - 1);
    return f;
}

CharFormatRecord fontSizeFormat(int points) {
    CharFormatRecord f;
    f.mask = CFM_SIZE;
    f.heightTwips = points * 20;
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
        int points = format.heightTwips / 20;
        if (points != leadingInteger(sizeText)) {
            sync.size = FormatBarSync::Action::Show;
            sync.sizeText = std::to_string(points);
        }
    } else {
        sync.size = FormatBarSync::Action::Clear;
    }
    return sync;
}

}  // namespace lumo
