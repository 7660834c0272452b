// The valve selection's texts.
#include "calc/ValveSelectionText.h"

#include <cmath>

#include "runtime/NumberText.h"

namespace calc {

namespace {

// Rounding happens only in the text; the checks compare unrounded numbers. A capacity that falls
// short in a later decimal can therefore print the same figure as the requirement and still be
// marked as failing.
std::string Figure(double value) { return rt::FormatFloat("0.0000", value); }
// Takes a percentage, not a fraction: callers holding a fraction such as 0.16 multiply it by 100
// first, giving "16.0%".
std::string Share(double percent) { return rt::FormatFloat("0.0", percent) + "%"; }
std::string Kd(double kd) { return rt::FormatFloat("0.000", kd); }
std::string Mpa(double p) { return rt::FormatFloat("0.0000", p) + " MPa"; }

constexpr const char* kLetterOnlyLabel =
    "API 526 有效面积 × 有效排放系数（初选依据，须以制造厂的实际面积与额定排量系数复核）";

// "所选阀门按 API 的额定泄放量 W_r,api": a maker's rating; a letter alone has only API 526's
// effective capacity, not a rating.
std::string RatedName(const ValveSelectionResult& r, bool api)
{
    return std::string(r.letterOnly ? "所选孔口（API 526 有效值）" : "所选阀门") + (api ? "按 API 的" : "按本方法的")
           + (r.letterOnly ? "泄放能力 " : "额定泄放量 ") + (api ? "W_r,api" : "W_r");
}

}  // namespace

// The switch has no default, so a compiler can warn when a new type is added without a caption;
// the final return covers values outside the enum.
const char* ValveTypeCaption(ValveType type)
{
    switch (type) {
    case ValveType::Conventional: return "常规式";
    case ValveType::Bellows: return "波纹管平衡式";
    case ValveType::Pilot: return "先导式";
    }
    return "";
}

const char* ValveTypeWord(ValveType type)
{
    switch (type) {
    case ValveType::Conventional: return "conventional";
    case ValveType::Bellows: return "bellows";
    case ValveType::Pilot: return "pilot";
    }
    return "";
}

// `suggested` is null in three situations: no product, a low-lift valve, or a product beyond the
// largest orifice. The first two are sorted out first and give an empty text, so a null left over
// can only mean ">T".
std::string SuggestedLetter(const ValveSelectionResult& r)
{
    if (r.governing == Governing::None || r.lowLift)
        return {};
    return r.suggested != nullptr ? r.suggested->letter : ">T";
}

const char* GoverningWord(Governing g)
{
    switch (g) {
    case Governing::Method: return "method";
    case Governing::Api: return "api";
    case Governing::None: break;
    }
    return "";
}

const char* GoverningCaption(Governing g)
{
    switch (g) {
    case Governing::Method: return "按本方法";
    case Governing::Api: return "按 API";
    case Governing::None: break;
    }
    return "";
}

std::string SuggestionText(const ValveSelectionResult& r)
{
    // Governing::None means that both products are unknown, so the method's reason is the one to
    // report.
    if (r.governing == Governing::None)
        return "无法建议：" + r.method.reason + "，API 对照也不适用";
    const std::string need = Figure(r.required) + " mm²，" + GoverningCaption(r.governing);
    if (r.lowLift)
        return "按所需面积向制造厂选型：A·K ≥ " + need + "；阀座喉径 d = " + Figure(r.d)
               + " mm（API 526 孔口为全启式，微启式不按字母选）";
    if (r.suggested == nullptr)
        return ">T（最大的 T 孔口 × 0.975 仍小于所需的 " + need + "：需多个安全阀）";
    // The printed inequality is the test SuggestedOrifice made. A required 77.93 mm², for example,
    // needs an effective area of at least 77.93 / 0.975 = 79.93 mm².
    return std::string(r.suggested->letter) + "（" + Figure(r.suggested->area) + " mm²；× 0.975 = "
           + Figure(r.suggested->area * kSuggestionKd) + " mm² ≥ " + need + "）";
}

// Writes the formula with the inputs kept in m.input, so the reader can recompute P_m by hand. The
// constants are typed into the strings, while MethodCapacityOf uses named ones; both places must
// change together.
std::string MethodProductText(const MethodCapacity& m)
{
    if (!m.known)
        return "P_m 无法算出：" + m.reason;
    const MethodCapacityInput& in = m.input;
    const std::string result = " = " + Figure(m.p) + " mm²";
    switch (in.medium) {
    case CrossMedium::Gas:
        if (in.subcritical)
            return "P_m = 13.16·W·s/(Pd·C·Ksub) = 13.16 × " + Figure(in.w) + " × " + Figure(in.s) + " / ("
                   + Figure(in.pd) + " × " + Figure(in.c) + " × " + Figure(in.ksub) + ")" + result;
        return "P_m = 13.16·W·s/(Pd·C) = 13.16 × " + Figure(in.w) + " × " + Figure(in.s) + " / (" + Figure(in.pd)
               + " × " + Figure(in.c) + ")" + result;
    case CrossMedium::Steam:
        return "P_m = W·N/(5.25·Ps) = " + Figure(in.w) + " × " + Figure(m.n) + " / (5.25 × " + Figure(in.ps) + ")"
               + result;
    case CrossMedium::Liquid:
        // With W 1000, ρ 1000, Pd 1.1 and Po 0.1 the line reads 1000 / (5.1 × 1000^0.5), about
        // 6.2005 mm².
        return "P_m = W/(5.1·(ρ·(Pd − Po))^0.5) = " + Figure(in.w) + " / (5.1 × (" + Figure(in.rho) + " × ("
               + Figure(in.pd) + " − " + Figure(in.po) + "))^0.5)" + result;
    }
    return {};
}

// The area and Kd come from the caller, not from the selection result. They must belong to the
// same cross-check that supplied pApi, or this line contradicts the suggestion.
std::string ApiProductText(bool known, double areaApi, double kd)
{
    if (!known)
        return "P_api 无法算出：API 对照不适用";
    return "P_api = A_api·Kd = " + Figure(areaApi) + " × " + Kd(kd) + " = " + Figure(areaApi * kd) + " mm²";
}

std::string ChosenValveText(const ValveSelectionResult& r)
{
    if (!r.valve.chosen)
        return "未选阀门";
    std::string text = std::string(ValveTypeCaption(r.valve.type)) + "，";
    // letterOnly is set only when an orifice is present, so the pointer can be used here; the
    // other branch has to test it because the maker's figures may come without a letter.
    if (r.letterOnly)
        text += "API 526 " + std::string(r.valve.orifice->letter) + "：有效面积 A = " + Figure(r.ar)
                + " mm²，有效排放系数 Kd = " + Kd(r.kr) + "（" + kLetterOnlyLabel + "）";
    else
        text += (r.valve.orifice != nullptr ? "API 526 " + std::string(r.valve.orifice->letter) + " 阀体，" : std::string())
                + "制造厂实际流道面积 A_r = " + Figure(r.ar) + " mm²，额定排量系数 K_r = " + Kd(r.kr);
    // Only the maker's Kb is shown here, being one value for both methods. The generic curve can
    // give a different Kb for each method, so BackPressureText reports those.
    if (r.kbSource == KbSource::Maker)
        text += "，制造厂背压系数 Kb = " + Kd(r.valve.kb);
    return text;
}

std::string CapacityCheckText(const CapacityCheck& c, bool api)
{
    const std::string w = api ? "W_api" : "W";
    const std::string rated = api ? "W_r,api" : "W_r";
    if (!c.known)
        return rated + " 无法算出";
    // The valve's capacity A·K·Kb is not stored in the check, so it is recovered as rated /
    // required × product. With W 1000, P 80 and capacity 100, the rated flow is 1250, and 1250 /
    // 1000 × 80 gives back 100 with a margin of 25 %. With capacity 60 the rated flow is 750 and
    // the margin −25, printed as a shortfall of 25 %. `known` guarantees that the divisors are
    // positive.
    return rated + " = " + w + (c.kb != 1.0 ? "·(A_r·K_r·Kb)/" : "·(A_r·K_r)/") + (api ? "P_api" : "P_m") + " = "
           + Figure(c.required) + " × " + Figure(c.rated / c.required * c.product) + " / " + Figure(c.product) + " = "
           + Figure(c.rated) + " kg/h " + (c.pass ? "≥ " : "< ") + w + "（" + Figure(c.required) + " kg/h），"
           + (c.pass ? "余量 " + Share(c.margin) : "不足 " + Share(-c.margin));
}

// NotChosen gives an empty word, and ValveCheckCell relies on that to leave out the leading
// separator.
const char* VerdictWord(ValveVerdict v)
{
    switch (v) {
    case ValveVerdict::Pass: return "pass";
    case ValveVerdict::Fail: return "fail";
    case ValveVerdict::Pending: return "pending";
    case ValveVerdict::NotChosen: break;
    }
    return "";
}

const char* VerdictCaption(ValveVerdict v)
{
    switch (v) {
    case ValveVerdict::Pass: return "合格";
    case ValveVerdict::Fail: return "不合格";
    case ValveVerdict::Pending: return "待定";
    case ValveVerdict::NotChosen: break;
    }
    return "未选阀门";
}

// A pass on a letter alone rests on API 526 effective values, not on a maker's rating, so it gets
// a qualified wording; the other verdicts keep their plain caption.
std::string VerdictText(const ValveSelectionResult& r)
{
    if (r.verdict == ValveVerdict::Pass && r.letterOnly)
        return "按 API 526 有效值合格";
    return VerdictCaption(r.verdict);
}

std::string BackPressureText(const ValveSelectionResult& r)
{
    if (!r.backPressureKnown)
        return r.method.input.medium == CrossMedium::Steam && r.method.known
                   ? "水蒸气：本方法不计背压，不作背压校核"
                   : "未填安全阀出口侧压力（或整定压力不为正），不作背压校核";
    // For example, Po 0.2 and Pz 1.1 give Pb 0.098675 and Pset 1.0 MPa, hence 9.9 %.
    std::string text = "背压 Pb = Po − 0.101325 = " + Figure(r.pb) + " MPa（表压），为整定压力 Pset = Pz − 0.1 = "
                       + Figure(r.pset) + " MPa 的 " + Share(r.backPercent);
    // The actual overpressure and the curve taken are both printed because they can differ: 12 %
    // falls back to the 10 % curve. The Kb values are set even when a capacity check is unknown.
    if (r.kbSource == KbSource::Generic)
        text += "；背压系数 Kb 取 API 520 的波纹管平衡式通用曲线（非制造厂数据）：本方法超压 "
                + Share(r.overpressureMethod * 100.0) + "，取 " + Share(r.curveMethod * 100.0) + " 曲线 Kb = "
                + Kd(r.byMethod.kb) + "；API 超压 21%，Kb = " + Kd(r.byApi.kb);
    else if (r.kbSource == KbSource::Maker)
        text += "；背压系数 Kb = " + Kd(r.valve.kb) + "（制造厂数据，两种方法均用）";
    return text;
}

// These findings concern the pressures of the case, so they can appear without a chosen valve.
// ValveFindings does not include them, and a caller that wants both must ask for both. The two
// exclude each other, since Pset cannot exceed the design pressure while the design pressure
// exceeds 3·Pset.
std::vector<Finding> CaseFindings(const ValveSelectionResult& r)
{
    std::vector<Finding> findings;
    if (r.setAboveDesign)
        findings.push_back({Severity::Fail, "整定压力高于设计压力：铭牌整定压力 Pset = " + Mpa(r.pset) + "（表压）高于设计压力 "
                                                + Mpa(r.design) + "（表压），安全阀开启前容器已超压"});
    // The flag is set only for a positive Pset, which makes the division below valid. A design
    // pressure of 16 against a Pset of 1.6 MPa reads as 10.0 times.
    if (r.designFarAbove)
        findings.push_back({Severity::Pending, "设计压力远高于整定压力，请核对单位（MPa，表压）：设计压力 " + Mpa(r.design)
                                                   + " 是整定压力 Pset = " + Mpa(r.pset) + " 的 "
                                                   + rt::FormatFloat("0.0", r.design / r.pset)
                                                   + " 倍；对照计算仍按此设计压力"});
    return findings;
}

// Findings come in the order failures, pending points, notes. Each condition that makes
// SelectValve return Fail or Pending has its entry here with the same severity; a new condition
// must be added in both places, or the verdict will lack its explanation. A failed valve can list
// pending points too.
std::vector<Finding> ValveFindings(const ValveSelectionResult& r)
{
    std::vector<Finding> findings;
    // The verdict is tested as well because SelectValve leaves it at NotChosen when the results
    // are invalid, even with a valve chosen; the check fields then hold only their defaults.
    if (!r.valve.chosen || r.verdict == ValveVerdict::NotChosen) {
        if (r.liftNote == LiftNote::LowLiftAboveTwentieth)
            findings.push_back({Severity::Note, "微启式：开启高度 hv 大于 d/20 = " + Figure(r.liftLimit)
                                                    + " mm，超出微启式的开启高度范围，按微启式计算的喉径不可信"});
        if (r.liftNote == LiftNote::LowLiftBelowLift)
            findings.push_back({Severity::Note,
                                "微启式：阀座喉径 d 小于开启高度 hv，不是微启式安全阀的尺寸，按微启式计算的喉径不可信"});
        return findings;
    }
    // The margin is negative for a failed check, so its sign is turned to print the shortfall as a
    // positive share.
    if (r.byMethod.known && !r.byMethod.pass)
        findings.push_back({Severity::Fail, RatedName(r, false) + " = " + Figure(r.byMethod.rated)
                                                + " kg/h，比安全泄放量 W 少 " + Share(-r.byMethod.margin) + "（不合格）"});
    if (r.byApi.known && !r.byApi.pass)
        findings.push_back({Severity::Fail, RatedName(r, true) + " = " + Figure(r.byApi.rated)
                                                + " kg/h，比 W_api 少 " + Share(-r.byApi.margin) + "（不合格）"});
    if (r.lowLiftLetter)
        findings.push_back({Severity::Fail, "API 526 孔口为全启式，不能用作微启式安全阀：请按所需面积向制造厂选型（不合格）"});
    // For A_r 1256.637 mm² the throat d0 is 40 mm, so hv must lie from 1 to 2 mm, both ends
    // included. A lift left at 0 counts as outside.
    if (r.liftOutside)
        findings.push_back({Severity::Fail, "微启式：开启高度 hv = " + Figure(r.hv) + " mm 不在 d0/40 = " + Figure(r.liftMin)
                                                + " mm 与 d0/20 = " + Figure(r.liftMax) + " mm 之间（所选阀门喉径 d0 = "
                                                + Figure(r.d0) + " mm）（不合格）"});
    if (r.backBand == BackPressureBand::ConventionalAbove21)
        findings.push_back({Severity::Fail, "背压为整定压力的 " + Share(r.backPercent)
                                                + "，高于常规式安全阀在火灾工况下允许的 21%：应选波纹管平衡式或先导式（不合格）"});
    if (!r.byMethod.known && !r.byApi.known)
        findings.push_back({Severity::Pending, "所选阀门的排量无法校核：P_m 与 P_api 均无法算出（待定）"});
    if (r.apiUnchecked)
        findings.push_back({Severity::Pending, "API 对照不适用，所选阀门只按本方法校核（待定）"});
    // Shares from above 10 % up to and including 21 % land here; 15 % is pending, 25 % fails
    // above. Exactly 10 % raises nothing.
    if (r.backBand == BackPressureBand::ConventionalAbove10)
        findings.push_back({Severity::Pending,
                            "背压为整定压力的 " + Share(r.backPercent)
                                + "，高于常规式安全阀的 10%：固定的附加背压须以冷态试验差压整定抵消，排放时建立的背压在火灾工况下至多 "
                                  "21%，须由校核人确认（待定）"});
    // A maker's Kb prevents this finding, since SelectValve then skips the generic curve and its
    // limit.
    if (r.backBand == BackPressureBand::BellowsBeyondCurve)
        findings.push_back({Severity::Pending, "背压为整定压力的 " + Share(r.backPercent)
                                                   + "，超出波纹管平衡式通用背压系数曲线的 50%：须由制造厂给出 Kb（待定）"});
    // Whole numbers print without a decimal, as PN16, others with one, as PN2.5. The divisor 10
    // must match the bar-to-MPa factor SelectValve uses, so PN16 shows as 1.6 MPa.
    if (r.pnBelowDesign)
        findings.push_back({Severity::Pending, "公称压力 PN"
                                                   + rt::FormatFloat(r.valve.pn == std::floor(r.valve.pn) ? "0" : "0.0", r.valve.pn) + "（"
                                                   + Mpa(r.valve.pn / 10.0) + "）低于设计压力 " + Mpa(r.design)
                                                   + "：压力–温度额定值须由制造厂确认（待定）"});
    // `oversize` is required / rated, the larger share of the two methods, so the valve is
    // oversized by every method that could be checked. A share of 0.2 prints as 5.0 times and 20.0
    // %. This note does not change the verdict.
    if (r.oversized)
        findings.push_back({Severity::Note, "所选阀门的泄放能力是所需的 " + rt::FormatFloat("0.0", 1.0 / r.oversize)
                                                + " 倍（所需仅为其 " + Share(r.oversize * 100.0)
                                                + "，低于 25%）：运行中可能频繁启闭（颤振），宜与制造厂确认或选小一号"});
    return findings;
}

// Pending findings are returned along with the failures; only notes are dropped. The texts can be
// moved out because the list is a temporary that lives until the loop ends.
std::vector<std::string> ValveFailures(const ValveSelectionResult& r)
{
    std::vector<std::string> notes;
    for (Finding& f : ValveFindings(r))
        if (f.severity != Severity::Note)
            notes.push_back(std::move(f.text));
    return notes;
}

std::vector<std::string> ValveNotes(const ValveSelectionResult& r)
{
    std::vector<std::string> notes;
    for (Finding& f : ValveFindings(r))
        notes.push_back(std::move(f.text));
    return notes;
}

std::vector<std::string> ValveChecklist(const ValveSelectionResult& r)
{
    std::vector<std::string> lines;
    const bool chosen = r.valve.chosen && r.verdict != ValveVerdict::NotChosen;
    // liftMin is also filled for low-lift valves, but their range is already tested in
    // ValveFindings, so only full lift leaves a line for the maker to confirm.
    if (chosen && r.liftMin > 0 && !r.lowLift)
        lines.push_back("全启式：制造厂的开启高度不小于 d0/4 = " + Figure(r.liftMin) + " mm（所选阀门喉径 d0 = "
                        + Figure(r.d0) + " mm" + (r.letterOnly ? "，按 API 526 有效面积" : "") + "）");
    else if (!chosen && r.liftNote == LiftNote::FullLiftQuarter)
        lines.push_back("全启式：制造厂的开启高度不小于 d/4 = " + Figure(r.liftLimit) + " mm");
    // The figure is added only for a positive Pset; a Pset of 1.0 MPa gives 0.0300 MPa. Without
    // one the general 3 % rule stands alone.
    lines.push_back("进口管道的压力损失不超过整定压力的 3%"
                    + (r.pset > 0 ? "（3% × Pset = " + Figure(0.03 * r.pset) + " MPa）" : std::string()));
    lines.push_back("排放管道的动背压（排放时建立的背压）在所选阀型的允许范围内");
    // A letter says nothing about the real valve, so the maker's A_r × K_r has to be compared with
    // the larger of the two products.
    if (chosen && r.letterOnly)
        lines.push_back("按 API 526 有效值初选：制造厂的实际流道面积 A_r × 额定排量系数 K_r 不小于 "
                        + Figure(r.required) + " mm²（有型式试验证书）");
    else
        lines.push_back("制造厂的额定排量系数 K_r 有型式试验证书，与所填数值一致");
    if (r.kbSource == KbSource::Generic)
        lines.push_back("波纹管平衡式的背压系数 Kb 取自通用曲线：以制造厂的 Kb 复核");
    return lines;
}

std::string ValveCheckCell(const ValveSelectionResult& r) { return ValveCheckCell(r, ValveFindings(r)); }

// Takes the findings ready-made, so a caller that already holds the list does not build it twice;
// it must come from the same result. The verdict word stands first and "; " separates the parts.
// Without a verdict the cell starts directly with the first finding, or stays empty.
std::string ValveCheckCell(const ValveSelectionResult& r, const std::vector<Finding>& findings)
{
    std::string cell = VerdictWord(r.verdict);
    for (const Finding& finding : findings) {
        if (!cell.empty())
            cell += "; ";
        cell += finding.text;
    }
    return cell;
}

}  // namespace calc

