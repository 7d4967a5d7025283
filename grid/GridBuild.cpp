/*
 * Builds a grid's columns from its settings, along with a header of one or more levels. The
 * columns are added first with empty captions, then the header is filled from left to right, each
 * "|" in a caption opening one level more. Visibility, read-only state and editors follow column
 * by column, and settings of the whole grid come last. Grouping looks only at the section just
 * before, so the order of the columns decides which of them share an upper section.
 */
#include "grid/GridBuild.h"

#include "grid/GridControl.h"
#include "model/GridSet.h"

namespace lumo::grid {

namespace {

// Splits "upper|rest" at the first bar; false when there is none.
bool splitUpper(const std::string& text, std::string& upper, std::string& rest) {
    const std::size_t bar = text.find('|');
    if (bar == std::string::npos) return false;
    // Only the first bar counts: "a|b|c" gives "a" and "b|c", and the callers recurse on the rest.
    // When there is no bar, both outputs stay untouched.
    upper = text.substr(0, bar);
    rest = text.substr(bar + 1);
    return true;
}

CGridHeaderSection* addSection(CGridHeaderSection* parent, const std::string& caption, int alignment) {
    CGridHeaderSection* section = parent->AddSection();
    section->SetCaption(caption);
    section->SetAlignment(alignment);
    return section;
}

// A new chain of sections under `parent` down to the column's own caption.
void addColumnHeader(const std::string& text, CGridHeaderSection* parent, int alignment) {
    std::string upper, rest;
    if (!splitUpper(text, upper, rest)) {
        addSection(parent, text, alignment);
        return;
    }
    // Each call strips one level: "a|b|c" makes centred "a" and "b", then "c" with the column's
    // own alignment.
    addColumnHeader(rest, addSection(parent, upper, kAlignCenter), alignment);
}

// Joins the column to the group under `section`, sharing the last sub-section when its
// caption is the same upper text.
void mergeColumnHeader(const std::string& text, CGridHeaderSection* section, int alignment) {
    std::string upper, rest;
    if (!splitUpper(text, upper, rest)) {
        addSection(section, text, alignment);
        return;
    }
    CGridHeaderSections* subs = section->GetSections();
    CGridHeaderSection* last = subs->GetCount() > 0 ? subs->GetItem(subs->GetCount() - 1) : nullptr;
    // A leaf is the section of a single column, so it is never turned into a group, even when its
    // caption matches. Only the last sub-section is compared: "A|x", "B|y", "A|z" under one
    // section give A, B and a second A.
    if (!last || last->IsLeaf() || last->GetCaption() != upper)
        addColumnHeader(rest, addSection(section, upper, kAlignCenter), alignment);
    else
        mergeColumnHeader(rest, last, alignment);
}

}  // namespace

void BuildHeaderFromCaptions(CGridHeader& header, const std::vector<HeaderCaption>& captions) {
    CGridHeaderSections* top = header.GetSections();
    int used = 0;  // top-level sections used so far
    CGridHeaderSection* lastTop = nullptr;
    for (const HeaderCaption& c : captions) {
        // Sections already in the header are reused before new ones are added. A merged caption
        // does not advance `used`: after "A|x" and "A|y" it is still 1, so a following "B" takes
        // the second section.
        CGridHeaderSection* section = used < top->GetCount() ? top->GetItem(used) : top->Add();
        std::string upper, rest;
        if (!splitUpper(c.caption, upper, rest)) {
            section->SetCaption(c.caption);
            section->SetAlignment(c.alignment);
            lastTop = section;
            ++used;
        } else if (!lastTop || lastTop->IsLeaf() || lastTop->GetCaption() != upper) {
            section->SetCaption(upper);
            section->SetAlignment(kAlignCenter);
            addColumnHeader(rest, section, c.alignment);
            lastTop = section;
            ++used;
        } else {
            mergeColumnHeader(rest, lastTop, c.alignment);
        }
    }
    header.SynchronizeSections();
}

// Sets only what the kind needs and resets nothing, so it expects a freshly added column.
bool ApplyEditorKind(CGridColumn& column, std::string_view kind) {
    if (kind == "listbox") {
        column.SetEditStyle(VGES_PICKLIST);
        return true;
    }
    if (kind == "list") {
        column.SetEditStyle(VGES_PICKLIST);
        // Typing is shut out, but PasteText() still accepts an entry of the list, through
        // pastePick().
        column.SetReadOnly(true);
        return true;
    }
    if (kind == "checkbox") {
        column.SetCheckKind(VGCK_CHECKBOX);
        // Being read-only also makes copy and paste treat the cell as one field, the state alone;
        // "check" takes two, state and text.
        column.SetReadOnly(true);
    } else if (kind == "check") {
        column.SetCheckKind(VGCK_CHECKBOX);
    } else if (kind == "buttom") {
        column.SetEditStyle(VGES_ELLIPSIS);
    }
    return false;
}

void BuildGridColumns(GridControl& grid, const lumo::GridSet& settings, const PickListFor& pickList) {
    grid.GetColumns()->Clear();
    // One column per layout slot, an empty slot as a hidden column, so that column n is
    // always layout n for the forms that write widths back.
    const lumo::GridLayout none;
    std::vector<const lumo::GridLayout*> layouts;
    for (std::size_t i = 0; i < settings.Alayout.size(); ++i) {
        const lumo::GridLayout* layout = settings.Alayout.at(i);
        layouts.push_back(layout ? layout : &none);
    }
    std::vector<HeaderCaption> captions;
    for (const lumo::GridLayout* layout : layouts) {
        grid.AddColumn("", layout->kd, layout->ldq);
        captions.push_back({layout->bt, layout->btdq});
    }
    BuildHeaderFromCaptions(*grid.GetHeader(), captions);
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const lumo::GridLayout& layout = *layouts[i];
        CGridColumn& column = *grid.GetColumn(int(i));
        if (layout.kjx == 0) column.SetVisible(false);
        // Read-only adds up: either this flag or the editor kind can set it, and neither clears
        // it.
        if (layout.zd == 1) column.SetReadOnly(true);
        // ApplyEditorKind() stands first because it must run for every column. `pickList` is
        // tested because calling an empty std::function throws.
        if (ApplyEditorKind(column, layout.bjlx) && pickList) column.SetPickList(pickList(layout.sjl));
    }
    grid.GetHeader()->SetSectionHeight(settings.btgd);
    grid.SetRowHeight(settings.hgd);
    // The setting is inverted: 0 means flat.
    grid.SetFlatCheckBoxes(settings.ltfk == 0);
    grid.SetFixedCount(settings.gdls);
    grid.SetAllowFrozenSizing(true);
    grid.SetFrozenCount(settings.djls);
    grid.SetCheckBoxes(true);
    // Synchronised again, since columns may have been hidden after the header was built.
    grid.GetHeader()->SynchronizeSections();
    // Cut, Paste and DeleteSelection do nothing unless editing is allowed; read-only columns stay
    // protected even so.
    grid.SetAllowEdit(true);
}

}  // namespace lumo::grid
