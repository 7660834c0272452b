// The text of the application's error box for an exception that left a calculation: the one
// rule that the window's error display and the headless batch both apply.
#pragma once

#include <exception>
#include <string>

namespace rt {

// The application's title: the caption of its error boxes and messages.
inline constexpr const char* kApplicationTitle = "安全阀计算软件";

// The message of a program exception (rt::Exception) or std::exception; empty for any other
// object, which the error display shows as an empty box.
std::string ExceptionMessage(std::exception_ptr error);

// Appends "." to a non-empty message whose last character's code is above that of "."
// (letters, digits, the colon, every character beyond ASCII); "…." stays as it is.
// On UTF-8 the last byte decides: a character beyond ASCII ends in a byte above '.'.
std::string WithPeriod(std::string message);

}  // namespace rt
