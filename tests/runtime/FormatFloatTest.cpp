// The result text "0.0000": exact rounding half away from zero, the sign rule, scientific
// notation from 10^18, and the words for not-a-number and the infinities.
#include <gtest/gtest.h>


#include <cfloat>
#include <limits>
#include <stdexcept>
#include <string>

#include "runtime/NumberText.h"
#include "tests/support/NamedRows.h"

namespace {

using testing_support::PrintTo;

// Feeds doubles through FormatFloat and compares the complete text, so digits, sign, separator and
// notation are checked together. The table fixes the four-decimal pattern, and the separate tests
// vary the number of decimals and pass patterns that must be refused. The expected texts contain a
// point, so these tests need regional settings whose decimal separator is the point.
struct Formatted {
    const char* name;
    // Rounding follows the exact binary value, not the decimal typed here: 0.00015 is stored
    // slightly below the half and gives 0.0001, while 0.00005 is stored slightly above it and
    // gives 0.0001 too. Only values such as 0.03125, exact in binary, are true ties.
    double value;
    // In scientific notation the pattern's four decimals no longer apply: the text has at most 15
    // significant digits, without trailing zeros or a plus sign in the exponent. Rounding can
    // carry into a new power of ten, as when 9.9999999999999999e22 becomes 1E23.
    const char* text;
};

class FormatFloatFourDecimals : public ::testing::TestWithParam<Formatted> {};

TEST_P(FormatFloatFourDecimals, ShowsTheRoundedText)
{
    EXPECT_EQ(rt::FormatFloat("0.0000", GetParam().value), GetParam().text);
}

// Exact binary values from Python's decimal module: Decimal(x).
INSTANTIATE_TEST_SUITE_P(
    ResultText, FormatFloatFourDecimals,
    ::testing::Values(
        Formatted{"Zero", 0.0, "0.0000"},
        Formatted{"NegativeZero", -0.0, "0.0000"},
        Formatted{"SmallNegativeRoundsToZeroWithoutSign", -0.00004, "0.0000"},
        Formatted{"OneHalf", 0.5, "0.5000"},
        Formatted{"WholeNumber", 443.0, "443.0000"},
        Formatted{"Negative", -40.29434, "-40.2943"},
        Formatted{"ExactTieGoesAwayFromZero", 0.03125, "0.0313"},
        Formatted{"ExactNegativeTieGoesAwayFromZero", -0.03125, "-0.0313"},
        Formatted{"AnotherExactTie", 1.78125, "1.7813"},
        Formatted{"JustAboveHalfUp", 0.00005, "0.0001"},      // 5.0000000000000002396e-05
        Formatted{"JustAboveHalfNegative", -0.00005, "-0.0001"},
        Formatted{"JustBelowHalfDown", 2.00005, "2.0000"},    // 2.0000499999999998835
        Formatted{"JustBelowHalfDownLarger", 443.12345, "443.1234"},
        Formatted{"JustBelowHalfSmall", 0.00015, "0.0001"},   // 1.4999999999999998686e-04
        Formatted{"AboveHalfCarries", 0.99995, "1.0000"},     // 0.99995000000000000551
        Formatted{"TruncatesBeyondFourth", 12345.67891, "12345.6789"},
        Formatted{"Tiny", 1e-300, "0.0000"},
        Formatted{"Denormal", std::numeric_limits<double>::denorm_min(), "0.0000"},
        Formatted{"LargestBelowScientific", 999999999999999872.0, "999999999999999872.0000"},
        Formatted{"FractionalLargeValue", 4503599627370495.5, "4503599627370495.5000"},
        Formatted{"ScientificFrom1E18", 1e18, "1E18"},
        Formatted{"Scientific1E20", 1e20, "1E20"},
        Formatted{"ScientificNegative", -1.5e19, "-1.5E19"},
        Formatted{"ScientificFifteenDigitsRoundedUp", 123456789012345678901234.0, "1.23456789012346E23"},
        Formatted{"ScientificCarryAddsADigit", 9.9999999999999999e22, "1E23"},
        Formatted{"ScientificTrailingZerosDropped", 1.25e30, "1.25E30"},
        Formatted{"LargestDouble", DBL_MAX, "1.79769313486232E308"},
        Formatted{"NotANumber", std::numeric_limits<double>::quiet_NaN(), "NAN"},
        Formatted{"NegativeNotANumber", -std::numeric_limits<double>::quiet_NaN(), "NAN"},
        Formatted{"Infinity", std::numeric_limits<double>::infinity(), "INF"},
        Formatted{"NegativeInfinity", -std::numeric_limits<double>::infinity(), "-INF"}),
    [](const ::testing::TestParamInfo<Formatted>& info) { return std::string(info.param.name); });

TEST(FormatFloat, OtherDecimalCountsFollowThePattern)
{
    // 2.5 is an exact tie, so this tells rounding away from zero from rounding to even, which
    // would give 2. Without decimals no separator is written.
    EXPECT_EQ(rt::FormatFloat("0", 2.5), "3");
    // The minus sign stays because nonzero digits remain after rounding, unlike -0.00004 with four
    // decimals.
    EXPECT_EQ(rt::FormatFloat("0.00", -1.005), "-1.00");  // -1.00499999999999989342
    EXPECT_EQ(rt::FormatFloat("0.000000", 3.141592654), "3.141593");
}

TEST(FormatFloat, RejectsPatternsItDoesNotKnow)
{
    // Digit grouping and optional digits are refused with an exception, not ignored, so an
    // unsupported pattern cannot yield a plausible but wrong text.
    EXPECT_THROW(rt::FormatFloat("#,##0.00", 1.0), std::invalid_argument);
    // A valid beginning is not enough: the whole pattern has to match, up to its last character.
    EXPECT_THROW(rt::FormatFloat("0.0a", 1.0), std::invalid_argument);
    EXPECT_THROW(rt::FormatFloat("", 1.0), std::invalid_argument);
}

}  // namespace
