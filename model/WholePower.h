// A square or a cube by multiplication, where it is the very double that std::pow gives.
//
// The formula evaluators compute x^y with std::pow, and a stored amount must not change by a
// bit: x*x rounds once and is not always pow's result, x*x*x rounds twice and often is not.
// glibc's pow is within 0.54 units in the last place (ulp) of the exact power, so where the
// exact square or cube lies within 0.45 ulp of a double, no other double is near enough for
// pow to return it (0.45 + 0.54 < 1), and pow returns that double. The power is made exactly
// as a sum of two doubles (two-product), which shows that distance; where the power lies
// nearer a half-way point, or outside the range where the products are exact, the caller
// uses std::pow itself.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace lumo {

namespace whole_power_detail {

// a * b = high + low exactly, for products whose parts stay normal: by a fused multiply-add
// where the machine has one (and the compiler may fuse products with sums), else by
// Dekker's splitting of each factor into halves whose products are exact.
inline void twoProduct(double a, double b, double& high, double& low) {
    high = a * b;
#if defined(FP_FAST_FMA)
    low = std::fma(a, b, -high);
#else
    constexpr double split = 134217729.0;  // 2^27 + 1
    const double ca = split * a, cb = split * b;
    const double aHigh = ca - (ca - a), aLow = a - aHigh;
    const double bHigh = cb - (cb - b), bLow = b - bHigh;
    low = ((aHigh * bHigh - high) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
#endif
}

// The distance from a positive normal double to its neighbour below (`below`) or above: one
// unit in its last place, but half of one below a power of two.
inline double spacing(double x, bool below) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const bool powerOfTwo = (bits & 0x000FFFFFFFFFFFFFu) == 0;
    bits &= 0x7FF0000000000000u;  // 2^exponent
    double power;
    std::memcpy(&power, &bits, sizeof power);
    return power * (below && powerOfTwo ? 0x1p-53 : 0x1p-52);
}

}  // namespace whole_power_detail

// Sets `result` to std::pow(x, y) and returns true where y is 2 or 3, x is positive and the
// power lies in [2^-900, 2^900], and the power by multiplication is proven to be pow's;
// returns false, leaving `result` alone, where the caller must call std::pow.
inline bool wholePower(double x, double y, double& result) {
    using namespace whole_power_detail;
    if (!(y == 2.0 || y == 3.0) || !(x >= 0x1p-300 && x <= 0x1p300)) return false;
    double high, low;
    twoProduct(x, x, high, low);  // x^2 = high + low
    if (y == 3.0) {
        // x^3 = high*x + low*x; high*x = h3 + l3 exactly, low*x is tiny beside it and rounds
        // by a part in 2^53 of itself.
        double h3, l3;
        twoProduct(high, x, h3, l3);
        low = l3 + low * x;
        high = h3;
    }
    // The double nearest to high + low, and how far the power lies from it (high - nearest is
    // exact: they are at most a few units apart), in units of the spacing on that side.
    const double nearest = high + low;
    const double off = (high - nearest) + low;
    if (!(std::fabs(off) <= 0.45 * spacing(nearest, off < 0))) return false;
    result = nearest;
    return true;
}

}  // namespace lumo
