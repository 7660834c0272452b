// x^y = e^(y·ln x), and sin x from its remainder by π/2, in double-double arithmetic (an
// unevaluated sum of two doubles, about 100 significant bits; the small tails of the series in
// plain doubles) from nothing but IEEE 754's correctly rounded +, −, × and ÷, rounded to a
// double once at the end. Every platform therefore gives the same bits: the correctly rounded
// value unless the exact one lies within about 2^-80 (relative) of a halfway point between two
// doubles (for the sine of a large angle close to a multiple of π, where the remainder is
// tiny, the margin is smaller; the bits are the same everywhere all the same). No fused
// multiply-add is asked for, and the library is built without contraction into one:
// exact products come from splitting each factor into halves (Dekker).
#include "runtime/ExactMath.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "runtime/Bits.h"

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

using LogTable = std::array<DD, kLogLast - kLogFirst + 1>;

// ln(1 + j/128) for j = kLogFirst … kLogLast: |s| < 0.18, so 40 terms reach 2^-200.
LogTable LogarithmsOfCentres()
{
    LogTable t{};
    for (int j = kLogFirst; j <= kLogLast; ++j)
        t[static_cast<std::size_t>(j - kLogFirst)] = LogRatio(DD{1.0 + j / 128.0, 0}, 1.0, 40);
    return t;
}

// The tables, worked out once on first use by the same basic operations on every platform.
struct TableSet {
    LogTable log;
    ExpTable expCoarse;  // 2^(a/64)
    ExpTable expFine;    // 2^(b/4096)
};

const TableSet& Tables()
{
    static const TableSet tables{LogarithmsOfCentres(), PowersOfTwo(kExpCoarse, 32), PowersOfTwo(kExpSteps, 16)};
    return tables;
}

// x + y for |x| >= |y| (or x = 0) whose sum does not cancel: the series' steps, where each
// term is a small fraction of the one before. Half the work of the general sum.
constexpr DD AddDominant(DD x, DD y)
{
    const DD s = FastTwoSum(x.hi, y.hi);
    return FastTwoSum(s.hi, s.lo + x.lo + y.lo);
}

// a × b for a double b.
constexpr DD Times(DD a, double b)
{
    const DD p = TwoProduct(a.hi, b);
    return FastTwoSum(p.hi, p.lo + a.lo * b);
}

// a².
constexpr DD Square(DD a)
{
    const DD p = TwoProduct(a.hi, a.hi);
    return FastTwoSum(p.hi, p.lo + 2 * a.hi * a.lo);
}

// The nearest integer to x, |x| < 2^51, halfway cases to even: adding and taking away 1.5·2^52
// leaves no fraction (no call into the C library, whose rounding functions are not inlined).
constexpr double NearestInteger(double x)
{
    constexpr double kShift = 0x1.8p52;
    return (x + kShift) - kShift;
}

constexpr DD kTwoThirds{0x1.5555555555555p-1, 0x1.5555555555555p-55};

// ln x for a finite x > 0, with an error below about 2^-90 of ln x (2^-100 of its parts).
DD Log(double x)
{
    int e = 0;
    auto bits = rt::BitsOf(x);
    if ((bits >> 52) == 0) {  // denormal: bring it into the normal range first
        bits = rt::BitsOf(x * 0x1p54);
        e = -54;
    }
    e += static_cast<int>(bits >> 52) - 1023;
    double m = rt::DoubleOfBits((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1023} << 52));
    if (m > 1.4142135623730951) {
        m *= 0.5;
        ++e;
    }
    // The nearest table centre c = 1 + j/128; m − c is exact (the two lie within a factor 2).
    const auto j = static_cast<int>(NearestInteger((m - 1.0) * kLogSteps));
    const double c = 1.0 + j / static_cast<double>(kLogSteps);
    const double d = m - c;
    // s = (m − c)/(m + c), |s| < 2^-8.5, to double-double by one correction of the quotient:
    // q·(m + c) is exact as a double-double, and d − its high part by Sterbenz's lemma.
    const DD sum = TwoSum(m, c);
    const double q = d / sum.hi;
    const DD product = TwoProduct(q, sum.hi);
    const double remainder = ((d - product.hi) - product.lo) - q * sum.lo;
    const DD s = FastTwoSum(q, remainder / sum.hi);
    // ln(m/c) = 2s + s³·(2/3 + (2/5)s² + (2/7)s⁴ + (2/9)s⁶ + (2/11)s⁸): the bracket's tail,
    // below 2^-18 of it, in double; the next term, (2/13)s^13, is below 2^-100 of the sum.
    const DD s2 = Square(s);
    const double z = s2.hi;
    const double tail = z * (2.0 / 5 + z * (2.0 / 7 + z * (2.0 / 9 + z * (2.0 / 11))));
    const DD bracket = AddDominant(kTwoThirds, DD{tail, 0});
    const DD logRatio = AddDominant(DD{2 * s.hi, 2 * s.lo}, s2 * s * bracket);
    const DD eLn2 = Times(kLn2, static_cast<double>(e));
    return eLn2 + (Tables().log[static_cast<std::size_t>(j - kLogFirst)] + logRatio);
}

