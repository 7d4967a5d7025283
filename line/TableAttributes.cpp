/*
 * Passes the name, remarks and type of the current material table between its page and the
 * document. The table is looked up again on each call, so a change of current table needs no
 * notice here, and without a table the setters do nothing.
 */
#include "line/TableAttributes.h"

#include "line/CellText.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo::line {

namespace {
CodeList componentTypes() { return {&g_vord_ComponentTypeKeys, &g_vord_ComponentTypeValues}; }
}  // namespace

bool perBasePageEnabled(const CVordDoc& document) { return document.m_nDocType == 0; }

Zcb* TableAttributes::table() const { return doc_.m_pCurZcb; }

std::vector<std::string> TableAttributes::typeNames() const { return componentTypes().names(); }

int TableAttributes::shownTypeEntry() const {
    const Zcb* t = table();
    const int entries = static_cast<int>(g_vord_ComponentTypeKeys.size());
    if (!t || entries == 0) return -1;
    for (int i = 0; i < entries; ++i)
        if (componentTypes().idAt(static_cast<std::size_t>(i)) == t->lx) return i;
    return entries - 1;
}

bool TableAttributes::nameReadOnly() const { return doc_.m_bItemNodeSelected; }

void TableAttributes::setName(std::string_view name) {
    // A read-only name returns without touching the modified flag.
    if (Zcb* t = table(); t && !nameReadOnly()) {
        t->mc = std::string(name);
        doc_.SetModifiedFlag();
    }
}

void TableAttributes::setRemarks(std::string_view remarks) {
    if (Zcb* t = table()) {
        t->bz = std::string(remarks);
        doc_.SetModifiedFlag();
    }
}

void TableAttributes::setTypeEntry(int entry) {
    Zcb* t = table();
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (!t || entry < 0 || static_cast<std::size_t>(entry) >= g_vord_ComponentTypeKeys.size()) return;
    t->lx = componentTypes().idAt(static_cast<std::size_t>(entry));
    doc_.SetModifiedFlag();
}

}  // namespace lumo::line
