/*
 * Wraps the math functions so that a formula gets a finite number and the failure is kept aside.
 * Each function rejects bad arguments first, calls the library, and where the result can still go
 * wrong passes it through `ranged`; failures of both kinds end in `fail`, which fills the thread's
 * record. A successful call leaves the record untouched, so an old failure stays there until
 * clearMathErrors.
 */
#include "model/MathErrors.h"

#include <cmath>

namespace lumo {

namespace {

// An ordinary finite number that a formula may also reach by itself, so the record's code, not
// this value, tells a failure.
constexpr double kFailedValue = 9999999.0;

thread_local MathErrorRecord t_record;

// Records the failure and returns the value that stands in for the function's result.
double fail(int code, const char* prefix) {
    t_record.code = code;
    t_record.message = prefix;
    t_record.message += mathErrorText(code);
    // Relies on the order of the codes: 1 to 3 give the failed value, 4 and above give 0.
    return code >= kMathUnderflow ? 0.0 : kFailedValue;
}

// A result the library could compute, checked for the range errors.
double ranged(double result, const char* prefix) {
    if (std::isnan(result)) return fail(kMathDomain, prefix);
    // An infinite argument ends here too: exp of +infinity is reported as an overflow.
    if (std::isinf(result)) return fail(kMathOverflow, prefix);
    return result;
}

// Empty rather than null, because `fail` assigns it to a std::string.
constexpr const char* kNoPrefix = "";

}  // namespace

MathErrorRecord& threadMathErrors() { return t_record; }

void clearMathErrors() {
    t_record.code = kMathNoError;
    t_record.message.clear();
}

const char* mathErrorText(int code) {
    switch (code) {
    case kMathDomain: return "Argument domain error.";
    case kMathSingularity: return "Argument singularity.";
    case kMathOverflow: return "Overflow range error.";
    case kMathUnderflow: return "Underflow range error.";
    case kMathTotalLoss: return "Total loss of precision.";
    case kMathPartialLoss: return "Partial loss of precision.";
    default: return "";
    }
}

namespace checked {

double pow(double x, double y) {
    constexpr const char* prefix = "power function exception.";
    // Needed because std::pow gives 1 for a NaN to the power 0 and for 1 to the power NaN.
    if (std::isnan(x) || std::isnan(y)) return fail(kMathDomain, prefix);
    // A negative base has a real power only for a whole exponent.
    if (x < 0 && std::isfinite(y) && y != std::trunc(y)) return fail(kMathDomain, prefix);
    // The library would return infinity, which `ranged` would report as an overflow instead.
    if (x == 0 && y < 0) return fail(kMathSingularity, prefix);
    double r = std::pow(x, y);
    // 10 to the power -400 is an underflow; 2 to the power -infinity is exactly 0 and passes.
    if (r == 0 && x != 0 && std::isfinite(x) && std::isfinite(y)) return fail(kMathUnderflow, prefix);
    return ranged(r, prefix);
}

double sqrt(double x) {
    if (std::isnan(x) || x < 0) return fail(kMathDomain, kNoPrefix);
    return ranged(std::sqrt(x), kNoPrefix);
}

double log(double x) {
    if (std::isnan(x) || x < 0) return fail(kMathDomain, kNoPrefix);
    if (x == 0) return fail(kMathSingularity, kNoPrefix);
    return ranged(std::log(x), kNoPrefix);
}

double exp(double x) {
    if (std::isnan(x)) return fail(kMathDomain, kNoPrefix);
    double r = std::exp(x);
    if (r == 0 && std::isfinite(x)) return fail(kMathUnderflow, kNoPrefix);
    return ranged(r, kNoPrefix);
}

double sin(double x) {
    if (!std::isfinite(x)) return fail(kMathDomain, kNoPrefix);
    return std::sin(x);
}

double cos(double x) {
    if (!std::isfinite(x)) return fail(kMathDomain, kNoPrefix);
    return std::cos(x);
}

double tan(double x) {
    constexpr const char* prefix = "tangent function exception.";
    if (!std::isfinite(x)) return fail(kMathDomain, prefix);
    // No double is exactly a pole: at the double nearest pi/2 the result is about 1.6e16 and
    // passes.
    return ranged(std::tan(x), prefix);
}

double asin(double x) {
    constexpr const char* prefix = "arcsine function exception.";
    // There is no tolerance: an argument that rounding has pushed just above 1 fails.
    if (std::isnan(x) || x < -1 || x > 1) return fail(kMathDomain, prefix);
    return std::asin(x);
}

double acos(double x) {
    constexpr const char* prefix = "arccosine function exception.";
    if (std::isnan(x) || x < -1 || x > 1) return fail(kMathDomain, prefix);
    return std::acos(x);
}

double atan(double x) {
    // Infinity is allowed here, since its arctangent is a finite pi/2.
    if (std::isnan(x)) return fail(kMathDomain, kNoPrefix);
    return std::atan(x);
}

}  // namespace checked

}  // namespace lumo
