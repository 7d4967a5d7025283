// What the list of auto-save copies left behind (自动存盘副本, shown at start) says of each
// copy and asks before it deletes some. The copies are found by copiesLeftBehind
// (model/AutoSaveCopies.h).
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "model/AutoSaveCopies.h"

namespace lumo::shell {

// The line of one copy: 工程名称, 文件, 存盘时间, 大小.
std::array<std::string, 4> leftCopyRow(const LeftCopy& copy);

// The question before `count` copies are deleted.
std::string deleteLeftCopiesQuestion(std::size_t count);

}  // namespace lumo::shell
