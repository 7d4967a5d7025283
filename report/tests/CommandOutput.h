// What a command prints on its standard output: the report tests read their PDF and .xlsx
// files back with outside readers (pdftotext, pdfinfo, Python's openpyxl). Empty when the
// command cannot be run.
#pragma once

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

}  // namespace report::testing
