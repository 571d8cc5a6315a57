#include "SweepEngine.h"

#include "ResultsFile.h"
#include "SysUtils.h"
#include "Tarvo_TLB.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace {

// Every server call goes through SafeCall: a failing method becomes an exception carrying the
// server's own description.
double GetDouble(ITarvoCoil& Coil, HRESULT (ITarvoCoil::*Getter)(double*))
{
    double value = 0;
    SafeCall(&Coil, Getter, &value);
    return value;
}

void SetDouble(ITarvoCoil& Coil, HRESULT (ITarvoCoil::*Setter)(double), double Value)
{
    SafeCall(&Coil, Setter, Value);
}

std::string GetModelName(ITarvoCoil& Coil)
{
    WideString name;
    SafeCall(&Coil, &ITarvoCoil::GetCoilModel, name.Out());
    return name.ToUtf8();
}

// The server setter for each variable name, and the table entry whose step and start it uses.
struct TLevelTarget {
    HRESULT (ITarvoCoil::*Setter)(double) = nullptr;
    int TableIndex = -1;
};

TLevelTarget TargetForName(const std::string& Name)
{
    static const struct {
        const char* Name;
        HRESULT (ITarvoCoil::*Setter)(double);
    } targets[] = {
        {"Air Velocity", &ITarvoCoil::SetAirVelocity},
        {"Wet Bulb On", &ITarvoCoil::SetWetBulbOn},
        {"Water Flow Rate", &ITarvoCoil::SetWaterFlowRate},
        {"Inlet Water Temp", &ITarvoCoil::SetInletWaterTemp},
    };
    for (int i = 0; i < LoopVariableCount; ++i)
        if (strcasecmp(Name.c_str(), targets[i].Name) == 0) return {targets[i].Setter, i};
    return {};
}

// The twelve results of a point in column order, with their decimals.
struct TColumn {
    HRESULT (ITarvoCoil::*Getter)(double*);
    int Decimals;
};
constexpr TColumn Columns[] = {
    {&ITarvoCoil::GetMa, 3},           {&ITarvoCoil::GetQai, 3},
    {&ITarvoCoil::GetAirVelocity, 2},  {&ITarvoCoil::GetDBi, 2},
    {&ITarvoCoil::GetWetBulbOn, 2},    {&ITarvoCoil::GetWaterFlowRate, 3},
    {&ITarvoCoil::GetInletWaterTemp, 2}, {&ITarvoCoil::GetTwo, 2},
    {&ITarvoCoil::GetQt, 3},           {&ITarvoCoil::GetQs, 3},
    {&ITarvoCoil::GetDBo, 2},          {&ITarvoCoil::GetWBo, 2},
};

class TSweep {
public:
    TSweep(ITarvoCoil& Coil, const TLoopVariables& Vars, const TSteps& Steps, TResultsFile& File,
           ISweepObserver& Observer, TSweepOutcome& Outcome)
        : FCoil(Coil), FVars(Vars), FSteps(Steps), FFile(File), FObserver(Observer),
          FOutcome(Outcome)
    {
    }

    void SweepLevel(const TLoopVariable& v)
    {
        const TLevelTarget target = TargetForName(v.Name);
        const int inner = FindLoopByOrder(FVars, v.Order);
        const long double start = target.TableIndex >= 0 ? FVars[target.TableIndex].Start : 0;
        const long double step = target.TableIndex >= 0 ? FSteps[target.TableIndex] : 0;
        for (int32_t j = 0; j < v.Count && !FStop; ++j) {
            if (target.Setter)
                SetDouble(FCoil, target.Setter, static_cast<double>(start + j * step));
            // Every value hands the server its model and three of its inputs back unchanged,
            // as servers of this interface expect before they are asked to calculate.
            {
                WideString model;
                SafeCall(&FCoil, &ITarvoCoil::GetCoilModel, model.Out());
                SafeCall(&FCoil, &ITarvoCoil::SetCoilModel, model.Get());
            }
            SetDouble(FCoil, &ITarvoCoil::SetAirVelocity,
                      GetDouble(FCoil, &ITarvoCoil::GetAirVelocity));
            SetDouble(FCoil, &ITarvoCoil::SetInletWaterTemp,
                      GetDouble(FCoil, &ITarvoCoil::GetInletWaterTemp));
            SetDouble(FCoil, &ITarvoCoil::SetWaterFlowRate,
                      GetDouble(FCoil, &ITarvoCoil::GetWaterFlowRate));
            if (inner >= 0)
                SweepLevel(FVars[inner]);
            else
                CalculatePoint();
        }
    }

