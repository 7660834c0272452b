// The chosen valve's texts read as numbers: the nominal size, the pressure rating (PN or ASME
// class), and the choice the selection is given (letter, maker's area and K_r, Kb, PN), with the
// edges of each check. The refusals' messages, at their cells, are in BatchTest's InputProblems.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cases/Valve.h"
#include "runtime/NumberText.h"
#include "tests/support/NamedRows.h"

namespace {

using cases::ValveTexts;
using testing_support::PrintTo;

// Feeds texts to the parsers and checks of a chosen valve and compares what they read. Two tables
// run one parser each, where an empty optional means the text was refused; the third passes a
// whole ValveTexts through the form check, the number check and ValveChoiceOf, so a refusal and
// the choice that is left are seen side by side. The tables expect the point as decimal separator,
// so the last test, which pins a comma, has to put the point back before it can return.
struct DnRow {
    const char* name;
    const char* text;
    // std::nullopt means the text is refused; "DN0" expects that and not a size of 0.
    std::optional<long long> dn;
};

class DnText : public ::testing::TestWithParam<DnRow> {};

TEST_P(DnText, IsAPositiveWholeNumberWithOrWithoutDn)
{
    // Two optionals are equal when both are empty or both hold the same number, so one comparison
    // covers sizes read and texts refused.
    EXPECT_EQ(cases::DnOfText(GetParam().text), GetParam().dn);
}

// "DN025" must give 25: read as octal it would be 21. The twenty nines exceed the largest long
// long (about 9.2e18) and must be refused, not wrapped or cut to the maximum.
INSTANTIATE_TEST_SUITE_P(
    Texts, DnText,
    ::testing::Values(DnRow{"Prefixed", "DN50", 50}, DnRow{"PrefixAndBlank", "DN 50", 50}, DnRow{"Bare", "50", 50},
                      DnRow{"LowerCaseWithBlanksAround", " dn80 ", 80}, DnRow{"LeadingZero", "DN025", 25},
                      DnRow{"Zero", "DN0", std::nullopt}, DnRow{"Fraction", "50.0", std::nullopt},
                      DnRow{"Negative", "DN-50", std::nullopt}, DnRow{"PrefixAlone", "DN", std::nullopt},
                      DnRow{"Empty", "", std::nullopt}, DnRow{"Unit", "50mm", std::nullopt},
                      DnRow{"Inches", "2\"", std::nullopt}, DnRow{"FullWidthDigits", "５０", std::nullopt},
                      DnRow{"BeyondALongLong", "DN99999999999999999999", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct PnRow {
    const char* name;
    const char* text;
    // A class is given here as its PN: "Class 300" expects 50, not 300.
    std::optional<double> bar;
};

class PnText : public ::testing::TestWithParam<PnRow> {};

TEST_P(PnText, IsPnInBarOrAnAsmeClassAsItsPn)
{
    // Exact comparison of doubles is sound here, because the expected figures are the nearest
    // doubles to the same decimal numbers.
    EXPECT_EQ(cases::PnBarOfText(GetParam().text), GetParam().bar);
}

// The mark decides the meaning: "150" is 150 bar but "Class 150" is 20. A class must be one of the
// listed whole numbers, so "CL150.0" is refused although "PN 2.5" may have a fraction. "PN1e400"
// lies above the largest double, about 1.8e308. "PN 2,5" is refused only while the point is the
// separator; the last test reads it as 2.5.
INSTANTIATE_TEST_SUITE_P(
    Texts, PnText,
    ::testing::Values(PnRow{"Prefixed", "PN16", 16.0}, PnRow{"PrefixAndBlank", "PN 16", 16.0}, PnRow{"Bare", "16", 16.0},
                      PnRow{"Fraction", "PN 2.5", 2.5}, PnRow{"LowerCase", "pn40", 40.0},
                      // A bare figure is PN in bar, never a class.
                      PnRow{"BareOneHundredFifty", "150", 150.0}, PnRow{"Class150", "Class 150", 20.0},
                      PnRow{"Cl300", "CL300", 50.0}, PnRow{"Lb600", "600LB", 110.0}, PnRow{"LowerCaseClass900", "class900", 150.0},
                      PnRow{"Cl1500WithBlank", "CL 1500", 260.0}, PnRow{"Lb2500WithBlank", "2500 lb", 420.0},
                      PnRow{"ClassNone", "Class 200", std::nullopt}, PnRow{"ClassWithFraction", "CL150.0", std::nullopt},
                      PnRow{"Zero", "PN0", std::nullopt}, PnRow{"Negative", "PN-16", std::nullopt},
                      PnRow{"Megapascals", "1.6MPa", std::nullopt}, PnRow{"PrefixAlone", "PN", std::nullopt},
                      PnRow{"Empty", "", std::nullopt}, PnRow{"BeyondADouble", "PN1e400", std::nullopt},
                      PnRow{"DecimalComma", "PN 2,5", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The choice the selection is given, and whether the batch takes the texts at all.
struct ChoiceRow {
    const char* name;
    // The rows fill this by position: the second and third texts are sizes, the fourth the rating,
    // the sixth the letter, then area, K and Kb. A field inserted in ValveTexts would shift them.
    ValveTexts texts;
    bool refused;         // a ValveNumberProblem
    // Independent of refused: with letter J and a Kb of "80" the number check objects, yet the
    // letter still counts as a choice.
    bool chosen;
    const char* letter;   // "" for none
    // 0 stands for a figure that was left blank or failed its check. A lone area of "830" beside a
    // letter also expects 0, since area and K are taken together.
    double area, k, kb, pn;
};

class ValveChoice : public ::testing::TestWithParam<ChoiceRow> {};

TEST_P(ValveChoice, TakesOnlyTheFiguresThatPassTheirChecks)
{
    const ChoiceRow& row = GetParam();
    // Each row must pass the form check, so that a refusal in the next line can come from the
    // numbers alone.
    EXPECT_FALSE(cases::ValveFormProblem(row.texts));
    EXPECT_EQ(cases::ValveNumberProblem(row.texts).has_value(), row.refused);
    const calc::ValveChoice choice = cases::ValveChoiceOf(row.texts);
    EXPECT_EQ(choice.chosen, row.chosen);
    // orifice is null when no letter was taken; turning that into an empty string lets it be
    // compared with the row's "" without reading through a null pointer.
    EXPECT_EQ(choice.orifice == nullptr ? std::string() : std::string(choice.orifice->letter), row.letter);
    EXPECT_EQ(choice.area, row.area);
    EXPECT_EQ(choice.k, row.k);
    EXPECT_EQ(choice.kb, row.kb);
    EXPECT_EQ(choice.pn, row.pn);
}

// MaxValveArea(): 10 × 26.0 × 645.16 = 167,741.6 mm².
INSTANTIATE_TEST_SUITE_P(
    Texts, ValveChoice,
    ::testing::Values(
        ChoiceRow{"NoneChosen", {}, false, false, "", 0, 0, 0, 0},
        ChoiceRow{"SizesAndRatingAlone", {"A42Y", "DN50", "DN80", "PN16", "", "", "", "", ""}, false, false, "", 0, 0, 0, 16},
        ChoiceRow{"Letter", {"", "", "", "Class 300", "bellows", "J", "", "", "0.8"}, false, true, "J", 0, 0, 0.8, 50},
        ChoiceRow{"MakersFigures", {"", "", "", "", "", "", "830", "0.9", ""}, false, true, "", 830, 0.9, 0, 0},
        ChoiceRow{"LetterWithTheMakersFigures", {"", "", "", "", "pilot", "J", "830", "0.9", "1"}, false, true, "J", 830, 0.9, 1, 0},
        ChoiceRow{"KAndKbOfOne", {"", "", "", "", "", "", "830", "1", "1"}, false, true, "", 830, 1, 1, 0},
        ChoiceRow{"TenTimesT", {"", "", "", "", "", "", "167741.6", "0.9", ""}, false, true, "", 167741.6, 0.9, 0, 0},
        ChoiceRow{"JustAboveTenTimesT", {"", "", "", "", "", "", "167741.61", "0.9", ""}, true, false, "", 0, 0, 0, 0},
        ChoiceRow{"KAsAPercentage", {"", "", "", "", "", "", "830", "90", ""}, true, false, "", 0, 0, 0, 0},
        ChoiceRow{"KbAsAPercentage", {"", "", "", "", "bellows", "J", "", "", "80"}, true, true, "J", 0, 0, 0, 0},
        ChoiceRow{"LetterWithTheAreaAlone", {"", "", "", "", "", "J", "830", "", ""}, true, true, "J", 0, 0, 0, 0},
        ChoiceRow{"RatingNoneOfTheForms", {"", "", "", "16 bar", "", "J", "", "", ""}, true, true, "J", 0, 0, 0, 0},
        ChoiceRow{"SizeNoneOfTheForms", {"", "2 inch", "", "", "", "J", "", "", ""}, true, true, "J", 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With the comma as the regional settings' separator the point is the slip, and the comma reads.
TEST(ValveText, TheDecimalSeparatorNamedIsTheRegionalSettingsOne)
{
    // The separator is state outside this test, so everything that parses text has to run between
    // this call and the one that restores the point.
    rt::PinDecimalSeparator(',');
    // The same area and K as in the MakersFigures row, which passes while the point is the
    // separator.
    const ValveTexts point{"", "", "", "", "", "", "830", "0.9", ""};
    const ValveTexts comma{"", "", "", "PN 2,5", "", "", "830", "0,9", "0,8"};
    const auto problem = cases::ValveNumberProblem(point);
    const auto none = cases::ValveNumberProblem(comma);
    const calc::ValveChoice choice = cases::ValveChoiceOf(comma);
    // Restored before the first assertion: a failing ASSERT_TRUE leaves the test at once, and the
    // comma would then stay in force for the tests that follow.
    rt::PinDecimalSeparator('.');
    ASSERT_TRUE(problem);
    // The area "830" has no separator and reads either way, so the problem must point at K.
    EXPECT_EQ(problem->key, cases::kValveKKey);
    EXPECT_EQ(problem->text, "额定排量系数“0.9”中的“.”不是小数点（也不能作千位分隔），小数点应为“,”");
    // The streamed part is evaluated only on failure, which is when none holds a problem, so
    // reading its text is valid.
    EXPECT_FALSE(none) << none->text;
    EXPECT_EQ(choice.k, 0.9);
    EXPECT_EQ(choice.kb, 0.8);
    EXPECT_EQ(choice.pn, 2.5);
}

}  // namespace
