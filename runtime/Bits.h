// The bits of a double and the double of 64 bits (IEEE 754 binary64), as one small copy: every
// standard library the program is built with has it, including those without std::bit_cast, and
// compilers turn it into a plain register move.
#pragma once

#include <cstdint>
#include <cstring>

namespace rt {

static_assert(sizeof(double) == sizeof(std::uint64_t), "a double is 64 bits");

inline std::uint64_t BitsOf(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline double DoubleOfBits(std::uint64_t bits)
{
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

}  // namespace rt
