// The valve selection's texts.
#include "calc/ValveSelectionText.h"

#include "runtime/NumberText.h"

namespace calc {

namespace {

std::string Figure(double value) { return rt::FormatFloat("0.0000", value); }
std::string Share(double percent) { return rt::FormatFloat("0.0", percent) + "%"; }
std::string Kd(double kd) { return rt::FormatFloat("0.000", kd); }

}  // namespace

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

std::string SuggestedLetter(const ValveSelectionResult& r)
{
    if (r.governing == Governing::None)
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
    if (r.governing == Governing::None)
        return "无法建议：" + r.method.reason + "，API 对照也不适用";
    const std::string need = Figure(r.required) + " mm²，" + GoverningCaption(r.governing);
    if (r.suggested == nullptr)
        return ">T（最大的 T 孔口 × 0.975 仍小于所需的 " + need + "：需多个安全阀）";
    return std::string(r.suggested->letter) + "（" + Figure(r.suggested->area) + " mm²；× 0.975 = "
           + Figure(r.suggested->area * kSuggestionKd) + " mm² ≥ " + need + "）";
}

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
        return "P_m = W/(5.1·(ρ·(Pd − Po))^0.5) = " + Figure(in.w) + " / (5.1 × (" + Figure(in.rho) + " × ("
               + Figure(in.pd) + " − " + Figure(in.po) + "))^0.5)" + result;
    }
    return {};
}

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
    const std::string type = std::string(ValveTypeCaption(r.valve.type)) + "，";
    if (r.valve.orifice != nullptr)
        return type + "API 526 " + r.valve.orifice->letter + "：A_r = " + Figure(r.ar) + " mm²，K_r = " + Kd(r.kr);
    return type + "制造厂实际流道面积 A_r = " + Figure(r.ar) + " mm²，额定排量系数 K_r = " + Kd(r.kr);
}

std::string CapacityCheckText(const CapacityCheck& c, bool api)
{
    const std::string w = api ? "W_api" : "W";
    const std::string rated = api ? "W_r,api" : "W_r";
    if (!c.known)
        return rated + " 无法算出";
    return rated + " = " + w + "·(A_r·K_r)/" + (api ? "P_api" : "P_m") + " = " + Figure(c.required) + " × "
           + Figure(c.rated / c.required * c.product) + " / " + Figure(c.product) + " = " + Figure(c.rated) + " kg/h "
           + (c.pass ? "≥ " : "< ") + w + "（" + Figure(c.required) + " kg/h），"
           + (c.pass ? "余量 " + Share(c.margin) : "不足 " + Share(-c.margin));
}

const char* VerdictWord(ValveVerdict v)
{
    switch (v) {
    case ValveVerdict::Pass: return "pass";
    case ValveVerdict::Fail: return "fail";
    case ValveVerdict::NotApplicable: return "n/a";
    case ValveVerdict::NotChosen: break;
    }
    return "";
}

const char* VerdictCaption(ValveVerdict v)
{
    switch (v) {
    case ValveVerdict::Pass: return "合格";
    case ValveVerdict::Fail: return "不合格";
    case ValveVerdict::NotApplicable: return "无法校核";
    case ValveVerdict::NotChosen: break;
    }
    return "未选阀门";
}

std::string BackPressureText(const ValveSelectionResult& r)
{
    if (!r.backPressureKnown)
        return r.method.input.medium == CrossMedium::Steam && r.method.known
                   ? "水蒸气：本方法不计背压，不作背压校核"
                   : "未填安全阀出口侧压力（或整定压力不为正），不作背压校核";
    return "背压 Pb = Po − 0.101325 = " + Figure(r.pb) + " MPa（表压），为整定压力 Pset = Pz − 0.1 = " + Figure(r.pset)
           + " MPa 的 " + Share(r.backPercent);
}

