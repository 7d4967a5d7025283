// The rows a budget takes from a library. A norm library and an installed-material library
// are budget documents whose norm rows are the library's norms or materials; a row applied to
// a budget is always a new copy with an id of the budget's own, so a library row is never
// shared with a budget and two applications of one row stay apart.
#pragma once

#include <memory>

namespace lumo {

class CVordDoc;
class Zc;
class de;

// A norm: every field and consumption line of the library row, a fresh id from the budget's
// counter.
std::unique_ptr<de> NormFromLibrary(CVordDoc& budget, const de& libraryRow);

// A material applied as a norm row: as NormFromLibrary, in the category 装材 (2), or 设备 (3)
// for equipment (a negative transport class), which takes its equipment name when it has no
// name of its own.
std::unique_ptr<de> NormFromLibraryMaterial(CVordDoc& budget, const de& libraryRow);

// A material applied to a list of installed materials: code, name, unit, prices, loss,
// transport class and unit weight of the library row; the defaults for the rest.
std::unique_ptr<Zc> MaterialFromLibrary(const de& libraryRow);

}  // namespace lumo
