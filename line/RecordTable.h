// The common part of the tables whose rows are records of one object array of the document
// (the towers, the earthwork rows, the transport rows, a tower's foundations, ...): the rows
// for the grid and the row commands for the row engine. A table says where its array is
// (none while the owning record is missing), what a new record and a copy are, and answers
// its own cells.
#pragma once

#include <memory>

#include "line/GridTable.h"
#include "line/RowEngine.h"
#include "model/RecordCopy.h"
#include "model/VordDoc.h"

namespace lumo::line {

template <class T>
class RecordTable : public GridTable, public RowList {
public:
    explicit RecordTable(CVordDoc& document) : doc_(document) {}

    bool available() const override { return records() != nullptr; }
    int rowCount() const override {
        const ObjArray<T>* a = records();
        return a ? a->count() : 0;
    }
    // The record of a row; null outside the rows, without the owning record, and for an
    // empty or older slot from a file (whose cells show nothing and take no edit).
    T* recordAt(int row) const {
        const ObjArray<T>* a = records();
        return a ? a->at(row) : nullptr;
    }

    void insertNewRow(int index) override {
        if (ObjArray<T>* a = records()) a->insert(static_cast<std::size_t>(std::max(index, 0)), makeRecord());
    }
    void insertCopyRow(int source) override {
        ObjArray<T>* a = records();
        if (!a || source < 0 || source >= a->count()) return;
        auto& elements = a->elements();
        std::unique_ptr<Record> copy;
        if (const T* record = a->at(source)) copy = copyRecord(*record);
        else copy = cloneRecord(a->raw(static_cast<std::size_t>(source)));
        elements.insert(elements.begin() + source + 1, std::move(copy));
    }
    // Deletions and moves go through the document, which clears every current pointer into
    // a deleted record and tells the views through `hints`.
    void removeRow(int index) override {
        if (ObjArray<T>* a = records()) doc_.DeleteRecord(*a, index, hints);
    }
    void removeAllRows() override {
        if (ObjArray<T>* a = records()) doc_.DeleteAllRecords(*a, hints);
    }
    void moveRow(int from, int to) override {
        if (ObjArray<T>* a = records()) doc_.MoveRecord(*a, from, to, hints);
    }

    CVordDoc& document() const { return doc_; }

    // Where the document's change hints of this table's deletions and moves go (the form's
    // views); none by default.
    CVordDoc::HintSink hints;

protected:
    // The array of the rows; null while the record that owns them is missing.
    virtual ObjArray<T>* records() const = 0;
    virtual std::unique_ptr<T> makeRecord() const { return std::make_unique<T>(); }
    virtual std::unique_ptr<T> copyRecord(const T& source) const { return std::make_unique<T>(&source); }

    // Marks the document modified when an edit was stored, and passes the outcome on.
    EditOutcome marked(EditOutcome outcome) const {
        if (outcome.isStored()) doc_.SetModifiedFlag();
        return outcome;
    }
    bool markedToggle(int& flag) const {
        flag = flag ? 0 : 1;
        doc_.SetModifiedFlag();
        return true;
    }

    CVordDoc& doc_;
};

}  // namespace lumo::line
