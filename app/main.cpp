// Program entry: the floating-point environment, then either the window (with a case file to
// open, when one is given) or a command that needs no window (--batch, --help, …).
#include <QCoreApplication>
#include <csignal>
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
    // Beyond a file size limit (ulimit -f) a write fails with its reason instead of the signal
    // ending the program: the window keeps its unsaved case and shows why the save failed, the
    // batch says why it could not write its output.
    std::signal(SIGXFSZ, SIG_IGN);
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
