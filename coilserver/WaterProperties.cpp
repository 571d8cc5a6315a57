#include "WaterProperties.h"

double WaterSpecificHeat(double t)
{
    return 4218.978 + t * (-3.210075 + t * (0.09609769 + t * (-1.305955e-3 + t * 7.325271e-6)));
}
