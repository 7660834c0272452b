// Relief pressures, gas coefficients, nozzle area and throat diameter against worked numbers
// (tests/calc/reference_values.py), with their read orders, faults and math-library errors.
#include <gtest/gtest.h>


#include <functional>
#include <string>
#include <vector>

#include "calc/Saftvalve.h"
#include "runtime/Errors.h"
#include "runtime/MathLib.h"
#include "runtime/NumberText.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/MathErrorRecorder.h"
#include "tests/support/NamedRows.h"

namespace {

using testing_support::PrintTo;

using calc_cases::Edits;
using calc_cases::kGas;
using calc_cases::kVessel;
using calc_cases::Load;
using calc_cases::Merge;
using calc_cases::Selection;
using calc_cases::TextOrMessage;
using testing_support::FakeForm;
using testing_support::MathErrorRecorder;
using Reads = std::vector<std::string>;

// Comparing four-decimal text keeps rounding in the last bits from failing a row.
std::string Text(double v) { return rt::FormatFloat("0.0000", v); }

TEST(SetPressure, BandsMeetWithoutAStep)
{
    // Pw → Pz, and Pd = 1.1·Pz + 0.1.
    const struct {
        const char* pw;
        const char* pz;
        const char* pd;
    } rows[] = {{"1.0", "1.2800", "1.5080"}, {"1.8", "2.0800", "2.3880"}, {"2.5", "2.8500", "3.2350"},
                {"4.0", "4.5000", "5.0500"}, {"5.0", "5.5000", "6.1500"}, {"8.0", "8.5000", "9.4500"},
                {"10", "10.6000", "11.7600"}, {"-1", "-0.7200", "-0.6920"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pw);
        // A new form for each row starts with an empty read log, which the check of the reads
        // relies on.
        FakeForm form;
        form.Text("Edit9", row.pw);
        Aear0 a;
        EXPECT_EQ(Text(a.SetPressure(a)), row.pz);
        EXPECT_EQ(Text(a.DischargePressure(a)), row.pd);
        EXPECT_EQ(form.reads, (Reads{"Edit9", "Edit9"}));  // Pw read once by each
    }
}

// At a limit the formulas of both neighbouring bands give the same Pz, for example 1.8 + 0.18 +
// 0.1 = 1.1·1.8 + 0.1 = 2.08. The tolerance allows for their different rounding.
TEST(SetPressure, BandsAgreeAtTheirLimits)
{
    FakeForm form;
    // One object serves all three texts, so a Pz kept from an earlier call would fail here.
    Aear0 a;
    form.Text("Edit9", "1.8");
    EXPECT_NEAR(a.SetPressure(a), 1.1 * 1.8 + 0.1, 1e-12);
    form.Text("Edit9", "4.0");
    EXPECT_NEAR(a.SetPressure(a), 4.0 + 0.4 + 0.1, 1e-12);
    form.Text("Edit9", "8.0");
    EXPECT_NEAR(a.SetPressure(a), 8.0 + 0.4 + 0.1, 1e-12);
}

struct OutletCase {
    const char* name;
    // Index in ComboBoxEx5: 0 gas, 1 steam, 2 liquid, -1 nothing selected.
    int medium;
    const char* text;
    std::string result;  // text of Po, or the failure message
    // Edits in the order they are read; the look at the combo box is not logged.
    Reads reads;
};

class OutletPressure : public ::testing::TestWithParam<OutletCase> {};

TEST_P(OutletPressure, DependsOnMediumAndEmptiness)
{
    const OutletCase& c = GetParam();
    FakeForm form;
    form.Index("ComboBoxEx5", c.medium).Text("Edit8", c.text);
    // Aear0 is not handed the form but finds it by itself, so the FakeForm has to be alive around
    // the call.
    EXPECT_EQ(TextOrMessage([] { return Aear0().OutletPressure(); }), c.result);
    EXPECT_EQ(form.reads, c.reads);
}

// Edit8 is read once to see whether it is empty and a second time to convert it, which happens
// just for a gas or a liquid. Blanks count as text, so they reach the conversion and fail, while
// bad text under steam goes unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Medium, OutletPressure,
    ::testing::Values(
        OutletCase{"GasEmptyIsZero", 0, "", "0.0000", {"Edit8"}},
        OutletCase{"GasValue", 0, "1.0", "1.0000", {"Edit8", "Edit8"}},
        OutletCase{"GasBlanksFail", 0, "  ", "'  ' is not a valid floating point value", {"Edit8", "Edit8"}},
        OutletCase{"SteamNeverConverted", 1, "not a number", "0.0000", {"Edit8"}},
        OutletCase{"LiquidValue", 2, "0.5", "0.5000", {"Edit8", "Edit8"}},
        OutletCase{"LiquidEmptyIsZero", 2, "", "0.0000", {"Edit8"}},
        OutletCase{"LiquidBadTextFails", 2, "abc", "'abc' is not a valid floating point value", {"Edit8", "Edit8"}},
        OutletCase{"NoMediumIsZero", -1, "1.0", "0.0000", {"Edit8"}}),
    [](const ::testing::TestParamInfo<OutletCase>& info) { return std::string(info.param.name); });

