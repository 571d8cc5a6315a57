#include "FmtEditLogic.h"
#include "SysUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

TFmtSettings Settings(const char* Fmt, TFormatType Type = ft_Fixed, int SigDigs = 5,
                      int Decimals = 0)
{
    TFmtSettings s;
    s.FormatStr = Fmt;
    s.FormatType = Type;
    s.SigDigs = SigDigs;
    s.Decimals = Decimals;
    return s;
}

TFmtSettings WithUnits(TFmtSettings S, double Factor, double Offset)
{
    S.Factor = Factor;
    S.Offset = Offset;
    return S;
}

TFmtSettings WithRange(TFmtSettings S, double Lo, double Hi)
{
    S.RangeLo = Lo;
    S.RangeHi = Hi;
    return S;
}

// °C stored, °F shown.
const double F = 1.8, O = 32;

struct TShowCase {
    const char* Name;
    TFmtSettings S;
    TFmtValue V;
    const char* Expected;
};

TEST(ShowValue, ByFormatKindAndType)
{
    const TShowCase cases[] = {
        {"fixed", Settings("%0.1f"), 2.0, "2.0"},
        {"fixed from text", Settings("%0.1f"), std::string("2.25"), "2.3"},
        {"fixed from a whole number", Settings("%0.1f"), int64_t(7), "7.0"},
        {"manual is the format as it is", Settings("%0.3f", ft_Manual), 2.0, "2.000"},
        {"integer rounds 2.5 to even", Settings("%d"), 2.5, "2"},
        {"integer rounds 3.5 to even", Settings("%d"), 3.5, "4"},
        {"integer from text", Settings("%d"), std::string("-2.5"), "-2"},
        {"auto 123.456", Settings("%0.1f", ft_Auto), 123.456, "123.46"},
        {"auto 0.05", Settings("%0.1f", ft_Auto), 0.05, "0.0500"},
        {"override below 10", Settings("%0.1f", ft_AutoOverride, 5, 1), 3.14159, "3.142"},
        {"override from 10", Settings("%0.1f", ft_AutoOverride, 5, 1), 12.345, "12.3"},
        {"override at the threshold", Settings("%0.1f", ft_AutoOverride, 5, 1), 10.0, "10.0"},
        {"override negative", Settings("%0.1f", ft_AutoOverride, 5, 1), -50.0, "-50.00"},
        {"override threshold 100", Settings("%0.1f", ft_AutoOverride, 5, 0), 12.345, "12.345"},
        {"override threshold 100 reached", Settings("%0.1f", ft_AutoOverride, 5, 0), 100.0,
         "100.0"},
        {"string", Settings("%s"), std::string("abc"), "abc"},
        {"string of a real", Settings("%s"), 2.5, "2.5"},
        {"string of a whole number", Settings("[%s]"), int64_t(-3), "[-3]"},
        {"fraction", Settings("%0.1f/%0.1f"), std::string("3/4"), "3.0/4.0"},
        {"fraction of one number", Settings("%0.1f/%0.1f"), 2.5, "2.5/0.0"},
        {"fraction not a number", Settings("%0.1f/%0.1f"), std::string("x/4"), ""},
        {"fraction in units", WithUnits(Settings("%0.1f/%0.1f"), F, O), std::string("100/0"),
         "212.0/32.0"},
        {"other kind leaves the text", Settings("%0.2e"), 2.5, "current"},
        {"other kind still needs a number", Settings("%0.2e"), std::string("abc"), ""},
        {"units", WithUnits(Settings("%0.1f"), F, O), 100.0, "212.0"},
        {"units, negative", WithUnits(Settings("%0.1f"), F, O), -40.0, "-40.0"},
        {"not a number", Settings("%0.1f"), std::string("abc"), ""},
        {"nothing", Settings("%0.1f"), std::monostate(), ""},
        {"format wants more", Settings("%0.1f %0.1f"), 2.0, ""},
        {"integer kind by a literal letter", Settings("%0.1f deg"), 2.0, ""},
    };
    for (const TShowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ShowValue(c.S, c.V, "current"), c.Expected);
    }
}

struct TReadCase {
    const char* Name;
    TFmtSettings S;
    const char* Text;
    TFmtValue Expected;
};

