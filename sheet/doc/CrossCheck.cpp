// The API cross-check on the calculation sheet: its section after the derivation and, when the
// capacity is short or marginal, its line among the notes.
#include "calc/CrossCheckText.h"
#include "sheet/doc/Document.h"
#include "sheet/doc/Parts.h"

namespace sheet::doc {

namespace {

constexpr const char* kWarningStart = "对照 API";

// Under the steps: the verdict in full, then the assumptions (on the chosen valve when given).
std::string CrossCheckNotes(const calc::CrossCheckResult& r, bool drainageCredit, const calc::ValveSelectionResult* selection)
{
    std::string notes = calc::CrossCheckVerdictDetail(r) + "假设：";
    const std::vector<std::string> assumptions = selection != nullptr
                                                     ? calc::CrossCheckAssumptions(r, drainageCredit, *selection)
                                                     : calc::CrossCheckAssumptions(r, drainageCredit);
    for (const std::string& assumption : assumptions)
        notes += assumption;
    return notes;
}

}  // namespace

void SetCrossCheck(Document& doc, const calc::CrossCheckResult& r, bool drainageCredit)
{
    RemoveSections(doc, kCrossCheckHeading);
    RemoveNotes(doc, {kWarningStart});

    // Every API step as the derivation shows its own: the formula with the values substituted,
    // and the result, so that a checker can redo W_api, A_api and R from what is printed.
    Section& section = doc.AddSection(kCrossCheckHeading, {"项目", "公式与代入", "结果"});
    section.widths = {22, 56, 22};
    for (const calc::CrossStep& step : calc::CrossCheckSteps(r)) {
        std::string formula = step.formula;
        if (!step.substituted.empty())
            formula += (formula.empty() ? std::string() : std::string(" = ")) + step.substituted;
        section.rows.push_back({step.name, formula, step.value});
    }
    section.notes.push_back(CrossCheckNotes(r, drainageCredit, nullptr));

    // In 注意 one line when the capacity is smaller than API's; the causes go with the section.
    if (r.verdict == calc::CrossVerdict::Shortfall || r.verdict == calc::CrossVerdict::Marginal)
        doc.notes.push_back(calc::CrossCheckCornerText(r) + "（R = " + calc::CrossRatio(r.ratio, true) + "），见“对照计算”。");
}

void SetCrossCheckAssumptions(Document& doc, const calc::CrossCheckResult& r, const calc::ValveSelectionResult& selection)
{
    for (Section& s : doc.sections)
        if (s.heading == kCrossCheckHeading)
            s.notes = {CrossCheckNotes(r, r.input.drainageCredit, &selection)};
}

}  // namespace sheet::doc
