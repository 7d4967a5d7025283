/*
 * Backs the editing grid with a private list of Dj objects, so a grid row here is a column of the
 * material table. The constructor copies each source column in order. Reads and edits first find
 * the Dj by row, then choose the field by column key and leave formatting and checking to the
 * CellText functions. Row operations change only the private list, which columns() finally hands
 * out for applying.
 */
#include "line/BaseDetails.h"

#include "model/SystemData.h"

namespace lumo::line {

namespace {

CodeList concreteGrades() { return {&g_xl2001_ConcreteGradeKeys, &g_xl2001_ConcreteGradeField1}; }
CodeList mortarGrades() { return {&g_xl2001_MortarGradeKeys, &g_xl2001_MortarGradeField1}; }

std::unique_ptr<Dj> copyColumn(const Dj& source) {
    auto copy = std::make_unique<Dj>(&source);
    // Assigned separately, so the copy carries bz whatever the constructor does with it.
    copy->bz = source.bz;
    return copy;
}

}  // namespace

BaseDetails::BaseDetails(const Zcb& table) : tableRows_(table.Azc.size()) {
    table.Adj.forEach([&](const Dj& d) { columns_.add(copyColumn(d)); });
}

// The pointers are borrowed from columns_: use them before a column is removed or this object is
// destroyed.
std::vector<const Dj*> BaseDetails::columns() const {
    std::vector<const Dj*> out;
    columns_.forEach([&](const Dj& d) { out.push_back(&d); });
    return out;
}

std::string BaseDetails::cellText(std::string_view key, int row) const {
    const Dj* d = columns_.at(row);
    if (!d) return {};
    if (key == "#") return rowNumberText(row);
    if (key == "名称") return d->mc;
    if (key == "单位") return d->dw;
    if (key == "数量") return intText(d->js);
    if (key == "混凝土方量") return fixedText(d->hntfl, 3);
    if (key == "砂浆方量") return fixedText(d->sjfl, 3);
    // An id below 1 gives an empty cell; the last argument appears only in the not-found text.
    if (key == "混凝土标号") return concreteGrades().nameOf(d->hntbh, "混凝土标号");
    if (key == "砂浆标号") return mortarGrades().nameOf(d->sjbh, "保护帽标号");
    return {};
}

// A missing row, "#" and unknown keys are ignored without a message.
EditOutcome BaseDetails::setCellText(std::string_view key, int row, std::string_view text) {
    Dj* d = columns_.at(row);
    if (!d) return EditOutcome::ignored();
    if (key == "名称") return storeValue(d->mc, std::string(text));
    if (key == "单位") return storeValue(d->dw, std::string(text));
    if (key == "数量") return storeInt(d->js, text, NumberRange::NotNegative);  // bases
    if (key == "混凝土方量") return storeFixed(d->hntfl, text, 3, NumberRange::NotNegative);
    if (key == "砂浆方量") return storeFixed(d->sjfl, text, 3, NumberRange::NotNegative);
    if (key == "混凝土标号") return storeCode(d->hntbh, concreteGrades(), text);
    if (key == "砂浆标号") return storeCode(d->sjbh, mortarGrades(), text);
    return EditOutcome::ignored();
}

std::vector<std::string> BaseDetails::pickList(std::string_view key) const {
    if (key == "混凝土标号") return g_xl2001_ConcreteGradeKeys;
    if (key == "砂浆标号") return g_xl2001_MortarGradeKeys;
    return {};
}

void BaseDetails::insertNewRow(int index) {
    auto d = std::make_unique<Dj>();
    // One zero for each table row counted at construction: a 12-row table gives 12 zeros.
    d->djsl.assign(tableRows_, 0.0f);
    columns_.insert(static_cast<std::size_t>(std::max(index, 0)), std::move(d));
}

void BaseDetails::insertCopyRow(int source) {
    const Dj* d = columns_.at(source);
    if (!d) return;
    auto copy = copyColumn(*d);
    copy->mc += "(复制)";
    // Placed directly below its source: copying row 2 inserts at 3.
    columns_.insert(static_cast<std::size_t>(source) + 1, std::move(copy));
}

}  // namespace lumo::line
