// Whole-yuan amounts: stored as 4-byte ints (the file formats), added up in 64 bits.
#pragma once

#include <climits>
#include <stdexcept>
#include <string>

#include "model/Text.h"

namespace lumo {

// A total that does not fit the stored 4-byte field. The caller reports it; the field is
// never written with a wrapped value. `what` names the amount for the estimator, such as
// "单位工程“基础”的DERG".
class AmountOverflow : public std::runtime_error {
public:
    AmountOverflow(std::string what, long long total)
        : std::runtime_error(printableText(what) + "为" + std::to_string(total) + "，超出了可以保存的范围。"),
          total_(total) {}
    long long total() const { return total_; }

private:
    long long total_;
};

// The total as a stored amount; throws AmountOverflow when it does not fit an int.
inline int storedAmount(long long total, const std::string& what) {
    if (total > INT_MAX || total < INT_MIN) throw AmountOverflow(what, total);
    return static_cast<int>(total);
}

}  // namespace lumo
