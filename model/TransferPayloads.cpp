/*
 * Builds the containers that carry selected grid rows elsewhere. Each function creates an empty
 * container, lets forSelected walk the range and add a copy of each row it finds, and hands
 * ownership to the caller, or returns null when the range selects nothing. The source lists are
 * only read.
 */
#include "model/TransferPayloads.h"

#include <algorithm>

#include "model/FeeRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/NormRecords.h"
#include "model/ProjectRecords.h"
#include "model/TowerRecords.h"

namespace lumo {

namespace {

// Calls f(row index, element) for every element of class T in the selected range; false
// when the range selects nothing.
template <class T, class F>
bool forSelected(const ObjArray<T>& rows, int first, int last, F&& f) {
    // An empty list is refused here too, since first >= 0 then already reaches its count.
    if (first < 0 || last < first || first >= rows.count()) return false;
    // With five rows, a range of 3 to 9 becomes 3 to 4.
    last = std::min(last, rows.count() - 1);
    for (int i = first; i <= last; ++i)
        if (const T* row = rows.at(i)) f(i, *row);
    // The result speaks for the range, not for the rows found: a valid range made up only of empty
    // slots still gives true, and so a container without rows.
    return true;
}

}  // namespace

std::unique_ptr<qfb> feeRowsPayload(const qfb& scheme, int first, int last) {
    auto payload = std::make_unique<qfb>();
    bool any = forSelected(scheme.Aqf, first, last,
                           [&](int, const qf& row) { payload->Aqf.add(std::make_unique<qf>(&row)); });
    // The move is needed because payload is a named unique_ptr inside a conditional expression,
    // which would otherwise try to copy it.
    return any ? std::move(payload) : nullptr;
}

std::unique_ptr<xm> normRowsPayload(const xm& item, int first, int last) {
    auto payload = std::make_unique<xm>();
    bool any = forSelected(item.Ade, first, last,
                           [&](int, const de& row) { payload->Ade.add(std::make_unique<de>(row.id, &row)); });
    return any ? std::move(payload) : nullptr;
}

std::unique_ptr<Zcb> materialRowsPayload(const Zcb& table, int first, int last) {
    auto payload = std::make_unique<Zcb>();
    // Keeps the source index of each copied row, so that the columns can be cut to the same rows
    // afterwards.
    std::vector<int> copied;
    bool any = forSelected(table.Azc, first, last, [&](int i, const Zc& row) {
        payload->Azc.add(std::make_unique<Zc>(&row));
        copied.push_back(i);
    });
    if (!any) return nullptr;
    table.Adj.forEach([&](Dj& column) {
        auto copy = std::make_unique<Dj>(&column);
        // The copied column starts with quantities for the whole table, so they are dropped and
        // refilled. For rows 2 to 4 with slot 3 empty, copied holds 2 and 4, and the new entries 0
        // and 1 take the quantities of those rows, in step with payload->Azc.
        copy->djsl.clear();
        for (int i : copied) copy->djsl.push_back(static_cast<float>(column.quantity(i)));
        payload->Adj.add(std::move(copy));
    });
    return payload;
}

std::unique_ptr<GtList> towerRowsPayload(const GtList& list, int first, int last) {
    auto payload = std::make_unique<GtList>();
    bool any = forSelected(list.Agt, first, last,
                           [&](int, const Gt& tower) { payload->Agt.add(std::make_unique<Gt>(&tower)); });
    return any ? std::move(payload) : nullptr;
}

std::unique_ptr<zxmArray> projectRowsPayload(const ObjArray<zxm>& projects, int first, int last) {
    auto payload = std::make_unique<zxmArray>();
    bool any = forSelected(projects, first, last, [&](int, const zxm& project) { payload->AddCopy(project); });
    return any ? std::move(payload) : nullptr;
}

std::unique_ptr<zxm> itemRowsPayload(const ObjArray<xm>& items, int first, int last) {
    auto payload = std::make_unique<zxm>();
    bool any = forSelected(items, first, last, [&](int, const xm& item) {
        payload->Axm.Add(std::make_unique<xm>(nullptr, nullptr, &item));
    });
    return any ? std::move(payload) : nullptr;
}

}  // namespace lumo
