// The constants against the texts that show them: every formula, basis and reason that writes
// a constant of calc/Constants.h as a number writes the number the calculation uses, so that a
// constant changed there cannot leave a text behind. And the reading of a text's numbers itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calc/Constants.h"
#include "calc/CrossCheck.h"
#include "calc/CrossCheckText.h"
#include "calc/Derivation.h"
#include "calc/SheetValues.h"
#include "calc/ValveSelection.h"
#include "calc/ValveSelectionText.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/NamedRows.h"

namespace {

using calc_cases::Edits;
using calc_cases::Merge;
using calc_cases::Selection;
using calc_cases::Snapshot;
using testing_support::PrintTo;
namespace api = calc::api;
namespace method = calc::method;
namespace units = calc::units;

// ---- Reading a text's numbers -----------------------------------------------------------

struct FigureRow {
    // The name becomes part of the test's name through PrintToStringParamName, so it must be
    // unique in its suite and hold only letters, digits and underscores.
    const char* name;
    const char* text;
    double value;
    // True when the value stands in the text as a complete number, false when its digits are
    // merely part of a longer one.
    bool shown;
};

class ShowsFigureTest : public testing::TestWithParam<FigureRow> {};

// A plain substring search would not do for the constant checks below: 0.1 would be found inside
// 0.18, and a changed constant could then go unnoticed.
TEST_P(ShowsFigureTest, FindsWholeNumbersOnly)
{
    const FigureRow& row = GetParam();
    EXPECT_EQ(calc::ShowsFigure(row.text, row.value), row.shown) << row.text;
}

// The rows fix where a number begins and ends. "8.0" counts as 8, and the full stop after "43200."
// is not taken as part of the number. "0.18" does not show 0.1, "21.0" does not show 1.0, and the
// digits after the point in "2.55" do not show 55.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShowsFigureTest,
    testing::Values(FigureRow{"Decimal", "max(Po, 0.101325)·1000", 0.101325, true},
                    FigureRow{"Integer", "max(Po, 0.101325)·1000", 1000.0, true},
                    FigureRow{"TrailingZeroOfAWholeNumber", "Pw ≥ 8.0 MPa", 8.0, true},
                    FigureRow{"FirstDigitsOfALongerNumber", "Pw + 0.18 + 0.2", 0.1, false},
                    FigureRow{"LastDigitsOfALongerNumber", "超压 21.0 %", 1.0, false},
                    FigureRow{"AfterAPoint", "A = 2.55", 55.0, false},
                    FigureRow{"SentenceFullStop", "C1 = 43200.", 43200.0, true},
                    FigureRow{"OtherValue", "Kd = 0.975", 0.65, false},
                    FigureRow{"NoNumber", "Kd", 0.975, false}),
    testing::PrintToStringParamName());

// ---- The texts -------------------------------------------------------------------------

struct TextRow {
    // Must be unique within its suite, since the same test is instantiated for several groups of
    // texts and the row's name tells them apart within a group.
    const char* name;
    // A function and not a finished string, so the text is built inside the row's own test and an
    // exception while building it fails that row alone.
    std::function<std::string()> text;
    // The values come from the named constants and never from literals, so a changed constant
    // changes what is looked for, and a text that still shows the old number fails.
    std::vector<double> constants;
};

class ConstantTextTest : public testing::TestWithParam<TextRow> {};

TEST_P(ConstantTextTest, ShowsTheConstantsItUses)
{
    const TextRow& row = GetParam();
    const std::string text = row.text();
    // The helpers below answer with an empty string when they find no matching line, row or step.
    // Stopping here reports that directly, where a row would otherwise complain about each missing
    // constant.
    ASSERT_FALSE(text.empty());
    // EXPECT lets the loop go on, so one run names all the constants that a text lacks.
    for (const double constant : row.constants)
        EXPECT_TRUE(calc::ShowsFigure(text, constant)) << testing::PrintToString(constant) << " not in: " << text;
}

