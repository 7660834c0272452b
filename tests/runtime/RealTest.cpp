// The checked arithmetic: which operations fault and with which message, which pass quietly,
// and that a fault leaves the floating-point environment as start-up set it.
#include <gtest/gtest.h>


#include <cfenv>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "runtime/Errors.h"
#include "runtime/FloatEnv.h"
#include "runtime/NumberText.h"
#include "runtime/Real.h"
#include "tests/support/NamedRows.h"

namespace {

using testing_support::PrintTo;

using rt::Real;

// Exercises arithmetic and comparison on Real, where an invalid operation, a division by zero or
// an overflow surfaces as an exception instead of a NaN or infinity. Each table row holds a
// callable that its test runs, checking either the returned value or the exception. The conversion
// tests then cover storing extended values into doubles at both ends of the range. The last test
// disturbs the floating-point environment on purpose and shows that raising a fault resets it.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Underflow has no entry because it is not a fault here: 1e-308 * 1e-308 quietly gives 0.
enum class Fault { None, Invalid, ZeroDivide, Overflow };

struct Operation {
    const char* name;
    // Kept as a callable so that the operation runs inside the test's try block; evaluated while
    // the table is built, a fault would escape before any test could catch it.
    std::function<Real()> run;
    Fault fault;
    // Rows that expect a fault put 0 here, and the value is not looked at.
    double result;  // when no fault; NaN means "a not-a-number"
};

class CheckedArithmetic : public ::testing::TestWithParam<Operation> {};

TEST_P(CheckedArithmetic, FaultsByIeeeRules)
{
    const Operation& op = GetParam();
    try {
        const double r = op.run().value();
        // Reached only if nothing was thrown, so a row that expects a fault fails here. ASSERT
        // leaves the test at once, which keeps the placeholder result from being compared.
        ASSERT_EQ(op.fault, Fault::None) << "no fault raised";
        // A NaN is unequal even to itself, so EXPECT_EQ could not confirm one.
        if (std::isnan(op.result))
            EXPECT_TRUE(std::isnan(r));
        else
            EXPECT_EQ(r, op.result);
    } catch (const rt::EInvalidOp& e) {
        EXPECT_EQ(op.fault, Fault::Invalid);
        EXPECT_EQ(e.Message(), "Invalid floating point operation");
    } catch (const rt::EZeroDivide& e) {
        EXPECT_EQ(op.fault, Fault::ZeroDivide);
        EXPECT_EQ(e.Message(), "Floating point division by zero");
    } catch (const rt::EOverflow& e) {
        EXPECT_EQ(op.fault, Fault::Overflow);
        EXPECT_EQ(e.Message(), "Floating point overflow");
    }
    // Checked after quiet rows as well as after faults, since a changed rounding mode or leftover
    // flag could affect later calculations.
    EXPECT_TRUE(rt::FloatingPointEnvironmentIsInitial());
}

// Turns a plain double into a Real, so that the checked operators are chosen; between two doubles
// the built-in ones would run and give NaN or infinity without a fault.
Real R(double v) { return v; }

// A zero divisor alone does not decide the fault: 0/0 is invalid, 1/0 is a division by zero, and
// infinity/0 and NaN/0 pass quietly. LiteralsMixIn can be compared exactly because multiplying by
// 2 and dividing by 4 only change the exponent, so 13.16 becomes precisely the double 6.58.
INSTANTIATE_TEST_SUITE_P(
    Faults, CheckedArithmetic,
    ::testing::Values(
        Operation{"ZeroOverZero", [] { return R(0) / R(0); }, Fault::Invalid, 0},
        Operation{"NegativeZeroOverZero", [] { return R(-0.0) / R(0); }, Fault::Invalid, 0},
        Operation{"OneOverZero", [] { return R(1) / R(0); }, Fault::ZeroDivide, 0},
        Operation{"MinusOneOverNegativeZero", [] { return R(-1) / R(-0.0); }, Fault::ZeroDivide, 0},
        Operation{"InfinityOverZeroIsExact", [] { return R(kInf) / R(0); }, Fault::None, kInf},
        Operation{"NotANumberOverZeroIsQuiet", [] { return R(kNaN) / R(0); }, Fault::None, kNaN},
        Operation{"InfinityMinusInfinity", [] { return R(kInf) - R(kInf); }, Fault::Invalid, 0},
        Operation{"InfinityPlusNegativeInfinity", [] { return R(kInf) + R(-kInf); }, Fault::Invalid, 0},
        Operation{"ZeroTimesInfinity", [] { return R(0) * R(kInf); }, Fault::Invalid, 0},
        Operation{"InfinityOverInfinity", [] { return R(kInf) / R(-kInf); }, Fault::Invalid, 0},
        Operation{"ProductOverflows", [] { return R(DBL_MAX) * R(2); }, Fault::Overflow, 0},
        Operation{"SumOverflows", [] { return R(DBL_MAX) + R(DBL_MAX); }, Fault::Overflow, 0},
        Operation{"NegativeDifferenceOverflows", [] { return R(-DBL_MAX) - R(DBL_MAX); }, Fault::Overflow, 0},
        Operation{"QuotientOverflows", [] { return R(1e300) / R(1e-10); }, Fault::Overflow, 0},
        Operation{"QuotientOfTinyDivisorOverflows", [] { return R(2) / R(4.9e-324); }, Fault::Overflow, 0},
        Operation{"UnderflowIsSilent", [] { return R(1e-308) * R(1e-308); }, Fault::None, 0.0},
        Operation{"NotANumberPassesAddition", [] { return R(kNaN) + R(1); }, Fault::None, kNaN},
        Operation{"NotANumberPassesMultiplication", [] { return R(2) * R(kNaN); }, Fault::None, kNaN},
        Operation{"NotANumberTimesInfinityIsQuiet", [] { return R(kNaN) * R(kInf); }, Fault::None, kNaN},
        Operation{"InfinityPassesArithmetic", [] { return R(kInf) * R(2) + R(1); }, Fault::None, kInf},
        Operation{"OrdinaryArithmetic", [] { return R(1.5) * R(2) - R(0.5) / R(0.25); }, Fault::None, 1.0},
        Operation{"LiteralsMixIn", [] { return 13.16 * R(2) / 4.0; }, Fault::None, 6.58},
        Operation{"NegationOfNotANumberIsQuiet", [] { return -R(kNaN); }, Fault::None, kNaN}),
    [](const ::testing::TestParamInfo<Operation>& info) { return std::string(info.param.name); });

struct Comparison {
    const char* name;
    std::function<bool()> run;
    // When true, the comparison must throw and the result field is ignored.
    bool faults;
    bool result;
};

class CheckedComparison : public ::testing::TestWithParam<Comparison> {};

// IEEE ordered comparisons signal an invalid operation even for a quiet NaN. With plain doubles
// and masked exceptions they would just return false, and a caller's branch would be taken
// unnoticed.
TEST_P(CheckedComparison, SignalsOnNotANumber)
{
    const Comparison& c = GetParam();
    if (c.faults) {
        EXPECT_THROW(c.run(), rt::EInvalidOp);
    } else {
        EXPECT_EQ(c.run(), c.result);
    }
}

// Across the operators the NaN stands on the left, on the right and on both sides, so checking a
// single operand would not be enough. The rows with equal operands tell > from >=, and <= from <.
INSTANTIATE_TEST_SUITE_P(
    Faults, CheckedComparison,
    ::testing::Values(
        Comparison{"LessWithNotANumber", [] { return R(kNaN) < R(1); }, true, false},
        Comparison{"LessEqualWithNotANumber", [] { return R(1) <= R(kNaN); }, true, false},
        Comparison{"GreaterWithNotANumber", [] { return R(kNaN) > R(kNaN); }, true, false},
        Comparison{"GreaterEqualWithNotANumber", [] { return R(kNaN) >= R(0); }, true, false},
        Comparison{"GreaterTrue", [] { return R(0.66) > R(0.53); }, false, true},
        Comparison{"GreaterFalseOnEqual", [] { return R(0.5) > R(0.5); }, false, false},
        Comparison{"LessEqualTrueOnEqual", [] { return R(1.8) <= R(1.8); }, false, true},
        Comparison{"InfinityCompares", [] { return R(kInf) >= R(DBL_MAX); }, false, true}),
    [](const ::testing::TestParamInfo<Comparison>& info) { return std::string(info.param.name); });

TEST(ToDouble, ExtendedBeyondDoubleOverflows)
{
    // 1e400 fits the extended range, so reading succeeds and the overflow comes from the store
    // into a double.
    EXPECT_THROW(rt::ToDouble(rt::StrToFloat("1e400")), rt::EOverflow);
    EXPECT_THROW(rt::ToDouble(rt::StrToFloat("-1e400")), rt::EOverflow);
}

TEST(ToDouble, ExtendedBelowDoubleIsZeroOrDenormal)
{
    EXPECT_EQ(rt::ToDouble(rt::StrToFloat("1e-400")).value(), 0.0);
    // The smallest denormal is about 4.94e-324, so 5e-324 lies just above one step and rounds to
    // it.
    EXPECT_EQ(rt::ToDouble(rt::StrToFloat("5e-324")).value(), std::numeric_limits<double>::denorm_min());
}

TEST(ToDouble, RoundsToNearestDouble)
{
    // The text is first rounded to 64 bits and then to 53; for 0.1 this ends at the same double as
    // the compiler's literal.
    EXPECT_EQ(rt::ToDouble(rt::StrToFloat("0.1")).value(), 0.1);
    EXPECT_EQ(rt::ToDouble(rt::Extended(DBL_MAX)).value(), DBL_MAX);
}

TEST(FloatingPointEnvironment, FaultRestoresStartUpSettings)
{
    // Rounding mode and flags are disturbed first; otherwise the later checks would pass even if a
    // fault restored nothing.
    std::fesetround(FE_UPWARD);
    std::feraiseexcept(FE_INEXACT | FE_OVERFLOW);
    // Confirms that the check notices the disturbance, which gives its later true result a
    // meaning.
    EXPECT_FALSE(rt::FloatingPointEnvironmentIsInitial());
    // The fault itself does the restoring. Nothing else in this test resets the rounding mode, so
    // without it upward rounding would carry over into tests that run later in the same process.
    EXPECT_THROW(R(1) / R(0), rt::EZeroDivide);
    EXPECT_TRUE(rt::FloatingPointEnvironmentIsInitial());
    // Covers the flags raised by hand as well as the one that a division by zero may set.
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

}  // namespace
