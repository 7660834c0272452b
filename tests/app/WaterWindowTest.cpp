// Water and steam in the real window: the IAPWS-IF97 note in the comparison dialog and the
// sheet's 注意 for a steam case with q far from h_fg at Ps (none when q is right), the water mark
// in 算例信息, and "水和水蒸气物性…" whose buttons put values into the fields exactly as typing does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "form/CrossCheckDialog.h"
#include "form/WaterPropertiesDialog.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/BoxCatcher.h"
#include "tests/support/WindowFixture.h"
#include "tests/support/WindowState.h"

namespace {

using calc_cases::Edits;
using calc_cases::kGas;
using calc_cases::kVessel;
using calc_cases::Merge;
using calc_cases::Selection;

// Insulated horizontal vessel, full lift, steam; Pw = 8.0: Pz = 8.5, Ps = 1.03·8.5 + 0.1 = 8.855 MPa,
// where IAPWS-IF97 gives h_fg = 1388.2094 kJ/kg (python3-iapws agrees).
const Selection kSteam{0, 0, -1, 0, 1};
const Edits kSteamAt8{{"Edit9", "8.0"}, {"Edit4", "2257"}};
// The same vessel with a liquid at Pw = 1.0: Pd = 1.508 MPa, h_fg = 1945.3161 kJ/kg; the
// cross-check's P1 = 1.529125 MPa: T_sat 199.21 °C, Z 0.9068, ideal-gas k 1.3122.
const Selection kLiquid{0, 0, -1, 0, 2};
const Edits kWater{{"Edit4", "1945"}, {"Edit8", "0.1"}, {"Edit17", "958"}};

const char* const kSteamNote =
    "IAPWS-IF97：q = 2257 kJ/kg，而 Ps = 8.86 MPa 下饱和水的汽化热为 1,388 kJ/kg，相差 63%；q 应取泄放压力下的汽化热。";

class WaterWindow : public testing_support::WindowFixture {
protected:
    void Calculate(const Selection& s, const Edits& edits)
    {
        Fill(s, edits);
        testing_support::BoxCatcher boxes;
        ClickCalculate();
        ASSERT_TRUE(boxes.Texts().empty());
    }

    // Opens a modal dialog of the window through `open`, acts on it, then closes it (unless
    // `inside` did).
    template <typename Dialog>
    void WithDialog(const char* name, const std::function<void()>& open, const std::function<void(Dialog&)>& inside)
    {
        bool seen = false;
        // Polls until the dialog is the active modal window (it opens inside `open`).
        std::function<void(int)> act = [&](int triesLeft) {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || dialog->objectName() != QString::fromUtf8(name)) {
                if (triesLeft > 0)
                    QTimer::singleShot(10, form.get(), [&, triesLeft] { act(triesLeft - 1); });
                return;
            }
            seen = true;
            inside(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        };
        QTimer::singleShot(0, form.get(), [&] { act(300); });
        open();
        EXPECT_TRUE(seen);
    }

    QString CrossCheckPage()
    {
        QString page;
        WithDialog<QDialog>("CrossCheckDialog", [&] { form->CrossCheckAction()->trigger(); },
                            [&](QDialog& d) { page = d.findChild<QLabel*>(QStringLiteral("page"))->text(); });
        return page;
    }

    QStringList SheetNotes() const { return form->LastSheet() != nullptr ? form->LastSheet()->notes : QStringList(); }

    // Marks the case's liquid as water through 算例信息.
    void MarkAsWater(bool water)
    {
        WithDialog<QDialog>("CaseInfoDialog", [&] { form->CaseInfoAction()->trigger(); }, [&](QDialog& d) {
            auto* box = d.findChild<QCheckBox*>(QStringLiteral("water"));
            ASSERT_NE(box, nullptr);
            box->setChecked(water);
            d.accept();
        });
    }

