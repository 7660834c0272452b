// The API cross-check in the real window: nothing new without a shortfall; with one, an amber
// warning that moves, covers and re-words nothing; "对照计算…" with both methods and the drainage
// option, which the case keeps; nothing after a failed calculation or a case opened.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QTimer>
#include <map>
#include <string>

#include "calc/CrossCheckText.h"
#include "form/CrossCheckDialog.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/BoxCatcher.h"
#include "tests/support/WindowFixture.h"

namespace {

using calc_cases::Edits;
using calc_cases::kGas;
using calc_cases::kVessel;
using calc_cases::Merge;
using calc_cases::Selection;

// Insulated vessel, gas, full lift: this program's A = 53.1373 mm², API's 20.85 (ratio 2.55).
const Selection kInsulatedGas{0, 0, -1, 0, 0};
// The same vessel without insulation, "容器地面有完好保温": A is 0.425 of API's.
const Selection kIntactInsulationGas{1, 0, 3, 0, 0};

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

TEST_F(CrossCheckWindow, WithoutAShortfallNothingNewAppears)
{
    const auto before = DescribedControls();
    Calculate(kInsulatedGas, Merge({kVessel, kGas}));
    EXPECT_EQ(ShownResults(), (std::vector<std::string>{"443.2369", "62.8319", "53.1373", "8.2254"}));
    EXPECT_TRUE(shownBoxes.empty());
    EXPECT_FALSE(Warning()->isVisible());
    EXPECT_EQ(DescribedControls(), before);
    ASSERT_NE(form->LastCrossCheck(), nullptr);
    const calc::CrossCheckResult& r = form->LastCrossCheck()->result;
    ASSERT_TRUE(r.applicable) << r.reason;
    EXPECT_FALSE(r.shortfall);
    EXPECT_EQ(calc::CrossCheckCells(r)[3], "2.549");
    EXPECT_TRUE(form->CrossCheckAction()->isEnabled());
}

TEST_F(CrossCheckWindow, AShortfallShowsAnAmberWarningThatMovesAndCoversNothing)
{
    const auto before = DescribedControls();
    Calculate(kIntactInsulationGas, Merge({kVessel, kGas}));
    EXPECT_TRUE(shownBoxes.empty());
    // The described results, exactly as always (4.2e-6·λ·(904.4 − t)/δ = 3.8855e-3).
    EXPECT_EQ(ShownResults(), (std::vector<std::string>{"73.8596", "62.8319", "8.8546", "3.3577"}));
    ASSERT_TRUE(Warning()->isVisible());
    EXPECT_EQ(WarningLabel()->text().toStdString(), "对照 API 520/521：\n喷嘴面积偏小 58%");
    EXPECT_NE(WarningLabel()->toolTip().toStdString().find("4.2×10⁻⁶"), std::string::npos);
    EXPECT_EQ(DescribedControls(), before);
    // Inside the client area, overlapping no other control.
    const QRect place = Warning()->geometry();
    EXPECT_TRUE(Warning()->parentWidget()->rect().contains(place));
    for (QWidget* sibling : Warning()->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling != Warning() && sibling->isVisible()) {
            EXPECT_FALSE(sibling->geometry().intersects(place)) << sibling->objectName().toStdString();
        }
    }
}

TEST_F(CrossCheckWindow, ClickingTheWarningOpensTheComparison)
{
    Calculate(kIntactInsulationGas, Merge({kVessel, kGas}));
    WithDialog([&] { QTest::mouseClick(Warning(), Qt::LeftButton); },
               [](QDialog& dialog) {
                   const std::string page = dialog.findChild<QLabel*>(QStringLiteral("page"))->text().toStdString();
                   for (const char* part : {"本程序", "API 521 / 520 / 526", "73.8596", "264.2844", "8.8546",
                                            "A/A_api = <b>0.425</b>", "喷嘴面积偏小 58%", "MAWP", "C1 = 70900"})
                       EXPECT_NE(page.find(part), std::string::npos) << part;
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
    // With the credit the API heat input is 43,200/70,900 of what it was: A/A_api 0.425 → 0.697.
    EXPECT_EQ(WarningLabel()->text().toStdString(), "对照 API 520/521：\n喷嘴面积偏小 30%");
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
    EXPECT_FALSE(Warning()->isVisible());
    EXPECT_EQ(calc::CrossCheckCells(form->LastCrossCheck()->result)[4], "API 对照不适用：未选择容器外壁纠正系数。");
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
