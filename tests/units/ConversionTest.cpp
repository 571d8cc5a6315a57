// The lookups and the conversion pair: units-free values, clamping, temperatures over any base.
#include "TxConv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

TUnitsType TypeOf(int ordinal)
{
    return static_cast<TUnitsType>(ordinal);
}

struct Conversion {
    std::string_view Label;
    double Factor = 0;
    double Offset = 0;
    std::string_view Format;
};

Conversion Convert(TUnitsType type, uint8_t shown, uint8_t base)
{
    Conversion c;
    GetUnitsConversion(type, shown, base, c.Label, c.Factor, c.Offset, c.Format);
    return c;
}

std::string Trace(TUnitsType type, int shown, int base)
{
    return "type " + std::to_string(static_cast<int>(type)) + ", shown " + std::to_string(shown) +
           ", base " + std::to_string(base);
}

TEST(UnitsConversion, ValueWithoutUnitsHasNoLabelAndKeepsItsPair)
{
    // Ordinals past the enumeration come from corrupt stored forms; they must act as utNone.
    for (int t : {static_cast<int>(utNone), UnitsTypeCount, 200, 255}) {
        const TUnitsType type = TypeOf(t);
        EXPECT_EQ(UnitsCount(type), 0);
        for (int i = 0; i <= 255; ++i) {
            SCOPED_TRACE(Trace(type, i, 0));
            const auto unit = static_cast<uint8_t>(i);
            EXPECT_EQ(GetUnitsLabel(type, unit), "");
            EXPECT_EQ(GetUnitsPlainName(type, unit), "");
            EXPECT_EQ(GetUnitsFormat(type, unit), "%0.1f");
            std::string_view label = "stale", format = "stale";
            double factor = 2.5, offset = -7.25;
            GetUnitsConversion(type, unit, static_cast<uint8_t>(255 - i), label, factor, offset,
                               format);
            EXPECT_EQ(label, "");
            EXPECT_EQ(format, "%0.1f");
            EXPECT_EQ(factor, 2.5);
            EXPECT_EQ(offset, -7.25);
        }
        for (int32_t index : {9, -3, 0, INT_MIN, INT_MAX})
            EXPECT_EQ(ClampUnitsIndex(type, index), index);
    }
}

