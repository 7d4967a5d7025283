// The fee schedule file (.qfb): one fee schedule written by its own serialisation, nothing
// before or after it (no header, no version, no class tag), so the file starts with the
// schedule's id. The fee schedule view and the table lists view export a schedule to it and
// import one from it into the budget.
//
// A .qfb file is outside input: it is read whole with the bounded archive reader that takes
// only the classes a schedule holds (the schedule, its adjustment coefficients and its fee
// rows), checks every count against the bytes left, and refuses a file that is not exactly
// one schedule. The schedule is taken into the budget only when the whole file was read. An
// export is written safely (a temporary file, then a rename), so a failure keeps the old file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lumo {
class CVordDoc;
class qfb;
}  // namespace lumo

namespace lumo::project {

// The dialogs' filters and titles.
inline constexpr const char* kQfbExportFilter = "取费表 (*.qfb)|*.qfb||";
inline constexpr const char* kQfbImportFilter = "取费表 (*.qfb)|*.qfb|所有文件 (*.*)|*.*||";
inline constexpr const char* kQfbExportTitle = "导出";
inline constexpr const char* kQfbImportTitle = "导入";

// The largest .qfb file read. A schedule is a few kilobytes; the bound keeps a wrong pick (a
// disk image, a video) from being read into memory.
inline constexpr std::uint64_t kMaxQfbFileSize = 16ull * 1024 * 1024;

// The file name proposed for an export: the schedule's name without blanks at either end,
// with each path separator and each ".." made "_", cut to 64 bytes as the budget stores names.
std::string proposedQfbFileName(std::string_view scheduleName);

// The bytes of a .qfb file of `schedule`.
std::string encodeQfb(const qfb& schedule);
// A schedule from the bytes of a .qfb file; null, with the reason in `error`, for anything
// that is not exactly one schedule.
std::unique_ptr<qfb> decodeQfb(std::string_view bytes, std::string* error);
// The schedule of the file at `path`, read whole; null with the reason in `error`.
std::unique_ptr<qfb> readQfbFile(const std::string& path, std::string* error);

// Writes `schedule` to `path`; false with the reason in `error` (the old file is kept).
bool exportQfbFile(const qfb& schedule, const std::string& path, std::string* error);

// Reads the schedule of `path` and appends it to the document's schedules with a fresh id
// from the document's schedule counter (past every schedule's id); its name and everything
// else stay as read. Marks the document modified and returns the schedule, for the tree node
// the view adds (unselected). Null, with the reason in `error` and the document unchanged,
// when the file cannot be read or holds no schedule.
qfb* importQfbFile(CVordDoc& document, const std::string& path, std::string* error);

}  // namespace lumo::project
