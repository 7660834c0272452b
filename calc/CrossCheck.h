// A second opinion on a completed calculation: the relief rate by API 521's fire heat input,
// the required effective area by API 520 Part I and the API 526 orifice that covers it, from
// the same inputs. Plain numbers in, a result out: it reads no field and shows no box.
#pragma once

#include <string>
#include <vector>

namespace calc {

enum class CrossMedium { Gas, Steam, Liquid };

// How the vessel met the fire in this program's terms: the insulated-vessel formula, or a
// vessel without insulation with one of the four outer-wall correction factors.
enum class CrossExposure { InsulatedVessel, AboveGround, EarthCovered, WaterSpray, IntactInsulation };

struct CrossCheckInput {
    CrossMedium medium = CrossMedium::Gas;
    CrossExposure exposure = CrossExposure::AboveGround;
    bool drainageCredit = false;  // adequate drainage and fire fighting present (C1 = 43,200)

    double ar = 0;           // wetted area Ar [m²], as this program computes it
    double q = 0;            // latent heat [kJ/kg]
    double t = 0;            // discharge temperature [°C] (insulated exposures only)
    double lambda = 0;       // insulation conductivity [W/(m·K)] (insulated exposures only)
    double delta = 0;        // insulation thickness [m] (insulated exposures only)
    double pz = 0;           // this program's set pressure Pz [MPa]; Pset = Pz − 0.1 MPa gauge
    double po = 0;           // outlet pressure [MPa abs], 0 when left empty
    double k = 0;            // adiabatic exponent [-] (gas)
    double m = 0;            // molecular weight [-] (gas)
    double z = 0;            // compressibility [-] (gas)
    double temperature = 0;  // inlet temperature [K] (gas)
    double rho = 0;          // liquid density [kg/m³] (liquid)

    // This program's results and the relieving pressure its area used (Pd, or Ps for steam).
    double w = 0;                // [kg/h]
    double area = 0;             // [mm²]
    double reliefPressure = 0;   // [MPa abs]
};

enum class GasRegime { NotGas, Critical, Subcritical };

// Known departures of this program's method from the API method that make its area smaller.
enum class CrossCause {
    IntactInsulationUnits,  // 4.2e-6 fits λ in kJ/(m·h·°C), the field is W/(m·°C): 1/3.6 of the heat
    WaterSprayCredit,       // F = 0.6 for water spray; API gives no credit
    SteamDividedByK,        // the steam area divides by k where API has Kd
    AtmosphereTwice,        // 0.1 MPa added in Pz and again in Pd (or Ps): a higher relieving pressure
};

struct CrossCheckResult {
    bool applicable = false;
    std::string reason;  // why not, when not applicable (Chinese, one clause)

    double f = 0;        // environment factor [-]
    double c1 = 0;       // heat-input constant [W/m^1.64]
    double heat = 0;     // Q [W]
    double wApi = 0;     // relief rate [kg/h]
    double pset = 0;     // set pressure [MPa gauge]
    double p1 = 0;       // relieving pressure [kPa abs]; [kPa gauge] for a liquid
    double p2 = 0;       // back pressure [kPa abs] (the atmosphere for steam); [kPa gauge] for a liquid
    double kd = 0;       // effective discharge coefficient [-]
    GasRegime regime = GasRegime::NotGas;
    double coefficient = 0;  // C (critical gas), F2 (sub-critical gas), KN (steam), Qv [L/min] (liquid)
    double areaApi = 0;  // required effective area [mm²]

    std::string orifice;       // API 526 letter, or ">T" above the largest
    double orificeArea = 0;    // its effective area [mm²]; 0 for ">T"

    bool ratioKnown = false;   // this program's area is finite and positive
    double ratio = 0;          // A / A_api
    double rateRatio = 0;      // W / W_api
    double formulaRatio = 0;   // ratio / rateRatio: what the area formula itself contributes
                               // (both 0 when this program's W is not positive)
    bool shortfall = false;    // ratio below kShortfallRatio
    std::vector<CrossCause> causes;  // those that apply, when short
};

inline constexpr double kShortfallRatio = 0.9;

CrossCheckResult CrossCheck(const CrossCheckInput& in);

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
    double m;            // molecular weight [-]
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

}  // namespace api

}  // namespace calc
