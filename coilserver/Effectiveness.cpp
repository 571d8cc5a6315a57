#include "Effectiveness.h"

#include <cmath>

double CounterflowEffectiveness(double Ntu, double Cr)
{
    if (!(Ntu > 0)) return 0.0;
    if (std::isinf(Ntu)) return 1.0;
    const double d = 1.0 - Cr;
    if (d <= 0) return Ntu / (1.0 + Ntu);
    // ε = (1 - e) / (1 - C_r e) with e = exp(-NTU (1 - C_r)); the denominator is rewritten as
    // (1 - e) + (1 - C_r) e so that neither term cancels when C_r is close to 1.
    const double x = Ntu * d;
    const double oneMinusE = -std::expm1(-x);
    return oneMinusE / (oneMinusE + d * std::exp(-x));
}