    // Opens the look-up, lets `inside` act on it.
    void WithLookUp(const std::function<void(form::WaterPropertiesDialog&)>& inside)
    {
        WithDialog<form::WaterPropertiesDialog>("WaterPropertiesDialog", [&] { form->WaterPropertiesAction()->trigger(); },
                                                inside);
    }
    static QString Value(QDialog& d, const char* name) { return d.findChild<QLabel*>(QString::fromUtf8(name))->text(); }
};

TEST_F(WaterWindow, SteamWithTheAtmosphericLatentHeatGetsTheNoteInTheDialogAndTheSheet)
{
    Calculate(kSteam, Merge({kVessel, kGas, kSteamAt8}));
    EXPECT_TRUE(CrossCheckPage().contains(QString::fromUtf8(kSteamNote).toHtmlEscaped()));
    EXPECT_TRUE(SheetNotes().contains(QString::fromUtf8(kSteamNote))) << SheetNotes().join('\n').toStdString();
}

TEST_F(WaterWindow, SteamWithTheLatentHeatAtPsGetsNone)
{
    Calculate(kSteam, Merge({kVessel, kGas, kSteamAt8, {{"Edit4", "1388.2"}}}));
    EXPECT_FALSE(CrossCheckPage().contains(QStringLiteral("IAPWS-IF97")));
    for (const QString& note : SheetNotes())
        EXPECT_FALSE(note.startsWith(QStringLiteral("IAPWS-IF97"))) << note.toStdString();
}

TEST_F(WaterWindow, AWaterLiquidGetsTheSaturatedVapourOnlyOnceMarked)
{
    Calculate(kLiquid, Merge({kVessel, kGas, kWater}));
    EXPECT_FALSE(CrossCheckPage().contains(QStringLiteral("IAPWS-IF97")));
    MarkAsWater(true);
    EXPECT_TRUE(form->CurrentCase().water);
    const QString vapour = QStringLiteral("IAPWS-IF97：按饱和水蒸气作气相对照时，P1 = 1.53 MPa 下：M = 18.015，Z = 0.9068，"
                                          "T = 199.21 °C，k = 1.3122（理想气体 cp°/cv°；实际气体 cp/cv = 1.4442）。");
    EXPECT_TRUE(CrossCheckPage().contains(vapour.toHtmlEscaped()));
    EXPECT_TRUE(SheetNotes().contains(vapour));
    MarkAsWater(false);
    EXPECT_FALSE(SheetNotes().contains(vapour));
}

TEST_F(WaterWindow, LookUpStartsAtTheReliefPressureAndShowsTheSaturatedStates)
{
    Fill(kSteam, Merge({kVessel, kGas, kSteamAt8}));
    WithLookUp([&](form::WaterPropertiesDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("pressure"))->text(), QStringLiteral("8.8550"));
        EXPECT_EQ(Value(d, "hfg"), QStringLiteral("1388.2 kJ/kg"));
        // At 8.855 MPa (python3-iapws): T_sat 302.18 °C, h_f 1357.06, h_g 2745.27, Z_g 0.69674.
        EXPECT_TRUE(Value(d, "tSat").startsWith(QStringLiteral("302.18 °C"))) << Value(d, "tSat").toStdString();
        EXPECT_EQ(Value(d, "hf"), QStringLiteral("1357.1 kJ/kg"));
        EXPECT_EQ(Value(d, "hg"), QStringLiteral("2745.3 kJ/kg"));
        EXPECT_EQ(Value(d, "zG"), QStringLiteral("0.6967"));
        EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("fillVapour"))->isEnabled());  // not a water case
        // Beyond 350 °C: not available, nothing to fill.
        d.findChild<QLineEdit*>(QStringLiteral("pressure"))->setText(QStringLiteral("20"));
        EXPECT_EQ(Value(d, "hfg"), QStringLiteral("—"));
        EXPECT_TRUE(Value(d, "status").contains(QStringLiteral("高于 350 °C"))) << Value(d, "status").toStdString();
        EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("fillQ"))->isEnabled());
        d.findChild<QLineEdit*>(QStringLiteral("pressure"))->setText(QStringLiteral("abc"));
        EXPECT_TRUE(Value(d, "status").contains(QStringLiteral("不是数")));
    });
}

TEST_F(WaterWindow, LookUpWithoutAReliefPressureAsksForOne)
{
    Fill(kSteam, {{"Edit4", "2257"}});  // Pw empty
    WithLookUp([&](form::WaterPropertiesDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("pressure"))->text(), QString());
        EXPECT_TRUE(Value(d, "pressureSource").contains(QStringLiteral("无法由当前输入算出")));
        EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("fillQ"))->isEnabled());
    });
}

// The fill puts the text in as typing would: the same window state (texts, frames, enabled
// states) as a second window where the user typed it, and the saved case becomes modified.
TEST_F(WaterWindow, FillingQIsTypingIt)
{
    Fill(kSteam, Merge({kVessel, kGas, kSteamAt8}));
    Type("Edit4", "");  // an empty q: its frame asks for a value
    QTemporaryDir dir;
    ASSERT_TRUE(form->SaveCase(dir.filePath(QStringLiteral("s.svcase"))));
    ASSERT_FALSE(form->IsCaseModified());
    WithLookUp([&](form::WaterPropertiesDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("fillQ"), Qt::LeftButton); });
    EXPECT_EQ(Edit("Edit4")->text(), QStringLiteral("1388.2"));
    EXPECT_TRUE(form->IsCaseModified());

    const std::string filled = testing_support::WindowState(*form);
    form.reset();
    form = CreateFrm1();
    form->show();
    Fill(kSteam, Merge({kVessel, kGas, kSteamAt8}));
    Type("Edit4", "");
    Type("Edit4", "1388.2");
    EXPECT_EQ(filled, testing_support::WindowState(*form));
}

