// The valve selection in the real window: "选型…" unavailable before a calculation, the dialog
// from the context menu's action and from the comparison's button, the checks following what
// is typed, the choice kept with the case (modified mark, saved, cleared only by the user), and
// every described control unmoved; the sheet's section and its 注意 line.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "cases/CaseFile.h"
#include "cases/HeadlessForm.h"
#include "sheet/Sheet.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/BoxCatcher.h"
#include "tests/support/WindowFixture.h"

namespace {

using calc_cases::kGas;
using calc_cases::kVessel;
using calc_cases::Merge;
using calc_cases::Selection;

// Insulated vessel, gas, full lift: W 443.2369, A 53.1373 at K 0.65: P_m = 34.5392 mm²; API
// 20.8484 × 0.975 = 20.3272 mm². D (70.9676 × 0.975 = 69.1934 mm²) is suggested.
const Selection kInsulatedGas{0, 0, -1, 0, 0};
// The same vessel with steam: A 42.5157 mm² = W/(5.25·k·Ps) with k 1.4.
const Selection kInsulatedSteam{0, 0, -1, 0, 1};

class ValveSelectionWindow : public testing_support::WindowFixture {
protected:
    void Calculate(const Selection& s)
    {
        Fill(s, Merge({kVessel, kGas}));
        testing_support::BoxCatcher boxes;
        ClickCalculate();
    }

    // Every described control's place, size and visibility.
    std::map<std::string, std::string> Places() const
    {
        std::map<std::string, std::string> state;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            const QRect g = w->geometry();
            state[w->objectName().toStdString()] = std::to_string(g.x()) + "," + std::to_string(g.y()) + "," +
                                                   std::to_string(g.width()) + "," + std::to_string(g.height()) +
                                                   (w->isVisible() ? " shown" : " hidden");
        }
        return state;
    }

    // Opens the selection through `open`, lets `inside` act on it, then closes it.
    void WithValveDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& inside)
    {
        bool seen = false;
        QTimer::singleShot(0, form.get(), [&] {
            auto* dialog = form->findChild<QDialog*>(QStringLiteral("ValveDialog"));
            ASSERT_NE(dialog, nullptr);
            seen = true;
            inside(*dialog);
            dialog->reject();
        });
        open();
        EXPECT_TRUE(seen);
    }

    static std::string Page(QDialog& dialog)
    {
        return dialog.findChild<QLabel*>(QStringLiteral("valvePage"))->text().toStdString();
    }
};

TEST_F(ValveSelectionWindow, UnavailableBeforeACalculation)
{
    EXPECT_FALSE(form->ValveSelectionAction()->isEnabled());
    Calculate(kInsulatedGas);
    EXPECT_TRUE(form->ValveSelectionAction()->isEnabled());
}

