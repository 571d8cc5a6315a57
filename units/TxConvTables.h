#pragma once

#include "TxConv.h"

#include <array>
#include <span>
#include <string_view>

// One unit of a quantity: the text shown beside a value, an ASCII-only name, how many of this
// unit make one reference unit (index 0 of every table, factor 1) and its default format.
struct TUnitEntry {
    std::string_view Label;
    std::string_view PlainName;
    double Factor;
    std::string_view Format;
};

// The unit tables, one per group of units types that share their units; the comment above a
// table names the units types that use it. Text is UTF-8. Each factor is written as the shortest
// decimal of its double; where it derives from a definition, a comment on the row gives it
// (1 in = 0.0254 m, 1 ft = 0.3048 m, 1 lb = 0.45359237 kg, 1 Btu = 1.055056 kJ).

// One unit per line with its columns aligned, so a row can be checked at a glance.
// clang-format off

// utAirFlowPrim, utAirFlowSec
inline constexpr TUnitEntry AirFlowUnits[] = {
    {"m³/s",   "cms",       1,                  "%0.3f"},
    {"m³/min", "cmm",       60,                 "%0.2f"},
    {"m³/hr",  "cmh",       3600,               "%0.0f"},
    {"l/s",    "lpers",     1000,               "%0.0f"},
    {"cfm",    "ft3permin", 2118.8800032893155, "%0.2f"},  // 60/0.3048³
};

// utAirFlowSmall
inline constexpr TUnitEntry AirFlowSmallUnits[] = {
    {"l/s",    "l/s",    1,                  "%0.1f"},
    {"m³/min", "m3/min", 0.06,               "%0.2f"},
    {"cfm",    "cfm",    2.1188800032893154, "%0.3f"},  // 0.06/0.3048³
};

// utAirFlowRate
inline constexpr TUnitEntry AirFlowRateUnits[] = {
    {"m³/s/m²",   "m3/s/sqm",   1,                 "%0.3f"},
    {"m³/min/m²", "m3/min/sqm", 60,                "%0.2f"},
    {"m³/hr/m²",  "m3/hr/sqm",  3600,              "%0.0f"},
    {"l/s/m²",    "l/s/sqm",    1000,              "%0.0f"},
    {"cfm/ft²",   "cfm/sqft",   196.8503937007874, "%0.2f"},  // 60/0.3048
};

// utAirPressDrop, utPressure, utPressureSteam, utWaterPressDrop
inline constexpr TUnitEntry PressureUnits[] = {
    {"kPa",    "kPa",    1,                   "%0.3f"},
    {"Pa",     "Pa",     1000,                "%0.0f"},
    {"Psi",    "Psi",    0.1450376807894691,  "%0.4f"},  // 1/6.89476
    {"Bar",    "Bar",    0.01,                "%0.5f"},
    {"Atm",    "Atm",    0.00986923,          "%0.5f"},
    {"InchWg", "InchWg", 4.014630759755623,   "%0.4f"},
    {"InchHg", "InchHg", 0.295,               "%0.4f"},
    {"mHead",  "mHead",  0.10197162129779283, "%0.4f"},  // 1/9.80665
};

// utAltitude
inline constexpr TUnitEntry AltitudeUnits[] = {
    {"m",  "metres", 1,                  "%0.1f"},
    {"ft", "feet",   3.2808398950131235, "%0.1f"},  // 1/0.3048
};

// utAngularSpeed
inline constexpr TUnitEntry AngularSpeedUnits[] = {
    {"rpm",   "revpermin", 1,                    "%0.0f"},
    {"Rad/s", "Radpers",   0.10471975511965978,  "%0.3f"},  // 2π/60
    {"Rev/s", "revps",     0.016666666666666666, "%0.0f"},  // 1/60
};

// utArea
inline constexpr TUnitEntry AreaUnits[] = {
    {"m²",    "sqm",    1,                  "%0.1f"},
    {"cm²",   "sqcm",   10000,              "%0.1f"},
    {"mm²",   "sqmm",   1000000,            "%0.0f"},
    {"inch²", "sqinch", 1550.0031000062,    "%0.2f"},  // 1/0.0254²
    {"ft²",   "sqft",   10.763910416709722, "%0.1f"},  // 1/0.3048²
};

// utCondensateRate
inline constexpr TUnitEntry CondensateRateUnits[] = {
    {"g/s",    "GramPerSec", 1,                 "%0.1f"},
    {"kg/s",   "KGperSec",   0.001,             "%0.4f"},
    {"kg/min", "kgpermin",   0.06,              "%0.3f"},
    {"lb/hr",  "lbperhr",    7.936641438655593, "%0.3f"},  // 3.6/0.45359237
};

