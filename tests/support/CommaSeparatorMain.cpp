// Test programs for regional settings whose decimal separator is the comma, pinned once here.
#include <gtest/gtest.h>

#include "runtime/FloatEnv.h"
#include "runtime/NumberText.h"

int main(int argc, char** argv)
{
    rt::PinDecimalSeparator(',');
    rt::InitFloatingPointEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
