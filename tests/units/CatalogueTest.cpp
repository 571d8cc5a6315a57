// The whole units catalogue against the reference tables, and the rules its data must keep.
#include "CatalogueFile.h"
#include "Utf8.h"

#include "TxConv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

static_assert(std::is_same_v<std::underlying_type_t<TUnitsType>, uint8_t>);
static_assert(sizeof(TUnitsType) == 1);
static_assert(std::is_convertible_v<TUnitsType, int>, "the enumeration must stay unscoped");

TUnitsType TypeOf(int ordinal)
{
    return static_cast<TUnitsType>(ordinal);
}

uint64_t BitsOf(double value)
{
    return std::bit_cast<uint64_t>(value);
}

// The decimal written in the reference tables, read back as the double it stands for.
double ParseDecimal(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    EXPECT_TRUE(!text.empty() && *end == '\0') << "not a number: '" << text << "'";
    return value;
}

double FactorOf(TUnitsType type, uint8_t unit)
{
    std::string_view label, format;
    double factor = 0, offset = 0;
    GetUnitsConversion(type, unit, 0, label, factor, offset, format);
    return factor;
}

double OffsetOf(TUnitsType type, uint8_t unit)
{
    std::string_view label, format;
    double factor = 0, offset = -999;
    GetUnitsConversion(type, unit, 0, label, factor, offset, format);
    return offset;
}

class UnitsCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Expected = ReadExpectedCatalogue(TARVO_UNITS_CATALOGUE); }
    static inline std::vector<TExpectedUnit> Expected;
};

TEST_F(UnitsCatalogue, ReferenceFileCoversEveryTypeAndUnit)
{
    // Guards the comparison below against a truncated or duplicated expectation file.
    std::map<int, std::set<int>> seen;
    for (const auto& u : Expected) {
        EXPECT_TRUE(seen[u.Ordinal].insert(u.Index).second) << u.Identifier << " " << u.Index;
    }
    ASSERT_EQ(seen.size(), static_cast<size_t>(UnitsTypeCount));
    for (const auto& u : Expected) {
        std::set<int> indices;
        for (int i = 0; i < u.Count; ++i) indices.insert(i);
        if (u.Count == 0) indices.insert(-1);
        EXPECT_EQ(seen[u.Ordinal], indices) << u.Identifier;
    }
}

TEST_F(UnitsCatalogue, IdentifiersHaveTheirOrdinals)
{
#define UT(id) std::pair<std::string, TUnitsType>(#id, id)
    const std::map<std::string, TUnitsType> identifiers = {
        UT(utNone),
        UT(utAirFlowPrim),
        UT(utAirFlowSec),
        UT(utAirFlowSmall),
        UT(utAirFlowRate),
        UT(utAirPressDrop),
        UT(utAltitude),
        UT(utAngularSpeed),
        UT(utArea),
        UT(utCondensateRate),
        UT(utConductance),
        UT(utConductivity),
        UT(utDensity),
        UT(utDiameter),
        UT(utDutyPrim),
        UT(utDutySec),
        UT(utDutyRate),
        UT(utEnergy),
        UT(utEnthalpy),
        UT(utFinDensity),
        UT(utHeatOfRespir),
        UT(utHeatTransCoeff),
        UT(utHumidity),
        UT(utLengthBig),
        UT(utLengthMeasure),
        UT(utLengthPrim),
        UT(utLengthSec),
        UT(utLengthSmall),
        UT(utMass),
        UT(utMassFlow),
        UT(utMassFlowGas),
        UT(utMassFlux),
        UT(utMetRate),
        UT(utPeopleDensity),
        UT(utPower),
        UT(utPressure),
        UT(utPressureBar),
        UT(utPressureSteam),
        UT(utPressureRateGas),
        UT(utPressureRateLiquid),
        UT(utProportion),
        UT(utSpecificHeat),
        UT(utSpecificVol),
        UT(utTemperature),
        UT(utTemperatureChange),
        UT(utThermalCapacity),
        UT(utThermalResist),
        UT(utTime),
        UT(utVelocity),
        UT(utViscosity),
        UT(utVolume),
        UT(utVolumeFluid),
        UT(utWaterFlow),
        UT(utWaterPressDrop),
    };
#undef UT
    for (const auto& u : Expected) {
        SCOPED_TRACE(u.Identifier);
        const auto it = identifiers.find(u.Identifier);
        ASSERT_NE(it, identifiers.end());
        EXPECT_EQ(static_cast<int>(it->second), u.Ordinal);
    }
}

