// pow and sin: the argument cases, the error value each returns, the kind reported, and that
// the hook is called once per error, silent kinds included.
#include <gtest/gtest.h>


#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/FloatEnv.h"
#include "runtime/MathLib.h"
#include "tests/support/MathErrorRecorder.h"
#include "tests/support/NamedRows.h"

namespace {

using testing_support::PrintTo;

using rt::MathErrorKind;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using HookRecorder = testing_support::MathErrorRecorder;

struct PowCase {
    const char* name;
    double x;
    double y;
    double result;  // NaN means "a not-a-number"
    std::optional<MathErrorKind> kind;
};

class PowCases : public ::testing::TestWithParam<PowCase> {};

TEST_P(PowCases, ReturnsTheValueAndReportsTheKind)
{
    const PowCase& c = GetParam();
    HookRecorder hook;
    const double r = rt::pow(c.x, c.y);
    if (std::isnan(c.result))
        EXPECT_TRUE(std::isnan(r)) << r;
    else
        EXPECT_EQ(r, c.result);
    if (c.kind) {
        ASSERT_EQ(hook.calls.size(), 1U);
        EXPECT_EQ(hook.calls[0].kind, *c.kind);
        EXPECT_STREQ(hook.calls[0].function, "pow");
        EXPECT_TRUE(std::isnan(hook.calls[0].result) ? std::isnan(r) : hook.calls[0].result == r);
    } else {
        EXPECT_TRUE(hook.calls.empty()) << "unexpected " << rt::MathErrorText(hook.calls[0]);
    }
    EXPECT_TRUE(rt::FloatingPointEnvironmentIsInitial());
}

INSTANTIATE_TEST_SUITE_P(
    MathLibrary, PowCases,
    ::testing::Values(
        PowCase{"SquareRoot", 4.0, 0.5, 2.0, std::nullopt},
        // Square roots correctly rounded on every platform, where pow(x, 0.5) of the C library
        // is one unit in the last place below: glibc's (…247p+2) in the first row, MinGW's on
        // Windows (…cd4p+3) in the second.
        PowCase{"SquareRootWhereGlibcPowIsOneUnitLow", 0x1.988faf20b5979p+5, 0.5, 0x1.c95d9d6a57248p+2,
                std::nullopt},
        PowCase{"SquareRootWhereWindowsPowIsOneUnitLow", 0x1.1259afa6360a5p+6, 0.5, 0x1.0904320805cd5p+3,
                std::nullopt},
        PowCase{"SquareRootOfNegativeZero", -0.0, 0.5, 0.0, std::nullopt},
        // Other powers correctly rounded on every platform, where the C library's pow is one
        // unit in the last place off: glibc's (…a3p-29, …f4ep+5), MinGW's (…849p+5).
        PowCase{"CubeWhereGlibcPowIsOneUnitHigh", 0x1.49dc837a1732ep-10, 3.0, 0x1.11d50a202d8a2p-29, std::nullopt},
        PowCase{"PowerWhereGlibcPowIsOneUnitHigh", 0x1.b2c3c61f7b463p+7, 1 / 1.3, 0x1.f64a558112f4dp+5,
                std::nullopt},
        PowCase{"AreaPowerWhereWindowsPowIsOneUnitLow", 0x1.5b59c06672c3ep+6, 0.82, 0x1.370cded39e84ap+5,
                std::nullopt},
        PowCase{"NegativeBaseOddPower", -0x1.49dc837a1732ep-10, 3.0, -0x1.11d50a202d8a2p-29, std::nullopt},
        PowCase{"NegativeBaseEvenPower", -3.0, 2.0, 9.0, std::nullopt},
        PowCase{"AreaExponent", 1.0, 0.82, 1.0, std::nullopt},
        PowCase{"ZeroToPositivePower", 0.0, 0.82, 0.0, std::nullopt},
        PowCase{"ZeroToZero", 0.0, 0.0, 1.0, std::nullopt},
        PowCase{"NegativeBaseWholeExponent", -2.0, 3.0, -8.0, std::nullopt},
        PowCase{"NegativeBaseFractionalExponent", -4.0, 0.5, kNaN, MathErrorKind::Domain},
        PowCase{"NegativeBaseAreaExponent", -62.8, 0.82, kNaN, MathErrorKind::Domain},
        PowCase{"ZeroToNegativePower", 0.0, -1.5, kInf, MathErrorKind::Domain},
        PowCase{"NegativeZeroToNegativePower", -0.0, -1.0, kInf, MathErrorKind::Domain},
        PowCase{"NotANumberBase", kNaN, 0.5, kInf, MathErrorKind::Overflow},
        PowCase{"InfiniteBase", kInf, 0.5, kInf, MathErrorKind::Overflow},
        PowCase{"NegativeInfiniteBase", -kInf, 2.0, kInf, MathErrorKind::Overflow},
        PowCase{"NotANumberExponent", 2.0, kNaN, kInf, MathErrorKind::Overflow},
        PowCase{"ResultTooLarge", 10.0, 400.0, kInf, MathErrorKind::Overflow},
        PowCase{"NegativeResultTooLarge", -10.0, 401.0, kInf, MathErrorKind::Overflow},
        PowCase{"ResultTooSmall", 10.0, -400.0, 0.0, MathErrorKind::Underflow},
        PowCase{"ResultDenormalIsUnderflow", 2.0, -1070.0, 0.0, MathErrorKind::Underflow},
        PowCase{"SmallestNormalIsNoError", 2.0, -1022.0, DBL_MIN, std::nullopt}),
    [](const ::testing::TestParamInfo<PowCase>& info) { return std::string(info.param.name); });

struct SinCase {
    const char* name;
    double x;
    double result;  // NaN means total loss of significance
};

class SinCases : public ::testing::TestWithParam<SinCase> {};

TEST_P(SinCases, LosesSignificanceOnlyBeyondTwoToTheSixtyThree)
{
    const SinCase& c = GetParam();
    HookRecorder hook;
    const double r = rt::sin(c.x);
    if (std::isnan(c.result)) {
        EXPECT_TRUE(std::isnan(r));
        ASSERT_EQ(hook.calls.size(), 1U);
        EXPECT_EQ(hook.calls[0].kind, MathErrorKind::TLoss);
        EXPECT_STREQ(hook.calls[0].function, "sin");
    } else {
        EXPECT_EQ(r, c.result);
        EXPECT_TRUE(hook.calls.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    MathLibrary, SinCases,
    ::testing::Values(SinCase{"HalfRadian", 0.5, 0x1.eaee8744b05fp-2},
                      SinCase{"Zero", 0.0, 0.0},
                      // Correctly rounded on every platform, where glibc's sin is one unit in
                      // the last place off: …7d6p-2, …55ap-3, …d91cp-1 (the fourth quadrant on).
                      SinCase{"WhereGlibcSinIsOneUnitLow", 0x1.93f923c29ec74p-2, 0x1.899365485e7d7p-2},
                      SinCase{"WhereGlibcSinIsOneUnitHigh", 0x1.39d4a140ca2ddp-3, 0x1.389a935c6559fp-3},
                      SinCase{"NegativeWhereGlibcSinIsOneUnitOff", 0x1.3fc72a22f97f6p+3, -0x1.138d33970d91bp-1},
                      // Far from zero MinGW's sin (the x87's, with a 66-bit π) is off by many
                      // units: …1afp-1, 21 units high, for an angle a user can type; glibc's is
                      // right in these rows.
                      SinCase{"TypedAngleWhereWindowsSinIsFarOff", 6731410.2, 0x1.edb0eaad9819ap-1},
                      SinCase{"JustAboveTwoToTheTwenty", 0x1.0000000000001p20, 0x1.526ccb338edb1p-2},
                      SinCase{"TenToTheFifteen", 1e15, 0x1.b76f88136cebap-1},
                      SinCase{"JustBelowLimit", 9223372036854774784.0, 0x1.fa7299b17573dp-1},
                      SinCase{"AtLimit", 9223372036854775808.0, kNaN},
                      SinCase{"NegativeAtLimit", -9223372036854775808.0, kNaN},
                      SinCase{"Infinite", kInf, kNaN},
                      SinCase{"NotANumber", kNaN, kNaN}),
    [](const ::testing::TestParamInfo<SinCase>& info) { return std::string(info.param.name); });

// The program's own power and sine stay within one unit in the last place of the C library's
// over the ranges the formulas meet (and far beyond for the power), every quadrant and sign of
// the sine included. Not the sine on MinGW: its sin (the x87's) is itself further off near
// the multiples of π; the rows above pin the program's values there too.
TEST(MathLibrary, PowerAndSineAgreeWithTheCLibraryToTheLastPlace)
{
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const auto withinOneUnit = [](double a, double b) { return a == b || std::nextafter(a, b) == b; };
    for (int i = 0; i < 100000; ++i) {
        const double x = std::pow(10.0, 12 * unit(random));
        const double y = 8 * unit(random);
        ASSERT_TRUE(withinOneUnit(rt::pow(x, y), std::pow(x, y))) << std::hexfloat << x << " ^ " << y;
        const double angle = 8 * unit(random);
#if !defined(__MINGW32__)
        ASSERT_TRUE(withinOneUnit(rt::sin(angle), std::sin(angle))) << std::hexfloat << "sin " << angle;
#endif
    }
}

// A memo of powers gives what working them out gives, bit for bit: for the arguments it kept,
// for their neighbours one unit away in either argument, for a negative base, past the number
// it can keep, and in a nested memo; the errors are still reported.
TEST(PowerMemo, GivesThePowerWorkedOutForTheSameArgumentsOnly)
{
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    struct Pair {
        double x, y;
    };
    std::vector<Pair> pairs;
    for (int i = 0; i < 60; ++i) {
        const double x = std::pow(10.0, 6 * unit(random));
        const double y = 4 * unit(random);
        pairs.push_back({x, y});
        pairs.push_back({std::nextafter(x, kInf), y});
        pairs.push_back({x, std::nextafter(y, -kInf)});
    }
    pairs.push_back({-2.5, 3.0});
    pairs.push_back({2.5, 3.0});
    std::vector<double> expected;
    for (const Pair& p : pairs)
        expected.push_back(rt::pow(p.x, p.y));

    const auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    HookRecorder recorder;
    rt::PowerMemo memo;
    for (std::size_t i = 0; i < pairs.size(); i += 3)  // keeps some, then serves them among the rest
        ASSERT_TRUE(sameBits(rt::pow(pairs[i].x, pairs[i].y), expected[i]));
    memo.Reuse();
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < pairs.size(); ++i)
            ASSERT_TRUE(sameBits(rt::pow(pairs[i].x, pairs[i].y), expected[i])) << i << " round " << round;
    {
        rt::PowerMemo inner;
        EXPECT_TRUE(sameBits(rt::QuietPow(pairs[1].x, pairs[1].y), expected[1]));
        EXPECT_TRUE(std::isnan(rt::pow(-1.0, 0.5)));
    }
    EXPECT_TRUE(sameBits(rt::pow(pairs[4].x, pairs[4].y), expected[4]));
    ASSERT_EQ(recorder.calls.size(), 1U);
    EXPECT_EQ(recorder.calls[0].kind, MathErrorKind::Domain);
}

TEST(MathErrorReport, TextAndVisibilityPerKind)
{
    const rt::MathError domain{MathErrorKind::Domain, "pow", -1, 0.5, kNaN};
    EXPECT_EQ(rt::MathErrorText(domain), "pow: DOMAIN error");
    const rt::MathError overflow{MathErrorKind::Overflow, "pow", kNaN, 0.5, kInf};
    EXPECT_EQ(rt::MathErrorText(overflow), "pow: OVERFLOW error");
    const rt::MathError tloss{MathErrorKind::TLoss, "sin", kInf, 0, kNaN};
    EXPECT_EQ(rt::MathErrorText(tloss), "sin: TLOSS error");

    EXPECT_TRUE(rt::IsShownToUser(MathErrorKind::Domain));
    EXPECT_TRUE(rt::IsShownToUser(MathErrorKind::Sing));
    EXPECT_TRUE(rt::IsShownToUser(MathErrorKind::Overflow));
    EXPECT_TRUE(rt::IsShownToUser(MathErrorKind::PLoss));
    EXPECT_FALSE(rt::IsShownToUser(MathErrorKind::Underflow));
    EXPECT_FALSE(rt::IsShownToUser(MathErrorKind::TLoss));
    EXPECT_STREQ(rt::MathErrorKindName(MathErrorKind::Sing), "SING");
    EXPECT_STREQ(rt::MathErrorKindName(MathErrorKind::PLoss), "PLOSS");
}

TEST(MathErrorHook, WithoutHookErrorsStillReturnTheErrorValue)
{
    const rt::MathErrorHook previous = rt::SetMathErrorHook(nullptr);
    EXPECT_TRUE(std::isnan(rt::pow(-1.0, 0.5)));
    rt::SetMathErrorHook(previous);
}

}  // namespace
