/*
 * Reads and edits the document's current fee schedule: the header fields by an enum, the fee rows
 * by the column key that the caller passes in. records() asks schedule() anew each time, so a
 * switch of the current schedule shows at the next call. The header and formula writers compare
 * before they store, so an edit that leaves the value as it was does not mark the document
 * modified. For a drag, dragPayload() builds a separate schedule from the rows, and drop() turns
 * such a payload back into rows, taking the dragged ones out first when it is a move.
 */
#include "project/FeeScheduleTable.h"

#include <algorithm>

#include "model/Numbers.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo::project {

namespace {

// Entry i of the keys belongs to entry i of the values; classMarkName() relies on that pairing.
line::CodeList classMarks() { return {&g_ysdata_ClassMarkKeys, &g_ysdata_ClassMarkValues}; }

// The name of a category mark: the key of the first entry with that value; empty for a
// negative mark and for a mark the list lacks (it stays stored).
std::string classMarkName(int mark) {
    if (mark < 0) return {};
    const line::CodeList list = classMarks();
    for (std::size_t i = 0; i < g_ysdata_ClassMarkKeys.size(); ++i)
        if (list.idAt(i) == mark) return g_ysdata_ClassMarkKeys[i];
    return {};
}

template <class T>
bool storeIfChanged(T& field, T value) {
    // False tells the caller that nothing was stored, so there is nothing to mark as modified.
    if (field == value) return false;
    field = std::move(value);
    return true;
}

}  // namespace

qfb* FeeScheduleTable::schedule() const { return doc_.m_pCurQfb; }

ObjArray<qf>* FeeScheduleTable::records() const {
    // Without a current schedule there is no row list; the null is what drop() tests for.
    qfb* s = schedule();
    return s ? &s->Aqf : nullptr;
}

std::string FeeScheduleTable::headerText(FeeHeaderField field) const {
    const qfb* s = schedule();
    if (!s) return {};
    switch (field) {
    case FeeHeaderField::Name: return s->mc;
    case FeeHeaderField::Remarks: return s->bz;
    case FeeHeaderField::Labour: return formatFixed(s->rgtz, 3);
    case FeeHeaderField::Material: return formatFixed(s->cltz, 3);
    case FeeHeaderField::Machinery: return formatFixed(s->jxtz, 3);
    case FeeHeaderField::RegionalLabour: return formatFixed(s->dqrgtz, 3);
    }
    return {};
}

bool FeeScheduleTable::setHeaderText(FeeHeaderField field, std::string_view text) {
    qfb* s = schedule();
    if (!s) return false;
    // The two texts are stored inside the switch. The percentages only note their target there, so
    // that reading and rounding the number is written once, below.
    double* percent = nullptr;
    bool changed = false;
    switch (field) {
    case FeeHeaderField::Name: changed = storeIfChanged(s->mc, std::string(text)); break;
    case FeeHeaderField::Remarks: changed = storeIfChanged(s->bz, std::string(text)); break;
    case FeeHeaderField::Labour: percent = &s->rgtz; break;
    case FeeHeaderField::Material: percent = &s->cltz; break;
    case FeeHeaderField::Machinery: percent = &s->jxtz; break;
    case FeeHeaderField::RegionalLabour: percent = &s->dqrgtz; break;
    }
    if (percent) {
        std::optional<double> value = line::numberFromEdit(text, nullptr);
        if (!value) return false;
        // Rounding comes before the comparison: 1.2344 typed over a stored 1.234 rounds to 1.234
        // and leaves the document unmodified.
        changed = storeIfChanged(*percent, roundTo(*value, 3));
    }
    if (changed) doc_.SetModifiedFlag();
    return changed;
}

std::string FeeScheduleTable::cellText(std::string_view key, int row) const {
    const qf* fee = recordAt(row);
    if (!fee) return {};
    if (key == "#") return line::rowNumberText(row);
    if (key == "编码") return fee->bm;
    if (key == "序号") return fee->xh;
    if (key == "取费名称") return fee->qfmc;
    if (key == "公式") return fee->gs;
    if (key == "安装费率") return line::fixedText(fee->azfl, 3);
    if (key == "土石费率") return line::fixedText(fee->tsfl, 3);
    if (key == "说明") return fee->sm;
    if (key == "备注") return fee->bz;
    if (key == "归类标记") return classMarkName(fee->glbj);
    return {};
}

