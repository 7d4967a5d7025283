// What the tests of 表格布局 set up alike, for its plain editor (GridLayoutEditorTest) and for
// its dialog (GridLayoutDlgTest): the dialog's own columns as the program ships them, the
// lists of ysdata.dat its columns pick from, and a program folder of the test's own.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "model/SystemData.h"

namespace lumo::shell::test {

// The dialog's columns as the program ships them.
inline const char* const kLayoutCatalogue[][2] = {
    {"序号", "36,2,2,1,#,,1,0,0,0,236,233,216"},
    {"标题名称", "140,0,2,1,标题名称,textbox,0,0,0,0,255,255,255"},
    {"宽度", "50,1,2,1,宽度,textbox,0,0,0,0,255,255,255"},
    {"对齐方式|列对齐", "70,2,2,1,列对齐,list,0,0,0,0,255,255,255"},
    {"对齐方式|表头对齐", "70,2,2,1,表头对齐,list,0,0,0,0,255,255,255"},
    {"可见性", "50,2,2,1,可见性,check,0,0,0,0,255,255,255"},
    {"数据列", "110,0,2,1,数据列,textbox,0,0,0,0,255,255,255"},
    {"编辑类型", "80,0,2,1,编辑类型,listbox,0,0,0,0,255,255,255"},
    {"颜色|文字颜色", "60,2,2,1,文字颜色,buttom,0,0,0,0,255,255,255"},
    {"颜色|背景颜色", "60,2,2,1,背景颜色,buttom,0,0,0,0,255,255,255"},
    {"只读", "40,2,2,1,只读,check,0,0,0,0,255,255,255"},
};
enum LayoutColumn { kNo, kTitle, kWidth, kAlign, kHeaderAlign, kVisible, kData, kKind, kTextColour, kBackColour, kReadOnly };

// The system data the dialog reads, and nothing else: the alignment and editor-kind lists of
// ysdata.dat, and the catalogue in `catalogue`.
inline void setLayoutSystemData(GridSet& catalogue) {
    ClearSystemData();
    g_ysdata_AlignmentKeys = {"左对齐", "右对齐", "居中"};
    g_ysdata_AlignmentValues = {"0", "1", "2"};
    g_ysdata_EditTypeKeys = {"textbox", "listbox", "list", "checkbox", "check", "buttom"};
    for (const auto& entry : kLayoutCatalogue) catalogue.Alayout.add(std::make_unique<GridLayout>(entry[0], entry[1]));
}

// The program folder (LUMO_HOME) set to `folder` while it lives, as it was after.
class ProgramFolderScope {
public:
    explicit ProgramFolderScope(const std::string& folder) {
        if (const char* old = std::getenv("LUMO_HOME")) old_ = old;
        ::setenv("LUMO_HOME", folder.c_str(), 1);
    }
    ~ProgramFolderScope() {
        if (old_.empty())
            ::unsetenv("LUMO_HOME");
        else
            ::setenv("LUMO_HOME", old_.c_str(), 1);
    }
    ProgramFolderScope(const ProgramFolderScope&) = delete;
    ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;

private:
    std::string old_;
};

}  // namespace lumo::shell::test
