/*
 * Calls the checked math functions with failing and valid arguments and compares the returned
 * value with the error record of the calling thread. A failed call returns a replacement value
 * instead of NaN or infinity and leaves a code and message in that record, which callers clear
 * beforehand.
 */
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "model/MathErrors.h"

namespace lumo {
namespace {

struct Case {
    double (*call)();
    double value;
    int code;
    const char* message;
};

// Domain, singularity and overflow errors give 9999999, underflow gives 0. Only the pow, asin and
// acos messages name the function. A negative base is valid with a whole exponent, as in the -8
// case, but not with 0.5.
const Case kCases[] = {
    {[] { return checked::sqrt(-1); }, 9999999.0, kMathDomain, "Argument domain error."},
    {[] { return checked::log(0); }, 9999999.0, kMathSingularity, "Argument singularity."},
    {[] { return checked::exp(1000); }, 9999999.0, kMathOverflow, "Overflow range error."},
    {[] { return checked::exp(-1000); }, 0.0, kMathUnderflow, "Underflow range error."},
    {[] { return checked::pow(-8, 0.5); }, 9999999.0, kMathDomain,
     "power function exception.Argument domain error."},
    {[] { return checked::pow(0, -1); }, 9999999.0, kMathSingularity,
     "power function exception.Argument singularity."},
    {[] { return checked::asin(2); }, 9999999.0, kMathDomain, "arcsine function exception.Argument domain error."},
    {[] { return checked::acos(-2); }, 9999999.0, kMathDomain,
     "arccosine function exception.Argument domain error."},
    {[] { return checked::pow(-2, 3); }, -8.0, kMathNoError, ""},
    {[] { return checked::exp(0); }, 1.0, kMathNoError, ""},
};

TEST(MathErrorsTest, ReplacesFailedResultsAndRecordsTheError) {
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        // Without this, an error from the previous case could be taken for this one's.
        clearMathErrors();
        EXPECT_EQ(c.call(), c.value) << i;
        EXPECT_EQ(threadMathErrors().code, c.code) << i;
        EXPECT_EQ(threadMathErrors().message, c.message) << i;
    }
}

// The budget-generation worker evaluates formulas while the window thread waits: neither
// sees the other's errors.
TEST(MathErrorsTest, EachThreadHasItsOwnRecord) {
    clearMathErrors();
    // No code is expected to be -1, so the value shows whether the worker stored its result; it is
    // read only after join.
    int workerCode = -1;
    std::thread worker([&] {
        checked::sqrt(-1);
        workerCode = threadMathErrors().code;
    });
    worker.join();
    EXPECT_EQ(workerCode, kMathDomain);
    EXPECT_EQ(threadMathErrors().code, kMathNoError);
}

}  // namespace
}  // namespace lumo
