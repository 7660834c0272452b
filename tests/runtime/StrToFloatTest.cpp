// The reading rule of every input field: accepted texts with their exact extended values,
// rejected texts with the conversion message naming the whole text.
#include <gtest/gtest.h>


#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/Errors.h"
#include "runtime/NumberText.h"
#include "tests/support/NamedRows.h"

namespace {

using testing_support::PrintTo;

// An extended value by its fields: sign, exponent of the leading bit, 64-bit significand.
struct Bits {
    bool negative;
    int exponent;
    std::uint64_t significand;
};

constexpr Bits kZero{false, 0, 0};
constexpr Bits kNegativeZero{true, 0, 0};

struct Accepted {
    const char* name;
    std::string text;
    Bits value;  // exact, as the x87 holds the correctly rounded value
};

::testing::AssertionResult HasBits(const std::string& text, Bits expected)
{
    const rt::Extended v = rt::StrToFloat(text);
    if (v.negative() == expected.negative && v.exponent() == expected.exponent
        && v.significand() == expected.significand)
        return ::testing::AssertionSuccess();
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%c 0x%016llX x 2^(%d - 63)", v.negative() ? '-' : '+',
                  static_cast<unsigned long long>(v.significand()), v.exponent());
    return ::testing::AssertionFailure() << "'" << text.substr(0, 60) << "' read as " << buffer;
}

class StrToFloatAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(StrToFloatAccepts, GivesTheExactExtendedValue)
{
    const Accepted& c = GetParam();
    EXPECT_TRUE(HasBits(c.text, c.value));
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, StrToFloatAccepts,
    ::testing::Values(
        Accepted{"Integer", "42", {false, 5, 0xA800000000000000}},
        Accepted{"Exponent", "1.5e2", {false, 7, 0x9600000000000000}},
        Accepted{"CapitalExponentNegative", "25E-1", {false, 1, 0xA000000000000000}},
        Accepted{"SpacesAround", "   7.25  ", {false, 2, 0xE800000000000000}},
        Accepted{"LeadingSeparator", ".5", {false, -1, 0x8000000000000000}},
        Accepted{"TrailingSeparator", "5.", {false, 2, 0xA000000000000000}},
        Accepted{"SeparatorAloneIsZero", ".", kZero},
        Accepted{"MinusSeparatorIsNegativeZero", "-.", kNegativeZero},
        Accepted{"PlusSign", "+3", {false, 1, 0xC000000000000000}},
        Accepted{"NegativeNumber", "-0.046", {true, -5, 0xBC6A7EF9DB22D0E5}},
        Accepted{"ExponentMarkWithoutDigits", "1e", {false, 0, 0x8000000000000000}},
        Accepted{"ExponentSignWithoutDigits", "1e+", {false, 0, 0x8000000000000000}},
        Accepted{"SeparatorThenExponent", "5.e3", {false, 12, 0x9C40000000000000}},
        Accepted{"LeadingZeros", "000123.4500", {false, 6, 0xF6E6666666666666}},
        Accepted{"OneTenthCorrectlyRounded", "0.1", {false, -4, 0xCCCCCCCCCCCCCCCD}},
        Accepted{"ThirtyDigitsCorrectlyRounded", "123456789012345678901234567890",
                 {false, 96, 0xC77487FB61B9F077}},
        Accepted{"LongFraction", "0.333333333333333333333333333333", {false, -2, 0xAAAAAAAAAAAAAAAB}},
        Accepted{"BeyondDoubleStillExtended", "1e400", {false, 1328, 0xDA763FC8CB9FF9E6}},
        Accepted{"BelowDoubleStillExtended", "1e-400", {false, -1329, 0x95FE7E07C91EFAFA}},
        Accepted{"ExponentAtCap", "1e500", {false, 1660, 0xF9B2FF649B8695D7}},
        Accepted{"FourDigitExponentReadWhileBelowCap", "1e4931", {false, 16380, 0xAC23C22116CBF8A4}},
        Accepted{"ExtendedMaximumRegion", "1.1e4932", {false, 16383, 0xECB12AED7F5875E1}},
        Accepted{"ExtendedMaximum", "1.18973149535723176502e4932", {false, 16383, 0xFFFFFFFFFFFFFFFF}},
        // 2^64 + 1 and 2^64 + 3 lie halfway between neighbours: ties go to the even significand.
        Accepted{"TieRoundsDownToEven", "18446744073709551617", {false, 64, 0x8000000000000000}},
        Accepted{"TieRoundsUpToEven", "18446744073709551619", {false, 64, 0x8000000000000002}},
        Accepted{"JustAboveTieRoundsUp", "18446744073709551617.000000000000000000000000001",
                 {false, 64, 0x8000000000000001}},
        Accepted{"TooSmallForExtendedIsZero", "1e-4999", kZero},
        Accepted{"TooSmallNegativeIsNegativeZero", "-1e-4999", kNegativeZero},
        Accepted{"ExtendedDenormalRangeIsZero", "1e-4940", kZero},
        Accepted{"ZeroWithHugeExponent", "0e4999", kZero}),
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
    EXPECT_TRUE(HasBits("0." + std::string(6000, '0') + "1", kZero));
}

TEST(StrToFloat, ManyDigitsAreScaledExactly)
{
    // 2^-1 written with 400 trailing zeros after the significant digits.
    EXPECT_TRUE(HasBits("0.5" + std::string(400, '0'), {false, -1, 0x8000000000000000}));
}

