#include "model/Numbers.h"
#include "model/NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <system_error>

namespace lumo {

namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True when `value` lies exactly halfway between two neighbours at `decimals` digits.
// Such a value is M * 2^e with M odd; multiplied by 2 * 10^d = 2^(d+1) * 5^d it is an odd
// integer exactly when e == -(d+1).
bool isExactHalf(double value, int decimals) {
    if (value == 0.0) return false;
    int exp = 0;
    double mant = std::frexp(std::fabs(value), &exp);       // value = mant * 2^exp, mant in [0.5, 1)
    auto m = static_cast<std::uint64_t>(std::ldexp(mant, 53));  // exact: 53-bit integer
    exp -= 53;
    if (m == 0) return false;
    while ((m & 1u) == 0) {
        m >>= 1;
        ++exp;
    }
    return exp == -(decimals + 1);
}

// Adds one unit in the last place to the digits of a non-negative decimal text.
void incrementMagnitude(std::string& digits, std::size_t begin) {
    for (std::size_t i = digits.size(); i-- > begin;) {
        if (digits[i] == '.') continue;
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin() + static_cast<std::ptrdiff_t>(begin), '1');
}

std::string nonFinite(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

}  // namespace

std::string formatFixed(double value, int decimals) {
    if (!std::isfinite(value)) return nonFinite(value);
    if (decimals < 0) decimals = 0;
    if (decimals > 340) decimals = 340;
    // 309 integer digits, a sign, a point and the decimals.
    char buf[700];
    if (!isExactHalf(value, decimals)) {
        auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
        return std::string(buf, r.ptr);
    }
    // An exact half: its text with one more digit is exact and ends in 5. Drop the 5 and
    // round the magnitude up.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals + 1);
    std::string text(buf, r.ptr - 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    incrementMagnitude(text, text[0] == '-' ? 1 : 0);
    return text;
}

std::string formatInt(long long value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string formatShortest(double value) {
    if (!std::isfinite(value)) return nonFinite(value);
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

bool parseDigits(std::string_view text, unsigned long long& value) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;  // no sign, no space
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

long long parseInt64(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate as a negative number so that the most negative value fits.
    constexpr long long lowest = std::numeric_limits<long long>::min();
    long long acc = 0;
    bool overflow = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        int d = text[i] - '0';
        if (!overflow) {
            if (acc < (lowest + d) / 10) overflow = true;
            else acc = acc * 10 - d;
        }
    }
    if (overflow) return negative ? lowest : std::numeric_limits<long long>::max();
    if (negative) return acc;
    return acc == lowest ? std::numeric_limits<long long>::max() : -acc;
}

int parseInt(std::string_view text) {
    long long v = parseInt64(text);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double parseDouble(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::size_t start = i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return negative ? -0.0 : 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    std::string_view number = text.substr(start, i - start);
    double value = 0.0;
    auto r = std::from_chars(number.data(), number.data() + number.size(), value,
                             std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: let the C library decide which, in the
        // C locale so that the point is always the decimal separator.
        static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        std::string copy(number);
        value = strtod_l(copy.c_str(), nullptr, cLocale);
    }
    return negative ? -value : value;
}

// roundToInt64 beyond 2^52 (where every double is whole), and for infinity and NaN.
long long roundToInt64Beyond(double value) {
    // "inf" and "nan" read back as 0, as atoi reads them.
    if (!std::isfinite(value)) return 0;
    double r = std::round(value);  // halves away from zero, on the exact binary value
    if (r >= 9.2233720368547758e18) return std::numeric_limits<long long>::max();
    if (r <= -9.2233720368547758e18) return std::numeric_limits<long long>::min();
    return static_cast<long long>(r);
}

int roundToInt(double value) {
    long long v = roundToInt64(value);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double roundTo(double value, int decimals) {
    // The text holds n / 10^d, n the exact value times 10^d rounded to a whole number (halves
    // away from zero), and reading it back gives the double nearest to n / 10^d. Where n and
    // 10^d are exact doubles, so is n, and a correctly rounded division gives that double
    // without the text. Formula intermediates take this path millions of times a calculation,
    // each step waiting on the one before, so the path is kept short.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (decimals >= 0 && decimals <= 22) {
        const double scale = kPowers[decimals];
        const double p = value * scale;  // rounded; the exact product is p plus a small error
        if (std::fabs(p) < 0x1p51) {     // false for NaN and infinity too
            // The whole number nearest to p (adding and taking away 1.5 * 2^52 leaves no
            // fraction), and p's distance from it, both exact. As p and every half are
            // multiples of p's last place, the exact product lies on p's side of each half,
            // unless p is a half itself: then the product's rounding error, exactly, decides,
            // and an exact half goes away from zero.
            constexpr double kShift = 0x1.8p52;
            double n = (p + kShift) - kShift;
            const double fraction = p - n;
            if (fraction == 0.5 || fraction == -0.5) {
                const double error = std::fma(value, scale, -p);
                const double above = fraction > 0 ? n + 1 : n;  // the whole numbers around p
                const double below = above - 1;
                n = error > 0 ? above : error < 0 ? below : p > 0 ? above : below;
            }
            // "-0.000000" reads back as -0.
            if (n == 0) return std::copysign(0.0, value);
            return n / scale;
        }
    }
    return parseDouble(formatFixed(value, decimals));
}

bool startsWithNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    auto digit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    return digit(i) || (i < text.size() && text[i] == '.' && digit(i + 1));
}

std::optional<double> parseTypedNumber(std::string_view text) {
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < text.size() && isSpace(text[i])) ++i;
    };
    auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        return i - from;
    };
    skipSpace();
    std::string number;  // the text without its group commas, as atof reads it
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    std::size_t from = i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == ',') {
        // Groups: one to three digits, then only groups of exactly three.
        if (mantissa == 0 || mantissa > 3) return std::nullopt;
        number.append(text.substr(from, i - from));
        while (i < text.size() && text[i] == ',') {
            ++i;
            from = i;
            if (digits() != 3) return std::nullopt;
            number.append(text.substr(from, 3));
            mantissa += 3;
        }
        from = i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return std::nullopt;
    }
    number.append(text.substr(from, i - from));
    skipSpace();
    if (i != text.size()) return std::nullopt;
    return parseDouble(number);
}

bool isNumberText(std::string_view text) {
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < text.size() && isSpace(text[i])) ++i;
    };
    auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    skipSpace();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    skipSpace();
    return i == text.size();
}

namespace {

locale_t classicLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

}  // namespace

ClassicNumbersScope::ClassicNumbersScope() : previous_(uselocale(classicLocale())) {}

ClassicNumbersScope::~ClassicNumbersScope() { uselocale(static_cast<locale_t>(previous_)); }

}  // namespace lumo
