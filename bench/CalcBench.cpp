// One complete calculation as the calculate command runs it (W, Ar, A, d with every read,
// conversion and repeated inner computation) through the fake form, for three media; then the
// calculation's field texts read by the number reader and by the C library's strtod alone, the
// floor of any reading that ends in a double. "per_read" is the time divided by the reads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/CalcCases.h"
#include "calc/Calculation.h"
#include "runtime/NumberText.h"
#include "runtime/Real.h"
#include "tests/support/FakeForm.h"

namespace {

using testing_support::FakeForm;

benchmark::Counter PerRead(std::size_t readsPerIteration)
{
    return benchmark::Counter(static_cast<double>(readsPerIteration),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RunCase(benchmark::State& state, const bench_cases::CalcCase& c)
{
    FakeForm form;
    bench_cases::Load(form, c);
    for (auto _ : state) {
        form.reads.clear();
        calc::RunCalculation();
        benchmark::DoNotOptimize(form.results);
    }
    state.counters["reads"] = static_cast<double>(form.reads.size());
    state.counters["per_read"] = PerRead(form.reads.size());
}

void GasSubcriticalConicalSeat(benchmark::State& state) { RunCase(state, bench_cases::kCalcCases[0]); }
void SteamFullLift(benchmark::State& state) { RunCase(state, bench_cases::kCalcCases[1]); }
void LiquidFlatSeat(benchmark::State& state) { RunCase(state, bench_cases::kCalcCases[2]); }

// The texts of the gas case's fields.
const std::vector<std::string> kFieldTexts{"100", "0.046", "0.04", "400", "2",   "10",  "5",    "1.0",
                                           "0.65", "29",   "1",    "20",  "1.4", "0.5", "1000", "1.0"};

void ReadFieldTexts(benchmark::State& state)
{
    rt::PinDecimalSeparator('.');
    for (auto _ : state)
        for (const std::string& text : kFieldTexts)
            benchmark::DoNotOptimize(rt::ToDouble(rt::StrToFloat(text)).value());
    state.counters["per_read"] = PerRead(kFieldTexts.size());
}

void StrtodFloor(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& text : kFieldTexts)
            benchmark::DoNotOptimize(std::strtod(text.c_str(), nullptr));
    state.counters["per_read"] = PerRead(kFieldTexts.size());
}

BENCHMARK(GasSubcriticalConicalSeat);
BENCHMARK(SteamFullLift);
BENCHMARK(LiquidFlatSeat);
BENCHMARK(ReadFieldTexts);
BENCHMARK(StrtodFloor);

}  // namespace

BENCHMARK_MAIN();
