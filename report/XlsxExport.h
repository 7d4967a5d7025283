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
// Every text goes into a string cell, so a text that starts with "=", "+", "-" or "@"
// stays text: no cell ever holds a formula.
#pragma once

#include <string>

#include "report/Report.h"

namespace report {

// The letters of a 1-based column number: 1 A, 26 Z, 27 AA, 52 AZ, 53 BA, 703 AAA.
std::string columnLetters(int column);

// Writes the workbook through the safe file writer. False with a message in the program's
// words when the report has no column or the file cannot be written; an old file then
// stays as it was. The report's leaf columns are rebuilt.
bool exportToXlsx(Report& report, const std::string& path, std::string& error);

}  // namespace report