// ln 2 / 4096 as the sum of three doubles, the first with 30 significant bits so that its
// product with any k below 2^23 is exact.
constexpr double kStep1 = 0x1.62e42ffp-13;
constexpr double kStep2 = -0x1.718432a1b0e26p-47;
constexpr double kStep3 = -0x1.9ff0342542fc3p-102;
constexpr double kStepsPerUnit = 0x1.71547652b82fep+12;  // 4096 / ln 2

// e^t rounded once to a double: 2^q × 2^(a/64) × 2^(b/4096) × e^r with |r| <= ln 2 / 8192.
double Exp(DD t)
{
    if (t.hi > 710.0)
        return HUGE_VAL;
    if (t.hi < -746.0)
        return 0.0;
    const double k = NearestInteger(t.hi * kStepsPerUnit);  // |k| < 2^23
    // r = t − k·ln 2/4096: t.hi − k·kStep1 is exact (Sterbenz, or k = 0), the next product
    // exact as a double-double, the last far below 2^-100.
    const DD second = TwoProduct(k, kStep2);
    const DD r = DD{t.hi - k * kStep1, 0} + DD{-second.hi, (t.lo - second.lo) - k * kStep3};
    // k = 4096·q + j with 0 <= j < 4096: the floor quotient and remainder by the shift and mask
    // (an arithmetic right shift for a negative k, as C++20 defines it).
    static_assert(kExpSteps == 1 << 12);
    const auto ki = static_cast<std::int32_t>(k);
    const std::int32_t q = ki >> 12;
    const std::int32_t j = ki & (kExpSteps - 1);
    // e^r = 1 + r + r²/2 + r³(1/6 + r/24 + r²/120): r²/2 exact as a double-double, the tail,
    // below 2^-42, in double; the next term, r⁶/720, is below 2^-90.
    const DD half = Square(r);
    const double x = r.hi;
    const double tail = x * x * x * (1.0 / 6 + x * (1.0 / 24 + x * (1.0 / 120)));
    const DD small = TwoSum(r.hi, 0.5 * half.hi);
    const DD expR = FastTwoSum(1.0, small.hi) + DD{0, small.lo + (r.lo + (0.5 * half.lo + tail))};
    const TableSet& tables = Tables();
    const DD v = tables.expCoarse[static_cast<std::size_t>(j / kExpCoarse)] *
                 tables.expFine[static_cast<std::size_t>(j % kExpCoarse)] * expR;
    // v in [1, 2) about: 2^q is exact as a double for normal results, and the product then too.
    if (q > -1022 && q < 1023)
        return v.hi * rt::DoubleOfBits(static_cast<std::uint64_t>(q + 1023) << 52);
    return std::ldexp(v.hi, static_cast<int>(q));
}

// π/2 as the sum of four doubles, each the nearest to what the ones before leave (about 215
// bits): k·π/2 for the largest k, about 2^62.4 at |x| = 2^63, is then off by about 2^-154.
constexpr double kHalfPi1 = 0x1.921fb54442d18p+0;
constexpr double kHalfPi2 = 0x1.1a62633145c07p-54;
constexpr double kHalfPi3 = -0x1.f1976b7ed8fbcp-110;
constexpr double kHalfPi4 = 0x1.4cf98e804177dp-164;

