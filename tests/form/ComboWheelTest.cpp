// The mouse wheel over a selection: a focused combo box takes it, an unfocused one passes it
// on to the window's scroll area.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "tests/support/WindowFixture.h"

namespace {

struct WheelRow {
    const char* name;
    const char* combo;
    bool focused;
    bool overTextField;  // the event reaches the combo box's text field first
};
// (A focused combo box's text field passes the wheel on to the combo box itself only for the
// window system's own events, which a test cannot send; so it has no row.)

void PrintTo(const WheelRow& row, std::ostream* os) { *os << row.name; }

class ComboWheel : public testing_support::WindowFixture, public ::testing::WithParamInterface<WheelRow> {};

// One notch down over the middle of the combo box (or its text field).
void TurnWheelDown(QWidget* target)
{
    const QPointF local(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

TEST_P(ComboWheel, ChangesTheItemOnlyWithFocusAndScrollsTheWindowOtherwise)
{
    const WheelRow& row = GetParam();
    form->resize(300, 300);  // smaller than the content: the scroll area has a vertical bar
    QCoreApplication::processEvents();
    QScrollBar* bar = form->findChild<QScrollArea*>()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QComboBox* combo = Combo(row.combo);
    ASSERT_TRUE(combo->isEnabled());
    EXPECT_EQ(combo->focusPolicy(), Qt::StrongFocus) << "the wheel gives no focus";
    if (row.focused) {
        combo->setFocus();
        ASSERT_TRUE(combo->hasFocus());
    } else {
        Edit("Edit4")->setFocus();
        ASSERT_FALSE(combo->hasFocus());
    }
    const QString textBefore = combo->currentText();

    TurnWheelDown(row.overTextField ? static_cast<QWidget*>(combo->lineEdit()) : combo);

    if (row.focused) {
        EXPECT_EQ(combo->currentIndex(), 0) << "the wheel chooses the first item";
        EXPECT_EQ(bar->value(), 0) << "the window stays where it was";
    } else {
        EXPECT_EQ(combo->currentIndex(), -1) << "the selection is unchanged";
        EXPECT_EQ(combo->currentText(), textBefore) << "the prompt is unchanged";
        EXPECT_GT(bar->value(), 0) << "the window scrolled";
    }
}

INSTANTIATE_TEST_SUITE_P(Form, ComboWheel,
                         ::testing::Values(WheelRow{"FocusedInsulation", "ComboBoxEx1", true, false},
                                           WheelRow{"UnfocusedVessel", "ComboBoxEx2", false, false},
                                           WheelRow{"UnfocusedOpeningTextField", "ComboBoxEx4", false, true}),
                         [](const ::testing::TestParamInfo<WheelRow>& info) { return std::string(info.param.name); });

}  // namespace
