// The desktop's headless commands: the shared command line with the calculation sheets' PDF,
// which the toolkit lays out (the offscreen platform, no display needed).
#include "app/CommandLine.h"
#include "sheet/PlantSheets.h"

namespace cli {

int RunHeadless(const Command& command)
{
    return RunHeadless(command, [](const std::string& pdf, bool progress, std::FILE* err) {
        return std::unique_ptr<cases::BatchRowSink>(std::make_unique<sheet::PlantSheets>(pdf, progress, err));
    });
}

}  // namespace cli
