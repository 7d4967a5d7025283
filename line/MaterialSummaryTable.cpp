/*
 * Works on the document's current material table, which is looked up anew on each call; without
 * one, calls give empty answers or do nothing. A cell edit changes the row, splits its quantity if
 * 数量 was typed, and then refreshes the totals. Stored edits, flags and appends also mark the
 * document modified, while the row commands at most refresh the totals. A drop removes the dragged
 * block if it came from this table, pairs the columns by name, and then copies the rows and their
 * quantities in.
 */
#include "line/MaterialSummaryTable.h"

#include "line/LineQuestions.h"
#include "line/MaterialColumns.h"
#include "model/Amounts.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo::line {

Zcb* MaterialSummaryTable::table() const { return doc_.m_pCurZcb; }

// Dereferences the current table, so callers must have checked table() first.
SharedRows MaterialSummaryTable::rows() const { return tableRows(*table()); }

int MaterialSummaryTable::rowCount() const { return table() ? table()->Azc.count() : 0; }

std::string MaterialSummaryTable::cellText(std::string_view key, int row) const {
    const Zc* z = table() ? table()->Azc.at(row) : nullptr;
    if (!z) return {};
    if (key == "#") return rowNumberText(row);
    if (std::optional<std::string> text = materialCellText(*z, key)) return *text;
    if (key == "数量") return fixedText(z->sl, 3);
    if (key == "运输类别") return GetTransportClassName(z->yslb);
    return {};
}

EditOutcome MaterialSummaryTable::setCellText(std::string_view key, int row, std::string_view text) {
    Zcb* t = table();
    Zc* z = t ? t->Azc.at(row) : nullptr;
    if (!z) return EditOutcome::ignored();
    EditOutcome outcome;
    if (key == "数量") {
        outcome = storeFixed(z->sl, text, 3, NumberRange::Signed);
        // The split comes before the totals are refreshed. With per-base quantities 3 and 4,
        // typing 10 leaves both as they are and makes the manual part 3.
        if (outcome.isStored()) t->SplitRowQuantity(row);
    } else if (key == "运输类别") {
        outcome = storeValue(z->yslb, GetTransportClassCode(text));
    } else if (std::optional<EditOutcome> shared = setMaterialCellText(*z, key, text)) {
        outcome = *shared;
    }
    if (outcome.isStored()) changed();
    return outcome;
}

void MaterialSummaryTable::keepTotals() const {
    if (Zcb* t = table()) t->KeepTotals();
}

void MaterialSummaryTable::changed() const {
    keepTotals();
    doc_.SetModifiedFlag();
}

int MaterialSummaryTable::checkState(std::string_view key, int row) const {
    const Zc* z = table() ? table()->Azc.at(row) : nullptr;
    if (!z) return 0;
    if (key == "甲供") return z->jg ? 1 : 0;
    if (key == "计材差") return z->ccbj ? 1 : 0;
    return 0;
}

bool MaterialSummaryTable::toggleCheck(std::string_view key, int row) {
    Zc* z = table() ? table()->Azc.at(row) : nullptr;
    int* flag = !z ? nullptr : key == "甲供" ? &z->jg : key == "计材差" ? &z->ccbj : nullptr;
    if (!flag) return false;
    *flag = *flag ? 0 : 1;
    changed();  // the owner-supplied and price-difference sums follow the flags
    return true;
}

std::vector<std::string> MaterialSummaryTable::pickList(std::string_view key) const {
    if (key == "运输类别") return g_vord_TransportClassKeys;
    if (key == "损耗") return g_vord_MaterialLossKeys;
    return {};
}

void MaterialSummaryTable::insertNewRow(int index) {
    if (table()) rows().insertNew(index);
}

void MaterialSummaryTable::insertCopyRow(int source) {
    if (!table()) return;
    rows().insertCopy(source, false);
    // The copy stands directly after its source: copying row 3 makes row 4, and that is the row
    // whose quantity is split.
    table()->SplitRowQuantity(source + 1);
    keepTotals();
}

void MaterialSummaryTable::removeRow(int index) {
    if (!table()) return;
    rows().remove(index);
    keepTotals();
}

void MaterialSummaryTable::removeAllRows() {
    Zcb* t = table();
    if (!t) return;
    const bool hadRows = !t->Azc.empty();
    rows().removeAll();
    // `hadRows` had to be read before the removal, as the row list is empty by now. A table with
    // columns but no rows keeps its columns.
    if (hadRows) t->Adj.clear();
    keepTotals();
}