// Inputs, as typed.
const Edits kVessel = calc_cases::kVessel;
const Edits kGas = calc_cases::kGas;
// Every medium reads Z, T and M (the gas's s), so steam and liquid take the gas's inputs too.
const Edits kSteam = Merge({kGas, {{"Edit14", "1.3"}}});
// The liquid adds its density in Edit17 and an outlet pressure of 0.2 MPa in Edit8, which the gas
// inputs leave out.
const Edits kLiquid = Merge({kGas, {{"Edit8", "0.2"}, {"Edit17", "800"}}});
// The indices stand for an insulated vessel of the first type, no correction factor, full lift,
// and gas.
constexpr Selection kInsulatedGas{0, 0, -1, 0, 0};

// Takes the inputs by value, so the shared constants above stay as they are; the named field is
// replaced, or added when it was not there.
Edits With(Edits edits, const char* name, const char* text)
{
    edits[name] = text;
    return edits;
}

// The formula and substituted numbers of a derivation line.
std::function<std::string()> Line(Selection s, Edits edits, std::string quantity)
{
    // Captures copies, because the returned function runs long after the arguments of this call
    // are gone.
    return [=] {
        auto snapshot = Snapshot(s, edits);
        // The quantity has to match in full and the first such line is taken. A quantity that is
        // renamed in the derivation ends in the empty string and so in the test's ASSERT.
        for (const calc::DerivationLine& line : calc::Derivation(*snapshot))
            if (line.quantity == quantity)
                return line.formula;
        return std::string();
    };
}

// The source and departure of a basis row whose item begins with `item`.
std::function<std::string()> Basis(Selection s, Edits edits, std::string item)
{
    return [=] {
        auto snapshot = Snapshot(s, edits);
        // Here the start of the item is enough, unlike the exact match in Line, so a row's item
        // may go on after the given words. The first match wins.
        for (const calc::BasisRow& row : calc::CaseBasis(*snapshot))
            if (row.item.rfind(item, 0) == 0)
                return row.source + "；" + row.departure;
        return std::string();
    };
}

// Joins all notes of the case, one to a line, so a row does not depend on the position of its note
// among the others.
std::function<std::string()> Notes(Selection s, Edits edits)
{
    return [=] {
        auto snapshot = Snapshot(s, edits);
        std::string all;
        for (const std::string& note : calc::CaseNotes(*snapshot))
            all += note + "\n";
        return all;
    };
}

// CrossCheckTest's gas case in another medium or at another Pz.
calc::CrossCheckInput Api(calc::CrossMedium medium = calc::CrossMedium::Gas, double pz = 1.28)
{
    // Starts from a complete case, so a row states only what it needs to differ in:
    // Api(CrossMedium::Steam, 10.0) is the same vessel with steam at Pz = 10 MPa.
    calc::CrossCheckInput in = calc_cases::GasCase();
    in.medium = medium;
    in.pz = pz;
    return in;
}

// Lets a row alter a case inside the list of values, where no separate statements are possible.
// The change works on the function's own copy.
calc::CrossCheckInput Changed(calc::CrossCheckInput in, const std::function<void(calc::CrossCheckInput&)>& change)
{
    change(in);
    return in;
}

std::function<std::string()> Step(calc::CrossCheckInput in, calc::CrossStepId id)
{
    return [=] {
        // The steps need a named variable, because FindStep returns a pointer that is used after
        // the call.
        const std::vector<calc::CrossStep> steps = calc::CrossCheckSteps(calc::CrossCheck(in));
        const calc::CrossStep* step = calc::FindStep(steps, id);
        // Formula and substituted numbers are both searched. A null pointer means the case has no
        // such step and becomes the empty text that the test rejects.
        return step == nullptr ? std::string() : step->formula + "；" + step->substituted;
    };
}

