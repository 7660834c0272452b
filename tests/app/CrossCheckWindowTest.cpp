// The API cross-check in the real window: nothing new when the capacity is not smaller than API's;
// an amber warning on a shortfall, a neutral note when marginal or not compared, none of which
// moves, covers or re-words anything; "对照计算…" with both methods and the drainage option, which
// the case keeps; nothing after a failed calculation or a case opened.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QTimer>
#include <map>
#include <string>

#include "calc/CrossCheckText.h"
#include "form/CrossCheckDialog.h"
#include "form/CrossCheckWarning.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/BoxCatcher.h"
#include "tests/support/WindowFixture.h"

namespace {

using calc_cases::Edits;
using calc_cases::kGas;
using calc_cases::kVessel;
using calc_cases::Merge;
using calc_cases::Selection;

// Insulated vessel, gas, full lift: this program's A·K = 53.1373 × 0.65, API's A_api·Kd =
// 20.8484 × 0.975 (R = 1.699).
const Selection kInsulatedGas{0, 0, -1, 0, 0};
// The same vessel without insulation, "容器地面有完好保温": R = 8.8546 × 0.65/(20.8484 × 0.975) = 0.283.
const Selection kIntactInsulationGas{1, 0, 3, 0, 0};
// Bare above ground, F = 1: W/W_api = 255000/255240; at Pw 0.5 Pd = 0.958 MPa against API's
// P1 = 0.924125, so R = 0.9629: marginal.
const Selection kBareGas{1, 0, 0, 0, 0};
// Water spray: this program's F 0.6 against API's 1.0, R = 0.607 whatever K is typed.
const Selection kWaterSprayGas{1, 0, 2, 0, 0};

class CrossCheckWindow : public testing_support::WindowFixture {
protected:
    QWidget* Warning() const { return form->findChild<QWidget*>(QStringLiteral("CrossCheckWarning")); }
    QLabel* WarningLabel() const { return form->findChild<QLabel*>(QStringLiteral("CrossCheckWarning")); }

    // Place, visibility and text of every control the window had before any cross-check.
    std::map<std::string, std::string> DescribedControls() const
    {
        std::map<std::string, std::string> state;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w == Warning() || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            const QRect g = w->geometry();
            std::string text;
            if (auto* label = qobject_cast<QLabel*>(w); label != nullptr && !label->objectName().startsWith("StaticText"))
                text = label->text().toStdString();
            state[w->objectName().toStdString()] = std::to_string(g.x()) + "," + std::to_string(g.y()) + "," +
                                                   std::to_string(g.width()) + "," + std::to_string(g.height()) +
                                                   (w->isVisible() ? " shown " : " hidden ") + text;
        }
        return state;
    }

    void Calculate(const Selection& s, const Edits& edits)
    {
        Fill(s, edits);
        testing_support::BoxCatcher boxes;
        ClickCalculate();
        shownBoxes = boxes.Texts();
    }

    // Opens the comparison through `open`, lets `inside` act on the open dialog, then closes it.
    void WithDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& inside)
    {
        bool seen = false;
        QTimer::singleShot(0, form.get(), [&] {
            auto* dialog = form->findChild<QDialog*>(QStringLiteral("CrossCheckDialog"));
            ASSERT_NE(dialog, nullptr);
            seen = true;
            inside(*dialog);
            dialog->reject();
        });
        open();
        EXPECT_TRUE(seen);
    }

    std::vector<std::string> shownBoxes;
};

TEST_F(CrossCheckWindow, StartsWithNothingToShow)
{
    EXPECT_FALSE(Warning()->isVisible());
    EXPECT_FALSE(form->CrossCheckAction()->isEnabled());
    EXPECT_EQ(form->LastCrossCheck(), nullptr);
}

struct CornerRow {
    const char* name;
    Selection selection;
    Edits edits;
    const char* line;  // the corner's text, empty when nothing is shown
    bool amber;
    const char* verdict;
};

class CrossCheckCorner : public CrossCheckWindow, public ::testing::WithParamInterface<CornerRow> {};

