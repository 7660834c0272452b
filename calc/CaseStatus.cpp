// The case's one status from its calculation, cross-check and selection.
#include "calc/CaseStatus.h"

#include <string_view>

#include "calc/CrossCheckText.h"
#include "calc/ValveSelectionText.h"

namespace calc {

const char* CaseStatusKey(CaseStatus s)
{
    switch (s) {
    case CaseStatus::Invalid: return "invalid";
    case CaseStatus::Fail: return "fail";
    case CaseStatus::Pending: return "pending";
    case CaseStatus::Shortfall: return "shortfall";
    case CaseStatus::Marginal: return "marginal";
    case CaseStatus::Pass: return "pass";
    case CaseStatus::Valid: return "valid";
    }
    return "";
}

const char* CaseStatusCaption(CaseStatus s)
{
    switch (s) {
    case CaseStatus::Invalid: return "无效";
    case CaseStatus::Fail: return "不合格";
    case CaseStatus::Pending: return "待定";
    case CaseStatus::Shortfall: return "偏小";
    case CaseStatus::Marginal: return "略小";
    case CaseStatus::Pass: return "合格";
    case CaseStatus::Valid: return "有效";
    }
    return "";
}

std::string CaseVerdict::Reason() const
{
    std::string text;
    for (const std::string& reason : reasons) {
        if (!text.empty())
            text += "；";
        text += reason;
    }
    return text;
}

CaseVerdict CaseVerdictOf(const CaseOutcome& outcome)
{
    const bool judged = outcome.error.empty() && outcome.invalid.empty() && outcome.cross != nullptr
                        && outcome.selection != nullptr;
    return CaseVerdictOf(outcome, judged ? ValveFindings(*outcome.selection) : std::vector<Finding>());
}

CaseVerdict CaseVerdictOf(const CaseOutcome& outcome, const std::vector<Finding>& valveFindings)
{
    CaseVerdict v;
    if (!outcome.error.empty()) {
        v.status = CaseStatus::Invalid;
        v.reasons.push_back("计算中断：" + outcome.error);
        return v;
    }
    if (!outcome.invalid.empty() || outcome.cross == nullptr || outcome.selection == nullptr) {
        v.status = CaseStatus::Invalid;
        v.reasons = outcome.invalid;
        if (v.reasons.empty())
            v.reasons.emplace_back("计算未完成");
        return v;
    }
    const CrossCheckResult& cross = *outcome.cross;
    const ValveSelectionResult& selection = *outcome.selection;

    // Every failed or pending check of the pressure basis and the chosen valve, worst first.
    std::vector<Finding> findings = CaseFindings(selection);
    findings.insert(findings.end(), valveFindings.begin(), valveFindings.end());
    for (const Severity severity : {Severity::Fail, Severity::Pending})
        for (const Finding& f : findings)
            if (f.severity == severity)
                v.reasons.push_back(f.text);
    const auto has = [&findings](Severity severity) {
        for (const Finding& f : findings)
            if (f.severity == severity)
                return true;
        return false;
    };
    if (has(Severity::Fail)) {
        v.status = CaseStatus::Fail;
        return v;
    }
    if (has(Severity::Pending)) {
        v.status = CaseStatus::Pending;
        return v;
    }

    // A chosen valve's two capacity checks cover both methods: R decides only without one.
    if (selection.verdict == ValveVerdict::Pass) {
        v.status = CaseStatus::Pass;
        v.reasons.push_back(selection.letterOnly ? "所选孔口按 API 526 有效值合格（须以制造厂的额定值复核）"
                                                 : "所选阀门按本方法和 API 校核均合格");
        return v;
    }
    switch (cross.verdict) {
    case CrossVerdict::Shortfall:
        v.status = CaseStatus::Shortfall;
        v.reasons.push_back("对照 API：泄放能力" + CrossVerdictText(cross));
        break;
    case CrossVerdict::Marginal:
        v.status = CaseStatus::Marginal;
        v.reasons.push_back("对照 API：泄放能力" + CrossVerdictText(cross));
        break;
    case CrossVerdict::Ok:
        v.status = CaseStatus::Valid;
        v.reasons.push_back("泄放能力不小于 API（未选阀门）");
        break;
    case CrossVerdict::NotApplicable:
        v.status = CaseStatus::Pending;
        v.reasons.push_back("未对照：" + NotApplicableReason(cross));
        break;
    }
    return v;
}

std::string CaseCornerText(const CaseVerdict& verdict, const CaseOutcome& outcome)
{
    const ValveSelectionResult* selection = outcome.selection;
    const bool chosen = selection != nullptr && selection->valve.chosen;
    switch (verdict.status) {
    case CaseStatus::Invalid:
        return "结论：无效，不能用于选阀";
    case CaseStatus::Fail:
        return std::string("结论：不合格，")
               + (selection != nullptr && selection->setAboveDesign ? "整定压力高于设计压力" : "所选阀门未通过校核");
    case CaseStatus::Pending:
        // Pending without a valve and without a doubtful design pressure: R could not be formed.
        if (!chosen && outcome.cross != nullptr && outcome.cross->verdict == CrossVerdict::NotApplicable
            && (selection == nullptr || !selection->designFarAbove))
            return "待定·" + CrossCheckCornerText(*outcome.cross);
        return "结论：待定，须核对（单击查看）";
    case CaseStatus::Shortfall:
    case CaseStatus::Marginal:
        return outcome.cross != nullptr ? CrossCheckCornerText(*outcome.cross) : std::string();
    case CaseStatus::Pass:
        return selection != nullptr && selection->letterOnly ? "结论：合格，按 API 526 有效值" : "结论：合格，所选阀门两种方法均合格";
    case CaseStatus::Valid:
        break;
    }
    return {};
}

bool CaseCornerIsWarning(CaseStatus status)
{
    return status == CaseStatus::Invalid || status == CaseStatus::Fail || status == CaseStatus::Shortfall;
}

CaseCorner CaseCornerOf(const CaseVerdict& verdict, const CaseOutcome& outcome)
{
    CaseCorner corner;
    corner.line = CaseCornerText(verdict, outcome);
    static constexpr std::string_view kColon = "：";
    if (const std::size_t colon = corner.line.find(kColon); colon != std::string::npos)
        corner.line.insert(colon + kColon.size(), "\n");
    const bool rDecides = verdict.status == CaseStatus::Shortfall || verdict.status == CaseStatus::Marginal;
    corner.tip = (rDecides ? CrossCheckVerdictDetail(*outcome.cross)
                           : "结论：" + std::string(CaseStatusCaption(verdict.status)) + "。" + verdict.Reason() + "。")
                 + "\n（单击查看对照计算）";
    corner.warning = CaseCornerIsWarning(verdict.status);
    return corner;
}

}  // namespace calc
