#include "Psychrometrics.h"

#include "RootFinding.h"

#include <cmath>
#include <utility>

namespace {

constexpr double ZeroCelsius = 273.15;
constexpr double Rda = 287.042;           // gas constant of dry air, J/(kg·K)
constexpr double MolarRatio = 0.621945;   // M_water / M_dry air
constexpr double VolumeRatio = 1.607858;  // its inverse, as the volume equation states it
constexpr double SolverTol = 1e-6;        // K

// Hyland–Wexler: ln p_ws = C1/T + C2 + C3 T + C4 T² + C5 T³ + C6 T⁴ + C7 ln T over ice,
// and the same form without the T⁴ term over liquid water (T in K, p_ws in Pa).
constexpr double Ice[7] = {-5.6745359e3, 6.3925247,      -9.677843e-3, 6.2215701e-7,
                           2.0747825e-9, -9.484024e-13, 4.1635019};
constexpr double Liquid[6] = {-5.8002206e3, 1.3914993,      -4.8640239e-2,
                              4.1764768e-5, -1.4452093e-8, 6.5459673};

double LnSatVapPres(double t)
{
    const double T = t + ZeroCelsius;
    if (t <= Psychrometrics::TriplePoint)
        return Ice[0] / T + Ice[1] + T * (Ice[2] + T * (Ice[3] + T * (Ice[4] + T * Ice[5]))) +
               Ice[6] * std::log(T);
    return Liquid[0] / T + Liquid[1] + T * (Liquid[2] + T * (Liquid[3] + T * Liquid[4])) +
           Liquid[5] * std::log(T);
}

// The water-surface enhancement factor of Buck (1981), pressure in Pa.
double BuckEnhancement(double p) { return 1.0007 + 3.46e-8 * p; }

}  // namespace

double StandardAtmospherePressure(double AltitudeM)
{
    return 101325.0 * std::pow(1.0 - 2.25577e-5 * AltitudeM, 5.2559);
}

double StandardAtmosphereTemperature(double AltitudeM) { return 15.0 - 0.0065 * AltitudeM; }

Psychrometrics::Psychrometrics(double PressurePa, GasModel Model)
    : FPressure(PressurePa),
      FModel(Model),
      FEnhancement(Model == GasModel::EnhancedRealGas ? BuckEnhancement(PressurePa) : 1.0)
{
    // Saturated air has no finite enthalpy at the boiling point of this pressure: the inverse
    // of h_s(t) is searched below the temperature where the vapour takes 99 % of the pressure.
    const double lnTarget = std::log(0.99 * FPressure / FEnhancement);
    const auto r = SolveNewtonBracketed(
        [&](double x) { return std::pair{LnSatVapPres(x) - lnTarget, DLnSatVapPresDT(x)}; },
        MinTemp, MaxTemp, 100.0, SolverTol);
    FMaxSatTemp = r.Converged ? r.X : MaxTemp;
    FMinSatEnthalpy = SatEnthalpy(MinTemp);
    FMaxSatEnthalpy = SatEnthalpy(FMaxSatTemp);
}

double Psychrometrics::SatVapPres(double t) { return std::exp(LnSatVapPres(t)); }

double Psychrometrics::DLnSatVapPresDT(double t)
{
    const double T = t + ZeroCelsius;
    if (t <= TriplePoint)
        return -Ice[0] / (T * T) + Ice[2] + T * (2 * Ice[3] + T * (3 * Ice[4] + T * 4 * Ice[5])) +
               Ice[6] / T;
    return -Liquid[0] / (T * T) + Liquid[2] + T * (2 * Liquid[3] + T * 3 * Liquid[4]) +
           Liquid[5] / T;
}

double Psychrometrics::HumRatioFromVapPres(double Pw) const
{
    return MolarRatio * Pw / (FPressure - Pw);
}

double Psychrometrics::VapPresFromHumRatio(double W) const
{
    return FPressure * W / (MolarRatio + W);
}

double Psychrometrics::SatHumRatio(double t) const
{
    const double ps = SatPartialPres(t);
    return ps < FPressure ? MolarRatio * ps / (FPressure - ps) : NAN;
}

double Psychrometrics::DSatHumRatioDT(double t) const
{
    const double ps = SatPartialPres(t);
    const double gap = FPressure - ps;
    return ps < FPressure ? MolarRatio * FPressure * ps * DLnSatVapPresDT(t) / (gap * gap) : NAN;
}

double Psychrometrics::RelHumFromHumRatio(double t, double W) const
{
    return VapPresFromHumRatio(W) / SatPartialPres(t);
}

double Psychrometrics::HumRatioFromRelHum(double t, double Phi) const
{
    return HumRatioFromVapPres(Phi * SatPartialPres(t));
}

double Psychrometrics::Enthalpy(double t, double W) { return 1006.0 * t + W * (2501000.0 + 1860.0 * t); }

double Psychrometrics::DryBulbFromEnthalpy(double h, double W)
{
    return (h - 2501000.0 * W) / (1006.0 + 1860.0 * W);
}

