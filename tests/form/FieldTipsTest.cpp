// Field tips through the real window: each input and selection shows its Chinese tip on hover
// (symbol, unit, cases and its traps), greyed-out fields and the text field of a combo box
// included; nothing but the tip changes, and labels get none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>
#include <string>
#include <vector>

#include "calc/Formulas.h"
#include "form/FieldTips.h"
#include "tests/support/FormState.h"
#include "tests/support/NamedRows.h"
#include "tests/support/WindowFixture.h"

namespace {

// Sends a tooltip event to each input and compares three things: the tip the control then holds,
// the text form::FieldTip gives for its name, and the text QToolTip shows. The control's tip is
// empty until the first hover, so the empty check and the snapshot of the form come before the
// event and the second snapshot after it. Two further tests ask FieldTip directly, without a
// window, for quoted formulas and for names that have no tip.
struct TipCase {
    const char* name;
    // The object name serves twice: to find the widget in the window and as the key passed to
    // form::FieldTip.
    const char* control;
    std::vector<const char*> fragments;  // each must be in the tip
};

using testing_support::PrintTo;

// The parameter interface is added beside WindowFixture, which is itself a test fixture, so each
// row gets its own set-up and tear-down.
class FieldTips : public testing_support::WindowFixture, public ::testing::WithParamInterface<TipCase> {
protected:
    // Hovers where the user would: an edit itself, a combo box's text field.
    void Hover(QWidget* control) const
    {
        // The text field covers most of an editable combo box and receives the pointer there. The
        // test still reads the tip from the combo box, so the event has to be traced from the
        // field to its box.
        QWidget* target = control;
        if (auto* combo = qobject_cast<QComboBox*>(control); combo != nullptr && combo->lineEdit() != nullptr)
            target = combo->lineEdit();
        const QPoint at(3, 3);
        // The event carries the same point twice, within the widget and on the screen. sendEvent
        // delivers it before returning, so the tip can be read straight after Hover.
        QHelpEvent event(QEvent::ToolTip, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
    }
};

TEST_P(FieldTips, ShowOnHoverWithSymbolUnitCasesAndTraps)
{
    const TipCase& c = GetParam();
    auto* control = form->findChild<QWidget*>(QString::fromLatin1(c.control));
    ASSERT_NE(control, nullptr);
    const QWidget* client = form->findChild<QWidget*>(QStringLiteral("ClientArea"));
    // Must be taken before the hover, as it is the state the final comparison measures against.
    const auto before = testing_support::FormState(client);
    EXPECT_TRUE(control->toolTip().isEmpty()) << "the tip is given on the first hover, not at start";

    Hover(control);
    const QString tip = control->toolTip();
    EXPECT_EQ(tip, form::FieldTip(c.control));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), tip);
    // Equality with FieldTip alone would also hold if both were empty; the fragments rule that out
    // and pin the content.
    for (const char* fragment : c.fragments)
        EXPECT_TRUE(tip.contains(QString::fromUtf8(fragment))) << fragment << " missing in:\n" << tip.toStdString();
    // True for the Edit rows. A combo box is not a QLineEdit itself, though it contains one, so it
    // is skipped.
    if (qobject_cast<QLineEdit*>(control) != nullptr) {
        EXPECT_TRUE(tip.contains(QStringLiteral("半角"))) << "every number field warns of full-width digits";
    }
    EXPECT_EQ(testing_support::Changes(before, testing_support::FormState(client)), std::vector<std::string>{});
    // The tip window is shared by the application; left open, it could satisfy the visibility
    // check of the next row.
    QToolTip::hideText();
}

