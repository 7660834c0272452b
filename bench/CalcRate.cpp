// One calculation's rate without Google Benchmark, so that the same source runs natively and as
// WebAssembly under node (bench/web.sh): each of the three cases of bench/CalcCases.h is
// calculated in rounds of a fixed count, and the median round gives the time per calculation.
//   calc_rate [rounds] [calculations per round]
// prints one line per case: "<name> <median ns per calculation> <result field>=<text> …".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/CalcCases.h"
#include "calc/Calculation.h"
#include "runtime/FloatEnv.h"
#include "tests/support/FakeForm.h"

int main(int argc, char** argv)
{
    rt::InitFloatingPointEnvironment();
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
    const int perRound = argc > 2 ? std::atoi(argv[2]) : 20000;
    if (rounds < 1 || perRound < 1) {
        std::fputs("calc_rate [rounds] [calculations per round]\n", stderr);
        return 2;
    }
    for (const bench_cases::CalcCase& c : bench_cases::kCalcCases) {
        testing_support::FakeForm form;
        bench_cases::Load(form, c);
        std::vector<double> perCalculation;
        for (int round = 0; round < rounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < perRound; ++i) {
                form.reads.clear();
                calc::RunCalculation();
            }
            const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
            perCalculation.push_back(took.count() / perRound);
        }
        std::nth_element(perCalculation.begin(), perCalculation.begin() + rounds / 2, perCalculation.end());
        // The results printed too: the work cannot be left out, and both builds must agree on them.
        std::string results;
        for (const auto& [field, text] : form.results)
            results += " " + field + "=" + text;
        std::printf("%s %.1f%s\n", c.name, perCalculation[static_cast<std::size_t>(rounds / 2)], results.c_str());
    }
    return 0;
}
