#include "LoopVariables.h"

#include <algorithm>

TLoopVariables LoopVariables = DefaultLoopVariables();

TLoopVariables DefaultLoopVariables()
{
    return {{
        {"Air Velocity", 2.0, 5.0, 4, 1, true},
        {"Wet Bulb On", 16.0, 20.0, 5, 0, false},
        {"Water Flow Rate", 6.0, 8.0, 3, 0, false},
        {"Inlet Water Temp", 5.0, 9.0, 5, 0, false},
    }};
}

int FindLoopByOrder(const TLoopVariables& Vars, int32_t o)
{
    for (int i = 0; i < LoopVariableCount; ++i)
        if (Vars[i].Order == o + 1) return i;
    return -1;
}

void CheckLoop(TLoopVariables& Vars, int Index)
{
    Vars[Index].Order = 0;
    int32_t highest = 0;
    for (const auto& v : Vars) highest = std::max(highest, v.Order);
    Vars[Index].Order = highest + 1;
}

void UncheckLoop(TLoopVariables& Vars, int Index)
{
    const int32_t o = Vars[Index].Order;
    for (auto& v : Vars)
        if (v.Order > o) --v.Order;
    Vars[Index].Order = 0;
}
