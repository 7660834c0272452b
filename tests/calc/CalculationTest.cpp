// The calculate command end to end through the fake form: the four result texts per medium
// and opening type, which failure wins, what stays on screen after one, and the math errors.
#include <gtest/gtest.h>


#include <algorithm>
#include <string>
#include <vector>

#include "calc/Calculation.h"
#include "calc/FormBinding.h"
#include "runtime/Errors.h"
#include "runtime/FloatEnv.h"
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
using testing_support::FakeForm;
using testing_support::MathErrorRecorder;
using Results = std::vector<std::string>;  // StaticText1..4, "<unset>" when never written

// Result answers "<unset>" for a text the command never wrote, so a test can tell an untouched box
// from one that shows "0.0000".
Results ResultsOf(const FakeForm& form)
{
    return {form.Result("StaticText1"), form.Result("StaticText2"), form.Result("StaticText3"),
            form.Result("StaticText4")};
}

// Runs the command; returns the failure message, or "" when it completed.
std::string Calculate()
{
    // Just rt::Exception is turned into a message; an exception of another type leaves the helper
    // and fails the test that called it.
    try {
        calc::RunCalculation();
    } catch (const rt::Exception& e) {
        return e.Message();
    }
    return "";
}

// One run of the command. The selection lists the indices for insulation, vessel, correction
// factor, opening and medium, with −1 for nothing chosen, so {0, 0, -1, 1, 0} is an insulated
// vessel with opening type 1 and medium 0, the gas. Fields that a row's edits leave out are never
// set on the form.
struct CommandCase {
    const char* name;
    Selection selection;
    Edits edits;
    Results results;
};

class CalculateCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CalculateCommand, ShowsTheFourWorkedResults)
{
    const CommandCase& c = GetParam();
    FakeForm form;
    Load(form, c.selection, c.edits);
    EXPECT_EQ(Calculate(), "");
    // The results are in box order: relief rate W, wetted area Ar, nozzle area A, diameter d. For
    // the shared vessel Ar = π·2·10 = 62.8319.
    EXPECT_EQ(ResultsOf(form), c.results);
    // A second click with unchanged inputs shows the same texts.
    form.results.clear();
    // The texts were cleared before this click, so equal results can only come from a second
    // complete write and not from what the first click left.
    EXPECT_EQ(Calculate(), "");
    EXPECT_EQ(ResultsOf(form), c.results);
}

