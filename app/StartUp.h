// Start-up after the application object exists: title, error displays, the main form, the
// message loop. Shared by main() and the tests that start the program in-process.
#pragma once

#include <QString>

class TApplication;

// Routes handler exceptions to the application's HandleException and math-library errors to
// its error box.
void InstallErrorDisplays(TApplication& application);

// Loads the toolkit's own Simplified Chinese translation when it is installed, so standard
// buttons and dialogs read in Chinese ("确定"). Returns whether it was loaded.
bool InstallToolkitTranslation(TApplication& application);

// Sets the title, installs the error displays and the toolkit translation, keeps the palette
// light under a dark system palette, creates the main form into Frm1, shows it and runs the
// message loop until it closes. A case file, when given, is opened once the window shows (a bad
// file shows its box over the window as it starts). An exception escaping these steps is shown
// with the error display. Always returns 0, the program's exit code.
int RunMainWindow(TApplication& application, const QString& caseFile = QString());
