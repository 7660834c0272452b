// The math library the formulas use: pow and sin that report their argument errors through
// a settable hook and return the library's error value, leaving no floating-point fault.
#pragma once

#include <array>
#include <cstdint>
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

// Powers worked out once and taken again. While a memo lives on a thread, each power QuietPow
// works out there with its own arithmetic is kept (up to kPowers of them); once Reuse() has been
// called, a power asked again for the same arguments, bit for bit, is taken from the memo instead
// of being worked out again, and a new one is worked out and kept as before. A correctly rounded
// power depends on its arguments alone, so the value is the same either way. Memos nest: the
// newest one on the thread serves, and ending it brings back the one before.
class PowerMemo {
public:
    PowerMemo();
    ~PowerMemo();
    PowerMemo(const PowerMemo&) = delete;
    PowerMemo& operator=(const PowerMemo&) = delete;

    void Reuse() { reuse_ = true; }
    // x^y for a positive finite x and a finite y other than 0.5, kept or served.
    double Power(double x, double y);

private:
    static constexpr int kPowers = 48;
    struct Entry {
        std::uint64_t x;
        std::uint64_t y;
        double power;
    };
    std::array<Entry, kPowers> entries_;  // the first count_ are kept; the rest are never read
    int count_ = 0;
    bool reuse_ = false;
    PowerMemo* previous_;
};

// sin x (radians). |x| >= 2^63, infinite or not-a-number: TLOSS, returns NaN (silent).
double sin(double x);

}  // namespace rt