double Psychrometrics::HumRatioFromEnthalpy(double h, double t)
{
    return (h - 1006.0 * t) / (2501000.0 + 1860.0 * t);
}

double Psychrometrics::SpecificVolume(double t, double W) const
{
    return Rda * (t + ZeroCelsius) * (1.0 + VolumeRatio * W) / FPressure;
}

double Psychrometrics::MoistAirDensity(double t, double W) const
{
    return (1.0 + W) / SpecificVolume(t, W);
}

double Psychrometrics::SatEnthalpy(double t) const { return Enthalpy(t, SatHumRatio(t)); }

double Psychrometrics::DSatEnthalpyDT(double t) const
{
    const double Ws = SatHumRatio(t);
    return 1006.0 + 1860.0 * Ws + (2501000.0 + 1860.0 * t) * DSatHumRatioDT(t);
}

double Psychrometrics::SatTempFromEnthalpy(double h) const
{
    if (!(h > FMinSatEnthalpy && h < FMaxSatEnthalpy)) return NAN;
    // Start from a straight line through the saturation enthalpies of 0 °C and 30 °C, which is
    // within a few kelvin over the range coils see.
    const double guess = h < 9500.0 ? h / 2000.0 : 30.0 * (h - 9470.0) / (100000.0 - 9470.0);
    const auto r = SolveNewtonInBracket(
        [&](double t) {
            const double Ws = SatHumRatio(t);
            const double dWs = DSatHumRatioDT(t);
            return std::pair{Enthalpy(t, Ws) - h,
                             1006.0 + 1860.0 * Ws + (2501000.0 + 1860.0 * t) * dWs};
        },
        MinTemp, FMaxSatTemp, guess, SolverTol);
    return r.Converged ? r.X : NAN;
}

// The wet-bulb equation over liquid water (the Handbook's form for Twb >= 0) or over ice
// (below 0), with its derivative in Twb. N = (a - b Twb) W_s(Twb) - 1.006 (t - Twb) and
// D = c + 1.86 t - e Twb give W = N / D.
std::pair<double, double> Psychrometrics::WetBulbEquation(double t, double Twb, bool OverIce) const
{
    const double a = OverIce ? 2830.0 : 2501.0, b = OverIce ? 0.24 : 2.326;
    const double e = OverIce ? 2.1 : 4.186;
    const double Ws = SatHumRatio(Twb);
    const double N = (a - b * Twb) * Ws - 1.006 * (t - Twb);
    const double D = a + 1.86 * t - e * Twb;
    const double dN = -b * Ws + (a - b * Twb) * DSatHumRatioDT(Twb) + 1.006;
    return {N / D, (dN * D + N * e) / (D * D)};
}

double Psychrometrics::HumRatioFromWetBulb(double t, double Twb) const
{
    return WetBulbEquation(t, Twb, Twb < 0.0).first;
}

double Psychrometrics::DHumRatioDWetBulb(double t, double Twb) const
{
    return WetBulbEquation(t, Twb, Twb < 0.0).second;
}

double Psychrometrics::WetBulb(double t, double W) const
{
    if (!std::isfinite(t) || !std::isfinite(W) || t < MinTemp || t > MaxTemp) return NAN;
    W = std::fmax(W, MinHumRatio);
    const double Ws = SatHumRatio(t);
    if (!(W <= Ws)) {
        // Saturated air, up to the rounding of the state that produced W, has Twb = t.
        return W <= Ws * (1 + 1e-9) ? t : NAN;
    }
    // The water and ice forms meet at 0 °C with a step (the ice form lies higher), so just
    // above the freezing point's W two wet-bulbs exist; the one over water is taken. W(t, Twb)
    // rises with Twb on each side and reaches W_s(t) >= W at Twb = t.
    const auto solve = [&](bool OverIce, double Lo, double Hi) {
        const auto r = SolveNewtonInBracket(
            [&](double x) {
                const auto [w, dw] = WetBulbEquation(t, x, OverIce);
                return std::pair{w - W, dw};
            },
            Lo, Hi, Hi, SolverTol);
        return r.Converged ? r.X : NAN;
    };
    if (t > 0 && WetBulbEquation(t, 0.0, false).first <= W) return solve(false, 0.0, t);
    return solve(true, MinTemp, std::fmin(t, 0.0));
}

double Psychrometrics::DewPoint(double W) const
{
    if (!std::isfinite(W)) return NAN;
    W = std::fmax(W, MinHumRatio);
    const double lnPw = std::log(VapPresFromHumRatio(W) / FEnhancement);
    if (lnPw <= LnSatVapPres(MinTemp)) return NAN;
    if (lnPw >= LnSatVapPres(MaxTemp)) return NAN;
    // Start from the Magnus form over water, good to a few tenths of a kelvin.
    const double g = lnPw - std::log(610.94);
    const double guess = 243.04 * g / (17.625 - g);
    const auto r = SolveNewtonInBracket(
        [&](double x) { return std::pair{LnSatVapPres(x) - lnPw, DLnSatVapPresDT(x)}; }, MinTemp,
        MaxTemp, guess, SolverTol);
    return r.Converged ? r.X : NAN;
}
