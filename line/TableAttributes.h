// The name and attributes page of the material table view (名称及属性) and what the view
// decides from the document: the table's name, remarks and type (归属, a code of [构件类型]
// that says which work group its weights are transported in), and whether the per-base page
// is offered (only in a line budget).
//
// Showing the page never changes the table: a type that [构件类型] lacks is shown as the
// last entry (as the list has always done) but stays stored until the estimator picks one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumo {
class CVordDoc;
class Zcb;
}  // namespace lumo

namespace lumo::line {

// The per-base materials page (单基材料量) is enabled only in a line budget (type 0).
bool perBasePageEnabled(const CVordDoc& document);

class TableAttributes {
public:
    explicit TableAttributes(CVordDoc& document) : doc_(document) {}

    // The entries of the type list: the names of [构件类型], in file order.
    std::vector<std::string> typeNames() const;
    // The entry shown for the current table's type: the first entry with its code, else the
    // last entry; -1 without a table or entries.
    int shownTypeEntry() const;
    // The name is read-only under a unit project (the same-screen material pane).
    bool nameReadOnly() const;

    // The person's changes; each marks the document modified. A name change also renames
    // the selected tree node (the form does that with the same text).
    void setName(std::string_view name);
    void setRemarks(std::string_view remarks);
    void setTypeEntry(int entry);

private:
    Zcb* table() const;
    CVordDoc& doc_;
};

}  // namespace lumo::line
