// The body of a report that prints a rich text (the notes report) instead of a table.
//
// For now the text is laid out as plain lines: the RTF is reduced to its text (paragraphs,
// characters, no formatting), its expressions are filled, and each paragraph is broken
// into lines that fit the page, one borderless body row each. plainTextOfRtf is the one
// place that reads RTF here, so the formatted rendering can take its place.
#pragma once

#include <string>
#include <string_view>

#include "report/Report.h"
#include "report/TextExpressions.h"

namespace report {

struct FontStyle;

// The text of an RTF document: paragraphs end in "\n"; fonts, colours, pictures and other
// destinations are skipped; "\'xx" bytes are GBK. Reads at most the given length.
std::string plainTextOfRtf(std::string_view rtf);

// Lays a rich text out as the body of `layout`: one invisible column as wide as the page
// area, one row per line. `pageWidthMm` is the paper's width.
void layoutRichTextBody(Report& layout, const std::string& rtf, const FontStyle& font, const ExpressionScope& scope,
                        int pageWidthMm);

}  // namespace report