int MaterialSummaryTable::appendRow(std::unique_ptr<Zc> row) {
    if (!table()) return -1;
    const int index = rows().append(std::move(row));
    changed();
    return index;
}

void MaterialSummaryTable::moveRow(int from, int to) {
    if (table()) rows().move(from, to);
}

MaterialTotals MaterialSummaryTable::totals() const {
    const Zcb* t = table();
    if (!t) return {};
    // The values are matched by position, so their order must follow the fields of MaterialTotals;
    // as those are all int, a swap would still compile.
    return {t->zcje, t->ccje, t->jgje, t->zzl};
}

bool MaterialSummaryTable::calculate(LineQuestions& questions) {
    Zcb* t = table();
    if (!t) return false;
    try {
        t->CalcTotals();
    } catch (const AmountOverflow& e) {
        questions.showMessage(e.what(), kEditMessageTitle);
        doc_.SetModifiedFlag();  // the rows' quantities were recomputed all the same
        return false;
    }
    doc_.SetModifiedFlag();
    return true;
}

DropResult MaterialSummaryTable::dropRows(const Zcb& dropped, int dropRow, bool move, int draggedFirst,
                                          int draggedLast) {
    Zcb* t = table();
    DropResult result;
    if (!t || dropRow == -1 || dropRow < kDropBelowLastRow) return result;
    const int k = dropped.Azc.count();

    int r = dropRow;
    if (move && draggedFirst >= 0 && draggedLast >= draggedFirst && draggedLast < t->Azc.count()) {
        // A move within this table: the dragged rows leave first.
        SharedRows shared = rows();
        // Goes backwards, so that removing one row does not shift those still to be removed.
        for (int row = draggedLast; row >= draggedFirst; --row) shared.remove(row);
        const int removed = draggedLast - draggedFirst + 1;
        // Rows 2 to 4 dragged onto row 7 land at 7 - 3 = 4; dropped on row 3, inside the block,
        // they land at 2. A position of 2 or less, including the -2 for below the last row, stays
        // as it is.
        if (r > draggedLast) r -= removed;
        else if (r > draggedFirst) r = draggedFirst;
    }
    if (r > t->Azc.count()) r = kDropBelowLastRow;

    // The dropped columns by name: each goes to the first column of that name not yet used,
    // or becomes a new column of this table.
    std::vector<Dj*> target(dropped.Adj.size(), nullptr);
    std::vector<bool> used(t->Adj.size(), false);
    for (std::size_t j = 0; j < dropped.Adj.size(); ++j) {
        const Dj* source = dropped.Adj.at(j);
        if (!source) continue;
        for (std::size_t c = 0; c < t->Adj.size() && !target[j]; ++c) {
            Dj* column = t->Adj.at(c);
            if (column && !used[c] && column->mc == source->mc) {
                target[j] = column;
                used[c] = true;
            }
        }
        if (!target[j]) {
            auto column = std::make_unique<Dj>(source);
            column->bz = source->bz;
            column->djsl.assign(t->Azc.size(), 0.0f);
            target[j] = t->Adj.add(std::move(column));
            // Keeps `used` as long as the column list and bars the new column from a second match:
            // two dropped columns of one name that this table lacks become two columns here.
            used.push_back(true);
        }
    }

    SharedRows shared = rows();
    // The writes to `djsl` below are not bounds-checked, so every target column needs its entry
    // for row `at` by then.
    shared.normalise();
    const int first = r < 0 ? t->Azc.count() : r;
    for (int i = 0; i < k; ++i) {
        const int at = first + i;
        shared.insertNew(at);
        const Zc* source = dropped.Azc.at(i);
        auto& slots = t->Azc.elements();
        // insertNew has made room in the rows and the columns; only the row object is replaced
        // here, by a copy, or by a blank row when the dropped slot is null.
        slots[static_cast<std::size_t>(at)] = source ? std::make_unique<Zc>(source) : std::make_unique<Zc>();
        for (std::size_t j = 0; j < target.size(); ++j)
            if (target[j]) target[j]->djsl[static_cast<std::size_t>(at)] = static_cast<float>(dropped.Adj.at(j)->quantity(i));
    }
    // A move counts even when nothing was dropped in, since the dragged rows may already have left
    // this table.
    if (k > 0 || move) changed();
    result.dropped = true;
    result.firstRow = k > 0 ? first : -1;
    result.rowCount = k;
    return result;
}

}  // namespace lumo::line
