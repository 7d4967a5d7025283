/*
 * Builds the entries of the generation dialogs from the document's lists, all ticked, and writes
 * the ticks back as selection flags. Entries, ticks and source records are matched by position
 * only, so the source list must keep its order and length between the building and apply.
 */
#include "line/GenerationChoices.h"

#include "line/CellText.h"
#include "model/Numbers.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo::line {

GenerationChoices GenerationChoices::forTowerTypes(const CVordDoc& document) {
    GenerationChoices c;
    c.sources_ = Sources::TowerTypes;
    document.m_gtList.Agt.forEach([&](const Gt& t) { c.entries_.push_back(t.mc + "[" + formatInt(t.js) + "基]"); });
    c.ticks_.assign(c.entries_.size(), true);
    return c;
}

GenerationChoices GenerationChoices::forMaterialTables(const CVordDoc& document) {
    GenerationChoices c;
    c.sources_ = Sources::MaterialTables;
    CodeList types{&g_vord_ComponentTypeKeys, &g_vord_ComponentTypeValues};
    document.m_aZcb.forEach([&](const Zcb& z) {
        // A type below 1 means none and is not looked up, which leaves the brackets empty.
        std::string type = z.lx < 1 ? std::string() : types.nameOf(z.lx, "");
        if (type.rfind("ID=", 0) == 0) type.clear();  // a type the list lacks: empty brackets
        c.entries_.push_back(z.mc + "[" + type + "]");
    });
    c.ticks_.assign(c.entries_.size(), true);
    return c;
}

GenerationChoices GenerationChoices::forMaterialKind(const CVordDoc& document, MaterialTableKind kind) {
    if (kind == MaterialTableKind::Foundation || kind == MaterialTableKind::Tower) return forTowerTypes(document);
    GenerationChoices c;
    if (kind == MaterialTableKind::Fitting) {
        c.sources_ = Sources::Fittings;
        document.m_jjList.Ajj.forEach(
            [&](const Jj& j) { c.entries_.push_back(j.jjth + "[" + formatInt(j.sl) + j.dw + "]"); });
        c.ticks_.assign(c.entries_.size(), true);
    }
    // For any other kind the sources stay None with no entries, and apply then changes nothing.
    return c;
}

bool GenerationChoices::ticked(int entry) const {
    // An entry out of range counts as not ticked, so apply can ask for any position.
    return entry >= 0 && static_cast<std::size_t>(entry) < ticks_.size() && ticks_[static_cast<std::size_t>(entry)];
}

void GenerationChoices::setTicked(int entry, bool ticked) {
    if (entry >= 0 && static_cast<std::size_t>(entry) < ticks_.size()) ticks_[static_cast<std::size_t>(entry)] = ticked;
}

void GenerationChoices::apply(CVordDoc& document) const {
    int i = 0;
    switch (sources_) {
    // The counter follows the order in which the entries were built: with the second of three
    // unticked, the flags become 1, 0, 1.
    case Sources::TowerTypes: document.m_gtList.Agt.forEach([&](Gt& t) { t.scbj = ticked(i++) ? 1 : 0; }); break;
    case Sources::MaterialTables: document.m_aZcb.forEach([&](Zcb& z) { z.scbj = ticked(i++) ? 1 : 0; }); break;
    case Sources::Fittings: document.m_jjList.Ajj.forEach([&](Jj& j) { j.xz = ticked(i++) ? 1 : 0; }); break;
    case Sources::None: break;
    }
}

}  // namespace lumo::line