TEST_F(UnitsCatalogue, EveryFieldMatchesTheReferenceTables)
{
    for (const auto& u : Expected) {
        SCOPED_TRACE(u.Identifier + " unit " + std::to_string(u.Index));
        const TUnitsType type = TypeOf(u.Ordinal);
        EXPECT_EQ(UnitsTypeNames[u.Ordinal], u.DisplayName);
        EXPECT_EQ(UnitsCount(type), u.Count);
        if (u.Count == 0) continue;
        EXPECT_EQ(ClampUnitsIndex(type, 1000), u.Count - 1);

        const auto unit = static_cast<uint8_t>(u.Index);
        EXPECT_EQ(GetUnitsLabel(type, unit), u.Label);
        EXPECT_EQ(GetUnitsPlainName(type, unit), u.PlainName);
        EXPECT_EQ(GetUnitsFormat(type, unit), u.Format);
        const auto points = DecodeUtf8(GetUnitsLabel(type, unit));
        ASSERT_TRUE(points.has_value());
        EXPECT_EQ(static_cast<int>(points->size()), u.LabelChars);

        // Over the reference unit the factor is the unit's own, so it must match bit for bit.
        EXPECT_EQ(BitsOf(FactorOf(type, unit)), BitsOf(ParseDecimal(u.Factor)))
            << FactorOf(type, unit) << " vs " << u.Factor;
        const double offset = type == utTemperature ? ParseDecimal(u.Offset) : 0.0;
        EXPECT_EQ(BitsOf(OffsetOf(type, unit)), BitsOf(offset));

        std::string_view label, format;
        double factor = 0, offsetOut = 0;
        GetUnitsConversion(type, unit, 0, label, factor, offsetOut, format);
        EXPECT_EQ(label, u.Label);
        EXPECT_EQ(format, u.Format);
    }
}

TEST_F(UnitsCatalogue, TextStaysWithinTheSingleByteCharacterSet)
{
    // Labels may carry only these non-ASCII characters: ° ² ³ µ ·.
    const std::set<char32_t> allowed = {0xB0, 0xB2, 0xB3, 0xB5, 0xB7};
    const std::regex formatPattern("%0\\.[0-6][fg]");
    for (int t = utNone + 1; t < UnitsTypeCount; ++t) {
        for (int i = 0; i < UnitsCount(TypeOf(t)); ++i) {
            const auto unit = static_cast<uint8_t>(i);
            SCOPED_TRACE(std::string(UnitsTypeNames[t]) + " unit " + std::to_string(i));
            const auto label = DecodeUtf8(GetUnitsLabel(TypeOf(t), unit));
            ASSERT_TRUE(label.has_value());
            EXPECT_FALSE(label->empty());
            for (char32_t c : *label) EXPECT_TRUE(c >= 0x20 && (c < 0x7F || allowed.count(c)));
            const auto plain = GetUnitsPlainName(TypeOf(t), unit);
            EXPECT_FALSE(plain.empty());
            for (char c : plain) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << plain;
            EXPECT_TRUE(
                std::regex_match(std::string(GetUnitsFormat(TypeOf(t), unit)), formatPattern));
        }
    }
}

TEST_F(UnitsCatalogue, LabelsCountCharactersNotBytes)
{
    struct Case {
        TUnitsType Type;
        uint8_t Unit;
        std::string_view Label;
        size_t Characters;
    };
    const Case cases[] = {
        {utTemperature, 0, "\u00B0C", 2},
        {utThermalResist, 1, "ft\u00B2\u00B7hr\u00B7\u00B0F/Btu", 13},
        {utViscosity, 2, "\u00B5Pa\u00B7s", 5},
        {utDiameter, 3, "1/8\"", 4},
        {utLengthSmall, 2, "Thou\"", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Label));
        EXPECT_EQ(GetUnitsLabel(c.Type, c.Unit), c.Label);
        const auto points = DecodeUtf8(GetUnitsLabel(c.Type, c.Unit));
        ASSERT_TRUE(points.has_value());
        EXPECT_EQ(points->size(), c.Characters);
    }
}