TEST(UnitsConversion, KnownPairs)
{
    struct Case {
        const char* Name;
        TUnitsType Type;
        uint8_t Shown, Base;
        std::string_view Label;
        std::string_view Format;
        double Factor, Offset;
    };
    const Case cases[] = {
        {"feet over metres", utLengthPrim, 4, 0, "ft", "%0.3f", 3.2808398950131235, 0},
        {"Fahrenheit over Celsius", utTemperature, 1, 0, "\u00B0F", "%0.1f", 1.8, 32},
        {"kelvin over Celsius", utTemperature, 2, 0, "K", "%0.2f", 1, 273.15},
        {"Fahrenheit change over Celsius change", utTemperatureChange, 1, 0, "\u00B0F", "%0.1f",
         1.8, 0},
        {"kilopascal over pascal", utPressure, 0, 1, "kPa", "%0.3f", 0.001, 0},
        {"pascal over kilopascal", utWaterPressDrop, 1, 0, "Pa", "%0.0f", 1000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const Conversion got = Convert(c.Type, c.Shown, c.Base);
        EXPECT_EQ(got.Label, c.Label);
        EXPECT_EQ(got.Format, c.Format);
        EXPECT_EQ(got.Factor, c.Factor);
        EXPECT_EQ(got.Offset, c.Offset);
    }
}

TEST(UnitsConversion, PairAppliesBothWays)
{
    // Callers keep the results as doubles; 1.8 is not exact, so only the stored double is.
    const Conversion f = Convert(utTemperature, 1, 0);
    EXPECT_EQ(static_cast<double>(ConvertToUnits(100, f.Factor, f.Offset)), 212.0);
    EXPECT_EQ(static_cast<double>(ConvertFromUnits(212, f.Factor, f.Offset)), 100.0);
    EXPECT_EQ(static_cast<double>(ConvertToUnits(-40, f.Factor, f.Offset)), -40.0);
    EXPECT_EQ(ConvertFromUnits(32, f.Factor, f.Offset), 0.0L);
    // Extended precision: the product keeps the low bits a double would drop.
    static_assert(std::numeric_limits<long double>::digits >= 64);
    const long double value = 1 + 0x1p-40L, factor = 1 + 0x1p-20L;
    EXPECT_EQ(ConvertToUnits(value, factor, 0) - (1 + 0x1p-20L + 0x1p-40L), 0x1p-60L);
    EXPECT_EQ(ConvertFromUnits(ConvertToUnits(value, factor, 0), factor, 0), value);
    EXPECT_EQ(ConvertToUnits(0x1p-60L, 1, 1), 1 + 0x1p-60L);
    EXPECT_EQ(ConvertFromUnits(1 + 0x1p-60L, 1, 0x1p-62L), 1 + 0x1p-61L + 0x1p-62L);
}

TEST(UnitsConversion, SameShownAndBaseUnitIsTheIdentity)
{
    for (int t = utNone + 1; t < UnitsTypeCount; ++t) {
        for (int i = 0; i < UnitsCount(TypeOf(t)); ++i) {
            SCOPED_TRACE(Trace(TypeOf(t), i, i));
            const auto unit = static_cast<uint8_t>(i);
            const Conversion c = Convert(TypeOf(t), unit, unit);
            EXPECT_EQ(c.Factor, 1.0);
            EXPECT_EQ(c.Offset, 0.0);
        }
    }
}

TEST(UnitsConversion, ClampUnitsIndexKeepsIndicesInsideTheTable)
{
    struct Case {
        TUnitsType Type;
        int32_t Index, Clamped;
    };
    const Case cases[] = {
        {utPressure, 12, 7}, {utPressure, -1, 0},   {utAltitude, 5, 1},
        {utViscosity, 6, 6}, {utPressureBar, 6, 5}, {utTemperature, INT_MIN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClampUnitsIndex(c.Type, c.Index), c.Clamped) << Trace(c.Type, c.Index, 0);

    for (int t = utNone + 1; t < UnitsTypeCount; ++t) {
        const TUnitsType type = TypeOf(t);
        const int32_t last = UnitsCount(type) - 1;
        SCOPED_TRACE(Trace(type, last, 0));
        for (int32_t i = 0; i <= last; ++i) EXPECT_EQ(ClampUnitsIndex(type, i), i);
        EXPECT_EQ(ClampUnitsIndex(type, last + 1), last);
        EXPECT_EQ(ClampUnitsIndex(type, INT_MAX), last);
        EXPECT_EQ(ClampUnitsIndex(type, -1), 0);
        EXPECT_EQ(ClampUnitsIndex(type, INT_MIN), 0);
    }
}

TEST(UnitsConversion, IndexPastTheTableReadsTheLastUnit)
{
    for (int t = utNone + 1; t < UnitsTypeCount; ++t) {
        const TUnitsType type = TypeOf(t);
        const auto last = static_cast<uint8_t>(UnitsCount(type) - 1);
        const Conversion lastOverRef = Convert(type, last, 0);
        const Conversion refOverLast = Convert(type, 0, last);
        for (int i = last + 1; i <= 255; ++i) {
            SCOPED_TRACE(Trace(type, i, 0));
            const auto unit = static_cast<uint8_t>(i);
            EXPECT_EQ(GetUnitsLabel(type, unit), GetUnitsLabel(type, last));
            EXPECT_EQ(GetUnitsPlainName(type, unit), GetUnitsPlainName(type, last));
            EXPECT_EQ(GetUnitsFormat(type, unit), GetUnitsFormat(type, last));
            const Conversion shownPast = Convert(type, unit, 0);
            EXPECT_EQ(shownPast.Label, lastOverRef.Label);
            EXPECT_EQ(shownPast.Factor, lastOverRef.Factor);
            EXPECT_EQ(shownPast.Offset, lastOverRef.Offset);
            const Conversion basePast = Convert(type, 0, unit);
            EXPECT_EQ(basePast.Factor, refOverLast.Factor);
            EXPECT_EQ(basePast.Offset, refOverLast.Offset);
        }
    }
}

TEST(UnitsConversion, TemperatureShowsRightOverAnyBaseUnit)
{
    enum : uint8_t { C = 0, F = 1, K = 2 };
    struct Case {
        const char* Name;
        uint8_t Shown, Base;
        double Stored, Shows;
    };
    // Fixed points of the scales: ice at 0 °C, steam at 100 °C, absolute zero, -40 on both.
    const Case cases[] = {
        {"ice point, K to F", F, K, 273.15, 32},     {"steam point, K to F", F, K, 373.15, 212},
        {"absolute zero, K to F", F, K, 0, -459.67}, {"ice point, K to C", C, K, 273.15, 0},
        {"absolute zero, K to C", C, K, 0, -273.15}, {"steam point, F to C", C, F, 212, 100},
        {"minus forty, F to C", C, F, -40, -40},     {"ice point, F to K", K, F, 32, 273.15},
        {"absolute zero, F to K", K, F, -459.67, 0}, {"minus forty, C to F", F, C, -40, -40},
        {"steam point, C to K", K, C, 100, 373.15},  {"body heat, K to K", K, K, 310.15, 310.15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const Conversion pair = Convert(utTemperature, c.Shown, c.Base);
        const long double shown = ConvertToUnits(c.Stored, pair.Factor, pair.Offset);
        EXPECT_NEAR(static_cast<double>(shown), c.Shows, 1e-12 * 500);
        const long double back = ConvertFromUnits(c.Shows, pair.Factor, pair.Offset);
        EXPECT_NEAR(static_cast<double>(back), c.Stored, 1e-12 * 500);
    }
    // A change of temperature is never shifted, whatever the base.
    const Conversion change = Convert(utTemperatureChange, F, K);
    EXPECT_EQ(change.Factor, 1.8);
    EXPECT_EQ(change.Offset, 0.0);
}

TEST(UnitsConversion, AnyPairEqualsAPassThroughTheReferenceUnit)
{
    // Undo the base unit's pair over the reference unit, then apply the shown unit's: the
    // direct pair must agree with that two-step path for every type and every pair of units.
    for (int t = utNone + 1; t < UnitsTypeCount; ++t) {
        const TUnitsType type = TypeOf(t);
        const int count = UnitsCount(type);
        for (int s = 0; s < count; ++s) {
            for (int b = 0; b < count; ++b) {
                SCOPED_TRACE(Trace(type, s, b));
                const Conversion shownOverRef = Convert(type, static_cast<uint8_t>(s), 0);
                const Conversion baseOverRef = Convert(type, static_cast<uint8_t>(b), 0);
                const long double undoFactor = 1.0L / baseOverRef.Factor;
                const long double undoOffset = -baseOverRef.Offset * undoFactor;
                const long double factor = shownOverRef.Factor * undoFactor;
                const long double offset = shownOverRef.Factor * undoOffset + shownOverRef.Offset;
                const Conversion direct =
                    Convert(type, static_cast<uint8_t>(s), static_cast<uint8_t>(b));
                EXPECT_NEAR(direct.Factor, factor, 1e-15 * factor);
                EXPECT_NEAR(direct.Offset, offset, 1e-12 * std::max(1.0L, std::abs(offset)));
            }
        }
    }
}

}  // namespace
