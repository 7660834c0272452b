// The one status of a case after its calculation, worded the same in the window's corner, the
// dialogs, the calculation sheet, the plant sheets' cover and the batch: every check that fails or
// lacks data decides it, a note never does.
#pragma once

#include <string>
#include <vector>

#include "calc/CrossCheck.h"
#include "calc/ValveSelection.h"
#include "calc/ValveSelectionText.h"

namespace calc {

// From the worst: the results are not usable; a check fails; a check needs data the program does
// not have; without a chosen valve the capacity falls short of API's (R < 0.9) or a little
// (R < 1.0); the chosen valve passes every check; no valve chosen and R ≥ 1.
enum class CaseStatus { Invalid, Fail, Pending, Shortfall, Marginal, Pass, Valid };
inline constexpr int kCaseStatusCount = 7;

// "invalid", "fail", "pending", "shortfall", "marginal", "pass", "valid": the batch's `status`.
const char* CaseStatusKey(CaseStatus s);
// "无效", "不合格", "待定", "偏小", "略小", "合格", "有效".
const char* CaseStatusCaption(CaseStatus s);

struct CaseVerdict {
    CaseStatus status = CaseStatus::Valid;
    // What decided it, worst first, one clause each in Chinese (no final "。").
    std::vector<std::string> reasons;
    // The reasons joined by "；": the batch's `status_reason`.
    std::string Reason() const;
};

// What one calculation of a case gave: the error box's text when it stopped, why its results are
// not usable (calc::InvalidReasons), and, once it completed, the cross-check and the selection.
struct CaseOutcome {
    std::string error;
    std::vector<std::string> invalid;
    const CrossCheckResult* cross = nullptr;
    const ValveSelectionResult* selection = nullptr;
};

CaseVerdict CaseVerdictOf(const CaseOutcome& outcome);
// The same with the chosen valve's findings (ValveFindings of outcome.selection) worked out
// already, for a caller that words them elsewhere too (the batch's valve_check).
CaseVerdict CaseVerdictOf(const CaseOutcome& outcome, const std::vector<Finding>& valveFindings);

// The window's corner: two short lines split at the first "：" (the whole reason goes in the
// tip). Without a valve, R's wording as before ("对照 API 520/521：泄放能力偏小 39%", "对照 API：略小
// 4%"), "待定·未对照：<reason>" when R cannot be formed, nothing when valid; otherwise "结论：<status>"
// with a short word on what decided it. `outcome` as given to CaseVerdictOf.
std::string CaseCornerText(const CaseVerdict& verdict, const CaseOutcome& outcome);
// Amber (invalid, fail, shortfall) rather than neutral.
bool CaseCornerIsWarning(CaseStatus status);

// The corner as every front end shows it: CaseCornerText broken after its first "：" (empty when
// the case is valid), the tip (R's detail for a shortfall or a small margin, otherwise the status
// and its reasons, then the hint that a click opens the cross-check) and its colour. Only for a
// completed calculation: `outcome.cross` must be set.
struct CaseCorner {
    std::string line;
    std::string tip;
    bool warning = false;
};
CaseCorner CaseCornerOf(const CaseVerdict& verdict, const CaseOutcome& outcome);

}  // namespace calc
