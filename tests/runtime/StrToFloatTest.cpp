// The reading rule of every input field: accepted texts with their exact extended values,
// rejected texts with the conversion message naming the whole text.
#include <gtest/gtest.h>


#include <cmath>
#include <string>

#include "runtime/Errors.h"
#include "runtime/NumberText.h"
#include "tests/support/NamedRows.h"

namespace {

using testing_support::PrintTo;

struct Accepted {
    const char* name;
    std::string text;
    long double value;  // exact: the compiler rounds these literals correctly to extended
};

class StrToFloatAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(StrToFloatAccepts, GivesTheExactExtendedValue)
{
    const Accepted& c = GetParam();
    const long double v = rt::StrToFloat(c.text);
    EXPECT_EQ(v, c.value) << "text '" << c.text << "'";
    EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << "sign of '" << c.text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, StrToFloatAccepts,
    ::testing::Values(
        Accepted{"Integer", "42", 42.0L},
        Accepted{"Exponent", "1.5e2", 150.0L},
        Accepted{"CapitalExponentNegative", "25E-1", 2.5L},
        Accepted{"SpacesAround", "   7.25  ", 7.25L},
        Accepted{"LeadingSeparator", ".5", 0.5L},
        Accepted{"TrailingSeparator", "5.", 5.0L},
        Accepted{"SeparatorAloneIsZero", ".", 0.0L},
        Accepted{"MinusSeparatorIsNegativeZero", "-.", -0.0L},
        Accepted{"PlusSign", "+3", 3.0L},
        Accepted{"NegativeNumber", "-0.046", -0.046L},
        Accepted{"ExponentMarkWithoutDigits", "1e", 1.0L},
        Accepted{"ExponentSignWithoutDigits", "1e+", 1.0L},
        Accepted{"SeparatorThenExponent", "5.e3", 5000.0L},
        Accepted{"LeadingZeros", "000123.4500", 123.45L},
        Accepted{"OneTenthCorrectlyRounded", "0.1", 0.1L},
        Accepted{"ThirtyDigitsCorrectlyRounded", "123456789012345678901234567890",
                 123456789012345678901234567890.0L},
        Accepted{"LongFraction", "0.333333333333333333333333333333", 0.333333333333333333333333333333L},
        Accepted{"BeyondDoubleStillExtended", "1e400", 1e400L},
        Accepted{"BelowDoubleStillExtended", "1e-400", 1e-400L},
        Accepted{"ExponentAtCap", "1e500", 1e500L},
        Accepted{"FourDigitExponentReadWhileBelowCap", "1e4931", 1e4931L},
        Accepted{"ExtendedMaximumRegion", "1.1e4932", 1.1e4932L},
        Accepted{"TooSmallForExtendedIsZero", "1e-4999", 0.0L},
        Accepted{"TooSmallNegativeIsNegativeZero", "-1e-4999", -0.0L},
        Accepted{"ExtendedDenormalRangeIsZero", "1e-4940", 0.0L},
        Accepted{"ZeroWithHugeExponent", "0e4999", 0.0L}),
    [](const ::testing::TestParamInfo<Accepted>& info) { return std::string(info.param.name); });

struct Rejected {
    const char* name;
    std::string text;
};

class StrToFloatRejects : public ::testing::TestWithParam<Rejected> {};

TEST_P(StrToFloatRejects, WithTheConversionMessageNamingTheWholeText)
{
    const Rejected& c = GetParam();
    try {
        rt::StrToFloat(c.text);
        FAIL() << "accepted '" << c.text << "'";
    } catch (const rt::EConvertError& e) {
        EXPECT_EQ(e.Message(), "'" + c.text + "' is not a valid floating point value");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, StrToFloatRejects,
    ::testing::Values(
        Rejected{"Empty", ""},
        Rejected{"SpacesOnly", "   "},
        Rejected{"LeadingTab", "\t5"},
        Rejected{"TrailingTab", "5\t"},
        Rejected{"BlankAfterSign", "- 5"},
        Rejected{"DigitGroup", "1 000"},
        Rejected{"FullWidthDigits", "\xEF\xBC\x91\xEF\xBC\x92"},  // "１２"
        Rejected{"CommaUnderPointSeparator", "1,5"},
        Rejected{"SignAlone", "-"},
        Rejected{"PlusAlone", "+"},
        Rejected{"ExponentWithoutMantissa", "e5"},
        Rejected{"SignThenExponent", "-e5"},
        Rejected{"SecondSeparator", "1.2.3"},
        Rejected{"Letter", "5a"},
        Rejected{"SecondExponentMark", "1e5e"},
        Rejected{"BlankInsideExponent", "1e 5"},
        Rejected{"HexPrefix", "0x10"},
        Rejected{"InfinityWord", "inf"},
        Rejected{"NanWord", "NAN"},
        Rejected{"DoubleSign", "--5"},
        Rejected{"ExponentDigitLeftUnread", "1e5000"},
        Rejected{"NegativeExponentDigitLeftUnread", "1e-5000"},
        Rejected{"TooLargeForExtended", "1e4999"},
        Rejected{"TooLargeJustAboveExtendedMaximum", "1.2e4932"},
        Rejected{"NonBreakingSpace", "\xC2\xA0" "5"},
        Rejected{"NewlineAfter", "5\n"}),
    [](const ::testing::TestParamInfo<Rejected>& info) { return std::string(info.param.name); });

TEST(StrToFloat, FiveThousandDigitIntegerIsTooLarge)
{
    EXPECT_THROW(rt::StrToFloat("1" + std::string(5000, '0')), rt::EConvertError);
}

TEST(StrToFloat, LongRunOfFractionZerosComesOutAsZero)
{
    EXPECT_EQ(rt::StrToFloat("0." + std::string(6000, '0') + "1"), 0.0L);
}

TEST(StrToFloat, ManyDigitsAreScaledExactly)
{
    // 2^-1 written with 400 trailing zeros after the significant digits.
    EXPECT_EQ(rt::StrToFloat("0.5" + std::string(400, '0')), 0.5L);
}

}  // namespace
