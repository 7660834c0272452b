// The case's one status: a stopped or invalid calculation, a failed or pending check of the
// pressure basis or the chosen valve, then R without a valve, in that order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/CaseStatus.h"
#include "calc/ValveSelection.h"

namespace {

using calc::CaseStatus;

// One row describes a case by a few numbers, from which the test builds a cross-check and a valve
// selection. A row may fail several checks at once; the expected status then shows which check
// takes precedence.
struct StatusRow {
    const char* name;
    const char* error;                 // the error box's text; empty when the calculation completed
    std::vector<std::string> invalid;  // why the results are not usable
    calc::CrossVerdict cross;          // R's verdict without a valve
    double design;                     // [MPa gauge]; 0: not given (Pset = 1.18 MPa)
    bool valve;                        // a maker's valve is chosen
    double valveK;                     // its K_r: 0.9 passes, 0.3 falls short (A_r = 200, P = 100)
    double backPercent;                // superimposed back pressure [% of Pset]; < 0: Po not typed
    CaseStatus status;
    const char* key;
    const char* firstReason;  // the first reason, or its start
};

class Status : public testing::TestWithParam<StatusRow> {};

TEST_P(Status, OneStatusFromTheWorstCheck)
{
    const StatusRow& row = GetParam();
    calc::CrossCheckResult cross;
    // Applicability, reason and ratio are derived from the row's verdict so that the hand-made
    // result agrees with itself. The reason reappears in the verdict's text after its "not
    // compared" prefix.
    cross.applicable = row.cross != calc::CrossVerdict::NotApplicable;
    cross.reason = cross.applicable ? "" : "潜热 q 不为正";
    cross.verdict = row.cross;
    cross.ratioKnown = cross.applicable;
    cross.ratio = row.cross == calc::CrossVerdict::Shortfall ? 0.61 : row.cross == calc::CrossVerdict::Marginal ? 0.96 : 1.2;

    calc::ValveSelectionInput in;
    // The method and API both ask for a product K·A of 100. A valve of A_r = 200 with K_r = 0.9
    // offers 180 and passes both; with 0.3 it offers 60 and falls short.
    in.method.known = true;
    in.method.p = 100;
    in.w = 1000;
    in.apiKnown = true;
    in.pApi = 100;
    in.wApi = 1000;
    in.pz = 1.28;
    in.relief = 1.508;
    in.design = row.design;
    in.poTyped = row.backPercent >= 0;
    // Po is absolute, so the percentage of the 1.18 MPa gauge set pressure is added to one
    // atmosphere: 11.8 % gives 0.101325 + 0.13924 = 0.240565 MPa. For a negative percentage
    // poTyped is false, which marks the value as not given.
    in.po = 0.101325 + row.backPercent / 100.0 * 1.18;
    in.invalid = !row.invalid.empty();
    // Without a chosen valve the selection input keeps its default valve.
    if (row.valve)
        in.valve = {true, calc::ValveType::Conventional, nullptr, 200, row.valveK};
    const calc::ValveSelectionResult selection = calc::SelectValve(in);

    const bool completed = std::string(row.error).empty();
    // A calculation stopped by an error box has neither a cross-check nor a selection to judge, so
    // both are passed as null and the error text alone decides.
    const calc::CaseVerdict v = calc::CaseVerdictOf(
        {row.error, row.invalid, completed ? &cross : nullptr, completed ? &selection : nullptr});
    EXPECT_EQ(v.status, row.status);
    EXPECT_EQ(calc::CaseStatusKey(v.status), std::string(row.key));
    // This has to be an ASSERT, because the next check indexes the first reason.
    ASSERT_FALSE(v.reasons.empty());
    // rfind from position 0 finds the text only at the start, so a row may give just the beginning
    // of a long reason.
    EXPECT_EQ(v.reasons[0].rfind(row.firstReason, 0), 0u) << v.reasons[0];
}

using calc::CrossVerdict;
// Many rows set two checks against each other: invalid results beat a short valve, a short valve
// beats a pending back pressure, and a passing valve outweighs a marginal R. A design pressure of
// 0.5 lies below the set pressure of 1.18 and fails, 1.6 passes, and 18 is so far above it that
// the unit is questioned.
const StatusRow kStatusRows[] = {
        StatusRow{"StoppedWithAnErrorBox", "'x' is not a valid floating point value.", {}, CrossVerdict::Ok, 0, true,
                  0.9, -1, CaseStatus::Invalid, "invalid", "计算中断：'x' is not a valid"},
        StatusRow{"InvalidResultsBeatAFailedValve", "", {"安全泄放量 W = -40.2900 kg/h 为负"}, CrossVerdict::Ok, 0.5,
                  true, 0.3, -1, CaseStatus::Invalid, "invalid", "安全泄放量 W = -40.2900 kg/h 为负"},
        StatusRow{"ValveShortFails", "", {}, CrossVerdict::Ok, 0, true, 0.3, -1, CaseStatus::Fail, "fail",
                  "所选阀门按本方法的额定泄放量"},
        StatusRow{"SetAboveDesignFailsWithoutAValve", "", {}, CrossVerdict::Ok, 0.5, false, 0, -1, CaseStatus::Fail,
                  "fail", "整定压力高于设计压力"},
        StatusRow{"SetAboveDesignFailsBesideAPassingValve", "", {}, CrossVerdict::Ok, 0.5, true, 0.9, -1,
                  CaseStatus::Fail, "fail", "整定压力高于设计压力"},
        StatusRow{"DesignTypedInBarIsPending", "", {}, CrossVerdict::Shortfall, 18, false, 0, -1, CaseStatus::Pending,
                  "pending", "设计压力远高于整定压力，请核对单位（MPa，表压）"},
        StatusRow{"ConventionalAt11_8IsPending", "", {}, CrossVerdict::Ok, 0, true, 0.9, 11.8, CaseStatus::Pending,
                  "pending", "背压为整定压力的 11.8%，高于常规式安全阀的 10%"},
        StatusRow{"FailBeatsPending", "", {}, CrossVerdict::Ok, 0, true, 0.3, 11.8, CaseStatus::Fail, "fail",
                  "所选阀门按本方法的额定泄放量"},
        StatusRow{"NotComparedWithoutAValveIsPending", "", {}, CrossVerdict::NotApplicable, 0, false, 0, -1,
                  CaseStatus::Pending, "pending", "未对照：潜热 q 不为正"},
        StatusRow{"ShortfallWithoutAValve", "", {}, CrossVerdict::Shortfall, 0, false, 0, -1, CaseStatus::Shortfall,
                  "shortfall", "对照 API：泄放能力偏小"},
        StatusRow{"MarginalWithoutAValve", "", {}, CrossVerdict::Marginal, 0, false, 0, -1, CaseStatus::Marginal,
                  "marginal", "对照 API：泄放能力略小"},
        StatusRow{"AShortRIsNoMatterOnceAValvePassesBoth", "", {}, CrossVerdict::Marginal, 0, true, 0.9, -1,
                  CaseStatus::Pass, "pass", "所选阀门按本方法和 API 校核均合格"},
        StatusRow{"ValidWithoutAValve", "", {}, CrossVerdict::Ok, 1.6, false, 0, -1, CaseStatus::Valid, "valid",
                  "泄放能力不小于 API"},
};
INSTANTIATE_TEST_SUITE_P(Rows, Status, testing::ValuesIn(kStatusRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Status, CaptionsInOrderFromTheWorst)
{
    // The array follows the numeric order of CaseStatus, worst first. The loop runs to
    // kCaseStatusCount, so a status added there needs its caption here at the same position.
    const char* captions[] = {"无效", "不合格", "待定", "偏小", "略小", "合格", "有效"};
    for (int i = 0; i < calc::kCaseStatusCount; ++i)
        EXPECT_EQ(calc::CaseStatusCaption(static_cast<CaseStatus>(i)), std::string(captions[i]));
}

TEST(Status, ReasonJoinsEveryFailedAndPendingCheckWorstFirst)
{
    // The verdict is filled by hand because only the joining is tested: the reasons keep their
    // order, with a full-width semicolon between them and none at the end.
    calc::CaseVerdict v;
    v.reasons = {"a", "b"};
    EXPECT_EQ(v.Reason(), "a；b");
}

}  // namespace
