#pragma once

// The sweep run against the coil-model server, free of widgets: step sizes, the nested levels
// in nesting order, the exact sequence of server calls per point, the results file, and the
// restore of the server's inputs afterwards. The window drives it and shows its progress.

#include "LoopVariables.h"

#include <array>
#include <cstdint>
#include <string>

struct ITarvoCoil;

using TSteps = std::array<double, LoopVariableCount>;
using TChecked = std::array<bool, LoopVariableCount>;

// What the window is told while a run goes on.
class ISweepObserver {
public:
    // The coil model's name, read before the file is opened.
    virtual void ModelNameRead(const std::string& Name) = 0;
    // The sweep proper starts with Points points (the progress bar's range).
    virtual void SweepStarting(int32_t Points) = 0;
    // One more line is written; false asks the run to stop after this point.
    virtual bool PointWritten(int32_t PointsWritten) = 0;
    // The inputs are restored and the last calculation done.
    virtual void SweepRestored() = 0;

protected:
    ~ISweepObserver() = default;
};

struct TSweepOutcome {
    int32_t Points = 0;         // the points the sweep was to calculate
    int32_t PointsWritten = 0;  // lines written after the header
    bool CalcError = false;     // a point reported a calculation error
    bool Stopped = false;       // the user stopped the run
};

// Steps[i] = (End - Start) / (Count - 1) for every variable; a count of 1 divides by zero and
// raises, as the floating-point unit would.
void ComputeSteps(const TLoopVariables& Vars, TSteps& Steps);

inline constexpr const char* ResultsHeader = "ma, Qai, Vfi, DBi, WBi, mw, twi, two, Qt, Qs, DBo, WBo";

// Runs a sweep: steps, model name, results file at Path (created anew), the nested levels of
// the checked variables, and the restore. Raises on any failure of the file or the server; the
// file is closed by then and keeps the lines written so far.
TSweepOutcome RunSweep(ITarvoCoil& Coil, const TLoopVariables& Vars, const TChecked& Checked,
                       TSteps& Steps, const std::string& Path, ISweepObserver& Observer);
