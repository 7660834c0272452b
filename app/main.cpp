// Program entry: the floating-point environment, the application object, then start-up.
#include "app/Application.h"
#include "app/StartUp.h"
#include "runtime/FloatEnv.h"

int main(int argc, char** argv)
{
    rt::InitFloatingPointEnvironment();
    TApplication application(argc, argv);
    return RunMainWindow(application);
}
