// The commands the budget document handles itself. The document lives in the model, which
// knows nothing of menus, so these ids are defined here once and res/CommandIds.h, which
// lists every command of the program, takes them from this header.
#pragma once

namespace lumo {

inline constexpr int ID_DOC_PASSWORD = 32873;       // 设置密码...
inline constexpr int ID_DOC_DEFAULT_LIBS = 32874;   // 默认库...
inline constexpr int ID_DOC_SAVE_TEMPLATE = 32902;  // 另存为模板...

}  // namespace lumo