// Assumptions are picked by position: 0 is the pressure basis, 1 the discharge coefficient, 3 the
// wetted area and 5 the drainage credit. A new one inserted among them shifts these indices, and
// at() throws when the index runs past the end.
std::function<std::string()> Assumption(calc::CrossCheckInput in, std::size_t index, bool credit = false)
{
    return [=] { return calc::CrossCheckAssumptions(calc::CrossCheck(in), credit).at(index); };
}

// The cause is named directly, so its text is produced whether or not the gas case itself would
// give rise to it.
std::function<std::string()> Cause(calc::CrossCause cause)
{
    return [=] { return calc::CrossCauseText(cause, calc::CrossCheck(Api())); };
}

// Fills the inputs for all three media at once, so the choice of medium alone decides which
// formula the product uses.
calc::MethodCapacityInput Capacity(calc::CrossMedium medium)
{
    calc::MethodCapacityInput in;
    in.medium = medium;
    in.w = 1000;
    // This is √(Z·T/M) for the shared gas: √(1 · 293.15 / 29) = √10.1086 = 3.1794.
    in.s = 3.1794;
    // Pd of the shared gas case, the same 1.508 MPa that its inputs lead to.
    in.pd = 1.508;
    in.c = 356.0;
    in.ps = 11.018;
    in.rho = 800;
    in.po = 0.2;
    return in;
}

std::function<std::string()> Product(calc::MethodCapacityInput in)
{
    return [=] {
        // The capacity is computed first and then put into words, so the text is checked on a
        // result that the calculation really produced.
        const calc::MethodCapacity m = calc::MethodCapacityOf(in);
        return calc::MethodProductText(m);
    };
}

// Runs a gas case through the whole selection without a chosen valve, which is the situation in
// which a size is suggested. The back pressure counts as typed, so its text has a value to show.
calc::ValveSelectionResult Selected(double po)
{
    calc::ValveSelectionInput in;
    in.method = calc::MethodCapacityOf(Capacity(calc::CrossMedium::Gas));
    in.w = 1000;
    in.pz = 1.28;
    in.po = po;
    in.poTyped = true;
    in.opening = calc::OpeningType::FullLift;
    return calc::SelectValve(in);
}

using Id = calc::CrossStepId;
using calc::CrossMedium;

// Insulation index 1 is the bare vessel, and only there does the third index matter: factor 0 is
// the wall above ground.
const Selection kBareGas{1, 0, 0, 0, 0};
// Steam and liquid keep the insulated vessel and full lift; only the last index, the medium,
// differs from the gas case.
const Selection kSteamCase{0, 0, -1, 0, 1};
const Selection kLiquidCase{0, 0, -1, 0, 2};

