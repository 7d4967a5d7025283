// The grid's clipboard text: cells of a row separated by tabs, rows by line feeds, as
// spreadsheets write it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumo::grid {

// The lines and fields of pasted text, read as spreadsheets write it. A field that begins
// with a double quote, whose quote is closed just before a tab, a line end or the end of the
// text, and which holds a tab, a line feed or a quote is a quoted cell: its tabs and line
// feeds are its own, and a doubled quote in it is one quote. Any other field is the text up
// to the next tab or line end as it stands, quotes and all: a spreadsheet quotes only a cell
// that needs it, so a field whose quotes do not close as a quoted cell's do (`"abc`, `"a"b`)
// or that needed none (`"HRB400"`) is a text that begins with a quote. Text from other
// programs ends its lines with carriage return and line feed and often ends with one line end
// more: the carriage returns are dropped and one line end at the end of the text ends the
// last line, so that pasting a copied block never clears the row below it. The text ends at
// its first NUL.
std::vector<std::vector<std::string>> SplitClipboardText(std::string_view text);

// A cell's text as a field of the grid's clipboard text, quoted as spreadsheets quote it (in
// double quotes, each quote doubled) when it holds a tab or a line break or begins with a
// quote, so that SplitClipboardText and a spreadsheet give the text back as it was.
std::string clipboardField(std::string_view text);

// What the grid says when a pasted text holds a line feed and the cell holds one line.
std::string lineBreakRefusal(const std::string& text);

// What the grid says when a pasted text is none of the choices of a cell whose value can
// only be chosen from its list.
std::string notAChoiceMessage(const std::string& text);

}  // namespace lumo::grid
