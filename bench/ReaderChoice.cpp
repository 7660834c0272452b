// Why the extended format is this project's own code and not Boost.Multiprecision's
// cpp_bin_float<64, digit_base_2, void, int16_t, -16382, 16383>: first how often each reads a
// halfway text (exactly between two neighbouring 64-bit values) differently from glibc's
// strtold on x86-64, then Google Benchmark of reading the calculation's typical texts.
// Built and run by bench/reader-choice.sh (needs libboost-dev; not part of the build).
#include <benchmark/benchmark.h>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "runtime/NumberText.h"
#include "tests/runtime/NativeExtended.h"

namespace {

namespace mp = boost::multiprecision;
using BoostExtended = mp::number<mp::backends::cpp_bin_float<64, mp::backends::digit_base_2, void,
                                                             std::int16_t, -16382, 16383>,
                                 mp::et_off>;

// m × 2^e with an odd 65-bit m: exactly halfway between two extended values, written out.
std::string HalfwayText(std::mt19937_64& random)
{
    const mp::cpp_int m = (mp::cpp_int(1) << 64) | mp::cpp_int(random() | 1);
    const int e = static_cast<int>(random() % 401) - 200;
    if (e >= 0)
        return mp::cpp_int(m << e).str();
    const mp::cpp_int digits = m * mp::pow(mp::cpp_int(5), static_cast<unsigned>(-e));
    return digits.str() + "e-" + std::to_string(-e);
}

void CountDisagreements()
{
    std::mt19937_64 random(1);
    constexpr int kTexts = 6000;
    int boost = 0;
    int ours = 0;
    for (int i = 0; i < kTexts; ++i) {
        const std::string text = HalfwayText(random);
        const long double reference = std::strtold(text.c_str(), nullptr);
        if (!testing_support::SameBits(BoostExtended(text).convert_to<long double>(), reference))
            ++boost;
        if (!testing_support::SameBits(testing_support::Native(rt::StrToFloat(text)), reference))
            ++ours;
    }
    std::printf("halfway texts read differently from strtold, of %d: cpp_bin_float %d, rt::StrToFloat %d\n",
                kTexts, boost, ours);
}

// The texts of the benchmark calculation's fields.
const char* const kTexts[] = {"100", "0.046", "0.04", "400", "2",  "10", "5",   "1.0",
                              "0.65", "29",   "1",    "20",  "1.4", "0.5", "1000", "2"};

void ReadWithThisReader(benchmark::State& state)
{
    for (auto _ : state)
        for (const char* text : kTexts)
            benchmark::DoNotOptimize(rt::StrToFloat(text).ToNearestDouble());
}

void ReadWithCppBinFloat(benchmark::State& state)
{
    for (auto _ : state)
        for (const char* text : kTexts)
            benchmark::DoNotOptimize(BoostExtended(text).convert_to<double>());
}

void ReadWithStrtold(benchmark::State& state)
{
    for (auto _ : state)
        for (const char* text : kTexts)
            benchmark::DoNotOptimize(static_cast<double>(std::strtold(text, nullptr)));
}

BENCHMARK(ReadWithThisReader);
BENCHMARK(ReadWithCppBinFloat);
BENCHMARK(ReadWithStrtold);

}  // namespace

int main(int argc, char** argv)
{
    rt::PinDecimalSeparator('.');
    CountDisagreements();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