namespace calc {

std::array<std::string, 5> ValveSelectionCells(const ValveSelectionResult& r)
{
    return ValveSelectionCells(r, ValveFindings(r));
}

// The order is fixed: letter, governing method, rated flow by this method, rated flow by API,
// check. A check that could not be made leaves an empty cell, so it cannot be mistaken for a
// capacity of zero.
std::array<std::string, 5> ValveSelectionCells(const ValveSelectionResult& r, const std::vector<Finding>& findings)
{
    return {SuggestedLetter(r), GoverningWord(r.governing), r.byMethod.known ? Figure(r.byMethod.rated) : "",
            r.byApi.known ? Figure(r.byApi.rated) : "", ValveCheckCell(r, findings)};
}

}  // namespace calc

namespace calc {

std::vector<ValveRow> ValveRows(const ValveSelectionResult& r, double areaApi, double kd)
{
    std::vector<ValveRow> rows = {
        {r.lowLift ? "建议（微启式）" : "建议孔口（API 526）", SuggestionText(r)},
        {"本方法所需 A·K", MethodProductText(r.method)},
        {"API 所需 A·Kd", ApiProductText(r.apiKnown, areaApi, kd)},
        {"所选阀门", ChosenValveText(r)},
    };
    // The check rows appear only when SelectValve has reached a verdict; before that the checks
    // hold default values.
    if (r.verdict != ValveVerdict::NotChosen) {
        rows.push_back({"按本方法校核", CapacityCheckText(r.byMethod, false)});
        // apiKnown separates a cross-check that does not apply from one that applies but whose
        // rated flow could not be worked out, which CapacityCheckText reports.
        rows.push_back({"按 API 校核", r.apiKnown ? CapacityCheckText(r.byApi, true) : "API 对照不适用，不作校核"});
        rows.push_back({"结论", VerdictText(r)});
    }
    // Shown with or without a valve, because SelectValve works out the back pressure before it
    // looks at the choice.
    rows.push_back({"背压", BackPressureText(r)});
    return rows;
}

}  // namespace calc
