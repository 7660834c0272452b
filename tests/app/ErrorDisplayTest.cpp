// The application's error display (period rule, box) and the math library's error box.
#include <gtest/gtest.h>

#include <QApplication>
#include <limits>
#include <stdexcept>
#include <string>

#include "app/Application.h"
#include "runtime/Errors.h"
#include "tests/support/BoxCatcher.h"
#include "tests/support/NamedRows.h"

namespace {

using testing_support::BoxCatcher;
using testing_support::PrintTo;

// The cast is unchecked: the application object must already exist and must be a TApplication,
// otherwise using the returned reference is undefined behaviour.
TApplication& App() { return *static_cast<TApplication*>(QCoreApplication::instance()); }

struct PeriodCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
    // letters and digits.
    const char* name;
    const char16_t* message;
    const char16_t* shown;
};

class PeriodRule : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodRule, AppendsAPeriodAfterCharactersAboveThePoint)
{
    // fromUtf16 without a length reads up to the terminating zero, so the Empty row passes a
    // string with no last character to examine.
    EXPECT_EQ(TApplication::WithPeriod(QString::fromUtf16(GetParam().message)).toStdU16String(),
              std::u16string(GetParam().shown));
}

// The last character decides by its code against the full stop, U+002E. Slash (U+002F) is the
// nearest one above and gains a period; the full stop itself and Hyphen (U+002D) just below it
// gain none. Both sides of the boundary are therefore pinned, and "why?" becomes "why?." because
// U+003F lies above it.
INSTANTIATE_TEST_SUITE_P(
    ErrorDisplay, PeriodRule,
    ::testing::Values(PeriodCase{"Letter", u"Floating point overflow", u"Floating point overflow."},
                      PeriodCase{"Digit", u"code 9", u"code 9."},
                      PeriodCase{"Colon", u"note:", u"note:."},
                      PeriodCase{"QuestionMark", u"why?", u"why?."},
                      PeriodCase{"Slash", u"a/", u"a/."},
                      PeriodCase{"ChineseCharacter", u"错误", u"错误."},
                      PeriodCase{"AlreadyAPeriod", u"done.", u"done."},
                      PeriodCase{"Space", u"trailing ", u"trailing "},
                      PeriodCase{"ClosingParenthesis", u"(x)", u"(x)"},
                      PeriodCase{"ExclamationMark", u"stop!", u"stop!"},
                      PeriodCase{"Comma", u"a,", u"a,"},
                      PeriodCase{"Hyphen", u"a-", u"a-"},
                      PeriodCase{"Quote", u"'x'", u"'x'"},
                      PeriodCase{"Empty", u"", u""}),
    [](const ::testing::TestParamInfo<PeriodCase>& info) { return std::string(info.param.name); });

TEST(ErrorBox, ShowsTheMessageWithTitleErrorIconAndOneOk)
{
    BoxCatcher boxes;
    App().HandleException(std::make_exception_ptr(rt::EZeroDivide()));
    // Stops the test here when the count is wrong, since the lines below index the first box.
    ASSERT_EQ(boxes.boxes.size(), 1U);
    EXPECT_EQ(boxes.boxes[0].text, "Floating point division by zero.");
    EXPECT_EQ(boxes.boxes[0].title, "安全阀计算软件");
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.boxes[0].buttonCount, 1);
    EXPECT_TRUE(boxes.boxes[0].applicationModal);
}

TEST(ErrorBox, EmptyMessageShowsAnEmptyBoxWithTheTitle)
{
    BoxCatcher boxes;
    // An empty message gets no period, yet the box must still appear.
    App().HandleException(std::make_exception_ptr(rt::Exception("")));
    ASSERT_EQ(boxes.boxes.size(), 1U);
    EXPECT_EQ(boxes.boxes[0].text, "");
    EXPECT_EQ(boxes.boxes[0].title, "安全阀计算软件");
}

TEST(ErrorBox, ForeignExceptionObjectShowsAnEmptyMessage)
{
    BoxCatcher boxes;
    // An int derives from no exception class, so there is no message to take; the error is still
    // reported, with empty text.
    App().HandleException(std::make_exception_ptr(42));
    ASSERT_EQ(boxes.boxes.size(), 1U);
    EXPECT_EQ(boxes.boxes[0].text, "");
}

TEST(ErrorBox, StandardExceptionShowsItsMessage)
{
    BoxCatcher boxes;
    App().HandleException(std::make_exception_ptr(std::runtime_error("out of memory")));
    ASSERT_EQ(boxes.boxes.size(), 1U);
    // The message ends in "y", above the full stop, so the period rule applies to standard
    // exceptions too.
    EXPECT_EQ(boxes.boxes[0].text, "out of memory.");
}

struct MathBoxCase {
    const char* name;
    rt::MathErrorKind kind;
    const char* function;
    const char* shown;  // nullptr: no box
};

class MathErrorBox : public ::testing::TestWithParam<MathBoxCase> {};

TEST_P(MathErrorBox, ShowsTheKindCaptionedWithTheExecutableName)
{
    const MathBoxCase& c = GetParam();
    BoxCatcher boxes;
    // The three numbers are the same for every row and appear in no expected text, which combines
    // only function and kind: "pow" with Sing gives "pow: SING error".
    TApplication::ShowMathError({c.kind, c.function, 0.0, 0.0, std::numeric_limits<double>::quiet_NaN()});
    if (c.shown == nullptr) {
        EXPECT_TRUE(boxes.boxes.empty());
        // A silent kind ends here, because the checks below require exactly one box.
        return;
    }
    ASSERT_EQ(boxes.boxes.size(), 1U);
    // The text ends in a letter but has no period: the rule tested by PeriodRule does not apply to
    // this box.
    EXPECT_EQ(boxes.boxes[0].text, c.shown);
    // Tied to the test program's own file name, unlike the fixed title of the HandleException
    // boxes; renaming the executable breaks this check.
    EXPECT_EQ(boxes.boxes[0].title, "app_tests");
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.boxes[0].buttonCount, 1);
    EXPECT_TRUE(boxes.boxes[0].applicationModal);
}

// The two loss kinds differ although both come from "sin": PLoss shows a box, TLoss does not.
INSTANTIATE_TEST_SUITE_P(
    MathLibrary, MathErrorBox,
    ::testing::Values(MathBoxCase{"Domain", rt::MathErrorKind::Domain, "pow", "pow: DOMAIN error"},
                      MathBoxCase{"Overflow", rt::MathErrorKind::Overflow, "pow", "pow: OVERFLOW error"},
                      MathBoxCase{"Singularity", rt::MathErrorKind::Sing, "pow", "pow: SING error"},
                      MathBoxCase{"PartialLoss", rt::MathErrorKind::PLoss, "sin", "sin: PLOSS error"},
                      MathBoxCase{"UnderflowIsSilent", rt::MathErrorKind::Underflow, "pow", nullptr},
                      MathBoxCase{"TotalLossIsSilent", rt::MathErrorKind::TLoss, "sin", nullptr}),
    [](const ::testing::TestParamInfo<MathBoxCase>& info) { return std::string(info.param.name); });

}  // namespace