// Each verdict, and each reason for none, through the real window: the described results and
// boxes as always, every described control where it was, and the line in the free corner only.
TEST_P(CrossCheckCorner, ShowsTheVerdictInTheFreeCornerAndMovesNothing)
{
    const CornerRow& row = GetParam();
    const auto before = DescribedControls();
    Calculate(row.selection, row.edits);
    EXPECT_TRUE(shownBoxes.empty()) << shownBoxes.front();
    EXPECT_EQ(DescribedControls(), before);
    ASSERT_NE(form->LastCrossCheck(), nullptr);
    EXPECT_EQ(calc::CrossCheckCells(form->LastCrossCheck()->result)[4], row.verdict);
    EXPECT_TRUE(form->CrossCheckAction()->isEnabled());
    if (std::string(row.line).empty()) {
        EXPECT_FALSE(Warning()->isVisible());
        return;
    }
    ASSERT_TRUE(Warning()->isVisible());
    EXPECT_EQ(WarningLabel()->text().toStdString(), row.line);
    auto* corner = form->findChild<form::CrossCheckWarning*>(QStringLiteral("CrossCheckWarning"));
    EXPECT_EQ(corner->ShownKind() == form::CrossCheckWarning::Kind::Warning, row.amber);
    EXPECT_EQ(WarningLabel()->styleSheet().contains(QStringLiteral("#fff3cd")), row.amber);
    EXPECT_FALSE(WarningLabel()->toolTip().isEmpty());
    // Inside the client area, overlapping no other control, its text within its box.
    const QRect place = Warning()->geometry();
    EXPECT_TRUE(Warning()->parentWidget()->rect().contains(place));
    for (QWidget* sibling : Warning()->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling != Warning() && sibling->isVisible()) {
            EXPECT_FALSE(sibling->geometry().intersects(place)) << sibling->objectName().toStdString();
        }
    }
    EXPECT_LE(WarningLabel()->heightForWidth(place.width()), place.height()) << "the line fits its corner";
}

