/*
 * Checks the text formatter in three ways: against a table of expected texts, against a table of
 * refused calls, and against independent calculations on many pseudo-random values. The random
 * tests compare fixed-point output with integer arithmetic and with the C library, and read
 * 17-digit output back through StrToFloat, so a fault in that function can show up here too. The
 * generators have constant seeds, so a failure can be repeated. The last fixture changes the
 * global locale and repeats a few conversions to show that the decimal point stays a full stop.
 */
#include "SysUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <random>

using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

// The C++ type of Arg is part of the case: 42 is an integer and 100.0 a real, and the formatter
// refuses a kind that does not fit the conversion letter. Name also becomes the test's name.
struct TFormatCase {
    const char* Name;
    const char* Fmt;
    TFormatArg Arg;
    const char* Expected;
};

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Every row is a documented rule of the formatter or a boundary of one.
const TFormatCase FormatCases[] = {
    // fixed point: half away from zero on the decimal digits, no "-0"
    {"fixed 0.25 rounds up", "%0.1f", 0.25, "0.3"},
    {"fixed -0.25 rounds away from zero", "%0.1f", -0.25, "-0.3"},
    {"fixed 0.15 rounds on its decimal digits", "%0.1f", 0.15, "0.2"},
    {"fixed 2.675 rounds on its decimal digits", "%0.2f", 2.675, "2.68"},
    {"fixed 1.005 rounds on its decimal digits", "%0.2f", 1.005, "1.01"},
    {"fixed value rounding to zero has no sign", "%0.1f", -0.04, "0.0"},
    {"fixed negative zero has no sign", "%0.2f", -0.0, "0.00"},
    {"fixed tiny negative is zero", "%0.3f", -1e-9, "0.000"},
    {"fixed no decimals rounds 2.5 up", "%0.0f", 2.5, "3"},
    {"fixed no decimals rounds -2.5 away", "%0.0f", -2.5, "-3"},
    {"fixed no decimals 0.5", "%0.0f", 0.5, "1"},
    {"fixed no decimals 0.49", "%0.0f", 0.49, "0"},
    {"fixed carries into a new digit", "%0.1f", 9.96, "10.0"},
    {"fixed carries 99.995", "%0.2f", 99.995, "100.00"},
    {"fixed pads decimals", "%0.3f", 1.5, "1.500"},
    {"fixed integer value", "%0.1f", 100.0, "100.0"},
    {"fixed big value", "%0.2f", 1e20, "100000000000000000000.00"},
    {"fixed 12 decimals", "%0.12f", 0.05, "0.050000000000"},
    {"fixed small value below half", "%0.4f", 0.00004, "0.0000"},
    {"fixed small value at half", "%0.4f", 0.00005, "0.0001"},
    {"fixed without precision has two decimals", "%f", 3.14159, "3.14"},
    {"fixed with width", "%8.2f", 3.14159, "    3.14"},
    {"fixed left aligned", "%-8.2f|", 3.14159, "3.14    |"},
    {"fixed precision 17", "%0.17f", 0.1, "0.10000000000000000"},
    // general: at most P significant digits, fixed for exponents -3..P
    {"general drops trailing zeros", "%0.5g", 1.5, "1.5"},
    {"general rounds to P digits", "%0.5g", 123.456, "123.46"},
    {"general integer", "%0.5g", 100.0, "100"},
    {"general P integer digits stay fixed", "%0.5g", 12345.0, "12345"},
    {"general more integer digits than P", "%0.5g", 123456.0, "1.2346E005"},
    {"general 1.5e-7 with P 4", "%0.4g", 1.5e-7, "1.5E-007"},
    {"general 0.0001 is fixed", "%0.5g", 0.0001, "0.0001"},
    {"general 0.00001 is scientific", "%0.5g", 0.00001, "1E-005"},
    {"general negative", "%0.4g", -2.25, "-2.25"},
    {"general rounding adds a digit", "%0.3g", 99.97, "100"},
    {"general rounding crosses into scientific", "%0.3g", 999.7, "1E003"},
    {"general half away from zero", "%0.2g", 0.125, "0.13"},
    {"general zero", "%0.5g", 0.0, "0"},
    {"general negative zero", "%0.5g", -0.0, "0"},
    {"general default precision is 15", "%g", 0.1, "0.1"},
    {"general precision 0 counts as 15", "%0.0g", 1.0 / 3.0, "0.333333333333333"},
    {"general precision above 18 counts as 15", "%0.19g", 2.0 / 3.0, "0.666666666666667"},
    {"general precision 18", "%0.18g", 0.1, "0.1"},
    {"general big exponent", "%0.4g", 1.5e300, "1.5E300"},
    {"general 4 significant digits for -0.3", "%0.4g", -0.3, "-0.3"},
    // scientific
    {"scientific default 15 digits", "%e", 1234.5, "1.23450000000000E+003"},
    {"scientific with precision", "%.3e", 0.0012345, "1.23E-003"},
    {"scientific negative rounds away", "%.2e", -2.25, "-2.3E+000"},
    {"scientific zero", "%.3e", 0.0, "0.00E+000"},
    // non-finite reals
    {"NaN fixed", "%0.1f", NaN, "NAN"},
    {"infinity general", "%0.5g", Inf, "INF"},
    {"minus infinity scientific", "%e", -Inf, "-INF"},
    // integers
    {"decimal", "%d", 42, "42"},
    {"decimal negative", "%d", -42, "-42"},
    {"decimal 64-bit minimum", "%d", std::numeric_limits<long long>::min(), "-9223372036854775808"},
    {"decimal with precision pads zeros", "%.3d", -5, "-005"},
    {"decimal with width", "%5d|", 42, "   42|"},
    {"decimal left aligned", "%-5d|", 42, "42   |"},
    {"unsigned", "%u", 4000000000u, "4000000000"},
    {"hex of an error code", "%.8x", 0x80040154u, "80040154"},
    {"hex of an error code held as int", "%.8x", static_cast<int>(0x80004005u), "80004005"},
    {"hex of a language id", "%.4x", 0x409, "0409"},
    {"hex upper case", "%x", 0xabcdef, "ABCDEF"},
    {"hex letter in upper case", "%X", 255, "FF"},
    {"decimal letter in upper case", "%D", 7, "7"},
    // text
    {"text", "%s", "abc", "abc"},
    {"text in upper-case letter", "%S", "abc", "abc"},
    {"text with width", "%5s|", "abc", "  abc|"},
    {"text left aligned", "%-5s|", "abc", "abc  |"},
    {"text precision truncates", "%.2s", "abcdef", "ab"},
    {"text width counts characters", "%4s|",
     "\xC2\xB0"
     "F",
     "  \xC2\xB0"
     "F|"},
    {"text with surrounding literal", "Ready... (%s)", "x", "Ready... (x)"},
    {"percent sign", "100%% %d", 5, "100% 5"},
};