// r − k·π/2, each product exact (Dekker), so the difference keeps its digits.
DD ReduceByHalfPi(DD r, double k)
{
    return (((r - TwoProduct(k, kHalfPi1)) - TwoProduct(k, kHalfPi2)) - TwoProduct(k, kHalfPi3)) -
           TwoProduct(k, kHalfPi4);
}

// The Taylor coefficients of sin r / r and cos r in r², with their signs, from r² on:
// (−1)^n/(2n+1)! and (−1)^n/(2n)!, n = 1 … 13, the first seven as double-doubles.
struct SineSeries {
    std::array<DD, 7> leading;
    std::array<double, 6> tail;
};

constexpr SineSeries kSineOverR{
    {{{-0x1.5555555555555p-3, -0x1.5555555555555p-57},
      {0x1.1111111111111p-7, 0x1.1111111111111p-63},
      {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},
      {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
      {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80},
      {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
      {-0x1.ae7f3e733b81fp-41, -0x1.1d8656b0ee8cbp-97}}},
    {{0x1.952c77030ad4ap-49, -0x1.2f49b46814157p-57, 0x1.71b8ef6dcf572p-66, -0x1.761b41316381ap-75,
      0x1.3f3ccdd165fa9p-84, -0x1.d1ab1c2dccea3p-94}}};

constexpr SineSeries kCosine{
    {{{-0x1p-1, 0},
      {0x1.5555555555555p-5, 0x1.5555555555555p-59},
      {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},
      {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
      {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76},
      {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
      {-0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92}}},
    {{0x1.ae7f3e733b81fp-45, -0x1.6827863b97d97p-53, 0x1.e542ba4020225p-62, -0x1.0ce396db7f853p-70,
      0x1.f2cf01972f578p-80, -0x1.88e85fc6a4e5ap-89}}};

// sin r (cosine = false) or cos r for |r| <= π/4 + a little, in Horner form in r²: the terms
// from r^16 on, below 2^-47, in double; those before in double-double. The first term left
// out, r^28/28!, is below 2^-106.
DD SinCosSeries(DD r, bool cosine)
{
    const SineSeries& c = cosine ? kCosine : kSineOverR;
    const DD z = Square(r);
    double tail = c.tail.back();
    for (auto n = c.tail.size() - 1; n-- > 0;)
        tail = c.tail[n] + z.hi * tail;
    DD sum = AddDominant(c.leading.back(), DD{z.hi * tail, 0});
    for (auto n = c.leading.size() - 1; n-- > 0;)
        sum = AddDominant(c.leading[n], z * sum);
    sum = AddDominant(DD{1, 0}, z * sum);
    return cosine ? sum : sum * r;
}

}  // namespace

double ExactSin(double x)
{
    if (x == 0)
        return x;  // keeps the sign of a zero
    // x = q·π/2 + r with |r| <= π/4 + a little. Up to 2^52 the first multiple is the nearest
    // one or next to it; beyond, x·(2/π) has lost its units (its spacing reaches 2^10 at 2^63),
    // so the remainder, up to about 1,600 then, is reduced again by its own multiple. The
    // quadrant is q modulo 4, with q below 2^63 in a 64-bit integer (long is 32 bits on Windows).
    double k = std::round(x * (1 / kHalfPi1));
    DD r = ReduceByHalfPi(TwoSum(x, 0), k);
    std::int64_t q = static_cast<std::int64_t>(k);
    for (int pass = 0; pass < 2 && std::fabs(r.hi) > kHalfPi1 / 2 + 0x1p-20; ++pass) {
        k = std::round(r.hi * (1 / kHalfPi1));
        r = ReduceByHalfPi(r, k);
        q += static_cast<std::int64_t>(k);
    }
    const auto quadrant = q & 3;
    const DD v = SinCosSeries(r, quadrant % 2 == 1);
    const double rounded = v.hi;
    return quadrant >= 2 ? -rounded : rounded;
}

double ExactPow(double x, double y)
{
    return Exp(Times(Log(x), y));
}

}  // namespace rt
