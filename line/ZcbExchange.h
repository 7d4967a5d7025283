// The installed-material table exchange file (.zcb): one table (Zcb) written by its own
// serialisation, nothing before or after it. The material table view exports the table it
// shows and imports a table into the budget.
//
// A .zcb file is outside input: it is read whole with the bounded archive reader that takes
// only the classes a table holds (the table, its rows and its per-base columns), checks every
// count against the bytes left, and refuses a file that is not exactly one table. The table
// is taken into the budget only when the whole file was read. An export is written safely
// (a temporary file, then a rename), so a failure keeps the old file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lumo {
class CVordDoc;
class Zcb;
}  // namespace lumo

namespace lumo::line {

// The dialogs' filters and titles.
inline constexpr const char* kZcbExportFilter = "装置性材料表 (*.zcb)|*.zcb|所有文件 (*.*)|*.*||";
inline constexpr const char* kZcbImportFilter = "装置性材料表 (*.zcb)|*.zcb|所有文件 (*.*)|*.*||";
inline constexpr const char* kZcbExportTitle = "导出";
inline constexpr const char* kZcbImportTitle = "导入";

// The largest .zcb file read. Real tables are a few hundred kilobytes; the bound keeps a
// wrong pick (a disk image, a video) from being read into memory.
inline constexpr std::uint64_t kMaxZcbFileSize = 64ull * 1024 * 1024;

// The file name proposed for an export: the table's name without blanks at either end, with
// each path separator ("/", "\"), each ".." and a lone "." made "_" (the name cannot lead
// the dialog into another folder), cut to 64 bytes as the budget stores names (GBK) without
// splitting a character.
std::string proposedZcbFileName(std::string_view tableName);

// The bytes of a .zcb file of `table`.
std::string encodeZcb(const Zcb& table);
// A table from the bytes of a .zcb file; null, with the reason in `error`, for anything that
// is not exactly one table. Each per-base column is brought to one quantity per row (a
// missing quantity is 0).
std::unique_ptr<Zcb> decodeZcb(std::string_view bytes, std::string* error);

// Writes `table` to `path`; false with the reason in `error` (the old file is kept).
bool exportZcbFile(const Zcb& table, const std::string& path, std::string* error);

// Reads the table of `path` and appends it to the document's tables with a fresh id from
// the document's table counter (past every table's id); its name, type, remarks, sums, rows
// and columns stay as read. Marks the document modified and returns the table, for the tree
// node the view adds (unselected). Null, with the reason in `error` and the document
// unchanged, when the file cannot be read or holds no table.
Zcb* importZcbFile(CVordDoc& document, const std::string& path, std::string* error);

}  // namespace lumo::line
