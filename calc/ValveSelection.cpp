// The capacity products, the suggested orifice and the checks of the chosen valve. Plain
// double arithmetic: it raises no fault and shows no box; what it cannot work out it says why.
#include "calc/ValveSelection.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "calc/Constants.h"
#include "calc/Saftvalve.h"
#include "runtime/MathLib.h"

namespace calc {

namespace {

// This program's formulas without the coefficient (see Aear0::NozzleArea).
using method::kGasConstant;
using method::kLiquidConstant;
using method::kSquareRoot;
using method::kSteamBand;
using method::kSteamConstant;
using method::kSteamLimit;

using method::kAtmosphereAllowance;              // [MPa] Pset = Pz − 0.1, gauge
using units::kPi;
using units::kStandardAtmosphere;                // [MPa] Pb = Po − atmosphere, gauge
constexpr double kLowLiftFraction = 1.0 / 20.0;   // low lift: hv up to d/20
constexpr double kFullLiftFraction = 1.0 / 4.0;   // full lift: hv at least d/4

bool Positive(double x) { return std::isfinite(x) && x > 0; }

MethodCapacity Unknown(MethodCapacity m, const char* reason)
{
    m.known = false;
    m.reason = reason;
    return m;
}

CapacityCheck Check(double required, double product, double capacity)
{
    CapacityCheck c;
    c.required = required;
    c.product = product;
    if (!Positive(required) || !Positive(product) || !Positive(capacity))
        return c;
    c.known = true;
    c.rated = required * capacity / product;
    c.margin = (c.rated / required - 1.0) * 100.0;
    c.pass = c.rated >= required;
    return c;
}

}  // namespace

MethodCapacity MethodCapacityOf(const MethodCapacityInput& in)
{
    MethodCapacity m;
    m.input = in;
    if (!Positive(in.w))
        return Unknown(m, "安全泄放量 W 不为正");
    switch (in.medium) {
    case CrossMedium::Gas:
        if (!Positive(in.s) || !Positive(in.pd) || !Positive(in.c) || (in.subcritical && !Positive(in.ksub)))
            return Unknown(m, "s、Pd、C 或 Ksub 不为正");
        m.p = kGasConstant * in.w * in.s / (in.pd * in.c);
        if (in.subcritical)
            m.p /= in.ksub;
        break;
    case CrossMedium::Steam:
        if (!Positive(in.ps))
            return Unknown(m, "排放压力 Ps 不为正");
        if (in.ps > kSteamLimit)
            return Unknown(m, "Ps 高于 22 MPa，本方法没有水蒸气公式");
        if (in.ps > kSteamBand)
            m.n = Aear0::SteamCorrection(in.ps);  // the calculation's own N
        m.p = in.w * m.n / (kSteamConstant * in.ps);
        break;
    case CrossMedium::Liquid: {
        const double dp = in.pd - in.po;
        if (!Positive(in.rho) || !Positive(dp))
            return Unknown(m, "ρ 或 Pd − Po 不为正");
        m.p = in.w / (kLiquidConstant * rt::QuietPow(in.rho * dp, kSquareRoot));
        break;
    }
    }
    if (!Positive(m.p))
        return Unknown(m, "无法算出有限的正值");
    m.known = true;
    return m;
}

const Orifice* SuggestedOrifice(double product)
{
    for (const Orifice& o : OrificeTable())
        if (o.area * kSuggestionKd >= product)
            return &o;
    return nullptr;
}

const Orifice* OrificeOfLetter(const std::string& letter)
{
    for (const Orifice& o : OrificeTable())
        if (letter == o.letter)
            return &o;
    return nullptr;
}

namespace {

// API 520 Part I's generic balanced-bellows curves (the back-pressure correction Kb for
// balanced-bellows valves in vapour service): the superimposed back pressure [% of Pset gauge]
// and Kb along the 10 % and 16 % overpressure curves, as read off the figure; below the first
// point Kb is 1 (30 % and 38 %), and the 21 % curve is 1 up to 50 %.
constexpr double kKb10Percent[] = {
    30.0263, 30.6176, 31.1432, 31.6689, 32.1945, 32.6544, 33.18,   33.7057, 34.1656, 34.6255, 35.0854, 35.5453,
    36.0053, 36.4652, 36.9251, 37.385,  37.8449, 38.2392, 38.6334, 39.0276, 39.4875, 39.9474, 40.4074, 40.8016,
    41.1958, 41.59,   42.0499, 42.4442, 42.8384, 43.2326, 43.6925, 44.0867, 44.4809, 44.8752, 45.2694, 45.6636,
    46.0578, 46.452,  46.8463, 47.2405, 47.6347, 48.0289, 48.4231, 48.883,  49.2773, 49.6715};
constexpr double kKb10[] = {
    0.998106, 0.995265, 0.99053,  0.985795, 0.981061, 0.975379, 0.969697, 0.963068, 0.957386, 0.950758, 0.945076,
    0.938447, 0.930871, 0.925189, 0.918561, 0.910985, 0.904356, 0.897727, 0.891098, 0.883523, 0.876894, 0.870265,
    0.862689, 0.856061, 0.848485, 0.840909, 0.83428,  0.827652, 0.820076, 0.8125,   0.805871, 0.798295, 0.79072,
    0.783144, 0.775568, 0.768939, 0.762311, 0.754735, 0.747159, 0.739583, 0.732008, 0.724432, 0.716856, 0.70928,
    0.701705, 0.695076};
constexpr double kKb16Percent[] = {37.6478, 38.1735, 38.6991, 39.2904, 39.8817, 40.4731, 40.9987, 41.59,
                                   42.1156, 42.707,  43.2326, 43.8239, 44.4152, 44.9409, 45.5322, 46.0578,
                                   46.6491, 47.2405, 47.7661, 48.3574, 48.883,  49.4744, 50.0};
constexpr double kKb16[] = {0.998106, 0.994318, 0.99053,  0.985795, 0.982008, 0.97822,  0.973485, 0.96875,
                            0.964962, 0.961174, 0.956439, 0.951705, 0.947917, 0.943182, 0.939394, 0.935606,
                            0.930871, 0.926136, 0.921402, 0.918561, 0.913826, 0.910038, 0.90625};
static_assert(std::size(kKb10Percent) == std::size(kKb10) && std::size(kKb16Percent) == std::size(kKb16));

constexpr double kCurve10 = 0.10;
constexpr double kCurve16 = 0.16;
constexpr double kCurve21 = 0.21;
constexpr double kFlat10 = 30;  // [%] Kb = 1 below
constexpr double kFlat16 = 38;  // [%]

// Linear between the points; the end values beyond them.
template <std::size_t N>
double Interpolate(double x, const double (&xs)[N], const double (&ys)[N])
{
    if (x <= xs[0])
        return ys[0];
    for (std::size_t i = 1; i < N; ++i)
        if (x <= xs[i])
            return ys[i - 1] + (x - xs[i - 1]) * (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1]);
    return ys[N - 1];
}

constexpr double kLowLiftMinFraction = 1.0 / 40.0;  // low lift: hv at least d0/40
constexpr double kPnBarPerMpa = 10;                 // PN 16 = 16 bar = 1.6 MPa
constexpr double kPressureTolerance = 1e-9;         // [MPa] pressures typed equal are equal

bool LowLift(OpeningType o) { return o == OpeningType::LowLiftFlat || o == OpeningType::LowLiftConical; }

}  // namespace

