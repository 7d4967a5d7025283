// The one place where the model turns numbers into text and text into numbers.
//
// Every amount, quantity and formula intermediate that the budget writes as text goes
// through here, so the results do not depend on the process locale (Qt sets it from the
// environment, which would turn "2.5" into "2,5" under de_DE) and exact halves always
// round away from zero, as the stored whole-yuan amounts expect.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumo {

// "%.Nf": fixed notation with `decimals` digits after the point. The exact binary value is
// rounded to nearest; an exact half goes away from zero (2.5 -> "3", -2.5 -> "-3",
// 0.0625 at 3 decimals -> "0.063"). Infinity and NaN come out as "inf", "-inf", "nan".
std::string formatFixed(double value, int decimals);

// "%.0f", "%.3f", "%.5f" and "%f", the forms the budget uses.
inline std::string formatWhole(double value) { return formatFixed(value, 0); }
inline std::string formatQuantity(double value) { return formatFixed(value, 3); }
inline std::string formatRate(double value) { return formatFixed(value, 5); }
inline std::string formatDefault(double value) { return formatFixed(value, 6); }

// "%d".
std::string formatInt(long long value);

// The shortest text that reads back as the same double (for JSON and diagnostics).
std::string formatShortest(double value);

// atoi: skips leading white space, reads an optional sign and the leading decimal digits;
// anything else ends the number, and text without digits reads as 0. A value outside the
// range of int is clamped to the nearest bound.
int parseInt(std::string_view text);
long long parseInt64(std::string_view text);

// A count or a number the system gives (a process number, clock ticks) written as a whole text
// of decimal digits: false for an empty text, anything but digits, or a value beyond the type.
bool parseDigits(std::string_view text, unsigned long long& value);

// atof: skips leading white space and reads the leading decimal number (sign, digits, an
// optional point with digits, an optional exponent); text that is not a number reads as 0.
// Too large a magnitude gives +-infinity, too small a one 0.
double parseDouble(std::string_view text);

// True when atof would read a number from the start of the text: after leading white
// space, an optional sign and then a digit, or a point followed by a digit. The windows use
// it to refuse a text that is no number at all (which parseDouble would read as 0).
bool startsWithNumber(std::string_view text);

// A number as a person types or pastes it into a number field: the whole text, blanks around
// it allowed, is one decimal number (an optional sign, digits with an optional point and
// fraction, an optional exponent), whose digits before the point may be grouped by commas in
// threes as spreadsheets copy them ("1,234.5" is 1234.5). Anything else is no number and gives
// none: "", "abc", "12abc", "1,5", "1,23,4", "1.2.3"; never the number a leading part makes.
// A magnitude beyond a double gives +-infinity, for the caller to refuse as too large.
std::optional<double> parseTypedNumber(std::string_view text);

// The whole-yuan rounding of the budget: the value written with "%.0f" and read back with
// atoi. Halves go away from zero; the result is clamped to the range of int as atoi does.
int roundToInt(double value);

// The same rounding without the int clamp, for sums that are checked before they are
// stored. Values beyond the range of long long are clamped.
long long roundToInt64Beyond(double value);
inline long long roundToInt64(double value) {
    if (std::fabs(value) < 0x1p52) {
        // The fraction is exact below 2^52; halves go away from zero. Every amount of a
        // budget is rounded here, several times each calculation.
        auto whole = static_cast<long long>(value);
        const double fraction = value - static_cast<double>(whole);
        if (fraction >= 0.5) ++whole;
        else if (fraction <= -0.5) --whole;
        return whole;
    }
    return roundToInt64Beyond(value);
}

// A value formatted with `decimals` and read back: what storing "%.3f" text and reading
// it with atof gives.
double roundTo(double value, int decimals);

// While it lives, the calling thread formats and reads numbers in the C locale. A library
// that writes numbers into a file with the C library's own functions (the spreadsheet
// writer) runs inside one, so that the decimal comma of the person's locale never reaches
// a file; the rest of the program and other threads keep their locale.
class ClassicNumbersScope {
public:
    ClassicNumbersScope();
    ~ClassicNumbersScope();
    ClassicNumbersScope(const ClassicNumbersScope&) = delete;
    ClassicNumbersScope& operator=(const ClassicNumbersScope&) = delete;

private:
    void* previous_;  // the thread's locale before (a locale_t)
};

}  // namespace lumo
