// Readers, wetted area, correction factor and both relief rates against worked numbers
// (tests/calc/reference_values.py), with their read orders and their faults.
#include <gtest/gtest.h>


#include <functional>
#include <string>
#include <vector>

#include "calc/Saftvalve.h"
#include "runtime/Errors.h"
#include "runtime/NumberText.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/NamedRows.h"

namespace {

using testing_support::PrintTo;

using calc_cases::Edits;
using calc_cases::kVessel;
using calc_cases::Load;
using calc_cases::Merge;
using calc_cases::Selection;
using calc_cases::TextOrMessage;
using testing_support::FakeForm;
using Reads = std::vector<std::string>;

// Runs the edit readers and the four computing operations against a fake form and compares exact
// results, failure messages and the order in which edits are read. The objects under test are
// never handed the form, so it has to be created and filled before a reader is called. The form
// logs the reads, and a test compares that log after the operation has run. The reader tests call
// single readers directly, while the operation tests run from a table in which a number and a
// fault are both expected as text.
TEST(Readers, ReadEachTheirOwnEdit)
{
    FakeForm form;
    // Each edit holds its own number, so a reader that took the wrong edit would return the wrong
    // value and show which one it took. Edit8 is left out because no reader here is expected to
    // use it.
    form.Text("Edit1", "1").Text("Edit2", "2").Text("Edit3", "3").Text("Edit4", "4");
    form.Text("Edit5", "5").Text("Edit6", "6").Text("Edit7", "7");
    form.Text("Edit9", "9").Text("Edit10", "10").Text("Edit11", "11").Text("Edit12", "12");
    form.Text("Edit13", "13").Text("Edit14", "14");
    Aear0 a;
    EXPECT_EQ(a.DischargeTemp(), 1);
    EXPECT_EQ(a.InsulationConductivity(), 2);
    EXPECT_EQ(a.InsulationThickness(), 3);
    EXPECT_EQ(a.LatentHeat(), 4);
    EXPECT_EQ(a.OuterDiameter(), 5);
    EXPECT_EQ(a.TotalLength(), 6);
    EXPECT_EQ(a.MaxLiquidLevel(), 7);
    EXPECT_EQ(a.MaxOperatingPressure(), 9);
    EXPECT_EQ(a.FlowCoefficient(), 10);
    EXPECT_EQ(a.MolecularWeight(), 11);
    EXPECT_EQ(a.Compressibility(), 12);
    // This reader does not return the number as typed: 13 becomes 13 + 273.15 = 286.15, compared
    // exactly.
    EXPECT_EQ(a.InletTemperature(), 13 + 273.15);
    EXPECT_EQ(a.AdiabaticExponent(), 14);
}

TEST(Readers, InletTemperatureIsTypedInCelsiusAndReturnedInKelvin)
{
    FakeForm form;
    form.Text("Edit13", "20");
    EXPECT_EQ(Aear0().InletTemperature(), 20 + 273.15);
    // The typed -273.15 is held in extended precision, closer than the double 273.15 it is
    // added to, so the sum is the small difference of the two roundings, not zero: −3276 × 2^-57.
    form.Text("Edit13", "-273.15");
    // The value is about -2.27e-14. Converting the text to a double before adding the offset would
    // give exactly zero, so this pins the order of conversion and addition.
    EXPECT_EQ(Aear0().InletTemperature(), -0x1.998p-46);
    EXPECT_NE(Aear0().InletTemperature(), 0.0);
}

// One object is asked twice with the text changed in between, so a value kept from the first call
// would show up as 400 again.
TEST(Readers, ReadAgainAtEveryCallWithoutCaching)
{
    FakeForm form;
    form.Text("Edit4", "400");
    Saftvalve s;
    EXPECT_EQ(s.LatentHeat(), 400);
    form.Text("Edit4", "500");
    EXPECT_EQ(s.LatentHeat(), 500);
    // Two entries prove that the second call went back to the form.
    EXPECT_EQ(form.reads, (Reads{"Edit4", "Edit4"}));
}

// Both texts are valid numbers in extended precision, so the outcome is decided on narrowing to
// double: 1e400 is above the largest double, about 1.8e308, and throws, while 1e-400 is below the
// smallest one and quietly becomes zero.
TEST(Readers, ValueBeyondDoubleOverflowsAndTinyValueIsZero)
{
    FakeForm form;
    form.Text("Edit5", "1e400").Text("Edit6", "1e-400");
    EXPECT_THROW(Saftvalve().OuterDiameter(), rt::EOverflow);
    EXPECT_EQ(Saftvalve().TotalLength(), 0.0);
}

TEST(Readers, EmptyTextFailsWithItsMessage)
{
    FakeForm form;
    try {
        Saftvalve().LatentHeat();
        // Reached only if the reader returned normally; without it a missing exception would let
        // the test pass.
        FAIL();
    } catch (const rt::EConvertError& e) {
        EXPECT_EQ(e.Message(), "'' is not a valid floating point value");
    }
}

// One computing operation of Saftvalve on a loaded form.
struct OperationCase {
    const char* name;
    Selection selection;
    Edits edits;
    std::function<double(Saftvalve&)> op;
    // Results are compared as text with four decimals, so 3.885252e-3 is expected as 0.0039.
    std::string text;  // expected result text, or the expected failure message
    // On a fault the list ends with the last edit read before it, which shows how far the
    // operation got.
    Reads reads;       // edits read, in order
};

class SaftvalveOperations : public ::testing::TestWithParam<OperationCase> {};

// Loads the row's form, runs the operation once and checks first the outcome, then the log. The
// order matters because the log is filled by the operation itself.
TEST_P(SaftvalveOperations, GiveTheWorkedResultAfterTheDescribedReads)
{
    const OperationCase& c = GetParam();
    FakeForm form;
    Load(form, c.selection, c.edits);
    Saftvalve s;
    // A thrown fault becomes its message here, so rows for numbers and rows for failures share one
    // comparison.
    EXPECT_EQ(TextOrMessage([&] { return c.op(s); }), c.text);
    EXPECT_EQ(form.reads, c.reads);
}

// The operations take a Saftvalve argument as well as being called on one; these wrappers pass the
// same object for both and give all four a single signature for the table.
const auto kWetted = [](Saftvalve& s) { return s.WettedArea(s); };
const auto kFactor = [](Saftvalve& s) { return s.CorrectionFactor(s); };
const auto kInsulated = [](Saftvalve& s) { return s.ReliefRateInsulated(s); };
const auto kBare = [](Saftvalve& s) { return s.ReliefRateBare(s); };

// Leaves the other three combo boxes at -1, unselected, since the operations are called directly
// and need no choice of insulation, opening or medium.
Selection Vessel(int vessel, int factor = -1) { return Selection{-1, vessel, factor, -1, -1}; }

// The wetted area's two edits come first, then the operation's own four. With no vessel chosen the
// first two drop out, as the no-vessel rows show.
const Reads kInsulatedReads{"Edit5", "Edit6", "Edit1", "Edit2", "Edit3", "Edit4"};
const Reads kBareReads{"Edit5", "Edit6", "Edit4"};

// A nonzero number over zero is reported as division by zero, but zero over zero as an invalid
// operation; hence the rows with no vessel, no factor or a temperature at the reference. Signs are
// kept: at 700 the difference 650 − 700 = −50 replaces 550, and 443.2369 × (−50/550) = −40.2943.
// In the overflow row 1e-320 is still a nonzero double, so about 7.6e6 / 1e-320 goes past the
// largest double instead of dividing by zero.
INSTANTIATE_TEST_SUITE_P(
    WorkedNumbers, SaftvalveOperations,
    ::testing::Values(
        // Ar = 20π, 21.2π, 10π with π = 3.141592654.
        OperationCase{"WettedHemisphericalHeads", Vessel(0), kVessel, kWetted, "62.8319", {"Edit5", "Edit6"}},
        OperationCase{"WettedEllipticalHeads", Vessel(1), kVessel, kWetted, "66.6018", {"Edit5", "Edit6", "Edit5"}},
        OperationCase{"WettedVertical", Vessel(2), kVessel, kWetted, "31.4159", {"Edit5", "Edit7"}},
        OperationCase{"WettedNoVesselReadsNothing", Vessel(-1), kVessel, kWetted, "0.0000", {}},
        OperationCase{"WettedNegativeDiameter", Vessel(0), Merge({kVessel, {{"Edit5", "-2"}}}), kWetted,
                      "-62.8319", {"Edit5", "Edit6"}},
        OperationCase{"FactorAboveGround", Vessel(0, 0), kVessel, kFactor, "1.0000", {}},
        OperationCase{"FactorBelowGround", Vessel(0, 1), kVessel, kFactor, "0.3000", {}},
        OperationCase{"FactorWaterSpray", Vessel(0, 2), kVessel, kFactor, "0.6000", {}},
        // 4.2e-6 × 0.046 × (904.4 − 100) / 0.04 = 3.885252e-3
        OperationCase{"FactorIntactInsulation", Vessel(0, 3), kVessel, kFactor, "0.0039", {"Edit2", "Edit1", "Edit3"}},
        OperationCase{"FactorNoneChosen", Vessel(0, -1), kVessel, kFactor, "0.0000", {}},
        OperationCase{"FactorInsulationZeroThickness", Vessel(0, 3), Merge({kVessel, {{"Edit3", "0"}}}), kFactor,
                      "Floating point division by zero", {"Edit2", "Edit1", "Edit3"}},
        OperationCase{"FactorInsulationAtReferenceOverZero", Vessel(0, 3),
                      Merge({kVessel, {{"Edit1", "904.4"}, {"Edit3", "0"}}}), kFactor,
                      "Invalid floating point operation", {"Edit2", "Edit1", "Edit3"}},
        // W = 9.4 × 550 × 0.046 / 16 × (20π)^0.82, about 443 kg/h.
        OperationCase{"InsulatedWorked", Vessel(0), kVessel, kInsulated, "443.2369", kInsulatedReads},
        OperationCase{"InsulatedAboveFireTemperatureIsNegative", Vessel(0), Merge({kVessel, {{"Edit1", "700"}}}),
                      kInsulated, "-40.2943", kInsulatedReads},
        OperationCase{"InsulatedNoVesselIsZero", Vessel(-1), kVessel, kInsulated, "0.0000",
                      {"Edit1", "Edit2", "Edit3", "Edit4"}},
        OperationCase{"InsulatedNoVesselZeroThicknessIsInvalid", Vessel(-1), Merge({kVessel, {{"Edit3", "0"}}}),
                      kInsulated, "Invalid floating point operation", {"Edit1", "Edit2", "Edit3", "Edit4"}},
        OperationCase{"InsulatedZeroLatentHeat", Vessel(0), Merge({kVessel, {{"Edit4", "0"}}}), kInsulated,
                      "Floating point division by zero", kInsulatedReads},
        OperationCase{"InsulatedAtFireTemperatureOverZero", Vessel(0),
                      Merge({kVessel, {{"Edit1", "650"}, {"Edit4", "0"}}}), kInsulated,
                      "Invalid floating point operation", kInsulatedReads},
        OperationCase{"InsulatedEmptyLatentHeatAfterOthers", Vessel(0), Merge({kVessel, {{"Edit4", ""}}}), kInsulated,
                      "'' is not a valid floating point value", kInsulatedReads},
        OperationCase{"InsulatedFirstBadTextWins", Vessel(0), Merge({kVessel, {{"Edit2", "x"}, {"Edit4", "y"}}}),
                      kInsulated, "'x' is not a valid floating point value", {"Edit5", "Edit6", "Edit1", "Edit2"}},
        OperationCase{"InsulatedVesselInputsReadFirst", Vessel(0), Merge({kVessel, {{"Edit6", "L"}, {"Edit1", "t"}}}),
                      kInsulated, "'L' is not a valid floating point value", {"Edit5", "Edit6"}},
        // W = 255000 × F × (20π)^0.82 / 400.
        OperationCase{"BareAboveGround", Vessel(0, 0), kVessel, kBare, "19010.2436", kBareReads},
        OperationCase{"BareIntactInsulation", Vessel(0, 3), kVessel, kBare, "73.8596",
                      {"Edit2", "Edit1", "Edit3", "Edit5", "Edit6", "Edit4"}},
        OperationCase{"BareNoVesselIsZero", Vessel(-1, 0), kVessel, kBare, "0.0000", {"Edit4"}},
        OperationCase{"BareZeroLatentHeat", Vessel(0, 0), Merge({kVessel, {{"Edit4", "0"}}}), kBare,
                      "Floating point division by zero", kBareReads},
        OperationCase{"BareNoFactorZeroLatentHeat", Vessel(0, -1), Merge({kVessel, {{"Edit4", "0"}}}), kBare,
                      "Invalid floating point operation", kBareReads},
        OperationCase{"BareAboveReferenceTemperatureIsNegative", Vessel(0, 3), Merge({kVessel, {{"Edit1", "1000"}}}),
                      kBare, "-8.7779", {"Edit2", "Edit1", "Edit3", "Edit5", "Edit6", "Edit4"}},
        OperationCase{"BareOverflow", Vessel(0, 0), Merge({kVessel, {{"Edit4", "1e-320"}}}), kBare,
                      "Floating point overflow", kBareReads}),
    [](const ::testing::TestParamInfo<OperationCase>& info) { return std::string(info.param.name); });

}  // namespace
