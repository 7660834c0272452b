// The API cross-check: API 521 fire heat input, API 520 Part I required effective area for a
// conventional valve (no rupture disc, saturated steam, no viscosity correction), API 526
// orifice. Plain double arithmetic: it raises no fault and shows no box; whatever it cannot
// work out it says why.
#include "calc/CrossCheck.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/MathLib.h"

namespace calc {

namespace {

// API 521 fire heat input Q = C1·F·Ar^0.82 [W], Ar [m²].
constexpr double kHeatNoCredit = 70900.0;     // without adequate drainage and fire fighting
constexpr double kHeatWithCredit = 43200.0;   // with both
constexpr double kHeatExponent = 0.82;
constexpr double kWattsToKilojoulesPerHour = 3.6;

// Environment factor F [-]: bare 1.0, earth-covered 0.03, water spray 1.0 (no credit);
// insulated F = λ·(904 − t)/(66570·δ), λ [W/(m·K)], t [°C], δ [m].
constexpr double kFactorBare = 1.0;
constexpr double kFactorEarthCovered = 0.03;
constexpr double kFactorWaterSpray = 1.0;
constexpr double kInsulationReference = 904.0;     // [°C]
constexpr double kInsulationCoefficient = 66570.0; // [W/m²]

// Relieving pressure: the set pressure Pz − 0.1 MPa gauge taken as the MAWP, 21 % fire
// accumulation, atmosphere 0.101325 MPa.
constexpr double kAtmosphereAllowance = 0.1;  // [MPa] this program's step from gauge to its Pz
constexpr double kFireAccumulation = 1.21;
constexpr double kAtmosphere = 0.101325;      // [MPa]
constexpr double kKiloPascalPerMegaPascal = 1000.0;

// API 520 Part I, SI units: W [kg/h], P [kPa], T [K], A [mm²].
constexpr double kKdVapour = 0.975;
constexpr double kKdLiquid = 0.65;
constexpr double kCriticalConstant = 0.03948;  // C = 0.03948·(k·(2/(k+1))^((k+1)/(k−1)))^0.5
constexpr double kSubcriticalConstant = 17.9;
constexpr double kSteamConstant = 190.5;
constexpr double kNapierLimit = 10339.0;       // [kPa abs] KN = 1 up to here
constexpr double kSteamLimit = 22057.0;        // [kPa abs] no formula above
constexpr double kKn1 = 0.02764;               // KN = (0.02764·P1 − 1000)/(0.03324·P1 − 1061)
constexpr double kKn2 = 1000.0;
constexpr double kKn3 = 0.03324;
constexpr double kKn4 = 1061.0;
constexpr double kLiquidConstant = 11.78;
constexpr double kLitresPerCubicMetre = 1000.0;
constexpr double kMinutesPerHour = 60.0;
constexpr double kWaterDensity = 1000.0;       // [kg/m³], for the specific gravity G

constexpr double kSquareInch = 645.16;  // [mm²]

bool Positive(double x) { return std::isfinite(x) && x > 0; }

CrossCheckResult NotApplicable(CrossCheckResult r, std::string reason)
{
    r.applicable = false;
    r.reason = std::move(reason);
    return r;
}

double EnvironmentFactor(const CrossCheckInput& in)
{
    switch (in.exposure) {
    case CrossExposure::InsulatedVessel:
    case CrossExposure::IntactInsulation:
        return in.lambda * (kInsulationReference - in.t) / (kInsulationCoefficient * in.delta);
    case CrossExposure::AboveGround:
        return kFactorBare;
    case CrossExposure::EarthCovered:
        return kFactorEarthCovered;
    case CrossExposure::WaterSpray:
        return kFactorWaterSpray;
    }
    return 0;
}

}  // namespace

bool Insulated(CrossExposure e) { return e == CrossExposure::InsulatedVessel || e == CrossExposure::IntactInsulation; }

namespace {

std::vector<CrossCause> Causes(const CrossCheckInput& in, const CrossCheckResult& r)
{
    std::vector<CrossCause> causes;
    const bool known = r.rateRatio > 0;
    if (known && r.rateRatio < 1.0 && in.exposure == CrossExposure::IntactInsulation)
        causes.push_back(CrossCause::IntactInsulationUnits);
    if (known && r.rateRatio < 1.0 && in.exposure == CrossExposure::WaterSpray)
        causes.push_back(CrossCause::WaterSprayCredit);
    if (known && r.formulaRatio < 1.0) {
        if (in.medium == CrossMedium::Steam)
            causes.push_back(CrossCause::SteamDividedByK);
        const double apiAbsolute =
            (in.medium == CrossMedium::Liquid ? r.p1 / kKiloPascalPerMegaPascal + kAtmosphere
                                              : r.p1 / kKiloPascalPerMegaPascal);
        if (in.reliefPressure > apiAbsolute)
            causes.push_back(CrossCause::AtmosphereTwice);
    }
    return causes;
}

}  // namespace

const std::vector<Orifice>& OrificeTable()
{
    static const std::vector<Orifice> table = {
        {"D", 0.110 * kSquareInch}, {"E", 0.196 * kSquareInch}, {"F", 0.307 * kSquareInch},
        {"G", 0.503 * kSquareInch}, {"H", 0.785 * kSquareInch}, {"J", 1.287 * kSquareInch},
        {"K", 1.838 * kSquareInch}, {"L", 2.853 * kSquareInch}, {"M", 3.60 * kSquareInch},
        {"N", 4.34 * kSquareInch},  {"P", 6.38 * kSquareInch},  {"Q", 11.05 * kSquareInch},
        {"R", 16.0 * kSquareInch},  {"T", 26.0 * kSquareInch}};
    return table;
}

namespace api {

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

double NapierKn(double p1) { return p1 <= kNapierLimit ? 1.0 : (kKn1 * p1 - kKn2) / (kKn3 * p1 - kKn4); }

double SteamArea(double w, double kd, double p1) { return kSteamConstant * w / (p1 * kd * NapierKn(p1)); }

double LiquidFlow(double w, double rho) { return w / rho * kLitresPerCubicMetre / kMinutesPerHour; }

double LiquidArea(double w, double rho, double kd, double p1, double p2)
{
    return kLiquidConstant * LiquidFlow(w, rho) / kd * std::sqrt(rho / kWaterDensity / (p1 - p2));
}

}  // namespace api

const Orifice* OrificeFor(double requiredArea)
{
    for (const Orifice& o : OrificeTable())
        if (o.area >= requiredArea)
            return &o;
    return nullptr;
}

CrossCheckResult CrossCheck(const CrossCheckInput& in)
{
    CrossCheckResult r;
    r.medium = in.medium;
    r.exposure = in.exposure;
    if (!Positive(in.q))
        return NotApplicable(r, "汽化热 q ≤ 0");
    if (!Positive(in.ar))
        return NotApplicable(r, "总润湿面积 Ar ≤ 0");

    // 1. Environment factor, 2. heat input and relief rate.
    r.f = EnvironmentFactor(in);
    if (Insulated(in.exposure) && !Positive(r.f))
        return NotApplicable(r, "保温的环境系数 F 不为正（需 t < 904 °C、λ > 0、δ > 0）");
    r.c1 = in.drainageCredit ? kHeatWithCredit : kHeatNoCredit;
    r.heat = r.c1 * r.f * rt::QuietPow(in.ar, kHeatExponent);
    r.wApi = kWattsToKilojoulesPerHour * r.heat / in.q;

    // 3. Relieving pressure.
    r.pset = in.pz - kAtmosphereAllowance;
    switch (in.medium) {
    case CrossMedium::Gas:
        r.kd = kKdVapour;
        r.p1 = (kFireAccumulation * r.pset + kAtmosphere) * kKiloPascalPerMegaPascal;
        r.p2 = std::max(in.po, kAtmosphere) * kKiloPascalPerMegaPascal;
        if (!(in.k > 1.0))
            return NotApplicable(r, "绝热指数 k ≤ 1");
        if (!Positive(in.m) || !Positive(in.z) || !Positive(in.temperature))
            return NotApplicable(r, "分子量 M、压缩系数 Z 或温度 T 不为正");
        if (!(r.p1 > r.p2))
            return NotApplicable(r, "泄放压力 P1 不高于背压 P2");
        {
            const api::GasState gas{in.k, in.m, in.z, in.temperature};
            if (r.p2 / r.p1 <= api::CriticalRatio(in.k)) {
                r.regime = GasRegime::Critical;
                r.coefficient = api::CriticalCoefficient(in.k);
                r.areaApi = api::GasAreaCritical(gas, r.wApi, r.kd, r.p1);
            } else {
                r.regime = GasRegime::Subcritical;
                r.coefficient = api::SubcriticalF2(in.k, r.p2 / r.p1);
                r.areaApi = api::GasAreaSubcritical(gas, r.wApi, r.kd, r.p1, r.p2);
            }
        }
        break;
    case CrossMedium::Steam:
        r.kd = kKdVapour;
        r.p1 = (kFireAccumulation * r.pset + kAtmosphere) * kKiloPascalPerMegaPascal;
        r.p2 = kAtmosphere * kKiloPascalPerMegaPascal;
        if (!(r.p1 > r.p2))
            return NotApplicable(r, "泄放压力 P1 不高于大气压");
        if (r.p1 > kSteamLimit)
            return NotApplicable(r, "泄放压力 P1 高于 22057 kPa，API 520 的水蒸气公式不适用");
        r.coefficient = api::NapierKn(r.p1);
        r.areaApi = api::SteamArea(r.wApi, r.kd, r.p1);
        break;
    case CrossMedium::Liquid:
        r.kd = kKdLiquid;
        r.p1 = kFireAccumulation * r.pset * kKiloPascalPerMegaPascal;
        r.p2 = std::max(in.po - kAtmosphere, 0.0) * kKiloPascalPerMegaPascal;
        if (!Positive(in.rho))
            return NotApplicable(r, "液体密度 ρ 不为正");
        if (!(r.p1 > r.p2))
            return NotApplicable(r, "泄放压力 P1 不高于背压 P2");
        r.coefficient = api::LiquidFlow(r.wApi, in.rho);
        r.areaApi = api::LiquidArea(r.wApi, in.rho, r.kd, r.p1, r.p2);
        break;
    }
    if (!Positive(r.areaApi) || !Positive(r.wApi))
        return NotApplicable(r, "API 面积无法算出有限的正值");
    r.applicable = true;

    // 5. Orifice.
    const Orifice* orifice = OrificeFor(r.areaApi);
    r.orifice = orifice != nullptr ? orifice->letter : ">T";
    r.orificeArea = orifice != nullptr ? orifice->area : 0.0;

    // 6. Ratio and its two parts.
    if (Positive(in.area)) {
        r.ratioKnown = true;
        r.ratio = in.area / r.areaApi;
        if (Positive(in.w)) {
            r.rateRatio = in.w / r.wApi;
            r.formulaRatio = r.ratio / r.rateRatio;
        }
        r.shortfall = r.ratio < kShortfallRatio;
        if (r.shortfall)
            r.causes = Causes(in, r);
    }
    return r;
}

}  // namespace calc
