// Random arguments of the program's own power and sine with their results, one per line in
// hexadecimal ("pow X Y R" or "sin X R"), for platforms/check-rounding.sh to hold against a
// 300-bit evaluation. Powers: bases 10^±12, exponents ±8, the formulas' own (0.82, k/(k−1)
// and (k−1)/k for k in 1 … 2) and those that take the result anywhere up to e^±708; sines: angles up to ±8 radians and, log-uniform, up to
// the 2^63 where the sine gives up.
// Usage: rounding_sample COUNT
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "runtime/ExactMath.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: rounding_sample COUNT\n");
        return 2;
    }
    const long count = std::atol(argv[1]);
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> ratio(1.0 + 0x1p-20, 2.0);
    for (long i = 0; i < count; ++i) {
        const double x = std::pow(10.0, 12 * unit(random));
        double y = 8 * unit(random);
        const double k = ratio(random);
        switch (i % 5) {
        case 1: y = 0.82; break;
        case 2: y = k / (k - 1.0); break;
        case 3: y = (k - 1.0) / k; break;
        case 4: y = x == 1.0 ? y : 708 * unit(random) / std::log(x); break;
        default: break;
        }
        std::printf("pow %a %a %a\n", x, y, rt::ExactPow(x, y));
        const double angle = i % 2 == 0 ? 8 * unit(random) : std::copysign(std::exp2(63 * std::fabs(unit(random))), unit(random));
        if (std::fabs(angle) < 0x1p63)
            std::printf("sin %a %a\n", angle, rt::ExactSin(angle));
    }
    return 0;
}
