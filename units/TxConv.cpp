#include "TxConv.h"

#include "TxConvTables.h"

#include <algorithm>
#include <cstddef>

const std::array<std::string_view, UnitsTypeCount> UnitsTypeNames = {
    "None",
    "Air Flow - Primary",
    "Air Flow - Secondary",
    "Air Flow - Small",
    "Air Flow Rate",
    "Air Pressure Drop",
    "Altitude",
    "Angular Speed",
    "Area",
    "Condensate Rate",
    "Conductance",
    "Conductivity",
    "Density",
    "Diameter",
    "Duty - Primary",
    "Duty - Secondary",
    "Duty Rate",
    "Energy",
    "Enthalpy",
    "Fin Density",
    "Heat of Respiration",
    "Heat Transfer Coefficient",
    "Humidity",
    "Length - Big",
    "Length - Measurement",
    "Length - Primary",
    "Length - Secondary",
    "Length - Small",
    "Mass",
    "MassFlow",
    "MassFlow - Refrig./Steam",
    "MassFlux",
    "Metabolic Rate",
    "People Density",
    "Power",
    "Pressure - Absolute or Gauge",
    "Pressure - Barometric",
    "Pressure - Steam",
    "Pressure Rate - Gas",
    "Pressure Rate - Liquid",
    "Proportion",
    "Specific Heat",
    "Specific Volume",
    "Temperature",
    "Temperature Change",
    "Thermal Capacity",
    "Thermal Resistance",
    "Time",
    "Velocity",
    "Viscosity",
    "Volume",
    "Fluid Volume",
    "Water Flow",
    "Water Pressure Drop",
};

namespace {

constexpr std::string_view NoUnitsFormat = "%0.1f";

// Catches a table slipped in the wrong place or left out while the catalogue is edited.
constexpr bool EveryTypeHasUnits()
{
    for (int t = utNone + 1; t < UnitsTypeCount; ++t) {
        if (UnitsTables[t].size() < 2 || UnitsTables[t][0].Factor != 1.0) return false;
        for (const TUnitEntry& unit : UnitsTables[t])
            if (unit.Factor == 0.0) return false;
    }
    return UnitsTables[utNone].empty();
}
static_assert(EveryTypeHasUnits());
static_assert(std::size(TemperatureUnitsOffsets) == std::size(TemperatureUnits));

// A value outside the enumeration (a corrupt stored form) gets no units rather than a wild read.
std::span<const TUnitEntry> TableOf(TUnitsType UnitsType)
{
    return UnitsType < UnitsTypeCount ? UnitsTables[UnitsType] : std::span<const TUnitEntry>{};
}

// Callers clamp their indices, but the catalogue must stay safe if one does not.
std::size_t RowOf(std::span<const TUnitEntry> table, uint8_t UnitIndex)
{
    return std::min<std::size_t>(UnitIndex, table.size() - 1);
}

}  // namespace

long double ConvertToUnits(long double Value, long double Factor, long double Offset)
{
    return Value * Factor + Offset;
}

long double ConvertFromUnits(long double Value, long double Factor, long double Offset)
{
    return (Value - Offset) / Factor;
}

std::string_view GetUnitsFormat(TUnitsType UnitsType, uint8_t UnitIndex)
{
    const auto table = TableOf(UnitsType);
    return table.empty() ? NoUnitsFormat : table[RowOf(table, UnitIndex)].Format;
}

std::string_view GetUnitsLabel(TUnitsType UnitsType, uint8_t UnitIndex)
{
    const auto table = TableOf(UnitsType);
    return table.empty() ? std::string_view{} : table[RowOf(table, UnitIndex)].Label;
}

std::string_view GetUnitsPlainName(TUnitsType UnitsType, uint8_t UnitIndex)
{
    const auto table = TableOf(UnitsType);
    return table.empty() ? std::string_view{} : table[RowOf(table, UnitIndex)].PlainName;
}

int UnitsCount(TUnitsType UnitsType)
{
    return static_cast<int>(TableOf(UnitsType).size());
}

void GetUnitsConversion(TUnitsType UnitsType, uint8_t ShownUnit, uint8_t BaseUnit,
                        std::string_view& Label, double& Factor, double& Offset,
                        std::string_view& Format)
{
    Label = GetUnitsLabel(UnitsType, ShownUnit);
    Format = GetUnitsFormat(UnitsType, ShownUnit);
    const auto table = TableOf(UnitsType);
    if (table.empty()) return;

    const std::size_t shown = RowOf(table, ShownUnit);
    const std::size_t base = RowOf(table, BaseUnit);
    Factor = table[shown].Factor / table[base].Factor;
    Offset = 0.0;
    if (UnitsType == utTemperature) {
        // The offsets are readings at 0 °C. Over a base other than °C the base's own reading of
        // 0 °C must first be taken off, scaled into the shown unit; over °C that term is zero.
        const long double baseZero = TemperatureUnitsOffsets[base];
        Offset = static_cast<double>(TemperatureUnitsOffsets[shown] - baseZero * Factor);
    }
}

int32_t ClampUnitsIndex(TUnitsType UnitsType, int32_t Index)
{
    const auto table = TableOf(UnitsType);
    if (table.empty()) return Index;
    return std::clamp<int32_t>(Index, 0, static_cast<int32_t>(table.size()) - 1);
}
