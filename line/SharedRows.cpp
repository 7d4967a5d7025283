/*
 * Keeps a list of rows and the per-owner arrays beside it in step, index for index. A factory at
 * the end picks the row vector and wraps each owner's array in a NumberArray or StayWireEntries,
 * which hold references to the real arrays. SharedRows then repeats each row change on every
 * wrapper through the OwnerArray interface. The operations that shift single rows check or clamp
 * their indexes, call normalise() and only then change anything, because the wrappers count on
 * arrays of the same length as the rows. An engine must not outlive the lists it was built from.
 */
#include "line/SharedRows.h"

#include <algorithm>

#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/RecordCopy.h"
#include "model/TowerRecords.h"

namespace lumo::line {

namespace {

// An owner's array of numbers (floats or doubles).
template <class V>
class NumberArray : public OwnerArray {
public:
    explicit NumberArray(std::vector<V>& values) : v_(values) {}
    std::size_t size() const override { return v_.size(); }
    void resize(std::size_t n) override { v_.resize(n, V(0)); }
    void insertEmpty(std::size_t at) override { v_.insert(v_.begin() + pos(at), V(0)); }
    // A source past the end counts as 0, so a short array still gains exactly one entry.
    void insertCopy(std::size_t from, std::size_t at) override {
        V value = from < v_.size() ? v_[from] : V(0);
        v_.insert(v_.begin() + pos(at), value);
    }
    void erase(std::size_t at) override {
        if (at < v_.size()) v_.erase(v_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // `to` is the index the entry has when the move is finished. Moving 0 to 2 in [5, 6, 7, 8]
    // erases to [6, 7, 8] and inserts to [6, 7, 5, 8]. As `to` was below the old size, it is at
    // most the end of the shortened array, so the insertion point is valid.
    void move(std::size_t from, std::size_t to) override {
        if (from >= v_.size() || to >= v_.size()) return;
        V value = v_[from];
        v_.erase(v_.begin() + static_cast<std::ptrdiff_t>(from));
        v_.insert(v_.begin() + static_cast<std::ptrdiff_t>(to), value);
    }
    void clear() override { v_.clear(); }
    // An index past the end is simply unset; anyOwnerUses() relies on this because it does not
    // normalise first.
    bool isSet(std::size_t at) const override { return at < v_.size() && v_[at] != V(0); }

private:
    // Clamps to the end, so an insertion beyond the array appends instead of forming an invalid
    // iterator.
    std::ptrdiff_t pos(std::size_t at) const { return static_cast<std::ptrdiff_t>(std::min(at, v_.size())); }
    std::vector<V>& v_;
};

// A tower type's stay-wire entries: one GtLx per stay-wire type.
class StayWireEntries : public OwnerArray {
public:
    explicit StayWireEntries(ObjArray<GtLx>& entries) : a_(entries) {}
    std::size_t size() const override { return a_.size(); }
    void resize(std::size_t n) override {
        auto& slots = a_.elements();
        if (slots.size() > n) slots.resize(n);
        while (slots.size() < n) a_.add(std::make_unique<GtLx>());
    }
    void insertEmpty(std::size_t at) override { a_.insert(at, std::make_unique<GtLx>()); }
    void insertCopy(std::size_t from, std::size_t at) override {
        const Record* source = a_.raw(from);
        auto& slots = a_.elements();
        // An empty source slot gives a fresh GtLx, so the new slot is filled even where the
        // original held nothing.
        slots.insert(slots.begin() + static_cast<std::ptrdiff_t>(std::min(at, slots.size())),
                     source ? cloneRecord(source) : std::make_unique<GtLx>());
    }
    void erase(std::size_t at) override { a_.removeAt(at); }
    void move(std::size_t from, std::size_t to) override {
        auto& slots = a_.elements();
        if (from >= slots.size() || to >= slots.size()) return;
        // Only the pointer leaves its slot; the GtLx itself stays at its address. The emptied slot
        // is then erased, and `to` again means the final index.
        auto item = std::move(slots[from]);
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(from));
        slots.insert(slots.begin() + static_cast<std::ptrdiff_t>(to), std::move(item));
    }
    void clear() override { a_.clear(); }
    bool isSet(std::size_t at) const override {
        const GtLx* e = a_.at(at);
        // One nonzero field is enough: an entry with a height but no count still counts as set.
        return e && (e->gs != 0 || e->gd != 0 || e->jd != 0 || e->cd != 0);
    }

private:
    ObjArray<GtLx>& a_;
};

template <class T>
SharedRows::CopyRow copyOf() {
    return [](const Record* source) -> std::unique_ptr<Record> {
        if (const T* row = recordCast<T>(source)) return std::make_unique<T>(row);
        return cloneRecord(source);  // an empty or older slot stays what it was
    };
}

template <class T>
SharedRows::MakeRow makeNew() {
    return [] { return std::make_unique<T>(); };
}

// `array` must return a reference to the owner's own vector, which is why the callers' lambdas
// spell out their return type: a plain lambda would return a copy. Each wrapper keeps that
// reference, so owners must not be removed while the engine is in use.
template <class V, class Owner, class F>
std::vector<std::unique_ptr<OwnerArray>> numberOwners(const ObjArray<Owner>& owners, F&& array) {
    std::vector<std::unique_ptr<OwnerArray>> out;
    owners.forEach([&](Owner& o) { out.push_back(std::make_unique<NumberArray<V>>(array(o))); });
    return out;
}

}  // namespace

SharedRows::SharedRows(std::vector<std::unique_ptr<Record>>& rows, MakeRow makeRow, CopyRow copyRow,
                       std::vector<std::unique_ptr<OwnerArray>> owners)
    : rows_(rows), makeRow_(std::move(makeRow)), copyRow_(std::move(copyRow)), owners_(std::move(owners)) {}

// Must run before the rows change, since the operations add or erase the affected entry
// themselves. With five rows and a three-entry array, moving row 1 to 4 would otherwise be ignored
// by that owner, leaving its quantity beside the wrong row; here the array first grows to five.
void SharedRows::normalise() {
    for (auto& owner : owners_)
        if (owner->size() != rows_.size()) owner->resize(rows_.size());
}

void SharedRows::insertNew(int index) {
    normalise();
    // An index below 0 inserts at the front and one above count() appends.
    const std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, count()));
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), makeRow_());
    for (auto& owner : owners_) owner->insertEmpty(at);
}

