// The case's one status from a table of cases, the same in the batch (the headless calculator
// every batch row and plant sheet runs) and in the window's corner after opening the case file
// and clicking "计  算": back pressure by valve type, lift against the valve bought, a letter for a
// low-lift seat, an invalid row, the set pressure above the design pressure, a design pressure
// typed in bar, and R without a valve.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "calc/CaseStatus.h"
#include "cases/CaseFile.h"
#include "cases/HeadlessForm.h"
#include "form/CrossCheckDialog.h"
#include "form/CrossCheckWarning.h"
#include "sheet/Sheet.h"
#include "tests/support/BoxCatcher.h"
#include "tests/support/WindowFixture.h"

namespace {

// The insulated horizontal gas vessel of the guide's first example: W 443.2369 kg/h, A 53.1373
// mm² at K 0.65, so P_m = 34.5392 mm², P_api = 20.3272 mm², Pset = 1.18 MPa.
cases::Case Gas()
{
    cases::Case c;
    c.tag = "V-1";
    c.selections = {0, 0, -1, 0, 0};
    const char* texts[] = {"100", "0.046", "0.04", "400", "2", "10", "", "", "1.0", "0.65", "29", "1", "20", "1.4",
                           "", "", ""};
    for (int i = 0; i < cases::kFieldCount; ++i)
        c.fields[i] = texts[i];
    return c;
}

cases::ValveTexts Maker(const char* type, const char* area, const char* k)
{
    cases::ValveTexts v;
    v.model = "A42Y-16C";
    v.type = type;
    v.area = area;
    v.k = k;
    return v;
}

struct StatusCase {
    const char* name;
    cases::Case c;
    const char* status;  // the batch's key
};

StatusCase Row(const char* name, const char* status, cases::Case c) { return {name, std::move(c), status}; }

cases::Case With(cases::Case c, int field, const char* text)
{
    c.fields[field] = text;
    return c;
}

cases::Case WithValve(cases::Case c, cases::ValveTexts v)
{
    c.valve = std::move(v);
    return c;
}

cases::Case WithDesign(cases::Case c, const char* design)
{
    c.designPressure = design;
    return c;
}

constexpr int kT = 0, kPo = 7, kHv = 15, kPhi = 14;

std::vector<StatusCase> Rows()
{
    cases::Case lowLift = Gas();
    lowLift.selections[3] = 2;  // 微启式锥面密封
    lowLift.fields[kPhi] = "0.5";
    lowLift.fields[kHv] = "2";
    cases::Case steam = Gas();
    steam.selections[4] = 1;
    steam.fields[3] = "2014";
    cases::Case spray = Gas();
    spray.selections = {1, 0, 2, 0, 0};
    cases::ValveTexts letterD;
    letterD.letter = "D";
    return {
        Row("NoValveNotSmaller", "valid", Gas()),
        Row("NoValveWaterSprayShortfall", "shortfall", spray),
        // Pb = 0.240565 − 0.101325 = 0.13924 MPa, 11.8 % of 1.18: the checker must confirm.
        Row("Conventional11_8", "pending", WithValve(With(Gas(), kPo, "0.240565"), Maker("conventional", "100", "0.9"))),
        // 41.6 %: Kb 0.969 on this method's 16 % curve, 90 × 0.969 mm² still covers 34.5 mm².
        Row("Bellows41_6", "pass", WithValve(With(Gas(), kPo, "0.592205"), Maker("bellows", "100", "0.9"))),
        Row("Bellows59_4", "pending", WithValve(With(Gas(), kPo, "0.802245"), Maker("bellows", "100", "0.9"))),
        Row("Bellows59_4WithTheMakersKb", "pass",
            WithValve(With(Gas(), kPo, "0.802245"), [] {
                cases::ValveTexts v = Maker("bellows", "100", "0.9");
                v.kb = "0.7";
                return v;
            }())),
        // d0 of 20,000 mm² is 159.6 mm: a low lift of 2 mm is below d0/40 = 3.99 mm.
        Row("LowLiftOnALargeThroat", "fail", WithValve(lowLift, Maker("conventional", "20000", "0.9"))),
        Row("LetterForLowLift", "fail", WithValve(lowLift, letterD)),
        Row("LetterAlone", "pass", WithValve(Gas(), letterD)),
        // Steam with a 1256.6 mm² valve: far larger than needed (a note), passes both methods.
        Row("SteamDrum", "pass", WithValve(steam, Maker("conventional", "1256.6", "0.9"))),
        Row("InvalidRowWithAValve", "invalid", WithValve(With(Gas(), kT, "700"), Maker("conventional", "100", "0.9"))),
        Row("SetAboveDesign", "fail", WithDesign(WithValve(Gas(), letterD), "0.5")),
        Row("DesignTypedInBar", "pending", WithDesign(Gas(), "18")),
        Row("ValveTooSmall", "fail", WithValve(Gas(), Maker("pilot", "30", "0.9"))),
    };
}

class StatusAgreement : public testing_support::WindowFixture, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusAgreement, BatchAndWindowGiveTheSameStatus)
{
    const StatusCase& row = GetParam();
    cases::CaseReport batch;
    {
        cases::HeadlessCalculator calculator;
        batch = calculator.Calculate(row.c);
    }
    EXPECT_EQ(calc::CaseStatusKey(batch.verdict.status), std::string(row.status)) << batch.verdict.Reason();
    if (batch.verdict.status == calc::CaseStatus::Invalid) {
        EXPECT_EQ(batch.selection.verdict, calc::ValveVerdict::NotChosen) << "no valve check on an invalid row";
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.svcase"));
    cases::WriteCaseFile(path, row.c);
    ASSERT_TRUE(form->OpenCase(path));
    {
        testing_support::BoxCatcher boxes;  // the invalid row's math-library box, dismissed
        ClickCalculate();
    }
    ASSERT_NE(form->LastCrossCheck(), nullptr);
    const calc::CaseVerdict& window = form->LastCrossCheck()->verdict;
    EXPECT_EQ(window.status, batch.verdict.status);
    EXPECT_EQ(window.reasons, batch.verdict.reasons);
    auto* corner = form->findChild<form::CrossCheckWarning*>(QStringLiteral("CrossCheckWarning"));
    EXPECT_EQ(corner->isVisible(), window.status != calc::CaseStatus::Valid);
    EXPECT_EQ(corner->ShownKind() == form::CrossCheckWarning::Kind::Warning, calc::CaseCornerIsWarning(window.status));
    if (window.status != calc::CaseStatus::Shortfall && window.status != calc::CaseStatus::Marginal
        && window.status != calc::CaseStatus::Valid) {
        EXPECT_TRUE(corner->text().contains(QString::fromUtf8(calc::CaseStatusCaption(window.status))))
            << corner->text().toStdString();
    }
}

// The window's sheet is the batch's sheet of the same report, line for line; and after the case's
// options change (another valve, the drainage credit, a design pressure) the window's report,
// assessed again without calculating, gives what a fresh calculation of the changed case gives:
// the same sheet and the same corner.
TEST_P(StatusAgreement, WindowSheetIsTheBatchSheetBeforeAndAfterTheOptionsChange)
{
    const StatusCase& row = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.svcase"));
    cases::WriteCaseFile(path, row.c);
    ASSERT_TRUE(form->OpenCase(path));
    {
        testing_support::BoxCatcher boxes;
        ClickCalculate();
    }
    ASSERT_NE(form->LastSheet(), nullptr);
    const QDateTime when = form->LastSheet()->when;
    const auto sheetOf = [&when](const cases::Case& c) {
        return sheet::SheetOfResult(c, cases::HeadlessCalculator().Calculate(c), when).PlainText().toStdString();
    };
    EXPECT_EQ(form->LastSheet()->PlainText().toStdString(), sheetOf(row.c));

    cases::Case changed = row.c;
    changed.valve = Maker("pilot", "30", "0.9");
    changed.drainageCredit = !row.c.drainageCredit;
    changed.designPressure = "1.5";
    form->SetValve(changed.valve);
    form->SetDrainageCredit(changed.drainageCredit);
    cases::Case info = form->CurrentCase();
    info.designPressure = changed.designPressure;
    form->SetCaseInfo(info);
    EXPECT_EQ(form->LastSheet()->PlainText().toStdString(), sheetOf(changed));
    const cases::CaseReport fresh = cases::HeadlessCalculator().Calculate(changed);
    EXPECT_EQ(form->LastCrossCheck()->verdict.status, fresh.verdict.status);
    EXPECT_EQ(form->LastCrossCheck()->verdict.reasons, fresh.verdict.reasons);
}

INSTANTIATE_TEST_SUITE_P(Table, StatusAgreement, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