// An operation of Aear0 on a loaded form: result text or failure message, and the math errors.
struct AearCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within its suite instance.
    const char* name;
    Selection selection;
    Edits edits;
    std::function<double(Aear0&)> op;
    std::string text;
    // Math-library errors in the order raised. Faults such as a division by zero arrive as the
    // message in text instead, with this list empty.
    std::vector<std::string> mathErrors;
};

class AearOperations : public ::testing::TestWithParam<AearCase> {};

TEST_P(AearOperations, GiveTheWorkedResult)
{
    const AearCase& c = GetParam();
    FakeForm form;
    Load(form, c.selection, c.edits);
    // Created after the form is loaded, so it records just what the operation itself raises.
    MathErrorRecorder errors;
    Aear0 a;
    EXPECT_EQ(TextOrMessage([&] { return c.op(a); }), c.text);
    EXPECT_EQ(errors.Texts(), c.mathErrors);
}

const auto kSub = [](Aear0& a) { return a.SubcriticalFactor(a); };
const auto kC = [](Aear0& a) { return a.CriticalCoefficient(a); };
const auto kArea = [](Aear0& a) { return a.NozzleArea(a); };
const auto kThroat = [](Aear0& a) { return a.ThroatDiameter(a); };

const Selection kGasInsulated{0, 0, -1, -1, 0};
// Puts the medium first, unlike the order inside Selection. Insulation is 0 insulated, 1 bare, -1
// none; opening is 0 full lift, 1 flat seat, 2 conical seat, -1 none.
Selection With(int medium, int opening = -1, int insulation = 0) { return {insulation, 0, 0, opening, medium}; }
// The extra edits come last in the merge and so replace the vessel's and the gas's values.
Edits Case(const Edits& extra) { return Merge({kVessel, kGas, extra}); }
const std::vector<std::string> kNone{};
const std::string kDomain = "pow: DOMAIN error";