TEST_F(WaterWindow, FillingTheVapourOfAWaterCaseIsTypingIt)
{
    Fill(kLiquid, Merge({kVessel, kGas, kWater}));
    for (const char* edit : {"Edit11", "Edit12", "Edit13", "Edit14"})
        Type(edit, "");
    MarkAsWater(true);
    WithLookUp([&](form::WaterPropertiesDialog& d) {
        // The default is Pd = 1.508 MPa; the vapour basis of the comparison is P1 = 1.529125 MPa.
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("pressure"))->text(), QStringLiteral("1.5080"));
        d.findChild<QLineEdit*>(QStringLiteral("pressure"))->setText(QStringLiteral("1.529125"));
        auto* button = d.findChild<QPushButton*>(QStringLiteral("fillVapour"));
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    });
    EXPECT_EQ(Edit("Edit11")->text(), QStringLiteral("18.015"));
    EXPECT_EQ(Edit("Edit12")->text(), QStringLiteral("0.9068"));
    EXPECT_EQ(Edit("Edit13")->text(), QStringLiteral("199.21"));
    EXPECT_EQ(Edit("Edit14")->text(), QStringLiteral("1.3122"));

    const std::string filled = testing_support::WindowState(*form);
    form.reset();
    form = CreateFrm1();
    form->show();
    Fill(kLiquid, Merge({kVessel, kGas, kWater}));
    for (const char* edit : {"Edit11", "Edit12", "Edit13", "Edit14"})
        Type(edit, "");
    TypeAll({{"Edit11", "18.015"}, {"Edit12", "0.9068"}, {"Edit13", "199.21"}, {"Edit14", "1.3122"}});
    EXPECT_EQ(filled, testing_support::WindowState(*form));
}

// The vapour is filled at the cross-check's P1, as its note gives it, whatever the pressure field
// shows; q stays at Pd, the pressure the area uses. Without a design pressure P1 = 1.21·(Pz − 0.1)
// + 0.101325 = 1.529125 MPa (the values above); with a design pressure of 1.4 MPa P1 = 1.21·1.4 +
// 0.101325 = 1.795325 MPa, where python3-iapws gives T_sat 206.99 °C, Z 0.896392, cp°/cv° 1.311298.
TEST_F(WaterWindow, TheVapourIsFilledAtTheCrossChecksReliefPressure)
{
    Fill(kLiquid, Merge({kVessel, kGas, kWater}));
    MarkAsWater(true);
    WithLookUp([&](form::WaterPropertiesDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("pressure"))->text(), QStringLiteral("1.5080"));
        EXPECT_EQ(d.LatentHeatText(), QStringLiteral("1945.3"));
        EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("vapourSource"))->text().contains(QStringLiteral("P1 = 1.53 MPa")));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("fillVapour")), Qt::LeftButton);
    });
    EXPECT_EQ(Edit("Edit12")->text(), QStringLiteral("0.9068"));
    EXPECT_EQ(Edit("Edit13")->text(), QStringLiteral("199.21"));
    EXPECT_EQ(Edit("Edit14")->text(), QStringLiteral("1.3122"));

    WithDialog<QDialog>("CaseInfoDialog", [&] { form->CaseInfoAction()->trigger(); }, [&](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("design_pressure"))->setText(QStringLiteral("1.4"));
        d.accept();
    });
    WithLookUp([&](form::WaterPropertiesDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("pressure"))->setText(QStringLiteral("0.5"));  // not the vapour's
        EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("vapourSource"))->text().contains(QStringLiteral("P1 = 1.80 MPa")));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("fillVapour")), Qt::LeftButton);
    });
    EXPECT_EQ(Edit("Edit11")->text(), QStringLiteral("18.015"));
    EXPECT_EQ(Edit("Edit12")->text(), QStringLiteral("0.8964"));
    EXPECT_EQ(Edit("Edit13")->text(), QStringLiteral("206.99"));
    EXPECT_EQ(Edit("Edit14")->text(), QStringLiteral("1.3113"));
}

TEST_F(WaterWindow, TheLookUpIsInTheContextMenu)
{
    ASSERT_NE(form->WaterPropertiesAction(), nullptr);
    EXPECT_EQ(form->WaterPropertiesAction()->text(), QStringLiteral("水和水蒸气物性…"));
    EXPECT_TRUE(form->actions().contains(form->WaterPropertiesAction()));
}

}  // namespace
