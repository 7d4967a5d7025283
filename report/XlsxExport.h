// The spreadsheet export of a report: a real .xlsx workbook with one worksheet.
//
// Row 1 holds the title band's centre text merged over every leaf column; row 2 the brow
// band's left text in column A and its right text in the last column; the column header
// follows from row 3 with a merged range per header cell (a leaf down to the last header
// row, a group across its leaves); the body rows follow the header. Header and body have
// thin borders; the sheet prints landscape on A4, centred, with the title, brow and header
// rows repeated on every page. Fonts and alignments come from the columns' own styles; the
// uniform styles, the footer band and the page header and footer are not exported.
//
// A number of the records (an amount, a quantity, a per-base total) goes into a numeric
// cell whose number format shows it as the report prints it: the decimals and the text
// around the number that its display mask gives. A cell that stacks several values (the
// quantity per base above the quantity of all bases) takes one sheet column per value, under
// its header merged across them, so every sheet cell holds one value. Every text goes into a
// string cell, so a text that starts with "=", "+", "-" or "@" stays text: no cell ever
// holds a formula. A layout without records (a *.rep file's rows) has texts only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "report/Report.h"

namespace report {

// The letters of a 1-based column number: 1 A, 26 Z, 27 AA, 52 AZ, 53 BA, 703 AAA.
std::string columnLetters(int column);

// A number of the records as the spreadsheet keeps it: the value the report prints, read
// back from `printed` (the text printed with the display mask `mask`; empty when printed
// plainly), and the number format that shows it so: 149.8074 and "0.0000" under "0.0000";
// 16844.8 and "0.0" for "16844.8" under "0.###"; 0.48 and "0.00" for "0.48" under "#.##"
// (the page keeps the 0 before the point); "#,##0.00" under "#,##0.00"; a text around the
// number as a literal ("0\"万元\""), unless the format then grows past the 127 bytes the
// spreadsheet library keeps: the number's own format then ("0.00"). Nothing when nothing
// was printed (a zero left empty) or the mask prints no number: the cell then holds the
// text printed.
struct SpreadsheetNumber {
    double value = 0;
    std::string format;
};
std::optional<SpreadsheetNumber> spreadsheetNumber(std::string_view mask, std::string_view printed);

// Why the report cannot be exported, in the program's words: it is a text body (the notes),
// has no column, or has more columns or rows than a sheet holds; empty when it can. Asked
// before a file name is. The report's leaf columns are rebuilt.
std::string xlsxExportRefusal(Report& report);

// Writes the workbook through the safe file writer. False with a message in the program's
// words when the report is a text body (the notes) or has no column, or the file cannot be
// written; an old file then stays as it was. The report's leaf columns are rebuilt.
bool exportToXlsx(Report& report, const std::string& path, std::string& error);

}  // namespace report
