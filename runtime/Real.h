// A double whose arithmetic and comparisons raise the floating-point faults by IEEE 754's rules.
// Formulas written with Real read as formulas and fault exactly where trapping hardware would.
#pragma once

#include <cmath>

#include "runtime/Extended.h"
#include "runtime/FloatEnv.h"

namespace rt {

class Real {
public:
    // Implicit, so that literals and readers' doubles mix into a formula.
    constexpr Real(double v = 0.0) : v_(v) {}  // NOLINT(google-explicit-constructor)

    constexpr double value() const { return v_; }

    friend Real operator+(Real a, Real b) { return Checked(a, b, a.v_ + b.v_); }
    friend Real operator-(Real a, Real b) { return Checked(a, b, a.v_ - b.v_); }
    friend Real operator*(Real a, Real b) { return Checked(a, b, a.v_ * b.v_); }
    friend Real operator/(Real a, Real b)
    {
        if (b.v_ == 0.0) {
            if (std::isnan(a.v_) || std::isinf(a.v_))
                return a.v_ / b.v_;  // NaN stays quiet; inf / 0 is an exact infinity
            if (a.v_ == 0.0)
                RaiseInvalidOp();  // 0 / 0
            RaiseZeroDivide();     // finite non-zero / 0
        }
        return Checked(a, b, a.v_ / b.v_);
    }
    Real operator-() const { return -v_; }

    // Ordered comparisons signal on a not-a-number, as the x87 FCOM family does.
    friend bool operator<(Real a, Real b)
    {
        Ordered(a, b);
        return a.v_ < b.v_;
    }
    friend bool operator<=(Real a, Real b)
    {
        Ordered(a, b);
        return a.v_ <= b.v_;
    }
    friend bool operator>(Real a, Real b)
    {
        Ordered(a, b);
        return a.v_ > b.v_;
    }
    friend bool operator>=(Real a, Real b)
    {
        Ordered(a, b);
        return a.v_ >= b.v_;
    }

private:
    // A NaN born of non-NaN operands is an invalid operation (inf - inf, 0 * inf, inf / inf);
    // an infinity born of finite operands is an overflow. NaN operands pass through quietly.
    static Real Checked(Real a, Real b, double r)
    {
        if (std::isnan(r)) {
            if (!std::isnan(a.v_) && !std::isnan(b.v_))
                RaiseInvalidOp();
        } else if (std::isinf(r) && std::isfinite(a.v_) && std::isfinite(b.v_)) {
            RaiseOverflow();
        }
        return r;
    }
    static void Ordered(Real a, Real b)
    {
        if (std::isnan(a.v_) || std::isnan(b.v_))
            RaiseInvalidOp();
    }

    double v_;
};

// An extended-precision value stored into a double: overflow when it does not fit.
inline Real ToDouble(Extended x)
{
    const double d = x.ToNearestDouble();
    if (std::isinf(d))
        RaiseOverflow();
    return d;
}

}  // namespace rt
