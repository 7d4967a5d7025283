// Every record class the archives may hold, for the registry.
#pragma once

#include <vector>

#include "model/Record.h"

namespace lumo {

// The run-time class information of every record class, in one list (RecordClasses.cpp).
const std::vector<const RecordClass*>& recordClassTable();

namespace RecordRegistry {
// Registers a class that only a test defines.
void addForTesting(const RecordClass* cls);
}  // namespace RecordRegistry

}  // namespace lumo
