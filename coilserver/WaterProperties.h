#pragma once

// Liquid water at atmospheric pressure, 0-60 °C.

// Isobaric specific heat, J/(kg·K), at t (°C): a quartic fitted to IAPWS-95 at 101.325 kPa,
// within 0.4 J/(kg·K) over 0-60 °C.
double WaterSpecificHeat(double t);
