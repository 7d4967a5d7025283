/*
 * Carries out the norm page's edits on the rows of the document's current item, which item()
 * fetches anew for each operation. Cell reads and writes go through rowAt() to the shared field
 * functions, while row commands end in changed(), which marks the document and calls rowsChanged.
 * Commands answer with an ItemRowResult that tells the caller where the cursor goes. A drag spans
 * calls: beginDrag() records the row range, drop() uses it to recognise a move within the list,
 * and endDrag() clears it.
 */
#include "project/NormRows.h"

#include <algorithm>
#include <cmath>

#include "model/Amounts.h"
#include "model/NormRecords.h"
#include "model/Numbers.h"
#include "model/ProjectRecords.h"
#include "model/Text.h"
#include "model/TransferPayloads.h"
#include "model/VordDoc.h"

namespace lumo::project {

// The range test comes before the cast, so the value always fits an int. "12" gives 12; "2.5"
// differs from its truncation and "10000" is above the limit, so both give none.
std::optional<int> parseNormCount(std::string_view text) {
    const std::optional<double> count = parseTypedNumber(text);
    if (!count || *count < 0 || *count > kMaxNormCount || *count != std::trunc(*count)) return std::nullopt;
    return static_cast<int>(*count);
}

NormRows::NormRows(CVordDoc& doc, ProjectQuestions& questions) : doc_(doc), questions_(questions) {
    reloadTerrainNames();
}

xm* NormRows::item() const { return doc_.m_pCurXm; }

// Without an item the count is 0, so range checks against it fail.
int NormRows::rowCount() const { return item() ? item()->Ade.count() : 0; }

de* NormRows::rowAt(int row) const { return item() ? item()->Ade.at(row) : nullptr; }

void NormRows::reloadTerrainNames() { terrain_ = project::terrainNames(doc_); }

std::string NormRows::cellText(std::string_view key, int row) const {
    const de* r = rowAt(row);
    return r ? normFieldText(doc_, *r, key, row) : std::string();
}

// The window argument stays at its default, Page, so a typed loss percentage keeps three decimals.
// A refused edit leaves the modified flag alone and hands its reason back in the result.
NormEditResult NormRows::setCellText(std::string_view key, int row, std::string_view text) {
    de* r = rowAt(row);
    if (!r) return {};
    NormEditResult result = applyNormText(doc_, *r, key, text);
    if (result.stored) doc_.SetModifiedFlag();
    return result;
}

// Raises the -1 of a key that is no check field to 0; toggleCheck() tests the raw value instead,
// to refuse such a key.
int NormRows::checkState(std::string_view key, int row) const {
    const de* r = rowAt(row);
    return r ? std::max(0, normCheckState(*r, key)) : 0;
}

bool NormRows::toggleCheck(std::string_view key, int row) {
    de* r = rowAt(row);
    if (!r || normCheckState(*r, key) < 0) return false;
    setNormCheck(*r, key, normCheckState(*r, key) == 0);
    doc_.SetModifiedFlag();
    return true;
}

std::vector<std::string> NormRows::pickList(std::string_view key) const { return normPickList(key, terrain_); }

std::optional<ItemCellColours> NormRows::rowColours(int row) const {
    const de* r = rowAt(row);
    if (!r || r->bjs == 0) return std::nullopt;
    return ItemCellColours{itemColourRgb(128, 128, 128), itemColourRgb(200, 250, 250)};
}

bool NormRows::isEnabled(ItemRowCommand command, int rowCount, int currentRow) {
    return XmListController::isEnabled(command, rowCount, currentRow);
}

bool NormRows::isEnabled(ItemRowCommand command, int currentRow) const {
    return item() && isEnabled(command, rowCount(), currentRow);
}

// For changes of the row list itself; cell edits and refreshed quantities set the modified flag
// directly, without calling rowsChanged.
void NormRows::changed() {
    doc_.SetModifiedFlag();
    if (rowsChanged) rowsChanged();
}

// Needs a current item, since it is dereferenced unchecked; run() makes sure of that first. An
// index equal to the row count appends.
ItemRowResult NormRows::insertNew(int index) {
    xm& owner = *item();
    index = std::clamp(index, 0, owner.Ade.count());
    owner.Ade.insert(std::size_t(index), std::make_unique<de>(doc_.m_nNextDeId++, kNewNormNumber, kNewNormName));
    changed();
    return {true, true, index};
}

ItemRowResult NormRows::run(ItemRowCommand command, const ItemRowPosition& position) {
    const int r = position.currentRow;
    // This test also covers a missing item, which makes the dereference below valid.
    if (!isEnabled(command, r)) return {};
    xm& owner = *item();
    const int count = rowCount();
    const bool hasRow = r >= 0 && r < count;
    auto cursorTo = [](int row) { return ItemRowResult{false, true, row}; };
    switch (command) {
    case ItemRowCommand::New: return insertNew(count);
    case ItemRowCommand::InsertBefore: return insertNew(hasRow ? r : count);
    case ItemRowCommand::InsertAfter: {
        if (!hasRow) return insertNew(count);
        ItemRowResult result = insertNew(r + 1);
        result.currentRow = r;  // the cursor stays on the current row
        return result;
    }
    // The copy gets a fresh id and the name suffix and goes directly below its source; the cursor
    // stays on the source.
    case ItemRowCommand::Copy: {
        const de* source = rowAt(r);
        if (!source) return {};
        auto copy = std::make_unique<de>(doc_.m_nNextDeId++, source);
        copy->demc += kCopySuffix;
        owner.Ade.insert(std::size_t(r + 1), std::move(copy));
        changed();
        return {true, true, r};
    }
    case ItemRowCommand::Delete: {
        int first = position.selectionFirst, last = position.selectionLast;
        // Without a selection the current row alone is deleted.
        if (first < 0 || last < 0) first = last = r;
        if (first > last) std::swap(first, last);
        first = std::max(first, 0);
        last = std::min(last, count - 1);
        // An empty range returns before the question is asked.
        if (first > last || !questions_.askOkCancel(kDeleteRowsQuestion, kDeleteTitle)) return {};
        // The answer was a modal step: the list is read again.
        if (!item()) return {};
        // The range is cut again because rows may have gone while the question was open; from here
        // on item() is used instead of the earlier reference. Deleting from the end keeps the
        // lower indexes valid.
        last = std::min(last, rowCount() - 1);
        for (int i = last; i >= first; --i) doc_.DeleteRecord(item()->Ade, i);
        changed();
        const int left = rowCount();
        // The cursor keeps its index unless the list became too short: with 10 rows, current row 9
        // and rows 7 to 9 deleted, 7 are left and it goes to row 6.
        return {true, true, left == 0 ? -1 : std::min(r, left - 1)};
    }
    case ItemRowCommand::DeleteAll:
        // The item is tested after the answer, since it may have gone while the question was open.
        if (!questions_.askOkCancel(kNormDeleteAllQuestion, kDeleteTitle) || !item()) return {};
        doc_.DeleteAllRecords(item()->Ade);
        changed();
        return {true, true, -1};
    case ItemRowCommand::MoveUp:
    case ItemRowCommand::MoveDown: {
        const bool up = command == ItemRowCommand::MoveUp;
        if (!doc_.MoveNorm(owner, r, up)) return {};
        changed();
        return cursorTo(up ? r - 1 : r + 1);
    }
    // The cursor steps do not check bounds themselves; they rely on the isEnabled() test at the
    // top.
    case ItemRowCommand::First: return cursorTo(0);
    case ItemRowCommand::Prev: return cursorTo(r - 1);
    case ItemRowCommand::Next: return cursorTo(r + 1);
    case ItemRowCommand::Last: return cursorTo(count - 1);
    }
    return {};
}

// The row is already in the list, so this only reports the change and points to the last row.
ItemRowResult NormRows::afterApplied() {
    if (!item() || rowCount() == 0) return {};
    changed();
    return {true, true, rowCount() - 1};
}

// With 3 rows and a count of 5, two rows are added and the cursor goes to index 3, the first new
// one.
ItemRowResult NormRows::setCount(int count) {
    if (!item()) return {};
    if (count <= rowCount()) {
        questions_.showMessage(kCountTooSmallMessage, "");
        return {};
    }
    count = std::min(count, kMaxNormCount);
    const int current = rowCount();
    while (rowCount() < count)
        item()->Ade.add(std::make_unique<de>(doc_.m_nNextDeId++, kNewNormNumber, kNewNormName));
    changed();
    return {true, true, current};
}

CalcFailures NormRows::refreshQuantities() {
    CalcFailures failures;
    xm* owner = item();
    if (!owner) return failures;
    bool changed = false;
    for (int i = 0; i < owner->Ade.count(); ++i) {
        de* row = owner->Ade.at(i);
        // A row typed in or applied from a norm library has no generation formula: there is
        // nothing in the line data to take its quantity from, so it keeps the one it has.
        if (!row || trimSpace(row->scgs).empty()) continue;
        const double before = row->sl;
        // An overflow is caught per row, so it is noted with that row's number and name and the
        // remaining rows are still calculated.
        try {
            CalcFailures more = doc_.CalcNormQuantity(*row);
            failures.insert(failures.end(), more.begin(), more.end());
        } catch (const AmountOverflow& e) {
            noteFailure(failures, CalcFailure::Kind::NormRow, row->deh + " " + row->demc, "数量", row->scgs, e.what(),
                        "数量未更新");
        }
        changed = changed || row->sl != before;
    }
    // New quantities are a change of the budget like any other.
    if (changed) doc_.SetModifiedFlag();
    return failures;
}

// The range is recorded only once a payload exists, so a refused drag leaves isDragging() as it
// was. An end beyond the list is cut to the last row.
std::unique_ptr<xm> NormRows::beginDrag(int first, int last) {
    const xm* owner = item();
    if (!owner || first < 0 || last < first || first >= rowCount()) return nullptr;
    last = std::min(last, rowCount() - 1);
    std::unique_ptr<xm> payload = normRowsPayload(*owner, first, last);
    if (!payload || payload->Ade.count() == 0) return nullptr;
    dragFirst_ = first;
    dragLast_ = last;
    return payload;
}

void NormRows::endDrag() { dragFirst_ = dragLast_ = -1; }

ItemRowResult NormRows::drop(int row, std::string_view effect, const TransferData& data) {
    if ((row < 0 && row != -2) || effect == "DROPEFFECT_NONE" || !item()) return {};
    // The payload is read before any row is removed, so an unreadable one leaves the list
    // untouched.
    std::unique_ptr<xm> dropped = DataTransfer::GetTransferObject<xm>(data, TransferFormats::kNormRows);
    if (!dropped) {
        questions_.showMessage(kNormDropFailedMessage, "");
        return {};
    }
    const int n = dropped->Ade.count();
    if (n == 0) return {};
    xm& owner = *item();
    int at = row == -2 ? owner.Ade.count() : row;

    // Rows moved within this list are taken out first and keep their ids.
    bool keepIds = false;
    if (effect == "DROPEFFECT_MOVE" && dragLast_ >= 0 && dragLast_ < owner.Ade.count()) {
        keepIds = true;
        // The block is counted back from its last row by the payload's size. With dragLast_ 4 and
        // 3 rows, rows 2 to 4 go: a drop on row 7 becomes 4, still in front of the same row, a
        // drop on 3 becomes 2, and a drop on 1 stays.
        const int firstRemoved = std::max(0, dragLast_ - n + 1);
        for (int i = dragLast_; i >= firstRemoved; --i) doc_.DeleteRecord(owner.Ade, i);
        const int removed = dragLast_ - firstRemoved + 1;
        // Dropped inside their own block, the rows stay where they were.
        if (at > dragLast_)
            at -= removed;
        else if (at >= firstRemoved)
            at = firstRemoved;
        // The recorded indexes no longer match the list after the removal.
        endDrag();
    }
    at = std::clamp(at, 0, owner.Ade.count());
    int placed = 0;
    // Empty payload slots are skipped, and counting only placed rows keeps the inserted block
    // without gaps.
    for (int k = 0; k < n; ++k) {
        const de* source = dropped->Ade.at(k);
        if (!source) continue;
        auto copy = keepIds ? std::make_unique<de>(source->id, source) : std::make_unique<de>(doc_.m_nNextDeId++, source);
        owner.Ade.insert(std::size_t(at + placed), std::move(copy));
        ++placed;
    }
    changed();
    if (placed == 0) return {true, false, -1};
    ItemRowResult result{true, true, at};
    result.selectFirst = at;
    result.selectLast = at + placed - 1;
    return result;
}

}  // namespace lumo::project
