/*
 * Shows and edits the terrain coefficient rows held by the document. Column keys made of a prefix
 * and a terrain name are resolved through one table of member pointers, so reading and editing
 * share the same mapping. A stored coefficient or proportion triggers a new row total before the
 * document is marked modified.
 */
#include "line/TerrainTable.h"

#include "model/VordDoc.h"

namespace lumo::line {

namespace {

// Ties a terrain's name to its two Dxxs fields; a new terrain needs one more line in kTerrains.
struct Terrain {
    const char* name;
    int Dxxs::*coefficient;
    double Dxxs::*proportion;
};
constexpr Terrain kTerrains[] = {
    {"丘陵", &Dxxs::qlxs, &Dxxs::qlbl}, {"山地", &Dxxs::sdxs, &Dxxs::sdbl}, {"高山", &Dxxs::gsxs, &Dxxs::gsbl},
    {"泥沼", &Dxxs::nzxs, &Dxxs::nzbl}, {"河网", &Dxxs::hwxs, &Dxxs::hwbl},
};

// The terrain of a key "<prefix><terrain>", or null.
const Terrain* terrainOf(std::string_view key, std::string_view prefix) {
    // A key shorter than the prefix fails here, so the later substr never starts past the end.
    if (key.substr(0, prefix.size()) != prefix) return nullptr;
    for (const Terrain& t : kTerrains)
        if (key.substr(prefix.size()) == t.name) return &t;
    return nullptr;
}

}  // namespace

Dxxs* TerrainTable::rowAt(int row) const { return doc_.m_aDxxs.at(row); }

int TerrainTable::rowCount() const { return doc_.m_aDxxs.count(); }

std::string TerrainTable::cellText(std::string_view key, int row) const {
    const Dxxs* d = rowAt(row);
    if (!d) return {};
    if (key == "#") return rowNumberText(row);
    if (key == "序号") return d->xh;
    if (key == "名称") return d->mc;
    if (key == "调整系数合计") return fixedText(d->tzxshj, 2);
    if (const Terrain* t = terrainOf(key, "增加系数")) return intText(d->*t->coefficient);
    if (const Terrain* t = terrainOf(key, "比例")) return fixedText(d->*t->proportion, 2);
    // Worked out on each read and never stored: coefficient 40 at 25 percent shows 40 * 25 * 0.01
    // = 10.00.
    if (const Terrain* t = terrainOf(key, "调整系数"))
        return fixedText(d->*t->coefficient * (d->*t->proportion) * 0.01, 2);
    return {};
}

EditOutcome TerrainTable::setCellText(std::string_view key, int row, std::string_view text) {
    Dxxs* d = rowAt(row);
    if (!d) return EditOutcome::ignored();
    EditOutcome outcome;
    bool recompute = false;
    if (key == "序号") outcome = storeValue(d->xh, std::string(text));
    else if (key == "名称") outcome = storeValue(d->mc, std::string(text));
    else if (const Terrain* t = terrainOf(key, "增加系数")) outcome = storeInt(d->*t->coefficient, text, NumberRange::Signed), recompute = true;
    else if (const Terrain* t = terrainOf(key, "比例")) outcome = storeFixed(d->*t->proportion, text, 2, NumberRange::Signed), recompute = true;
    // `recompute` is set even when the text was not stored, so this return must come before the
    // total is recalculated.
    if (!outcome.isStored()) return outcome;
    if (recompute) d->CalcTotal();
    doc_.SetModifiedFlag();
    return outcome;
}

}  // namespace lumo::line
