/*
 * Supplies the constant tables behind the rich-text editor's commands: the macro fields, the
 * context menu and the format toolbar. The tables are built on the first call and handed out by
 * reference to static storage. The macro submenu and the id lookup both read macroFields(), so a
 * field changed there changes in both.
 */
#include "controls/RichEditMenu.h"

#include "fw/CommandIds.h"
#include "res/CommandIds.h"

namespace lumo {

const std::array<MacroField, 18>& macroFields() {
    // The position in this list is the position in the submenu, and richEditMenu() sets its
    // separators by index, so inserting a field means adjusting those indexes as well as the array
    // size.
    static const std::array<MacroField, 18> fields = {{
        {32853, "工程名称"}, {32852, "检索编号"}, {32854, "造价类型"}, {32856, "编制日期"},
        {32859, "编制单位"}, {32861, "编制人"},   {32862, "审核人"},   {32863, "负责人"},
        {32860, "建设单位"}, {32858, "设计单位"}, {32857, "施工单位"}, {32865, "线路长度"},
        {32866, "变压器容量"}, {32864, "电压等级"}, {32855, "总造价(元)"}, {32867, "单位投资(元)"},
        {32896, "总造价(万元)"}, {32897, "单位投资(万元)"},
    }};
    return fields;
}

std::string placeholderFor(std::string_view name) { return "[#" + std::string(name) + "#]"; }

// The result points at a string literal, so it stays valid and the caller must not free it.
const char* macroFieldName(int id) {
    for (const MacroField& f : macroFields())
        if (f.id == id) return f.name;
    return nullptr;
}

const fw::MenuItem& richEditMenu() {
    static const fw::MenuItem menu = [] {
        const auto& m = macroFields();
        std::vector<fw::MenuItem> macros;
        for (std::size_t i = 0; i < m.size(); ++i) {
            // Index 10 is 施工单位 and index 13 is 电压等级; a separator pushed before 11 and 14 leaves
            // groups of 11, 3 and 4 fields.
            if (i == 11 || i == 14) macros.push_back(fw::separator());  // after 施工单位 and 电压等级
            macros.emplace_back(m[i].id, m[i].name);
        }
        return fw::popup("RichText右键", {
            {fw::ID_EDIT_UNDO, "撤消               Ctrl+Z"},
            fw::separator(),
            {fw::ID_EDIT_CUT, "剪切               Ctrl+X"},
            {fw::ID_EDIT_COPY, "复制               Ctrl+C"},
            {fw::ID_EDIT_PASTE, "粘贴               Ctrl+V"},
            {fw::ID_EDIT_CLEAR, "删除                  Del"},
            fw::separator(),
            {fw::ID_EDIT_SELECT_ALL, "全选               Ctrl+A"},
            fw::separator(),
            {ID_FORMAT_FONT, "字体..."},
            {ID_FORMAT_BOLD, "粗体"},
            {ID_FORMAT_ITALIC, "斜体"},
            {ID_FORMAT_UNDERLINE, "下划线"},
            {ID_FORMAT_COLOR, "文字颜色"},
            fw::separator(),
            {ID_FORMAT_ALIGN_LEFT, "左对齐"},
            {ID_FORMAT_ALIGN_CENTER, "居中"},
            {ID_FORMAT_ALIGN_RIGHT, "右对齐"},
            {ID_FORMAT_BULLET, "项目符号"},
            fw::separator(),
            fw::popup("宏变量", std::move(macros)),
        });
    }();
    return menu;
}

const fw::ToolbarTable& formatToolbar() {
    static const fw::ToolbarTable bar = {
        "格式",
        {ID_RTF_IMPORT, ID_RTF_EXPORT, 0, fw::ID_EDIT_CUT, fw::ID_EDIT_COPY, fw::ID_EDIT_PASTE, 0,  //
         ID_FORMAT_BOLD, ID_FORMAT_ITALIC, ID_FORMAT_UNDERLINE, ID_FORMAT_STRIKEOUT, 0,               //
         ID_FORMAT_ALIGN_LEFT, ID_FORMAT_ALIGN_CENTER, ID_FORMAT_ALIGN_RIGHT, 0,                       //
         ID_FORMAT_BULLET, ID_FORMAT_COLOR, 0, ID_FORMAT_FONTNAME, ID_FORMAT_FONTSIZE}};
    return bar;
}

}  // namespace lumo
