// The report format file *.rep: exactly one Report in the archive encoding, nothing before
// or after it. Kept: the reserved value, the six spacings and the body row height, the title
// and brow bands, the column list (each column a "TableHeader" object, schema 0) and the
// footer band. Everything else of a Report (margins, page header and footer, styles, line
// settings, macro values, data rows) is not in the file and has its default after a read.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "report/Report.h"

namespace lumo {
class Archive;
}

namespace report {

// The most columns a file may hold; a real report has a few dozen.
constexpr std::uint32_t kMaxRepColumns = 4096;
// The largest file read: far above any layout of kMaxRepColumns columns, far below a wrong
// pick that would fill the memory.
constexpr std::uint64_t kMaxRepFileBytes = 16u << 20;

// Writes the stored part of a report into a storing archive.
void storeReport(lumo::Archive& ar, const Report& report);

// The bytes of a *.rep file.
std::string repFileBytes(const Report& report);

// Reads a *.rep file's bytes into a new Report. The file is outside input: only the class
// "TableHeader" is accepted, counts are checked against the bytes left and against
// kMaxRepColumns. Throws lumo::ArchiveError with a
// message in the program's words; the caller keeps its old report on any failure.
std::unique_ptr<Report> readRepBytes(std::string_view bytes);

// Reads a file (readRepBytes on its bytes): only a regular file of at most kMaxRepFileBytes.
// Throws lumo::PickedFileRefused, lumo::FileError or lumo::ArchiveError.
std::unique_ptr<Report> readRepFile(const std::string& path);

// Writes a file through the safe file writer. Throws lumo::FileError.
void writeRepFile(const std::string& path, const Report& report);

}  // namespace report
