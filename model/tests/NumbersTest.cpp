#include <clocale>
#include <cmath>
#include <cstring>
#include <random>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "model/NumberText.h"
#include "model/Numbers.h"

namespace lumo {
namespace {

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

const FixedCase kFixedCases[] = {
    {2.5, 0, "3"},         {-2.5, 0, "-3"},       {0.5, 0, "1"},          {-0.5, 0, "-1"},
    {1.5, 0, "2"},         {3.5, 0, "4"},         {0.49999999999999994, 0, "0"},
    {0.0625, 3, "0.063"},  {-0.0625, 3, "-0.063"}, {0.125, 2, "0.13"},    {1.0 / 3, 6, "0.333333"},
    {2.675, 2, "2.67"},    // the double below 2.675 is not a half: it rounds down
    {9.5, 0, "10"},        {99.95, 1, "100.0"},   {0.0, 3, "0.000"},     {-0.0, 0, "-0"},
    {-0.4, 0, "-0"},       {123456789.0, 0, "123456789"},               {1e20, 0, "100000000000000000000"},
    {12.3456, 5, "12.34560"}, {0.000005, 5, "0.00001"}, {1.0, 0, "1"},
};

TEST(NumbersTest, FormatsFixedWithHalvesAwayFromZero) {
    for (const auto& c : kFixedCases)
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value << " at " << c.decimals;
    EXPECT_EQ(formatDefault(1.0 / 3 * 3), "1.000000");
    EXPECT_EQ(formatWhole(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(formatWhole(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(formatWhole(std::nan("")), "nan");
}

struct IntCase {
    const char* text;
    int value;
};

TEST(NumbersTest, ParsesLeadingIntegerLikeAtoi) {
    const IntCase cases[] = {
        {"42", 42},       {"  -17abc", -17}, {"+8", 8},          {"\t\n 5", 5},  {"abc", 0},   {"", 0},
        {"3.9", 3},       {"- 4", 0},        {"2147483647", 2147483647},        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},   {"0x10", 0},        {"007", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(parseInt(c.text), c.value) << '"' << c.text << '"';
}

struct DoubleCase {
    const char* text;
    double value;
};

// Process numbers and clock ticks read from files: the whole text is digits and fits, or it
// is not such a number.
TEST(NumbersTest, ParsesDigitsOnlyAsAWholeText) {
    const struct {
        const char* text;
        bool read;
        unsigned long long value;
    } cases[] = {
        {"0", true, 0},
        {"4242", true, 4242},
        {"18446744073709551615", true, 18446744073709551615ull},
        {"18446744073709551616", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"-1", false, 0},
        {"+1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"12a", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        unsigned long long value = 0;
        EXPECT_EQ(parseDigits(c.text, value), c.read);
        if (c.read) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(NumbersTest, ParsesLeadingNumberLikeAtof) {
    const DoubleCase cases[] = {
        {"2.5", 2.5},   {".5", 0.5},    {"5.", 5.0},      {"-1.25e2x", -125.0}, {"1e", 1.0},  {"1e+", 1.0},
        {"  +3", 3.0},  {"abc", 0.0},   {"", 0.0},        {"1,5", 1.0},         {"1.2.3", 1.2}, {"1E3", 1000.0},
        {"0.1", 0.1},   {"-.", 0.0},    {"12abc", 12.0},
    };
    for (const auto& c : cases) EXPECT_EQ(parseDouble(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(parseDouble("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(parseDouble("-1e999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(parseDouble("1e-999"), 0.0);
}

TEST(NumbersTest, TellsWhetherATextStartsWithANumber) {
    for (const char* yes : {"0", " 12", "-3", "+.5", "1.2.3", "35kV", "\t7"})
        EXPECT_TRUE(startsWithNumber(yes)) << '"' << yes << '"';
    for (const char* no : {"", " ", "abc", "-", "+", ".", "-.", ".e5", "e5", "inf", "nan", "kV35"})
        EXPECT_FALSE(startsWithNumber(no)) << '"' << no << '"';
}

TEST(NumbersTest, TellsWhetherATextIsOneNumber) {
    for (const char* yes : {"0", " 12 ", "-3", "+.5", "5.", "1230.000", "-0.000", "1e5", "2.5E-3", "\t7\n"})
        EXPECT_TRUE(isNumberText(yes)) << '"' << yes << '"';
    for (const char* no : {"", " ", "-", ".", "1.2.3", "35kV", "12a", "1e", "1e+", "e5", "inf", "nan", "1 2", "…0.000"})
        EXPECT_FALSE(isNumberText(no)) << '"' << no << '"';
}

// What a person types or pastes into a number field: the whole text is the number, with
// digits grouped by commas as spreadsheets copy them, or it is none at all.
TEST(NumbersTest, ReadsATypedNumberWholeOrNotAtAll) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1,234.5", 1234.5},     {"1,234.00", 1234.0},    {" -12,345,678.25 ", -12345678.25}, {"+1,000", 1000.0},
        {"999,999", 999999.0},   {"1,234e2", 123400.0},   {"12", 12.0},     {".5", 0.5},   {"5.", 5.0},
        {"2.5E-3", 0.0025},      {"\t7\n", 7.0},        {"0012", 12.0},
        {"1,5", std::nullopt},   {"12abc", std::nullopt}, {"1,23,4", std::nullopt},  {"1,2345", std::nullopt},
        {"1234,567", std::nullopt}, {",123", std::nullopt}, {"1,", std::nullopt},    {"1,,234", std::nullopt},
        {"1.234,5", std::nullopt},  {"1,234.5,6", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
        {" ", std::nullopt},     {"-", std::nullopt},     {".", std::nullopt},     {"1.2.3", std::nullopt},
        {"1e", std::nullopt},    {"1 2", std::nullopt},   {"1 234", std::nullopt}, {"inf", std::nullopt},
        {"0x10", std::nullopt},  {"1,234 5", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseTypedNumber(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(parseTypedNumber("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(parseTypedNumber("-1,000e999"), -std::numeric_limits<double>::infinity());
}

TEST(NumbersTest, WholeYuanRoundingMatchesFormatThenAtoi) {
    for (double v : {2.5, -2.5, 0.5, 1234.49, -1234.5, 1e12, -1e12, 0.0})
        EXPECT_EQ(roundToInt(v), parseInt(formatWhole(v))) << v;
    EXPECT_EQ(roundToInt64(3e9), 3000000000LL);
    EXPECT_EQ(roundToInt(std::numeric_limits<double>::infinity()), 0);  // "inf" reads as 0
    EXPECT_DOUBLE_EQ(roundTo(1.23456, 3), 1.235);
}

// roundTo and roundToInt64 compute without text where they can; they must give, bit for
// bit, what writing the text and reading it back gives: exact halves (odd multiples of 2^-(d+1)), the doubles on
// either side of them, values whose product with 10^d rounds onto a half, zeros of either
// sign, the largest magnitudes the shortcut takes and beyond, and random values.
TEST(NumbersTest, RoundToGivesWhatTheTextGivesBitForBit) {
    auto check = [](double v, int d) {
        const double want = parseDouble(formatFixed(v, d));
        const double got = roundTo(v, d);
        EXPECT_TRUE(std::memcmp(&want, &got, sizeof want) == 0)
            << formatShortest(v) << " at " << d << ": " << formatShortest(got) << " instead of " << formatShortest(want);
        if (d == 0) {
            EXPECT_EQ(roundToInt64(v), parseInt64(formatWhole(v))) << formatShortest(v);
        }
    };
    const double inf = std::numeric_limits<double>::infinity();
    for (int d : {0, 1, 2, 3, 5, 6, 9, 15, 22, 23}) {
        for (double v : {0.0, -0.0, 1e-300, -1e-300, 0.5, -0.5, 4503599627370495.5, 4.5e15, -4.5e15, 1e300, inf, -inf,
                         std::numeric_limits<double>::quiet_NaN(), 2.675, 1.0 / 3, -2.0 / 3, 9999999.0}) {
            check(v, d);
        }
        // Exact halves at d decimals and their neighbours.
        for (long long odd = -1001; odd <= 1001; odd += 2) {
            const double half = std::ldexp(static_cast<double>(odd), -(d + 1));
            for (double v : {half, std::nextafter(half, inf), std::nextafter(half, -inf)}) check(v, d);
        }
        // Values whose product with 10^d is a half only after rounding.
        for (int k = -500; k <= 500; ++k) {
            const double near = (k + 0.5) / std::pow(10.0, d);
            for (double v : {near, std::nextafter(near, inf), std::nextafter(near, -inf)}) check(v, d);
        }
    }
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 50000; ++i) {
        const std::uint64_t bits = random();
        const double magnitude = std::ldexp(static_cast<double>(bits >> 11) / 0x1p53, static_cast<int>(bits % 80) - 40);
        const double v = (bits & 1024) ? -magnitude : magnitude;
        check(v, static_cast<int>(bits % 7) * 2 % 13);  // 0, 2, 4, ..., 12
        check(v, 6);
        check(v * 1e6, 0);
    }
}

// Qt sets the process locale from the environment; nothing here may follow it.
TEST(NumbersTest, IgnoresTheProcessLocale) {
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!german) german = std::setlocale(LC_ALL, "de_DE");
    if (!german) GTEST_SKIP() << "no German locale on this machine";
    EXPECT_EQ(formatFixed(2.5, 1), "2.5");
    EXPECT_EQ(formatQuantity(1234.5678), "1234.568");
    EXPECT_EQ(parseDouble("3.25"), 3.25);
    EXPECT_EQ(parseDouble("1e999"), std::numeric_limits<double>::infinity());
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace lumo
