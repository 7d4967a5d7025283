// The norm editor pane (定额编辑器) without the widget: every field of the current norm row
// in a property grid, grouped in categories, edited one by one by the rules of the norm page
// (NormFields.h).
//
// The grid's layout is not built in: [DePropertyGrid] of Grid.dat gives the categories
// (caption = link text) and [DePropertyGridItem] the items in display order (link text of the
// category = caption, field key, kind, unused, editable flag). Each item carries its entry's
// index as its id.
//
// The row shown is always the document's current norm row (CVordDoc::m_pCurDe): the pane
// keeps no pointer of its own, so a row deleted by any window (with its unit project, say)
// is never reached; the document forgets it in the same step, and the pane shows no row.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "propertygrid/PropertyGridModel.h"

namespace lumo {
class CVordDoc;
class de;
}  // namespace lumo

namespace lumo::project {

class NormEditor : public shell::PropertyGridObserver {
public:
    explicit NormEditor(shell::PropertyGridModel& grid);
    ~NormEditor() override;
    NormEditor(const NormEditor&) = delete;
    NormEditor& operator=(const NormEditor&) = delete;

    // Lays the grid out from the system data; once.
    void build();

    // Shows `row` of `doc` (none: empty items). The row becomes the document's current norm
    // row.
    void SetNormItem(de* row, CVordDoc* doc);
    de* normItem() const;
    CVordDoc* document() const { return doc_; }

    // Shows every field again.
    void RefreshAll();
    // Shows the first item of the field `key` again (and the fields computed from it) and
    // selects it when asked. Nothing for a key without an item.
    void RefreshField(std::string_view key, bool select);

    // The terrain pick-list texts (the norm page gives them) and the list of the item
    // "地形调整类型" taken from them.
    void setTerrainNames(std::vector<std::string> names) { terrain_ = std::move(names); }
    void RefreshTerrainList();

    // Stores the value of `item` into the row (the person changed it in the grid).
    void ApplyField(shell::PropertyGridItem& item);

    // Told after an edit of the row was stored (the norm page repaints its grid).
    std::function<void()> rowEdited;
    // Told when a typed number was refused, with the reason for the person.
    std::function<void(const std::string& why)> refused;

    // The field key of entry `entry` of [DePropertyGridItem]; empty outside the section.
    static std::string keyOfEntry(int entry);

    void valueChangedByUser(shell::PropertyGridItem& item) override { ApplyField(item); }

private:
    void ShowField(std::string_view key, int entry, bool select);
    void showEntry(int entry);
    int entryOf(std::string_view key) const;
    std::vector<shell::PropertyGridItem*> itemsOf(int entry) const;

    shell::PropertyGridModel& grid_;
    CVordDoc* doc_ = nullptr;
    std::vector<std::string> terrain_;
    bool built_ = false;
};

}  // namespace lumo::project
