// Program entry: the floating-point environment, then either the window (with a case file to
// open, when one is given) or a command that needs no window (--batch, --help, …).
#include <QCoreApplication>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/StartUp.h"
#include "runtime/FloatEnv.h"

namespace {

std::vector<std::string> ArgumentsAfterProgram(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace

int main(int argc, char** argv)
{
    rt::InitFloatingPointEnvironment();
    if (cli::IsHeadless(ArgumentsAfterProgram(argc, argv))) {
        // No display and no widget: works over SSH. The application object reads the regional
        // settings, so numbers are read with the same decimal separator as in the window.
        QCoreApplication core(argc, argv);
        return cli::RunHeadless(cli::Parse(cli::WithoutToolkitOptions(ArgumentsAfterProgram(argc, argv))));
    }
    TApplication application(argc, argv);  // takes the toolkit's own options out of argv
    const cli::Command command = cli::Parse(ArgumentsAfterProgram(argc, argv));
    if (command.kind != cli::Command::Kind::Window)
        return cli::RunHeadless(command);
    return RunMainWindow(application, QString::fromLocal8Bit(command.caseFile));
}