class FormatTable : public testing::TestWithParam<TFormatCase> {};

// Several rows differ from printf on purpose. The double nearest to 0.15 is slightly below it, yet
// one decimal must give 0.2, because rounding works on the decimal digits. The precision of %e
// counts all significant digits, so %.3e turns 0.0012345 into 1.23E-003. Exponents have at least
// three digits, with a plus sign under %e but not under %g.
TEST_P(FormatTable, WritesTheDocumentedText)
{
    const TFormatCase& c = GetParam();
    EXPECT_EQ(Format(c.Fmt, {c.Arg}), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Formatter, FormatTable, testing::ValuesIn(FormatCases),
                         [](const testing::TestParamInfo<TFormatCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique, so two rows must not differ in punctuation
                             // alone. For example, "decimal with width" becomes
                             // decimal_with_width.
                             std::string name;
                             // The cast matters because isalnum is undefined for negative char
                             // values.
                             for (const char* p = info.param.Name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(Formatter, FormatsSeveralArgumentsInTurn)
{
    // 4.25 is an exact tie and goes away from zero to 4.3, where half-to-even would give 4.2.
    EXPECT_EQ(Format("%0.1f/%0.1f", {3.0, 4.25}), "3.0/4.3");
    EXPECT_EQ(Format("%s, ClassID: %s", {"Class not registered", "{7EC4}"}),
              "Class not registered, ClassID: {7EC4}");
    EXPECT_EQ(Format("%d of %d", {3, 12}), "3 of 12");
}

// Args holds what the call supplies; an empty list stands for a call without arguments.
struct TRefusal {
    const char* Name;
    const char* Fmt;
    std::vector<TFormatArg> Args;
};

TEST(Formatter, RefusesMissingOrMismatchedArguments)
{
    const TRefusal cases[] = {
        {"real for %d", "%d", {2.5}},
        {"text for %d", "%d", {"7"}},
        {"number for %s", "%s", {7}},
        {"real for %s", "%s", {7.5}},
        {"integer for %f", "%0.1f", {7}},
        {"text for %g", "%0.5g", {"1.5"}},
        {"missing argument", "%d", {}},
        {"second argument missing", "%0.1f/%0.1f", {3.0}},
        {"unknown conversion", "%0.2q", {1.0}},
        {"lone percent at the end", "50%", {}},
        {"conversion without letter", "%0.", {1.0}},
    };
    for (const TRefusal& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string out = "kept";
        // The matcher runs this callable itself, so the exception is raised inside the assertion.
        const auto call = [&] {
            // initializer_list from a vector: build by the argument count used in the table
            if (c.Args.empty()) return FormatTo(out, c.Fmt, {});
            // Only the first argument is passed on, so a row that needs two must get its own
            // branch here.
            return FormatTo(out, c.Fmt, {c.Args[0]});
        };
        // The message quotes the whole format string, even when only its second conversion fails.
        EXPECT_THAT(call, ThrowsMessage<EConvertError>(
                              HasSubstr(std::string("Format '") + c.Fmt +
                                        "' invalid or incompatible with argument")));
    }
}

// Oracle: a value m / 10^k typed as decimal text, rounded to k - 1 decimals in integer
// arithmetic, half away from zero.
std::string IntegerOracle(long long M, int K)
{
    // Working on the magnitude makes the rounding symmetric. With M = -12345 and K = 3, the value
    // -12.345, rounded becomes 12350 / 10 = 1235, scale becomes 100, and the result is -12.35.
    const long long mag = M < 0 ? -M : M;
    const long long rounded = (mag + 5) / 10;
    long long scale = 1;
    for (int i = 1; i < K; ++i) scale *= 10;
    // A negative value that rounds to zero loses its sign: M = -4 with K = 1 gives 0.
    std::string out = rounded == 0 || M >= 0 ? "" : "-";
    out += std::to_string(rounded / scale);
    if (K > 1) {
        std::string frac = std::to_string(rounded % scale);
        // The remainder has lost its leading zeros and gets them back here. M = 1005 with K = 3
        // gives rounded 101, remainder 1, and so 1.01.
        out += '.' + std::string(static_cast<size_t>(K - 1) - frac.size(), '0') + frac;
    }
    return out;
}

TEST(Formatter, FixedRoundingMatchesIntegerArithmeticOnTypedDecimals)
{
    std::mt19937_64 rng(20240521);
    std::uniform_int_distribution<long long> digits(-99999999, 99999999);
    std::uniform_int_distribution<int> scale(1, 8);
    for (int i = 0; i < 20000; ++i) {
        // The value is m / 10^k and is printed with k - 1 decimals, so exactly one digit is
        // dropped. About one m in ten ends in 5, which makes decimal ties frequent.
        const long long m = digits(rng);
        const int k = scale(rng);
        char text[64];
        // Typing the number as text, such as 12345E-3, avoids a division in floating point that
        // could add its own rounding error.
        std::snprintf(text, sizeof text, "%lldE-%d", m, k);
        const double v = StrToFloat(text);
        const std::string fmt = "%0." + std::to_string(k - 1) + "f";
        ASSERT_EQ(Format(fmt, {v}), IntegerOracle(m, k)) << text;
    }
}

// Away from a tie the C library's rounding of the exact binary value is the same as rounding
// the decimal digits; only near a tie may the two differ.
TEST(Formatter, FixedMatchesTheCLibraryAwayFromTies)
{
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> mag(-6.0, 12.0);
    std::uniform_int_distribution<int> decimals(0, 12);
    int compared = 0;
    for (int i = 0; i < 50000; ++i) {
        // The exponent is drawn evenly, so sizes from 1e-6 to 1e12 are equally represented; every
        // third value is negative.
        const double v = std::pow(10.0, mag(rng)) * (i % 3 ? 1 : -1);
        const int d = decimals(rng);
        // The decimal digits and the binary value part some 16 digits in; keep the rounding
        // position well in front of that, so the tie filter below covers the difference.
        if (std::log10(std::fabs(v)) + d > 10) continue;
        char exact[512], c[512];
        // Twelve decimals beyond the requested ones show what the rounding will drop. A tail
        // starting with 49999 or 50000 is too close to a tie, and the value is skipped.
        std::snprintf(exact, sizeof exact, "%.*f", d + 12, v);
        const std::string tail = std::string(exact).substr(std::strlen(exact) - 12);
        if (tail.rfind("49999", 0) == 0 || tail.rfind("50000", 0) == 0) continue;
        std::snprintf(c, sizeof c, "%.*f", d, v);
        std::string expected = c;
        // The text holds nothing but a minus sign, zeros and a point, which the C library writes
        // for a small negative value. The formatter leaves that sign out.
        if (expected.find_first_not_of("-0.") == std::string::npos && expected[0] == '-')
            expected.erase(0, 1);  // no "-0.00"
        ASSERT_EQ(Format("%0." + std::to_string(d) + "f", {v}), expected) << exact;
        ++compared;
    }
    EXPECT_GT(compared, 20000);  // the tie filter must not have emptied the comparison
}

// Seventeen significant digits are enough to identify any IEEE double, so the comparison is exact
// and needs no tolerance.
TEST(Formatter, SeventeenSignificantDigitsReadBackExactly)
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-300, 300);
    for (int i = 0; i < 20000; ++i) {
        // The binary exponent runs from -900 to 900 in steps of three, which covers very small and
        // very large values of both signs.
        const double v = std::ldexp(mantissa(rng), exponent(rng) * 3);
        if (!std::isfinite(v)) continue;
        const std::string text = Format("%0.17g", {v});
        ASSERT_EQ(StrToFloat(text), v) << text;
    }
}

TEST(Formatter, AppendFixedAppendsTheSameTextAsFormat)
{
    const double values[] = {0.0, -0.04, 2.675, 1234567.891, -1e-7, 1e15 + 0.3};
    for (const double v : values) {
        for (int decimals = 0; decimals <= 6; ++decimals) {
            // The text already present must survive, which shows that the function appends and
            // does not overwrite.
            std::string out = "x,";
            AppendFixed(out, v, decimals);
            EXPECT_EQ(out, "x," + Format("%0." + std::to_string(decimals) + "f", {v}));
        }
    }
}

// A numeric facet with a decimal comma, standing in for a regional setting of "," that the
// machine may not have installed as a named locale.
struct TCommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds the character with value 3, not the digit, and means groups of three.
    std::string do_grouping() const override { return "\3"; }
};

// Puts a decimal comma in force for the C++ library, and for the C library where possible, around
// each test. Both settings are global to the process, so TearDown has to undo them or later tests
// would inherit them.
class CommaLocale : public testing::Test {
protected:
    void SetUp() override
    {
        // The new locale owns the facet and deletes it with its last copy. Being built from a
        // single facet it has no name, so this call does not set the C library's locale.
        Saved = std::locale::global(std::locale(std::locale::classic(), new TCommaPunct));
        std::setlocale(LC_ALL, "de_DE.UTF-8");  // the C library's too, where it is installed
    }
    void TearDown() override
    {
        std::locale::global(Saved);
        // Comes after the C++ locale is restored, because setting a named global locale also
        // changes the C library's.
        std::setlocale(LC_ALL, "C");
    }
    std::locale Saved;
};

TEST_F(CommaLocale, NumbersKeepTheFullStop)
{
    // The facet must really be in force, or this test would prove nothing.
    ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
    // A stream using this facet would write 1.234,50, so both the comma and the grouping would
    // show up here.
    EXPECT_EQ(Format("%0.2f", {1234.5}), "1234.50");
    EXPECT_EQ(Format("%0.5g", {1.5e-7}), "1.5E-007");
    EXPECT_EQ(Format("%e", {2.5}), "2.50000000000000E+000");
    EXPECT_EQ(StrToFloat("2.5"), 2.5);
    EXPECT_THROW(StrToFloat("2,5"), EConvertError);
    std::string line;
    AppendFixed(line, -3.25, 1);
    EXPECT_EQ(line, "-3.3");
}

}  // namespace
