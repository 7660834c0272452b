// Choosing the valve after a completed calculation: the capacity product a valve must cover by
// this program's formulas and by API, the API 526 orifice that covers both, and the checks of
// a chosen valve (rated capacity by both methods, back pressure, lift). Plain numbers in, a
// result out: it reads no field and shows no box.
#pragma once

#include <optional>
#include <string>
#include <vector>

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
    double relief = 0;          // this method's relieving pressure Pd [MPa abs] (gas, liquid); 0: unknown
    double design = 0;          // the case's design pressure [MPa gauge]; 0: not given
    bool poTyped = false;       // an outlet pressure was typed (gas, liquid)
    double po = 0;              // Po as typed [MPa abs]
    OpeningType opening = OpeningType::None;
    double hv = 0;              // lift [mm] (low-lift seats)
    double d = 0;               // seat throat diameter d [mm]
    // The results are not usable (a selection left unmade, W < 0, a NAN …): the chosen valve and
    // the pressure basis are not checked.
    bool invalid = false;
    ValveChoice valve;
};

enum class Governing { None, Method, Api };

// One capacity check of the chosen valve: W_r = W·(A_r·K_r·Kb)/P ≥ W.
struct CapacityCheck {
    bool known = false;
    double required = 0;  // W or W_api [kg/h]
    double product = 0;   // P_m or P_api [mm²]
    double kb = 1;        // back-pressure factor applied [-]
    double rated = 0;     // W_r [kg/h]
    double margin = 0;    // (W_r/W − 1)·100 [%]
    bool pass = false;
};

enum class LiftNote { None, LowLiftAboveTwentieth, LowLiftBelowLift, FullLiftQuarter };

// The chosen valve's verdict: every check passes; a check fails; a check needs data the program
// does not have (the finding says which).
enum class ValveVerdict { NotChosen, Pass, Fail, Pending };

// Where a back-pressure factor Kb comes from.
enum class KbSource { None, Generic, Maker };

// The superimposed back pressure against what the chosen valve's type allows: a conventional
// valve above 10 % (the checker must confirm) or above the fire case's 21 % accumulation (fails);
// a balanced bellows valve beyond the generic curve's 50 % without the maker's Kb.
enum class BackPressureBand { None, ConventionalAbove10, ConventionalAbove21, BellowsBeyondCurve };

struct ValveSelectionResult {
    MethodCapacity method;
    bool apiKnown = false;
    double pApi = 0;

    // The smallest API 526 letter whose effective area × 0.975 covers max(P_m, P_api). A low-lift
    // valve gets no letter (the API 526 bodies are full-lift): the required product and d instead.
    Governing governing = Governing::None;  // None: neither product is known
    double required = 0;                    // max(P_m, P_api) [mm²]
    bool lowLift = false;                   // flat or conical seat
    double d = 0;                           // the method's seat throat diameter d [mm]
    const Orifice* suggested = nullptr;     // nullptr above T (">T"), with no product, or for a low-lift valve

    // The chosen valve.
    ValveChoice valve;
    bool letterOnly = false;  // capacity by the letter's effective area and Kd 0.975 alone
    double ar = 0;  // A_r [mm²]
    double kr = 0;  // K_r [-]
    CapacityCheck byMethod;
    CapacityCheck byApi;

    // Superimposed back pressure Pb = Po − 0.101325 MPa gauge as a share of Pset = Pz − 0.1.
    bool backPressureKnown = false;
    double pb = 0;       // [MPa gauge]
    double pz = 0;       // the calculation's set pressure Pz [MPa abs]; 0 when not worked out
    double pset = 0;     // [MPa gauge]
    double backPercent = 0;  // [%]
    // What the back pressure means for the chosen valve's type.
    BackPressureBand backBand = BackPressureBand::None;
    // A back-pressure factor Kb applied to both capacity checks: the maker's, or for a balanced
    // bellows valve API 520's generic curve at each method's own overpressure.
    KbSource kbSource = KbSource::None;
    double overpressureMethod = 0;  // (Pd − 0.1 − Pset)/Pset [-]
    double curveMethod = 0;         // the generic curve taken for this method: 0.10, 0.16 or 0.21 [-]

    // Lift. Without a chosen valve, against the method's d (a note); with one, against the throat
    // d0 = (4·A_r/π)^0.5 of the valve bought.
    LiftNote liftNote = LiftNote::None;
    double liftLimit = 0;  // d/20 (low lift) or d/4 (full lift) [mm]
    double d0 = 0;         // the chosen valve's throat [mm]
    double liftMin = 0;    // low lift: d0/40; full lift: d0/4 [mm]
    double liftMax = 0;    // low lift: d0/20 [mm]
    double hv = 0;         // the lift typed [mm] (low lift)
    bool liftOutside = false;     // low lift: hv outside [d0/40, d0/20]
    bool lowLiftLetter = false;   // an API 526 letter (a full-lift body) chosen for a low-lift case

    double oversize = 0;          // the larger of W/W_r and W_api/W_r,api [-], when a check is known
    bool oversized = false;       // below kOversizeShare: chatter in service

    // The pressure basis: the design pressure as given [MPa gauge], 0 when not given.
    double design = 0;
    bool setAboveDesign = false;  // Pset above the design pressure: the valve opens too late
    bool designFarAbove = false;  // design pressure above 3·Pset: typed in bar or kPa?
    bool pnBelowDesign = false;   // the valve's PN/10 MPa below the design pressure
    bool apiUnchecked = false;    // a chosen valve checked by this method alone (API not applicable)

    ValveVerdict verdict = ValveVerdict::NotChosen;
};

inline constexpr double kSuggestionKd = api::kKdVapour;  // API 526 effective area × Kd
inline constexpr double kBackPressureConventional = 10;  // [% of Pset] up to here: no word
inline constexpr double kBackPressureFireAccumulation = 21;  // [% of Pset] conventional: above, fail
inline constexpr double kBackPressureBellows = 50;       // [% of Pset] the generic Kb curve ends
inline constexpr double kOversizeShare = 0.25;           // W below 25 % of W_r: chatter risk
inline constexpr double kDesignToSetLimit = 3;           // design > 3·Pset: units to be checked

// API 520 Part I's generic balanced-bellows back-pressure factor Kb at a superimposed back
// pressure of `percent` [% of Pset gauge] on the curve of `overpressure` (0.10, 0.16 or 0.21):
// 1 up to 30 % (10 %) or 38 % (16 %) and up to 50 % on the 21 % curve, then linear between the
// curve's points; nothing above 50 %.
std::optional<double> GenericBellowsKb(double percent, double overpressure);
// The curve to take for an overpressure: the nearest of 0.10, 0.16, 0.21 at or below it (0.10
// below 10 %).
double BellowsCurveFor(double overpressure);

// The suggestion and, when a valve is chosen, its checks.
ValveSelectionResult SelectValve(const ValveSelectionInput& in);

// Whether the maker's area and K_r are given: they then decide the capacity, with a letter or without.
bool MakersFigures(const ValveChoice& valve);

// R's coefficient (calc::CrossCheck): the chosen valve's K_r, 0.975 for a letter alone, else the
// K field as the case gave it.
void UseChosenCoefficient(CrossCheckInput& in, const ValveChoice& valve);

// The smallest API 526 orifice whose effective area × 0.975 is at least `product`; nullptr above T.
const Orifice* SuggestedOrifice(double product);

// An API 526 letter ("D" … "T"), or nullptr.
const Orifice* OrificeOfLetter(const std::string& letter);

}  // namespace calc
