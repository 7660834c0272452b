// The cross-check's texts.
#include "calc/CrossCheckText.h"

#include "runtime/NumberText.h"

namespace calc {

namespace {

constexpr double kPercent = 100.0;

std::string Percent(double fraction) { return rt::FormatFloat("0", fraction * kPercent) + "%"; }

}  // namespace

std::string CrossFigure(double value, bool known) { return known ? rt::FormatFloat("0.0000", value) : std::string(); }

std::string CrossRatio(double value, bool known) { return known ? rt::FormatFloat("0.000", value) : std::string(); }

std::string CrossCheckWarning(const CrossCheckResult& r)
{
    if (!r.shortfall)
        return {};
    return "对照 API 520/521：喷嘴面积偏小 " + Percent(1.0 - r.ratio);
}

std::string CrossCauseText(CrossCause cause)
{
    switch (cause) {
    case CrossCause::IntactInsulationUnits:
        return "“容器地面有完好保温”的系数 4.2×10⁻⁶ 适用于以 kJ/(m·h·°C) 计的导热系数，而 λ 按 W/(m·°C) 输入，"
               "热输入只有 API 的约 1/3.6（同一容器按“保温设备”计算，泄放量大得多）";
    case CrossCause::WaterSprayCredit:
        return "水喷淋取 F = 0.6，API 521 对水喷淋不给折减（F = 1.0）";
    case CrossCause::SteamDividedByK:
        return "水蒸气的喷嘴面积除以绝热指数 k，API 520 在此处用有效排放系数 Kd = 0.975";
    case CrossCause::AtmosphereTwice:
        return "0.1 MPa 在整定压力 Pz 和排放压力中各加了一次，本程序的泄放压力高于 API 的 P1（整定压力低时明显）";
    }
    return {};
}

std::string CrossCheckShortfall(const CrossCheckResult& r)
{
    if (!r.shortfall)
        return {};
    std::string text = "本程序的喷嘴面积 A 只有 API 520/521 所需有效面积 A_api 的 " + Percent(r.ratio) +
                       "（A/A_api = " + CrossRatio(r.ratio, true) + "），偏小 " + Percent(1.0 - r.ratio) + "。";
    if (r.rateRatio > 0) {
        text += "其中泄放量之比 W/W_api = " + CrossRatio(r.rateRatio, true) + "，面积公式之比 (A/W)/(A_api/W_api) = " +
                CrossRatio(r.formulaRatio, true) + "。";
    }
    if (r.causes.empty()) {
        text += "上述已知差异均不适用，差异来自两种方法的其余公式和系数（如额定泄放系数 K）。";
        return text;
    }
    text += "已知原因：";
    for (std::size_t i = 0; i < r.causes.size(); ++i)
        text += (i == 0 ? "" : "；") + CrossCauseText(r.causes[i]);
    text += "。";
    return text;
}

std::string CrossCheckLimitation(const CrossCheckResult& r)
{
    if (!r.applicable)
        return "API 对照不适用：" + r.reason + "。";
    if (!r.ratioKnown)
        return "面积之比不适用：本程序的喷嘴面积不是有限的正数。";
    return {};
}

std::vector<std::string> CrossCheckAssumptions(bool drainageCredit)
{
    return {
        "设定压力取 Pset = Pz − 0.1 MPa（表压），并视为最高允许工作压力 MAWP（MAWP 不在输入中）；"
        "火灾工况允许超压 21%，P1 = 1.21·Pset + 0.101325 MPa（绝压）。MAWP 高于 Pset 时 API 面积会更小。",
        "常规安全阀，无爆破片，饱和蒸汽，不作粘度修正：Kb = Kc = Kw = Kv = KSH = 1；有效排放系数 Kd = 0.975"
        "（气体、水蒸气）或 0.65（液体），与 API 526 的有效面积配用。本程序的 K 是安全阀的额定泄放系数。",
        "润湿面积取本程序的 Ar，未按 API 521 的 7.6 m 火焰高度限制折减。",
        drainageCredit ? "有充分的排液和消防措施：C1 = 43200。" : "无充分的排液和消防措施：C1 = 70900。",
    };
}

std::string CrossOrificeText(const CrossCheckResult& r)
{
    if (!r.applicable)
        return {};
    if (r.orificeArea <= 0)
        return r.orifice + "（超过最大孔口，需多个安全阀）";
    return r.orifice + "（" + rt::FormatFloat("0.0000", r.orificeArea) + " mm²）";
}

std::array<std::string, 5> CrossCheckCells(const CrossCheckResult& r)
{
    std::string check = r.shortfall ? CrossCheckShortfall(r) : CrossCheckLimitation(r);
    if (!r.applicable)
        return {"", "", "", "", check};
    return {CrossFigure(r.wApi, true), CrossFigure(r.areaApi, true), r.orifice, CrossRatio(r.ratio, r.ratioKnown),
            check};
}

}  // namespace calc
