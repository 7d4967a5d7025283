/*
 * Words one left-behind copy as the four texts of its list row, with substitutes for empty names,
 * and the question asked before copies are deleted.
 */
#include "shell/LeftCopies.h"

#include "model/Numbers.h"
#include "model/ProcessOwner.h"
#include "model/Text.h"

namespace lumo::shell {

std::array<std::string, 4> leftCopyRow(const LeftCopy& copy) {
    // The information file is outside input: what it names goes on one line.
    const std::string name = printableText(copy.origin.projectName);
    const std::string file = printableText(copy.origin.budgetFile);
    constexpr std::uint64_t kMegabyte = 1024 * 1024;
    // Kilobytes are rounded up: 1 byte shows as 1 KB, 1500 bytes as 2 KB. From 1048576 bytes on,
    // megabytes with one decimal: 1572864 gives 1.5 MB.
    const std::string size = copy.size < kMegabyte
                                 ? formatInt(static_cast<long long>((copy.size + 1023) / 1024)) + " KB"
                                 : formatFixed(static_cast<double>(copy.size) / kMegabyte, 1) + " MB";
    return {name.empty() ? "（未命名）" : name, file.empty() ? "（没有保存过）" : file, localTimeText(copy.savedAt), size};
}

std::string deleteLeftCopiesQuestion(std::size_t count) {
    return "要删除选中的" + formatInt(static_cast<long long>(count)) + "个自动存盘副本吗？删除后不能恢复。";
}

}  // namespace lumo::shell
