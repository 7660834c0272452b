// The extended format's arithmetic: the sum with a double (the inlet temperature's 273.15) and
// the store into a double, with exact expected bits on every platform; on x86-64 also against
// the processor's own 80-bit arithmetic for many random values.
#include <gtest/gtest.h>

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "runtime/Errors.h"
#include "runtime/Extended.h"
#include "runtime/NumberText.h"
#include "runtime/Real.h"
#include "tests/runtime/NativeExtended.h"
#include "tests/support/NamedRows.h"

namespace {

using testing_support::PrintTo;

struct Bits {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

::testing::AssertionResult Is(rt::Extended v, Bits expected)
{
    if (v.negative() == expected.negative && v.exponent() == expected.exponent
        && v.significand() == expected.significand)
        return ::testing::AssertionSuccess();
    char buffer[80];
    // The cast is needed because %llX takes an unsigned long long, while std::uint64_t is a plain
    // unsigned long on some platforms.
    std::snprintf(buffer, sizeof buffer, "%c 0x%016llX x 2^(%d - 63)", v.negative() ? '-' : '+',
                  static_cast<unsigned long long>(v.significand()), v.exponent());
    return ::testing::AssertionFailure() << buffer;
}

// Parsing keeps 64 significant bits, where Extended(double) only widens the 53 it is given: typed
// -273.15 plus 273.15 leaves a tiny negative rest, but Extended(-273.15) plus 273.15 cancels
// exactly.
rt::Extended Read(const char* text) { return rt::StrToFloat(text); }

struct Sum {
    // Becomes part of the gtest test name, so it must be unique within its table and hold only
    // letters, digits and underscores.
    const char* name;
    rt::Extended a;
    double b;
    Bits expected;
};

class ExtendedPlusDouble : public ::testing::TestWithParam<Sum> {};

TEST_P(ExtendedPlusDouble, IsTheExactSumRoundedToNearestEven)
{
    const Sum& c = GetParam();
    EXPECT_TRUE(Is(c.a + c.b, c.expected));
}

// The significand of an exact power of two. With exponent 64 one step of the significand is worth
// 2, so kTwo63 + 2 stands for 2^64 + 4, the even neighbour chosen for 2^64 + 3.
constexpr std::uint64_t kTwo63 = std::uint64_t{1} << 63;

INSTANTIATE_TEST_SUITE_P(
    Rows, ExtendedPlusDouble,
    ::testing::Values(
        Sum{"TwentyDegrees", Read("20"), 273.15, {false, 8, 0x9293333333333000}},
        Sum{"OneTenthDegree", Read("0.1"), 273.15, {false, 8, 0x889FFFFFFFFFFCCD}},
        // The typed -273.15 is nearer to -273.15 than the double 273.15 is to 273.15.
        Sum{"TypedAbsoluteZeroLeavesTheDifference", Read("-273.15"), 273.15, {true, -46, 0xCCC0000000000000}},
        Sum{"ExactCancellationIsPositiveZero", rt::Extended(-273.15), 273.15, {false, 0, 0}},
        Sum{"NegativeZeroGivesTheDouble", Read("-0"), 273.15, {false, 8, 0x8893333333333000}},
        Sum{"ZeroPlusNegativeZeroIsPositiveZero", Read("0"), -0.0, {false, 0, 0}},
        Sum{"NegativeZerosStayNegative", Read("-0"), -0.0, {true, 0, 0}},
        Sum{"FarAboveTheDoubleIsUnchanged", Read("1e400"), 273.15, {false, 1328, 0xDA763FC8CB9FF9E6}},
        Sum{"FarBelowRoundsBackToTheDouble", Read("-1e-400"), 273.15, {false, 8, 0x8893333333333000}},
        // 2^64 + 1 and 2^64 + 3: ties between neighbours two apart go to the even significand.
        Sum{"TieAboveRoundsDownToEven", Read("18446744073709551616"), 1.0, {false, 64, kTwo63}},
        Sum{"TieAboveRoundsUpToEven", Read("18446744073709551616"), 3.0, {false, 64, kTwo63 + 2}},
        // 2^64 − 1/2 lies halfway between 2^64 − 1 (odd) and 2^64; a hair more goes down.
        Sum{"TieBelowRoundsToEven", Read("18446744073709551616"), -0.5, {false, 64, kTwo63}},
        Sum{"BorrowFromFarBelowDecides", Read("18446744073709551616"), -0.5 - 0x1p-30,
            {false, 63, 0xFFFFFFFFFFFFFFFF}},
        Sum{"CarryIntoTheNextPowerOfTwo", Read("18446744073709551615"), 1.0, {false, 64, kTwo63}},
        Sum{"SmallerFirstOperand", Read("0.5"), 1e300, {false, 996, 0xBF21E44003ACE000}}),
    [](const ::testing::TestParamInfo<Sum>& info) { return std::string(info.param.name); });

struct Store {
    const char* name;
    rt::Extended value;
    double expected;
};

class ExtendedToDouble : public ::testing::TestWithParam<Store> {};

TEST_P(ExtendedToDouble, RoundsOnceToTheNearestDouble)
{
    const Store& c = GetParam();
    const double d = rt::ToDouble(c.value).value();
    EXPECT_EQ(d, c.expected);
    // Equality treats 0.0 and -0.0 as the same value, so the sign needs its own check; -1e-400,
    // for example, must become -0.0.
    EXPECT_EQ(std::signbit(d), std::signbit(c.expected));
}

// 2^-1074, the step between neighbouring denormals. Half of it, about 2.47e-324, is as near to 0
// as to one step, and zero is the even choice; at 1.5 steps, about 7.41e-324, the even choice is
// two steps.
constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();

INSTANTIATE_TEST_SUITE_P(
    Rows, ExtendedToDouble,
    ::testing::Values(
        Store{"TwentyDegreesInKelvin", Read("20") + 273.15, 293.15},
        Store{"OneTenth", Read("0.1"), 0.1},
        Store{"NegativeZero", Read("-0"), -0.0},
        // 1 + 2^-53 is a tie for the double: to even. The 64-bit value 1 + 2^-53 + 2^-63 is
        // above the tie, although rounding it to 53 bits in two steps would land on it.
        Store{"TieToEven", rt::Extended(1.0) + 0x1p-53, 1.0},
        Store{"AboveTieRoundsUp", rt::Extended(1.0) + 0x1p-53 + 0x1p-63, 1.0 + 0x1p-52},
        Store{"LargestDouble", rt::Extended(DBL_MAX), DBL_MAX},
        Store{"JustBelowOverflowRoundsToLargest", Read("1.7976931348623158e308"), DBL_MAX},
        Store{"SmallestDenormal", rt::Extended(kDenormMin), kDenormMin},
        Store{"JustAboveHalfTheSmallestDenormal", Read("2.4703282292062328e-324"), kDenormMin},
        Store{"JustBelowHalfTheSmallestDenormal", Read("2.4703282292062327e-324"), 0.0},
        Store{"HalfTheSmallestDenormalIsATieToZero", Read("2.47032822920623272088e-324"), 0.0},
        Store{"ThreeHalvesIsATieToTwo", Read("7.41098468761869816264e-324"), 2 * kDenormMin},
        Store{"DenormalGrid", Read("-1.5e-310"), -1.5e-310},
        Store{"CarryIntoTheSmallestNormal", Read("2.2250738585072013e-308"), DBL_MIN},
        Store{"FarBelowTheDenormalsIsZero", Read("-1e-400"), -0.0}),
    [](const ::testing::TestParamInfo<Store>& info) { return std::string(info.param.name); });

TEST(ExtendedToDouble, BeyondTheDoubleOverflows)
{
    // DBL_MAX + half a unit is a tie whose even neighbour is 2^1024.
    EXPECT_THROW(rt::ToDouble(Read("1.797693134862315807937e308")), rt::EOverflow);
    EXPECT_THROW(rt::ToDouble(Read("-1.7976931348623158080e308")), rt::EOverflow);
    // Close to the top of the extended range: reading it succeeds, and the overflow arises only in
    // the store, since a double ends below 2^1024.
    EXPECT_THROW(rt::ToDouble(Read("1.18973149535723176502e4932")), rt::EOverflow);
}

TEST(Extended, HoldsEveryDoubleExactly)
{
    for (const double d : {0.1, -273.15, DBL_MAX, DBL_MIN, kDenormMin, -3 * kDenormMin, 0x1.fffffffffffffp-1023})
        EXPECT_EQ(rt::Extended(d).ToNearestDouble(), d) << d;
    // A denormal double is normalised on the way in: the extended exponent reaches far lower, so
    // 2^-1074 gets a full significand with its top bit set.
    EXPECT_TRUE(Is(rt::Extended(kDenormMin), {false, -1074, kTwo63}));
    EXPECT_THROW(rt::Extended(std::numeric_limits<double>::infinity()), std::invalid_argument);
}

#ifdef SVC_X87_LONG_DOUBLE

using testing_support::Native;
using testing_support::SameBits;

// Random significands and exponents across the double's range and beyond, added to random
// doubles and stored: the x87's FADD and FSTP give the reference bits.
TEST(ExtendedOnX87, SumsAndStoresMatchTheProcessor)
{
    std::mt19937_64 random(20240612);
    std::uniform_int_distribution<int> exponents(-1200, 1200);
    std::uniform_int_distribution<int> gaps(-70, 70);
    int mismatches = 0;
    // Stops after about five mismatches, so that one broken rule does not flood the log with
    // thousands of failures.
    for (int i = 0; i < 200000 && mismatches < 5; ++i) {
        // The shift leaves at most 5 to 64 bits and the decimal exponent runs from -300 to 300, so
        // values reach about 1.8e319, beyond the largest double.
        const std::string text = std::to_string(random() >> (random() % 60)) + "e"
            + std::to_string(exponents(random) / 4);
        const rt::Extended a = (random() & 1) != 0 ? rt::StrToFloat("-" + text) : rt::StrToFloat(text);
        // Ties the size of b to that of a; two independent random sizes would mostly lie so far
        // apart that the smaller one hardly affects the sum. A zero has no size to follow, so it
        // uses scale 0.
        const int scale = a.isZero() ? 0 : a.exponent() + gaps(random);
        // Shifting by 11 leaves 53 bits, which a double holds exactly. The clamp keeps b finite:
        // at 960 it stays below 2^1013, while at -1100 it lands among the denormals.
        double b = std::ldexp(static_cast<double>(random() >> 11), std::clamp(scale, -1100, 960));
        if ((random() & 1) != 0)
            b = -b;
        const rt::Extended sum = a + b;
        // Widening b to long double is exact, so the reference is rounded just once, in the
        // addition.
        const long double expected = Native(a) + static_cast<long double>(b);
        if (!SameBits(Native(sum), expected)) {
            ++mismatches;
            ADD_FAILURE() << text << " + " << std::hexfloat << b;
        }
        const double stored = a.ToNearestDouble();
        const auto reference = static_cast<double>(Native(a));
        // Comparing bytes also catches a zero with the wrong sign, which == would accept.
        if (std::memcmp(&stored, &reference, sizeof stored) != 0) {
            ++mismatches;
            ADD_FAILURE() << text << " stored as " << std::hexfloat << stored << ", x87 " << reference;
        }
    }
}

#endif

}  // namespace
