// A fee of a schedule for the calculation's tests: its code, formula, installation rate and
// earthwork rate (percent).
#pragma once

#include <memory>

#include "model/FeeRecords.h"

namespace lumo::testing {

inline std::unique_ptr<qf> fee(const char* bm, const char* gs, double azfl, double tsfl = 0) {
    auto f = std::make_unique<qf>();
    f->bm = bm;
    f->gs = gs;
    f->azfl = azfl;
    f->tsfl = tsfl;
    return f;
}

}  // namespace lumo::testing
