// The project information page (工程信息) without its widgets: which control edits which field
// of the budget's project information, the text each shows, the storing of an edit (the
// budget marked modified, the project name handed on for the tree's root), the document
// type shown, and which fields the document type enables.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {
class CVordDoc;
}

namespace lumo::project {

enum class InfoField {
    Name, SearchNo, CostType, Voltage, Capacity, Date, Owner, Constructor, Designer, CompilingUnit, Compiler,
    Reviewer, Manager, Remark
};

struct InfoControl {
    InfoField field;
    int id;             // the control on the page
    const char* label;  // its label
};
// Every field in the page's order.
const std::vector<InfoControl>& projectInfoControls();

// The controls of the page besides the fields.
inline constexpr int IDC_INFO_DOC_TYPE = 1024;  // 文档类型, shown only
inline constexpr int IDC_INFO_VOLTAGE = 1012;
inline constexpr int IDC_INFO_COST_TYPE = 1020;
inline constexpr int IDC_INFO_CAPACITY = 1022;

class ProjectInfoEditor {
public:
    explicit ProjectInfoEditor(CVordDoc& doc) : doc_(doc) {}

    // The text a field shows (the capacity as briefly as it reads back).
    std::string text(InfoField field) const;
    // Stores an edited text into its field and marks the budget modified; the project name
    // also goes to `nameChanged`. A capacity that is not a number is not stored (false).
    // A text the field already holds changes nothing.
    bool setText(InfoField field, std::string_view text);

    // The voltage level and the transformer capacity belong to budgets of a transformer
    // station, not to line budgets (document type 0).
    bool typeFieldsEnabled() const;
    // The entry of [文档类型] whose value is the budget's type; -1 when none is.
    int docTypeIndex() const;

    std::function<void(const std::string& name)> nameChanged;

private:
    std::string* textField(InfoField field) const;

    CVordDoc& doc_;
};

}  // namespace lumo::project
