// The command line: no argument opens the window as always; one case file opens the window
// with that case; --batch computes cases without any window (GNU-style options). This part
// needs no window toolkit: the desktop program and the WebAssembly build under node share it;
// only the calculation sheets' PDF (--sheets) comes from the desktop (SheetsWriter).
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cases/Batch.h"

namespace cli {

struct Command {
    enum class Kind { Window, Batch, Help, Version, BatchTemplate, Misuse } kind = Kind::Window;
    std::string caseFile;       // Window: the case to open, or empty
    cases::BatchOptions batch;  // Batch
    bool chineseHeader = false; // BatchTemplate: the window's captions as the header
    std::string sheets;         // Batch: the PDF of the calculation sheets (--sheets), or empty
    std::string problem;        // Misuse: what is wrong
};

// Exit status of command-line misuse (the usage text goes to the error stream).
inline constexpr int kMisuse = 2;

// Exit status of a command this build cannot carry out although it is well formed: the window
// or the calculation sheets' PDF in the build without the window toolkit (node). Not 2: nothing
// is wrong with the command, the same words run on the desktop; and not 1 or 3, which say that a
// file could not be read or written. A script can tell from it that another build would do it.
inline constexpr int kNotInThisBuild = 4;

// Whether the arguments (after the program name) ask for something other than the window, so
// that no display and no window toolkit are needed: --batch, --batch-template, --help,
// --version, or a misuse. The toolkit's own options (-platform and the like) are left aside.
bool IsHeadless(const std::vector<std::string>& args);
std::vector<std::string> WithoutToolkitOptions(const std::vector<std::string>& args);

// Whether a headless command lays out text (the calculation sheets of --sheets), and so needs
// the toolkit's fonts: it then runs on the offscreen platform, still without a display.
bool NeedsFonts(const Command& command);

// Parses the arguments after the program name. For the window, pass the arguments that are
// left once the toolkit has taken its own (-platform and the like).
Command Parse(const std::vector<std::string>& args);

// The usage text, the version line.
std::string Usage();
std::string VersionLine();

// Before anything is opened: a standard stream the program was started with closed ("<&-",
// ">&-") is opened onto /dev/null, so that no file opened later takes its number (the table
// would be written into an input), and the batch refuses to read or write it, saying why.
void FillClosedStandardStreams();

// Makes the row sink that lays out and writes the calculation sheets' PDF (--sheets) at `pdf`
// ("-": standard output), telling its progress on `err` when `progress` is set.
using SheetsWriter =
    std::function<std::unique_ptr<cases::BatchRowSink>(const std::string& pdf, bool progress, std::FILE* err)>;

// Runs a headless command (batch, help, version, template, misuse); returns the exit status.
// Without a SheetsWriter, --sheets is refused with kNotInThisBuild before anything is read.
int RunHeadless(const Command& command, const SheetsWriter& sheets);

// The desktop's: RunHeadless with the toolkit's PDF writer (app/DesktopSheets.cpp).
int RunHeadless(const Command& command);

}  // namespace cli
