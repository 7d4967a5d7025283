// What a command prints on its standard output: the report tests read their PDF and .xlsx
// files back with outside readers (pdftotext, pdfinfo, Python's openpyxl). Empty when the
// command cannot be run.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

}  // namespace report::testing
