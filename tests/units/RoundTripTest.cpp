// Conversions against definitions published outside this catalogue, and round trips.
#include "TxConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

// Exact definitions of the units, independent of the catalogue's factors.
constexpr double Inch = 0.0254;              // m
constexpr double Foot = 0.3048;              // m
constexpr double Pound = 0.45359237;         // kg
constexpr double Btu = 1.055056;             // kJ
constexpr double UsGallon = 3.785411784;     // litres
constexpr double StandardGravity = 9.80665;  // kPa per metre of water head

long double Show(TUnitsType type, uint8_t shown, uint8_t base, long double stored)
{
    std::string_view label, format;
    double factor = 1, offset = 0;
    GetUnitsConversion(type, shown, base, label, factor, offset, format);
    return ConvertToUnits(stored, factor, offset);
}

TEST(UnitsAnchors, ConversionsAgreeWithPublishedDefinitions)
{
    struct Case {
        const char* Name;
        TUnitsType Type;
        uint8_t Shown, Base;
        double Stored, Shows;
    };
    const Case cases[] = {
        {"1 in = 25.4 mm", utLengthPrim, 2, 3, 1, Inch * 1000},
        {"1 ft = 0.3048 m", utLengthPrim, 0, 4, 1, Foot},
        {"1 ft = 12 in", utLengthMeasure, 3, 4, 1, Foot / Inch},
        {"1 ft = 0.3048 m (altitude)", utAltitude, 0, 1, 1, Foot},
        {"1 in = 8 eighths", utDiameter, 3, 2, 1, 8},
        {"25.4 mm = 1000 thou", utLengthSmall, 2, 0, Inch * 1000, 1000},
        {"1 ft2 = 144 in2", utArea, 3, 4, 1, (Foot / Inch) * (Foot / Inch)},
        {"1 lb = 0.45359237 kg", utMass, 0, 2, 1, Pound},
        {"1 lb/hr in kg/hr", utMassFlow, 2, 5, 1, Pound},
        {"1 lb/s in g/s", utMassFlowGas, 1, 3, 1, Pound * 1000},
        {"1 Btu = 1.055056 kJ", utEnergy, 0, 4, 1, Btu},
        {"1 kW-hr = 3600 kJ", utEnergy, 0, 2, 1, 3600},
        {"1 Btu/hr in W", utDutyPrim, 1, 2, 1, Btu * 1000 / 3600},
        {"1 cfm in m3/min", utAirFlowPrim, 1, 4, 1, Foot * Foot * Foot},
        {"1 cfm in l/s", utAirFlowSmall, 0, 2, 1, Foot * Foot * Foot * 1000 / 60},
        {"1 fpm in m/s", utVelocity, 0, 1, 1, Foot / 60},
        {"1 ft3/lb in m3/kg", utSpecificVol, 0, 1, 1, Foot * Foot * Foot / Pound},
        {"1 lb/ft3 in kg/m3", utDensity, 0, 2, 1, Pound / (Foot * Foot * Foot)},
        {"1 Btu/lb = 2.326 kJ/kg", utEnthalpy, 0, 1, 1, 2.326},
        {"1 US gal = 3.785411784 l", utVolumeFluid, 1, 3, 1, UsGallon},
        {"1 usgpm in l/min", utWaterFlow, 1, 5, 1, UsGallon},
        {"1 m head = 9.80665 kPa", utPressure, 0, 7, 1, StandardGravity},
        {"1 bar = 100 kPa", utPressureBar, 0, 2, 1, 100},
        {"60 rpm = 2 pi rad/s", utAngularSpeed, 1, 0, 60, 2 * std::numbers::pi},
        {"1 g/kg = 7 gr/lb", utHumidity, 2, 1, 1, 7},
        {"1000 fins/m = 1 fin/mm", utFinDensity, 1, 2, 1000, 1},
        {"1 fpi = 12 fins/ft", utFinDensity, 3, 0, 1, 12},
        {"1 hr = 60 min", utTime, 1, 2, 1, 60},
        {"1 cP = 1 mPa.s", utViscosity, 2, 3, 1, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const long double shown = Show(c.Type, c.Shown, c.Base, c.Stored);
        EXPECT_NEAR(static_cast<double>(shown), c.Shows, 1e-12 * std::abs(c.Shows));
    }
}

TEST(UnitsRoundTrip, EveryPairOfEveryTypeGivesTheValueBack)
{
    const double values[] = {-1234.5, -40, -1e-3, 0, 1e-3, 1, 98.6, 273.15, 1e6};
    for (int t = utNone + 1; t < UnitsTypeCount; ++t) {
        const auto type = static_cast<TUnitsType>(t);
        for (int s = 0; s < UnitsCount(type); ++s) {
            for (int b = 0; b < UnitsCount(type); ++b) {
                std::string_view label, format;
                double factor = 0, offset = 0;
                GetUnitsConversion(type, static_cast<uint8_t>(s), static_cast<uint8_t>(b), label,
                                   factor, offset, format);
                for (double v : values) {
                    SCOPED_TRACE(std::string(UnitsTypeNames[t]) + ": shown " + std::to_string(s) +
                                 ", base " + std::to_string(b) + ", value " + std::to_string(v));
                    const long double shown = ConvertToUnits(v, factor, offset);
                    const long double back = ConvertFromUnits(shown, factor, offset);
                    EXPECT_NEAR(static_cast<double>(back), v, 1e-12 * std::abs(v));
                }
            }
        }
    }
}

}  // namespace