TEST(UnitsCatalogueRules, EveryTableStartsAtItsReferenceUnit)
{
    for (int t = utNone + 1; t < UnitsTypeCount; ++t) {
        SCOPED_TRACE(std::string(UnitsTypeNames[t]));
        const TUnitsType type = TypeOf(t);
        EXPECT_GE(UnitsCount(type), 2);
        EXPECT_LE(UnitsCount(type), 8);
        EXPECT_EQ(FactorOf(type, 0), 1.0);
        for (int i = 0; i < UnitsCount(type); ++i) {
            const double factor = FactorOf(type, static_cast<uint8_t>(i));
            EXPECT_TRUE(std::isfinite(factor) && factor > 0) << "unit " << i << ": " << factor;
        }
    }
}

TEST(UnitsCatalogueRules, TypesSharingATableAgree)
{
    const std::vector<std::vector<TUnitsType>> groups = {
        {utAirFlowPrim, utAirFlowSec},
        {utAirPressDrop, utPressure, utPressureSteam, utWaterPressDrop},
        {utDutyPrim, utDutySec},
        {utLengthMeasure, utLengthPrim, utLengthSec},
        {utMassFlow, utMassFlowGas},
        {utPressureRateGas, utPressureRateLiquid},
        {utTemperature, utTemperatureChange},
    };
    for (const auto& group : groups) {
        const TUnitsType first = group.front();
        for (TUnitsType other : group) {
            SCOPED_TRACE(std::string(UnitsTypeNames[first]) + " / " +
                         std::string(UnitsTypeNames[other]));
            ASSERT_EQ(UnitsCount(other), UnitsCount(first));
            for (int i = 0; i < UnitsCount(first); ++i) {
                const auto unit = static_cast<uint8_t>(i);
                EXPECT_EQ(GetUnitsLabel(other, unit), GetUnitsLabel(first, unit));
                EXPECT_EQ(GetUnitsPlainName(other, unit), GetUnitsPlainName(first, unit));
                EXPECT_EQ(GetUnitsFormat(other, unit), GetUnitsFormat(first, unit));
                EXPECT_EQ(BitsOf(FactorOf(other, unit)), BitsOf(FactorOf(first, unit)));
            }
        }
    }
}

TEST(UnitsCatalogueRules, TablesThatLookAlikeDifferWhereTheyShould)
{
    // The barometric table leaves out "Pa" and "InchWg"; the others keep them.
    for (TUnitsType type : {utAirPressDrop, utPressure, utPressureSteam, utWaterPressDrop})
        EXPECT_EQ(GetUnitsLabel(type, 1), "Pa");
    EXPECT_EQ(GetUnitsLabel(utPressureBar, 1), "Psi");
    EXPECT_EQ(BitsOf(FactorOf(utPressureBar, 1)), BitsOf(FactorOf(utPressure, 2)));

    // Only the temperature proper is shifted; a temperature change is a plain scale.
    const double offsets[] = {0, 32, 273.15};
    for (uint8_t unit = 0; unit < 3; ++unit) {
        EXPECT_EQ(OffsetOf(utTemperature, unit), offsets[unit]);
        EXPECT_EQ(OffsetOf(utTemperatureChange, unit), 0.0);
    }

    // Units of factor 1 beside the reference unit: told apart only by label or offset.
    EXPECT_EQ(FactorOf(utProportion, 2), FactorOf(utProportion, 0));
    EXPECT_NE(GetUnitsLabel(utProportion, 2), GetUnitsLabel(utProportion, 0));
    EXPECT_EQ(FactorOf(utViscosity, 1), FactorOf(utViscosity, 0));
    EXPECT_EQ(FactorOf(utTemperature, 2), FactorOf(utTemperature, 0));
}

}  // namespace