// utConductance
inline constexpr TUnitEntry ConductanceUnits[] = {
    {"kW/°C",   "kWperdegC",    1,                  "%0.3f"},
    {"W/°C",    "WperdegC",     1000,               "%0.0f"},
    {"MBH/°F",  "MBHperdegF",   1.8956339758268757, "%0.3f"},  // 3.6/(1.055056*1.8)
    {"Btu/h°F", "BtuperhrdegF", 1895.6339758268755, "%0.0f"},  // 3600/(1.055056*1.8)
};

// utConductivity
inline constexpr TUnitEntry ConductivityUnits[] = {
    {"kW/mK",       "kWpermK",        1,       "%0.6g"},
    {"W/mK",        "WpermK",         1000,    "%0.6g"},
    {"mW/mK",       "mWpermK",        1000000, "%0.6g"},
    {"Btu/hr·ft°F", "BtuperhrftdegF", 577.7,   "%0.6g"},
};

// utDensity
inline constexpr TUnitEntry DensityUnits[] = {
    {"kg/m³",  "kgperm3",  1,                   "%0.5g"},
    {"mg/L",   "mgperl",   1000,                "%0.1g"},
    {"lb/ft³", "lbperft3", 0.06242796057614461, "%0.4g"},  // 0.3048³/0.45359237
};

// utDiameter
inline constexpr TUnitEntry DiameterUnits[] = {
    {"m",     "metres",          1,                  "%0.3f"},
    {"mm",    "millimetres",     1000,               "%0.0f"},
    {"inch",  "inches",          39.37007874015748,  "%0.2f"},  // 1/0.0254
    {"1/8\"", "eighthsOfAnInch", 314.96062992125985, "%0.0f"},  // 8/0.0254
    {"ft",    "feet",            3.2808398950131235, "%0.3f"},  // 1/0.3048
};

// utDutyPrim, utDutySec
inline constexpr TUnitEntry DutyUnits[] = {
    {"kW",      "kiloWatts",     1,                 "%0.3f"},
    {"W",       "Watts",         1000,              "%0.0f"},
    {"Btu/hr",  "Btuperhr",      3412.141156488376, "%0.0f"},  // 3600/1.055056
    {"MBh",     "Mega Btuperhr", 3.412141156488376, "%0.3f"},  // 3.6/1.055056
    {"kcal/hr", "kcalperhr",     859.184,           "%0.1f"},
};

// utDutyRate
inline constexpr TUnitEntry DutyRateUnits[] = {
    {"W/m²",        "W/sqm",       1,                      "%0.1f"},
    {"kW/m²",       "kW/sqm",      0.001,                  "%0.3f"},
    {"Btu/hr·ft²",  "Btu/hrsqft",  0.31699828634688587,    "%0.1f"},  // 3.6*0.3048²/1.055056
    {"MBh/ft²",     "MBh/sqft",    0.00031699828634688585, "%0.3f"},  // 0.0036*0.3048²/1.055056
    {"kcal/hr·ft²", "kcal/hrsqft", 0.07982080551936,       "%0.1f"},  // 0.859184*0.3048²
};

// utEnergy
inline constexpr TUnitEntry EnergyUnits[] = {
    {"kJ",    "kJ",   1,                     "%0.3f"},
    {"J",     "J",    1000,                  "%0.0f"},
    {"kW-hr", "kWhr", 0.0002777777777777778, "%0.5g"},  // 1/3600
    {"W-hr",  "Whr",  0.2777777777777778,    "%0.5g"},  // 1/3.6
    {"Btu",   "Btu",  0.9478169879134378,    "%0.5g"},  // 1/1.055056
};

// utEnthalpy
inline constexpr TUnitEntry EnthalpyUnits[] = {
    {"kJ/kg",  "kJperkg",  1,                  "%0.1f"},
    {"Btu/lb", "Btuperlb", 0.4299226139294927, "%0.1f"},  // 1/2.326
};

// utFinDensity
inline constexpr TUnitEntry FinDensityUnits[] = {
    {"fpi",     "fpi",     1,                   "%0.4f"},
    {"fin/mm",  "fin/mm",  0.03937007874015748, "%0.5f"},  // 1/25.4
    {"fins/m",  "fins/m",  39.37007874015748,   "%0.3f"},  // 1/0.0254
    {"fins/ft", "fins/ft", 12,                  "%0.3f"},
};