// Expected texts from tests/calc/reference_values.py (cases of the same names).
INSTANTIATE_TEST_SUITE_P(
    EveryMediumAndOpening, CalculateCommand,
    ::testing::Values(
        CommandCase{"GasCriticalFullLift", {0, 0, -1, 0, 0}, Merge({kVessel, kGas}),
                    {"443.2369", "62.8319", "53.1373", "8.2254"}},
        CommandCase{"GasSubcriticalFlatSeat", {0, 0, -1, 1, 0},
                    Merge({kVessel, kGas, {{"Edit8", "1.0"}, {"Edit16", "2"}}}),
                    {"443.2369", "62.8319", "80.9329", "12.8809"}},
        CommandCase{"GasBareConicalSeat", {1, 1, 2, 2, 0},
                    Merge({kVessel, kGas, {{"Edit15", "0.5"}, {"Edit16", "2"}}}),
                    {"11964.3674", "66.6018", "1434.3438", "476.1593"}},
        CommandCase{"SteamLowPressure", {0, 2, -1, 0, 1}, Merge({kVessel, kGas, {{"Edit8", "7"}}}),
                    {"251.0680", "31.4159", "24.0827", "5.5374"}},
        CommandCase{"SteamHighPressure", {1, 0, 3, 0, 1}, Merge({kVessel, kGas, {{"Edit9", "10.0"}}}),
                    {"73.8596", "62.8319", "1.0972", "1.1819"}},
        CommandCase{"LiquidWithOutlet", {1, 0, 0, 0, 2}, Merge({kVessel, kGas, {{"Edit8", "0.5"}, {"Edit17", "1000"}}}),
                    {"19010.2436", "62.8319", "180.6233", "15.1650"}},
        CommandCase{"LiquidNoOutlet", {0, 0, -1, 0, 2}, Merge({kVessel, kGas, {{"Edit17", "1000"}}}),
                    {"443.2369", "62.8319", "3.4431", "2.0938"}},
        CommandCase{"NoInsulationTypeKeepsReliefRateField", {-1, 0, -1, 0, 0}, Merge({kVessel, kGas}),
                    {"<unset>", "62.8319", "0.0000", "0.0000"}},
        CommandCase{"NoMediumGivesZeroAreaAndDiameter", {0, 0, -1, 0, -1}, Merge({kVessel, kGas}),
                    {"443.2369", "62.8319", "0.0000", "0.0000"}}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// With no insulation type W is left unwritten, and with no vessel type Ar is written as zero. The
// run then goes on to the nozzle area, whose first read is Z in Edit12, and ends there before A
// and d are written.
TEST(CalculateCommandFailure, NothingSelectedFailsOnCompressibilityAfterTheWettedArea)
{
    FakeForm form;
    Load(form, {}, {{"Edit2", "0.046"}, {"Edit3", "0.04"}});
    EXPECT_EQ(Calculate(), "'' is not a valid floating point value");
    EXPECT_EQ(ResultsOf(form), (Results{"<unset>", "0.0000", "<unset>", "<unset>"}));
    // The message quotes the text but does not name its field, so the log of reads is what ties
    // the failure to Edit12.
    EXPECT_EQ(form.reads.back(), "Edit12");
}

// Only the latent heat q changes between the two clicks. W needs it, so the second click ends
// before A and d, and the texts of the first click must all still be there.
TEST(CalculateCommandFailure, EarlierResultsStayAndNothingIsCleared)
{
    FakeForm form;
    Load(form, {0, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    ASSERT_EQ(Calculate(), "");
    // Taken from the form after the good click, so the later comparison is with what was really
    // shown and does not depend on worked values.
    const Results before = ResultsOf(form);
    form.Text("Edit4", "");
    EXPECT_EQ(Calculate(), "'' is not a valid floating point value");
    EXPECT_EQ(ResultsOf(form), before);
}

// K = 0 is a valid number and passes conversion; it fails as a divisor in the gas area, after W
// and Ar have been shown. The screen then holds two new and two old texts.
TEST(CalculateCommandFailure, ResultsWrittenBeforeTheFaultKeepTheirNewText)
{
    FakeForm form;
    Load(form, {0, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    ASSERT_EQ(Calculate(), "");
    form.Text("Edit6", "20").Text("Edit10", "0");  // new Ar and W, then K = 0 in the gas area
    EXPECT_EQ(Calculate(), "Floating point division by zero");
    // Doubling L from 10 to 20 doubles Ar from 62.8319 to 125.6637. W grows with Ar^0.82, so by
    // 2^0.82 = 1.7654, from 443.2369 to 782.4930. A and d are still those of the first click.
    EXPECT_EQ(ResultsOf(form), (Results{"782.4930", "125.6637", "53.1373", "8.2254"}));
}

// The faulty fields of one row and the message expected from them. Rows with two unreadable fields
// give them different texts, and the message quotes the text, so it shows which field was reached
// first. The order in which a row lists its fields has no effect, because Edits is a map sorted by
// name.
struct FirstFailureCase {
    const char* name;
    Edits bad;
    std::string message;
};

class WhichMessageWins : public ::testing::TestWithParam<FirstFailureCase> {};

TEST_P(WhichMessageWins, FirstFailingReadInEvaluationOrder)
{
    FakeForm form;
    // Opening 2 is the conical seat and medium 2 the liquid, and Edit15 to Edit17 are filled for
    // them, so the faults come from the row alone. The row's fields are merged last because a
    // later part replaces an earlier one of the same name.
    Load(form, {0, 0, -1, 2, 2}, Merge({kVessel, kGas, {{"Edit15", "0.5"}, {"Edit16", "2"}, {"Edit17", "1000"}},
                                        GetParam().bad}));
    EXPECT_EQ(Calculate(), GetParam().message);
    // The failure leaves the command as an exception, so this checks that the floating-point
    // environment is put back on that path too.
    EXPECT_TRUE(rt::FloatingPointEnvironmentIsInitial());
}

// The last rows mark the limits of reading a number. Spaces around " 1 " are accepted, so that row
// runs on to k = 1, which divides by zero before the bad density is read; a leading tab is
// refused. 1e400 is a number but too large for a double and reports overflow, while 1e5000 is
// already refused as text.
INSTANTIATE_TEST_SUITE_P(
    SeveralBadFields, WhichMessageWins,
    ::testing::Values(
        // Insulated W reads Do, L, t, λ, δ, q.
        FirstFailureCase{"DiameterBeforeLatentHeat", {{"Edit5", "d"}, {"Edit4", "q"}},
                         "'d' is not a valid floating point value"},
        FirstFailureCase{"TemperatureBeforeConductivity", {{"Edit2", "λ"}, {"Edit1", "t"}},
                         "'t' is not a valid floating point value"},
        // The nozzle area reads Z, T, M first.
        FirstFailureCase{"CompressibilityBeforeTemperature", {{"Edit13", "T"}, {"Edit12", "Z"}},
                         "'Z' is not a valid floating point value"},
        FirstFailureCase{"MolecularWeightBeforePressure", {{"Edit9", "P"}, {"Edit11", "M"}},
                         "'M' is not a valid floating point value"},
        FirstFailureCase{"DensityBeforeFlowCoefficient", {{"Edit10", "K"}, {"Edit17", "rho"}},
                         "'rho' is not a valid floating point value"},
        // The conical seat reads φ, hv, and only then the nozzle-area inputs again.
        FirstFailureCase{"AngleAfterTheNozzleAreaResult", {{"Edit15", "phi"}, {"Edit16", "h"}},
                         "'phi' is not a valid floating point value"},
        FirstFailureCase{"ConversionBeforeLaterFault", {{"Edit12", " 1 "}, {"Edit14", "1"}, {"Edit17", "x"}},
                         "Floating point division by zero"},
        FirstFailureCase{"OverflowOnReading", {{"Edit5", "1e400"}}, "Floating point overflow"},
        FirstFailureCase{"FiveThousandExponentIsConversion", {{"Edit5", "1e5000"}},
                         "'1e5000' is not a valid floating point value"},
        FirstFailureCase{"TabIsConversion", {{"Edit4", "\t400"}}, "'\t400' is not a valid floating point value"}),
    [](const ::testing::TestParamInfo<FirstFailureCase>& info) { return std::string(info.param.name); });

// Po = 2 MPa is above Pd = 1.508 MPa, a ratio of about 1.33, so the subcritical formula raises a
// negative number to a fractional power. The area is computed once for its own text and again for
// the seat's diameter, hence two reports.
TEST(CalculateCommandMathErrors, GasWithOutletAbovePdReportsDomainTwiceAndShowsNan)
{
    FakeForm form;
    // The recorder has to exist before the command runs, since it collects the math errors
    // reported during the run, in their order.
    MathErrorRecorder errors;
    Load(form, {0, 0, -1, 1, 0}, Merge({kVessel, kGas, {{"Edit8", "2"}, {"Edit16", "2"}}}));
    // A domain error in pow does not end the command: NaN passes through the remaining arithmetic
    // and is shown as text.
    EXPECT_EQ(Calculate(), "");
    EXPECT_EQ(ResultsOf(form), (Results{"443.2369", "62.8319", "NAN", "NAN"}));
    EXPECT_EQ(errors.Texts(), (std::vector<std::string>{"pow: DOMAIN error", "pow: DOMAIN error"}));
}

// The first two reports are those of the area, computed for A and again for d. The full-lift
// diameter then takes a root of that NaN through pow, which reports an overflow and gives INF, so
// d shows INF while A shows NAN.
TEST(CalculateCommandMathErrors, FullLiftRootOfNanAddsTheNotANumberBaseError)
{
    FakeForm form;
    MathErrorRecorder errors;
    Load(form, {0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit8", "2"}}}));
    EXPECT_EQ(Calculate(), "");
    EXPECT_EQ(ResultsOf(form), (Results{"443.2369", "62.8319", "NAN", "INF"}));
    EXPECT_EQ(errors.Texts(),
              (std::vector<std::string>{"pow: DOMAIN error", "pow: DOMAIN error", "pow: OVERFLOW error"}));
}

TEST(CalculateCommandMathErrors, NegativeWettedAreaReportedEachTimeWIsComputed)
{
    FakeForm form;
    MathErrorRecorder errors;
    // Do = −2: Ar < 0, so Ar^0.82 is a domain error in steps 2, 5 and 6.
    Load(form, {0, 0, -1, 0, 1}, Merge({kVessel, kGas, {{"Edit5", "-2"}}}));
    EXPECT_EQ(Calculate(), "");
    // Ar = π·(−2)·10 = −62.8319 is shown as it is. The NaN begins with W and passes into the steam
    // area, and the root for d turns it into INF.
    EXPECT_EQ(ResultsOf(form), (Results{"NAN", "-62.8319", "NAN", "INF"}));
    EXPECT_EQ(errors.Texts(), (std::vector<std::string>{"pow: DOMAIN error", "pow: DOMAIN error",
                                                      "pow: DOMAIN error", "pow: OVERFLOW error"}));
}

// The critical pressure ratio (2/(k+1))^(k/(k−1)) has at k = −1.5 the base 2/(−0.5) = −4 and the
// exponent 0.6, which is a domain error with the result NaN. Arithmetic would carry the NaN on,
// but comparing it raises the invalid operation, so the run ends before A and d.
TEST(CalculateCommandMathErrors, NanReachingAComparisonIsAnInvalidOperation)
{
    FakeForm form;
    MathErrorRecorder errors;
    Load(form, {0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit14", "-1.5"}}}));
    EXPECT_EQ(Calculate(), "Invalid floating point operation");
    EXPECT_EQ(ResultsOf(form), (Results{"443.2369", "62.8319", "<unset>", "<unset>"}));
    EXPECT_EQ(errors.Texts(), (std::vector<std::string>{"pow: DOMAIN error"}));
}

TEST(CalculateCommandFailure, AfterEveryKindOfFailureTheNextClickComputesAsAtStart)
{
    // Edit8 is given explicitly as empty because Load sets just the fields it is handed; without
    // this entry the "2" of the last bad case would stay on the form for the second click.
    const Edits good = Merge({kVessel, kGas, {{"Edit8", ""}}});
    const Results fresh{"443.2369", "62.8319", "53.1373", "8.2254"};
    // In order: a conversion error, a zero divisor (δ = 0), a NaN in a comparison, an overflow on
    // reading, and math errors that leave NAN and INF on screen without an exception.
    for (const auto& bad : std::vector<Edits>{{{"Edit4", "x"}}, {{"Edit3", "0"}}, {{"Edit14", "-1.5"}},
                                              {{"Edit5", "1e400"}}, {{"Edit8", "2"}}}) {
        // Each bad set holds a single field, so its first entry names the case in a failure
        // report.
        SCOPED_TRACE(bad.begin()->first + "=" + bad.begin()->second);
        FakeForm form;
        MathErrorRecorder errors;
        Load(form, {0, 0, -1, 0, 0}, Merge({good, bad}));
        // The outcome is ignored on purpose, since the last case completes while the others fail;
        // what matters is the next click on the same form.
        Calculate();
        Load(form, {0, 0, -1, 0, 0}, good);
        EXPECT_EQ(Calculate(), "");
        EXPECT_EQ(ResultsOf(form), fresh);
        EXPECT_TRUE(rt::FloatingPointEnvironmentIsInitial());
    }
}

// The memo of converted numbers: doubles kept while the calculation reads, served only after
// Reuse(), only for the form it was made for and the decimal separator the text was read with;
// a text that is no number fails at every read.
TEST(NumberMemo, ServesTheKeptNumberOnlyWhenItWouldBeTheSame)
{
    FakeForm form;
    form.Text("Edit9", "1.25").Text("Edit17", "880").Text("Edit4", "q");
    // The form logs the name of an edit at each read, so the count tells a served number from one
    // taken from the form.
    const auto readsOf = [&form](const std::string& edit) {
        return std::count(form.reads.begin(), form.reads.end(), edit);
    };
    // ReadDouble and ReadNumber take no memo argument; the memo takes effect by being alive.
    calc::NumberMemo memo(form);
    EXPECT_EQ(calc::ReadDouble("Edit9"), 1.25);
    EXPECT_EQ(calc::ReadDouble("Edit9"), 1.25);
    EXPECT_EQ(calc::ReadNumber("Edit17"), rt::StrToFloat("880"));
    EXPECT_EQ(calc::ReadNumber("Edit17"), rt::StrToFloat("880"));
    EXPECT_EQ(readsOf("Edit9"), 2) << "read afresh until reused";
    EXPECT_EQ(readsOf("Edit17"), 2);
    memo.Reuse();
    // The doubles of Edit9 come from the memo in both passes. ReadNumber was not kept before
    // Reuse, so the first pass reads Edit9 and Edit17 once more each and the second is served: 2 +
    // 1 = 3 reads for both.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(calc::ReadDouble("Edit9"), 1.25);
        EXPECT_EQ(calc::ReadNumber("Edit17"), rt::StrToFloat("880"));
        EXPECT_EQ(calc::ReadNumber("Edit9"), rt::StrToFloat("1.25"));
    }
    EXPECT_EQ(readsOf("Edit9"), 3) << "the double kept, the number converted once more";
    EXPECT_EQ(readsOf("Edit17"), 3);
    // Two passes with two failing calls each make the four reads counted below.
    for (int i = 0; i < 2; ++i) {
        EXPECT_THROW(calc::ReadDouble("Edit4"), rt::EConvertError);
        EXPECT_THROW(calc::ReadNumber("Edit4"), rt::EConvertError);
    }
    EXPECT_EQ(readsOf("Edit4"), 4) << "a text that is no number is never kept";

    // Another form being read is not served the first form's numbers.
    {
        // While this second form lives it is the one being read, and its 2.5 must win over the
        // 1.25 kept for the first.
        FakeForm other;
        other.Text("Edit9", "2.5");
        EXPECT_EQ(calc::ReadDouble("Edit9"), 2.5);
        EXPECT_EQ(calc::ReadNumber("Edit9"), rt::StrToFloat("2.5"));
    }
    // Nor is a read with another decimal separator.
    rt::PinDecimalSeparator(',');
    // With a comma as separator "1.25" is no number, so the exception shows that the text was read
    // again and the kept 1.25 was not served.
    EXPECT_THROW(calc::ReadDouble("Edit9"), rt::EConvertError);
    EXPECT_THROW(calc::ReadNumber("Edit9"), rt::EConvertError);
    // The pinned separator stays in force after the call, so the point is put back before the last
    // reads.
    rt::PinDecimalSeparator('.');
    EXPECT_EQ(calc::ReadDouble("Edit9"), 1.25);
    EXPECT_EQ(calc::ReadNumber("Edit9"), rt::StrToFloat("1.25"));
}

// A number too large for a double overflows at every read, as it does without a memo, and is
// not kept.
TEST(NumberMemo, ANumberTooLargeForADoubleOverflowsAtEveryRead)
{
    FakeForm form;
    form.Text("Edit10", "1e400");
    calc::NumberMemo memo(form);
    EXPECT_THROW(calc::ReadDouble("Edit10"), rt::EOverflow);
    memo.Reuse();
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(calc::ReadDouble("Edit10"), rt::EOverflow);
    // One read before Reuse and two after it: had the failure or a value been kept, the log would
    // be shorter.
    EXPECT_EQ(form.reads.size(), 3U);
}

TEST(NumberMemo, KeepsOnlyTheFormsSeventeenEditsAndNestedMemosEndInTurn)
{
    FakeForm form;
    // Only Edit1 and Edit17 are among the seventeen. The others are near misses: numbers just
    // outside the range, a leading zero, a trailing letter, no number at all, and another letter
    // case.
    const char* const edits[] = {"Edit1", "Edit17", "Edit0", "Edit18", "Edit01", "Edit1x", "Edit", "edit1"};
    for (const char* edit : edits)
        form.Text(edit, "3");
    {
        calc::NumberMemo outer(form);
        {
            // While the inner memo lives it takes the reads, and when it ends the outer one is in
            // effect again.
            calc::NumberMemo inner(form);
            for (const char* edit : edits)
                calc::ReadDouble(edit);
            inner.Reuse();
            form.reads.clear();
            for (const char* edit : edits)
                EXPECT_EQ(calc::ReadDouble(edit), 3.0) << edit;
            // Eight names are read but six reach the form: Edit1 and Edit17 are served, and the
            // near misses still give the right number by being read afresh.
            EXPECT_EQ(form.reads, (std::vector<std::string>{"Edit0", "Edit18", "Edit01", "Edit1x", "Edit", "edit1"}));
        }
        outer.Reuse();  // the inner memo kept nothing for the outer one
        form.reads.clear();
        calc::ReadDouble("Edit1");
        EXPECT_EQ(form.reads, (std::vector<std::string>{"Edit1"}));
    }
    form.reads.clear();  // no memo any more: every read reads
    calc::ReadDouble("Edit1");
    calc::ReadDouble("Edit1");
    EXPECT_EQ(form.reads.size(), 2U);
}

}  // namespace
