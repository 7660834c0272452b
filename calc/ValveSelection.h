// Choosing the valve after a completed calculation: the capacity product a valve must cover by
// this program's formulas and by API, the API 526 orifice that covers both, and the checks of
// a chosen valve (rated capacity by both methods, back pressure, lift). Plain numbers in, a
// result out: it reads no field and shows no box.
#pragma once

#include <string>

#include "calc/CrossCheck.h"

namespace calc {

// A valve passes W when its area × coefficient covers the capacity product P [mm²] of W.

// The inputs of this program's own formula with the valve's coefficient in the coefficient
// slot, as the completed calculation worked them out.
struct MethodCapacityInput {
    CrossMedium medium = CrossMedium::Gas;
    double w = 0;             // relief rate W [kg/h]
    // gas
    double s = 0;             // (Z·T/M)^0.5 [-]
    double pd = 0;            // discharge pressure Pd [MPa abs] (gas, liquid)
    double c = 0;             // critical-flow coefficient C [-]
    bool subcritical = false; // r = Po/Pd above the critical ratio
    double ksub = 0;          // sub-critical factor Ksub [-], when sub-critical
    // steam
    double ps = 0;            // steam relief pressure Ps [MPa abs]
    // liquid
    double rho = 0;           // density ρ [kg/m³]
    double po = 0;            // outlet pressure Po [MPa abs], 0 when left empty
};

// The capacity product by this program's formulas [mm²]:
//   gas, critical      P_m = 13.16·W·s/(Pd·C)             (= A·K)
//   gas, sub-critical  P_m = 13.16·W·s/(Pd·C·Ksub)        (= A·K)
//   steam              P_m = W·N/(5.25·Ps), N = 1 for Ps ≤ 10 MPa, (229.2·Ps − 7.315)/(190.6·Ps − 6.895)
//                      for 10 < Ps ≤ 22 MPa, no formula above 22 MPa   (= A·k)
//   liquid             P_m = W/(5.1·(ρ·(Pd − Po))^0.5)     (= A·K)
// Gas with W 1000, s 3.1794, Pd 1.508, C 356.0: P_m 77.93.
struct MethodCapacity {
    MethodCapacityInput input;
    bool known = false;
    std::string reason;  // why not, when not known (Chinese, one clause)
    double n = 1;        // steam high-pressure correction N [-]
    double p = 0;        // P_m [mm²]
};
MethodCapacity MethodCapacityOf(const MethodCapacityInput& in);

enum class ValveType { Conventional, Bellows, Pilot };
enum class OpeningType { None, FullLift, LowLiftFlat, LowLiftConical };

// The valve the user chose, as numbers: an API 526 letter (its effective area, Kd 0.975), the
// maker's actual flow area and rated coefficient, or both (the letter names the body, the maker's
// figures decide the capacity).
struct ValveChoice {
    bool chosen = false;
    ValveType type = ValveType::Conventional;
    const Orifice* orifice = nullptr;  // the letter; nullptr for the maker's area and K_r
    double area = 0;                   // maker's actual flow area A_r [mm²]; 0: none given
    double k = 0;                      // maker's rated coefficient K_r [-]; 0: none given
    double kb = 0;                     // maker's back-pressure factor Kb [-]; 0: none given
    double pn = 0;                     // nominal pressure PN [bar] (PN 16 = 1.6 MPa); 0: none given
};

struct ValveSelectionInput {
    MethodCapacity method;      // P_m
    bool apiKnown = false;      // the cross-check applied
    double pApi = 0;            // P_api = A_api·Kd [mm²]
    double wApi = 0;            // W_api [kg/h]
    double w = 0;               // W [kg/h]
    bool steam = false;         // no back-pressure check for steam
    double pz = 0;              // set pressure Pz [MPa]; Pset = Pz − 0.1 MPa gauge
    bool poTyped = false;       // an outlet pressure was typed (gas, liquid)
    double po = 0;              // Po as typed [MPa abs]
    OpeningType opening = OpeningType::None;
    double hv = 0;              // lift [mm] (low-lift seats)
    double d = 0;               // seat throat diameter d [mm]
    ValveChoice valve;
};

enum class Governing { None, Method, Api };

// One capacity check of the chosen valve: W_r = W·(A_r·K_r)/P ≥ W.
struct CapacityCheck {
    bool known = false;
    double required = 0;  // W or W_api [kg/h]
    double product = 0;   // P_m or P_api [mm²]
    double rated = 0;     // W_r [kg/h]
    double margin = 0;    // (W_r/W − 1)·100 [%]
    bool pass = false;
};

enum class BackPressureNote { None, ConventionalAbove10, BellowsAbove50 };
enum class LiftNote { None, LowLiftAboveTwentieth, LowLiftBelowLift, FullLiftQuarter };
enum class ValveVerdict { NotChosen, Pass, Fail, NotApplicable };

struct ValveSelectionResult {
    MethodCapacity method;
    bool apiKnown = false;
    double pApi = 0;

    // The smallest API 526 letter whose effective area × 0.975 covers max(P_m, P_api).
    Governing governing = Governing::None;  // None: neither product is known
    double required = 0;                    // max(P_m, P_api) [mm²]
    const Orifice* suggested = nullptr;     // nullptr above T (">T") or with no product

    // The chosen valve.
    ValveChoice valve;
    double ar = 0;  // A_r [mm²]
    double kr = 0;  // K_r [-]
    CapacityCheck byMethod;
    CapacityCheck byApi;

    // Superimposed back pressure Pb = Po − 0.101325 MPa gauge as a share of Pset = Pz − 0.1.
    bool backPressureKnown = false;
    double pb = 0;       // [MPa gauge]
    double pset = 0;     // [MPa gauge]
    double backPercent = 0;  // [%]
    BackPressureNote backNote = BackPressureNote::None;

    LiftNote liftNote = LiftNote::None;
    double liftLimit = 0;  // d/20 (low lift) or d/4 (full lift) [mm]

    ValveVerdict verdict = ValveVerdict::NotChosen;
};

inline constexpr double kSuggestionKd = 0.975;           // API 526 effective area × Kd
inline constexpr double kBackPressureConventional = 10;  // [% of Pset]
inline constexpr double kBackPressureBellows = 50;       // [% of Pset]

// The suggestion and, when a valve is chosen, its checks.
ValveSelectionResult SelectValve(const ValveSelectionInput& in);

// The smallest API 526 orifice whose effective area × 0.975 is at least `product`; nullptr above T.
const Orifice* SuggestedOrifice(double product);

// An API 526 letter ("D" … "T"), or nullptr.
const Orifice* OrificeOfLetter(const std::string& letter);

}  // namespace calc
