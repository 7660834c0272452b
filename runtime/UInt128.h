// An unsigned 128-bit integer in two 64-bit halves, for the exact products, quotients and
// shifts of the number reader, the extended format and the result text. The two operations
// that need more than 64-bit arithmetic, the full 64×64 product and the 128/64 quotient, use
// the compiler's own 128-bit integer (GCC, Clang) or the MSVC x64 intrinsics where present and
// plain 64-bit code otherwise, so every compiler takes this source and gives the same bits.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

#if defined(__SIZEOF_INT128__)
#define SVC_UINT128_NATIVE 1
#elif defined(_MSC_VER) && defined(_M_X64)
#include <intrin.h>
#define SVC_UINT128_MSVC_X64 1
#endif

namespace rt {

class UInt128;

namespace wide {

// The plain 64-bit versions of the two primitives, always built so that every platform's tests
// can hold them against known values and against the compiler's own where there is one.
constexpr void MultiplyPortable(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low)
{
    constexpr std::uint64_t kHalf = 0xffffffffu;
    const std::uint64_t aLow = a & kHalf;
    const std::uint64_t aHigh = a >> 32;
    const std::uint64_t bLow = b & kHalf;
    const std::uint64_t bHigh = b >> 32;
    const std::uint64_t ll = aLow * bLow;
    const std::uint64_t lh = aLow * bHigh;
    const std::uint64_t hl = aHigh * bLow;
    const std::uint64_t hh = aHigh * bHigh;
    const std::uint64_t middle = (ll >> 32) + (lh & kHalf) + (hl & kHalf);  // below 3 × 2^32
    low = (middle << 32) | (ll & kHalf);
    high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
}

// (high·2^64 + low) / d for high < d (so the quotient fits 64 bits): long division in base
// 2^32 with the divisor normalised, each quotient digit estimated from the top digits and
// corrected at most twice (Knuth's algorithm D, as in Hacker's Delight's divlu).
constexpr std::uint64_t DividePortable(std::uint64_t high, std::uint64_t low, std::uint64_t d, std::uint64_t& remainder)
{
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    constexpr std::uint64_t kHalf = kBase - 1;
    const int s = std::countl_zero(d);
    d <<= s;
    const std::uint64_t dHigh = d >> 32;
    const std::uint64_t dLow = d & kHalf;
    const std::uint64_t top = s == 0 ? high : (high << s) | (low >> (64 - s));
    const std::uint64_t rest = low << s;
    const std::uint64_t next[2] = {rest >> 32, rest & kHalf};

    std::uint64_t partial = top;  // the running remainder with the next digit brought down
    std::uint64_t quotient = 0;
    for (const std::uint64_t digit : next) {
        std::uint64_t q = partial / dHigh;
        std::uint64_t r = partial - q * dHigh;
        while (q >= kBase || q * dLow > ((r << 32) | digit)) {
            --q;
            r += dHigh;
            if (r >= kBase)
                break;
        }
        const std::uint64_t remaining = (partial << 32) + digit - q * d;  // exact modulo 2^64
        quotient = (quotient << 32) | q;
        partial = remaining;
    }
    remainder = partial >> s;
    return quotient;
}

}  // namespace wide

#if defined(SVC_UINT128_NATIVE)

// With the compiler's own type every operation is the compiler's: the reader's shifts and
// roundings then cost what they did before this class (a pair of halves with branches for the
// shifts made reading half as slow again).
class UInt128 {
    __extension__ using Native = unsigned __int128;

public:
    constexpr UInt128(std::uint64_t low = 0) : v_(low) {}  // NOLINT(google-explicit-constructor)
    constexpr UInt128(std::uint64_t high, std::uint64_t low) : v_((static_cast<Native>(high) << 64) | low) {}

    constexpr std::uint64_t high() const { return static_cast<std::uint64_t>(v_ >> 64); }
    constexpr std::uint64_t low() const { return static_cast<std::uint64_t>(v_); }

    // Number of significant bits: 0 for zero, 128 when bit 127 is set.
    constexpr int BitLength() const
    {
        return high() != 0 ? 128 - std::countl_zero(high()) : 64 - std::countl_zero(low());
    }

    // The full product of two 64-bit integers.
    static constexpr UInt128 Product(std::uint64_t a, std::uint64_t b) { return FromNative(static_cast<Native>(a) * b); }

    // The quotient by a non-zero 64-bit divisor and the remainder, exactly.
    constexpr UInt128 DivideBy(std::uint64_t d, std::uint64_t& remainder) const
    {
        const Native q = v_ / d;
        remainder = static_cast<std::uint64_t>(v_ - q * d);
        return FromNative(q);
    }

    // Shifts by 0 … 127 bits; 128 or more give zero.
    friend constexpr UInt128 operator<<(UInt128 v, int n) { return FromNative(n >= 128 ? 0 : v.v_ << n); }
    friend constexpr UInt128 operator>>(UInt128 v, int n) { return FromNative(n >= 128 ? 0 : v.v_ >> n); }
    constexpr UInt128& operator<<=(int n) { return *this = *this << n; }

