// Failures the program reports to the user, each with the message shown in the error box.
// The error display appends a final period where the message needs one.
#pragma once

#include <stdexcept>
#include <string>

namespace rt {

// Base of every failure that leaves a handler and reaches the error display.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A field's text is not a number under the reading rules of StrToFloat.
// Message: "'<text>' is not a valid floating point value" (the whole text, blanks included).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Floating-point faults. The environment is re-initialised before one is thrown.
class EMathError : public Exception {
public:
    using Exception::Exception;
};

// 0/0, inf-inf, 0*inf, inf/inf, or an ordered comparison in which a not-a-number takes part.
// Message: "Invalid floating point operation".
class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

// A finite non-zero number divided by zero. Message: "Floating point division by zero".
class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

// A finite result too large for its destination (an arithmetic result, or a number read
// in extended precision that does not fit in a double). Message: "Floating point overflow".
class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

}  // namespace rt
