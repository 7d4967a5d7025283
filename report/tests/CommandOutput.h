// What a command prints on its standard output: the report tests read their PDF and .xlsx
// files back with outside readers (pdftotext, pdfinfo, Python's openpyxl). Empty when the
// command cannot be run.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace report::testing {

inline std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// The text layer of a PDF file as pdftotext reads it, every page ended by a form feed. A
// file that is not read back (no pdftotext, or a file poppler cannot open) fails the test
// that asked: a PDF nobody read proves nothing.
inline std::string pdfText(const std::string& path) {
    const std::string text = commandOutput("pdftotext -enc UTF-8 '" + path + "' - 2>/dev/null");
    EXPECT_FALSE(text.empty()) << path << " was not read back (poppler-utils, which test.sh installs)";
    return text;
}

// The size of a PDF's first page as pdfinfo gives it, in whole points: "842 x 595"; what
// pdfinfo said where it gives none.
inline std::string pdfPageSize(const std::string& path) {
    const std::string info = commandOutput("pdfinfo '" + path + "' 2>&1");
    double width = 0, height = 0;
    const std::size_t at = info.find("Page size:");
    if (at == std::string::npos || std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height) != 2) return info;
    return std::to_string(std::lround(width)) + " x " + std::to_string(std::lround(height));
}

// The characters of a PDF's text layer without spaces and line ends, sorted: a page and the
// same page smaller read the same, however pdftotext splits their lines.
inline std::string sortedCharacters(const std::string& path) {
    const std::string text = pdfText(path);
    std::vector<std::string> chars;  // UTF-8 sequences: a lead byte and its continuation bytes
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80 && !chars.empty()) chars.back() += static_cast<char>(c);
        else if (!std::isspace(c)) chars.emplace_back(1, static_cast<char>(c));
    }
    std::sort(chars.begin(), chars.end());
    std::string sorted;
    for (const std::string& c : chars) sorted += c;
    return sorted;
}

}  // namespace report::testing