std::vector<std::string> ValveFailures(const ValveSelectionResult& r)
{
    std::vector<std::string> notes;
    if (r.byMethod.known && !r.byMethod.pass)
        notes.push_back("所选阀门按本方法的额定泄放量 W_r = " + Figure(r.byMethod.rated) + " kg/h，比安全泄放量 W 少 "
                        + Share(-r.byMethod.margin) + "（不合格）");
    if (r.byApi.known && !r.byApi.pass)
        notes.push_back("所选阀门按 API 的额定泄放量 W_r,api = " + Figure(r.byApi.rated) + " kg/h，比 W_api 少 "
                        + Share(-r.byApi.margin) + "（不合格）");
    return notes;
}

std::vector<std::string> ValveNotes(const ValveSelectionResult& r)
{
    std::vector<std::string> notes = ValveFailures(r);
    if (r.valve.chosen && r.verdict == ValveVerdict::NotApplicable)
        notes.push_back("所选阀门的排量无法校核：P_m 与 P_api 均无法算出，或阀门的面积、系数不为正");
    if (r.backNote == BackPressureNote::ConventionalAbove10)
        notes.push_back("背压为整定压力的 " + Share(r.backPercent)
                        + "，高于常规式安全阀的 10%：应选波纹管平衡式或先导式，或按制造厂资料核算背压的影响");
    if (r.backNote == BackPressureNote::BellowsAbove50)
        notes.push_back("背压为整定压力的 " + Share(r.backPercent)
                        + "，高于波纹管平衡式的 50%；未计背压修正系数 Kb：请向制造厂索取");
    if (r.liftNote == LiftNote::LowLiftAboveTwentieth)
        notes.push_back("微启式：开启高度 hv 大于 d/20 = " + Figure(r.liftLimit)
                        + " mm，超出微启式的开启高度范围，按微启式计算的喉径不可信");
    if (r.liftNote == LiftNote::LowLiftBelowLift)
        notes.push_back("微启式：阀座喉径 d 小于开启高度 hv，不是微启式安全阀的尺寸，按微启式计算的喉径不可信");
    return notes;
}

std::vector<std::string> ValveChecklist(const ValveSelectionResult& r)
{
    std::vector<std::string> lines;
    if (r.liftNote == LiftNote::FullLiftQuarter)
        lines.push_back("全启式：制造厂的开启高度不小于 d/4 = " + Figure(r.liftLimit) + " mm");
    lines.push_back("进口管道的压力损失不超过整定压力的 3%"
                    + (r.pset > 0 ? "（3% × Pset = " + Figure(0.03 * r.pset) + " MPa）" : std::string()));
    lines.push_back("排放管道的动背压（排放时建立的背压）在所选阀型的允许范围内");
    lines.push_back("制造厂的额定排量系数 K_r 有型式试验证书，与所填数值一致");
    return lines;
}

std::string ValveCheckCell(const ValveSelectionResult& r)
{
    std::string cell = VerdictWord(r.verdict);
    for (const std::string& note : ValveNotes(r)) {
        if (!cell.empty())
            cell += "; ";
        cell += note;
    }
    return cell;
}

}  // namespace calc

namespace calc {

std::array<std::string, 5> ValveSelectionCells(const ValveSelectionResult& r)
{
    return {SuggestedLetter(r), GoverningWord(r.governing), r.byMethod.known ? Figure(r.byMethod.rated) : "",
            r.byApi.known ? Figure(r.byApi.rated) : "", ValveCheckCell(r)};
}

}  // namespace calc

namespace calc {

std::vector<ValveRow> ValveRows(const ValveSelectionResult& r, double areaApi, double kd)
{
    std::vector<ValveRow> rows = {
        {"建议孔口（API 526）", SuggestionText(r)},
        {"本方法所需 A·K", MethodProductText(r.method)},
        {"API 所需 A·Kd", ApiProductText(r.apiKnown, areaApi, kd)},
        {"所选阀门", ChosenValveText(r)},
    };
    if (r.valve.chosen) {
        rows.push_back({"按本方法校核", CapacityCheckText(r.byMethod, false)});
        rows.push_back({"按 API 校核", r.apiKnown ? CapacityCheckText(r.byApi, true) : "API 对照不适用，不作校核"});
        rows.push_back({"结论", VerdictCaption(r.verdict)});
    }
    rows.push_back({"背压", BackPressureText(r)});
    return rows;
}

}  // namespace calc
