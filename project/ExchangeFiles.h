// The two exchange files through which parts of a budget move between budgets:
//   *.zys (总表预算交换文件): the tag "Zxm", a version ("V3.0"), a count, then that many
//          extended unit projects, each written by its own serialisation;
//   *.dys (单位预算交换文件): one unit project or sub-item written by its own serialisation.
//
// An exchange file is outside input: it is read whole with the bounded archive reader (only
// the classes a project holds, every count checked against the bytes left, a foreign tag
// refused) before anything is taken into the budget; a file that cannot be read whole
// changes nothing. Imported records take fresh ids and "(导入)" behind their names. Exports
// are written safely (a temporary file, then a rename), so a failure keeps the old file.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {
class CVordDoc;
class xm;
class xms;
class zxm;
}  // namespace lumo

namespace lumo::project {

inline constexpr const char* kSummaryFileTag = "Zxm";
inline constexpr const char* kSummaryFileVersion = "V3.0";
inline constexpr const char* kImportedSuffix = "(导入)";
inline constexpr const char* kSummaryFileFilter = "总表预算交换文件 (*.zys)|*.zys|所有文件 (*.*)|*.*||";
inline constexpr const char* kUnitFileFilter = "单位预算交换文件 (*.dys)|*.dys|所有文件 (*.*)|*.*||";

// A file that is not an exchange file of its kind, or cannot be read or written; the message
// says why in the program's words.
class ExchangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string encodeSummaryExchange(const std::vector<const zxm*>& projects);
std::string encodeUnitExchange(const xm& item);
// The records of a file's bytes; ExchangeError for anything that is not such a file whole.
// Bytes after the last project of a summary file (which its tag identifies) are left unread;
// a unit file has no tag, so bytes after its item mean it is no unit file.
std::vector<std::unique_ptr<zxm>> decodeSummaryExchange(std::string_view bytes);
std::unique_ptr<xm> decodeUnitExchange(std::string_view bytes);

// Files: ExchangeError (the old file kept on a failed write).
void writeSummaryFile(const std::string& path, const std::vector<const zxm*>& projects);
void writeUnitFile(const std::string& path, const xm& item);
std::vector<std::unique_ptr<zxm>> readSummaryFile(const std::string& path);
std::unique_ptr<xm> readUnitFile(const std::string& path);

// Who asks for an exchange file: the summary table, the extended unit project view or the unit
// project view.
enum ExchangeSource : int { EXCHANGE_SUMMARY = 1, EXCHANGE_PROJECT_VIEW = 2, EXCHANGE_ITEM_VIEW = 3 };
// Whether the choice of a dialog (an export's scope, an import's position: 0 the tree node's
// whole object or a sibling of it, 1 the grid's row) means a summary file (*.zys) rather than
// a unit file (*.dys).
inline bool usesSummaryFile(int source, int choice) {
    return source == EXCHANGE_SUMMARY || (source == EXCHANGE_PROJECT_VIEW && choice == 0);
}

// Where imported records go in a list of `count` records when the cursor (or the record they
// go beside) is at `at`: right after it, or at the end when there is none or it is the last.
int importPosition(int at, int count);

// Takes copies of `read` into the budget's projects from `index` on (clipped to the list),
// with fresh ids for them, their items and norm rows, and "(导入)" behind their names. Marks
// the budget modified; returns the projects as inserted.
std::vector<zxm*> importProjects(CVordDoc& doc, const std::vector<std::unique_ptr<zxm>>& read, int index);
// Takes a copy of `read` into `owner` at `index` (clipped) alike.
xm* importItem(CVordDoc& doc, xms& owner, const xm& read, int index);

// Raises the budget's project, item and norm-row counters past every id in use, so a copy
// never repeats an id whatever state the counters were left in.
void raiseIdCounters(CVordDoc& doc);

}  // namespace lumo::project