// utHeatOfRespir
inline constexpr TUnitEntry HeatOfRespirUnits[] = {
    {"kJ/kg/day",  "kJperkgperday",  1,                  "%0.2f"},
    {"Btu/lb/day", "Btuperlbperday", 0.4299226139294927, "%0.2f"},  // 1/2.326
};

// utHeatTransCoeff
inline constexpr TUnitEntry HeatTransCoeffUnits[] = {
    {"W/m²°C",       "W/sqmdegC",      1,                   "%0.5g"},
    {"Btu/hr·ft²°F", "Btu/hrsqftdegF", 0.17611835153222966, "%0.5g"},  // 1/5.678
};

// utHumidity
inline constexpr TUnitEntry HumidityUnits[] = {
    {"kg/kg", "kgperkg", 1,    "%0.4f"},
    {"g/kg",  "gperkg",  1000, "%0.2f"},
    {"gr/lb", "grperlb", 7000, "%0.1f"},
};

// utLengthBig
inline constexpr TUnitEntry LengthBigUnits[] = {
    {"m",  "metres", 1,                  "%0.2f"},
    {"ft", "feet",   3.2808398950131235, "%0.1f"},  // 1/0.3048
};

// utLengthMeasure, utLengthPrim, utLengthSec
inline constexpr TUnitEntry LengthUnits[] = {
    {"m",    "metres",      1,                  "%0.3f"},
    {"cm",   "centimetres", 100,                "%0.2f"},
    {"mm",   "millimetres", 1000,               "%0.1f"},
    {"inch", "inches",      39.37007874015748,  "%0.2f"},  // 1/0.0254
    {"ft",   "feet",        3.2808398950131235, "%0.3f"},  // 1/0.3048
};

// utLengthSmall
inline constexpr TUnitEntry LengthSmallUnits[] = {
    {"mm",     "millimetres", 1,                 "%0.4f"},
    {"um",     "micrometres", 1000,              "%0.1f"},
    {"Thou\"", "Thousandths", 39.37007874015748, "%0.3f"},  // 1/0.0254
};

// utMass
inline constexpr TUnitEntry MassUnits[] = {
    {"kg",     "kg",    1,                  "%0.0f"},
    {"ton SI", "tonSI", 0.001,              "%0.3f"},
    {"lb",     "lb",    2.2046226218487757, "%0.1f"},  // 1/0.45359237
};

// utMassFlow, utMassFlowGas
inline constexpr TUnitEntry MassFlowUnits[] = {
    {"kg/s",   "kgpers",   1,                  "%0.3f"},
    {"g/s",    "gpers",    1000,               "%0.0f"},
    {"kg/hr",  "kgperhr",  3600,               "%0.1f"},
    {"lb/s",   "lbpers",   2.2046226218487757, "%0.4f"},  // 1/0.45359237
    {"lb/min", "lbpermin", 132.27735731092656, "%0.2f"},  // 60/0.45359237
    {"lb/hr",  "lbperhr",  7936.6414386555925, "%0.0f"},  // 3600/0.45359237
};

// utMassFlux
inline constexpr TUnitEntry MassFluxUnits[] = {
    {"kg/m²s",    "kg/sqms",    1,                   "%0.3f"},
    {"g/m²s",     "g/sqms",     1000,                "%0.0f"},
    {"kg/m²hr",   "kg/sqmhr",   3600,                "%0.1f"},
    {"lb/ft²s",   "lb/sqfts",   0.20481614362252168, "%0.4f"},  // 0.3048²/0.45359237
    {"lb/ft²min", "lb/sqftmin", 12.288968617351301,  "%0.2f"},  // 60*0.3048²/0.45359237
    {"lb/ft²hr",  "lb/sqfthr",  737.3381170410781,   "%0.0f"},  // 3600*0.3048²/0.45359237
};

// utMetRate
inline constexpr TUnitEntry MetRateUnits[] = {
    {"W/P",      "W/P",      1,                 "%0.1f"},
    {"Btu/hr/P", "Btu/hr/P", 3.412141156488376, "%0.0f"},  // 3.6/1.055056
};

// utPeopleDensity
inline constexpr TUnitEntry PeopleDensityUnits[] = {
    {"m²/P",  "sqm/P",  1,                  "%0.1f"},
    {"ft²/P", "sqft/P", 10.763910416709722, "%0.2f"},  // 1/0.3048²
};

