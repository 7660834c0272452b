// The cross-check's texts, the one place the window, the calculation sheet and the batch take
// them from: the verdict in its three wordings, its detail, the causes, the assumptions, the
// figures and the hand-checkable steps.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "calc/CrossCheck.h"
#include "calc/ValveSelection.h"

namespace calc {

// The line in the window's corner: "对照 API 520/521：泄放能力偏小 39%" (shortfall, amber),
// "对照 API：略小 4%" (marginal, neutral), "未对照：<reason>" (neutral); empty when the capacity
// is not smaller than API's (nothing new in the window then).
std::string CrossCheckCornerText(const CrossCheckResult& r);
// Whether the corner's line is the amber warning (a shortfall) rather than a neutral note.
bool CrossCheckIsWarning(const CrossCheckResult& r);

// The shortfall's warning alone: the corner's line on a shortfall, empty otherwise.
std::string CrossCheckWarning(const CrossCheckResult& r);

// The verdict in one word and figure, as the dialog, the sheet and the cover say it: "偏小 39%",
// "略小 4%", "不小于 API", "未对照".
std::string CrossVerdictText(const CrossCheckResult& r);
// The verdict as the batch's `verdict` column writes it: shortfall, marginal, ok, n/a.
const char* CrossVerdictKey(CrossVerdict v);

// The verdict in full: R against 0.9 and 1.0, its relief-rate part and the rest, and the known
// causes that apply (shortfall and marginal); "不小于 API" with R (ok); why there is no verdict.
std::string CrossCheckVerdictDetail(const CrossCheckResult& r);

// Where R's coefficient came from: "K 取所选阀门的额定排量系数 K_r = 0.900", "K 取 API 526 字母的有效排放系数
// 0.975", "K 取“流量系数”栏"; empty when R has no coefficient.
std::string CoefficientSourceText(const CrossCheckResult& r);

// One sentence per known cause, with the case's own values where it has them.
std::string CrossCauseText(CrossCause cause, const CrossCheckResult& r);

// The assumptions every shown comparison states: the pressure basis, what is compared, the
// correction factors taken as 1 (or the chosen valve's back-pressure factor), the wetted area,
// the insulation and the drainage option. Without the selection, as for no valve chosen.
std::vector<std::string> CrossCheckAssumptions(const CrossCheckResult& r, bool drainageCredit);
// With the chosen valve: its type and where its back-pressure factor Kb comes from (the maker's,
// API 520's generic balanced-bellows curve, or 1).
std::vector<std::string> CrossCheckAssumptions(const CrossCheckResult& r, bool drainageCredit,
                                               const ValveSelectionResult& selection);

// Figures as shown: W_api and A_api with four decimals as the results, the ratios with three;
// empty where not known.
std::string CrossFigure(double value, bool known);
std::string CrossRatio(double value, bool known);
// "J（830.3209 mm²）", or ">T（超过最大孔口，需多个安全阀）".
std::string CrossOrificeText(const CrossCheckResult& r);

// One step of the API calculation, for a checker to redo by hand: its formula, the values
// substituted, each value with at least seven significant digits, and the result.
enum class CrossStepId {
    EnvironmentFactor, HeatConstant, WettedArea, HeatInput, ReliefRate, SetPressure, Mawp, ReliefPressure,
    BackPressure, Temperature, Regime, Coefficient, DischargeCoefficient, Area, Orifice,
    LiquidFlow, LiquidArea, CapacityRatio, RateRatio, RestRatio, Verdict,
};
struct CrossStep {
    CrossStepId id;
    std::string name;         // "热输入 Q"
    std::string formula;      // "Q = C1·F·Ar_api^0.82"; empty for a given value
    std::string substituted;  // "70900 × 1 × 62.83185^0.82"; empty where nothing is substituted
    std::string value;        // "2114237.284300 W", or a word ("临界流动")
};

// The steps in the order they are worked out, as far as the cross-check got: F, C1, Ar_api, Q,
// W_api, Pset, the MAWP (only when the design pressure is given), P1, P2, T, the flow regime, C or F2 or KN, Kd, A_api, the orifice, for a liquid
// its liquid-formula area for reference, then R with its two parts and the verdict.
std::vector<CrossStep> CrossCheckSteps(const CrossCheckResult& r);
// The step of that id, or nullptr.
const CrossStep* FindStep(const std::vector<CrossStep>& steps, CrossStepId id);

// The comparison as the batch's six cells: W_api, A_api, the orifice letter, R, the verdict key,
// and the verdict's detail (empty when ok).
std::array<std::string, 6> CrossCheckCells(const CrossCheckResult& r);

}  // namespace calc
