// The constants of the sizing calculation and of its API cross-checks, each defined once.
// Three kinds: units and physics; this program's own method (GB/T 150.1-2011 Appendix B and
// HG/T 20570 as the calculation works them, whose figures are kept exactly as it uses them); and
// API 520 Part I / API 521 / API 526 of the cross-check and the valve selection. The same
// number in two kinds is two constants (this method's π 3.141592654 is not the exact π, its
// steam limit 22 MPa is not API's 22,057 kPa). Texts that show a constant are checked against
// it (ShowsFigure below; tests/calc/ConstantsTest.cpp).
#pragma once

#include <cstdint>
#include <numbers>
#include <string_view>

namespace calc {

namespace units {

inline constexpr double kPi = std::numbers::pi;               // π to a double's precision
inline constexpr double kDegreesPerRadian = 57.29577951308232;  // 180/π [°/rad]
inline constexpr double kCelsiusToKelvin = 273.15;             // T [K] = t [°C] + 273.15
inline constexpr double kStandardAtmosphere = 0.101325;        // [MPa] ISO 2533
inline constexpr double kKiloPascalPerMegaPascal = 1000.0;     // [kPa/MPa]
inline constexpr double kSquareInch = 645.16;                  // [mm²/in²], 1 in = 25.4 mm exactly
inline constexpr double kLitresPerCubicMetre = 1000.0;         // [L/m³]
inline constexpr double kMinutesPerHour = 60.0;                // [min/h]
inline constexpr double kWattsToKilojoulesPerHour = 3.6;       // 1 W = 3.6 kJ/h

}  // namespace units

// This program's method. Pressures in MPa (Pw gauge; Pz, Pd, Ps, Po absolute), t in °C,
// Ar in m², W in kg/h, A in mm².
namespace method {

// π as the wetted-area and throat formulas write it: Ar = π·Do·L …, d = (4·A/π)^0.5.
inline constexpr double kPi = 3.141592654;
// Every square root is taken as pow(x, 0.5).
inline constexpr double kSquareRoot = 0.5;

// Wetted area Ar = π·Do·(L + 0.3·Do) for elliptical heads: extra length per head, times Do [-].
inline constexpr double kEllipticalHeadAllowance = 0.3;

// Outer-wall correction factor F of a vessel without insulation (GB/T 150.1 Table B.1) [-].
inline constexpr double kFactorAboveGround = 1.0;  // above ground, no insulation
inline constexpr double kFactorBelowGround = 0.3;  // below ground under sand or soil
inline constexpr double kFactorWaterSpray = 0.6;   // water spray > 10 l/(min·m²)
// F = 4.2×10⁻⁶·λ·(904.4 − t)/δ for intact insulation [m/(W/(m·°C))/°C], [°C].
inline constexpr double kInsulatedWallCoefficient = 4.2e-6;
inline constexpr double kInsulatedWallReference = 904.4;

// Relief rate: W = Ar^0.82·9.4·(650 − t)·λ/(δ·q) insulated, W = 2.55×10⁵·F·Ar^0.82/q bare.
inline constexpr double kFireTemperature = 650.0;  // [°C]
inline constexpr double kInsulatedReliefCoefficient = 9.4;
inline constexpr double kBareReliefCoefficient = 255000.0;  // 2.55×10⁵
inline constexpr double kAreaExponent = 0.82;

// Set pressure Pz from Pw by band (HG/T 20570): Pw + 0.18 + 0.1 up to 1.8, 1.1·Pw + 0.1 up to
// 4.0, Pw + 0.4 + 0.1 below 8.0, 1.05·Pw + 0.1 from 8.0 [MPa].
inline constexpr double kBandLow = 1.8;
inline constexpr double kBandMiddle = 4.0;
inline constexpr double kBandHigh = 8.0;
inline constexpr double kLowMargin = 0.18;
inline constexpr double kMiddleFactor = 1.1;
inline constexpr double kHighMargin = 0.4;
inline constexpr double kTopFactor = 1.05;
// The step from a gauge pressure to this method's absolute one, added to Pz and again to Pd and
// Ps; the nameplate set pressure is Pset = Pz − 0.1 (gauge) [MPa].
inline constexpr double kAtmosphereAllowance = 0.1;
inline constexpr double kDischargeFactor = 1.1;    // Pd = 1.1·Pz + 0.1
inline constexpr double kSteamReliefFactor = 1.03;  // Ps = 1.03·Pz + 0.1

// Nozzle area A (GB/T 150.1 Appendix B):
//   gas     A = 13.16·W·(Z·T/M)^0.5/(Pd·K·C) (sub-critical: also ·Ksub), C = 520·(k·(2/(k+1))^((k+1)/(k−1)))^0.5
//   steam   A = W/(5.25·k·Ps) up to 10 MPa, times N = (229.2·Ps − 7.315)/(190.6·Ps − 6.895) up to 22 MPa
//   liquid  A = W/(5.1·K·(ρ·(Pd − Po))^0.5)
inline constexpr double kGasConstant = 13.16;
inline constexpr double kCriticalFlowConstant = 520.0;
inline constexpr double kSteamConstant = 5.25;
inline constexpr double kSteamBand = 10.0;   // [MPa] N = 1 up to here
inline constexpr double kSteamLimit = 22.0;  // [MPa] no steam formula above
inline constexpr double kSteamN1 = 229.2;
inline constexpr double kSteamN2 = 7.315;
inline constexpr double kSteamN3 = 190.6;
inline constexpr double kSteamN4 = 6.895;
inline constexpr double kLiquidConstant = 5.1;
// Seat throat d = (4·A/π)^0.5 of a full-lift valve.
inline constexpr double kAreaToDiameter = 4.0;

}  // namespace method

// API 520 Part I (SI units: W [kg/h], P [kPa], T [K], A [mm²]), API 521 (fire heat input) and
// API 526 (orifices).
namespace api {

// API 521: Q = C1·F·Ar^0.82 [W]; C1 without / with adequate drainage and fire fighting [W/m^1.64].
inline constexpr double kHeatNoCredit = 70900.0;
inline constexpr double kHeatWithCredit = 43200.0;
inline constexpr double kHeatExponent = 0.82;
// API 521 environment factor F [-]: bare 1.0, earth-covered 0.03, water spray 1.0 (no credit);
// insulated F = λ·(904 − t)/(66570·δ), [°C], [W/m²].
inline constexpr double kFactorBare = 1.0;
inline constexpr double kFactorEarthCovered = 0.03;
inline constexpr double kFactorWaterSpray = 1.0;
inline constexpr double kInsulationReference = 904.0;
inline constexpr double kInsulationCoefficient = 66570.0;
// API 521: a 2:1 ellipsoidal head's surface per Do² [-] (vertical vessel π·Do·h + 1.084·Do²).
inline constexpr double kEllipsoidalHead = 1.084;

// Relieving pressure in a fire: 21 % accumulation over the MAWP, P1 = 1.21·MAWP + 0.101325 [MPa abs].
inline constexpr double kFireAccumulation = 1.21;

// API 520 Part I: effective discharge coefficient Kd, with API 526's effective areas [-].
inline constexpr double kKdVapour = 0.975;
inline constexpr double kKdLiquid = 0.65;
// Gas: C = 0.03948·(k·(2/(k+1))^((k+1)/(k−1)))^0.5; sub-critical A = 17.9·W/(F2·Kd)·(…)^0.5.
inline constexpr double kCriticalConstant = 0.03948;
inline constexpr double kSubcriticalConstant = 17.9;
// Saturated steam A = 190.5·W/(P1·Kd·KN); Napier KN = 1 up to 10,339 kPa, then
// (0.02764·P1 − 1000)/(0.03324·P1 − 1061); no formula above 22,057 kPa [kPa abs].
inline constexpr double kSteamConstant = 190.5;
inline constexpr double kNapierLimit = 10339.0;
inline constexpr double kSteamLimit = 22057.0;
inline constexpr double kKn1 = 0.02764;
inline constexpr double kKn2 = 1000.0;
inline constexpr double kKn3 = 0.03324;
inline constexpr double kKn4 = 1061.0;
// Liquid A = 11.78·Qv/Kd·(G/(P1 − P2))^0.5, G = ρ/1000 [kg/m³].
inline constexpr double kLiquidConstant = 11.78;
inline constexpr double kWaterDensity = 1000.0;

}  // namespace api

// Whether `text` shows `value` as one of its decimal numbers ("0.101325" in "max(Po, 0.101325)";
// not "0.1" in "0.18", nor "1.0" in "21.0"): a run of digits with at most one point, read as a
// decimal. Exact for up to 15 digits, as the constants are written; compile time or run time.
constexpr bool ShowsFigure(std::string_view text, double value)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!digit(text[i]) || (i > 0 && (digit(text[i - 1]) || text[i - 1] == '.')))
            continue;
        std::uint64_t mantissa = 0;
        int digits = 0;
        int decimals = -1;
        std::size_t j = i;
        for (; j < text.size(); ++j) {
            if (digit(text[j])) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[j] - '0');
                ++digits;
                if (decimals >= 0)
                    ++decimals;
            } else if (text[j] == '.' && decimals < 0 && j + 1 < text.size() && digit(text[j + 1])) {
                decimals = 0;
            } else {
                break;
            }
        }
        if (digits > 15)
            continue;
        double scale = 1.0;
        for (int d = 0; d < decimals; ++d)
            scale *= 10.0;
        if (static_cast<double>(mantissa) / scale == value)
            return true;
    }
    return false;
}

}  // namespace calc
