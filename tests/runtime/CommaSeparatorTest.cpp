// Reading and result text under regional settings whose decimal separator is the comma.
#include <gtest/gtest.h>

#include "runtime/Errors.h"
#include "runtime/NumberText.h"

namespace {

// Runs number reading and result formatting in a process whose regional separator is the comma;
// this test checks that precondition, without which the expected texts further down would not
// hold.
TEST(CommaSeparator, IsTheRegionalSeparator) { EXPECT_EQ(rt::DecimalSeparator(), ','); }

TEST(CommaSeparator, ReadsTheCommaAsDecimalSeparator)
{
    EXPECT_EQ(rt::StrToFloat("1,5"), rt::Extended(1.5));
    EXPECT_EQ(rt::StrToFloat(",25e1"), rt::Extended(2.5));
    EXPECT_EQ(rt::StrToFloat(","), rt::Extended(0.0));
}

TEST(CommaSeparator, RejectsThePoint)
{
    try {
        rt::StrToFloat("1.5");
        FAIL() << "the point was accepted";
    } catch (const rt::EConvertError& e) {
        EXPECT_EQ(e.Message(), "'1.5' is not a valid floating point value");
    }
}

TEST(CommaSeparator, WritesResultsWithTheComma)
{
    // The pattern keeps its point; only the written text takes the regional separator.
    EXPECT_EQ(rt::FormatFloat("0.0000", 443.23685), "443,2369");
    EXPECT_EQ(rt::FormatFloat("0.0000", -1.5e19), "-1,5E19");
}

}  // namespace
