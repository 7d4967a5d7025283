// The body of a report that prints a rich text (the notes report) instead of a table: the
// RTF is read with the program's RTF codec into paragraphs of styled runs, their
// expressions ("[#工程名称#]") are filled, and the layout breaks them into lines and pages.
#pragma once

#include <string>

#include "report/Report.h"
#include "report/TextExpressions.h"

namespace report {

struct FontStyle;

// Fills `layout.richBody` from a rich text: RTF (UTF-8 in memory, as the budget keeps its
// notes), or plain text when it is no RTF or cannot be read. `font` is the box's font,
// used where the text names none.
void layoutRichTextBody(Report& layout, const std::string& rtf, const FontStyle& font, const ExpressionScope& scope);

}  // namespace report
