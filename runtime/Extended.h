// The 80-bit extended format (64-bit significand, x87 exponent range, ties to even), in software:
// typed numbers are read and 273.15 is added in it, the same bits on every platform and compiler.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rt {

// A finite extended value: significand × 2^(exponent − 63), the significand's leading bit
// explicit (bit 63 set) for every value but zero. Only normal values and zeros are made.
class Extended {
public:
    static constexpr int kMinExponent = -16382;  // smallest normal value 2^-16382
    static constexpr int kMaxExponent = 16383;   // largest value just below 2^16384

    constexpr Extended() = default;  // +0

    // A finite double, exactly (every double is an extended value).
    explicit Extended(double d);

    // The integer written by `digits` (decimal digits, the first not '0') times 10^scale,
    // negated when asked, rounded to nearest (ties to even). A value that rounds below the
    // smallest normal value is a zero of that sign; one too large for the format is nothing.
    static std::optional<Extended> FromDecimal(std::string_view digits, long long scale, bool negative);

    static constexpr Extended Zero(bool negative) { return Extended(negative, 0, 0); }

    constexpr bool negative() const { return negative_; }
    constexpr bool isZero() const { return significand_ == 0; }
    constexpr std::uint64_t significand() const { return significand_; }
    constexpr int exponent() const { return exponent_; }  // of the leading bit; 0 for zeros

    // The exact sum rounded to nearest (ties to even), as the x87 adds at full precision.
    // Never overflows: a double is far below half a unit of the largest extended values.
    friend Extended operator+(Extended a, double b);

    // The nearest double, ties to even, onto the denormal grid below 2^-1022: the single
    // rounding of the x87 store. ±infinity when the value is beyond the double range.
    double ToNearestDouble() const;

    // Same sign, significand and exponent (so +0 and -0 differ).
    friend constexpr bool operator==(Extended, Extended) = default;

private:
    constexpr Extended(bool negative, int exponent, std::uint64_t significand)
        : negative_(negative), exponent_(exponent), significand_(significand)
    {
    }

    friend struct ExtendedRounding;

    bool negative_ = false;
    int exponent_ = 0;
    std::uint64_t significand_ = 0;
};

}  // namespace rt