// utPower
inline constexpr TUnitEntry PowerUnits[] = {
    {"kW", "kW", 1,                 "%0.3f"},
    {"W",  "W",  1000,              "%0.0f"},
    {"HP", "HP", 1.341021858656296, "%0.2f"},  // 1/0.7457
};

// utPressureBar
inline constexpr TUnitEntry PressureBarUnits[] = {
    {"kPa",    "kPa",    1,                   "%0.3f"},
    {"Psi",    "Psi",    0.1450376807894691,  "%0.4f"},  // 1/6.89476
    {"Bar",    "Bar",    0.01,                "%0.5f"},
    {"Atm",    "Atm",    0.00986923,          "%0.5f"},
    {"InchHg", "InchHg", 0.295,               "%0.4f"},
    {"mHead",  "mHead",  0.10197162129779283, "%0.4f"},  // 1/9.80665
};

// utPressureRateGas, utPressureRateLiquid
inline constexpr TUnitEntry PressureRateUnits[] = {
    {"Pa/m",     "Pa/m",     1,                     "%0.2f"},
    {"kPa/m",    "kPa/m",    0.001,                 "%0.5f"},
    {"iwg/100'", "iwg/100'", 0.12236594555735139,   "%0.4f"},
    {"Psi/ft",   "Psi/ft",   4.4207485104630184e-5, "%0.6f"},  // 0.3048/6894.76
};

// utProportion
inline constexpr TUnitEntry ProportionUnits[] = {
    {"fraction", "fraction", 1,   "%0.3f"},
    {"%",        "percent",  100, "%0.1f"},
    {"ratio",    "ratio",    1,   "%0.3f"},
};

// utSpecificHeat
inline constexpr TUnitEntry SpecificHeatUnits[] = {
    {"kJ/kg·K",  "kJperkgK",     1,                   "%0.4g"},
    {"Btu/lb°F", "BtuperlbdegF", 0.23883448770002388, "%0.4g"},  // 1/4.187
};

// utSpecificVol
inline constexpr TUnitEntry SpecificVolUnits[] = {
    {"m³/kg",  "m3perkg",  1,                  "%0.3f"},
    {"ft³/lb", "ft3perlb", 16.018463373960138, "%0.3f"},  // 0.45359237/0.3048³
};

// utTemperature, utTemperatureChange
inline constexpr TUnitEntry TemperatureUnits[] = {
    {"°C", "degC", 1,   "%0.1f"},
    {"°F", "degF", 1.8, "%0.1f"},
    {"K",  "degK", 1,   "%0.2f"},
};
// Reading of each unit at 0 °C, parallel to TemperatureUnits.
inline constexpr double TemperatureUnitsOffsets[] = {0, 32, 273.15};

// utThermalCapacity
inline constexpr TUnitEntry ThermalCapacityUnits[] = {
    {"W-hr/m²°C", "W-hr/sqmdegC", 1,                   "%0.1f"},
    {"Btu/ft²°F", "Btu/sqftdegF", 0.17611015908160324, "%0.1f"},  // 3.6*0.3048²/(1.055056*1.8)
};

// utThermalResist
inline constexpr TUnitEntry ThermalResistUnits[] = {
    {"m²°C/W",        "sqmdegCperW",      1,                 "%0.4f"},
    // 1.8*1.055056/(3.6*0.3048²)
    {"ft²·hr·°F/Btu", "sqfthrdegFperBtu", 5.678264134306047, "%0.3f"},
};

// utTime
inline constexpr TUnitEntry TimeUnits[] = {
    {"sec", "sec", 1,                     "%0.0f"},
    {"min", "min", 0.016666666666666666,  "%0.2f"},  // 1/60
    {"hr",  "hr",  0.0002777777777777778, "%0.4f"},  // 1/3600
};

// utVelocity
inline constexpr TUnitEntry VelocityUnits[] = {
    {"m/s", "mpers", 1,                 "%0.2f"},
    {"fpm", "ftpm",  196.8503937007874, "%0.1f"},  // 60/0.3048
};

// utViscosity
inline constexpr TUnitEntry ViscosityUnits[] = {
    {"kg/m·s",     "kg/ms",      1,                  "%0.6g"},
    {"N·s/m²",     "Ns/sqm",     1,                  "%0.6g"},
    {"µPa·s",      "uPas",       1000000,            "%0.6g"},
    {"cP",         "cP",         1000,               "%0.6g"},
    {"lbm/ft·s",   "lbm/fts",    0.6719689751395068, "%0.6g"},  // 0.3048/0.45359237
    {"lbf·s/ft²",  "lbfs/sqft",  0.020885,           "%0.6g"},
    {"lbf·hr/ft²", "lbfhr/sqft", 5.8014e-6,          "%0.6g"},
};

