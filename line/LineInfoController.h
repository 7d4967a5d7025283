// The line information form (线路信息): the document's line project information (GcInfo)
// shown in a property grid whose categories and items come from Grid.dat
// ([XlPropertyGrid]: category caption = code; [XlPropertyGridItem]: category code = caption,
// role, kind, -, editable, -). Each item edits the GcInfo field of its role; an item's id is
// its entry's index in [XlPropertyGridItem].
//
// The form builds the grid from categories(), shows value(id) in each item, and hands every
// value the person changed to store(); store() says which items to show again and which to
// select. Questions and messages go through LineQuestions.
//
// The rules behind store():
//   - Numbers are rounded through the role's format ("%.3f", "%.1f" or "%d"); a text that is
//     no number, a fraction in a whole-number item and a negative length, weight, section or
//     count are refused with a message (the line grids' rule) and the field keeps its value.
//     Unit prices and percentages may be negative.
//   - A code list role stores the code of the picked name; a name the list lacks changes
//     nothing. A model (导线型号, 地线型号, 屏蔽线型号) is stored as typed; when the model list
//     has it, its section, unit weight and unit price fill the wire's three fields.
//   - 电压 stores the number and sets the project's voltage level to the text with "Kv"
//     ("35" gives "35Kv"); a voltage typed with its unit keeps one unit ("35kV" gives "35Kv").
//   - 线路长度 also becomes the project information's line length (the reports print that
//     one). Then, with ground wires, a ground-wire length of 0 or beyond the line takes the
//     line length, and one within it is set to it after the question "自动设置地线长度等于导线
//     长度"; an induced-voltage length beyond the line is lowered to it.
//   - 感应电压线路长度 beyond the line length is refused ("感应电压线路长度不能大于全线路长度!").
//   - 地线长度: with no ground wire (count code 0) it becomes 0 with "输入错误，地线已设为无，
//     无法输入地线长度!"; beyond the line length it is refused ("输入错误，地线长度大于导线长度!").
//   - 地线根数: 0 sets the ground-wire length to 0; otherwise a length beyond the line takes
//     the line length, and a different one is set to it after the question.
//   - Every store of a known item marks the document modified, whatever became of the value.
#pragma once

#include "line/LineQuestions.h"

#include <string>
#include <string_view>
#include <vector>

namespace lumo {
class CVordDoc;
}

namespace lumo::line {

// The texts of the form's messages.
inline constexpr const char* kInducedTooLong = "感应电压线路长度不能大于全线路长度!";
inline constexpr const char* kNoGroundWire = "输入错误，地线已设为无，无法输入地线长度!";
inline constexpr const char* kGroundWireTooLong = "输入错误，地线长度大于导线长度!";
inline constexpr const char* kSetGroundWireLength = "自动设置地线长度等于导线长度";

struct LineInfoItem {
    int id = -1;              // the entry's index in [XlPropertyGridItem]
    std::string caption;      // field 1; also how the form finds the item again
    std::string role;         // field 2: which GcInfo field
    std::string kind;         // field 3: "check", "list", "listbox", "button" or a plain text
    bool readOnly = false;    // field 5 is "0"
    std::vector<std::string> options;  // the drop-down entries of a "list" or "listbox" item
};

struct LineInfoCategory {
    std::string caption;
    std::vector<LineInfoItem> items;
};

// What an item shows: a text, or a check state for a check item.
struct LineInfoValue {
    std::string text;
    bool isCheck = false;
    bool checked = false;
};

// What the form does after a store: show these items' values again, then select one. A
// refused value (the person has been told why) leaves the item to be put right.
struct LineInfoChange {
    std::vector<int> refresh;
    int select = -1;
    bool refused = false;
};

class LineInfoController {
public:
    LineInfoController(CVordDoc& document, LineQuestions& questions);

    // The categories in file order, each with its items in file order (an item whose
    // category code no category has is not shown).
    std::vector<LineInfoCategory> categories() const;
    int itemCount() const;
    // The first item of a role; -1 when none.
    int itemOfRole(std::string_view role) const;

    // The value an item shows now; empty for an unknown id or role.
    LineInfoValue value(int itemId) const;
    // Stores the value the person gave an item (its text, or its check state for a check
    // item). An id outside the items is ignored and marks nothing.
    LineInfoChange store(int itemId, std::string_view text, bool checked);

    // The number of roles the form knows (67).
    static int roleCount();

private:
    LineInfoChange storeValue(int itemId, std::string_view text, bool checked);

    CVordDoc& doc_;
    LineQuestions& questions_;
};

}  // namespace lumo::line
