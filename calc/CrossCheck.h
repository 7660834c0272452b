// A second opinion on a completed calculation: the relief rate by API 521's fire heat input,
// the required effective area by API 520 Part I and the API 526 orifice that covers it, from
// the same inputs, and the verdict on this program's relieving capacity. Plain numbers in, a
// result out: it reads no field and shows no box.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "calc/Constants.h"

namespace calc {

enum class CrossMedium { Gas, Steam, Liquid };

// How the vessel met the fire in this program's terms: the insulated-vessel formula, or a
// vessel without insulation with one of the four outer-wall correction factors.
enum class CrossExposure { InsulatedVessel, AboveGround, EarthCovered, WaterSpray, IntactInsulation };

// Whether API 521 takes the vessel as insulated: F = λ·(904 − t)/(66570·δ).
bool Insulated(CrossExposure e);

// The vessel as API 521 wets it: a horizontal vessel by this program's Ar (its whole surface),
// a vertical one by its shell up to the liquid level plus its bottom head.
enum class CrossVessel { Horizontal, Vertical };

// The rated coefficient field as the comparison found it.
enum class RatedCoefficient { Number, Empty, NotANumber };
// Where R's coefficient K comes from: the K field, the chosen valve's rated K_r, or an API 526
// letter chosen alone (its effective Kd 0.975).
enum class CoefficientSource { Field, Valve, Letter };

struct CrossCheckInput {
    CrossMedium medium = CrossMedium::Gas;
    CrossExposure exposure = CrossExposure::AboveGround;
    CrossVessel vessel = CrossVessel::Horizontal;
    bool drainageCredit = false;  // adequate drainage and fire fighting present (C1 = 43,200)

    double ar = 0;           // wetted area Ar [m²], as this program computes it
    double outerDiameter = 0;  // Do [m] (vertical vessel)
    double level = 0;        // highest liquid level h [m] above the bottom head's tangent line (vertical)
    double q = 0;            // latent heat [kJ/kg]
    double t = 0;            // discharge temperature [°C] (insulated exposures only)
    double lambda = 0;       // insulation conductivity [W/(m·K)] (insulated exposures only)
    double delta = 0;        // insulation thickness [m] (insulated exposures only)
    double pz = 0;           // this program's set pressure Pz [MPa]; Pset = Pz − 0.1 MPa gauge
    // The vessel's design pressure taken as its MAWP [MPa gauge]; 0 when not given, and the set
    // pressure Pset is then taken as the MAWP.
    double mawp = 0;
    double po = 0;           // outlet pressure [MPa abs], 0 when left empty
    double k = 0;            // adiabatic exponent [-] (gas; the vapour of a liquid)
    double m = 0;            // molecular weight [kg/kmol] (gas; the vapour of a liquid)
    double z = 0;            // compressibility [-] (gas; the vapour of a liquid)
    double temperature = 0;  // inlet temperature [K] (gas; the vapour of a liquid)
    double rho = 0;          // liquid density [kg/m³] (liquid, for the liquid-formula reference)

    // The rated coefficient K of the valve to be bought (Edit10), for every medium.
    RatedCoefficient kRatedState = RatedCoefficient::Empty;
    double kRated = std::numeric_limits<double>::quiet_NaN();
    CoefficientSource kSource = CoefficientSource::Field;

    // This program's results and the relieving pressure its area used (Pd, or Ps for steam).
    double w = 0;                // [kg/h]
    double area = 0;             // [mm²]
    double reliefPressure = 0;   // [MPa abs]
};

enum class GasRegime { NotGas, Critical, Subcritical };

// The verdict on this program's relieving capacity A·K against API's A_api·Kd.
enum class CrossVerdict { Shortfall, Marginal, Ok, NotApplicable };

inline constexpr double kShortfallRatio = 0.9;  // below: shortfall
inline constexpr double kMarginalRatio = 1.0;   // below (and not short): marginal

// Known departures of this program's method from the API method that make its capacity smaller.
enum class CrossCause {
    IntactInsulationUnits,  // 4.2e-6 fits λ in kJ/(m·h·°C), the field is W/(m·°C): 1/3.6 of the heat
    WaterSprayCredit,       // F = 0.6 for water spray; API gives no credit
    SteamDividedByK,        // the steam area divides by k; the valve bought passes W·K/k
    AtmosphereTwice,        // 0.1 MPa added in Pz and again in Pd (or Ps): a higher relieving pressure
    LiquidAsLiquidFlow,     // a liquid sized as liquid flow, where the fire makes vapour to relieve
    VerticalBottomHead,     // the vertical vessel's wetted area leaves out its bottom head
};

struct CrossCheckResult {
    CrossCheckInput input;  // what it was worked out from
    bool applicable = false;  // the API side could be worked out
    std::string reason;       // why not (Chinese, short), when not applicable

