// x^y = e^(y·ln x), and sin x from its remainder by π/2, in double-double arithmetic (an
// unevaluated sum of two doubles, about 100 significant bits; the small tails of the series in
// plain doubles) from nothing but IEEE 754's correctly rounded +, −, × and ÷, rounded to a
// double once at the end. Every platform therefore gives the same bits: the correctly rounded
// value unless the exact one lies within about 2^-80 (relative) of a halfway point between two
// doubles. No fused multiply-add is asked for: exact products come from splitting each factor
// into halves (Dekker).
#include "runtime/ExactMath.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace rt {

namespace {

struct DD {
    double hi;
    double lo;
};

// a + b exactly as hi + lo.
constexpr DD TwoSum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

constexpr DD FastTwoSum(double a, double b)  // |a| >= |b|
{
    const double s = a + b;
    return {s, b - (s - a)};
}

// a × b exactly as hi + lo, for |a|, |b| far below 2^996.
constexpr DD TwoProduct(double a, double b)
{
    constexpr double kSplit = 134217729.0;  // 2^27 + 1
    const double p = a * b;
    const double ca = kSplit * a;
    const double ah = ca - (ca - a);
    const double al = a - ah;
    const double cb = kSplit * b;
    const double bh = cb - (cb - b);
    const double bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

constexpr DD operator+(DD a, DD b)
{
    const DD s = TwoSum(a.hi, b.hi);
    const DD t = TwoSum(a.lo, b.lo);
    const DD u = FastTwoSum(s.hi, s.lo + t.hi);
    return FastTwoSum(u.hi, u.lo + t.lo);
}

constexpr DD operator-(DD a) { return {-a.hi, -a.lo}; }
constexpr DD operator-(DD a, DD b) { return a + -b; }

constexpr DD operator*(DD a, DD b)
{
    const DD p = TwoProduct(a.hi, b.hi);
    return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

constexpr DD operator/(DD a, DD b)
{
    const double q1 = a.hi / b.hi;
    const DD r1 = a - b * DD{q1, 0};
    const double q2 = r1.hi / b.hi;
    const DD r2 = r1 - b * DD{q2, 0};
    const double q3 = r2.hi / b.hi;
    return DD{q1, 0} + (DD{q2, 0} + DD{q3, 0});
}

constexpr DD kLn2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};

// The logarithm's table: ln(1 + j/128) for j = -46 … 54 (the centres around [1/√2, √2]).
constexpr int kLogSteps = 128;
constexpr int kLogFirst = -46;
constexpr int kLogLast = 54;

// 1/n for n = 0 … 81 (0 for n = 0): the series' coefficients.
constexpr int kMaxTerm = 81;
const std::array<DD, kMaxTerm + 1>& Reciprocals()
{
    static const auto table = [] {
        std::array<DD, kMaxTerm + 1> t{};
        for (int n = 1; n <= kMaxTerm; ++n)
            t[static_cast<std::size_t>(n)] = DD{1, 0} / DD{static_cast<double>(n), 0};
        return t;
    }();
    return table;
}

// ln(m/c) = 2(s + s³/3 + s⁵/5 + …) with s = (m − c)/(m + c), to the given number of terms.
DD LogRatio(DD m, double c, int terms)
{
    const DD s = (m - DD{c, 0}) / (m + DD{c, 0});
    const DD s2 = s * s;
    DD sum{0, 0};
    for (int k = terms; k >= 1; --k)
        sum = (sum + Reciprocals()[static_cast<std::size_t>(2 * k + 1)]) * s2;
    return (sum + DD{1, 0}) * s * DD{2, 0};
}

const std::array<DD, kLogLast - kLogFirst + 1>& LogTable()
{
    static const auto table = [] {
        std::array<DD, kLogLast - kLogFirst + 1> t{};
        for (int j = kLogFirst; j <= kLogLast; ++j)  // |s| < 0.18: 40 terms reach 2^-200
            t[static_cast<std::size_t>(j - kLogFirst)] = LogRatio(DD{1.0 + j / 128.0, 0}, 1.0, 40);
        return t;
    }();
    return table;
}

// ln x for a finite x > 0.
DD Log(double x)
{
    int e = 0;
    auto bits = std::bit_cast<std::uint64_t>(x);
    if ((bits >> 52) == 0) {  // denormal: bring it into the normal range first
        bits = std::bit_cast<std::uint64_t>(x * 0x1p54);
        e = -54;
    }
    e += static_cast<int>(bits >> 52) - 1023;
    double m = std::bit_cast<double>((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1023} << 52));
    if (m > 1.4142135623730951) {
        m *= 0.5;
        ++e;
    }
    const int j = static_cast<int>(std::round((m - 1.0) * kLogSteps));
    const double c = 1.0 + j / static_cast<double>(kLogSteps);
    // ln(m/c) = 2s + 2s³/3 + 2s⁵(1/5 + s²/7 + s⁴/9 + s⁶/11) with s = (m − c)/(m + c), |s| < 2^-8.5
    // (m − c is exact): the first two terms in double-double, the rest, below 2^-34 of the
    // sum, in double.
    const DD s = DD{m - c, 0} / TwoSum(m, c);
    const DD s2 = s * s;
    const DD s3 = s2 * s;
    const double t = s2.hi;
    const double tail = s3.hi * t * (1.0 / 5 + t * (1.0 / 7 + t * (1.0 / 9 + t * (1.0 / 11))));
    const DD logRatio = (s + s3 * Reciprocals()[3] + DD{tail, 0}) * DD{2, 0};
    const DD logM = LogTable()[static_cast<std::size_t>(j - kLogFirst)] + logRatio;
    return kLn2 * DD{static_cast<double>(e), 0} + logM;
}

// e^r by its Taylor series, for the tables: enough terms for |r| <= 0.7 to reach 2^-106.
DD ExpSeries(DD r, int terms)
{
    DD sum{1, 0};
    for (int n = terms; n >= 1; --n)
        sum = DD{1, 0} + sum * r * Reciprocals()[static_cast<std::size_t>(n)];
    return sum;
}

// 2^(k/4096) = 2^(a/64) × 2^(b/4096) with a, b = 0 … 63.
constexpr int kExpSteps = 4096;
constexpr int kExpCoarse = 64;

using ExpTable = std::array<DD, kExpCoarse>;

// 2^(i/denominator) for i = 0 … 63, each by the series to the given number of terms.
ExpTable PowersOfTwo(int denominator, int terms)
{
    ExpTable t{};
    for (int i = 0; i < kExpCoarse; ++i)
        t[static_cast<std::size_t>(i)] = ExpSeries(kLn2 * DD{i / static_cast<double>(denominator), 0}, terms);
    return t;
}

const ExpTable& ExpCoarse()
{
    static const ExpTable table = PowersOfTwo(kExpCoarse, 32);
    return table;
}

const ExpTable& ExpFine()
{
    static const ExpTable table = PowersOfTwo(kExpSteps, 16);
    return table;
}

// e^t rounded once to a double: 2^q × 2^(a/64) × 2^(b/4096) × e^r with |r| <= ln 2 / 8192.
double Exp(DD t)
{
    if (t.hi > 710.0)
        return HUGE_VAL;
    if (t.hi < -746.0)
        return 0.0;
    const double k = std::round(t.hi * (kExpSteps / kLn2.hi));
    const DD step{kLn2.hi / kExpSteps, kLn2.lo / kExpSteps};  // exact scalings of ln 2
    const DD r = t - step * DD{k, 0};
    const auto ki = static_cast<long>(k);
    const long q = ki >= 0 ? ki / kExpSteps : -((-ki + kExpSteps - 1) / kExpSteps);
    const long j = ki - q * kExpSteps;
    // e^r = 1 + r + r²(1/2 + r/6 + r²/24 + r³/120): the tail, below 2^-27 of the sum, in double.
    const double x = r.hi;
    const double tail = x * x * (1.0 / 2 + x * (1.0 / 6 + x * (1.0 / 24 + x * (1.0 / 120))));
    const DD expR = DD{1, 0} + r + DD{tail, 0};
    const DD v = ExpCoarse()[static_cast<std::size_t>(j / kExpCoarse)]
        * ExpFine()[static_cast<std::size_t>(j % kExpCoarse)] * expR;
    return std::ldexp(v.hi, static_cast<int>(q));
}

// π/2 as the sum of three doubles (about 160 bits).
constexpr double kHalfPi1 = 0x1.921fb54442d18p+0;
constexpr double kHalfPi2 = 0x1.1a62633145c07p-54;
constexpr double kHalfPi3 = -0x1.f1976b7ed8fbcp-110;

// sin r (cosine = false) or cos r for |r| <= π/4 + a little, by the Taylor series in Horner
// form: terms up to r^27/27!, below 2^-100.
DD SinCosSeries(DD r, bool cosine)
{
    const DD r2 = r * r;
    const auto& reciprocal = Reciprocals();
    constexpr int kLast = 26;
    DD sum{1, 0};
    for (int n = cosine ? kLast : kLast + 1; n >= 2; n -= 2)  // sum = 1 − r²/(n(n−1))·sum
        sum = DD{1, 0} - r2 * reciprocal[static_cast<std::size_t>(n)] * reciprocal[static_cast<std::size_t>(n - 1)] * sum;
    return cosine ? sum : sum * r;
}

}  // namespace

double ExactSin(double x)
{
    if (x == 0)
        return x;  // keeps the sign of a zero
    // x − k·π/2 with each product exact, so the remainder keeps its digits.
    const double k = std::round(x * (1 / kHalfPi1));
    const DD r = ((TwoSum(x, 0) - TwoProduct(k, kHalfPi1)) - TwoProduct(k, kHalfPi2)) - TwoProduct(k, kHalfPi3);
    const auto quadrant = static_cast<long>(k) & 3;
    const DD v = SinCosSeries(r, quadrant % 2 == 1);
    const double rounded = v.hi;
    return quadrant >= 2 ? -rounded : rounded;
}

double ExactPow(double x, double y)
{
    const DD t = Log(x) * DD{y, 0};
    return Exp(t);
}

}  // namespace rt
