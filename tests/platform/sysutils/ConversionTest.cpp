/*
 * Checks the conversions from text to double and to 32-bit integer, and the rounding of a double
 * to a 64-bit integer. Each conversion has a table of accepted input and one of refused input, run
 * in a loop with the current row added to the failure trace. Refused text is tried through both
 * forms: the Try function has to return false and keep its output, the other has to throw
 * EConvertError with the text quoted in the message.
 */
#include "SysUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

struct TFloatText {
    const char* Text;
    double Expected;
};

TEST(StrToFloat, ReadsSignedDecimalsWithOptionalExponent)
{
    const TFloatText cases[] = {
        {"0", 0.0},
        {"2.5", 2.5},
        {"-2.5", -2.5},
        {"+2.5", 2.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"-.5", -0.5},
        {"1E3", 1000.0},
        {"1e3", 1000.0},
        {"1.5E-3", 0.0015},
        {"1.5e+3", 1500.0},
        {"007", 7.0},
        {"1E-999", 0.0},
        {"-1E-400", -0.0},
        {"1.7976931348623157E308", 1.7976931348623157e308},
        {"4.9E-324", 4.9e-324},
        // more digits than a double holds still read to the nearest double
        {"0.1000000000000000055511151231257827", 0.1},
    };
    for (const TFloatText& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(StrToFloat(c.Text), c.Expected);
        // No row expects -1, so a call that returns true without storing a result fails the next
        // comparison.
        double v = -1;
        EXPECT_TRUE(TryStrToFloat(c.Text, v));
        EXPECT_EQ(v, c.Expected);
    }
    // The table cannot check this sign, because -0.0 and 0.0 compare equal.
    EXPECT_TRUE(std::signbit(StrToFloat("-1E-400")));
}

// Range is treated unevenly: 1E999 is too large and refused here, while 1E-999 is too small and
// reads as zero in the table above. Surrounding blanks, digit separators, hexadecimal and the
// names of non-finite values are refused as well.
TEST(StrToFloat, RefusesEverythingElse)
{
    const char* cases[] = {"",    "abc", " 1",  "1 ",    "2,5",    ".",     "-",     "+",
                           "E5",  "1E",  "1E+", "1E-",   "1.2.3",  "--1",   "1e5.5", "0x10",
                           "inf", "nan", "INF", "1E999", "-1E400", "1,000", "1_0",   "\t1"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // The output must still hold 42 after a refusal, so a caller can preset a default.
        double v = 42;
        EXPECT_FALSE(TryStrToFloat(text, v));
        EXPECT_EQ(v, 42);
        EXPECT_THAT([&] { StrToFloat(text); },
                    ThrowsMessage<EConvertError>(HasSubstr(
                        std::string("'") + text + "' is not a valid floating point value")));
    }
}

struct TIntText {
    const char* Text;
    int32_t Expected;
};

TEST(StrToInt, ReadsSignedIntegersWithin32Bits)
{
    const TIntText cases[] = {{"0", 0},
                              {"42", 42},
                              {"-42", -42},
                              {"+7", 7},
                              {"0007", 7},
                              {"2147483647", INT32_MAX},
                              {"-2147483648", INT32_MIN}};
    for (const TIntText& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(StrToInt(c.Text), c.Expected);
    }
}

TEST(StrToInt, RefusesEverythingElse)
{
    // 2147483648 and -2147483649 lie one step outside the 32-bit range; the accepted table holds
    // the last values inside it.
    const char* cases[] = {"",
                           "x",
                           "-",
                           "+",
                           "1.0",
                           "1E3",
                           " 1",
                           "1 ",
                           "2147483648",
                           "-2147483649",
                           "99999999999999999999",
                           "--1",
                           "0x1F"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        int32_t v = 42;
        EXPECT_FALSE(TryStrToInt(text, v));
        EXPECT_EQ(v, 42);
        EXPECT_THAT([&] { StrToInt(text); },
                    ThrowsMessage<EConvertError>(
                        HasSubstr(std::string("'") + text + "' is not a valid integer value")));
    }
}

struct TRounding {
    double Value;
    int64_t Expected;
};

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    // A tie goes to the even side, so 2.5 gives 2 but 3.5 gives 4, while 2.5001 is past the tie
    // and gives 3. The literal 9007199254740993.0 is 2^53 + 1, which no double holds; it is
    // already 9007199254740992 before the call.
    const TRounding cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {-0.5, 0},
        {1.5, 2},
        {2.4999, 2},
        {2.5001, 3},
        {-2.5001, -3},
        {7.0, 7},
        {0.0, 0},
        // beyond 2^53 every double is whole
        {9007199254740993.0, 9007199254740992},
        {-9223372036854775808.0, INT64_MIN},
        {9223372036854774784.0, 9223372036854774784},
    };
    for (const TRounding& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(RoundHalfEven(c.Value), c.Expected);
        // the even rule agrees with the C library's default rounding mode
        EXPECT_EQ(RoundHalfEven(c.Value), std::llrint(c.Value));
    }
}

TEST(RoundHalfEven, RefusesWhatNoIntegerHolds)
{
    // 9223372036854775808 is 2^63, one more than INT64_MAX. Doubles of that size are 2048 apart,
    // so -9223372036854777856 is the first one below INT64_MIN.
    const double cases[] = {9223372036854775808.0, -9223372036854777856.0,
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (const double v : cases) {
        SCOPED_TRACE(v);
        EXPECT_THROW(RoundHalfEven(v), EConvertError);
    }
}

}  // namespace
