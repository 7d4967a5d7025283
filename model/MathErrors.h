// Checked calls of the math library for the two formula evaluators.
//
// A failing call (an argument outside the function's domain, a pole, a result too large or
// too small for a double) never hands NaN or infinity to a formula: it returns a fixed
// replacement (9999999.0, the evaluators' failed value, or 0.0 for an underflow) and leaves
// a code and a message in the math error record of the calling thread. The evaluators clear
// the record before each call whose failure they report and read it afterwards, so a
// failure in one formula, one evaluator or one thread never surfaces as the failure of
// another.
#pragma once

#include <string>

namespace lumo {

enum MathErrorCode : int {
    kMathNoError = 0,
    kMathDomain = 1,        // replaced by 9999999.0
    kMathSingularity = 2,   // replaced by 9999999.0
    kMathOverflow = 3,      // replaced by 9999999.0
    kMathUnderflow = 4,     // replaced by 0.0
    kMathTotalLoss = 5,     // replaced by 0.0 (glibc computes every finite argument: unused)
    kMathPartialLoss = 6,   // replaced by 0.0 (unused, as above)
};

// What the last failing call of a thread reported: the code and the message, which for
// pow, tan, asin and acos starts with the function's own prefix ("arcsine function
// exception.Argument domain error.").
struct MathErrorRecord {
    int code = kMathNoError;
    std::string message;
};

// The record of the calling thread.
MathErrorRecord& threadMathErrors();
void clearMathErrors();

// "Argument domain error." and the other texts of the codes above; "" for kMathNoError.
const char* mathErrorText(int code);

// The library functions with the replacement above. Results that are exact in C (exp of
// -infinity is 0) are not errors; every result that would be infinite or NaN is.
namespace checked {
double pow(double x, double y);
double sqrt(double x);
double log(double x);
double exp(double x);
double sin(double x);
double cos(double x);
double tan(double x);
double asin(double x);
double acos(double x);
double atan(double x);
}  // namespace checked

}  // namespace lumo
