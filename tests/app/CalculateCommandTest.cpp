// The calculate command through the real window: every medium and opening type end to end,
// failures in the application's error box, what stays on screen, and the math-library boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/FloatEnv.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/BoxCatcher.h"
#include "tests/support/NamedRows.h"
#include "tests/support/WindowFixture.h"

namespace {

using testing_support::PrintTo;

using calc_cases::Edits;
using calc_cases::kGas;
using calc_cases::kVessel;
using calc_cases::Merge;
using calc_cases::Selection;
using testing_support::BoxCatcher;
using Results = std::vector<std::string>;
using Texts = std::vector<std::string>;

const std::string kTitle = "安全阀计算软件";
const std::string kExecutable = "app_tests";  // the math box's caption: this program's file name

class CalculateInWindow : public testing_support::WindowFixture {};

struct WindowCase {
    const char* name;
    Selection selection;
    Edits edits;
    Results results;
};

class CalculateEveryCase : public CalculateInWindow, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(CalculateEveryCase, ShowsTheFourResultsWithoutABox)
{
    const WindowCase& c = GetParam();
    Fill(c.selection, c.edits);
    BoxCatcher boxes;
    ClickCalculate();
    EXPECT_EQ(ShownResults(), c.results);
    EXPECT_TRUE(boxes.boxes.empty());
}

// The same worked cases as the calculation tests (tests/calc/reference_values.py).
INSTANTIATE_TEST_SUITE_P(
    EveryMediumAndOpening, CalculateEveryCase,
    ::testing::Values(
        WindowCase{"GasCriticalFullLift", {0, 0, -1, 0, 0}, Merge({kVessel, kGas}),
                   {"443.2369", "62.8319", "53.1373", "8.2254"}},
        WindowCase{"GasSubcriticalFlatSeat", {0, 0, -1, 1, 0},
                   Merge({kVessel, kGas, {{"Edit8", "1.0"}, {"Edit16", "2"}}}),
                   {"443.2369", "62.8319", "80.9329", "12.8809"}},
        WindowCase{"GasBareConicalSeat", {1, 1, 2, 2, 0}, Merge({kVessel, kGas, {{"Edit15", "0.5"}, {"Edit16", "2"}}}),
                   {"11964.3674", "66.6018", "1434.3438", "476.1593"}},
        WindowCase{"SteamLowPressure", {0, 2, -1, 0, 1}, Merge({kVessel, kGas, {{"Edit8", "7"}}}),
                   {"251.0680", "31.4159", "24.0827", "5.5374"}},
        WindowCase{"SteamHighPressure", {1, 0, 3, 0, 1}, Merge({kVessel, kGas, {{"Edit9", "10.0"}}}),
                   {"73.8596", "62.8319", "1.0972", "1.1819"}},
        WindowCase{"LiquidWithOutlet", {1, 0, 0, 0, 2}, Merge({kVessel, kGas, {{"Edit8", "0.5"}, {"Edit17", "1000"}}}),
                   {"19010.2436", "62.8319", "180.6233", "15.1650"}},
        WindowCase{"LiquidNoOutlet", {0, 0, -1, 0, 2}, Merge({kVessel, kGas, {{"Edit17", "1000"}}}),
                   {"443.2369", "62.8319", "3.4431", "2.0938"}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

TEST_F(CalculateInWindow, SecondClickWithUnchangedInputsShowsTheSameTexts)
{
    Fill({0, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    ClickCalculate();
    const Results first = ShownResults();
    ClickCalculate();
    EXPECT_EQ(ShownResults(), first);
}

TEST_F(CalculateInWindow, NothingSelectedShowsWettedAreaThenTheConversionMessage)
{
    BoxCatcher boxes;
    ClickCalculate();
    EXPECT_EQ(ShownResults(), (Results{"", "0.0000", "", ""}));
    ASSERT_EQ(boxes.boxes.size(), 1U);
    EXPECT_EQ(boxes.boxes[0].text, "'' is not a valid floating point value.");
    EXPECT_EQ(boxes.boxes[0].title, kTitle);
}

TEST_F(CalculateInWindow, LettersInLatentHeatShowTheConversionMessageInTheErrorBox)
{
    Fill({0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit4", "abc"}}}));
    BoxCatcher boxes;
    ClickCalculate();
    ASSERT_EQ(boxes.boxes.size(), 1U);
    EXPECT_EQ(boxes.boxes[0].text, "'abc' is not a valid floating point value.");
    EXPECT_EQ(boxes.boxes[0].title, kTitle);
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.boxes[0].buttonCount, 1);
    EXPECT_TRUE(boxes.boxes[0].applicationModal);
}

// A bad case after a good calculation: its inputs and selection, the boxes it shows in order,
// and the result fields after it.
struct RecoveryCase {
    const char* name;
    Selection selection;
    Edits bad;
    Texts boxes;
    Results after;
};

class FaultRecovery : public CalculateInWindow, public ::testing::WithParamInterface<RecoveryCase> {};

// After every kind of failure the next click with good inputs computes exactly what a fresh
// window computes, without a box, and the floating-point environment is as start-up set it.
TEST_P(FaultRecovery, NextGoodClickComputesAsAFreshStart)
{
    const Selection goodSelection{0, 0, -1, 0, 0};
    const Edits good = Merge({kVessel, kGas, {{"Edit8", ""}, {"Edit15", ""}, {"Edit16", ""}}});
    const Results fresh{"443.2369", "62.8319", "53.1373", "8.2254"};
    Fill(goodSelection, good);
    ClickCalculate();
    ASSERT_EQ(ShownResults(), fresh);

    Fill(GetParam().selection, GetParam().bad);
    {
        BoxCatcher boxes;
        ClickCalculate();
        EXPECT_EQ(boxes.Texts(), GetParam().boxes);
    }
    EXPECT_EQ(ShownResults(), GetParam().after);
    EXPECT_TRUE(rt::FloatingPointEnvironmentIsInitial());

    Fill(goodSelection, good);
    BoxCatcher boxes;
    ClickCalculate();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(ShownResults(), fresh);
    EXPECT_TRUE(rt::FloatingPointEnvironmentIsInitial());
}

const Selection kGasFullLift{0, 0, -1, 0, 0};
const Results kKept{"443.2369", "62.8319", "53.1373", "8.2254"};

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfFailure, FaultRecovery,
    ::testing::Values(
        RecoveryCase{"Conversion", kGasFullLift, {{"Edit4", ""}}, {"'' is not a valid floating point value."}, kKept},
        RecoveryCase{"ExponentDigitLeftUnread", kGasFullLift, {{"Edit1", "1e5000"}},
                     {"'1e5000' is not a valid floating point value."}, kKept},
        RecoveryCase{"DivisionByZero", kGasFullLift, {{"Edit3", "0"}}, {"Floating point division by zero."}, kKept},
        RecoveryCase{"InvalidOperation", kGasFullLift, {{"Edit3", "0"}, {"Edit1", "650"}},
                     {"Invalid floating point operation."}, kKept},
        // δ·q = 0.04 × 1e-320 is a denormal: W no longer fits in a double.
        RecoveryCase{"ArithmeticOverflow", kGasFullLift, {{"Edit4", "1e-320"}}, {"Floating point overflow."}, kKept},
        RecoveryCase{"OverflowOnReading", kGasFullLift, {{"Edit5", "1e400"}}, {"Floating point overflow."}, kKept},
        // Po > Pd: the root of a negative number in Ksub, twice, then the root of NaN in d.
        RecoveryCase{"MathDomainAndNotANumberBase", kGasFullLift, {{"Edit8", "2"}},
                     {"pow: DOMAIN error", "pow: DOMAIN error", "pow: OVERFLOW error"},
                     {"443.2369", "62.8319", "NAN", "INF"}},
        // r = 1e300/1.508: r^(2/k) and r^((k+1)/k) both beyond a double, then inf − inf.
        RecoveryCase{"MathOverflowThenInvalid", kGasFullLift, {{"Edit8", "1e300"}},
                     {"pow: OVERFLOW error", "pow: OVERFLOW error", "Invalid floating point operation."},
                     {"443.2369", "62.8319", "53.1373", "8.2254"}},
        // sin of 1e19 rad has no significant bit left: silent, d shows NAN.
        RecoveryCase{"SilentTotalLoss", {0, 0, -1, 2, 0}, {{"Edit15", "1e19"}, {"Edit16", "2"}}, {},
                     {"443.2369", "62.8319", "53.1373", "NAN"}}),
    [](const ::testing::TestParamInfo<RecoveryCase>& info) { return std::string(info.param.name); });

TEST_F(CalculateInWindow, FaultAfterTheWettedAreaKeepsTheNewFirstResults)
{
    Fill({0, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    ClickCalculate();
    TypeAll({{"Edit6", "20"}, {"Edit10", "0"}});
    BoxCatcher boxes;
    ClickCalculate();
    EXPECT_EQ(boxes.Texts(), (Texts{"Floating point division by zero."}));
    EXPECT_EQ(ShownResults(), (Results{"782.4930", "125.6637", "53.1373", "8.2254"}));
}

TEST_F(CalculateInWindow, GasWithOutletAbovePdShowsTheDomainBoxTwiceAndNan)
{
    Fill({0, 0, -1, 1, 0}, Merge({kVessel, kGas, {{"Edit8", "2"}, {"Edit16", "2"}}}));
    BoxCatcher boxes;
    ClickCalculate();
    ASSERT_EQ(boxes.Texts(), (Texts{"pow: DOMAIN error", "pow: DOMAIN error"}));
    for (const auto& box : boxes.boxes) {
        EXPECT_EQ(box.title, kExecutable);
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttonCount, 1);
        EXPECT_TRUE(box.applicationModal);
    }
    EXPECT_EQ(ShownResults(), (Results{"443.2369", "62.8319", "NAN", "NAN"}));
}

TEST_F(CalculateInWindow, FullLiftRootOfNanAddsTheOverflowBoxOfANotANumberBase)
{
    Fill({0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit8", "2"}}}));
    BoxCatcher boxes;
    ClickCalculate();
    EXPECT_EQ(boxes.Texts(), (Texts{"pow: DOMAIN error", "pow: DOMAIN error", "pow: OVERFLOW error"}));
    EXPECT_EQ(ShownResults(), (Results{"443.2369", "62.8319", "NAN", "INF"}));
}

TEST_F(CalculateInWindow, SilentMathErrorsShowNoBox)
{
    // sin of an angle of 1e19 rad loses all significance: NaN without a box.
    Fill({0, 0, -1, 2, 0}, Merge({kVessel, kGas, {{"Edit15", "1e19"}, {"Edit16", "2"}}}));
    BoxCatcher boxes;
    ClickCalculate();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(Result("StaticText4"), "NAN");
}

TEST_F(CalculateInWindow, MathBoxThenFaultShowsBothInOrder)
{
    // k = −1.5: the critical ratio is a domain error of pow, then comparing r with that NaN is
    // an invalid operation that ends the click.
    Fill({0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit14", "-1.5"}}}));
    BoxCatcher boxes;
    ClickCalculate();
    EXPECT_EQ(boxes.Texts(), (Texts{"pow: DOMAIN error", "Invalid floating point operation."}));
    ASSERT_EQ(boxes.boxes.size(), 2U);
    EXPECT_EQ(boxes.boxes[0].title, kExecutable);
    EXPECT_EQ(boxes.boxes[1].title, kTitle);
    EXPECT_EQ(ShownResults(), (Results{"443.2369", "62.8319", "", ""}));
}

TEST_F(CalculateInWindow, GreyedOutFieldsAreReadAllTheSame)
{
    // Not insulated with intact insulation as the factor, then insulated, then not insulated
    // again: t, λ and δ are greyed out, yet the factor still reads them.
    Fill({1, 0, 3, 0, 0}, Merge({kVessel, kGas}));
    Choose("ComboBoxEx1", 0);
    Choose("ComboBoxEx1", 1);
    ASSERT_FALSE(Edit("Edit1")->isEnabled());
    ASSERT_FALSE(Edit("Edit2")->isEnabled());
    ClickCalculate();
    EXPECT_EQ(ShownResults(), (Results{"73.8596", "62.8319", "8.8546", "3.3577"}));
}

}  // namespace
