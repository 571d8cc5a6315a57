#pragma once

// Effectiveness of a counterflow heat exchanger, ε(NTU, C_r) with C_r = C_min / C_max in [0, 1].
// Written so that it stays accurate and finite as C_r approaches 1 (where it tends to
// NTU / (1 + NTU)) and as NTU approaches 0 or grows without bound.
double CounterflowEffectiveness(double Ntu, double Cr);
