// The API cross-check: API 521 fire heat input, API 520 Part I required effective area for a
// conventional valve (no rupture disc, saturated steam, no viscosity correction), API 526
// orifice. Plain double arithmetic: it raises no fault and shows no box; whatever it cannot
// work out it says why.
#include "calc/CrossCheck.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "calc/Constants.h"
#include "runtime/MathLib.h"

namespace calc {

namespace {

using namespace api;
using namespace units;
using method::kAtmosphereAllowance;  // Pset = Pz − 0.1 (gauge)

// False for NaN and infinity as well as for zero and negatives, so one test on a result also
// catches a division by zero or an overflow earlier in its formula.
bool Positive(double x) { return std::isfinite(x) && x > 0; }

// Sets the three fields together so that they cannot disagree. The figures already worked out stay
// in `r`, with `heatKnown` and `pressureKnown` telling which of them hold.
void MarkNotApplicable(CrossCheckResult& r, std::string reason)
{
    r.applicable = false;
    r.reason = std::move(reason);
    r.verdict = CrossVerdict::NotApplicable;
}

// Works on a copy, so that CrossCheck can stop at any stage with a single return.
CrossCheckResult NotApplicable(CrossCheckResult r, std::string reason)
{
    MarkNotApplicable(r, std::move(reason));
    return r;
}

double EnvironmentFactor(const CrossCheckInput& in)
{
    switch (in.exposure) {
    case CrossExposure::InsulatedVessel:
    case CrossExposure::IntactInsulation:
        // λ 0.05, t 100 and δ 0.1 give 0.05·804/6657 ≈ 0.00604. A zero δ or t ≥ 904 leaves no
        // finite positive F, which CrossCheck tests before using it.
        return in.lambda * (kInsulationReference - in.t) / (kInsulationCoefficient * in.delta);
    case CrossExposure::AboveGround:
        return kFactorBare;
    case CrossExposure::EarthCovered:
        return kFactorEarthCovered;
    case CrossExposure::WaterSpray:
        return kFactorWaterSpray;
    }
    // Reached only by a value outside the enumeration; F = 0 then makes the relief rate 0, and
    // CrossCheck stops there.
    return 0;
}

}  // namespace

bool Insulated(CrossExposure e) { return e == CrossExposure::InsulatedVessel || e == CrossExposure::IntactInsulation; }

namespace {

// R is the product of `rateRatio` and `restRatio`, and a cause tied to one factor is named only
// when that factor is below 1. With 0.6 and 1.1 (R = 0.66), the pressure and coefficient causes
// are not considered.
std::vector<CrossCause> Causes(const CrossCheckInput& in, const CrossCheckResult& r)
{
    std::vector<CrossCause> causes;
    if (in.medium == CrossMedium::Liquid)
        causes.push_back(CrossCause::LiquidAsLiquidFlow);
    // Compare leaves both ratios at 0 when W is not positive; without this test that 0 would read
    // as a very low rate.
    const bool known = r.rateRatio > 0;
    if (known && r.rateRatio < 1.0) {
        if (in.exposure == CrossExposure::IntactInsulation)
            causes.push_back(CrossCause::IntactInsulationUnits);
        if (in.exposure == CrossExposure::WaterSpray)
            causes.push_back(CrossCause::WaterSprayCredit);
        if (in.vessel == CrossVessel::Vertical && r.arApi > in.ar)
            causes.push_back(CrossCause::VerticalBottomHead);
    }
    if (known && r.restRatio < 1.0) {
        if (in.medium == CrossMedium::Steam && in.kRated < in.k)
            causes.push_back(CrossCause::SteamDividedByK);
        // `reliefPressure` is in MPa and `p1` in kPa, hence the division.
        if (in.reliefPressure > r.p1 / kKiloPascalPerMegaPascal)
            causes.push_back(CrossCause::AtmosphereTwice);
    }
    return causes;
}

// The gas formulas, for a gas and for the vapour a fire boils off a liquid; false, with the
// reason, when they do not apply.
bool VapourArea(CrossCheckResult& r)
{
    const CrossCheckInput& in = r.input;
    // An empty outlet pressure arrives as 0 and becomes 101.325 kPa, as does any value below the
    // atmosphere.
    r.p2 = std::max(in.po, kStandardAtmosphere) * kKiloPascalPerMegaPascal;
    r.pressureKnown = true;
    // Written as a negation so that NaN fails too. At k = 1 the exponents k/(k − 1) would divide
    // by zero.
    if (!(in.k > 1.0)) {
        MarkNotApplicable(r, "绝热指数 k ≤ 1");
        return false;
    }
    if (!Positive(in.m) || !Positive(in.z) || !Positive(in.temperature)) {
        MarkNotApplicable(r, "分子量 M、压缩系数 Z 或温度 T 不为正");
        return false;
    }
    // Equal pressures would make F2 a 0/0 and put a zero under the sub-critical root.
    if (!(r.p1 > r.p2)) {
        MarkNotApplicable(r, "泄放压力 P1 不高于背压 P2");
        return false;
    }
    const api::GasState gas{in.k, in.m, in.z, in.temperature};
    r.criticalRatio = api::CriticalRatio(in.k);
    // For k = 1.4 the critical ratio is about 0.528, so against 101.325 kPa the flow is critical
    // from a P1 of about 192 kPa.
    if (r.p2 / r.p1 <= r.criticalRatio) {
        r.regime = GasRegime::Critical;
        // Kept for display: the area functions work out C or F2 again themselves.
        r.coefficient = api::CriticalCoefficient(in.k);
        r.areaApi = api::GasAreaCritical(gas, r.wApi, r.kd, r.p1);
    } else {
        r.regime = GasRegime::Subcritical;
        r.coefficient = api::SubcriticalF2(in.k, r.p2 / r.p1);
        r.areaApi = api::GasAreaSubcritical(gas, r.wApi, r.kd, r.p1, r.p2);
    }
    return true;
}

// API's liquid formula for a liquid case, shown beside the vapour basis for reference.
void LiquidReference(CrossCheckResult& r)
{
    // Needs `wApi` and `mawp` already set. Pressures here are gauge: a MAWP of 1.0 MPa gives P1 =
    // 1210 kPa, and an outlet pressure of 0.2 MPa abs gives P2 = 98.675 kPa.
    const CrossCheckInput& in = r.input;
    r.liquidP1 = kFireAccumulation * r.mawp * kKiloPascalPerMegaPascal;
    r.liquidP2 = std::max(in.po - kStandardAtmosphere, 0.0) * kKiloPascalPerMegaPascal;
    if (!Positive(in.rho) || !(r.liquidP1 > r.liquidP2))
        return;
    r.liquidFlow = api::LiquidFlow(r.wApi, in.rho);
    r.liquidArea = api::LiquidArea(r.wApi, in.rho, kKdLiquid, r.liquidP1, r.liquidP2);
    r.liquidReference = Positive(r.liquidArea);
}

// R = (A·K)/(A_api·Kd) and the verdict, once the API side is known.
void Compare(CrossCheckResult& r)
{
    const CrossCheckInput& in = r.input;
    if (!Positive(in.area)) {
        r.ratioReason = "喷嘴面积 A 不是正数";
    } else if (in.kRatedState == RatedCoefficient::Empty) {
        // The field's state is tested before its value, because the default K is NaN and would
        // otherwise be reported as K ≤ 0.
        r.ratioReason = "额定泄放系数 K 未填写";
    } else if (in.kRatedState == RatedCoefficient::NotANumber) {
        r.ratioReason = "额定泄放系数 K 不是数";
    } else if (!Positive(in.kRated)) {
        r.ratioReason = "额定泄放系数 K ≤ 0";
    }
    if (!r.ratioReason.empty()) {
        // `applicable` stays true: the API figures hold and only the comparison is missing.
        r.verdict = CrossVerdict::NotApplicable;
        return;
    }
    r.ratioKnown = true;
    // With A 1000, K 0.65, A_api 800 and Kd 0.975, R = 650/780 ≈ 0.833, a shortfall. If W/W_api is
    // 0.9, the rest is about 0.926.
    r.ratio = in.area * in.kRated / (r.areaApi * r.kd);
    if (Positive(in.w)) {
        r.rateRatio = in.w / r.wApi;
        r.restRatio = r.ratio / r.rateRatio;
    }
    // The limits belong to the better verdict: exactly 0.9 is marginal and exactly 1.0 is OK.
    r.verdict = r.ratio < kShortfallRatio ? CrossVerdict::Shortfall
                : r.ratio < kMarginalRatio ? CrossVerdict::Marginal
                                           : CrossVerdict::Ok;
    if (r.verdict != CrossVerdict::Ok)
        r.causes = Causes(in, r);
}

}  // namespace

// The reference points into `r` and must not outlive it.
const std::string& NotApplicableReason(const CrossCheckResult& r) { return r.applicable ? r.ratioReason : r.reason; }

// A zero, negative or non-finite design pressure counts as not given: Pz = 1.1 then yields 1.0 MPa
// gauge.
double FireMawp(const CrossCheckInput& in) { return Positive(in.mawp) ? in.mawp : in.pz - kAtmosphereAllowance; }

double FireRelievingPressure(const CrossCheckInput& in) { return kFireAccumulation * FireMawp(in) + kStandardAtmosphere; }

const std::vector<Orifice>& OrificeTable()
{
    // Must stay in ascending order, since OrificeFor takes the first match. The table is static,
    // so the pointers OrificeFor returns stay valid.
    static const std::vector<Orifice> table = {
        {"D", 0.110 * kSquareInch}, {"E", 0.196 * kSquareInch}, {"F", 0.307 * kSquareInch},
        {"G", 0.503 * kSquareInch}, {"H", 0.785 * kSquareInch}, {"J", 1.287 * kSquareInch},
        {"K", 1.838 * kSquareInch}, {"L", 2.853 * kSquareInch}, {"M", 3.60 * kSquareInch},
        {"N", 4.34 * kSquareInch},  {"P", 6.38 * kSquareInch},  {"Q", 11.05 * kSquareInch},
        {"R", 16.0 * kSquareInch},  {"T", 26.0 * kSquareInch}};
    return table;
}

namespace api {

// Needs k > 1, as do the two functions below; VapourArea checks it first.
double CriticalRatio(double k) { return rt::QuietPow(2.0 / (k + 1.0), k / (k - 1.0)); }

double CriticalCoefficient(double k)
{
    return kCriticalConstant * std::sqrt(k * rt::QuietPow(2.0 / (k + 1.0), (k + 1.0) / (k - 1.0)));
}

double SubcriticalF2(double k, double r)
{
    return std::sqrt(k / (k - 1.0) * rt::QuietPow(r, 2.0 / k) * (1.0 - rt::QuietPow(r, (k - 1.0) / k)) / (1.0 - r));
}

double GasAreaCritical(const GasState& g, double w, double kd, double p1)
{
    return w * std::sqrt(g.temperature * g.z / g.m) / (CriticalCoefficient(g.k) * kd * p1);
}

double GasAreaSubcritical(const GasState& g, double w, double kd, double p1, double p2)
{
    return kSubcriticalConstant * w / (SubcriticalF2(g.k, p2 / p1) * kd) *
           std::sqrt(g.temperature * g.z / (g.m * p1 * (p1 - p2)));
}

// Both differences are negative in the range used, so the quotient is positive. The denominator
// reaches zero near 31,919 kPa; CrossCheck turns away pressures above 22,057 kPa before calling.
double NapierKn(double p1) { return p1 <= kNapierLimit ? 1.0 : (kKn1 * p1 - kKn2) / (kKn3 * p1 - kKn4); }

double SteamArea(double w, double kd, double p1) { return kSteamConstant * w / (p1 * kd * NapierKn(p1)); }

double LiquidFlow(double w, double rho) { return w / rho * kLitresPerCubicMetre / kMinutesPerHour; }

double LiquidArea(double w, double rho, double kd, double p1, double p2)
{
    // 100 L/min of water with Kd 0.65 and a 1210 kPa drop needs about 52.1 mm².
    return kLiquidConstant * LiquidFlow(w, rho) / kd * std::sqrt(rho / kWaterDensity / (p1 - p2));
}

double VerticalWettedArea(double outerDiameter, double level)
{
    // Do = 2 and h = 3 give 18.85 + 4.34 ≈ 23.19 m².
    return kPi * outerDiameter * level + kEllipsoidalHead * outerDiameter * outerDiameter;
}

}  // namespace api

const Orifice* OrificeFor(double requiredArea)
{
    // An exact fit counts. 500 mm² passes over G (324.5) and takes H (506.5).
    for (const Orifice& o : OrificeTable())
        if (o.area >= requiredArea)
            return &o;
    return nullptr;
}

// Works in stages, each using the figures of those before it. An early return keeps what was found
// so far, and `applicable` becomes true only once the area is known.
CrossCheckResult CrossCheck(const CrossCheckInput& in)
{
    CrossCheckResult r;
    r.input = in;
    if (!Positive(in.q))
        return NotApplicable(r, "汽化热 q ≤ 0");
    // Required of a vertical vessel too, although its API area comes from Do and h; Causes
    // compares the two areas.
    if (!Positive(in.ar))
        return NotApplicable(r, "总润湿面积 Ar ≤ 0");

    // 1. Wetted area, 2. environment factor, 3. heat input and relief rate.
    r.arApi = in.vessel == CrossVessel::Vertical ? api::VerticalWettedArea(in.outerDiameter, in.level) : in.ar;
    if (!Positive(r.arApi))
        return NotApplicable(r, "API 润湿面积不为正");
    r.f = EnvironmentFactor(in);
    if (Insulated(in.exposure) && !Positive(r.f))
        return NotApplicable(r, "保温的环境系数 F 不为正（需 t < 904 °C、λ > 0、δ > 0）");
    r.c1 = in.drainageCredit ? kHeatWithCredit : kHeatNoCredit;
    r.heat = r.c1 * r.f * rt::QuietPow(r.arApi, kHeatExponent);
    // q is in kJ/kg, so watts become kJ/h first. A bare 10 m² without credit takes about 468 kW;
    // with q = 400 that boils off about 4216 kg/h.
    r.wApi = kWattsToKilojoulesPerHour * r.heat / in.q;
    r.heatKnown = Positive(r.wApi);
    if (!r.heatKnown)
        return NotApplicable(r, "API 泄放量无法算出有限的正值");

    // 4. Relieving pressure: 21 % fire accumulation over the MAWP (the design pressure when given,
    // else the set pressure); the vapour's P1 for every medium (a liquid in a fire relieves the
    // vapour it boils off).
    r.pset = in.pz - kAtmosphereAllowance;
    r.mawpGiven = Positive(in.mawp);
    r.mawp = FireMawp(in);
    r.p1 = FireRelievingPressure(in) * kKiloPascalPerMegaPascal;
    // Set for a liquid too, whose verdict rests on the vapour area; 0.65 serves only the reference
    // figure.
    r.kd = kKdVapour;

    // 5. Required effective area.
    switch (in.medium) {
    case CrossMedium::Gas:
        if (!VapourArea(r))
            return r;
        break;
    case CrossMedium::Liquid:
        // Done before the vapour formulas, so the reference survives when those do not apply.
        LiquidReference(r);
        if (!VapourArea(r))
            return r;
        break;
    case CrossMedium::Steam:
        // Steam is taken as relieving to atmosphere; `in.po` is not read here.
        r.p2 = kStandardAtmosphere * kKiloPascalPerMegaPascal;
        r.pressureKnown = true;
        if (!(r.p1 > r.p2))
            return NotApplicable(r, "泄放压力 P1 不高于大气压");
        if (r.p1 > kSteamLimit)
            return NotApplicable(r, "P1 高于 22057 kPa（API 520 的水蒸气公式不适用）");
        r.coefficient = api::NapierKn(r.p1);
        r.areaApi = api::SteamArea(r.wApi, r.kd, r.p1);
        break;
    }
    // Catches a NaN, a zero or an overflow from any of the area formulas, before the orifice
    // choice and the division in Compare.
    if (!Positive(r.areaApi))
        return NotApplicable(r, "API 面积无法算出有限的正值");
    r.applicable = true;

    // 6. Orifice.
    const Orifice* orifice = OrificeFor(r.areaApi);
    r.orifice = orifice != nullptr ? orifice->letter : ">T";
    r.orificeArea = orifice != nullptr ? orifice->area : 0.0;

    // 7. Capacity ratio and verdict.
    Compare(r);
    return r;
}

}  // namespace calc