// C = 520·√(k·(2/(k+1))^((k+1)/(k−1))) and Ksub = √(2k/(k−1)·(r^(2/k) − r^((k+1)/k))) with r =
// Po/Pd. At k = -1.5 the inner pow gets base -4, a domain error giving NaN, and the outer pow then
// reports overflow and returns INF. At k = -0.5 just the outer base is negative, hence one error
// and NAN. Po has to be 1.5080000000000002, the exact double computed for Pd, to make r exactly 1.
INSTANTIATE_TEST_SUITE_P(
    GasCoefficients, AearOperations,
    ::testing::Values(
        AearCase{"CriticalCoefficientK14", kGasInsulated, Case({}), kC, "356.0604", kNone},
        AearCase{"CriticalCoefficientKZeroIsZero", kGasInsulated, Case({{"Edit14", "0"}}), kC, "0.0000", kNone},
        AearCase{"CriticalCoefficientKOne", kGasInsulated, Case({{"Edit14", "1"}}), kC,
                 "Floating point division by zero", kNone},
        AearCase{"CriticalCoefficientKMinusOne", kGasInsulated, Case({{"Edit14", "-1"}}), kC,
                 "Floating point division by zero", kNone},
        AearCase{"CriticalCoefficientKBelowMinusOne", kGasInsulated, Case({{"Edit14", "-1.5"}}), kC, "INF",
                 {kDomain, "pow: OVERFLOW error"}},
        AearCase{"CriticalCoefficientKBetweenMinusOneAndZero", kGasInsulated, Case({{"Edit14", "-0.5"}}), kC, "NAN",
                 {kDomain}},
        // r = 1.0 / 1.508 = 0.663 above the critical ratio 0.528.
        AearCase{"SubcriticalFactorWorked", kGasInsulated, Case({{"Edit8", "1.0"}}), kSub, "0.6566", kNone},
        AearCase{"SubcriticalFactorPoEqualsPdIsZero", kGasInsulated, Case({{"Edit8", "1.5080000000000002"}}), kSub, "0.0000",
                 kNone},
        AearCase{"SubcriticalFactorPoAbovePd", kGasInsulated, Case({{"Edit8", "2"}}), kSub, "NAN", {kDomain}},
        AearCase{"SubcriticalFactorNegativePo", kGasInsulated, Case({{"Edit8", "-1"}}), kSub, "INF",
                 {kDomain, kDomain, "pow: OVERFLOW error"}},
        AearCase{"SubcriticalFactorKZero", kGasInsulated, Case({{"Edit8", "1.0"}, {"Edit14", "0"}}), kSub,
                 "Floating point division by zero", kNone},
        AearCase{"SubcriticalFactorKOne", kGasInsulated, Case({{"Edit8", "1.0"}, {"Edit14", "1"}}), kSub,
                 "Floating point division by zero", kNone},
        AearCase{"SubcriticalFactorZeroPdOverZeroPo", kGasInsulated, Case({{"Edit9", "-0.3709090909090909"}}), kSub,
                 "Invalid floating point operation", kNone}),
    [](const ::testing::TestParamInfo<AearCase>& info) { return std::string(info.param.name); });