    bool Stopped() const { return FStop; }

private:
    void CalculatePoint()
    {
        int32_t result = 0;
        SafeCall(&FCoil, &ITarvoCoil::Calculate, &result);
        int32_t calcError = 0;
        SafeCall(&FCoil, &ITarvoCoil::GetCalcError, &calcError);
        if (calcError != 0) FOutcome.CalcError = true;

        std::string& line = FFile.Buffer();
        bool first = true;
        for (const TColumn& c : Columns) {
            const double value = GetDouble(FCoil, c.Getter);
            if (!first) line.append(", ");
            first = false;
            AppendFixed(line, value, c.Decimals);
        }
        line.append("\r\n");
        FFile.FlushIfFull();
        ++FOutcome.PointsWritten;
        if (!FObserver.PointWritten(FOutcome.PointsWritten)) FStop = true;
    }

    ITarvoCoil& FCoil;
    const TLoopVariables& FVars;
    const TSteps& FSteps;
    TResultsFile& FFile;
    ISweepObserver& FObserver;
    TSweepOutcome& FOutcome;
    bool FStop = false;
};

}  // namespace

void ComputeSteps(const TLoopVariables& Vars, TSteps& Steps)
{
    for (int i = 0; i < LoopVariableCount; ++i) {
        const double span = Vars[i].End - Vars[i].Start;
        const double divisor = static_cast<double>(Vars[i].Count) - 1.0;
        if (divisor == 0)
            throw std::domain_error(span == 0 ? "Invalid floating point operation"
                                              : "Floating point division by zero");
        Steps[i] = span / divisor;
    }
}

TSweepOutcome RunSweep(ITarvoCoil& Coil, const TLoopVariables& Vars, const TChecked& Checked,
                       TSteps& Steps, const std::string& Path, ISweepObserver& Observer)
{
    TSweepOutcome outcome;
    ComputeSteps(Vars, Steps);
    Observer.ModelNameRead(GetModelName(Coil));

    TResultsFile file;
    file.Open(Path);
    const int top = FindLoopByOrder(Vars, 0);
    if (top >= 0) {
        const double savedVelocity = GetDouble(Coil, &ITarvoCoil::GetAirVelocity);
        const double savedWetBulb = GetDouble(Coil, &ITarvoCoil::GetWetBulbOn);
        const double savedWaterFlow = GetDouble(Coil, &ITarvoCoil::GetWaterFlowRate);
        const double savedWaterTemp = GetDouble(Coil, &ITarvoCoil::GetInletWaterTemp);

        int64_t points = 1;
        for (int i = 0; i < LoopVariableCount; ++i)
            if (Checked[i]) points *= std::max<int32_t>(Vars[i].Count, 0);
        outcome.Points = static_cast<int32_t>(std::min<int64_t>(points, INT32_MAX));
        Observer.SweepStarting(outcome.Points);

        file.Write(ResultsHeader);
        file.Write("\r\n");
        TSweep sweep(Coil, Vars, Steps, file, Observer, outcome);
        sweep.SweepLevel(Vars[top]);
        outcome.Stopped = sweep.Stopped();

        SetDouble(Coil, &ITarvoCoil::SetWetBulbOn, savedWetBulb);
        SetDouble(Coil, &ITarvoCoil::SetWaterFlowRate, savedWaterFlow);
        SetDouble(Coil, &ITarvoCoil::SetInletWaterTemp, savedWaterTemp);
        SetDouble(Coil, &ITarvoCoil::SetAirVelocity, savedVelocity);
        int32_t ignored = 0;
        SafeCall(&Coil, &ITarvoCoil::Calculate, &ignored);
        Observer.SweepRestored();
    }
    file.Close();
    return outcome;
}
