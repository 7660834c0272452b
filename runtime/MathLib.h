// The math library the formulas use: pow and sin that report their argument errors through
// a settable hook and return the library's error value, leaving no floating-point fault.
#pragma once

#include <functional>
#include <string>

namespace rt {

enum class MathErrorKind { Domain, Sing, Overflow, Underflow, TLoss, PLoss };

// "DOMAIN", "SING", "OVERFLOW", "UNDERFLOW", "TLOSS", "PLOSS".
const char* MathErrorKindName(MathErrorKind kind);

struct MathError {
    MathErrorKind kind;
    const char* function;  // "pow" or "sin"
    double arg1;
    double arg2;           // 0 for sin
    double result;         // the error value the function returns
};

// UNDERFLOW and TLOSS pass silently; every other kind is shown to the user.
bool IsShownToUser(MathErrorKind kind);

// "%s: %s error" with the function's name and the kind's word, e.g. "pow: DOMAIN error".
std::string MathErrorText(const MathError& error);

// Called on the calling thread for every error, silent kinds included, before the function
// returns its error value. The application installs its message box here; an empty hook
// ignores errors. Returns the hook it replaces.
using MathErrorHook = std::function<void(const MathError&)>;
MathErrorHook SetMathErrorHook(MathErrorHook hook);

// x^y. Errors:
//   x or y not-a-number, or x infinite        OVERFLOW   returns +inf
//   x < 0 and y finite but not whole           DOMAIN     returns NaN
//   x == 0 and y < 0                           DOMAIN     returns +inf
//   finite arguments, result beyond a double   OVERFLOW   returns +inf
//   x != 0, result too small for a normal      UNDERFLOW  returns 0 (silent)
// Every other case returns QuietPow(x, y).
double pow(double x, double y);

// x^y as pow computes it, the same bits on every platform, with no error decided or reported:
// for callers whose arguments are already known to be in range. The correctly rounded power
// (the square root for y = 0.5); NaN for a negative base with a fractional exponent; the C
// library's value for the exact cases (a zero or unit base, a zero or infinite exponent) and
// for a not-a-number or infinite base.
double QuietPow(double x, double y);

// sin x (radians). |x| >= 2^63, infinite or not-a-number: TLOSS, returns NaN (silent).
double sin(double x);

}  // namespace rt