TEST(ReadValue, GivesTheStoredValueOrTheText)
{
    const TReadCase cases[] = {
        {"real", Settings("%0.1f"), "2.5", 2.5},
        {"blanks and a second point", Settings("%0.1f"), "1 2.5.1", 12.51},
        {"empty is zero", Settings("%0.1f"), "", 0.0},
        {"general with exponent", Settings("%0.3g"), "1e3", 1000.0},
        {"units", WithUnits(Settings("%0.1f"), F, O), "212.0", 100.0},
        {"integer rounds to even", Settings("%d"), "2.5", int64_t(2)},
        {"integer 7.6", Settings("%d"), "7.6", int64_t(8)},
        {"integer beyond 32 bits stays text", Settings("%d"), "9999999999",
         std::string("9999999999")},
        {"not a number", Settings("%0.1f"), "abc", std::string("abc")},
        {"comma", Settings("%0.1f"), "2,5", std::string("2,5")},
        {"exponent not an integer", Settings("%0.3g"), "1E-", std::string("1E-")},
        {"fraction", Settings("%0.1f/%0.1f"), "3.0/4.0", std::string("3.0/4.0")},
        {"fraction of one number", Settings("%0.1f/%0.1f"), "3.0", std::string("3")},
        {"fraction of one number, 4 digits", Settings("%0.1f/%0.1f"), "3.14159",
         std::string("3.142")},
        {"fraction in units", WithUnits(Settings("%0.1f/%0.1f"), F, O), "212.0/32.0",
         std::string("100.0/0.0")},
        {"fraction not a number", Settings("%0.1f/%0.1f"), "3/", std::string("3/")},
        {"string", Settings("<%s>"), "abc", std::string("<abc>")},
        {"string format wants more", Settings("%s %d"), "abc", std::string("abc")},
        {"other kind reads a real", Settings("%0.2e"), "2.5", 2.5},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ReadValue(c.S, c.Text), c.Expected);
    }
}

// Shown and read back through a conversion pair, a value comes back within half a unit of
// the format's last decimal, measured in stored units.
TEST(ReadValue, UndoesShowValueWithinTheShownDecimals)
{
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> value(-1000, 1000), factor(0.01, 100), offset(-300, 300);
    for (int i = 0; i < 5000; ++i) {
        const TFmtSettings s = WithUnits(Settings("%0.3f"), factor(rng), offset(rng));
        const double v = value(rng);
        const TFmtValue back = ReadValue(s, ShowValue(s, v, ""));
        ASSERT_TRUE(std::holds_alternative<double>(back));
        ASSERT_NEAR(std::get<double>(back), v, 0.0005 / s.Factor + 1e-9) << v;
    }
}

struct TRangeCase {
    const char* Name;
    TFmtSettings S;
    double V;
    bool Pass;
    double After;
};

TEST(CheckRange, BoundsWithHalfAPercentTolerance)
{
    const TFmtSettings start = WithRange(Settings("%0.1f"), 0.01, 100);
    const TFmtSettings fromZero = WithRange(Settings("%0.1f"), 0, 10);
    const TFmtSettings negative = WithRange(Settings("%0.1f"), -10, -1);
    const TRangeCase cases[] = {
        {"inside", start, 50, true, 50},
        {"above", start, 150, false, 100},
        {"within 0.5 % above", start, 100.4, true, 100.4},
        {"exactly 0.5 % above", start, 100.5, true, 100.5},
        {"just beyond 0.5 % above", start, 100.6, false, 100},
        {"far below", start, 0.001, false, 0.01},
        {"within 0.5 % below", start, 0.00996, true, 0.00996},
        {"a zero bound has no tolerance", fromZero, -0.01, false, 0},
        {"upper tolerance", fromZero, 10.04, true, 10.04},
        {"beyond upper tolerance", fromZero, 10.1, false, 10},
        {"negative bounds, tolerance below", negative, -10.04, true, -10.04},
        {"negative bounds, above", negative, -0.5, false, -1},
        {"no range", WithRange(Settings("%0.1f"), 0, 0), -1e9, true, -1e9},
        {"bounds too close", WithRange(Settings("%0.1f"), 5, 5.000001), 1, true, 1},
        {"bounds in stored units", WithUnits(WithRange(Settings("%0.1f"), 0, 100), F, O), 250,
         false, 212},
        {"lower bound in stored units", WithUnits(WithRange(Settings("%0.1f"), 0, 100), F, O), 0,
         false, 32},
    };
    for (const TRangeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        double v = c.V;
        EXPECT_EQ(CheckRange(c.S, v), c.Pass);
        EXPECT_DOUBLE_EQ(v, c.After);
    }
}

struct TValidateCase {
    const char* Name;
    TFmtSettings S;
    const char* Text;
    bool InRange;
    std::optional<std::string> NewText;
};

