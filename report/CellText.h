// How the text of a table cell is set so that all of it shows: broken into lines that fit
// the cell's width, and set smaller only where it must be.
//
// A line of the text that is a number ("-1,234.56", "12%") is never broken: a digit on a
// line of its own reads as another number. Any other line breaks where a reader expects it
// (after a space, between Chinese characters, after an operator of a formula) and, where a
// word is wider than the cell, between any two characters. When the lines are still wider
// than the cell, or taller than the height they may take, the font is made smaller until
// they fit. Every width comes from the canvas's own measures (of the characters, and of a
// line where they do not settle it), so the layout holds on every output.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "report/ReportCanvas.h"

namespace report {

// The lines of a cell in the font they are set in.
struct CellLines {
    DeviceFont font;
    int lineHeight = 0;
    std::vector<std::string> lines;
    int height() const { return lineHeight * static_cast<int>(lines.size()); }
};

// True for a text that is one number: a sign, digits with thousands commas and a decimal
// point, and an optional percent sign.
bool isNumberText(std::string_view text);

class CellTextFitter {
public:
    explicit CellTextFitter(ReportCanvas& dc) : dc_(dc) {}

    // Sets `text` in `font` within `width`: broken into lines, and in a smaller font when a
    // number or a single character is wider than `width` or the lines are taller than
    // `maxHeight`. The font never gets smaller than one device unit.
    CellLines fit(const DeviceFont& font, std::string_view text, int width, int maxHeight);

    // The height of one line of the font (the canvas's extent of a line).
    int lineHeight(const DeviceFont& font) { return metrics(font).lineHeight; }

private:
    // What is known of a font: its line height and the widths of the characters met so far.
    struct FontMetrics {
        DeviceFont font;
        int lineHeight = 0;
        std::unordered_map<char32_t, int> advances;
    };
    FontMetrics& metrics(const DeviceFont& font);
    int advance(FontMetrics& m, char32_t c, std::string_view character);
    // The widths of a line's characters, each measured alone and rounded up, added: no less
    // than the line as drawn (the printing fonts space no pair of characters wider than their
    // own widths), so a line whose characters fit, fits. Text breaks by these sums alone; a
    // number, which never breaks, is measured whole before it is set smaller.
    long long advances(FontMetrics& m, std::string_view line);
    // Breaks one line of text into lines of at most `width`; false when a piece that cannot
    // be broken further (a number, one character) is wider.
    bool breakLine(FontMetrics& m, std::string_view text, int width, std::vector<std::string>& out);
    int measure(const DeviceFont& font, std::string_view text) { return dc_.measure(font, text).cx; }

    ReportCanvas& dc_;
    std::vector<FontMetrics> fonts_;
    std::size_t last_ = 0;
};

}  // namespace report
