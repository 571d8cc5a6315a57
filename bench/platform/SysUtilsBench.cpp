// Cost of turning one result into text, as the sweep writes twelve of them per point.

#include "SysUtils.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

std::vector<double> SweepLikeValues()
{
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> dist(-50.0, 25000.0);
    std::vector<double> values(4096);
    for (double& v : values) v = dist(rng);
    return values;
}

void BM_AppendFixed(benchmark::State& State)
{
    const std::vector<double> values = SweepLikeValues();
    const int decimals = static_cast<int>(State.range(0));
    std::string line;
    line.reserve(64);
    size_t i = 0;
    for (auto _ : State) {
        line.clear();
        AppendFixed(line, values[i++ & 4095], decimals);
        benchmark::DoNotOptimize(line.data());
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_AppendFixed)->Arg(1)->Arg(3)->Arg(6);

void BM_FormatGeneral(benchmark::State& State)
{
    const std::vector<double> values = SweepLikeValues();
    size_t i = 0;
    for (auto _ : State) benchmark::DoNotOptimize(Format("%0.5g", {values[i++ & 4095]}));
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_FormatGeneral);

void BM_StrToFloat(benchmark::State& State)
{
    const char* texts[] = {"12.5", "-0.0015", "1.5E-3", "25000.125"};
    size_t i = 0;
    for (auto _ : State) benchmark::DoNotOptimize(StrToFloat(texts[i++ & 3]));
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_StrToFloat);

}  // namespace
