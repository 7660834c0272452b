// Result fields show their whole text: a smaller font when it is too wide, middle elision
// below the readable floor, the full text as tooltip and in text(), selectable with the mouse.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "form/ResultField.h"
#include "tests/support/WindowFixture.h"

namespace {

enum class Shown { AsIs, Smaller, Elided };

struct FitRow {
    const char* name;
    const char* field;
    const char* text;
    Shown shown;
};

void PrintTo(const FitRow& row, std::ostream* os) { *os << row.name; }

class ResultFit : public testing_support::WindowFixture, public ::testing::WithParamInterface<FitRow> {
protected:
    form::ResultField* Field() const
    {
        // A result field keeps QLabel's meta-object (see form/ResultField.h), so it is looked up
        // as a QLabel.
        return static_cast<form::ResultField*>(form->findChild<QLabel*>(GetParam().field));
    }
};

// The width left for the text inside the frame, after the label's indent.
int Room(const QLabel& field) { return field.contentsRect().width() - field.indent(); }

QFont AtPixels(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

// The columns of the contents rectangle the text colour reaches (green ink on the field).
std::pair<int, int> InkColumns(QLabel& field)
{
    const QImage image = field.grab().toImage();
    const QRect cr = field.contentsRect();
    int first = -1;
    int last = -1;
    for (int x = cr.left(); x <= cr.right(); ++x)
        for (int y = cr.top(); y <= cr.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() > c.red() + 40 && c.green() > c.blue() + 40) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

TEST_P(ResultFit, ShowsTheWholeTextOrItsBothEnds)
{
    const FitRow& row = GetParam();
    form::ResultField* field = Field();
    ASSERT_NE(field, nullptr);
    const QString text = QString::fromLatin1(row.text);
    form->SetResultText(row.field, row.text);
    QCoreApplication::processEvents();  // paints
    const QFont nominal = AtPixels(field->font(), 13);

    EXPECT_EQ(field->text(), text) << "the stored text stays the full result";
    EXPECT_EQ(field->toolTip(), text);
    EXPECT_EQ(field->size(), QSize(97, 25)) << "place and size are kept";
    const auto [firstInk, lastInk] = InkColumns(*field);
    EXPECT_GE(firstInk, 0) << "something is drawn";

    switch (row.shown) {
    case Shown::AsIs:
        EXPECT_EQ(field->ShownPixelSize(), 13);
        EXPECT_FALSE(field->IsElided());
        break;
    case Shown::Smaller: {
        ASSERT_GT(QFontMetrics(nominal).horizontalAdvance(text), Room(*field)) << "row does not need fitting";
        const int pixels = field->ShownPixelSize();
        EXPECT_LT(pixels, 13);
        EXPECT_GE(pixels, form::ResultField::kMinimumPixels);
        EXPECT_FALSE(field->IsElided());
        EXPECT_LE(QFontMetrics(field->font()).horizontalAdvance(text), Room(*field)) << "fits";
        const QFont oneLarger = AtPixels(field->font(), pixels + 1);
        EXPECT_GT(QFontMetrics(oneLarger).horizontalAdvance(text), Room(*field)) << "just enough";
        EXPECT_LT(lastInk, field->contentsRect().right()) << "the text reaches the frame: cut off";
        break;
    }
    case Shown::Elided:
        EXPECT_EQ(field->ShownPixelSize(), form::ResultField::kMinimumPixels);
        EXPECT_TRUE(field->IsElided());
        EXPECT_LT(lastInk, field->contentsRect().right()) << "the elided text reaches the frame";
        break;
    }
}

// The longest texts "0.0000" produces: 18 integer digits with a sign below 10^18, 15
// significant digits with a three-digit exponent from 10^18 on; "-INF". The negative-exponent
// row is one character longer than any the format produces.
INSTANTIATE_TEST_SUITE_P(
    LongestTexts, ResultFit,
    ::testing::Values(FitRow{"Typical", "StaticText1", "443.2369", Shown::AsIs},
                      FitRow{"MinusInfinity", "StaticText2", "-INF", Shown::AsIs},
                      FitRow{"TwelveDigits", "StaticText3", "12345678.9012", Shown::Smaller},
                      FitRow{"Scientific", "StaticText4", "1.16621843127334E25", Shown::Smaller},
                      FitRow{"NegativeLargestScientific", "StaticText1", "-1.23456789012345E308", Shown::Elided},
                      FitRow{"NegativeExponent", "StaticText2", "-1.23456789012345E-308", Shown::Elided},
                      FitRow{"EighteenDigitsNegative", "StaticText3", "-999999999999999872.0000", Shown::Elided}),
    [](const ::testing::TestParamInfo<FitRow>& info) { return std::string(info.param.name); });

using ResultFieldBehaviour = testing_support::WindowFixture;

TEST_F(ResultFieldBehaviour, ShortTextAfterLongOneReturnsToTheFieldsOwnSize)
{
    auto* field = static_cast<form::ResultField*>(form->findChild<QLabel*>("StaticText1"));
    form->SetResultText("StaticText1", "-999999999999999872.0000");
    QCoreApplication::processEvents();
    ASSERT_LT(field->ShownPixelSize(), 13);
    form->SetResultText("StaticText1", "0.0000");
    QCoreApplication::processEvents();
    EXPECT_EQ(field->ShownPixelSize(), 13);
    EXPECT_FALSE(field->IsElided());
    EXPECT_EQ(field->font().pixelSize(), 13);
    EXPECT_EQ(field->toolTip(), "0.0000");
}

TEST_F(ResultFieldBehaviour, DraggingTheMouseSelectsTheTextWithoutTakingTheFocus)
{
    auto* field = form->findChild<QLabel*>("StaticText3");
    form->SetResultText("StaticText3", "53.1373");
    QCoreApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    const int y = field->height() / 2;
    QTest::mousePress(field, Qt::LeftButton, Qt::NoModifier, QPoint(2, y));
    QTest::mouseMove(field, QPoint(field->width() - 3, y));
    QTest::mouseRelease(field, Qt::LeftButton, Qt::NoModifier, QPoint(field->width() - 3, y));
    EXPECT_EQ(field->selectedText(), "53.1373");
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_EQ(field->focusPolicy(), Qt::NoFocus);
}

}  // namespace
