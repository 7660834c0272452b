// Water and steam by the IAPWS Industrial Formulation 1997 (IF97): regions 1, 2 and 4.
// Plain functions of the standard library only; units as in the release: MPa, K, kJ/kg, m³/kg.
#pragma once

#include <limits>

namespace props::if97 {

// Specific gas constant of water [kJ/(kg·K)] (Eq. 1) and the molar mass it stands for [kg/kmol].
inline constexpr double kGasConstant = 0.461526;
inline constexpr double kMolarMass = 18.015268;

// Critical point [K], [MPa] (Eqs. 2, 3).
inline constexpr double kCriticalTemperature = 647.096;
inline constexpr double kCriticalPressure = 22.064;
// The lowest temperature of IF97's range and of the saturation line carried, 0 °C [K]; p_s there
// is 611.213 Pa by Eq. 30. (Water's triple point is a little above: 273.16 K, 611.657 Pa.)
inline constexpr double kMinSaturationTemperature = 273.15;

// The range this program carries: the saturation line from 0 °C to 350 °C, where the
// saturated liquid lies in region 1 and the saturated vapour in region 2 (region 3 beyond).
inline constexpr double kMaxSaturationTemperature = 623.15;  // [K]

// The properties of one single-phase state.
struct State {
    double p = 0;   // pressure [MPa]
    double T = 0;   // temperature [K]
    double v = 0;   // specific volume [m³/kg]
    double h = 0;   // specific enthalpy [kJ/kg]
    double u = 0;   // specific internal energy [kJ/kg]
    double s = 0;   // specific entropy [kJ/(kg·K)]
    double cp = 0;  // specific isobaric heat capacity [kJ/(kg·K)]
    double cv = 0;  // specific isochoric heat capacity [kJ/(kg·K)]
    double w = 0;   // speed of sound [m/s]
};

// Region 1 (compressed and saturated liquid), the basic equation Eq. 7 with the relations of
// Table 3. Valid for 273.15 K <= T <= 623.15 K and p_s(T) <= p <= 100 MPa; the caller keeps
// to that range (outside it the numbers are those of the polynomial, not of water).
State Region1(double p, double T);

// Region 2 (superheated and saturated vapour), the basic equation Eq. 15 (ideal-gas part Eq. 16,
// residual part Eq. 17) with the relations of Table 12. Valid for 0 < p <= p_s(T) up to
// 623.15 K (and beyond, up to the 2-3 boundary and 1073.15 K); the caller keeps to that range.
State Region2(double p, double T);

// The ideal-gas isobaric heat capacity of steam at T [K], kJ/(kg·K): -R·tau²·gamma°_tautau of the
// ideal-gas part of region 2 (Eq. 16), tau = 540 K/T. With cv° = cp° - R it gives the ideal-gas
// ratio of specific heats k = cp°/cv°, the k of the gas sizing formulas (near saturation at
// high pressure the real-gas cp/cv is far larger: 2.0 at 8 MPa against 1.3 for k).
double IdealGasHeatCapacity(double T);

// Region 4, the saturation line: the saturation pressure [MPa] at T [K] (Eq. 30) and the
// saturation temperature [K] at p [MPa] (Eq. 31). Valid from 273.15 K (611.213 Pa) to the
// critical point; the caller keeps to that range.
double SaturationPressure(double T);
double SaturationTemperature(double p);

// The ends of the range carried [MPa]: p_s(273.15 K) and p_s(623.15 K) by Eq. 30.
double MinSaturationPressure();
double MaxSaturationPressure();

// Whether a saturation state could be given for the pressure asked.
enum class Availability {
    Available,
    NotANumber,   // not a finite number (NaN, ±inf)
    BelowRange,   // below p_s(273.15 K) = 611.213 Pa, IF97's lower limit (zero and negative included)
    AboveRange,   // above 16.529 MPa (350 °C): region 3 and the critical point, not carried
};

// Saturated liquid and vapour at one pressure.
struct Saturation {
    Availability availability = Availability::NotANumber;
    double p = 0;      // [MPa]
    double T = 0;      // saturation temperature [K] (Eq. 31)
    State liquid;      // region 1 at (p, T)
    State vapour;      // region 2 at (p, T)

    bool Available() const { return availability == Availability::Available; }
    // Latent heat of vaporisation h'' - h' [kJ/kg]; NaN when the state is not available.
    double LatentHeat() const { return Available() ? vapour.h - liquid.h : std::numeric_limits<double>::quiet_NaN(); }
    // Compressibility factor of the saturated vapour p·v/(R·T) [-].
    double VapourCompressibility() const;
    // Ratio of the saturated vapour's heat capacities cp/cv [-].
    double VapourHeatCapacityRatio() const { return vapour.cp / vapour.cv; }
    // Ideal-gas ratio of specific heats cp°/(cp° - R) at the saturation temperature [-].
    double IdealGasHeatCapacityRatio() const;
};

// The saturation state at p [MPa], or the reason there is none (any double is accepted:
// NaN, infinities, zero and negative numbers give a status, never an exception).
Saturation SaturationAtPressure(double p);

// The same with only T and the two enthalpies worked out (the other properties of both states
// are 0): LatentHeat() exactly as SaturationAtPressure(p) gives it, for about a third of the work.
Saturation SaturationEnthalpiesAtPressure(double p);

}  // namespace props::if97
