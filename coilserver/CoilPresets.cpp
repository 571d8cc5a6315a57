#include "CoilModelCatalogue.h"

// The built-in models: four-row, six-row and eight-row chilled-water coils of 4 m² face
// (2 m × 2 m), rated at 2.5 m/s face velocity (11.6 kg/s of dry air at 27 °C / 19 °C) and
// 7 kg/s of water, and the six-row coil again for a site at 1500 m. The air-side UA grows with
// the number of rows (air-side NTU of about 2, 3 and 4 at the rating flow), the water side is
// about three times the air side, as in typical coil selections. The flow exponents are those
// of plate-fin coils (air) and turbulent tube flow (water); the water-side UA rises about 1.3 %
// per kelvin of warmer water through the lower viscosity.
std::string_view CoilModelCatalogue::PresetText()
{
    return R"(
[CHW 6-row 4.0 m2]
FaceArea = 4.0
AirUA = 36000
RefAirFlow = 11.6
AirFlowExponent = 0.7
WaterUA = 108000
RefWaterFlow = 7.0
WaterFlowExponent = 0.85
WaterTempCoefficient = 0.0128
RefWaterTemp = 7.0
Altitude = 0
AirPressureDrop = 165
RefFaceVelocity = 2.5
AirPressureDropExponent = 1.8
WaterPressureDrop = 42
WaterPressureDropExponent = 1.85

[CHW 4-row 4.0 m2]
FaceArea = 4.0
AirUA = 24000
RefAirFlow = 11.6
AirFlowExponent = 0.7
WaterUA = 72000
RefWaterFlow = 7.0
WaterFlowExponent = 0.85
WaterTempCoefficient = 0.0128
RefWaterTemp = 7.0
Altitude = 0
AirPressureDrop = 110
RefFaceVelocity = 2.5
AirPressureDropExponent = 1.8
WaterPressureDrop = 30
WaterPressureDropExponent = 1.85

[CHW 8-row 4.0 m2]
FaceArea = 4.0
AirUA = 48000
RefAirFlow = 11.6
AirFlowExponent = 0.7
WaterUA = 144000
RefWaterFlow = 7.0
WaterFlowExponent = 0.85
WaterTempCoefficient = 0.0128
RefWaterTemp = 7.0
Altitude = 0
AirPressureDrop = 220
RefFaceVelocity = 2.5
AirPressureDropExponent = 1.8
WaterPressureDrop = 55
WaterPressureDropExponent = 1.85

[CHW 6-row 4.0 m2 at 1500 m]
FaceArea = 4.0
AirUA = 36000
RefAirFlow = 11.6
AirFlowExponent = 0.7
WaterUA = 108000
RefWaterFlow = 7.0
WaterFlowExponent = 0.85
WaterTempCoefficient = 0.0128
RefWaterTemp = 7.0
Altitude = 1500
AirPressureDrop = 165
RefFaceVelocity = 2.5
AirPressureDropExponent = 1.8
WaterPressureDrop = 42
WaterPressureDropExponent = 1.85
)";
}
