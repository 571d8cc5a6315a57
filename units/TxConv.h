#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The engineering quantities a numeric field can carry. The identifiers are the names written
// in stored form definitions, so their spelling and order are fixed.
enum TUnitsType : uint8_t {
    utNone,
    utAirFlowPrim,
    utAirFlowSec,
    utAirFlowSmall,
    utAirFlowRate,
    utAirPressDrop,
    utAltitude,
    utAngularSpeed,
    utArea,
    utCondensateRate,
    utConductance,
    utConductivity,
    utDensity,
    utDiameter,
    utDutyPrim,
    utDutySec,
    utDutyRate,
    utEnergy,
    utEnthalpy,
    utFinDensity,
    utHeatOfRespir,
    utHeatTransCoeff,
    utHumidity,
    utLengthBig,
    utLengthMeasure,
    utLengthPrim,
    utLengthSec,
    utLengthSmall,
    utMass,
    utMassFlow,
    utMassFlowGas,
    utMassFlux,
    utMetRate,
    utPeopleDensity,
    utPower,
    utPressure,
    utPressureBar,
    utPressureSteam,
    utPressureRateGas,
    utPressureRateLiquid,
    utProportion,
    utSpecificHeat,
    utSpecificVol,
    utTemperature,
    utTemperatureChange,
    utThermalCapacity,
    utThermalResist,
    utTime,
    utVelocity,
    utViscosity,
    utVolume,
    utVolumeFluid,
    utWaterFlow,
    utWaterPressDrop,
};

inline constexpr int UnitsTypeCount = utWaterPressDrop + 1;

// Display name of each units type, indexed by its ordinal.
extern const std::array<std::string_view, UnitsTypeCount> UnitsTypeNames;

// Labels, plain names and formats are UTF-8 views into constant data that lives for the whole
// run. A value held in a base unit is shown as: shown = stored * Factor + Offset.
//
// Unit indices beyond a type's table are clamped to its last unit inside every lookup, so no
// lookup reads outside the catalogue; a units type outside the enumeration is treated as utNone.

// Value * Factor + Offset, in extended precision.
long double ConvertToUnits(long double Value, long double Factor, long double Offset);

// (Value - Offset) / Factor, in extended precision; undoes ConvertToUnits for a non-zero Factor.
long double ConvertFromUnits(long double Value, long double Factor, long double Offset);

// The unit's default format string; "%0.1f" for utNone.
std::string_view GetUnitsFormat(TUnitsType UnitsType, uint8_t UnitIndex);

// The unit's label; empty for utNone.
std::string_view GetUnitsLabel(TUnitsType UnitsType, uint8_t UnitIndex);

// The unit's ASCII-only name; empty for utNone.
std::string_view GetUnitsPlainName(TUnitsType UnitsType, uint8_t UnitIndex);

// Number of units in the type's table; 0 for utNone.
int UnitsCount(TUnitsType UnitsType);

// Label and Format of the shown unit, and the pair that turns a value held in BaseUnit into
// ShownUnit. For utNone, Factor and Offset keep what the caller passed in. Only utTemperature
// carries an offset; with any base unit it is the shown unit's reading at the base unit's zero,
// so 273.15 K shows as 32 °F.
void GetUnitsConversion(TUnitsType UnitsType, uint8_t ShownUnit, uint8_t BaseUnit,
                        std::string_view& Label, double& Factor, double& Offset,
                        std::string_view& Format);

// Index limited to 0 .. count - 1 of the type's table; returned unchanged for utNone.
int32_t ClampUnitsIndex(TUnitsType UnitsType, int32_t Index);
