// The valve selection on the calculation sheet: the front (the valve's data and the case's
// status, first), its section and checklist after the cross-check and, when the chosen valve
// fails a check, its lines among the notes.
#include <cmath>

#include "calc/Derivation.h"
#include "calc/ValveSelectionText.h"
#include "runtime/NumberText.h"
#include "sheet/doc/Document.h"
#include "sheet/doc/IdentityText.h"
#include "sheet/doc/Parts.h"

namespace sheet::doc {

namespace {

std::string Figure(double value) { return rt::FormatFloat("0.0000", value); }
std::string N(double value) { return calc::DerivationNumber(value); }

constexpr const char* kNoteStart = "选型校核：";
const std::string kUnknown = "—";

// "A42Y-16C，DN50 × DN80，PN16": what the user wrote of the valve beside its numbers.
std::string Identification(const cases::ValveTexts& v)
{
    std::vector<std::string> parts;
    // Typed texts shown on one line, with what would reorder them (U+202E) as escapes.
    if (!v.model.empty())
        parts.push_back(IdentityText(v.model));
    if (!v.dnIn.empty() || !v.dnOut.empty())
        parts.push_back(IdentityText(v.dnIn) + " × " + IdentityText(v.dnOut));
    if (!v.pn.empty())
        parts.push_back(IdentityText(v.pn));
    return Joined(parts, "，");
}

// The front: the valve's data, then the case's status. Pset beside Pz, so that nobody reads a
// nameplate 0.1 MPa too high.
Section FrontSection(const FrontTexts& f, const calc::CaseVerdict& verdict, bool chosen)
{
    Section s;
    s.heading = kFrontHeading;
    s.header = {"项目", "内容"};
    s.widths = {24, 76};
    s.rows.push_back({"铭牌整定压力 Pset（表压）",
                      f.pset == kUnknown ? kUnknown : f.pset + " MPa（= Pz − 0.1；计算用整定压力 Pz（绝压）= " + f.pz + " MPa）"});
    if (!f.design.empty())
        s.rows.push_back({"设计压力（表压）", f.design + " MPa"});
    s.rows.push_back({"所需 A·K（两种方法取大者）",
                      f.required.empty() ? f.governing : "max(P_m, P_api) = " + f.required + " mm²，" + f.governing});
    s.rows.push_back({f.lowLift ? "建议（微启式）" : "建议孔口", f.suggestion});
    s.rows.push_back({"所选阀门", f.valve});
    if (chosen)
        s.rows.push_back({"所选阀门校核", f.valveVerdict});
    s.rows.push_back({"本算例结论", calc::CaseStatusCaption(verdict.status)});
    return s;
}

}  // namespace

FrontTexts FrontOf(const calc::ValveSelectionResult& r, const calc::CrossCheckResult& cross,
                   const cases::ValveTexts& valve, bool invalid)
{
    FrontTexts f;
    // The calculation's own Pz and the selection's Pset = Pz − 0.1; Pz is 0 when none was worked out.
    const bool pzKnown = std::isfinite(r.pz) && r.pz != 0.0;
    f.pset = pzKnown ? N(r.pset) : kUnknown;
    f.pz = pzKnown ? N(r.pz) : kUnknown;
    if (cross.input.mawp > 0)
        f.design = N(cross.input.mawp);
    if (r.governing == calc::Governing::None) {
        f.governing = calc::SuggestionText(r);
    } else {
        f.required = Figure(r.required);
        f.governing = calc::GoverningCaption(r.governing);
    }
    f.suggested = r.governing == calc::Governing::None ? std::string()
                  : r.lowLift                          ? std::string("向制造厂选型")
                                                       : calc::SuggestedLetter(r);
    // In a few words; the section "选型与校核" gives the suggestion with its figures.
    if (r.governing == calc::Governing::None)
        f.suggestion = kUnknown;
    else if (r.lowLift)
        f.suggestion = "按所需面积向制造厂选型（A·K ≥ " + Figure(r.required) + " mm²，d = " + Figure(r.d) + " mm）";
    else if (r.suggested == nullptr)
        f.suggestion = ">T（超过最大孔口，需多个安全阀）";
    else
        f.suggestion = std::string(r.suggested->letter) + "（有效面积 " + Figure(r.suggested->area) + " mm²）";
    f.lowLift = r.lowLift;

    if (!r.valve.chosen) {
        f.valve = "未选阀门";
        return f;
    }
    std::vector<std::string> parts;
    if (std::string id = Identification(valve); !id.empty())
        parts.push_back(std::move(id));
    parts.push_back(calc::ValveTypeCaption(r.valve.type));
    if (r.valve.orifice != nullptr)
        parts.push_back(std::string("API 526 ") + r.valve.orifice->letter);
    if (r.valve.area > 0)
        parts.push_back("A_r = " + valve.area + " mm²，K_r = " + valve.k);
    if (r.kbSource == calc::KbSource::Maker)
        parts.push_back("Kb = " + N(r.valve.kb));
    f.valve = Joined(parts, "，");
    f.valveVerdict = invalid ? std::string("未校核（计算结果无效）") : calc::VerdictText(r);
    return f;
}

void SetValveSelection(Document& doc, const calc::ValveSelectionResult& r, const calc::CrossCheckResult& cross,
                       const cases::ValveTexts& valve, const calc::CaseVerdict& verdict)
{
    RemoveSections(doc, kFrontHeading);
    RemoveSections(doc, kValveHeading);
    RemoveSections(doc, kValveChecklistHeading);
    RemoveNotes(doc, {kNoteStart});
    doc.verdict = verdict;
    doc.sections.insert(doc.sections.begin(), FrontSection(FrontOf(r, cross, valve, !doc.invalid.empty()), verdict, r.valve.chosen));
    SetCrossCheckAssumptions(doc, cross, r);

    const std::string identification = Identification(valve);
    Section& section = doc.AddSection(kValveHeading, {"项目", "内容及代入"});
    section.widths = {20, 80};
    for (const calc::ValveRow& row : calc::ValveRows(r, cross.areaApi, cross.kd)) {
        section.rows.push_back({row.name, row.text});
        if (row.name == "所选阀门" && !identification.empty())
            section.rows.push_back({"型号、规格", identification});
    }
    for (const std::string& note : calc::ValveNotes(r))
        section.notes.push_back(note + "。");

    Section& checklist = doc.AddSection(kValveChecklistHeading, {"须由校核人确认", "确认"});
    checklist.widths = {88, 12};
    for (const std::string& line : calc::ValveChecklist(r))
        checklist.rows.push_back({line, std::string()});

    // A failed capacity check goes into 注意 as well.
    for (const std::string& failure : calc::ValveFailures(r))
        doc.notes.push_back(kNoteStart + failure + "，见“选型与校核”。");
}

}  // namespace sheet::doc