// The steps common to every medium run first, so a steam case at -300 °C records a domain error
// from the temperature term, yet its area is unchanged because steam does not use that term. For a
// gas the same NaN reaches the result. Without an insulation type W is 0: the area is 0, but K = 0
// turns it into 0/0, an invalid operation instead of a division by zero. The subcritical gas area
// is the critical one over Ksub: 53.1373 / 0.6566 = 80.93.
INSTANTIATE_TEST_SUITE_P(
    NozzleArea, AearOperations,
    ::testing::Values(
        // W = 443.2369 kg/h; A scales with W (A = 120 at W = 1000 for this gas).
        AearCase{"GasCritical", With(0), Case({}), kArea, "53.1373", kNone},
        AearCase{"GasSubcritical", With(0), Case({{"Edit8", "1.0"}}), kArea, "80.9329", kNone},
        AearCase{"GasPoAbovePdIsNan", With(0), Case({{"Edit8", "2"}}), kArea, "NAN", {kDomain}},
        AearCase{"GasPoEqualsPdDividesByZeroKsub", With(0), Case({{"Edit8", "1.5080000000000002"}}), kArea,
                 "Floating point division by zero", kNone},
        AearCase{"GasZeroK", With(0), Case({{"Edit10", "0"}}), kArea, "Floating point division by zero", kNone},
        AearCase{"GasAdiabaticZeroCritical", With(0), Case({{"Edit14", "0"}}), kArea,
                 "Floating point division by zero", kNone},
        AearCase{"GasNoInsulationTypeIsZero", With(0, -1, -1), Case({}), kArea, "0.0000", kNone},
        AearCase{"GasNoInsulationTypeZeroKIsInvalid", With(0, -1, -1), Case({{"Edit10", "0"}}), kArea,
                 "Invalid floating point operation", kNone},
        // Ps = 1.03 × 1.28 + 0.1; W / (5.25 × 1.4 × Ps) (A = 95.9 at W = 1000).
        AearCase{"SteamLowPressure", With(1), Case({}), kArea, "42.5157", kNone},
        AearCase{"SteamIgnoresFlowCoefficient", With(1), Case({{"Edit10", ""}}), kArea, "42.5157", kNone},
        AearCase{"SteamHighPressureCorrected", With(1), Case({{"Edit9", "10"}}), kArea, "6.5842", kNone},
        AearCase{"SteamAboveUpperLimitIsZero", With(1), Case({{"Edit9", "21"}}), kArea, "0.0000", kNone},
        AearCase{"SteamZeroAdiabatic", With(1), Case({{"Edit14", "0"}}), kArea, "Floating point division by zero",
                 kNone},
        AearCase{"LiquidNoOutlet", With(2), Case({{"Edit17", "1000"}}), kArea, "3.4431", kNone},
        AearCase{"LiquidWithOutlet", With(2), Case({{"Edit17", "1000"}, {"Edit8", "0.5"}}), kArea, "4.2114", kNone},
        AearCase{"LiquidOutletEqualsPd", With(2), Case({{"Edit17", "1000"}, {"Edit8", "1.5080000000000002"}}), kArea,
                 "Floating point division by zero", kNone},
        AearCase{"LiquidOutletAbovePdIsNan", With(2), Case({{"Edit17", "1000"}, {"Edit8", "2"}}), kArea, "NAN",
                 {kDomain}},
        AearCase{"LiquidEmptyDensity", With(2), Case({}), kArea, "'' is not a valid floating point value", kNone},
        AearCase{"LiquidAdiabaticOneFaultsInStepFour", With(2), Case({{"Edit17", "1000"}, {"Edit14", "1"}}), kArea,
                 "Floating point division by zero", kNone},
        AearCase{"NoMediumIsZero", With(-1), Case({}), kArea, "0.0000", kNone},
        AearCase{"ZeroMolecularWeight", With(0), Case({{"Edit11", "0"}}), kArea, "Floating point division by zero",
                 kNone},
        AearCase{"TemperatureBelowAbsoluteZero", With(1), Case({{"Edit13", "-300"}}), kArea, "42.5157", {kDomain}},
        AearCase{"GasTemperatureBelowAbsoluteZeroIsNan", With(0), Case({{"Edit13", "-300"}}), kArea, "NAN",
                 {kDomain}},
        AearCase{"CriticalRatioNanComparedIsInvalid", With(0), Case({{"Edit14", "-1.5"}}), kArea,
                 "Invalid floating point operation", {kDomain}}),
    [](const ::testing::TestParamInfo<AearCase>& info) { return std::string(info.param.name); });

// Full lift gives d = √(4A/π), a flat seat A/(π·h) = 53.1373/(2π) = 8.4571, and a conical seat
// divides that by the sine of the angle in radians: 8.4571 / sin 0.5 = 17.64. A NaN area makes the
// root report overflow and return INF, while a negative area is a domain error and gives NAN.
INSTANTIATE_TEST_SUITE_P(
    ThroatDiameter, AearOperations,
    ::testing::Values(
        // A = 53.1373 mm² (d = 12.4, 19.1, 39.8 mm at A = 120).
        AearCase{"FullLift", With(0, 0), Case({}), kThroat, "8.2254", kNone},
        AearCase{"FlatSeat", With(0, 1), Case({{"Edit16", "2"}}), kThroat, "8.4571", kNone},
        AearCase{"ConicalSeat", With(0, 2), Case({{"Edit15", "0.5"}, {"Edit16", "2"}}), kThroat, "17.6400", kNone},
        AearCase{"NoOpeningTypeIsZero", With(0, -1), Case({}), kThroat, "0.0000", kNone},
        AearCase{"FlatSeatZeroLift", With(0, 1), Case({{"Edit16", "0"}}), kThroat, "Floating point division by zero",
                 kNone},
        AearCase{"ConicalSeatZeroAngle", With(0, 2), Case({{"Edit15", "0"}, {"Edit16", "2"}}), kThroat,
                 "Floating point division by zero", kNone},
        AearCase{"ConicalSeatHugeAngleLosesSignificance", With(0, 2),
                 Case({{"Edit15", "1e19"}, {"Edit16", "2"}}), kThroat, "NAN", {"sin: TLOSS error"}},
        AearCase{"FullLiftNegativeArea", Selection{1, 0, 3, 0, 0}, Case({{"Edit1", "1000"}}), kThroat, "NAN",
                 {kDomain}},
        AearCase{"FullLiftNanAreaReportsNotANumberBase", With(0, 0), Case({{"Edit8", "2"}}), kThroat, "INF",
                 {kDomain, "pow: OVERFLOW error"}}),
    [](const ::testing::TestParamInfo<AearCase>& info) { return std::string(info.param.name); });

