// The container records that carry rows selected in a grid to another window: each holds
// copies of the rows from `first` to `last` (inclusive, the grid's selection), in order.
// Rows are copied with their ids; the receiver decides about new ones. A range that starts
// before the first row, ends before it starts or lies past the end gives null; a range that
// runs past the end stops at the last row. A slot that holds no row of the list's class (an
// empty or older record from a file) is left out, with its quantities.
#pragma once

#include <memory>

#include "model/Record.h"

namespace lumo {

class GtList;
class qfb;
class xm;
class zxm;
class zxmArray;
class Zcb;

// "Lumo_qfbarray": a default fee scheme whose fee rows are copies of the scheme's rows.
std::unique_ptr<qfb> feeRowsPayload(const qfb& scheme, int first, int last);
// "Lumo_dearray": a default item whose norm rows are copies of the item's norm rows.
std::unique_ptr<xm> normRowsPayload(const xm& item, int first, int last);
// "Lumo_zcarray": a default table holding copies of the table's rows and, for each of its
// columns, a copy of the column whose quantities are those of the copied rows only.
std::unique_ptr<Zcb> materialRowsPayload(const Zcb& table, int first, int last);
// "Lumo_GtArray": a tower list whose tower types are copies of the list's; its other arrays
// stay empty.
std::unique_ptr<GtList> towerRowsPayload(const GtList& list, int first, int last);
// "Lumo_zxmarray": copies of extended unit projects with their item trees.
std::unique_ptr<zxmArray> projectRowsPayload(const ObjArray<zxm>& projects, int first, int last);
// "Lumo_XmArray": a default extended unit project whose item list holds copies of the items
// with their sub-items.
std::unique_ptr<zxm> itemRowsPayload(const ObjArray<xm>& items, int first, int last);

}  // namespace lumo
