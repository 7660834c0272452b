// The worked examples of docs/method.md, run through the real window: each row's selections
// chosen, inputs typed and "计  算" clicked; the four result fields and the boxes must be the
// row's. The document cannot drift from the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DocumentExamples.h"

namespace {

using testing_support::WorkedExample;

std::vector<WorkedExample> MethodExamples()
{
    return testing_support::ReadWorkedExamples(QStringLiteral(SVC_METHOD_DOCUMENT), QStringLiteral("## Worked examples"));
}

TEST(MethodDocument, HasItsTableOfWorkedExamples)
{
    EXPECT_GE(MethodExamples().size(), 10U) << "table of worked examples not found in " SVC_METHOD_DOCUMENT;
}

class WorkedExampleInWindow : public testing_support::WorkedExampleWindow,
                              public ::testing::WithParamInterface<WorkedExample> {};

TEST_P(WorkedExampleInWindow, IsWhatTheWindowShows) { Check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(MethodDocument, WorkedExampleInWindow, ::testing::ValuesIn(MethodExamples()),
                         [](const ::testing::TestParamInfo<WorkedExample>& info) {
                             return "Row" + std::to_string(info.index + 1);
                         });

}  // namespace