    friend constexpr UInt128 operator|(UInt128 a, UInt128 b) { return FromNative(a.v_ | b.v_); }
    friend constexpr UInt128 operator&(UInt128 a, UInt128 b) { return FromNative(a.v_ & b.v_); }
    // Modulo 2^128, as unsigned arithmetic wraps.
    friend constexpr UInt128 operator+(UInt128 a, UInt128 b) { return FromNative(a.v_ + b.v_); }
    friend constexpr UInt128 operator-(UInt128 a, UInt128 b) { return FromNative(a.v_ - b.v_); }
    // The low 128 bits of the product with a 64-bit factor.
    friend constexpr UInt128 operator*(UInt128 a, std::uint64_t b) { return FromNative(a.v_ * b); }

    friend constexpr bool operator==(UInt128 a, UInt128 b) { return a.v_ == b.v_; }
    friend constexpr std::strong_ordering operator<=>(UInt128 a, UInt128 b) { return a.v_ <=> b.v_; }

private:
    static constexpr UInt128 FromNative(Native v)
    {
        UInt128 r;
        r.v_ = v;
        return r;
    }

    Native v_;
};

#else

// Two 64-bit halves: MSVC's intrinsics for the product and the quotient on x64, the plain
// code elsewhere.
class UInt128 {
public:
    constexpr UInt128(std::uint64_t low = 0) : high_(0), low_(low) {}  // NOLINT(google-explicit-constructor)
    constexpr UInt128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    constexpr std::uint64_t high() const { return high_; }
    constexpr std::uint64_t low() const { return low_; }

    // Number of significant bits: 0 for zero, 128 when bit 127 is set.
    constexpr int BitLength() const
    {
        return high_ != 0 ? 128 - std::countl_zero(high_) : 64 - std::countl_zero(low_);
    }

    // The full product of two 64-bit integers.
    static UInt128 Product(std::uint64_t a, std::uint64_t b)
    {
        std::uint64_t high = 0;
#if defined(SVC_UINT128_MSVC_X64)
        const std::uint64_t low = _umul128(a, b, &high);
#else
        std::uint64_t low = 0;
        wide::MultiplyPortable(a, b, high, low);
#endif
        return {high, low};
    }

    // The quotient by a non-zero 64-bit divisor and the remainder, exactly.
    UInt128 DivideBy(std::uint64_t d, std::uint64_t& remainder) const
    {
        // The high half first, so that the second step's quotient fits 64 bits.
        const std::uint64_t quotientHigh = high_ / d;
        const std::uint64_t carried = high_ % d;
#if defined(SVC_UINT128_MSVC_X64)
        const std::uint64_t quotientLow = _udiv128(carried, low_, d, &remainder);
#else
        const std::uint64_t quotientLow = wide::DividePortable(carried, low_, d, remainder);
#endif
        return {quotientHigh, quotientLow};
    }
    // Shifts by 0 … 127 bits; 128 or more give zero.
    friend constexpr UInt128 operator<<(UInt128 v, int n)
    {
        if (n >= 128)
            return {};
        if (n >= 64)
            return {v.low_ << (n - 64), 0};
        if (n == 0)
            return v;
        return {(v.high_ << n) | (v.low_ >> (64 - n)), v.low_ << n};
    }
    friend constexpr UInt128 operator>>(UInt128 v, int n)
    {
        if (n >= 128)
            return {};
        if (n >= 64)
            return {0, v.high_ >> (n - 64)};
        if (n == 0)
            return v;
        return {v.high_ >> n, (v.low_ >> n) | (v.high_ << (64 - n))};
    }
    UInt128& operator<<=(int n) { return *this = *this << n; }

    friend constexpr UInt128 operator|(UInt128 a, UInt128 b) { return {a.high_ | b.high_, a.low_ | b.low_}; }
    friend constexpr UInt128 operator&(UInt128 a, UInt128 b) { return {a.high_ & b.high_, a.low_ & b.low_}; }

    // Modulo 2^128, as unsigned arithmetic wraps.
    friend constexpr UInt128 operator+(UInt128 a, UInt128 b)
    {
        const std::uint64_t low = a.low_ + b.low_;
        return {a.high_ + b.high_ + (low < a.low_ ? 1u : 0u), low};
    }
    friend constexpr UInt128 operator-(UInt128 a, UInt128 b)
    {
        return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1u : 0u), a.low_ - b.low_};
    }
    // The low 128 bits of the product with a 64-bit factor.
    friend UInt128 operator*(UInt128 a, std::uint64_t b)
    {
        const UInt128 low = Product(a.low_, b);
        return {low.high_ + a.high_ * b, low.low_};
    }

    // The high half compares first: the members' order.
    friend constexpr bool operator==(UInt128, UInt128) = default;
    friend constexpr std::strong_ordering operator<=>(UInt128, UInt128) = default;

private:
    std::uint64_t high_;
    std::uint64_t low_;
};

#endif

}  // namespace rt
