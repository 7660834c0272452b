// One complete calculation as the calculate command runs it (W, Ar, A, d with every read,
// conversion and repeated inner computation) through the fake form, for three media.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "calc/Calculation.h"
#include "runtime/NumberText.h"
#include "tests/support/FakeForm.h"

namespace {

using testing_support::FakeForm;

void LoadCommon(FakeForm& form)
{
    const std::map<std::string, std::string> edits{
        {"Edit1", "100"}, {"Edit2", "0.046"}, {"Edit3", "0.04"}, {"Edit4", "400"},  {"Edit5", "2"},
        {"Edit6", "10"},  {"Edit7", "5"},     {"Edit9", "1.0"},  {"Edit10", "0.65"}, {"Edit11", "29"},
        {"Edit12", "1"},  {"Edit13", "20"},   {"Edit14", "1.4"}, {"Edit15", "0.5"}, {"Edit16", "2"},
        {"Edit17", "1000"}};
    for (const auto& [name, text] : edits)
        form.Text(name, text);
}

void RunCase(benchmark::State& state, int insulation, int opening, int medium, const char* outlet)
{
    rt::PinDecimalSeparator('.');
    FakeForm form;
    LoadCommon(form);
    form.Text("Edit8", outlet);
    form.Index("ComboBoxEx1", insulation).Index("ComboBoxEx2", 0).Index("ComboBoxEx3", 0);
    form.Index("ComboBoxEx4", opening).Index("ComboBoxEx5", medium);
    for (auto _ : state) {
        form.reads.clear();
        calc::RunCalculation();
        benchmark::DoNotOptimize(form.results);
    }
    state.counters["reads"] = static_cast<double>(form.reads.size());
}

void GasSubcriticalConicalSeat(benchmark::State& state) { RunCase(state, 0, 2, 0, "1.0"); }
void SteamFullLift(benchmark::State& state) { RunCase(state, 1, 0, 1, ""); }
void LiquidFlatSeat(benchmark::State& state) { RunCase(state, 1, 1, 2, "0.5"); }

BENCHMARK(GasSubcriticalConicalSeat);
BENCHMARK(SteamFullLift);
BENCHMARK(LiquidFlatSeat);

}  // namespace

BENCHMARK_MAIN();