INSTANTIATE_TEST_SUITE_P(
    EveryVerdict, CrossCheckCorner,
    ::testing::Values(
        CornerRow{"NotSmaller", kInsulatedGas, Merge({kVessel, kGas}), "", false, "ok"},
        CornerRow{"Marginal", kBareGas, Merge({kVessel, kGas, {{"Edit9", "0.5"}}}), "对照 API：\n略小 4%", false,
                  "marginal"},
        CornerRow{"Shortfall", kIntactInsulationGas, Merge({kVessel, kGas}), "对照 API 520/521：\n泄放能力偏小 72%",
                  true, "shortfall"},
        // t = 700 °C: the insulated formula gives a negative W and A (no box without a full-lift root).
        CornerRow{"NegativeArea", {0, 0, -1, -1, 0}, Merge({kVessel, kGas, {{"Edit1", "700"}}}),
                  "结论：\n无效，不能用于选阀", true, "n/a"},
        // Pw 18: Ps = 19.67 MPa within the described steam formula, API's P1 = 22,970 kPa beyond its own.
        CornerRow{"SteamBeyondApi", {0, 0, -1, 0, 1}, Merge({kVessel, kGas, {{"Edit9", "18"}}}),
                  "待定·未对照：\nP1 高于 22057 kPa", false, "n/a"},
        CornerRow{"UnmadeSelection", {1, 0, -1, 0, 0}, Merge({kVessel, kGas}), "结论：\n无效，不能用于选阀", true,
                  "n/a"},
        CornerRow{"SteamWithoutRatedK", {0, 0, -1, 0, 1}, Merge({kVessel, kGas, {{"Edit10", ""}}}),
                  "待定·未对照：\n额定泄放系数 K 未填写", false, "n/a"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same water-spray vessel with the K of two valves: A changes with K, the capacity does not.
TEST_F(CrossCheckWindow, TheCapacityRatioDoesNotFollowTheTypedCoefficient)
{
    std::vector<std::string> ratios;
    for (const char* k : {"0.65", "0.975"}) {
        Calculate(kWaterSprayGas, Merge({kVessel, kGas, {{"Edit10", k}}}));
        ASSERT_NE(form->LastCrossCheck(), nullptr);
        const calc::CrossCheckResult& r = form->LastCrossCheck()->result;
        ratios.push_back(calc::CrossCheckCells(r)[3]);
        EXPECT_EQ(calc::CrossCheckCells(r)[4], "shortfall") << k;
        EXPECT_EQ(WarningLabel()->text().toStdString(), "对照 API 520/521：\n泄放能力偏小 39%") << k;
    }
    EXPECT_EQ(ratios, (std::vector<std::string>{"0.607", "0.607"}));
}

TEST_F(CrossCheckWindow, ClickingTheWarningOpensTheComparison)
{
    Calculate(kIntactInsulationGas, Merge({kVessel, kGas}));
    WithDialog([&] { QTest::mouseClick(Warning(), Qt::LeftButton); },
               [](QDialog& dialog) {
                   const std::string page = dialog.findChild<QLabel*>(QStringLiteral("page"))->text().toStdString();
                   for (const char* part : {"本程序", "API 521 / 520 / 526", "73.8596", "264.2844", "8.8546",
                                            "R = (A·K)/(A_api·Kd) = 0.283", "泄放能力偏小 72%", "MAWP", "C1 = 70900",
                                            "Q = C1·F·Ar_api^0.82", "(8.8546", "× 0.65)/(20.84"})
                       EXPECT_NE(page.find(part), std::string::npos) << part;
               });
}

TEST_F(CrossCheckWindow, ClickingTheNoteOfACaseNotComparedSaysWhyInFull)
{
    Calculate({0, 0, -1, 0, 1}, Merge({kVessel, kGas, {{"Edit9", "18"}}}));
    ASSERT_TRUE(Warning()->isVisible());
    EXPECT_NE(WarningLabel()->toolTip().toStdString().find("API 520 的水蒸气公式不适用"), std::string::npos);
    WithDialog([&] { QTest::mouseClick(Warning(), Qt::LeftButton); },
               [](QDialog& dialog) {
                   const std::string page = dialog.findChild<QLabel*>(QStringLiteral("page"))->text().toStdString();
                   EXPECT_NE(page.find("未对照：API 对照不适用（P1 高于 22057 kPa（API 520 的水蒸气公式不适用））"),
                             std::string::npos)
                       << page;
               });
}

TEST_F(CrossCheckWindow, TheDrainageOptionChangesTheComparisonAndIsKeptWithTheCase)
{
    Calculate(kIntactInsulationGas, Merge({kVessel, kGas}));
    const std::string results = ::testing::PrintToString(ShownResults());
    WithDialog([&] { form->CrossCheckAction()->trigger(); },
               [](QDialog& dialog) {
                   auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("drainageCredit"));
                   EXPECT_FALSE(box->isChecked());
                   box->click();
                   const std::string page = dialog.findChild<QLabel*>(QStringLiteral("page"))->text().toStdString();
                   EXPECT_NE(page.find("C1 = 43200"), std::string::npos);
               });
    EXPECT_TRUE(form->CurrentCase().drainageCredit);
    // With the credit the API heat input is 43,200/70,900 of what it was: R 0.283 → 0.465.
    EXPECT_EQ(WarningLabel()->text().toStdString(), "对照 API 520/521：\n泄放能力偏小 54%");
    EXPECT_EQ(::testing::PrintToString(ShownResults()), results);  // the described results stay
}

TEST_F(CrossCheckWindow, AFailedCalculationLeavesNoComparisonAndOnlyTheDescribedBox)
{
    Calculate(kIntactInsulationGas, Merge({kVessel, kGas}));
    ASSERT_TRUE(Warning()->isVisible());
    Calculate(kIntactInsulationGas, {{"Edit4", "abc"}});
    EXPECT_EQ(shownBoxes, (std::vector<std::string>{"'abc' is not a valid floating point value."}));
    EXPECT_FALSE(Warning()->isVisible());
    EXPECT_FALSE(form->CrossCheckAction()->isEnabled());
    EXPECT_EQ(form->LastCrossCheck(), nullptr);
}

TEST_F(CrossCheckWindow, AnUnmadeSelectionIsSaidNotApplicable)
{
    Calculate({1, 0, -1, 0, 0}, Merge({kVessel, kGas}));  // no correction factor chosen
    ASSERT_NE(form->LastCrossCheck(), nullptr);
    EXPECT_TRUE(Warning()->isVisible());
    EXPECT_EQ(calc::CrossCheckCells(form->LastCrossCheck()->result)[5], "未对照：API 对照不适用（未选择容器外壁纠正系数）。");
}

TEST_F(CrossCheckWindow, OpeningACaseClearsTheComparison)
{
    Calculate(kIntactInsulationGas, Merge({kVessel, kGas}));
    ASSERT_TRUE(Warning()->isVisible());
    cases::Case c = form->CurrentCase();
    c.drainageCredit = true;
    form->ApplyCase(c);
    EXPECT_FALSE(Warning()->isVisible());
    EXPECT_EQ(form->LastCrossCheck(), nullptr);
    EXPECT_TRUE(form->CurrentCase().drainageCredit);
}

}  // namespace
