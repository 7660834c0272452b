// Under a dark system palette the window keeps the light palette its fixed text colours need;
// a light system palette is left alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <cmath>

#include "form/Form1.h"
#include "form/FormColors.h"

namespace {

// The contrast ratio of two colours (1 for equal colours, 21 for black on white), from their
// relative luminance with the sRGB transfer curve.
double Contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

QPalette DarkPalette()
{
    QPalette p(QColor(53, 53, 53), QColor(35, 35, 35));  // button, window
    p.setColor(QPalette::Base, QColor(35, 35, 35));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::ButtonText, Qt::white);
    return p;
}

// Restores the application palette a test changed.
class SystemPalette : public ::testing::Test {
protected:
    void TearDown() override { QApplication::setPalette(saved_); }

private:
    QPalette saved_ = QApplication::palette();
};

using DarkSystemPalette = SystemPalette;

TEST_F(DarkSystemPalette, WindowKeepsTheLightPaletteAndEveryFixedColourReadsWell)
{
    QApplication::setPalette(DarkPalette());
    ASSERT_LT(Contrast(formcolors::Black(), DarkPalette().color(QPalette::Base)), 1.5) << "premise: illegible";
    EXPECT_TRUE(formcolors::UseLightPaletteUnderDarkSystem());
    const std::unique_ptr<TFrm1> form = CreateFrm1();

    for (const char* name : {"ComboBoxEx1", "ComboBoxEx2", "ComboBoxEx4", "ComboBoxEx5"}) {
        auto* combo = form->findChild<QComboBox*>(name);
        EXPECT_EQ(formcolors::FontColor(combo), formcolors::Black()) << name << ": the described colour is kept";
        EXPECT_GE(Contrast(formcolors::FontColor(combo), formcolors::Background(combo)), 7.0) << name;
    }
    // ComboBoxEx3 opened (blue text on the window background) and greyed (gray on button face).
    EXPECT_GE(Contrast(formcolors::Blue(), formcolors::WindowBackground()), 4.5);
    EXPECT_GE(Contrast(formcolors::Gray(), formcolors::ButtonFace()), 2.5);
    for (const char* name : {"StaticText1", "StaticText2", "StaticText3", "StaticText4"}) {
        auto* field = form->findChild<QLabel*>(name);
        EXPECT_GE(Contrast(field->palette().color(field->foregroundRole()), formcolors::ButtonFace()), 4.0) << name;
    }
    EXPECT_GE(Contrast(formcolors::Red(), formcolors::ButtonFace()), 3.0) << "a red frame stays visible";
}

using LightSystemPalette = SystemPalette;

TEST_F(LightSystemPalette, IsLeftAsItIs)
{
    const QPalette light = QApplication::style()->standardPalette();
    QPalette tinted = light;
    tinted.setColor(QPalette::Button, QColor(230, 220, 200));  // a light system colour of the user's
    QApplication::setPalette(tinted);
    EXPECT_FALSE(formcolors::UseLightPaletteUnderDarkSystem());
    EXPECT_EQ(formcolors::ButtonFace(), QColor(230, 220, 200));
}

}  // namespace