TEST_F(ValveSelectionWindow, TheSuggestionAndTheChecksFollowWhatIsTyped)
{
    Calculate(kInsulatedGas);
    const auto before = Places();
    const std::string results = ::testing::PrintToString(ShownResults());
    WithValveDialog([&] { form->ValveSelectionAction()->trigger(); },
                    [&](QDialog& dialog) {
                        EXPECT_NE(Page(dialog).find("D（70.9676 mm²；× 0.975 = 69.1934 mm² ≥ 34.5392 mm²，按本方法）"),
                                  std::string::npos)
                            << Page(dialog);
                        EXPECT_NE(Page(dialog).find("未选阀门"), std::string::npos);
                        // A maker's valve of 30 mm² and K_r 0.9: 27 mm² covers 78 % of P_m.
                        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("valveArea")), "30");
                        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("valveK")), "0.9");
                        EXPECT_NE(Page(dialog).find("= 443.2369 × 27.0000 / 34.5392 = 346.4870 kg/h &lt; W"),
                                  std::string::npos)
                            << Page(dialog);
                        EXPECT_NE(Page(dialog).find("不足 21.8%"), std::string::npos);
                        EXPECT_NE(Page(dialog).find("结论：不合格"), std::string::npos) << Page(dialog);
                        EXPECT_NE(Page(dialog).find("不合格"), std::string::npos);
                        // A letter with them names the body: the maker's figures stay, and nothing is refused.
                        dialog.findChild<QComboBox*>(QStringLiteral("valveLetter"))->setCurrentText(QStringLiteral("D"));
                        auto* area = dialog.findChild<QLineEdit*>(QStringLiteral("valveArea"));
                        auto* k = dialog.findChild<QLineEdit*>(QStringLiteral("valveK"));
                        EXPECT_TRUE(area->isEnabled());
                        EXPECT_EQ(area->text(), QStringLiteral("30"));
                        EXPECT_EQ(k->text(), QStringLiteral("0.9"));
                        EXPECT_EQ(form->CurrentCase().valve.area, "30");
                        EXPECT_EQ(Page(dialog).find("无法校核"), std::string::npos) << Page(dialog);
                        // The letter names the body; the maker's 27 mm² still decide, and fall short.
                        EXPECT_NE(Page(dialog).find("API 526 D 阀体"), std::string::npos) << Page(dialog);
                        EXPECT_NE(Page(dialog).find("结论：不合格"), std::string::npos) << Page(dialog);
                        // Without them the letter's own area and 0.975: D passes.
                        for (QLineEdit* edit : {area, k}) {
                            edit->selectAll();
                            QTest::keyClick(edit, Qt::Key_Backspace);
                        }
                        EXPECT_NE(Page(dialog).find("结论：合格"), std::string::npos) << Page(dialog);
                        EXPECT_NE(Page(dialog).find("按 API 526 有效值合格"), std::string::npos) << Page(dialog);
                        EXPECT_EQ(Page(dialog).find("不合格"), std::string::npos) << Page(dialog);
                    });
    EXPECT_EQ(form->CurrentCase().valve.letter, "D");
    EXPECT_EQ(form->CurrentCase().valve.area, "");
    // No described control moved and nothing appeared but the case's status in its corner: D
    // passes both methods, but a letter alone passes only by API 526's effective values.
    auto after = Places();
    EXPECT_EQ(after.at("CrossCheckWarning"), "8,557,156,36 shown");
    after["CrossCheckWarning"] = before.at("CrossCheckWarning");
    EXPECT_EQ(after, before);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("CrossCheckWarning"))->text(),
              QStringLiteral("结论：\n合格，按 API 526 有效值"));
    EXPECT_EQ(::testing::PrintToString(ShownResults()), results);
}

// Each field's text checked as the batch checks it, the refusal shown in the page as it is typed;
// a usable text clears it. Texts are typed key by key, characters beyond Latin-1 as key text.
struct FieldRow {
    const char* name;
    const char* field;  // the edit's object name
    const char* text;
    const char* note;   // the page's note (HTML-escaped there), empty when none
};

void Retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

const FieldRow kFieldRows[] = {
    {"KbAsAPercentage", "valveKb", "90", "所选阀门无法校核：背压系数 Kb“90”大于 1（应满足 0 < Kb ≤ 1；是否按百分数填写了？）"},
    {"KbOfOne", "valveKb", "1", ""},
    {"AreaWithoutK", "valveArea", "100", "所选阀门无法校核：填了面积而没有额定排量系数 K"},
    {"KWithAZeroWidthSpace", "valveK", "0.9\u200B", "所选阀门无法校核：额定排量系数“0.9\u200B”中有看不见的字符（U+200B 零宽空格），请删去它"},
    {"KAsAPercentage", "valveK", "90", "所选阀门无法校核：额定排量系数“90”大于 1（应满足 0 < K ≤ 1；是否按百分数填写了？）"},
    {"KWithADecimalComma", "valveK", "0,9", "所选阀门无法校核：额定排量系数“0,9”中的“,”不是小数点（也不能作千位分隔），小数点应为“.”"},
    {"K", "valveK", "0.9", ""},
    {"AreaFullWidth", "valveArea", "１００", "所选阀门无法校核：面积“１００”中有全角字符“１”，请用半角输入"},
    {"AreaHuge", "valveArea", "1e308",
     "所选阀门无法校核：面积“1e308”过大，应不大于 167741.6 mm²（API 526 最大孔口 T 的有效面积 16774.16 mm² 的 10 倍；面积以 mm² 计）"},
    {"Area", "valveArea", "100", ""},
    {"DnWithAUnit", "valveDnIn", "50mm", "所选阀门的规格有误：入口通径“50mm”应为正整数（可写作 DN50、DN 50 或 50）"},
    {"Dn", "valveDnIn", "DN 50", ""},
    {"DnOutBare", "valveDnOut", "80", ""},
    {"PnInMegapascals", "valvePn", "1.6MPa",
     "所选阀门的规格有误：公称压力“1.6MPa”应写作 PN16、PN 16 或 16（以 bar 计，可带小数，如 PN 2.5），"
     "或 ASME 压力等级 Class 150、CL150、150LB（150、300、600、900、1500、2500）"},
    {"PnAsAClass", "valvePn", "Class 150", ""},
};

