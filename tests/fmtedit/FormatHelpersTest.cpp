#include "FormatHelpers.h"
#include "SysUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

TEST(StripBlanks, RemovesOnlyBlanks)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1 2 3", "123"}, {"   ", ""}, {"", ""}, {"\t1 ", "\t1"}, {" -1 . 5 ", "-1.5"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(StripBlanks(in), out) << in;
}

struct TSigDigsCase {
    int SigDigs;
    int MaxDecimals;
    double Value;
    int Expected;
};

TEST(DecimalsForSigDigs, FollowsTheIntegerDigitsOfTheValue)
{
    const TSigDigsCase cases[] = {
        {5, 12, 123.456, 2},
        {5, 12, 12.3, 3},
        {5, 12, 100, 2},
        {5, 12, 12345.6, 0},
        {5, 12, 1234567, 0},
        {5, 12, -1.5, 3},
        {5, 12, -0.5, 3},
        {5, 12, 1.5, 3},
        {5, 12, 9.99, 3},
        {5, 12, 0.5, 3},
        {5, 12, 0, 3},
        {5, 12, 0.05, 4},
        {5, 12, 0.00123, 5},
        {5, 12, 0.000123, 6},
        // a single integer digit ignores SigDigs
        {3, 12, 1.5, 3},
        {9, 12, 0.05, 4},
        // the limit wins
        {5, 2, 0.000123, 2},
        {5, 0, 5, 0},
        {5, -3, 0.05, 0},
        // the value is written with MaxDecimals first: 9.9999999999999 reads "10.000..."
        {5, 12, 9.9999999999999, 3},
        // beyond the last decimal every digit is zero
        {5, 12, 1e-13, 3},
        {5, 4, 0.00001, 3},
    };
    for (const TSigDigsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.SigDigs << " " << c.MaxDecimals << " " << c.Value);
        EXPECT_EQ(DecimalsForSigDigs(c.SigDigs, c.MaxDecimals, c.Value), c.Expected);
        EXPECT_EQ(SigDigsFormat(c.SigDigs, c.MaxDecimals, c.Value),
                  "%0." + std::to_string(c.Expected) + "f");
    }
}

// With two integer characters or more (a minus counts), the shown text holds
// max(SigDigs, integer characters) characters besides the point: counted on the formatter's
// output, independently of how the decimals were chosen.
TEST(SigDigsFormat, ShowsSigDigsDigitsFromTwoIntegerDigitsOn)
{
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> mag(1.0, 9.0);
    for (int i = 0; i < 5000; ++i) {
        const double v = std::pow(10.0, mag(rng)) * (i % 2 ? -1 : 1);
        for (int sig = 2; sig <= 8; ++sig) {
            const std::string text = Format(SigDigsFormat(sig, 12, v), {v});
            size_t digits = 0, intDigits = 0;
            bool beforePoint = true;
            for (const char c : text) {
                if (c == '.') beforePoint = false;
                const bool digit = c >= '0' && c <= '9';
                digits += digit;
                intDigits += digit && beforePoint;
            }
            // a leading minus takes the place of a digit
            const size_t sign = text[0] == '-';
            ASSERT_EQ(digits + sign, std::max<size_t>(sig, intDigits + sign)) << text << " " << sig;
        }
    }
}

TEST(DecimalsInFormat, ReadsOneDigitAfterTheFirstPoint)
{
    const std::pair<const char*, int> cases[] = {
        {"%0.1f", 1}, {"%.2f", 2},   {"%0.12f", 1}, {"%d", 0},  {"%s", 0},          {"", 0},
        {"%0.f", 0},  {"%0.-1f", 0}, {"7", 7},      {"x.9", 9}, {"%0.3f/%0.1f", 3}, {"%0.", 0},
        {"%0.9g", 9},
    };
    for (const auto& [fmt, expected] : cases) EXPECT_EQ(DecimalsInFormat(fmt), expected) << fmt;
}

