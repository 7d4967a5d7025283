// What changed in a budget document, as the views that show it are told. A window that
// changes the document sends one hint at the end of its operation (an operation on many
// rows sends one hint, not one per row); the views look at what changed and which record,
// and reload only what they show of it.
#pragma once

namespace lumo {

class Record;

enum class ChangeKind {
    Everything,     // reload whatever is shown (a file was read, many kinds of data changed)
    Calculated,     // amounts and quantities were recomputed; no record was added or removed
    RecordChanged,  // fields of `record` changed
    RecordAdded,    // `record` was added to `container`
    RecordRemoved,  // `record` is being removed from `container`: it must no longer be shown
                    // or pointed at; the record is still alive while the hint is delivered.
                    // No `record`: every record of `container` is being removed
    RecordsMoved,   // the order of `container` changed; every record in it is still alive
    GridLayout,     // the column layout of grid `gridId` (1 to 20) changed
    Notes,          // the budget's notes changed
};

struct ChangeHint {
    ChangeKind kind = ChangeKind::Everything;
    const Record* record = nullptr;  // the record concerned, when there is one
    const void* container = nullptr; // the array (an ObjArray or a record's member array)
    int gridId = 0;                  // for GridLayout

    static ChangeHint everything() { return {}; }
    static ChangeHint calculated() { return {ChangeKind::Calculated}; }
    static ChangeHint changed(const Record* r) { return {ChangeKind::RecordChanged, r}; }
    static ChangeHint added(const Record* r, const void* in) { return {ChangeKind::RecordAdded, r, in}; }
    static ChangeHint removed(const Record* r, const void* from) {
        return {ChangeKind::RecordRemoved, r, from};
    }
    static ChangeHint moved(const void* in) { return {ChangeKind::RecordsMoved, nullptr, in}; }
    static ChangeHint layout(int grid) { return {ChangeKind::GridLayout, nullptr, nullptr, grid}; }
    static ChangeHint notes() { return {ChangeKind::Notes}; }

    // Whether the hint concerns `r` directly (a change, addition or removal of that record).
    bool concerns(const Record* r) const { return r && record == r; }
};

}  // namespace lumo
