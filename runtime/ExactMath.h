// The power and the sine of the formulas, the same bits on every platform (see ExactMath.cpp).
#pragma once

namespace rt {

// x^y for a finite x > 0 and a finite y, rounded once to the nearest double; +infinity when it
// overflows, a denormal or zero when it underflows.
double ExactPow(double x, double y);

// sin x for a finite |x| < 2^63, rounded once to the nearest double.
double ExactSin(double x);

}  // namespace rt
