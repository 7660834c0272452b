// The cross-check's texts.
#include "calc/CrossCheckText.h"

#include <cmath>
#include <utility>

#include "calc/Constants.h"
#include "calc/Derivation.h"
#include "calc/Formulas.h"
#include "calc/PercentText.h"
#include "calc/ValveSelectionText.h"
#include "runtime/NumberText.h"

namespace calc {

namespace {

using api::kNapierLimit;
using units::kCelsiusToKelvin;

// A share in per cent: whole per cent, one decimal below 1 %, more where fewer would show the
// figure on the other side of the verdict's band (see PercentWithin).
std::string Percent(double fraction, double lower, double upper)
{
    return PercentWithin(fraction, lower, upper) + "%";
}

// The shortfall 1 − R and the share R, each within the band of R's verdict: shortfall R < 0.9,
// marginal 0.9 ≤ R < 1.
constexpr double kUnbounded = HUGE_VAL;
std::string ShortBy(const CrossCheckResult& r)
{
    return r.verdict == CrossVerdict::Shortfall ? Percent(1.0 - r.ratio, 1.0 - kShortfallRatio, kUnbounded)
                                                : Percent(1.0 - r.ratio, 1.0 - kMarginalRatio, 1.0 - kShortfallRatio);
}
std::string ShareOf(const CrossCheckResult& r)
{
    return r.verdict == CrossVerdict::Shortfall ? Percent(r.ratio, -kUnbounded, kShortfallRatio)
                                                : Percent(r.ratio, kShortfallRatio, kMarginalRatio);
}

std::string N(double value) { return DerivationNumber(value); }

}  // namespace

std::string CrossFigure(double value, bool known) { return known ? rt::FormatFloat("0.0000", value) : std::string(); }

std::string CrossRatio(double value, bool known) { return known ? rt::FormatFloat("0.000", value) : std::string(); }

std::string CrossCheckCornerText(const CrossCheckResult& r)
{
    switch (r.verdict) {
    case CrossVerdict::Shortfall:
        return "对照 API 520/521：泄放能力偏小 " + ShortBy(r);
    case CrossVerdict::Marginal:
        return "对照 API：略小 " + ShortBy(r);
    case CrossVerdict::NotApplicable: {
        // The reason without its parenthesis, which the detail gives.
        const std::string& reason = NotApplicableReason(r);
        return "未对照：" + reason.substr(0, reason.find("（"));
    }
    case CrossVerdict::Ok:
        break;
    }
    return {};
}

bool CrossCheckIsWarning(const CrossCheckResult& r) { return r.verdict == CrossVerdict::Shortfall; }

std::string CrossCheckWarning(const CrossCheckResult& r)
{
    return CrossCheckIsWarning(r) ? CrossCheckCornerText(r) : std::string();
}

std::string CrossVerdictText(const CrossCheckResult& r)
{
    switch (r.verdict) {
    case CrossVerdict::Shortfall:
        return "偏小 " + ShortBy(r);
    case CrossVerdict::Marginal:
        return "略小 " + ShortBy(r);
    case CrossVerdict::Ok:
        return "不小于 API";
    case CrossVerdict::NotApplicable:
        break;
    }
    return "未对照";
}

const char* CrossVerdictKey(CrossVerdict v)
{
    switch (v) {
    case CrossVerdict::Shortfall:
        return "shortfall";
    case CrossVerdict::Marginal:
        return "marginal";
    case CrossVerdict::Ok:
        return "ok";
    case CrossVerdict::NotApplicable:
        break;
    }
    return "n/a";
}

std::string CoefficientSourceText(const CrossCheckResult& r)
{
    if (!r.ratioKnown)
        return {};
    switch (r.input.kSource) {
    case CoefficientSource::Valve:
        return "K 取所选阀门的额定排量系数 K_r = " + N(r.input.kRated);
    case CoefficientSource::Letter:
        return "K 取所选 API 526 孔口的有效排放系数 " + N(r.input.kRated);
    case CoefficientSource::Field:
        break;
    }
    return "K 取“流量系数”栏 K = " + N(r.input.kRated);
}

std::string CrossCauseText(CrossCause cause, const CrossCheckResult& r)
{
    switch (cause) {
    case CrossCause::IntactInsulationUnits:
        return "“容器地面有完好保温”的系数 4.2×10⁻⁶ 适用于以 kJ/(m·h·°C) 计的导热系数，而 λ 按 W/(m·°C) 输入，"
               "热输入只有 API 的约 1/3.6（同一容器按“保温设备”计算，泄放量大得多）";
    case CrossCause::WaterSprayCredit:
        return "水喷淋取 F = 0.6，API 521 对水喷淋不给折减（F = 1.0）";
    case CrossCause::SteamDividedByK:
        return "水蒸气的喷嘴面积除以绝热指数 k = " + N(r.input.k) + "，而所购安全阀按流量系数 K = " +
               N(r.input.kRated) + " 泄放：面积为 A 的安全阀只能排出 W·K/k = " + N(r.input.kRated / r.input.k) +
               "·W";
    case CrossCause::AtmosphereTwice:
        return "0.1 MPa 在计算用整定压力 Pz 和排放压力中各加了一次，本程序的泄放压力 " + N(r.input.reliefPressure) +
               " MPa 高于 API 的 P1 = " + N(r.p1 / units::kKiloPascalPerMegaPascal) + " MPa（绝压），整定压力低时差别明显";
    case CrossCause::LiquidAsLiquidFlow:
        return "液体介质：火灾中应排出的是汽化产生的蒸气；按液体公式的面积远小于所需（API 按蒸气计算，"
               "M、Z、T、k 应为泄放条件下蒸气的数值）";
    case CrossCause::VerticalBottomHead:
        return "立式容器的润湿面积 π·Do·h 未计下封头，API 取 π·Do·h + 1.084·Do² = " + N(r.arApi) + " m²";
    }
    return {};
}

std::string CrossCheckVerdictDetail(const CrossCheckResult& r)
{
    if (r.verdict == CrossVerdict::NotApplicable) {
        if (!r.applicable)
            return "未对照：API 对照不适用（" + r.reason + "）。";
        return "未对照：" + r.ratioReason + "，无法比较泄放能力。";
    }
    // Written piece after piece into one text: the batch writes one for every row.
    std::string text = "泄放能力之比 R = (A·K)/(A_api·Kd) = ";
    text += CrossRatio(r.ratio, true);
    if (r.verdict == CrossVerdict::Ok) {
        text += "：本程序的泄放能力不小于 API 520/521 所需，不小于 API。";
    } else {
        text += "：本程序的泄放能力只有 API 520/521 所需的 ";
        text += ShareOf(r);
        text += r.verdict == CrossVerdict::Shortfall ? "，偏小 " : "，略小 ";
        text += ShortBy(r);
        text += "。";
    }
    if (r.rateRatio > 0) {
        text += "其中泄放量之比 W/W_api = ";
        text += CrossRatio(r.rateRatio, true);
        text += "，其余（泄放压力、常数和系数）之比 ";
        text += CrossRatio(r.restRatio, true);
        text += "。";
    }
    if (r.input.kSource != CoefficientSource::Field) {
        text += CoefficientSourceText(r);
        text += "。";
    }
    if (r.verdict == CrossVerdict::Ok)
        return text;
    if (r.causes.empty())
        return text + "上述已知差异均不适用，差异来自两种方法的其余公式和系数。";
    text += "已知原因：";
    for (std::size_t i = 0; i < r.causes.size(); ++i) {
        if (i > 0)
            text += "；";
        text += CrossCauseText(r.causes[i], r);
    }
    text += "。";
    return text;
}

namespace {

std::string Coefficient(double value) { return rt::FormatFloat("0.000", value); }

// The correction factors API 520's area takes as 1 for this medium: no rupture disk (Kc), and
// saturated steam (KSH) or, for a liquid on the vapour basis, no liquid corrections (Kw, Kv).
std::string MediumFactors(const CrossCheckResult& r)
{
    switch (r.input.medium) {
    case CrossMedium::Steam:
        return "无爆破片：Kc = 1；饱和蒸汽：过热修正系数 KSH = 1。";
    case CrossMedium::Liquid:
        return "无爆破片：Kc = 1；液体按蒸气对照，不作液体的背压和粘度修正：Kw = Kv = 1。";
    case CrossMedium::Gas:
        break;
    }
    return "无爆破片：Kc = 1。";
}

// What the back-pressure factor Kb is for the chosen valve: the maker's, API 520's generic
// balanced-bellows curve, or 1; A_api itself is always worked out with Kb = 1. Without the
// selection, A_api's basis alone.
std::string ValveFactors(const ValveSelectionResult* selection)
{
    constexpr const char* kAreaBasis = "API 所需面积 A_api 按常规式安全阀、背压系数 Kb = 1 计算；";
    if (selection == nullptr)
        return kAreaBasis;
    const ValveSelectionResult& s = *selection;
    if (!s.valve.chosen || s.verdict == ValveVerdict::NotChosen)
        return std::string("未选阀门：") + kAreaBasis;
    const std::string type = std::string("所选阀门为") + ValveTypeCaption(s.valve.type) + "：";
    switch (s.kbSource) {
    case KbSource::Maker:
        return type + "背压系数 Kb = " + Coefficient(s.valve.kb) + "（制造厂数据），用于两种方法的额定泄放量校核；"
               "API 所需面积 A_api 按 Kb = 1 计算；";
    case KbSource::Generic:
        return type + "背压系数 Kb 取 API 520 的波纹管平衡式通用曲线（非制造厂数据），本方法 Kb = "
               + Coefficient(s.byMethod.kb) + "，API Kb = " + Coefficient(s.byApi.kb)
               + "，用于所选阀门的额定泄放量校核；API 所需面积 A_api 按 Kb = 1 计算；";
    case KbSource::None:
        break;
    }
    if (s.valve.type == ValveType::Bellows && !s.backPressureKnown)
        return type + "无背压数据（未填安全阀出口侧压力，或水蒸气），背压系数 Kb = 1；";
    return type + "背压系数 Kb = 1；";
}

std::vector<std::string> Assumptions(const CrossCheckResult& r, bool drainageCredit, const ValveSelectionResult* selection)
{
    std::vector<std::string> assumptions{
        r.input.mawp > 0
            ? "铭牌整定压力取 Pset = Pz − 0.1 MPa（表压）；最高允许工作压力 MAWP 取算例给出的设计压力 " + N(r.input.mawp) +
                  " MPa（表压）；火灾工况允许超压 21%，" + std::string(formula::kApiFireP1.text) + " MPa（绝压）。"
            : "铭牌整定压力取 Pset = Pz − 0.1 MPa（表压），并视为最高允许工作压力 MAWP（未给出设计压力）；"
              "火灾工况允许超压 21%，P1 = 1.21·Pset + 0.101325 MPa（绝压）。MAWP 高于 Pset 时 API 面积会更小。",
        "比较的是泄放能力（面积 × 系数，即安全阀能排出的量）：本程序 A·K，K 为所购安全阀的流量系数；"
        "API A_api·Kd，Kd = 0.975，与 API 526 的有效面积配用。R < 0.9 为偏小，0.9 ≤ R < 1.0 为略小。",
        ValveFactors(selection) + MediumFactors(r),
        "润湿面积：卧式容器取本程序的 Ar（全部外表面，不小于 API 的润湿面积）；立式容器取 π·Do·h + 1.084·Do²"
        "（2:1 椭圆形下封头，h 自下封头切线起算）。未按 API 521 的 7.6 m 火焰高度限制折减（偏保守）。",
        "API 对保温的折减只适用于火灾中仍保持完好的保温层，λ 应取火焰与器壁平均温度下的值，而不是常温值。",
        drainageCredit ? "有充分的排液和消防措施：C1 = 43200。" : "无充分的排液和消防措施：C1 = 70900。",
    };
    if (r.input.medium == CrossMedium::Liquid)
        assumptions.insert(assumptions.begin() + 1,
                           "液体介质按蒸气对照：火灾中应排出的是液体受热汽化产生的蒸气，API 面积按气体公式计算，"
                           "M、Z、T、k 取泄放条件下蒸气的数值；液体公式的面积只供参考。容器在火灾中可能满液时，"
                           "需另作两相流或液体排放的研究，本程序不作。");
    return assumptions;
}

}  // namespace

std::vector<std::string> CrossCheckAssumptions(const CrossCheckResult& r, bool drainageCredit)
{
    return Assumptions(r, drainageCredit, nullptr);
}

std::vector<std::string> CrossCheckAssumptions(const CrossCheckResult& r, bool drainageCredit,
                                               const ValveSelectionResult& selection)
{
    return Assumptions(r, drainageCredit, &selection);
}

std::string CrossOrificeText(const CrossCheckResult& r)
{
    if (!r.applicable)
        return {};
    if (r.orificeArea <= 0)
        return r.orifice + "（超过最大孔口，需多个安全阀）";
    return r.orifice + "（" + rt::FormatFloat("0.0000", r.orificeArea) + " mm²）";
}

const CrossStep* FindStep(const std::vector<CrossStep>& steps, CrossStepId id)
{
    for (const CrossStep& step : steps)
        if (step.id == id)
            return &step;
    return nullptr;
}

std::vector<CrossStep> CrossCheckSteps(const CrossCheckResult& r)
{
    std::vector<CrossStep> steps;
    if (!r.heatKnown)
        return steps;  // stopped before the relief rate
    const CrossCheckInput& in = r.input;
    auto add = [&steps](CrossStepId id, std::string name, std::string formula, std::string substituted,
                        std::string value) {
        steps.push_back({id, std::move(name), std::move(formula), std::move(substituted), std::move(value)});
    };
    using Id = CrossStepId;
    if (Insulated(in.exposure))
        add(Id::EnvironmentFactor, "环境系数 F", "F = λ·(904 − t)/(66570·δ)",
            N(in.lambda) + " × (904 − " + N(in.t) + ")/(66570 × " + N(in.delta) + ")", N(r.f));
    else
        add(Id::EnvironmentFactor, "环境系数 F",
            in.exposure == CrossExposure::EarthCovered ? "F = 0.03（埋地）"
            : in.exposure == CrossExposure::WaterSpray ? "F = 1.0（水喷淋，API 不给折减）"
                                                       : "F = 1.0（裸露容器）",
            "", N(r.f));
    add(Id::HeatConstant, "热输入常数 C1", r.c1 < 50000 ? "C1 = 43200（有充分的排液和消防措施）" : "C1 = 70900", "",
        N(r.c1));
    if (in.vessel == CrossVessel::Vertical)
        add(Id::WettedArea, "润湿面积 Ar_api", "Ar_api = π·Do·h + 1.084·Do²",
            "π × " + N(in.outerDiameter) + " × " + N(in.level) + " + 1.084 × " + N(in.outerDiameter) + "²",
            N(r.arApi) + " m²");
    else
        add(Id::WettedArea, "润湿面积 Ar_api", "Ar_api = Ar（卧式容器的全部外表面）", "", N(r.arApi) + " m²");
    add(Id::HeatInput, "热输入 Q", "Q = C1·F·Ar_api^0.82", N(r.c1) + " × " + N(r.f) + " × " + N(r.arApi) + "^0.82",
        N(r.heat) + " W");
    add(Id::ReliefRate, "泄放量 W_api", "W_api = 3.6·Q/q", "3.6 × " + N(r.heat) + "/" + N(in.q), N(r.wApi) + " kg/h");
    if (!r.pressureKnown)
        return steps;
    add(Id::SetPressure, "铭牌整定压力 Pset", "Pset = Pz − 0.1", N(in.pz) + " − 0.1", N(r.pset) + " MPa（表压）");
    if (r.mawpGiven) {
        add(Id::Mawp, "最高允许工作压力 MAWP", "MAWP = 设计压力（算例给出）", "", N(r.mawp) + " MPa（表压）");
        add(Id::ReliefPressure, "泄放压力 P1", "P1 = (1.21·MAWP + 0.101325)·1000",
            "(1.21 × " + N(r.mawp) + " + 0.101325) × 1000", N(r.p1) + " kPa（绝压）");
    } else {
        add(Id::ReliefPressure, "泄放压力 P1", "P1 = (1.21·Pset + 0.101325)·1000",
            "(1.21 × " + N(r.pset) + " + 0.101325) × 1000", N(r.p1) + " kPa（绝压）");
    }
    const bool vapour = in.medium != CrossMedium::Steam;
    if (vapour) {
        add(Id::BackPressure, "背压 P2", "P2 = max(Po, 0.101325)·1000",
            "max(" + N(in.po) + ", 0.101325) × 1000", N(r.p2) + " kPa（绝压）");
        // The inlet temperature T of Edit13 (the vapour's, for a liquid), not the discharge temperature t.
        add(Id::Temperature, in.medium == CrossMedium::Liquid ? "蒸气温度 T（进口处介质温度）" : "进口温度 T",
            "T = T进口 + 273.15", N(in.temperature - kCelsiusToKelvin) + " + 273.15", N(in.temperature) + " K");
    }
    if (r.regime == GasRegime::Critical || r.regime == GasRegime::Subcritical) {
        const bool critical = r.regime == GasRegime::Critical;
        add(Id::Regime, "流动状态", "P2/P1 与 rc = (2/(k+1))^(k/(k−1)) 比较",
            N(r.p2) + "/" + N(r.p1) + " = " + N(r.p2 / r.p1) + (critical ? " ≤ " : " > ") + "rc = (2/(" + N(in.k) +
                " + 1))^(" + N(in.k) + "/(" + N(in.k) + " − 1)) = " + N(r.criticalRatio),
            critical ? "临界流动" : "亚临界流动");
        if (critical)
            add(Id::Coefficient, "系数 C", "C = 0.03948·(k·(2/(k+1))^((k+1)/(k−1)))^0.5",
                "0.03948 × (" + N(in.k) + " × (2/(" + N(in.k) + " + 1))^((" + N(in.k) + " + 1)/(" + N(in.k) +
                    " − 1)))^0.5",
                N(r.coefficient));
        else
            add(Id::Coefficient, "系数 F2", "F2 = (k/(k−1)·r^(2/k)·(1 − r^((k−1)/k))/(1 − r))^0.5，r = P2/P1",
                "r = " + N(r.p2 / r.p1) + "，k = " + N(in.k), N(r.coefficient));
    } else if (in.medium == CrossMedium::Steam && r.applicable) {
        if (r.p1 <= kNapierLimit)
            add(Id::Coefficient, "系数 KN", "KN = 1（P1 ≤ 10339 kPa）", "", N(r.coefficient));
        else
            add(Id::Coefficient, "系数 KN", "KN = (0.02764·P1 − 1000)/(0.03324·P1 − 1061)",
                "(0.02764 × " + N(r.p1) + " − 1000)/(0.03324 × " + N(r.p1) + " − 1061)", N(r.coefficient));
    }
    if (!r.applicable)
        return steps;
    add(Id::DischargeCoefficient, "有效排放系数 Kd",
        in.medium == CrossMedium::Liquid ? "Kd = 0.975（按蒸气）" : "Kd = 0.975", "", N(r.kd));
    const std::string gas = "(" + N(in.temperature) + " × " + N(in.z) + "/" + N(in.m) + ")";
    if (r.regime == GasRegime::Critical)
        add(Id::Area, "所需有效面积 A_api", "A_api = W_api·(T·Z/M)^0.5/(C·Kd·P1)",
            N(r.wApi) + " × " + gas + "^0.5/(" + N(r.coefficient) + " × " + N(r.kd) + " × " + N(r.p1) + ")",
            N(r.areaApi) + " mm²");
    else if (r.regime == GasRegime::Subcritical)
        add(Id::Area, "所需有效面积 A_api", "A_api = 17.9·W_api/(F2·Kd)·(T·Z/(M·P1·(P1 − P2)))^0.5",
            "17.9 × " + N(r.wApi) + "/(" + N(r.coefficient) + " × " + N(r.kd) + ") × (" + N(in.temperature) + " × " +
                N(in.z) + "/(" + N(in.m) + " × " + N(r.p1) + " × (" + N(r.p1) + " − " + N(r.p2) + ")))^0.5",
            N(r.areaApi) + " mm²");
    else
        add(Id::Area, "所需有效面积 A_api", "A_api = 190.5·W_api/(P1·Kd·KN)",
            "190.5 × " + N(r.wApi) + "/(" + N(r.p1) + " × " + N(r.kd) + " × " + N(r.coefficient) + ")",
            N(r.areaApi) + " mm²");
    add(Id::Orifice, "API 526 孔口", "有效面积 ≥ A_api 的最小孔口", "", CrossOrificeText(r));
    if (r.liquidReference) {
        add(Id::LiquidFlow, "液体体积流量 Qv（仅供参考）", "Qv = W_api/ρ·1000/60",
            N(r.wApi) + "/" + N(in.rho) + " × 1000/60", N(r.liquidFlow) + " L/min");
        add(Id::LiquidArea, "按液体公式的面积（仅供参考，不作判定）",
            std::string("A_液 = 11.78·Qv/0.65·(ρ/1000/(P1液 − P2液))^0.5，P1液 = 1.21·") + (r.mawpGiven ? "MAWP" : "Pset") +
                "·1000，P2液 = max(Po − 0.101325, 0)·1000（表压）",
            "11.78 × " + N(r.liquidFlow) + "/0.65 × (" + N(in.rho) + "/1000/(" + N(r.liquidP1) + " − " +
                N(r.liquidP2) + "))^0.5",
            N(r.liquidArea) + " mm²");
    }
    if (r.ratioKnown) {
        add(Id::CapacityRatio, "泄放能力之比 R", "R = (A·K)/(A_api·Kd)，" + CoefficientSourceText(r),
            "(" + N(in.area) + " × " + N(in.kRated) + ")/(" + N(r.areaApi) + " × " + N(r.kd) + ")", N(r.ratio));
        if (r.rateRatio > 0) {
            add(Id::RateRatio, "泄放量之比", "W/W_api", N(in.w) + "/" + N(r.wApi), N(r.rateRatio));
            add(Id::RestRatio, "其余之比（泄放压力、常数和系数）", "R/(W/W_api)",
                N(r.ratio) + "/" + N(r.rateRatio), N(r.restRatio));
        }
    }
    add(Id::Verdict, "判定", "R < 0.9 偏小；0.9 ≤ R < 1.0 略小；R ≥ 1.0 不小于 API", "",
        r.verdict == CrossVerdict::NotApplicable ? "未对照：" + r.ratioReason : CrossVerdictText(r));
    return steps;
}

std::array<std::string, 6> CrossCheckCells(const CrossCheckResult& r)
{
    std::string detail = r.verdict == CrossVerdict::Ok && r.input.kSource == CoefficientSource::Field
                             ? std::string()
                             : CrossCheckVerdictDetail(r);
    const char* verdict = CrossVerdictKey(r.verdict);
    if (!r.applicable)
        return {"", "", "", "", verdict, std::move(detail)};
    return {CrossFigure(r.wApi, true), CrossFigure(r.areaApi, true), r.orifice, CrossRatio(r.ratio, r.ratioKnown),
            verdict, std::move(detail)};
}

}  // namespace calc
