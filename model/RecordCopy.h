// Copies of object arrays slot by slot. Arrays come from files and drops, so a slot may hold
// a null or a record of another (older) class; a copy keeps every slot where it was, because
// other arrays run index for index with it (a table's rows and its columns' quantities, a
// tower type's guy-wire uses and the list's guy-wire types).
#pragma once

#include <memory>

#include "model/Record.h"

namespace lumo {

// A deep copy of a record of any class, made through its own serialisation; null for null.
std::unique_ptr<Record> cloneRecord(const Record* record);

// Appends to `to` a copy of every slot of `from`: elements of class T through
// `copy(const T&)` (returning std::unique_ptr<T>), other records through cloneRecord, nulls
// as nulls.
template <class T, class Copy>
void copySlots(ObjArray<T>& to, const ObjArray<T>& from, Copy&& copy) {
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (const T* element = from.at(i)) to.add(copy(*element));
        else to.addRaw(cloneRecord(from.raw(i)));
    }
}

}  // namespace lumo
