// GUI test programs: the point as decimal separator, the start-up floating-point environment,
// the application object with its title and error displays, as the program starts them.
#include <gtest/gtest.h>

#include "app/Application.h"
#include "app/StartUp.h"
#include "runtime/FloatEnv.h"
#include "runtime/NumberText.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");  // headless, also while ctest lists the tests
    rt::InitFloatingPointEnvironment();
    TApplication application(argc, argv);
    rt::PinDecimalSeparator('.');
    application.SetTitle(QStringLiteral("安全阀计算软件"));
    InstallErrorDisplays(application);
    InstallToolkitTranslation(application);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