TEST(ValidateFmtText, ReformatsAndBounds)
{
    const TFmtSettings start = WithRange(Settings("%0.1f"), 0.01, 100);
    const TFmtSettings fraction = WithRange(Settings("%0.1f/%0.1f"), 0.01, 100);
    const TValidateCase cases[] = {
        {"above the range", start, "150", false, "100.0"},
        {"within tolerance", start, "100.4", true, "100.4"},
        {"below shows the bound with one decimal", start, "0.001", false, "0.0"},
        {"reformatted", start, "3.25", true, "3.3"},
        {"typed text cleaned", start, " 2 5", true, "25.0"},
        {"not a number stays", start, "abc", true, std::nullopt},
        {"exponent not an integer stays", Settings("%0.3g"), "1E-", true, std::nullopt},
        {"shown values, no conversion", WithUnits(Settings("%0.1f"), F, O), "212", true, "212.0"},
        {"integer", Settings("%d"), "7.6", true, "8"},
        {"integer halves to even", Settings("%d"), "2.5", true, "2"},
        {"integer beyond 32 bits stays", Settings("%d"), "1E10", true, std::nullopt},
        {"integer bounded", WithRange(Settings("%d"), 1, 10), "25", false, "10"},
        {"fraction", fraction, "3/4", true, "3.0/4.0"},
        {"fraction of one number", fraction, "3", true, "3.0"},
        {"fraction with empty part", fraction, "3/", false, "3.0/0.0"},
        {"fraction bounded", fraction, "150/2", false, "100.0/2.0"},
        {"fraction, second bounded", fraction, "2/150", false, "2.0/100.0"},
        {"range failure stands when formatting fails after it",
         WithRange(Settings("%0.1f/%d"), 0.01, 100), "150/2", false, std::nullopt},
        {"fraction not a number", fraction, "x/4", true, std::nullopt},
        {"string", Settings("%s"), "abc", true, "abc"},
        {"other kind by type", Settings("%0.2e"), "2.5", true, "2.5E+000"},
        {"other kind by auto type", Settings("%0.2e", ft_Auto), "2.5", true, "2.500"},
        {"auto", Settings("%0.1f", ft_Auto), "0.05", true, "0.0500"},
    };
    for (const TValidateCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TValidation v = ValidateFmtText(c.S, c.Text);
        EXPECT_EQ(v.InRange, c.InRange);
        EXPECT_EQ(v.NewText, c.NewText);
    }
}

TEST(ValidateFmtText, LetsAStringFormatFailureThrough)
{
    EXPECT_THAT([] { ValidateFmtText(Settings("%s %d"), "abc"); },
                ThrowsMessage<EConvertError>(HasSubstr("'%s %d' invalid or incompatible")));
}

TEST(KeyFilter, LetsThroughWhatTheFormatTakes)
{
    struct TCase {
        const char* Fmt;
        const char32_t* Allowed;
        const char32_t* Refused;
    };
    const TCase cases[] = {
        {"%0.1f/%0.1f", U"0123456789-./", U"eE,+ a\x1A\x01"},
        {"%d", U"0123456789-", U"./eE,+ \x1A"},
        {"%0.1f", U"0123456789-.", U"eE/,+ \x1A\x01"},
        {"%0.3g", U"0123456789-.eE", U"/,+ \x1A"},
        // a fraction's bar wins over the letters of the other kinds
        {"%d/%d", U"0123456789-./", U"eE"},
        {"%s", U"abc ,+\x1A\x01\u00B0", U""},
        {"%0.2e", U"xyz\x1A\u00B0", U""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Fmt);
        for (const char32_t* p = c.Allowed; *p; ++p)
            EXPECT_TRUE(IsCharAllowedFor(c.Fmt, *p)) << static_cast<unsigned>(*p);
        for (const char32_t* p = c.Refused; *p; ++p)
            EXPECT_FALSE(IsCharAllowedFor(c.Fmt, *p)) << static_cast<unsigned>(*p);
    }
}

TEST(FormatKinds, ValuesAskStringFirstKeysNever)
{
    const std::tuple<const char*, TFormatKind, TFormatKind> cases[] = {
        {"%s", TFormatKind::String, TFormatKind::Other},
        {"%s/%s", TFormatKind::String, TFormatKind::Fraction},
        {"%0.1f/%0.1f", TFormatKind::Fraction, TFormatKind::Fraction},
        {"%d", TFormatKind::Integer, TFormatKind::Integer},
        {"%0.1f deg", TFormatKind::Integer, TFormatKind::Integer},
        {"%0.1f", TFormatKind::Float, TFormatKind::Float},
        {"%0.2e", TFormatKind::Other, TFormatKind::Other},
    };
    for (const auto& [fmt, value, key] : cases) {
        EXPECT_EQ(ValueFormatKind(fmt), value) << fmt;
        EXPECT_EQ(KeyFormatKind(fmt), key) << fmt;
    }
}

}  // namespace