int SharedRows::append(std::unique_ptr<Record> row) {
    normalise();
    rows_.push_back(std::move(row));
    // After the push the new row's index is size - 1, which is also the end of each normalised
    // array.
    for (auto& owner : owners_) owner->insertEmpty(rows_.size() - 1);
    return count() - 1;
}

void SharedRows::insertCopy(int source, bool copyEntries) {
    if (source < 0 || source >= count()) return;
    normalise();
    const std::size_t from = static_cast<std::size_t>(source);
    // The copy is made before the vector shifts. Copying row 2 puts the copy at 3, and the old row
    // 3 becomes 4.
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(from + 1), copyRow_(rows_[from].get()));
    for (auto& owner : owners_) {
        if (copyEntries) owner->insertCopy(from, from + 1);
        else owner->insertEmpty(from + 1);
    }
}

void SharedRows::remove(int index) {
    if (index < 0 || index >= count()) return;
    normalise();
    rows_.erase(rows_.begin() + index);
    for (auto& owner : owners_) owner->erase(static_cast<std::size_t>(index));
}

void SharedRows::removeAll() {
    while (!rows_.empty()) rows_.pop_back();
    // The arrays are emptied whole, so surplus entries go too and no normalise() is needed first.
    for (auto& owner : owners_) owner->clear();
}

void SharedRows::move(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to) return;
    normalise();
    auto row = std::move(rows_[static_cast<std::size_t>(from)]);
    rows_.erase(rows_.begin() + from);
    // Rows use the same erase-then-insert order as the owners' move(), so `to` means the same for
    // both: moving 3 to 1 turns A B C D into A D B C.
    rows_.insert(rows_.begin() + to, std::move(row));
    for (auto& owner : owners_) owner->move(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
}

bool SharedRows::anyOwnerUses(int index) const {
    if (index < 0) return false;
    for (const auto& owner : owners_)
        if (owner->isSet(static_cast<std::size_t>(index))) return true;
    return false;
}

SharedRows towerMaterialRows(GtList& towers) {
    return SharedRows(towers.Agtzc.elements(), makeNew<Zc>(), copyOf<Zc>(),
                      numberOwners<float>(towers.Agt, [](Gt& t) -> std::vector<float>& { return t.Agtsl; }));
}

SharedRows foundationMaterialRows(GtList& towers) {
    return SharedRows(towers.Ajczc.elements(), makeNew<Zc>(), copyOf<Zc>(),
                      numberOwners<float>(towers.Agt, [](Gt& t) -> std::vector<float>& { return t.Ajcsl; }));
}

// Two lists named Alx meet here, both of GtLx: the one in `towers` supplies the rows, and the one
// in each tower type supplies that owner's entries.
SharedRows stayWireRows(GtList& towers) {
    std::vector<std::unique_ptr<OwnerArray>> owners;
    towers.Agt.forEach([&](Gt& t) { owners.push_back(std::make_unique<StayWireEntries>(t.Alx)); });
    return SharedRows(towers.Alx.elements(), makeNew<GtLx>(), copyOf<GtLx>(), std::move(owners));
}

SharedRows fittingMaterialRows(JjList& fittings) {
    return SharedRows(fittings.Ajjzc.elements(), makeNew<Zc>(), copyOf<Zc>(),
                      numberOwners<double>(fittings.Ajj, [](Jj& j) -> std::vector<double>& { return j.Azcsl; }));
}

SharedRows tableRows(Zcb& table) {
    return SharedRows(table.Azc.elements(), makeNew<Zc>(), copyOf<Zc>(),
                      numberOwners<float>(table.Adj, [](Dj& d) -> std::vector<float>& { return d.djsl; }));
}

}  // namespace lumo::line