    bool heatKnown = false;      // F, C1, Ar_api, Q and W_api worked out
    bool pressureKnown = false;  // Pset, P1 (and P2) worked out
    double f = 0;        // environment factor [-]
    double c1 = 0;       // heat-input constant [W/m^1.64]
    double arApi = 0;    // API's wetted area [m²]
    double heat = 0;     // Q [W]
    double wApi = 0;     // relief rate [kg/h]
    double pset = 0;     // set pressure [MPa gauge]
    bool mawpGiven = false;  // the MAWP is the case's design pressure (else the set pressure)
    double mawp = 0;     // the MAWP the relieving pressure is built on [MPa gauge]
    double p1 = 0;       // relieving pressure [kPa abs]
    double p2 = 0;       // back pressure [kPa abs] (gas and the vapour of a liquid)
    double kd = 0;       // effective discharge coefficient [-]
    GasRegime regime = GasRegime::NotGas;
    double criticalRatio = 0;  // (2/(k+1))^(k/(k−1)) [-] (gas and the vapour of a liquid)
    double coefficient = 0;    // C (critical), F2 (sub-critical), KN (steam)
    double areaApi = 0;  // required effective area [mm²]

    std::string orifice;       // API 526 letter, or ">T" above the largest
    double orificeArea = 0;    // its effective area [mm²]; 0 for ">T"

    // A liquid's area by API's liquid formula (Kd 0.65, gauge pressures), for reference only: the
    // verdict of a liquid case is on the vapour basis.
    bool liquidReference = false;
    double liquidFlow = 0;     // Qv [L/min]
    double liquidP1 = 0;       // [kPa gauge]
    double liquidP2 = 0;       // [kPa gauge]
    double liquidArea = 0;     // [mm²]

    // The comparison: R = (A·K)/(A_api·Kd), split into W/W_api and the rest.
    CrossVerdict verdict = CrossVerdict::NotApplicable;
    bool ratioKnown = false;
    std::string ratioReason;   // why not, when the API side is known but R is not
    double ratio = 0;          // R
    double rateRatio = 0;      // W / W_api; 0 when this program's W is not positive
    double restRatio = 0;      // R / (W/W_api): pressure basis, constants, coefficients
    std::vector<CrossCause> causes;  // those that apply, when short or marginal
};

CrossCheckResult CrossCheck(const CrossCheckInput& in);

// API's relieving pressure in a fire, 21 % over the MAWP: P1 = 1.21·MAWP + 0.101325 [MPa abs]
// (api::kFireAccumulation, units::kStandardAtmosphere), the MAWP being the design pressure when
// given, else the set pressure Pset = Pz − 0.1.
double FireMawp(const CrossCheckInput& in);
double FireRelievingPressure(const CrossCheckInput& in);

// Why the comparison gives no verdict (the API side's reason, else the ratio's); empty when it does.
const std::string& NotApplicableReason(const CrossCheckResult& r);

// API 526 effective orifice areas: the letter and its area [mm²], smallest first.
struct Orifice {
    const char* letter;
    double area;
};
const std::vector<Orifice>& OrificeTable();
// The smallest orifice whose effective area is at least the required one; nullptr above T.
const Orifice* OrificeFor(double requiredArea);

// The API 520 Part I formulas, SI units: W [kg/h], P [kPa], T [K], A [mm²].
namespace api {

struct GasState {
    double k;            // adiabatic exponent [-]
    double m;            // molecular weight [kg/kmol]
    double z;            // compressibility [-]
    double temperature;  // [K]
};

// Critical pressure ratio (2/(k+1))^(k/(k−1)) [-]; P2/P1 at or below it is critical flow.
double CriticalRatio(double k);
// C = 0.03948·(k·(2/(k+1))^((k+1)/(k−1)))^0.5.
double CriticalCoefficient(double k);
// F2 = (k/(k−1)·r^(2/k)·(1 − r^((k−1)/k))/(1 − r))^0.5, r = P2/P1. F2(1.8, 700/1000) = 0.86007.
double SubcriticalF2(double k, double r);
// A = W·(T·Z/M)^0.5/(C·Kd·P1). W 24,270, T 348, Z 0.90, M 51, k 1.11, Kd 0.975, P1 670: 3699.046.
double GasAreaCritical(const GasState& g, double w, double kd, double p1);
// A = 17.9·W/(F2·Kd)·(T·Z/(M·P1·(P1 − P2)))^0.5. The same with P2 = 532: 4248.359.
double GasAreaSubcritical(const GasState& g, double w, double kd, double p1, double p2);
// Napier's KN: 1 up to 10,339 kPa, then (0.02764·P1 − 1000)/(0.03324·P1 − 1061). KN(10,500) = 0.99691.
double NapierKn(double p1);
// Saturated steam A = 190.5·W/(P1·Kd·KN).
double SteamArea(double w, double kd, double p1);
// Liquid volume flow Qv = W/ρ·1000/60 [L/min].
double LiquidFlow(double w, double rho);
// Liquid A = 11.78·Qv/Kd·(G/(P1 − P2))^0.5, G = ρ/1000, pressures [kPa gauge].
double LiquidArea(double w, double rho, double kd, double p1, double p2);
// API 521's wetted area of a vertical vessel: its shell up to the level h above the bottom
// head's tangent line, and a 2:1 ellipsoidal bottom head (1.084·Do²) [m²].
double VerticalWettedArea(double outerDiameter, double level);

}  // namespace api

}  // namespace calc
