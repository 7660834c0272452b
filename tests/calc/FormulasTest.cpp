// The method's formulas, written once (calc/Formulas.h): each shows the constants the calculation
// uses, defines its own symbol, and is the text the sheet's derivation substitutes into; the field
// tips and the basis quote the same texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/Constants.h"
#include "calc/CrossCheck.h"
#include "calc/CrossCheckText.h"
#include "calc/Derivation.h"
#include "calc/Formulas.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/NamedRows.h"

namespace {

using calc_cases::Edits;
using calc_cases::Merge;
using calc_cases::Selection;
using calc_cases::Snapshot;
using testing_support::PrintTo;
namespace f = calc::formula;
namespace method = calc::method;

// Each row ties one formula object to the constants its text must show and to a form state whose
// derivation uses it. The parameterised test checks the text by itself first, then runs the
// derivation on a snapshot of that state and looks for the text at the start of a line. A second
// test walks the formula table and fails for an entry with no row, so the table and the rows have
// to grow together. The last test handles the cross-check's pressure formula, which has no row,
// through the cross-check's assumptions instead.
struct FormulaRow {
    const char* name;
    const calc::Formula* formula;
    std::vector<double> constants;  // as calc/Constants.h has them
    Selection selection;            // a case whose derivation has the formula
    Edits edits;
};

class Formulas : public testing::TestWithParam<FormulaRow> {};

// The text is tested in two ways: on its own for its constants, symbol and source, and then as the
// opening of a derivation line. A reworded formula thus fails here if the derivation keeps a
// separate copy of the old wording.
TEST_P(Formulas, ShowsItsConstantsDefinesItsSymbolAndIsTheDerivationsText)
{
    const FormulaRow& row = GetParam();
    const std::string text(row.formula->text);
    // A row with an empty list makes no check here, which suits formulas that contain no named
    // constant.
    for (const double constant : row.constants)
        EXPECT_TRUE(calc::ShowsFigure(text, constant)) << testing::PrintToString(constant) << " not in: " << text;
    // rfind with position 0 can match only at the very start, so this is a prefix test: the text
    // has to open with its own symbol and an equals sign.
    EXPECT_EQ(text.rfind(std::string(row.formula->symbol) + " = ", 0), 0U) << text;
    EXPECT_FALSE(row.formula->source.empty());

    auto snapshot = Snapshot(row.selection, row.edits);
    std::vector<std::string> formulas;
    // The lines are collected before the search so that a failure can print the whole derivation.
    for (const calc::DerivationLine& line : calc::Derivation(*snapshot))
        formulas.push_back(line.formula);
    // The trailing equals sign makes the match end where the substituted numbers begin, so a
    // longer formula that merely starts with the same text does not count.
    const std::string substituted = text + " = ";
    EXPECT_TRUE(std::any_of(formulas.begin(), formulas.end(),
                            [&](const std::string& line) { return line.rfind(substituted, 0) == 0; }))
        << text << " begins no line of:\n" << testing::PrintToString(formulas);
}

// kRows below copies this and calls With while it is being initialised, so kBase has to stay
// defined above it; objects in one source file are initialised from top to bottom.
const Edits kBase = Merge({calc_cases::kVessel, calc_cases::kGas});
// The single edit is merged last so that it takes the place of the base value with the same name.
Edits With(const char* name, const char* text) { return Merge({kBase, {{name, text}}}); }
constexpr Selection kInsulatedGas{0, 0, -1, 0, 0};
constexpr Selection kSteam{0, 0, -1, 0, 1};

// Raising Edit9 from its base value to 3, 5 and 9 takes the Pz rows through their four formulas.
// The bare-wall coefficient is looked for divided by 1e5, so 255000 has to appear as the figure
// 2.55.
const std::vector<FormulaRow> kRows{
        FormulaRow{"ArHemispherical", &f::kArHemispherical, {}, kInsulatedGas, kBase},
        FormulaRow{"ArElliptical", &f::kArElliptical, {method::kEllipticalHeadAllowance}, {0, 1, -1, 0, 0}, kBase},
        FormulaRow{"ArVertical", &f::kArVertical, {}, {0, 2, -1, 0, 0}, kBase},
        FormulaRow{"FIntactInsulation", &f::kFIntactInsulation, {method::kInsulatedWallReference}, {1, 0, 3, 0, 0}, kBase},
        FormulaRow{"WInsulated", &f::kWInsulated,
                   {method::kAreaExponent, method::kInsulatedReliefCoefficient, method::kFireTemperature},
                   kInsulatedGas, kBase},
        FormulaRow{"WBare", &f::kWBare, {method::kAreaExponent, method::kBareReliefCoefficient / 1e5}, {1, 0, 0, 0, 0}, kBase},
        FormulaRow{"PzLow", &f::kPzLow, {method::kLowMargin, method::kAtmosphereAllowance}, kInsulatedGas, kBase},
        FormulaRow{"PzMiddle", &f::kPzMiddle, {method::kMiddleFactor, method::kAtmosphereAllowance}, kInsulatedGas,
                   With("Edit9", "3")},
        FormulaRow{"PzHigh", &f::kPzHigh, {method::kHighMargin, method::kAtmosphereAllowance}, kInsulatedGas,
                   With("Edit9", "5")},
        FormulaRow{"PzTop", &f::kPzTop, {method::kTopFactor, method::kAtmosphereAllowance}, kInsulatedGas,
                   With("Edit9", "9")},
        FormulaRow{"Pd", &f::kPd, {method::kDischargeFactor, method::kAtmosphereAllowance}, kInsulatedGas, kBase},
        FormulaRow{"Ps", &f::kPs, {method::kSteamReliefFactor, method::kAtmosphereAllowance}, kSteam, kBase},
        FormulaRow{"S", &f::kS, {method::kSquareRoot}, kInsulatedGas, kBase},
        FormulaRow{"R", &f::kR, {}, kInsulatedGas, kBase},
        FormulaRow{"Rc", &f::kRc, {}, kInsulatedGas, kBase},
        FormulaRow{"C", &f::kC, {method::kCriticalFlowConstant, method::kSquareRoot}, kInsulatedGas, kBase},
        // Po 1.0 against Pd 1.508: r = 0.66 above rc = 0.53, sub-critical.
        FormulaRow{"Ksub", &f::kKsub, {method::kSquareRoot}, kInsulatedGas, With("Edit8", "1.0")},
        FormulaRow{"AGasSubcritical", &f::kAGasSubcritical, {method::kGasConstant}, kInsulatedGas, With("Edit8", "1.0")},
        FormulaRow{"AGasCritical", &f::kAGasCritical, {method::kGasConstant}, kInsulatedGas, kBase},
        FormulaRow{"ASteam", &f::kASteam, {method::kSteamConstant}, kSteam, kBase},
        // Pw 10: Pz = 10.6, Ps = 11.018 MPa, above the 10 MPa of N.
        FormulaRow{"N", &f::kN, {method::kSteamN1, method::kSteamN2, method::kSteamN3, method::kSteamN4}, kSteam,
                   With("Edit9", "10")},
        FormulaRow{"ASteamHigh", &f::kASteamHigh, {method::kSteamConstant}, kSteam, With("Edit9", "10")},
        FormulaRow{"ALiquid", &f::kALiquid, {method::kLiquidConstant, method::kSquareRoot}, {0, 0, -1, 0, 2},
                   Merge({kBase, {{"Edit8", "0.2"}, {"Edit17", "800"}}})},
        FormulaRow{"DFullLift", &f::kDFullLift, {method::kAreaToDiameter, method::kSquareRoot}, kInsulatedGas, kBase},
        FormulaRow{"DFlat", &f::kDFlat, {}, {0, 0, -1, 1, 0}, With("Edit16", "2")},
        FormulaRow{"DConical", &f::kDConical, {}, {0, 0, -1, 2, 0},
                   Merge({kBase, {{"Edit15", "0.7854"}, {"Edit16", "2"}}})}};

// The test names come from the printed rows, and GoogleTest needs them unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryFormula, Formulas, testing::ValuesIn(kRows), testing::PrintToStringParamName());

// Every formula of the table has its row above (a formula added without one fails here).
TEST(FormulaTable, EveryFormulaHasItsRow)
{
    // Formulas are matched by address, not by text, so a row has to point at the table's own
    // object; a copy with equal text would not count.
    for (const calc::Formula* formula : f::kAll)
        EXPECT_TRUE(std::any_of(kRows.begin(), kRows.end(), [&](const FormulaRow& row) { return row.formula == formula; }))
            << formula->text;
}

// The cross-check's P1 shows API's accumulation and the standard atmosphere, and its assumptions
// quote it when the case gives a design pressure.
TEST(ApiFormula, FireReliefPressureShowsItsConstantsAndIsQuoted)
{
    const std::string text(f::kApiFireP1.text);
    EXPECT_TRUE(calc::ShowsFigure(text, calc::api::kFireAccumulation)) << text;
    EXPECT_TRUE(calc::ShowsFigure(text, calc::units::kStandardAtmosphere)) << text;
    calc::CrossCheckInput in = calc_cases::GasCase();
    in.mawp = 1.5;
    const std::vector<std::string> assumptions = calc::CrossCheckAssumptions(calc::CrossCheck(in), false);
    // Stops the test on an empty list, because front() on an empty vector is undefined.
    ASSERT_FALSE(assumptions.empty());
    // The unit for absolute pressure must follow the formula directly, and it is the first
    // assumption that has to carry the quotation.
    EXPECT_NE(assumptions.front().find(text + " MPa（绝压）"), std::string::npos) << assumptions.front();
}

}  // namespace
