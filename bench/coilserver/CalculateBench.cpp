// Speed of one coil calculation over the controller's default four-variable grid (air velocity
// 2-5 m/s in 4 values, entering wet-bulb 16-20 °C in 5, water flow 6-8 kg/s in 3, inlet water
// 5-9 °C in 5: 300 points), for the default model.
//
//   Rate/<i>          one grid point i through the physics alone, timed on its own
//   Calculate/<i>     the same point through ITarvoCoil: four setters and Calculate
//   SweepPoint        a whole sweep point as the controller makes it (setters, the model
//                     name read and handed back, Calculate, the error flag and twelve getters),
//                     averaged over the grid
//
// After the runs the median over the grid points of Rate and Calculate is printed; the target
// is at most 10 µs per point.

#include "CoilModelCatalogue.h"
#include "CoilRating.h"
#include "TTarvoCoil.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<RatingInputs> DefaultGrid()
{
    std::vector<RatingInputs> grid;
    for (double v : {2.0, 3.0, 4.0, 5.0})
        for (double wb : {16.0, 17.0, 18.0, 19.0, 20.0})
            for (double mw : {6.0, 7.0, 8.0})
                for (double tw : {5.0, 6.0, 7.0, 8.0, 9.0}) grid.push_back({v, 27, wb, mw, tw});
    return grid;
}

const std::vector<RatingInputs> Grid = DefaultGrid();

// A server object as a client holds it, created directly (the library's own factory path is
// covered by the client test); the user's model file plays no part here.
struct Object {
    TTarvoCoil* Coil = new TTarvoCoil("");
    ~Object() { Coil->Release(); }
};

void Rate(benchmark::State& State)
{
    const CoilRating rating(CoilModelCatalogue::Load("").Models().front());
    const RatingInputs in = Grid[State.range(0)];
    for (auto _ : State) benchmark::DoNotOptimize(rating.Rate(in));
}

void Calculate(benchmark::State& State)
{
    Object o;
    ITarvoCoil& c = *o.Coil;
    const RatingInputs in = Grid[State.range(0)];
    int32_t result = 0;
    for (auto _ : State) {
        c.SetAirVelocity(in.AirVelocity);
        c.SetWetBulbOn(in.WBi);
        c.SetWaterFlowRate(in.WaterFlowRate);
        c.SetInletWaterTemp(in.InletWaterTemp);
        c.Calculate(&result);
        benchmark::DoNotOptimize(result);
    }
    if (result != 0) State.SkipWithError("calculation error on a default grid point");
}

void SweepPoint(benchmark::State& State)
{
    Object o;
    ITarvoCoil& c = *o.Coil;
    size_t i = 0;
    double sink = 0;
    for (auto _ : State) {
        const RatingInputs& in = Grid[i];
        i = (i + 1) % Grid.size();
        c.SetAirVelocity(in.AirVelocity);
        c.SetWetBulbOn(in.WBi);
        c.SetWaterFlowRate(in.WaterFlowRate);
        c.SetInletWaterTemp(in.InletWaterTemp);
        BSTR name = nullptr;
        c.GetCoilModel(&name);
        c.SetCoilModel(name);
        SysFreeString(name);
        c.Calculate(nullptr);
        int32_t error = 0;
        c.GetCalcError(&error);
        double v = 0;
        for (auto g : {&ITarvoCoil::GetMa, &ITarvoCoil::GetQai, &ITarvoCoil::GetAirVelocity,
                       &ITarvoCoil::GetDBi, &ITarvoCoil::GetWetBulbOn, &ITarvoCoil::GetWaterFlowRate,
                       &ITarvoCoil::GetInletWaterTemp, &ITarvoCoil::GetTwo, &ITarvoCoil::GetQt,
                       &ITarvoCoil::GetQs, &ITarvoCoil::GetDBo, &ITarvoCoil::GetWBo}) {
            (c.*g)(&v);
            sink += v;
        }
        benchmark::DoNotOptimize(sink);
    }
}

// Collects the per-point times of the grid families to print their medians at the end.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        for (const Run& r : Runs) {
            const std::string name = r.benchmark_name();
            const size_t slash = name.find('/');
            if (slash != std::string::npos && r.run_type == Run::RT_Iteration)
            {
                FReal[name.substr(0, slash)].push_back(r.GetAdjustedRealTime());
                FCpu[name.substr(0, slash)].push_back(r.GetAdjustedCPUTime());
            }
        }
        ConsoleReporter::ReportRuns(Runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // CPU time is what the calculation costs; wall time also counts what other processes
        // on a shared machine take from it.
        for (auto& [family, cpu] : FCpu) {
            std::printf("%-10s median over %zu grid points: %.2f us CPU, %.2f us wall\n",
                        family.c_str(), cpu.size(), Median(cpu) / 1000, Median(FReal[family]) / 1000);
        }
    }

private:
    static double Median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n == 0 ? 0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }

    std::map<std::string, std::vector<double>> FReal, FCpu;
};

}  // namespace

BENCHMARK(Rate)->DenseRange(0, 299)->MinTime(0.01)->Unit(benchmark::kNanosecond);
BENCHMARK(Calculate)->DenseRange(0, 299)->MinTime(0.01)->Unit(benchmark::kNanosecond);
BENCHMARK(SweepPoint)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