// Around 2^-16382, the smallest normal extended value 3.3621031431120935063e-4932: a value
// that rounds to it is kept, one that would need the denormal range is zero.
TEST(StrToFloat, SmallestNormalExtendedIsKeptAndBelowItIsZero)
{
    const std::string zeros(4931, '0');
    EXPECT_TRUE(HasBits("0." + zeros + "33621031431120935063", {false, -16382, 0x8000000000000000}));
    EXPECT_TRUE(HasBits("-0." + zeros + "336210314311209350626", {true, -16382, 0x8000000000000000}));
    EXPECT_TRUE(HasBits("0." + zeros + "3362103143112093506", kZero));  // largest denormal
    EXPECT_TRUE(HasBits("-0." + zeros + "33621031431120935", kNegativeZero));
    EXPECT_TRUE(HasBits("-0." + zeros + "1", kNegativeZero));
}

// A digit string far longer than 19 digits with a fraction decides the last bit exactly.
TEST(StrToFloat, LongDigitStringsRoundOnTheirLastDigit)
{
    const std::string half = "9223372036854775808.5";  // 2^63 + 1/2: a tie, to even
    EXPECT_TRUE(HasBits(half, {false, 63, 0x8000000000000000}));
    EXPECT_TRUE(HasBits(half + std::string(300, '0') + "1", {false, 63, 0x8000000000000001}));
}

// The exact decimal digits of (2^64 + 1) × 5^16446, so that, scaled by 10^-16446, they write
// (2^64 + 1) × 2^-16446: the midpoint between 2^-16382, the smallest normal extended value,
// and the value one unit above it, 2^-16382 + 2^-16445. Worked out in base 10^9.
std::string SmallestNormalMidpointDigits()
{
    constexpr std::uint64_t kBase = 1000000000;
    std::vector<std::uint64_t> power{1};  // least significant first
    auto multiply = [kBase](std::vector<std::uint64_t>& n, std::uint64_t factor) {
        std::uint64_t carry = 0;
        for (std::uint64_t& limb : n) {
            const std::uint64_t x = limb * factor + carry;
            limb = x % kBase;
            carry = x / kBase;
        }
        for (; carry != 0; carry /= kBase)
            n.push_back(carry % kBase);
    };
    for (int k = 0; k < 16446; ++k)
        multiply(power, 5);
    std::vector<std::uint64_t> sum = power;  // × 2^64, then + 5^16446
    for (int k = 0; k < 64; ++k)
        multiply(sum, 2);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < sum.size(); ++i) {
        const std::uint64_t x = sum[i] + (i < power.size() ? power[i] : 0) + carry;
        sum[i] = x % kBase;
        carry = x / kBase;
    }
    if (carry != 0)
        sum.push_back(carry);
    std::string digits = std::to_string(sum.back());
    for (std::size_t i = sum.size() - 1; i-- > 0;) {
        const std::string limb = std::to_string(sum[i]);
        digits += std::string(9 - limb.size(), '0') + limb;
    }
    return digits;
}

// The rounding boundary with the most significant digits (11,515 of them; no other has more)
// is decided exactly however far beyond it the text goes: a tie to even when the
// text is the midpoint itself, up or down by a digit a million places further on.
TEST(StrToFloat, TheLongestMidpointIsDecidedByDigitsFarBeyondIt)
{
    const std::string digits = SmallestNormalMidpointDigits();
    ASSERT_EQ(digits.size(), 11515u);
    ASSERT_EQ(digits.back(), '5');
    const std::string text = "0." + std::string(16446 - digits.size(), '0') + digits;
    EXPECT_TRUE(HasBits(text, {false, -16382, 0x8000000000000000}));  // the tie, to the even value
    EXPECT_TRUE(HasBits(text + std::string(1000000, '0') + "1", {false, -16382, 0x8000000000000001}));
    std::string below = text;
    below.back() = '4';
    EXPECT_TRUE(HasBits(below + std::string(1000000, '9'), {false, -16382, 0x8000000000000000}));
    EXPECT_TRUE(HasBits("-" + text + "0000e-0", {true, -16382, 0x8000000000000000}));
}

// An integer's boundary: 2^63 + 1/2 followed by a million digits, each way.
TEST(StrToFloat, AMillionDigitsAfterATieDecideItsWay)
{
    EXPECT_TRUE(HasBits("9223372036854775808.5" + std::string(1000000, '0') + "1", {false, 63, 0x8000000000000001}));
    EXPECT_TRUE(HasBits("9223372036854775808.4" + std::string(1000000, '9'), {false, 63, 0x8000000000000000}));
}

}  // namespace

// The quiet form: the value as the reader gives it, or nothing for an empty text, no number, or
// a value beyond a double (1e400 fits the extended reader, not a double).
TEST(NumberOrNothing, IsTheReadersValueOrNothing)
{
    EXPECT_EQ(rt::NumberOrNothing(" 7 "), 7.0);
    EXPECT_EQ(rt::NumberOrNothing("-1.5e-3"), -0.0015);
    for (const char* text : {"", " ", "abc", "1,5", "1e400", "1e5000"})
        EXPECT_FALSE(rt::NumberOrNothing(text).has_value()) << text;
}
