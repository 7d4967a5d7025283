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

// A page of a PDF file as `pdftotext -bbox` reads it, in points from the top left corner:
// the page's size and the box round all of its text.
struct PdfPage {
    double width = 0, height = 0;
    double left = 0, top = 0, right = 0, bottom = 0;
    int words = 0;
};

// Every page of a PDF file with the extent of its text. A file that is not read back fails
// the test that asked.
inline std::vector<PdfPage> pdfPages(const std::string& path) {
    const std::string html = commandOutput("pdftotext -bbox '" + path + "' - 2>/dev/null");
    std::vector<PdfPage> pages;
    for (std::size_t at = 0; (at = html.find('<', at)) != std::string::npos; ++at) {
        PdfPage page;
        double l = 0, t = 0, r = 0, b = 0;
        if (std::sscanf(html.c_str() + at, "<page width=\"%lf\" height=\"%lf\"", &page.width, &page.height) == 2) {
            pages.push_back(page);
        } else if (!pages.empty() &&
                   std::sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &l, &t, &r, &b) == 4) {
            PdfPage& p = pages.back();
            const bool first = p.words++ == 0;
            p.left = first ? l : std::min(p.left, l);
            p.top = first ? t : std::min(p.top, t);
            p.right = first ? r : std::max(p.right, r);
            p.bottom = first ? b : std::max(p.bottom, b);
        }
    }
    EXPECT_FALSE(pages.empty()) << path << " was not read back (poppler-utils, which test.sh installs)";
    return pages;
}

// "842 x 595": a page's size in whole points, as pdfPageSize gives the first.
inline std::string sizeText(const PdfPage& page) {
    return std::to_string(std::lround(page.width)) + " x " + std::to_string(std::lround(page.height));
}

// A printed page holds the exported page's text at `scale`, from the same corner: each side
// of the text's box within a point and a half (the printer's pixels round it), so a page
// printed larger or smaller than it should be fails.
inline void expectTextAtScale(const PdfPage& printed, const PdfPage& exported, double scale) {
    ASSERT_GT(exported.words, 0) << "the export has no text";
    EXPECT_EQ(printed.words, exported.words);
    constexpr double kPoints = 1.5;
    EXPECT_NEAR(printed.left, exported.left * scale, kPoints);
    EXPECT_NEAR(printed.top, exported.top * scale, kPoints);
    EXPECT_NEAR(printed.right, exported.right * scale, kPoints);
    EXPECT_NEAR(printed.bottom, exported.bottom * scale, kPoints);
}

// The characters of a text without spaces and line ends, sorted: a page and the same page
// smaller read the same, however pdftotext splits their lines.
inline std::string sortedCharactersOf(const std::string& text) {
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

// The same of a PDF's text layer.
inline std::string sortedCharacters(const std::string& path) { return sortedCharactersOf(pdfText(path)); }

}  // namespace report::testing