TEST_F(ValveSelectionWindow, EachFieldIsCheckedAsItIsTyped)
{
    Calculate(kInsulatedGas);
    WithValveDialog([&] { form->ValveSelectionAction()->trigger(); },
                    [&](QDialog& dialog) {
                        for (const FieldRow& row : kFieldRows) {
                            auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(row.field));
                            ASSERT_NE(edit, nullptr) << row.field;
                            Retype(edit, QString::fromUtf8(row.text));
                            const std::string page = Page(dialog);
                            const std::string note = QString::fromUtf8(row.note).toHtmlEscaped().toStdString();
                            if (note.empty())
                                EXPECT_TRUE(page.find("无法校核") == std::string::npos && page.find("规格有误") == std::string::npos)
                                    << row.name << ": " << page;
                            else
                                EXPECT_NE(page.find(note), std::string::npos) << row.name << ": " << page;
                        }
                    });
    // What was typed last is the case's choice: the maker's valve with its sizes, rating and Kb.
    const cases::ValveTexts valve = form->CurrentCase().valve;
    EXPECT_EQ(valve, (cases::ValveTexts{"", "DN 50", "80", "Class 150", "conventional", "", "100", "0.9", "1"}));
}

TEST_F(ValveSelectionWindow, TheComparisonsButtonOpensItAndTheSteamValveFallsShort)
{
    Calculate(kInsulatedSteam);
    bool opened = false;
    QTimer::singleShot(0, form.get(), [&] {
        auto* comparison = form->findChild<QDialog*>(QStringLiteral("CrossCheckDialog"));
        ASSERT_NE(comparison, nullptr);
        QTimer::singleShot(0, form.get(), [&] {
            auto* dialog = form->findChild<QDialog*>(QStringLiteral("ValveDialog"));
            ASSERT_NE(dialog, nullptr);
            opened = true;
            // The valve the guide's advice buys: area A and rated K 0.65; the steam area divides
            // by k = 1.4, so it passes 0.65/1.4 = 46.4 % of W.
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("valveArea")), "42.5157");
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("valveK")), "0.65");
            EXPECT_NE(Page(*dialog).find("比安全泄放量 W 少 53.6%（不合格）"), std::string::npos) << Page(*dialog);
            dialog->reject();
            comparison->reject();
        });
        comparison->findChild<QPushButton*>(QStringLiteral("openValveSelection"))->click();
    });
    form->CrossCheckAction()->trigger();
    EXPECT_TRUE(opened);
    // The sheet says it as well: the section, and the failed check in 注意.
    const sheet::Sheet* s = form->LastSheet();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->Find(QString::fromUtf8(sheet::kValveHeading)), nullptr);
    bool noted = false;
    for (const QString& note : s->notes)
        noted = noted || note.startsWith(QStringLiteral("选型校核：所选阀门按本方法的额定泄放量"));
    EXPECT_TRUE(noted) << s->notes.join(u'\n').toStdString();
}