// The inputs steer each row into one branch of the calculation. Pw of 1, 3, 5 and 9 MPa fall into
// the four bands of Pz, whose formulas and limits differ. Steam at 10 MPa needs the correction N
// and at 25 MPa lies above the method's limit. The factor index runs from 0 to 3 through the four
// wall conditions of a bare vessel.
INSTANTIATE_TEST_SUITE_P(
    Derivation, ConstantTextTest,
    testing::Values(
        TextRow{"PzLowBand", Line(kInsulatedGas, Merge({kVessel, kGas}), "计算用整定压力 Pz"),
                {method::kLowMargin, method::kAtmosphereAllowance, method::kBandLow}},
        TextRow{"PzMiddleBand", Line(kInsulatedGas, Merge({kVessel, With(kGas, "Edit9", "3")}), "计算用整定压力 Pz"),
                {method::kMiddleFactor, method::kAtmosphereAllowance, method::kBandLow, method::kBandMiddle}},
        TextRow{"PzHighBand", Line(kInsulatedGas, Merge({kVessel, With(kGas, "Edit9", "5")}), "计算用整定压力 Pz"),
                {method::kHighMargin, method::kAtmosphereAllowance, method::kBandMiddle, method::kBandHigh}},
        TextRow{"PzTopBand", Line(kInsulatedGas, Merge({kVessel, With(kGas, "Edit9", "9")}), "计算用整定压力 Pz"),
                {method::kTopFactor, method::kAtmosphereAllowance, method::kBandHigh}},
        TextRow{"Pd", Line(kInsulatedGas, Merge({kVessel, kGas}), "排放压力 Pd"),
                {method::kDischargeFactor, method::kAtmosphereAllowance}},
        TextRow{"InletTemperature", Line(kInsulatedGas, Merge({kVessel, kGas}), "进口温度 T"), {units::kCelsiusToKelvin}},
        TextRow{"CriticalCoefficient", Line(kInsulatedGas, Merge({kVessel, kGas}), "气体特性系数 C"),
                {method::kCriticalFlowConstant}},
        TextRow{"GasArea", Line(kInsulatedGas, Merge({kVessel, kGas}), "喷嘴面积 A"), {method::kGasConstant}},
        TextRow{"Ps", Line(kSteamCase, Merge({kVessel, kSteam}), "蒸汽排放压力 Ps"),
                {method::kSteamReliefFactor, method::kAtmosphereAllowance}},
        TextRow{"SteamArea", Line(kSteamCase, Merge({kVessel, kSteam}), "喷嘴面积 A"),
                {method::kSteamConstant, method::kSteamBand}},
        TextRow{"SteamCorrection", Line(kSteamCase, Merge({kVessel, With(kSteam, "Edit9", "10")}), "高压蒸汽修正系数 N"),
                {method::kSteamN1, method::kSteamN2, method::kSteamN3, method::kSteamN4}},
        TextRow{"HighSteamArea", Line(kSteamCase, Merge({kVessel, With(kSteam, "Edit9", "10")}), "喷嘴面积 A"),
                {method::kSteamConstant, method::kSteamBand, method::kSteamLimit}},
        TextRow{"SteamAboveLimit", Line(kSteamCase, Merge({kVessel, With(kSteam, "Edit9", "25")}), "喷嘴面积 A"),
                {method::kSteamLimit}},
        TextRow{"LiquidArea", Line(kLiquidCase, Merge({kVessel, kLiquid}), "喷嘴面积 A"), {method::kLiquidConstant}},
        TextRow{"EllipticalHeads", Line({0, 1, -1, 0, 0}, Merge({kVessel, kGas}), "总润湿面积 Ar"),
                {method::kEllipticalHeadAllowance}},
        TextRow{"FactorAboveGround", Line(kBareGas, Merge({kVessel, kGas}), "外壁校正系数 F"), {method::kFactorAboveGround}},
        TextRow{"FactorBelowGround", Line({1, 0, 1, 0, 0}, Merge({kVessel, kGas}), "外壁校正系数 F"),
                {method::kFactorBelowGround}},
        TextRow{"FactorWaterSpray", Line({1, 0, 2, 0, 0}, Merge({kVessel, kGas}), "外壁校正系数 F"),
                {method::kFactorWaterSpray}},
        TextRow{"FactorIntactInsulation", Line({1, 0, 3, 0, 0}, Merge({kVessel, kGas}), "外壁校正系数 F"),
                {method::kInsulatedWallCoefficient, method::kInsulatedWallReference}},
        TextRow{"ReliefInsulated", Line(kInsulatedGas, Merge({kVessel, kGas}), "安全泄放量 W"),
                {method::kAreaExponent, method::kInsulatedReliefCoefficient, method::kFireTemperature}},
        TextRow{"ReliefBare", Line(kBareGas, Merge({kVessel, kGas}), "安全泄放量 W"),
                {method::kBareReliefCoefficient, method::kAreaExponent}}),
    testing::PrintToStringParamName());

