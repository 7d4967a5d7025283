// Rows shared by many owners, each owner keeping one entry per row in an array of its own,
// index for index:
//   - the tower-material rows (GtList::Agtzc) and every tower type's Gt::Agtsl (floats);
//   - the foundation-material rows (GtList::Ajczc) and every tower type's Gt::Ajcsl;
//   - the stay-wire types (GtList::Alx) and every tower type's stay-wire entries Gt::Alx;
//   - the fitting-material rows (JjList::Ajjzc) and every fitting's Jj::Azcsl (doubles);
//   - a material table's rows (Zcb::Azc) and every per-base column's Dj::djsl (floats).
// Inserting, copying, deleting or moving a row does the same to the entry of every owner, so
// each quantity stays beside its row. Arrays read from a file or a drop may be shorter (or
// longer) than the rows; every operation first brings each owner's array to exactly one
// entry per row (a missing entry is 0, an entry past the last row belongs to no row and no
// computation reads it). Showing the rows never does this: only a change does.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "model/Record.h"

namespace lumo {
class GtList;
class JjList;
class Zcb;
}  // namespace lumo

namespace lumo::line {

// One owner's array, as the engine sees it.
class OwnerArray {
public:
    virtual ~OwnerArray() = default;
    virtual std::size_t size() const = 0;
    // Brings the array to `n` entries: missing ones are added empty (0), extra ones dropped.
    virtual void resize(std::size_t n) = 0;
    virtual void insertEmpty(std::size_t at) = 0;
    // Inserts a copy of entry `from` at `at` (`from` counts before the insertion).
    virtual void insertCopy(std::size_t from, std::size_t at) = 0;
    virtual void erase(std::size_t at) = 0;
    virtual void move(std::size_t from, std::size_t to) = 0;
    virtual void clear() = 0;
    // True when the entry holds something (a quantity, a stay wire's count, height, angle
    // or length): deleting its row would lose it.
    virtual bool isSet(std::size_t at) const = 0;
};

class SharedRows {
public:
    using MakeRow = std::function<std::unique_ptr<Record>()>;
    using CopyRow = std::function<std::unique_ptr<Record>(const Record*)>;

    SharedRows(std::vector<std::unique_ptr<Record>>& rows, MakeRow makeRow, CopyRow copyRow,
               std::vector<std::unique_ptr<OwnerArray>> owners);

    int count() const { return static_cast<int>(rows_.size()); }
    std::size_t ownerCount() const { return owners_.size(); }

    // Every owner's array to exactly one entry per row.
    void normalise();

    // A new row at `index` (count() appends) with an empty entry in every owner.
    void insertNew(int index);
    // Appends `row` (a row picked elsewhere, such as from the material library) with an empty
    // entry in every owner; returns its index.
    int append(std::unique_ptr<Record> row);
    // A copy of row `source` right after it; every owner's entry is copied too, or (for a
    // material table, whose per-base quantities belong to the original) left empty.
    void insertCopy(int source, bool copyEntries = true);
    // Deletes row `index` and every owner's entry for it.
    void remove(int index);
    // Deletes every row and empties every owner's array.
    void removeAll();
    // Moves row `from` to `to` and every owner's entry with it.
    void move(int from, int to);

    // True when some owner holds something for row `index`.
    bool anyOwnerUses(int index) const;

private:
    std::vector<std::unique_ptr<Record>>& rows_;
    MakeRow makeRow_;
    CopyRow copyRow_;
    std::vector<std::unique_ptr<OwnerArray>> owners_;
};

// The engines of the document's shared lists; each takes the owners as they are now, so make
// one for every operation.
SharedRows towerMaterialRows(GtList& towers);
SharedRows foundationMaterialRows(GtList& towers);
SharedRows stayWireRows(GtList& towers);
SharedRows fittingMaterialRows(JjList& fittings);
SharedRows tableRows(Zcb& table);

}  // namespace lumo::line