// 22 rows: 17 edits and 5 combo boxes. In the phi row 0.7854 is 45° in radians (45 × π / 180); sin
// 45° is 0.7071 but sin(45 rad) is 0.8509, and 0.7071 / 0.8509 = 0.83 is the 17 % it looks for.
INSTANTIATE_TEST_SUITE_P(
    EveryInputAndSelection, FieldTips,
    ::testing::Values(
        TipCase{"t", "Edit1", {"t — 排放温度", "[℃]", "保温设备", "完好保温", "650 ℃"}},
        TipCase{"lambda", "Edit2", {"λ — ", "[W/(m·℃)]", "保温设备", "0.046"}},
        TipCase{"delta", "Edit3", {"δ — ", "[m]", "0.04", "division by zero"}},
        TipCase{"q", "Edit4", {"q — ", "[kJ/kg]", "任何介质"}},
        TipCase{"Do", "Edit5", {"Do — ", "[m]", "润湿面积"}},
        TipCase{"L", "Edit6", {"L — ", "[m]", "卧式"}},
        TipCase{"h", "Edit7", {"h — ", "[m]", "立式"}},
        TipCase{"Po", "Edit8", {"Po — ", "绝压", "0 MPa(绝压)", "不是大气压", "0.1", "水蒸气不用"}},
        TipCase{"Pw", "Edit9", {"Pw — ", "表压", "加了两次", "7 %"}},
        TipCase{"K", "Edit10", {"K — ", "气体、液体", "水蒸气不用", "K/k", "0.46"}},
        TipCase{"M", "Edit11", {"M — ", "任何介质"}},
        TipCase{"Z", "Edit12", {"Z — ", "任何介质"}},
        TipCase{"T", "Edit13", {"T — ", "℃", "273.15", "任何介质"}},
        TipCase{"k", "Edit14", {"k — ", "任何介质", "k = 1", "液体"}},
        TipCase{"phi", "Edit15", {"φ — ", "弧度", "0.7854", "sin 45 rad", "17 %", "锥面密封"}},
        TipCase{"hv", "Edit16", {"hv — ", "[mm]", "平面密封", "锥面密封"}},
        TipCase{"rho", "Edit17", {"ρ — ", "[kg/m³]", "液体"}},
        TipCase{"Insulation", "ComboBoxEx1", {"保温设备", "非保温设备", "0.0000"}},
        TipCase{"Vessel", "ComboBoxEx2", {"半球封头", "椭圆封头", "立式", "Ar = 0"}},
        TipCase{"CorrectionFactor", "ComboBoxEx3", {"1.0", "0.3", "0.6", "904.4", "F = 0"}},
        TipCase{"Opening", "ComboBoxEx4", {"全启式", "平面密封", "锥面密封", "弧度", "hv"}},
        TipCase{"Medium", "ComboBoxEx5", {"气体", "水蒸气", "液体", "22 MPa", "任何介质"}}),
    [](const ::testing::TestParamInfo<TipCase>& info) { return std::string(info.param.name); });

// The tips quote the method's formulas as the sheet's derivation writes them.
TEST(FieldTipTable, QuoteTheMethodsFormulas)
{
    namespace f = calc::formula;
    // Pointers to the shared formula objects, not copies of their texts: a formula reworded there
    // fails here until the tip is reworded too.
    const std::vector<std::pair<const char*, std::vector<const calc::Formula*>>> quoted{
        {"Edit1", {&f::kWInsulated}},
        {"Edit6", {&f::kArHemispherical, &f::kArElliptical}},
        {"Edit7", {&f::kArVertical}},
        {"Edit8", {&f::kR}},
        {"Edit11", {&f::kS}},
        {"Edit15", {&f::kDConical}},
        {"Edit16", {&f::kDFlat}},
        {"Edit17", {&f::kALiquid}},
        {"ComboBoxEx1", {&f::kWInsulated, &f::kWBare}},
        {"ComboBoxEx2", {&f::kArHemispherical, &f::kArElliptical, &f::kArVertical}},
        {"ComboBoxEx3", {&f::kFIntactInsulation}},
        {"ComboBoxEx4", {&f::kDFullLift, &f::kDFlat, &f::kDConical}},
    };
    // The text is passed with its length, so it need not end in a null character.
    for (const auto& [control, formulas] : quoted)
        for (const calc::Formula* formula : formulas)
            EXPECT_TRUE(form::FieldTip(control).contains(QString::fromUtf8(formula->text.data(), formula->text.size())))
                << control << " lacks " << formula->text;
}

// Names must match as a whole: "Edit18" begins with "Edit1", which has a tip, and still has to
// give an empty one.
TEST(FieldTipTable, OnlyTheInputsAndSelectionsHaveTips)
{
    EXPECT_TRUE(form::FieldTip("Label1").isEmpty());
    EXPECT_TRUE(form::FieldTip("Button1").isEmpty());
    EXPECT_TRUE(form::FieldTip("Edit18").isEmpty());
    EXPECT_TRUE(form::FieldTip("StaticText1").isEmpty());
}

}  // namespace