double BellowsCurveFor(double overpressure)
{
    if (overpressure >= kCurve21)
        return kCurve21;
    if (overpressure >= kCurve16)
        return kCurve16;
    return kCurve10;
}

std::optional<double> GenericBellowsKb(double percent, double overpressure)
{
    if (!(percent <= kBackPressureBellows))
        return std::nullopt;
    if (overpressure >= kCurve21)
        return 1.0;
    if (overpressure >= kCurve16)
        return percent < kFlat16 ? 1.0 : Interpolate(percent, kKb16Percent, kKb16);
    return percent < kFlat10 ? 1.0 : Interpolate(percent, kKb10Percent, kKb10);
}

bool MakersFigures(const ValveChoice& valve) { return Positive(valve.area) && Positive(valve.k); }

void UseChosenCoefficient(CrossCheckInput& in, const ValveChoice& valve)
{
    if (!valve.chosen)
        return;
    const bool maker = MakersFigures(valve);
    if (!maker && valve.orifice == nullptr)
        return;
    in.kRated = maker ? valve.k : kSuggestionKd;
    in.kRatedState = RatedCoefficient::Number;
    in.kSource = maker ? CoefficientSource::Valve : CoefficientSource::Letter;
}

ValveSelectionResult SelectValve(const ValveSelectionInput& in)
{
    ValveSelectionResult r;
    r.method = in.method;
    r.apiKnown = in.apiKnown && Positive(in.pApi) && Positive(in.wApi);
    r.pApi = r.apiKnown ? in.pApi : 0.0;
    r.lowLift = LowLift(in.opening);
    r.d = in.d;
    r.hv = in.hv;

    // The suggestion: the larger of the two products governs; a low-lift valve gets no letter.
    if (r.method.known || r.apiKnown) {
        const bool api = r.apiKnown && (!r.method.known || r.pApi > r.method.p);
        r.governing = api ? Governing::Api : Governing::Method;
        r.required = api ? r.pApi : r.method.p;
        r.suggested = r.lowLift ? nullptr : SuggestedOrifice(r.required);
    }

    // Superimposed back pressure, as a share of the set pressure (steam: none).
    r.pz = in.pz;
    r.pset = in.pz - kAtmosphereAllowance;
    if (!in.steam && in.poTyped && std::isfinite(in.po) && Positive(r.pset)) {
        r.backPressureKnown = true;
        r.pb = std::max(in.po - kStandardAtmosphere, 0.0);
        r.backPercent = r.pb / r.pset * 100.0;
    }

    r.valve = in.valve;
    if (in.invalid)
        return r;

    // The pressure basis, whether a valve is chosen or not.
    if (Positive(in.design) && Positive(r.pset)) {
        r.design = in.design;
        r.setAboveDesign = r.pset > in.design + kPressureTolerance;
        r.designFarAbove = in.design > kDesignToSetLimit * r.pset;
    }

    if (!in.valve.chosen) {
        // Lift against the method's d: a note on what the method assumed.
        if (in.opening == OpeningType::FullLift && Positive(in.d)) {
            r.liftNote = LiftNote::FullLiftQuarter;
            r.liftLimit = in.d * kFullLiftFraction;
        } else if (r.lowLift && Positive(in.d) && Positive(in.hv)) {
            r.liftLimit = in.d * kLowLiftFraction;
            if (in.d < in.hv)
                r.liftNote = LiftNote::LowLiftBelowLift;
            else if (in.hv > r.liftLimit)
                r.liftNote = LiftNote::LowLiftAboveTwentieth;
        }
        return r;
    }

    // The chosen valve: the maker's figures when given, else the letter's effective ones.
    const bool maker = MakersFigures(in.valve);
    r.letterOnly = !maker && in.valve.orifice != nullptr;
    r.ar = maker ? in.valve.area : in.valve.orifice != nullptr ? in.valve.orifice->area : 0.0;
    r.kr = maker ? in.valve.k : in.valve.orifice != nullptr ? kSuggestionKd : 0.0;
    r.lowLiftLetter = r.lowLift && in.valve.orifice != nullptr;

    // Back pressure against the valve type; the factor Kb on both capacities.
    double kbMethod = 1.0;
    double kbApi = 1.0;
    if (Positive(in.valve.kb)) {
        r.kbSource = KbSource::Maker;
        kbMethod = kbApi = in.valve.kb;
    }
    if (r.backPressureKnown) {
        switch (in.valve.type) {
        case ValveType::Conventional:
            if (r.backPercent > kBackPressureFireAccumulation)
                r.backBand = BackPressureBand::ConventionalAbove21;
            else if (r.backPercent > kBackPressureConventional)
                r.backBand = BackPressureBand::ConventionalAbove10;
            break;
        case ValveType::Bellows:
            if (r.kbSource == KbSource::Maker)
                break;
            if (r.backPercent > kBackPressureBellows) {
                r.backBand = BackPressureBand::BellowsBeyondCurve;
                break;
            }
            r.kbSource = KbSource::Generic;
            if (Positive(in.relief))
                r.overpressureMethod = (in.relief - kAtmosphereAllowance - r.pset) / r.pset;
            r.curveMethod = BellowsCurveFor(r.overpressureMethod);
            kbMethod = GenericBellowsKb(r.backPercent, r.curveMethod).value_or(1.0);
            kbApi = GenericBellowsKb(r.backPercent, kCurve21).value_or(1.0);
            break;
        case ValveType::Pilot:
            break;
        }
    }
    if (r.method.known)
        r.byMethod = Check(in.w, r.method.p, r.ar * r.kr * kbMethod);
    if (r.apiKnown)
        r.byApi = Check(in.wApi, r.pApi, r.ar * r.kr * kbApi);
    r.byMethod.kb = kbMethod;
    r.byApi.kb = kbApi;

    // Lift against the throat of the valve bought.
    if (Positive(r.ar)) {
        r.d0 = std::sqrt(4.0 * r.ar / kPi);
        if (r.lowLift) {
            r.liftMin = r.d0 * kLowLiftMinFraction;
            r.liftMax = r.d0 * kLowLiftFraction;
            r.liftOutside = !(in.hv >= r.liftMin && in.hv <= r.liftMax);
        } else if (in.opening == OpeningType::FullLift) {
            r.liftMin = r.d0 * kFullLiftFraction;
        }
    }

    // A valve far larger than needed.
    for (const CapacityCheck* c : {&r.byMethod, &r.byApi})
        if (c->known)
            r.oversize = std::max(r.oversize, c->required / c->rated);
    r.oversized = (r.byMethod.known || r.byApi.known) && r.oversize < kOversizeShare;

    r.pnBelowDesign = Positive(in.valve.pn) && Positive(in.design)
                      && in.valve.pn / kPnBarPerMpa < in.design - kPressureTolerance;

    r.apiUnchecked = r.byMethod.known && !r.byApi.known;
    const bool capacityFails = (r.byMethod.known && !r.byMethod.pass) || (r.byApi.known && !r.byApi.pass);
    if (capacityFails || r.lowLiftLetter || r.liftOutside || r.backBand == BackPressureBand::ConventionalAbove21)
        r.verdict = ValveVerdict::Fail;
    else if ((!r.byMethod.known && !r.byApi.known) || r.backBand == BackPressureBand::ConventionalAbove10
             || r.backBand == BackPressureBand::BellowsBeyondCurve || r.pnBelowDesign || r.apiUnchecked)
        r.verdict = ValveVerdict::Pending;
    else
        r.verdict = ValveVerdict::Pass;
    return r;
}

}  // namespace calc
