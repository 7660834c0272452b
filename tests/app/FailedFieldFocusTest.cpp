// After the conversion message the field whose text failed has the focus with its text
// selected (when it is enabled); nothing else changes. Edits take texts of any length.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <limits>
#include <string>
#include <vector>

#include "form/TShape.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/BoxCatcher.h"
#include "tests/support/WindowFixture.h"

namespace {

using calc_cases::Edits;
using calc_cases::kGas;
using calc_cases::kVessel;
using calc_cases::Merge;
using calc_cases::Selection;
using testing_support::BoxCatcher;
using Results = std::vector<std::string>;

class FailedField : public testing_support::WindowFixture {
protected:
    // What the input-state rules set: each input's enabled flag and background, each frame's
    // outline colour.
    std::vector<std::string> States() const
    {
        std::vector<std::string> states;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (auto* shape = qobject_cast<TShape*>(w))
                states.push_back(w->objectName().toStdString() + " " + shape->penColor().name().toStdString());
            else if (qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QComboBox*>(w) != nullptr)
                states.push_back(w->objectName().toStdString() + (w->isEnabled() ? " on " : " off ")
                                 + w->palette().color(QPalette::Base).name().toStdString());
        }
        return states;
    }
};

struct FocusRow {
    const char* name;
    Selection selection;
    Edits edits;
    const char* failing;  // the edit whose text the message quotes
    std::string message;
    bool focused;  // an enabled field gets the focus; a greyed one does not
    Results results;
};

void PrintTo(const FocusRow& row, std::ostream* os) { *os << row.name; }

class FocusAfterConversionMessage : public FailedField, public ::testing::WithParamInterface<FocusRow> {};

TEST_P(FocusAfterConversionMessage, FocusesTheEnabledFieldWithItsTextSelected)
{
    const FocusRow& row = GetParam();
    Fill(row.selection, row.edits);
    // "Insulated", then "not insulated" again: t, λ and δ are greyed out while the intact
    // insulation factor still reads them.
    if (row.selection.factor == 3) {
        Choose("ComboBoxEx1", 0);
        Choose("ComboBoxEx1", 1);
    }
    QLineEdit* failing = Edit(row.failing);
    ASSERT_EQ(failing->isEnabled(), row.focused) << "row's premise";
    Edit("Edit9")->setFocus();
    const std::vector<std::string> statesBefore = States();

    BoxCatcher boxes;
    ClickCalculate();

    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{row.message}) << "the box is as it was";
    EXPECT_EQ(ShownResults(), row.results);
    EXPECT_EQ(States(), statesBefore) << "no frame or state changes";
    // The window's focus widget: it has the focus once the window is active again.
    if (row.focused) {
        EXPECT_EQ(form->focusWidget(), failing);
        EXPECT_EQ(failing->selectedText(), failing->text());
        EXPECT_EQ(failing->cursorPosition(), failing->text().size());
    } else {
        EXPECT_EQ(form->focusWidget(), form->findChild<QPushButton*>("Button1")) << "focus stays on the button";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EmptyMalformedGreyed, FocusAfterConversionMessage,
    ::testing::Values(
        FocusRow{"EmptyLatentHeat", {0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit4", ""}}}), "Edit4",
                 "'' is not a valid floating point value.", true, {"", "", "", ""}},
        // W and Ar are shown; the nozzle area reads Z first and fails on it.
        FocusRow{"MalformedCompressibility", {0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit12", "1..0"}}}), "Edit12",
                 "'1..0' is not a valid floating point value.", true, {"443.2369", "62.8319", "", ""}},
        // Two empty fields: the message quotes the first one read (δ), not the other (q).
        FocusRow{"FirstOfTwoEmpty", {0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit3", ""}, {"Edit4", ""}}}), "Edit3",
                 "'' is not a valid floating point value.", true, {"", "", "", ""}},
        FocusRow{"GreyedThickness", {1, 0, 3, 0, 0}, Merge({kVessel, kGas, {{"Edit3", "4cm"}}}), "Edit3",
                 "'4cm' is not a valid floating point value.", false, {"", "", "", ""}}),
    [](const ::testing::TestParamInfo<FocusRow>& info) { return std::string(info.param.name); });

TEST_F(FailedField, FaultOtherThanConversionLeavesTheFocusOnTheButton)
{
    Fill({0, 0, -1, 0, 0}, Merge({kVessel, kGas, {{"Edit3", "0"}}}));
    BoxCatcher boxes;
    ClickCalculate();
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"Floating point division by zero."});
    EXPECT_EQ(form->focusWidget(), form->findChild<QPushButton*>("Button1"));
}

TEST_F(FailedField, EditsHaveNoLengthLimit)
{
    for (int i = 1; i <= 17; ++i)
        EXPECT_EQ(Edit("Edit" + std::to_string(i))->maxLength(), std::numeric_limits<int>::max()) << "Edit" << i;
}

// A million characters pasted into q are kept whole and read; the box quotes the start and
// the end of the message (which says what is wrong) and counts what it leaves out between.
TEST_F(FailedField, MillionCharacterPasteIsReadWholeAndAbridgedInTheBox)
{
    Fill({0, 0, -1, 0, 0}, Merge({kVessel, kGas}));
    const QString pasted = QString(999'999, u'7') + u'x';
    QApplication::clipboard()->setText(pasted);
    QLineEdit* edit = Edit("Edit4");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(edit->text().size(), 1'000'000);

    QElapsedTimer elapsed;
    elapsed.start();
    BoxCatcher boxes;
    ClickCalculate();
    ASSERT_EQ(boxes.boxes.size(), 1U);
    const std::string message = "'" + pasted.toStdString() + "' is not a valid floating point value.";
    ASSERT_EQ(message.size(), 1'000'039U);
    EXPECT_EQ(boxes.boxes[0].text,
              message.substr(0, 1000) + "…（此处省略 998,039 个字符）…" + message.substr(message.size() - 1000));
    EXPECT_TRUE(boxes.boxes[0].text.ends_with("7777x' is not a valid floating point value.")) << boxes.boxes[0].text;
    EXPECT_LT(elapsed.elapsed(), 60'000) << "the window hung";  // a hang guard, not a speed figure
    EXPECT_EQ(form->focusWidget(), edit);
    EXPECT_EQ(edit->selectedText().size(), 1'000'000);
}

}  // namespace