// These texts explain the method, so one row can name constants the case does not use: the Pz row
// lists all the bands although Pw = 1 lies in one. Po = 1.0 makes the gas flow subcritical, since
// 1.0/1.508 = 0.66 exceeds the critical ratio 0.528 for k = 1.4. A vessel at t = 700 °C is hotter
// than the method's fire temperature, which turns W negative and brings up its note.
INSTANTIATE_TEST_SUITE_P(
    Sheet, ConstantTextTest,
    testing::Values(
        TextRow{"SetPressureBands", Basis(kInsulatedGas, Merge({kVessel, kGas}), "计算用整定压力 Pz"),
                {method::kBandLow, method::kLowMargin, method::kBandMiddle, method::kMiddleFactor, method::kBandHigh,
                 method::kHighMargin, method::kTopFactor, method::kAtmosphereAllowance}},
        TextRow{"DischargePressure", Basis(kInsulatedGas, Merge({kVessel, kGas}), "排放压力 Pd"),
                {method::kDischargeFactor, method::kAtmosphereAllowance, api::kFireAccumulation, units::kStandardAtmosphere}},
        TextRow{"SteamReliefPressure", Basis(kSteamCase, Merge({kVessel, kSteam}), "蒸汽排放压力 Ps"),
                {method::kSteamReliefFactor, method::kAtmosphereAllowance}},
        TextRow{"SteamAreaBasis", Basis(kSteamCase, Merge({kVessel, With(kSteam, "Edit9", "10")}), "喷嘴面积 A"),
                {method::kSteamConstant, method::kSteamBand, method::kSteamLimit}},
        TextRow{"SteamAreaAboveLimit", Basis(kSteamCase, Merge({kVessel, With(kSteam, "Edit9", "25")}), "喷嘴面积 A"),
                {method::kSteamLimit}},
        TextRow{"GasCriticalBasis", Basis(kInsulatedGas, Merge({kVessel, kGas}), "喷嘴面积 A"), {method::kGasConstant}},
        TextRow{"GasSubcriticalBasis", Basis(kInsulatedGas, Merge({kVessel, With(kGas, "Edit8", "1.0")}), "喷嘴面积 A"),
                {method::kCriticalFlowConstant}},
        TextRow{"LiquidBasis", Basis(kLiquidCase, Merge({kVessel, kLiquid}), "喷嘴面积 A"), {method::kLiquidConstant}},
        TextRow{"InsulatedReliefBasis", Basis(kInsulatedGas, Merge({kVessel, kGas}), "安全泄放量 W"),
                {method::kFireTemperature, method::kAreaExponent, method::kInsulatedReliefCoefficient,
                 units::kWattsToKilojoulesPerHour}},
        TextRow{"EarthCoveredBasis", Basis({1, 0, 1, 0, 0}, Merge({kVessel, kGas}), "安全泄放量 W"),
                {method::kFactorBelowGround, api::kFactorEarthCovered}},
        TextRow{"WaterSprayBasis", Basis({1, 0, 2, 0, 0}, Merge({kVessel, kGas}), "安全泄放量 W"),
                {method::kFactorWaterSpray, api::kFactorWaterSpray}},
        TextRow{"EllipticalBasis", Basis({0, 1, -1, 0, 0}, Merge({kVessel, kGas}), "润湿面积 Ar"),
                {method::kEllipticalHeadAllowance}},
        TextRow{"VerticalBasis", Basis({0, 2, -1, 0, 0}, Merge({kVessel, kGas}), "润湿面积 Ar"), {api::kEllipsoidalHead}},
        TextRow{"SteamAboveLimitNote", Notes(kSteamCase, Merge({kVessel, With(kSteam, "Edit9", "25")})),
                {method::kSteamLimit}},
        TextRow{"NegativeReliefNote", Notes(kInsulatedGas, Merge({With(kVessel, "Edit1", "700"), kGas})),
                {method::kFireTemperature, method::kInsulatedWallReference}},
        TextRow{"EmptyOutletNote", Notes(kInsulatedGas, Merge({kVessel, kGas})), {method::kAtmosphereAllowance}}),
    testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    CrossCheck, ConstantTextTest,
    testing::Values(
        TextRow{"SetPressure", Step(Api(), Id::SetPressure), {method::kAtmosphereAllowance}},
        TextRow{"ReliefPressureOnPset", Step(Api(), Id::ReliefPressure),
                {api::kFireAccumulation, units::kStandardAtmosphere, units::kKiloPascalPerMegaPascal}},
        TextRow{"ReliefPressureOnMawp", Step(Changed(Api(), [](auto& in) { in.mawp = 1.5; }), Id::ReliefPressure),
                {api::kFireAccumulation, units::kStandardAtmosphere, units::kKiloPascalPerMegaPascal}},
        TextRow{"BackPressure", Step(Api(), Id::BackPressure), {units::kStandardAtmosphere, units::kKiloPascalPerMegaPascal}},
        TextRow{"Temperature", Step(Api(), Id::Temperature), {units::kCelsiusToKelvin}},
        TextRow{"CriticalCoefficient", Step(Api(), Id::Coefficient), {api::kCriticalConstant}},
        TextRow{"DischargeCoefficient", Step(Api(), Id::DischargeCoefficient), {api::kKdVapour}},
        TextRow{"SubcriticalArea", Step(Changed(Api(), [](auto& in) { in.po = 0.9; }), Id::Area),
                {api::kSubcriticalConstant}},
        TextRow{"SteamArea", Step(Api(CrossMedium::Steam), Id::Area), {api::kSteamConstant}},
        TextRow{"NapierBelowLimit", Step(Api(CrossMedium::Steam), Id::Coefficient), {api::kNapierLimit}},
        TextRow{"NapierAboveLimit", Step(Api(CrossMedium::Steam, 10.0), Id::Coefficient),
                {api::kKn1, api::kKn2, api::kKn3, api::kKn4}},
        TextRow{"SteamAboveLimit", [] { return calc::CrossCheck(Api(CrossMedium::Steam, 20.0)).reason; },
                {api::kSteamLimit}},
        TextRow{"InsulatedFactor",
                Step(Changed(Api(), [](auto& in) { in.exposure = calc::CrossExposure::InsulatedVessel; }),
                     Id::EnvironmentFactor),
                {api::kInsulationReference, api::kInsulationCoefficient}},
        TextRow{"BareFactor", Step(Api(), Id::EnvironmentFactor), {api::kFactorBare}},
        TextRow{"EarthCoveredFactor",
                Step(Changed(Api(), [](auto& in) { in.exposure = calc::CrossExposure::EarthCovered; }),
                     Id::EnvironmentFactor),
                {api::kFactorEarthCovered}},
        TextRow{"WaterSprayFactor",
                Step(Changed(Api(), [](auto& in) { in.exposure = calc::CrossExposure::WaterSpray; }),
                     Id::EnvironmentFactor),
                {api::kFactorWaterSpray}},
        TextRow{"HeatConstant", Step(Api(), Id::HeatConstant), {api::kHeatNoCredit}},
        TextRow{"HeatConstantWithCredit",
                Step(Changed(Api(), [](auto& in) { in.drainageCredit = true; }), Id::HeatConstant),
                {api::kHeatWithCredit}},
        TextRow{"VerticalWettedArea",
                Step(Changed(Api(),
                             [](auto& in) {
                                 // The gas case gives its area directly in ar. The wetted-area
                                 // step for a vertical vessel needs the dimensions as well, here
                                 // the same Do = 2 m and h = 5 m as the shared vessel.
                                 in.vessel = calc::CrossVessel::Vertical;
                                 in.outerDiameter = 2;
                                 in.level = 5;
                             }),
                     Id::WettedArea),
                {api::kEllipsoidalHead}},
        TextRow{"HeatInput", Step(Api(), Id::HeatInput), {api::kHeatExponent}},
        TextRow{"ReliefRate", Step(Api(), Id::ReliefRate), {units::kWattsToKilojoulesPerHour}},
        TextRow{"LiquidFlow", Step(Api(CrossMedium::Liquid), Id::LiquidFlow),
                {units::kLitresPerCubicMetre, units::kMinutesPerHour}},
        TextRow{"LiquidArea", Step(Api(CrossMedium::Liquid), Id::LiquidArea),
                {api::kLiquidConstant, api::kKdLiquid, api::kWaterDensity, api::kFireAccumulation,
                 units::kStandardAtmosphere, units::kKiloPascalPerMegaPascal}},
        TextRow{"PressureAssumption", Assumption(Api(), 0),
                {method::kAtmosphereAllowance, api::kFireAccumulation, units::kStandardAtmosphere}},
        TextRow{"PressureAssumptionOnMawp", Assumption(Changed(Api(), [](auto& in) { in.mawp = 1.5; }), 0),
                {method::kAtmosphereAllowance, api::kFireAccumulation, units::kStandardAtmosphere}},
        TextRow{"KdAssumption", Assumption(Api(), 1), {api::kKdVapour}},
        TextRow{"WettedAreaAssumption", Assumption(Api(), 3), {api::kEllipsoidalHead}},
        TextRow{"CreditAssumption", Assumption(Api(), 5, true), {api::kHeatWithCredit}},
        TextRow{"NoCreditAssumption", Assumption(Api(), 5), {api::kHeatNoCredit}},
        TextRow{"IntactInsulationCause", Cause(calc::CrossCause::IntactInsulationUnits),
                {units::kWattsToKilojoulesPerHour}},
        TextRow{"WaterSprayCause", Cause(calc::CrossCause::WaterSprayCredit),
                {method::kFactorWaterSpray, api::kFactorWaterSpray}},
        TextRow{"AtmosphereTwiceCause", Cause(calc::CrossCause::AtmosphereTwice), {method::kAtmosphereAllowance}},
        TextRow{"VerticalHeadCause", Cause(calc::CrossCause::VerticalBottomHead), {api::kEllipsoidalHead}}),
    testing::PrintToStringParamName());