line::EditOutcome FeeScheduleTable::setCellText(std::string_view key, int row, std::string_view text) {
    qf* fee = recordAt(row);
    if (!fee) return line::EditOutcome::ignored();
    // The plain text columns share one store through this pointer; the columns after it need
    // number or code handling. Keys not listed, such as "#" and the two check columns, end as
    // ignored.
    std::string* field = nullptr;
    if (key == "编码") field = &fee->bm;
    else if (key == "序号") field = &fee->xh;
    else if (key == "取费名称") field = &fee->qfmc;
    else if (key == "公式") field = &fee->gs;
    else if (key == "说明") field = &fee->sm;
    else if (key == "备注") field = &fee->bz;
    if (field) return marked(line::storeValue(*field, std::string(text)));
    if (key == "安装费率") return marked(line::storeFixed(fee->azfl, text, 3, line::NumberRange::Signed));
    if (key == "土石费率") return marked(line::storeFixed(fee->tsfl, text, 3, line::NumberRange::Signed));
    if (key == "归类标记") {
        // The total item is always of category 1.
        if (fee->hjx) return marked(line::storeValue(fee->glbj, 1));
        return marked(line::storeCode(fee->glbj, classMarks(), text));
    }
    return line::EditOutcome::ignored();
}

int FeeScheduleTable::checkState(std::string_view key, int row) const {
    const qf* fee = recordAt(row);
    if (!fee) return 0;
    if (key == "合计项") return fee->hjx ? 1 : 0;
    if (key == "年价差项") return fee->njcx ? 1 : 0;
    return 0;
}

bool FeeScheduleTable::toggleCheck(std::string_view key, int row) {
    qf* fee = recordAt(row);
    if (!fee) return false;
    if (key == "年价差项") return markedToggle(fee->njcx);
    if (key == "合计项") {
        // At most one total item per schedule.
        ObjArray<qf>& fees = *records();
        for (int i = 0; i < fees.count(); ++i)
            if (qf* other = fees.at(i); other && other != fee) other->hjx = 0;
        // Set on either direction of the toggle. If row 2 was the total item and row 4 is ticked,
        // row 2 loses its tick but keeps its category mark, while row 4 gets category 1 and then
        // its tick.
        fee->glbj = 1;
        return markedToggle(fee->hjx);
    }
    return false;
}

std::vector<std::string> FeeScheduleTable::pickList(std::string_view key) const {
    if (key == "序号") return g_ysdata_SeqNoKeys;
    if (key == "归类标记") return g_ysdata_ClassMarkKeys;
    return {};
}

const std::string* FeeScheduleTable::formulaOf(std::string_view key, int row) const {
    if (key != "公式") return nullptr;
    const qf* fee = recordAt(row);
    return fee ? &fee->gs : nullptr;
}

bool FeeScheduleTable::setFormula(int row, std::string_view formula) {
    qf* fee = recordAt(row);
    if (!fee || !storeIfChanged(fee->gs, std::string(formula))) return false;
    doc_.SetModifiedFlag();
    return true;
}

std::unique_ptr<qfb> FeeScheduleTable::dragPayload(int first, int last) const {
    const int count = rowCount();
    // With 5 rows the range 3..4 is accepted, while 3..5 gives null.
    if (count == 0 || first < 0 || last < first || last >= count) return nullptr;
    // The payload owns its new records, so drop() can remove the original rows and still read from
    // it.
    auto payload = std::make_unique<qfb>();
    for (int row = first; row <= last; ++row)
        if (const qf* fee = recordAt(row)) payload->Aqf.add(std::make_unique<qf>(fee));
    return payload;
}

FeeDropResult FeeScheduleTable::drop(int row, bool move, const qfb& payload, int ownFirst, int ownLast) {
    ObjArray<qf>* fees = records();
    const int dropped = payload.Aqf.count();
    // Row -1 and anything below -2 are refused. A row beyond the end is not: it is cut down to the
    // row count, which appends.
    if (!fees || row == -1 || row < -2 || dropped == 0) return {};
    int at = row == -2 ? fees->count() : std::min(row, fees->count());
    // When the own range does not lie inside the rows, nothing is removed and the move ends as a
    // copy.
    if (move && ownFirst >= 0 && ownLast >= ownFirst && ownLast < fees->count()) {
        // This grid's own rows leave their place first; the drop row then moves up by the
        // rows removed above it.
        const int removed = std::min(dropped, ownLast + 1);
        const int firstRemoved = ownLast - removed + 1;
        // Backwards, so that removing one row does not shift those still to be removed.
        for (int i = ownLast; i >= firstRemoved; --i) removeRow(i);
        // Example with rows A B C D E, moving B and C (1..2): dropped on row 4, the target becomes
        // 4 - 2 = 2 and the result is A D B C E. Dropped on row 2, the target lies inside the
        // removed block and becomes 1, which restores the old order.
        if (ownLast < at) at -= removed;
        else if (at > firstRemoved) at = firstRemoved;  // onto its own place: stays there
    }
    FeeDropResult result;
    for (int k = 0; k < dropped; ++k) {
        const qf* source = payload.Aqf.at(k);
        if (!source) continue;
        // Each row goes right behind the one inserted before it, so the payload's order is kept; a
        // null record is skipped and leaves no gap.
        const int place = result.last < 0 ? at : result.last + 1;
        fees->insert(static_cast<std::size_t>(place), std::make_unique<qf>(source));
        if (result.first < 0) result.first = place;
        result.last = place;
    }
    result.changed = true;
    doc_.SetModifiedFlag();
    return result;
}

}  // namespace lumo::project