// utVolume
inline constexpr TUnitEntry VolumeUnits[] = {
    {"m³",    "m3",    1,       "%0.4f"},
    {"litre", "l",     1000,    "%0.2f"},
    {"cc",    "cc",    1000000, "%0.0f"},
    {"ft³",   "ft3",   35.32,   "%0.4f"},
    {"inch³", "inch3", 61023,   "%0.1f"},
};

// utVolumeFluid
inline constexpr TUnitEntry VolumeFluidUnits[] = {
    {"kl",     "kilolitre",      1,                 "%0.3f"},
    {"litre",  "litre",          1000,              "%0.5g"},
    {"IP Gal", "imperialgallon", 220,               "%0.5g"},
    {"US Gal", "usgallon",       264.1720523581484, "%0.5g"},  // 1/0.003785411784
};

// utWaterFlow
inline constexpr TUnitEntry WaterFlowUnits[] = {
    {"l/s",    "lps",    1,                  "%0.3f"},
    {"l/min",  "lpm",    60,                 "%0.2f"},
    {"dm³/hr", "dm3phr", 3600,               "%0.2f"},
    {"m³/hr",  "cmh",    3.6,                "%0.2f"},
    {"m³/s",   "cms",    0.001,              "%0.4f"},
    {"usgpm",  "usgpm",  15.850323141488905, "%0.1f"},  // 60/3.785411784
};

// clang-format on

// The unit table of every units type; utNone has none.
inline constexpr auto UnitsTables = [] {
    std::array<std::span<const TUnitEntry>, UnitsTypeCount> t{};
    t[utAirFlowPrim] = AirFlowUnits;
    t[utAirFlowSec] = AirFlowUnits;
    t[utAirFlowSmall] = AirFlowSmallUnits;
    t[utAirFlowRate] = AirFlowRateUnits;
    t[utAirPressDrop] = PressureUnits;
    t[utAltitude] = AltitudeUnits;
    t[utAngularSpeed] = AngularSpeedUnits;
    t[utArea] = AreaUnits;
    t[utCondensateRate] = CondensateRateUnits;
    t[utConductance] = ConductanceUnits;
    t[utConductivity] = ConductivityUnits;
    t[utDensity] = DensityUnits;
    t[utDiameter] = DiameterUnits;
    t[utDutyPrim] = DutyUnits;
    t[utDutySec] = DutyUnits;
    t[utDutyRate] = DutyRateUnits;
    t[utEnergy] = EnergyUnits;
    t[utEnthalpy] = EnthalpyUnits;
    t[utFinDensity] = FinDensityUnits;
    t[utHeatOfRespir] = HeatOfRespirUnits;
    t[utHeatTransCoeff] = HeatTransCoeffUnits;
    t[utHumidity] = HumidityUnits;
    t[utLengthBig] = LengthBigUnits;
    t[utLengthMeasure] = LengthUnits;
    t[utLengthPrim] = LengthUnits;
    t[utLengthSec] = LengthUnits;
    t[utLengthSmall] = LengthSmallUnits;
    t[utMass] = MassUnits;
    t[utMassFlow] = MassFlowUnits;
    t[utMassFlowGas] = MassFlowUnits;
    t[utMassFlux] = MassFluxUnits;
    t[utMetRate] = MetRateUnits;
    t[utPeopleDensity] = PeopleDensityUnits;
    t[utPower] = PowerUnits;
    t[utPressure] = PressureUnits;
    t[utPressureBar] = PressureBarUnits;
    t[utPressureSteam] = PressureUnits;
    t[utPressureRateGas] = PressureRateUnits;
    t[utPressureRateLiquid] = PressureRateUnits;
    t[utProportion] = ProportionUnits;
    t[utSpecificHeat] = SpecificHeatUnits;
    t[utSpecificVol] = SpecificVolUnits;
    t[utTemperature] = TemperatureUnits;
    t[utTemperatureChange] = TemperatureUnits;
    t[utThermalCapacity] = ThermalCapacityUnits;
    t[utThermalResist] = ThermalResistUnits;
    t[utTime] = TimeUnits;
    t[utVelocity] = VelocityUnits;
    t[utViscosity] = ViscosityUnits;
    t[utVolume] = VolumeUnits;
    t[utVolumeFluid] = VolumeFluidUnits;
    t[utWaterFlow] = WaterFlowUnits;
    t[utWaterPressDrop] = PressureUnits;
    return t;
}();
