// An extended value as the processor's own 80-bit long double, so tests and fuzz targets can
// compare with the C library and the x87 on x86-64. Defined only where long double is that
// format (SVC_X87_LONG_DOUBLE); builds with another long double leave those comparisons out.
#pragma once

#include <cfloat>

#if defined(__x86_64__) && LDBL_MANT_DIG == 64
#define SVC_X87_LONG_DOUBLE 1

#include <cstdint>
#include <cstring>

#include "runtime/Extended.h"

namespace testing_support {

// Significand in the first eight bytes, then the biased exponent with the sign on top; the
// rest of a long double is padding.
inline long double Native(rt::Extended v)
{
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t significand = v.significand();
    const unsigned field = v.isZero() ? 0u : static_cast<unsigned>(v.exponent() + 16383);
    const unsigned top = field | (v.negative() ? 0x8000u : 0u);
    std::memcpy(bytes, &significand, sizeof significand);
    bytes[8] = static_cast<unsigned char>(top & 0xffu);
    bytes[9] = static_cast<unsigned char>(top >> 8);
    long double x = 0.0L;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

// Bytes of a long double that carry its value.
constexpr std::size_t kX87Bytes = 10;

inline bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, kX87Bytes) == 0; }

}  // namespace testing_support

#endif
