// The boundary every event handler of the form runs inside: an exception leaving a handler is
// caught here and passed to the application's HandleException, as a window procedure would.
#pragma once

#include <exception>
#include <functional>

namespace form {

using ExceptionHandler = std::function<void(std::exception_ptr)>;

// The application installs its HandleException at start-up; returns the one it replaces.
ExceptionHandler SetExceptionHandler(ExceptionHandler handler);

// Runs a handler; an exception that leaves it goes to the installed handler (or is dropped
// with a warning when none is installed), never into Qt's event loop.
void RunHandler(const std::function<void()>& handler);

}  // namespace form
