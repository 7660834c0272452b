// pow and sin with the library's argument classification and error hook. The arithmetic is
// the program's own (ExactMath.cpp) and sqrt, the same bits on every platform; the C library
// gives only the exact cases.
#include "runtime/MathLib.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

#include "runtime/Bits.h"
#include "runtime/ExactMath.h"

namespace rt {

namespace {

MathErrorHook& Hook()
{
    static MathErrorHook hook;
    return hook;
}

double Report(MathErrorKind kind, const char* function, double arg1, double arg2, double result)
{
    const MathError error{kind, function, arg1, arg2, result};
    if (Hook())
        Hook()(error);
    return result;
}

thread_local PowerMemo* activePowerMemo = nullptr;

// ExactPow, through the thread's memo when one is live.
double Power(double x, double y)
{
    PowerMemo* const memo = activePowerMemo;
    return memo != nullptr ? memo->Power(x, y) : ExactPow(x, y);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr double kSquareRoot = 0.5;

// Beyond this magnitude the argument reduction of sin has no significant bit left.
constexpr double kSinTotalLoss = 9223372036854775808.0;  // 2^63

}  // namespace

const char* MathErrorKindName(MathErrorKind kind)
{
    switch (kind) {
    case MathErrorKind::Domain: return "DOMAIN";
    case MathErrorKind::Sing: return "SING";
    case MathErrorKind::Overflow: return "OVERFLOW";
    case MathErrorKind::Underflow: return "UNDERFLOW";
    case MathErrorKind::TLoss: return "TLOSS";
    case MathErrorKind::PLoss: return "PLOSS";
    }
    return "";
}

bool IsShownToUser(MathErrorKind kind)
{
    return kind != MathErrorKind::Underflow && kind != MathErrorKind::TLoss;
}

std::string MathErrorText(const MathError& error)
{
    return std::string(error.function) + ": " + MathErrorKindName(error.kind) + " error";
}

MathErrorHook SetMathErrorHook(MathErrorHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}

// The square root (every root the formulas take) comes from sqrt, which IEEE 754 requires to
// be correctly rounded, so it is the same double on every platform. pow(x, 0.5) is not:
// glibc's and MinGW's are each one unit in the last place off for about 1 in 1,000 to 1 in
// 4,000 arguments, and not for the same ones, so a root could differ between them. Every other
// power of a finite base with a finite exponent comes from ExactPow, for the same reason. A
// negative base with a whole exponent takes the power of its magnitude with the sign of the
// odd powers put back. The exact cases (a zero or unit base, a zero exponent, an infinite one)
// are the C library's.
double QuietPow(double x, double y)
{
    if (x == 0 || x == 1 || y == 0 || !std::isfinite(x) || !std::isfinite(y))
        return std::pow(x, y);
    if (x > 0)
        return y == kSquareRoot ? std::sqrt(x) : Power(x, y);
    if (y != std::trunc(y))
        return kNaN;  // no real power
    const bool odd = std::fabs(y) < 0x1p53 && std::fmod(y, 2.0) != 0;
    const double magnitude = Power(-x, y);
    return odd ? -magnitude : magnitude;
}

PowerMemo::PowerMemo() : previous_(std::exchange(activePowerMemo, this)) {}  // entries_ filled as kept

PowerMemo::~PowerMemo() { activePowerMemo = previous_; }

double PowerMemo::Power(double x, double y)
{
    const auto xBits = rt::BitsOf(x);
    const auto yBits = rt::BitsOf(y);
    if (reuse_) {
        for (int i = 0; i < count_; ++i) {
            const Entry& e = entries_[static_cast<std::size_t>(i)];
            if (e.x == xBits && e.y == yBits)
                return e.power;
        }
    }
    const double power = ExactPow(x, y);
    if (count_ < kPowers)
        entries_[static_cast<std::size_t>(count_++)] = Entry{xBits, yBits, power};
    return power;
}

double pow(double x, double y)
{
    if (std::isnan(x) || std::isinf(x) || std::isnan(y))
        return Report(MathErrorKind::Overflow, "pow", x, y, kInf);
    if (x < 0 && std::isfinite(y) && y != std::trunc(y))
        return Report(MathErrorKind::Domain, "pow", x, y, kNaN);
    if (x == 0 && y < 0)
        return Report(MathErrorKind::Domain, "pow", x, y, kInf);
    const double r = QuietPow(x, y);
    if (std::isfinite(y)) {
        if (std::isinf(r))
            return Report(MathErrorKind::Overflow, "pow", x, y, kInf);
        if (x != 0 && std::fabs(r) < DBL_MIN)
            return Report(MathErrorKind::Underflow, "pow", x, y, 0.0);
    }
    return r;
}

double sin(double x)
{
    if (!(std::fabs(x) < kSinTotalLoss))  // also true for a not-a-number
        return Report(MathErrorKind::TLoss, "sin", x, 0.0, kNaN);
    // The same bits everywhere for any angle a user types: C libraries' sin, like their pow,
    // differ in the last place now and then, and far from zero MinGW's (the x87's) differs
    // from glibc's even in its leading digits.
    return ExactSin(x);
}

}  // namespace rt
