// IAPWS-IF97 regions 1, 2 and 4: the coefficient tables and the property relations.
#include "props/If97.h"

#include <cmath>
#include <cstddef>

namespace props::if97 {
namespace {

struct Term {
    int I;
    int J;
    double n;
};

// Table 2: coefficients and exponents of the region 1 equation (Eq. 7).
constexpr Term kRegion1[] = {
    {0, -2, 0.14632971213167},     {0, -1, -0.84548187169114},    {0, 0, -0.37563603672040e1},
    {0, 1, 0.33855169168385e1},    {0, 2, -0.95791963387872},     {0, 3, 0.15772038513228},
    {0, 4, -0.16616417199501e-1},  {0, 5, 0.81214629983568e-3},   {1, -9, 0.28319080123804e-3},
    {1, -7, -0.60706301565874e-3}, {1, -1, -0.18990068218419e-1}, {1, 0, -0.32529748770505e-1},
    {1, 1, -0.21841717175414e-1},  {1, 3, -0.52838357969930e-4},  {2, -3, -0.47184321073267e-3},
    {2, 0, -0.30001780793026e-3},  {2, 1, 0.47661393906987e-4},   {2, 3, -0.44141845330846e-5},
    {2, 17, -0.72694996297594e-15}, {3, -4, -0.31679644845054e-4}, {3, 0, -0.28270797985312e-5},
    {3, 6, -0.85205128120103e-9},  {4, -5, -0.22425281908000e-5}, {4, -2, -0.65171222895601e-6},
    {4, 10, -0.14341729937924e-12}, {5, -8, -0.40516996860117e-6}, {8, -11, -0.12734301741641e-8},
    {8, -6, -0.17424871230634e-9}, {21, -29, -0.68762131295531e-18}, {23, -31, 0.14478307828521e-19},
    {29, -38, 0.26335781662795e-22}, {30, -39, -0.11947622640071e-22},
    {31, -40, 0.18228094581404e-23}, {32, -41, -0.93537087292458e-25},
};

// Table 10: the ideal-gas part of region 2 (Eq. 16), exponent J° and coefficient n°.
struct IdealTerm {
    int J;
    double n;
};
constexpr IdealTerm kRegion2Ideal[] = {
    {0, -0.96927686500217e1}, {1, 0.10086655968018e2},   {-5, -0.56087911283020e-2},
    {-4, 0.71452738081455e-1}, {-3, -0.40710498223928},  {-2, 0.14240819171444e1},
    {-1, -0.43839511319450e1}, {2, -0.28408632460772},   {3, 0.21268463753307e-1},
};

// Table 11: the residual part of region 2 (Eq. 17).
constexpr Term kRegion2Residual[] = {
    {1, 0, -0.17731742473213e-2},  {1, 1, -0.17834862292358e-1},  {1, 2, -0.45996013696365e-1},
    {1, 3, -0.57581259083432e-1},  {1, 6, -0.50325278727930e-1},  {2, 1, -0.33032641670203e-4},
    {2, 2, -0.18948987516315e-3},  {2, 4, -0.39392777243355e-2},  {2, 7, -0.43797295650573e-1},
    {2, 36, -0.26674547914087e-4}, {3, 0, 0.20481737692309e-7},   {3, 1, 0.43870667284435e-6},
    {3, 3, -0.32277677238570e-4},  {3, 6, -0.15033924542148e-2},  {3, 35, -0.40668253562649e-1},
    {4, 1, -0.78847309559367e-9},  {4, 2, 0.12790717852285e-7},   {4, 3, 0.48225372718507e-6},
    {5, 7, 0.22922076337661e-5},   {6, 3, -0.16714766451061e-10}, {6, 16, -0.21171472321355e-2},
    {6, 35, -0.23895741934104e2},  {7, 0, -0.59059564324270e-17}, {7, 11, -0.12621808899101e-5},
    {7, 25, -0.38946842435739e-1}, {8, 8, 0.11256211360459e-10},  {8, 36, -0.82311340897998e1},
    {9, 13, 0.19809712802088e-7},  {10, 4, 0.10406965210174e-18}, {10, 10, -0.10234747095929e-12},
    {10, 14, -0.10018179379511e-8}, {16, 29, -0.80882908646985e-10}, {16, 50, 0.10693031879409},
    {18, 57, -0.33662250574171},   {20, 20, 0.89185845355421e-24}, {20, 35, 0.30629316876232e-12},
    {20, 48, -0.42002467698208e-5}, {21, 21, -0.59056029685639e-25}, {22, 53, 0.37826947613457e-5},
    {23, 39, -0.12768608934681e-14}, {24, 26, 0.73087610595061e-28}, {24, 40, 0.55414715350778e-16},
    {24, 58, -0.94369707241210e-6},
};

// Table 34: the coefficients n1 ... n10 of the saturation-line equation (Eq. 28).
constexpr double kN[11] = {
    0,
    0.11670521452767e4,  -0.72421316703206e6, -0.17073846940092e2, 0.12020824702470e5,
    -0.32325550322333e7, 0.14915108613530e2,  -0.48232657361591e4, 0.40511340542057e6,
    -0.23855557567849,   0.65017534844798e3,
};

// Reducing quantities: region 1 p* = 16.53 MPa, T* = 1386 K; region 2 p* = 1 MPa, T* = 540 K.
constexpr double kRegion1Pressure = 16.53;
constexpr double kRegion1Temperature = 1386.0;
constexpr double kRegion2Pressure = 1.0;
constexpr double kRegion2Temperature = 540.0;

// x^e for every integer e from Lowest to Highest (Lowest <= 0 <= Highest), by repeated
// multiplication (x^e for e < 0 from 1/x): one table per sum instead of a call of pow for each
// of some 200 powers. The products carry at most some 60 roundings, a few parts in 10^14, far
// below the equations' own accuracy; every platform rounds them alike.
template <int Lowest, int Highest>
class Powers {
    static_assert(Lowest <= 0 && Highest >= 0);

public:
    explicit Powers(double x) {
        v_[-Lowest] = 1.0;
        for (int e = 1; e <= Highest; ++e)
            v_[e - Lowest] = v_[e - 1 - Lowest] * x;
        if constexpr (Lowest < 0) {
            const double inverse = 1.0 / x;
            for (int e = -1; e >= Lowest; --e)
                v_[e - Lowest] = v_[e + 1 - Lowest] * inverse;
        }
    }
    double operator()(int e) const { return v_[e - Lowest]; }

private:
    double v_[Highest - Lowest + 1] = {};
};

// The lowest and highest power of a base a sum of terms asks for: each exponent x, and for the
// derivatives x - 1 (x != 0) and x - 2 (x != 0, 1); never above 0 or below 0 on the wrong side.
template <typename T, std::size_t N>
constexpr int LowestPower(const T (&terms)[N], int T::*exponent) {
    int lowest = 0;
    for (const T& t : terms) {
        const int x = t.*exponent;
        lowest = x < lowest ? x : lowest;
        if (x != 0 && x - 1 < lowest) lowest = x - 1;
        if (x != 0 && x != 1 && x - 2 < lowest) lowest = x - 2;
    }
    return lowest;
}
template <typename T, std::size_t N>
constexpr int HighestPower(const T (&terms)[N], int T::*exponent) {
    int highest = 0;
    for (const T& t : terms)
        highest = t.*exponent > highest ? t.*exponent : highest;
    return highest;
}

// The powers of tau the ideal-gas part of region 2 and its derivatives take.
using IdealPowers = Powers<LowestPower(kRegion2Ideal, &IdealTerm::J), HighestPower(kRegion2Ideal, &IdealTerm::J)>;

// A dimensionless Gibbs free energy and its derivatives by pi and tau.
struct Gibbs {
    double g = 0, gp = 0, gpp = 0, gt = 0, gtt = 0, gpt = 0;
};

// The sum over the terms of one Gibbs equation of the form
// sum n · a(pi)^I · b(tau)^J, with a = sign·pi + shiftP and b = tau + shiftT; sign is the
// derivative da/dpi (-1 for region 1's 7.1 - pi, +1 for region 2's pi).
// With kEnthalpyOnly, the sum of gt alone (the others stay 0), term for term as in the whole sum.
template <const auto& kTerms, bool kEnthalpyOnly = false>
Gibbs SumTerms(double a, double signA, double b) {
    Gibbs r;
    const Powers<LowestPower(kTerms, &Term::I), HighestPower(kTerms, &Term::I)> powA(a);
    const Powers<LowestPower(kTerms, &Term::J), HighestPower(kTerms, &Term::J)> powB(b);
    const auto& terms = kTerms;
    for (const Term& t : terms) {
        if constexpr (kEnthalpyOnly) {
            const double aI = powA(t.I);
            const double bJ1 = t.J != 0 ? powB(t.J - 1) : 0.0;
            r.gt += t.n * aI * t.J * bJ1;
            continue;
        }
        const double aI = powA(t.I), bJ = powB(t.J);
        const double aI1 = t.I >= 1 ? powA(t.I - 1) : 0.0;
        const double aI2 = t.I >= 2 ? powA(t.I - 2) : 0.0;
        const double bJ1 = t.J != 0 ? powB(t.J - 1) : 0.0;
        const double bJ2 = t.J != 0 && t.J != 1 ? powB(t.J - 2) : 0.0;
        r.g += t.n * aI * bJ;
        r.gp += signA * t.n * t.I * aI1 * bJ;
        r.gpp += t.n * t.I * (t.I - 1) * aI2 * bJ;
        r.gt += t.n * aI * t.J * bJ1;
        r.gtt += t.n * aI * t.J * (t.J - 1) * bJ2;
        r.gpt += signA * t.n * t.I * aI1 * t.J * bJ1;
    }
    return r;
}

}  // namespace

// Eq. 7: gamma(pi, tau) = sum n_i (7.1 - pi)^I_i (tau - 1.222)^J_i, pi = p/16.53 MPa,
// tau = 1386 K/T; the properties by the relations of Table 3.
State Region1(double p, double T) {
    const double pi = p / kRegion1Pressure, tau = kRegion1Temperature / T;
    const Gibbs g = SumTerms<kRegion1>(7.1 - pi, -1.0, tau - 1.222);
    const double RT = kGasConstant * T;  // [kJ/kg]
    State s;
    s.p = p;
    s.T = T;
    s.v = pi * g.gp * RT / p / 1000.0;  // kJ/(kg·MPa) = 1e-3 m³/kg
    s.h = tau * g.gt * RT;
    s.u = RT * (tau * g.gt - pi * g.gp);
    s.s = kGasConstant * (tau * g.gt - g.g);
    s.cp = -kGasConstant * tau * tau * g.gtt;
    const double d = g.gp - tau * g.gpt;
    s.cv = kGasConstant * (-tau * tau * g.gtt + d * d / g.gpp);
    s.w = std::sqrt(RT * 1000.0 * g.gp * g.gp / (d * d / (tau * tau * g.gtt) - g.gpp));
    return s;
}

// Eq. 15: gamma = gamma° + gamma^r, pi = p/1 MPa, tau = 540 K/T, with the ideal-gas part
// (Eq. 16) gamma° = ln pi + sum n°_i tau^J°_i and the residual part (Eq. 17)
// gamma^r = sum n_i pi^I_i (tau - 0.5)^J_i; the properties by the relations of Table 12.
State Region2(double p, double T) {
    const double pi = p / kRegion2Pressure, tau = kRegion2Temperature / T;
    double g0 = std::log(pi), g0t = 0, g0tt = 0;
    const IdealPowers power(tau);
    for (const IdealTerm& t : kRegion2Ideal) {
        g0 += t.n * power(t.J);
        if (t.J != 0) g0t += t.n * t.J * power(t.J - 1);
        if (t.J != 0 && t.J != 1) g0tt += t.n * t.J * (t.J - 1) * power(t.J - 2);
    }
    const double g0p = 1.0 / pi;
    const Gibbs r = SumTerms<kRegion2Residual>(pi, 1.0, tau - 0.5);
    const double RT = kGasConstant * T;  // [kJ/kg]
    State s;
    s.p = p;
    s.T = T;
    s.v = pi * (g0p + r.gp) * RT / p / 1000.0;
    s.h = tau * (g0t + r.gt) * RT;
    s.u = RT * (tau * (g0t + r.gt) - pi * (g0p + r.gp));
    s.s = kGasConstant * (tau * (g0t + r.gt) - (g0 + r.g));
    s.cp = -kGasConstant * tau * tau * (g0tt + r.gtt);
    const double e = 1.0 + pi * r.gp - tau * pi * r.gpt;
    const double f = 1.0 - pi * pi * r.gpp;
    s.cv = kGasConstant * (-tau * tau * (g0tt + r.gtt) - e * e / f);
    s.w = std::sqrt(RT * 1000.0 * (1.0 + 2.0 * pi * r.gp + pi * pi * r.gp * r.gp) /
                    (f + e * e / (tau * tau * (g0tt + r.gtt))));
    return s;
}

namespace {

// The specific enthalpies alone [kJ/kg], as Region1(p, T).h and Region2(p, T).h give them.
double Region1Enthalpy(double p, double T) {
    const double pi = p / kRegion1Pressure, tau = kRegion1Temperature / T;
    const Gibbs g = SumTerms<kRegion1, true>(7.1 - pi, -1.0, tau - 1.222);
    const double RT = kGasConstant * T;
    return tau * g.gt * RT;
}

double Region2Enthalpy(double p, double T) {
    const double pi = p / kRegion2Pressure, tau = kRegion2Temperature / T;
    double g0t = 0;
    const IdealPowers power(tau);
    for (const IdealTerm& t : kRegion2Ideal)
        if (t.J != 0) g0t += t.n * t.J * power(t.J - 1);
    const Gibbs r = SumTerms<kRegion2Residual, true>(pi, 1.0, tau - 0.5);
    const double RT = kGasConstant * T;
    return tau * (g0t + r.gt) * RT;
}

}  // namespace

// Eq. 16, second tau-derivative of gamma°: gamma°_tautau = sum n°_i J°_i (J°_i - 1) tau^(J°_i - 2).
double IdealGasHeatCapacity(double T) {
    const double tau = kRegion2Temperature / T;
    double g0tt = 0;
    const IdealPowers power(tau);
    for (const IdealTerm& t : kRegion2Ideal)
        if (t.J != 0 && t.J != 1) g0tt += t.n * t.J * (t.J - 1) * power(t.J - 2);
    return -kGasConstant * tau * tau * g0tt;
}

// Eq. 30 with Eq. 29b: theta = T/1 K + n9/(T/1 K - n10), A = theta² + n1 theta + n2,
// B = n3 theta² + n4 theta + n5, C = n6 theta² + n7 theta + n8,
// p_s/1 MPa = [2C / (-B + (B² - 4AC)^0.5)]^4.
double SaturationPressure(double T) {
    const double th = T + kN[9] / (T - kN[10]);
    const double A = th * th + kN[1] * th + kN[2];
    const double B = kN[3] * th * th + kN[4] * th + kN[5];
    const double C = kN[6] * th * th + kN[7] * th + kN[8];
    const double x = 2.0 * C / (-B + std::sqrt(B * B - 4.0 * A * C));
    return x * x * x * x;
}

// Eq. 31 with Eq. 29a: beta = (p/1 MPa)^0.25, E = beta² + n3 beta + n6,
// F = n1 beta² + n4 beta + n7, G = n2 beta² + n5 beta + n8, D = 2G / (-F - (F² - 4EG)^0.5),
// T_s/1 K = [n10 + D - ((n10 + D)² - 4(n9 + n10 D))^0.5] / 2.
double SaturationTemperature(double p) {
    const double beta = std::sqrt(std::sqrt(p));
    const double E = beta * beta + kN[3] * beta + kN[6];
    const double F = kN[1] * beta * beta + kN[4] * beta + kN[7];
    const double G = kN[2] * beta * beta + kN[5] * beta + kN[8];
    const double D = 2.0 * G / (-F - std::sqrt(F * F - 4.0 * E * G));
    return (kN[10] + D - std::sqrt((kN[10] + D) * (kN[10] + D) - 4.0 * (kN[9] + kN[10] * D))) / 2.0;
}

double MinSaturationPressure() {
    static const double p = SaturationPressure(kMinSaturationTemperature);
    return p;
}

double MaxSaturationPressure() {
    static const double p = SaturationPressure(kMaxSaturationTemperature);
    return p;
}

double Saturation::VapourCompressibility() const {
    // p [MPa] · v [m³/kg] = 1000 · p·v [kJ/kg]
    return p * vapour.v * 1000.0 / (kGasConstant * T);
}

double Saturation::IdealGasHeatCapacityRatio() const {
    const double cp0 = IdealGasHeatCapacity(T);
    return cp0 / (cp0 - kGasConstant);
}

namespace {

// The saturation line at p: its availability and, when available, T; no state worked out.
Saturation SaturationLine(double p) {
    Saturation r;
    r.p = p;
    if (!std::isfinite(p)) {
        r.availability = Availability::NotANumber;
        return r;
    }
    if (p < MinSaturationPressure()) {
        r.availability = Availability::BelowRange;
        return r;
    }
    if (p > MaxSaturationPressure()) {
        r.availability = Availability::AboveRange;
        return r;
    }
    r.availability = Availability::Available;
    r.T = SaturationTemperature(p);
    return r;
}

}  // namespace

Saturation SaturationAtPressure(double p) {
    Saturation r = SaturationLine(p);
    if (r.Available()) {
        r.liquid = Region1(p, r.T);
        r.vapour = Region2(p, r.T);
    }
    return r;
}

Saturation SaturationEnthalpiesAtPressure(double p) {
    Saturation r = SaturationLine(p);
    if (r.Available()) {
        r.liquid.p = r.vapour.p = p;
        r.liquid.T = r.vapour.T = r.T;
        r.liquid.h = Region1Enthalpy(p, r.T);
        r.vapour.h = Region2Enthalpy(p, r.T);
    }
    return r;
}

}  // namespace props::if97