// The window's sheet keeps one status with the batch's: choosing, changing and clearing the valve
// after the calculation changes its status line and front as a headless run of the same case
// gives them. P_m = 34.5392 mm² (above): D passes by its effective values; a maker's 30 mm² at
// K_r 0.9 (27 mm²) falls short.
TEST_F(ValveSelectionWindow, TheSheetsStatusFollowsTheChosenValveAsTheBatchsDoes)
{
    Calculate(kInsulatedGas);
    cases::ValveTexts letter;
    letter.model = "A42Y-16C";
    letter.letter = "D";
    cases::ValveTexts small;
    small.area = "30";
    small.k = "0.9";
    const struct {
        const char* name;
        cases::ValveTexts valve;
        calc::CaseStatus status;
        const char* chosenRow;
    } steps[] = {
        {"none", {}, calc::CaseStatus::Valid, "所选阀门|未选阀门"},
        {"letter", letter, calc::CaseStatus::Pass, "所选阀门|A42Y-16C，常规式，API 526 D"},
        {"small", small, calc::CaseStatus::Fail, "所选阀门|常规式，A_r = 30 mm²，K_r = 0.9"},
        {"cleared", {}, calc::CaseStatus::Valid, "所选阀门|未选阀门"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        form->SetValve(step.valve);
        const sheet::Sheet* s = form->LastSheet();
        ASSERT_NE(s, nullptr);
        const calc::CaseVerdict batch = cases::HeadlessCalculator().Calculate(form->CurrentCase()).verdict;
        EXPECT_EQ(s->verdict.status, step.status);
        EXPECT_EQ(s->verdict.status, batch.status);
        EXPECT_EQ(s->verdict.reasons, batch.reasons);
        EXPECT_TRUE(s->PlainText().contains(QStringLiteral("\n") + sheet::StatusLine(*s) + QStringLiteral("\n")));
        const sheet::Section& front = s->sections.front();
        ASSERT_EQ(front.heading.toStdString(), sheet::kFrontHeading);
        QStringList rows;
        for (const QStringList& row : front.rows)
            rows << row.join(u'|');
        EXPECT_TRUE(rows.contains(QString::fromUtf8(step.chosenRow))) << rows.join(u'\n').toStdString();
        EXPECT_EQ(rows.last(), QStringLiteral("本算例结论|") + QString::fromUtf8(calc::CaseStatusCaption(step.status)));
        EXPECT_EQ(std::count_if(s->sections.begin(), s->sections.end(),
                                [](const sheet::Section& section) { return section.heading.toStdString() == sheet::kFrontHeading; }),
                  1) << "the front once";
    }
}

TEST_F(ValveSelectionWindow, TheChoiceIsKeptWithTheCaseUntilTheUserClearsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.svcase"));
    Calculate(kInsulatedGas);
    ASSERT_TRUE(form->SaveCase(path));
    EXPECT_FALSE(form->IsCaseModified());
    WithValveDialog([&] { form->ValveSelectionAction()->trigger(); },
                    [](QDialog& dialog) {
                        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("valveModel")), "A42Y-16C");
                        dialog.findChild<QComboBox*>(QStringLiteral("valveType"))->setCurrentIndex(1);
                    });
    EXPECT_TRUE(form->IsCaseModified());
    ASSERT_TRUE(form->SaveCase(path));
    const cases::Case saved = cases::ReadCaseFile(path);
    EXPECT_EQ(saved.valve.model, "A42Y-16C");
    EXPECT_EQ(saved.valve.type, "bellows");
    // A new calculation keeps the choice.
    Calculate(kInsulatedGas);
    EXPECT_EQ(form->CurrentCase().valve.model, "A42Y-16C");
    // Only the user clears it.
    WithValveDialog([&] { form->ValveSelectionAction()->trigger(); },
                    [](QDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("valveClear"))->click(); });
    EXPECT_TRUE(form->CurrentCase().valve.Empty());
    EXPECT_TRUE(form->IsCaseModified());
}

}  // namespace