// The method's product is checked per medium, each with its own constant, and the suggestion
// twice, because a size that fits and a demand beyond the largest one are worded differently and
// both must show the assumed Kd.
INSTANTIATE_TEST_SUITE_P(
    ValveSelection, ConstantTextTest,
    testing::Values(
        TextRow{"GasProduct", Product(Capacity(CrossMedium::Gas)), {method::kGasConstant}},
        TextRow{"SteamProduct", Product(Capacity(CrossMedium::Steam)), {method::kSteamConstant}},
        TextRow{"LiquidProduct", Product(Capacity(CrossMedium::Liquid)), {method::kLiquidConstant}},
        TextRow{"SteamAboveLimit",
                [] {
                    // Raising Ps to 25 after the shared inputs are set puts the steam above the
                    // limit; the result then explains itself in its reason, and that is the text
                    // to check.
                    calc::MethodCapacityInput in = Capacity(CrossMedium::Steam);
                    in.ps = 25;
                    return calc::MethodCapacityOf(in).reason;
                },
                {method::kSteamLimit}},
        TextRow{"Suggestion", [] { return calc::SuggestionText(Selected(0.2)); }, {calc::kSuggestionKd}},
        TextRow{"AboveT",
                [] {
                    calc::ValveSelectionInput in;
                    in.method = calc::MethodCapacityOf(Capacity(CrossMedium::Gas));
                    // Overrides the computed product with one far beyond what the T orifice, the
                    // largest in API 526, can offer, so the suggestion has to take its above-T
                    // wording.
                    in.method.p = 1e9;
                    in.opening = calc::OpeningType::FullLift;
                    return calc::SuggestionText(calc::SelectValve(in));
                },
                {calc::kSuggestionKd}},
        TextRow{"BackPressure", [] { return calc::BackPressureText(Selected(0.2)); },
                {units::kStandardAtmosphere, method::kAtmosphereAllowance}}),
    testing::PrintToStringParamName());

// The suggestion's Kd is API's for vapour, with API 526's effective areas.
static_assert(calc::kSuggestionKd == api::kKdVapour);

}  // namespace
