// The command line under node (WebAssembly): the desktop's headless commands, the same parsing,
// texts and exit statuses (app/CommandLine.h), without the window and the calculation sheets'
// PDF, which both need the window toolkit.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "runtime/FloatEnv.h"

int main(int argc, char** argv)
{
    cli::FillClosedStandardStreams();
    rt::InitFloatingPointEnvironment();
    // The toolkit's own options (-platform and the like) are left aside as the desktop's
    // headless commands leave them, so that the same words do the same thing.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const cli::Command command = cli::Parse(cli::WithoutToolkitOptions(args));
    if (command.kind == cli::Command::Kind::Window) {
        std::fputs("safety-valve-calc: 这个版本（node 中的 WebAssembly）没有计算窗口，只做批量计算："
                   "--batch、--batch-template、--help、--version\n",
                   stderr);
        return cli::kNotInThisBuild;
    }
    return cli::RunHeadless(command, nullptr);
}
