// Small readings of the budget shared by the record writers of the data feed.
#pragma once

#include <string>
#include <string_view>

#include "model/MaterialTableRecords.h"
#include "model/Numbers.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace report::feed {

// An item with child items prints its children, never rows of its own; the calculation draws
// the same line.
inline bool hasAnyItem(const lumo::xms& items) {
    bool any = false;
    items.items.forEach([&any](const lumo::xm&) { any = true; });
    return any;
}
inline bool hasChildren(const lumo::xm& item) { return hasAnyItem(item.Axm); }

inline bool hasNormRows(const lumo::xm& item) {
    bool any = false;
    item.Ade.forEach([&any](const lumo::de&) { any = true; });
    return any;
}

// A material row's total price and weight as its own getters compute them, on a copy: the
// feed reads the document and leaves the rows' cached totals as the last calculation left
// them.
inline int materialAmount(const lumo::Zc& row) { return lumo::Zc(&row).CalcAmount(); }
inline int materialWeight(const lumo::Zc& row) { return lumo::Zc(&row).CalcWeight(); }

// The rate the fee calculation applied, kept in the computed copy of a fee row: the
// installation rate when the item's rate scheme is 0, else the earthwork rate.
inline double appliedRate(const lumo::qf& computedFee) { return computedFee.azfl; }

// What the unit investment divides by: the line length (km) of a line budget, the
// transformer capacity (kVA) of document type 1; 0, meaning none, for any other type.
inline double unitInvestmentDivisor(const lumo::CVordDoc& doc) {
    if (doc.m_nDocType == 0) return doc.m_docInfo.xlcd;
    if (doc.m_nDocType == 1) return doc.m_docInfo.byqrl;
    return 0;
}

// The name of an id in a code list: the key of the first entry whose id, read as atoi
// reads it, equals `id`; empty when none does.
inline std::string nameOfCode(const lumo::StringList& keys, const lumo::StringList& ids, int id) {
    for (std::size_t i = 0; i < keys.size() && i < ids.size(); ++i)
        if (lumo::parseInt(ids[i]) == id) return keys[i];
    return {};
}

}  // namespace report::feed
