// The browser page's engine, natively: the click's results, boxes in order, failed edit, corner
// and sheet; the handlers' steps; and the JSON the page's script parses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/CaseStatus.h"
#include "cases/HeadlessForm.h"
#include "tests/calc/CalcCases.h"
#include "web/page/PageApi.h"

namespace {

using calc::rules::Op;
using calc_cases::Edits;
using calc_cases::kGas;
using calc_cases::kVessel;
using calc_cases::Merge;
using calc_cases::Selection;
using Results = std::array<std::string, 4>;
using Texts = std::vector<std::string>;

const Selection kGasFullLift{0, 0, -1, 0, 0};
const char* const kApp = "安全阀计算软件";
const char* const kMath = "safety-valve-calc";
const sheet::doc::CalculationTime kWhen{2026, 12, 18, 9, 30, 0, 0};

void Fill(web::Page& page, const Selection& s, const Edits& edits)
{
    const int indices[] = {s.insulation, s.vessel, s.factor, s.opening, s.medium};
    for (int i = 0; i < 5; ++i)
        page.SetIndex(i, indices[i]);
    for (const auto& [name, text] : edits)
        page.SetText(std::stoi(name.substr(4)) - 1, text);
}

struct ClickCase {
    const char* name;
    Selection selection;
    Edits edits;
    Results results;
    Texts boxes;             // texts, in order
    Texts titles;            // their captions
    const char* failedEdit;  // "" when none
};

class PageClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(PageClick, ShowsWhatTheWindowShows)
{
    const ClickCase& c = GetParam();
    web::Page page;
    Fill(page, c.selection, c.edits);
    const web::ClickView view = page.Click(kWhen);
    EXPECT_EQ(view.results, c.results);
    Texts texts;
    Texts titles;
    for (const auto& box : view.boxes) {
        texts.push_back(box.text);
        titles.push_back(box.title);
    }
    EXPECT_EQ(texts, c.boxes);
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(view.failedEdit, c.failedEdit);
    EXPECT_EQ(view.completed, c.titles.empty() || c.titles.back() != kApp);
    EXPECT_EQ(view.corner.has_value(), view.completed);
    EXPECT_EQ(view.sheetHtml.empty(), !view.completed);
}


INSTANTIATE_TEST_SUITE_P(
    EveryKindOfEnd, PageClick,
    ::testing::Values(
        ClickCase{"GasCriticalFullLift", kGasFullLift, Merge({kVessel, kGas}),
                  {"443.2369", "62.8319", "53.1373", "8.2254"}, {}, {}, ""},
        ClickCase{"SteamHighPressure", {1, 0, 3, 0, 1}, Merge({kVessel, kGas, {{"Edit9", "10.0"}}}),
                  {"73.8596", "62.8319", "1.0972", "1.1819"}, {}, {}, ""},
        // Nothing chosen: Ar is written, then the empty Z stops the click.
        ClickCase{"NothingSelected", {}, {}, {"", "0.0000", "", ""},
                  {"'' is not a valid floating point value."}, {kApp}, "Edit12"},
        // W comes first and fails: nothing is written.
        ClickCase{"LettersInLatentHeat", kGasFullLift, Merge({kVessel, kGas, {{"Edit4", "abc"}}}),
                  {"", "", "", ""}, {"'abc' is not a valid floating point value."}, {kApp}, "Edit4"},
        ClickCase{"DivisionByZero", kGasFullLift, Merge({kVessel, kGas, {{"Edit3", "0"}}}), {"", "", "", ""},
                  {"Floating point division by zero."}, {kApp}, ""},
        // Po > Pd: the math library's boxes first, in order, then the click goes on.
        ClickCase{"MathBoxesThenResults", kGasFullLift, Merge({kVessel, kGas, {{"Edit8", "2"}}}),
                  {"443.2369", "62.8319", "NAN", "INF"},
                  {"pow: DOMAIN error", "pow: DOMAIN error", "pow: OVERFLOW error"}, {kMath, kMath, kMath}, ""},
        // A and d are not written (a window shows the texts it had).
        ClickCase{"MathBoxesThenTheErrorBox", kGasFullLift, Merge({kVessel, kGas, {{"Edit8", "1e300"}}}),
                  {"443.2369", "62.8319", "", ""},
                  {"pow: OVERFLOW error", "pow: OVERFLOW error", "Invalid floating point operation."},
                  {kMath, kMath, kApp}, ""}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST(PageClickCorner, IsTheOneStatusOfTheCaseReport)
{
    web::Page page;
    Fill(page, kGasFullLift, Merge({kVessel, kGas}));
    const web::ClickView view = page.Click(kWhen);
    ASSERT_TRUE(view.corner.has_value());

    cases::Case c = cases::Case{}.Resolved();
    for (const auto& [name, text] : Merge({kVessel, kGas}))
        c.fields[std::stoul(name.substr(4)) - 1] = text;
    const int indices[] = {0, 0, -1, 0, 0};
    for (int i = 0; i < 5; ++i)
        c.selections[i] = indices[i];
    cases::HeadlessCalculator calculator;
    const cases::CaseReport report = calculator.Calculate(c);
    const calc::CaseOutcome outcome{{}, report.invalid, &report.crossCheck, &report.selection};
    const calc::CaseCorner expected = calc::CaseCornerOf(report.verdict, outcome);
    EXPECT_EQ(view.corner->line, expected.line);
    EXPECT_EQ(view.corner->tip, expected.tip);
    EXPECT_EQ(view.corner->warning, expected.warning);
    EXPECT_NE(view.sheetHtml.find("443.2369"), std::string::npos);
    EXPECT_NE(view.sheetHtml.find("2026-12-18 09:30:00"), std::string::npos);
}

TEST(PageHandlers, StepsFollowTheSelectionsShownNow)
{
    web::Page page;
    page.SetIndex(0, 1);  // not insulated, no correction chosen yet
    const web::Steps bare = page.HandlerSteps("ComboBoxEx1");
    ASSERT_GE(bare.size(), 7U);
    EXPECT_EQ(bare[0], (std::pair{Op::GreyOut, std::string_view("Edit1")}));
    EXPECT_NE(std::find(bare.begin(), bare.end(), std::pair{Op::MarkRed, std::string_view("Shape20")}), bare.end());
    for (const auto& [op, control] : bare)
        EXPECT_NE(op, Op::Uses) << control;

    page.SetIndex(2, 0);  // a correction chosen: its frame is no longer flagged
    const web::Steps chosen = page.HandlerSteps("ComboBoxEx1");
    EXPECT_EQ(std::find(chosen.begin(), chosen.end(), std::pair{Op::MarkRed, std::string_view("Shape20")}),
              chosen.end());

    EXPECT_TRUE(page.HandlerSteps("Edit1").empty());
    EXPECT_TRUE(page.HandlerSteps("ComboBoxEx6").empty());
}

TEST(PageHandlers, AnEditsFrameIsRedOnlyWhileItsTextIsEmpty)
{
    web::Page page;
    // Edit2 opens with 0.046; Edit1 opens empty.
    EXPECT_EQ(page.EditFrameStep("Edit2"), (web::Steps{{Op::Clear, "Shape2"}}));
    EXPECT_EQ(page.EditFrameStep("Edit1"), (web::Steps{{Op::MarkRed, "Shape1"}}));
    page.SetText(0, " ");  // blanks count as filled in
    EXPECT_EQ(page.EditFrameStep("Edit1"), (web::Steps{{Op::Clear, "Shape1"}}));
    page.SetText(16, "");
    EXPECT_EQ(page.EditFrameStep("Edit17"), (web::Steps{{Op::MarkRed, "Shape17"}}));
    for (const char* notAnEdit : {"Edit0", "Edit18", "Edit01", "Edit", "ComboBoxEx1", "Edit1x"})
        EXPECT_TRUE(page.EditFrameStep(notAnEdit).empty()) << notAnEdit;
}

TEST(PageJson, IsWhatThePagesScriptParses)
{
    web::ClickView view;
    view.results = {"1", "", "", ""};
    view.boxes = {{"t", "x\ny \"\x1b\""}};
    view.failedEdit = "Edit5";
    EXPECT_EQ(web::Json(view),
              "{\"results\":[\"1\",\"\",\"\",\"\"],\"boxes\":[{\"title\":\"t\",\"text\":\"x\\ny \\\"\\u001b\\\"\"}],"
              "\"failedEdit\":\"Edit5\",\"completed\":false,\"corner\":null,\"sheet\":null}");
    EXPECT_EQ(web::Json(web::Steps{{Op::GreyOut, "Edit1"}, {Op::MarkRed, "Shape20"}}),
              "[[\"GreyOut\",\"Edit1\"],[\"MarkRed\",\"Shape20\"]]");
}

}  // namespace