// The order of reads decides which bad input is reported first, so it is pinned in full. Every use
// of a value in a formula is a read of its own: k occurs three times in rc, five in Ksub and four
// in C. Po = 1.0 makes the flow subcritical, without which Ksub would not be read.
TEST(NozzleArea, ReadOrderForAGasFollowsTheSteps)
{
    FakeForm form;
    Load(form, With(0, -1, 1), Case({{"Edit8", "1.0"}}));
    Aear0 a;
    a.NozzleArea(a);
    const Reads expected{
        "Edit12", "Edit13", "Edit11",                          // s: Z, T, M
        "Edit5",  "Edit6",  "Edit4",                           // W bare, F = 1: Ar, q
        "Edit9",  "Edit8",  "Edit8",                           // Pd, Po
        "Edit14", "Edit14", "Edit14",                          // rc
        "Edit9",  "Edit10",                                    // Pd, K
        "Edit9",  "Edit8",  "Edit8",  "Edit14", "Edit14", "Edit14", "Edit14", "Edit14",  // Ksub
        "Edit14", "Edit14", "Edit14", "Edit14"};               // C
    EXPECT_EQ(form.reads, expected);
}

TEST(NozzleArea, ReadOrderForALiquidReadsDensityBeforeFlowCoefficient)
{
    FakeForm form;
    // With no insulation type W reads no edits, so Edit9 follows directly after Edit11.
    Load(form, With(2, -1, -1), Case({{"Edit17", "1000"}}));
    Aear0 a;
    a.NozzleArea(a);
    const Reads expected{"Edit12", "Edit13", "Edit11", "Edit9", "Edit8", "Edit14", "Edit14", "Edit14",
                         "Edit9",  "Edit8",  "Edit17", "Edit10"};
    EXPECT_EQ(form.reads, expected);
}

// These five inputs are converted before the medium is looked at, so even an unselected medium,
// which otherwise gives 0, fails on them.
TEST(NozzleArea, EveryMediumFailsOnAnEmptyCommonInput)
{
    for (const char* edit : {"Edit9", "Edit11", "Edit12", "Edit13", "Edit14"}) {
        for (int medium : {-1, 0, 1, 2}) {
            SCOPED_TRACE(std::string(edit) + " medium " + std::to_string(medium));
            FakeForm form;
            // The density is filled in so that a liquid can fail just on the emptied edit.
            Load(form, With(medium), Case({{"Edit17", "1000"}, {edit, ""}}));
            Aear0 a;
            EXPECT_THROW(a.NozzleArea(a), rt::EConvertError);
        }
    }
}

// Edit12 is the first read of NozzleArea, so finding it third shows that a bad angle or lift is
// reported before any fault of the area.
TEST(ThroatDiameter, ConicalSeatReadsAngleThenLiftThenComputesArea)
{
    FakeForm form;
    Load(form, With(0, 2), Case({{"Edit15", "0.5"}, {"Edit16", "2"}}));
    Aear0 a;
    a.ThroatDiameter(a);
    // Stops the test here if the log is too short for the indexing below.
    ASSERT_GE(form.reads.size(), 3U);
    EXPECT_EQ(form.reads[0], "Edit15");
    EXPECT_EQ(form.reads[1], "Edit16");
    EXPECT_EQ(form.reads[2], "Edit12");
}

// The inputs are valid, so the zero comes from the missing opening type; with nothing read, bad
// inputs could not fail here either.
TEST(ThroatDiameter, NoOpeningTypeReadsNothing)
{
    FakeForm form;
    Load(form, With(0, -1), Case({}));
    Aear0 a;
    EXPECT_EQ(a.ThroatDiameter(a), 0.0);
    EXPECT_TRUE(form.reads.empty());
}

}  // namespace
