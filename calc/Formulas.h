// The formulas of this program's method, each written once with the symbol it gives, its unit and
// its source: the sheet's derivation substitutes into these texts, the field tips and the basis
// quote them. The constants they show are those of calc/Constants.h (tests/calc/FormulasTest.cpp
// checks every figure against its constant and every derivation line against its formula).
// Pressures in MPa (Pw gauge; Pz, Pd, Ps, Po absolute), t and T as typed in °C (T in K inside
// the formulas), Do, L, h in m, λ in W/(m·°C), δ in m, q in kJ/kg, W in kg/h, A in mm², d and hv
// in mm, φ in radians.
#pragma once

#include <string_view>

namespace calc {

struct Formula {
    std::string_view symbol;
    std::string_view text;  // "Ar = π·Do·L"
    std::string_view unit;  // of the symbol; empty for a pure number
    std::string_view source;
};

namespace formula {

inline constexpr std::string_view kAppendixB = "GB/T 150.1-2011 附录B";
inline constexpr std::string_view kHgt20570 = "HG/T 20570《安全阀的设置和选用》";

// Wetted area by vessel type.
inline constexpr Formula kArHemispherical{"Ar", "Ar = π·Do·L", "m²", kAppendixB};
inline constexpr Formula kArElliptical{"Ar", "Ar = π·Do·(L + 0.3·Do)", "m²", kAppendixB};
inline constexpr Formula kArVertical{"Ar", "Ar = π·Do·h", "m²", kAppendixB};
// Outer-wall correction factor of a bare vessel with intact insulation on the ground.
inline constexpr Formula kFIntactInsulation{"F", "F = 4.2×10⁻⁶·λ·(904.4 − t)/δ", "", kAppendixB};
// Relief rate, insulated and bare.
inline constexpr Formula kWInsulated{"W", "W = Ar^0.82·9.4·(650 − t)·λ/(δ·q)", "kg/h", kAppendixB};
inline constexpr Formula kWBare{"W", "W = 2.55×10⁵·F·Ar^0.82/q", "kg/h", kAppendixB};
// Set pressure by band of Pw, discharge and steam relief pressure.
inline constexpr Formula kPzLow{"Pz", "Pz = Pw + 0.18 + 0.1", "MPa", kHgt20570};
inline constexpr Formula kPzMiddle{"Pz", "Pz = 1.1·Pw + 0.1", "MPa", kHgt20570};
inline constexpr Formula kPzHigh{"Pz", "Pz = Pw + 0.4 + 0.1", "MPa", kHgt20570};
inline constexpr Formula kPzTop{"Pz", "Pz = 1.05·Pw + 0.1", "MPa", kHgt20570};
inline constexpr Formula kPd{"Pd", "Pd = 1.1·Pz + 0.1", "MPa", kAppendixB};
inline constexpr Formula kPs{"Ps", "Ps = 1.03·Pz + 0.1", "MPa", kAppendixB};
// Gas: s, back-pressure ratio, critical ratio, C and Ksub, the two areas.
inline constexpr Formula kS{"s", "s = (Z·T/M)^0.5", "", kAppendixB};
inline constexpr Formula kR{"r", "r = Po/Pd", "", kAppendixB};
inline constexpr Formula kRc{"rc", "rc = (2/(k + 1))^(k/(k − 1))", "", kAppendixB};
inline constexpr Formula kC{"C", "C = 520·(k·(2/(k + 1))^((k + 1)/(k − 1)))^0.5", "", kAppendixB};
inline constexpr Formula kKsub{"Ksub", "Ksub = (2k/(k − 1)·(r^(2/k) − r^((k + 1)/k)))^0.5", "", kAppendixB};
inline constexpr Formula kAGasSubcritical{"A", "A = 13.16·W·s/(Pd·K·Ksub·C)", "mm²", kAppendixB};
inline constexpr Formula kAGasCritical{"A", "A = 13.16·W·s/(Pd·K·C)", "mm²", kAppendixB};
// Steam up to 10 MPa, the high-pressure factor N and the area with it up to 22 MPa.
inline constexpr Formula kASteam{"A", "A = W/(5.25·k·Ps)", "mm²", kAppendixB};
inline constexpr Formula kN{"N", "N = (229.2·Ps − 7.315)/(190.6·Ps − 6.895)", "", kAppendixB};
inline constexpr Formula kASteamHigh{"A", "A = W·N/(5.25·k·Ps)", "mm²", kAppendixB};
// Liquid.
inline constexpr Formula kALiquid{"A", "A = W/(5.1·K·(ρ·(Pd − Po))^0.5)", "mm²", kAppendixB};
// Seat throat by opening type: full lift, low lift flat seat, low lift conical seat.
inline constexpr Formula kDFullLift{"d", "d = (4·A/π)^0.5", "mm", kAppendixB};
inline constexpr Formula kDFlat{"d", "d = A/(hv·π)", "mm", kAppendixB};
inline constexpr Formula kDConical{"d", "d = A/(sin φ·hv·π)", "mm", kAppendixB};

// Every formula above, for the checks that go through them all.
inline constexpr const Formula* kAll[] = {
    &kArHemispherical, &kArElliptical, &kArVertical, &kFIntactInsulation, &kWInsulated, &kWBare,
    &kPzLow, &kPzMiddle, &kPzHigh, &kPzTop, &kPd, &kPs, &kS, &kR, &kRc, &kC, &kKsub,
    &kAGasSubcritical, &kAGasCritical, &kASteam, &kN, &kASteamHigh, &kALiquid,
    &kDFullLift, &kDFlat, &kDConical};

// The API cross-check's relieving pressure in a fire: 21 % accumulation over the MAWP (design
// pressure, else the nameplate set pressure Pset = Pz − 0.1) [MPa abs].
inline constexpr Formula kApiFireP1{"P1", "P1 = 1.21·MAWP + 0.101325", "MPa", "API 521 / API 520 Part I"};

}  // namespace formula

}  // namespace calc