TEST(NormaliseNumberText, CleansTypedText)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "0"},
        {"-", "0"},
        {"   ", "0"},
        {"1 2.5", "12.5"},
        {"--5", "-5"},
        {"5-", "5"},
        {"12-3", "123"},
        {"1e3", "1E3"},
        {"1E-3", "1E-3"},
        {"e5", "1E5"},
        {"E5", "1E5"},
        {"1E5E3", "1E53"},
        {"1E.5", "1E5"},
        {"1.2.3", "1.23"},
        {"-1E-5-", "-1E-5"},
        {"1.5E+3", "1.5E+3"},
        {"1E999", "1E99"},
        {"1E-400", "1E-4"},
        {"1E+999", "1E+9"},
        {"1E", "1E"},
        {"E", "1E"},
        {"1E5.5", "1E55"},
        {"1E300", "1E300"},
        {"1E-300", "1E-300"},
        {"1E--5", "1E-5"},
        {"x", "x"},
        {"-E5", "-E5"},
        {"1E007", "1E007"},
        // cut to the two characters typed, even when one of them is the point
        {"1E9.99", "1E9."},
        // fractions: each side on its own, one bar
        {"3/4", "3/4"},
        {"1/2/3", "1/23"},
        {"/5", "0/5"},
        {"-3-/-4-", "-3/-4"},
        {"3/", "3/0"},
        {" 1 / 2 ", "1/2"},
        {"1e3/-", "1E3/0"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(NormaliseNumberText(in), out) << in;
}

TEST(NormaliseNumberText, RaisesWhenTheExponentIsNoInteger)
{
    const char* cases[] = {"1E-", "1E+", "1E--", "-e+", "1/1E-", "1E1x", "1E99999999999"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THAT([&] { NormaliseNumberText(text); },
                    ThrowsMessage<EConvertError>(HasSubstr("is not a valid integer value")));
    }
}

// Whatever is typed, a cleaned text that the conversion accepts reads back to the same number
// after a second clean-up: the clean-up is stable.
TEST(NormaliseNumberText, IsStableOnItsOwnResults)
{
    const std::string alphabet = "0123456789.-+eE/ ";
    std::mt19937 rng(5);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1), len(0, 9);
    for (int i = 0; i < 20000; ++i) {
        std::string s;
        for (size_t n = len(rng); n > 0; --n) s += alphabet[pick(rng)];
        std::string once;
        try {
            once = NormaliseNumberText(s);
        } catch (const EConvertError&) {
            continue;
        }
        double a = 0, b = 0;
        try {
            ParseFraction(once, a, b);
        } catch (const EConvertError&) {
            continue;  // not a number yet: the conversion, not the clean-up, refuses it
        }
        ASSERT_EQ(NormaliseNumberText(once), once) << "typed '" << s << "'";
    }
}

TEST(ParseFraction, SplitsAtTheFirstBar)
{
    struct TCase {
        const char* Text;
        bool Fraction;
        double A, B;
    };
    const TCase cases[] = {
        {"2.5", false, 2.5, -1},     {"3/4", true, 3, 4}, {"-3/-4", true, -3, -4},
        {"1E3/.5", true, 1000, 0.5}, {"0", false, 0, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        double a = -1, b = -1;
        EXPECT_EQ(ParseFraction(c.Text, a, b), c.Fraction);
        EXPECT_EQ(a, c.A);
        EXPECT_EQ(b, c.B);  // untouched without a bar
    }
}

TEST(ParseFraction, RaisesWhenAPartIsNoNumber)
{
    const char* cases[] = {"3/", "/4", "", "abc", "3/x", "1 /2", "3//4", "/", "3,5"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        double a = 0, b = 0;
        EXPECT_THAT([&] { ParseFraction(text, a, b); },
                    ThrowsMessage<EConvertError>(HasSubstr("is not a valid floating point value")));
    }
}

TEST(FormatKinds, LookForTheirLettersAnywhere)
{
    struct TCase {
        const char* Fmt;
        bool String, Integer, General, Float, Fraction;
    };
    const TCase cases[] = {
        {"%0.1f", false, false, false, true, false},
        {"%0.5g", false, false, true, true, false},
        {"%0.5G", false, false, true, true, false},
        {"%d", false, true, false, false, false},
        {"%D", false, true, false, false, false},
        {"%s", true, false, false, false, false},
        {"%S", true, false, false, false, false},
        {"%0.1F", false, false, false, true, false},
        {"%0.1f/%0.1f", false, false, false, true, true},
        {"%0.2e", false, false, false, false, false},
        {"", false, false, false, false, false},
        // literal text counts
        {"%0.1f s", true, false, false, true, false},
        {"%0.1f deg", false, true, true, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Fmt);
        EXPECT_EQ(IsStringFormat(c.Fmt), c.String);
        EXPECT_EQ(IsIntegerFormat(c.Fmt), c.Integer);
        EXPECT_EQ(IsGeneralFormat(c.Fmt), c.General);
        EXPECT_EQ(IsFloatFormat(c.Fmt), c.Float);
        EXPECT_EQ(IsFractionFormat(c.Fmt), c.Fraction);
    }
}

}  // namespace
