// The valve selection on the calculation sheet: the front (the valve's data and the case's
// status, first), its section and checklist after the cross-check and, when the chosen valve
// fails a check, its lines among the notes.
#include <QString>
#include <algorithm>
#include <cmath>

#include "calc/Derivation.h"
#include "calc/ValveSelectionText.h"
#include "runtime/NumberText.h"
#include "sheet/Sheet.h"

namespace sheet {

namespace {


QString Utf8(const std::string& s) { return QString::fromStdString(s); }
QString Figure(double value) { return QString::fromStdString(rt::FormatFloat("0.0000", value)); }
QString N(double value) { return QString::fromStdString(calc::DerivationNumber(value)); }

// SetValveSelection writes this mark before each failed check and later finds those notes by it,
// so a note that starts otherwise survives when the selection is set again.
const QString kNoteStart = QStringLiteral("选型校核：");
const QString kUnknown = QStringLiteral("—");

void RemoveSection(Sheet& sheet, const QString& heading)
{
    sheet.sections.erase(std::remove_if(sheet.sections.begin(), sheet.sections.end(),
                                        [&](const Section& s) { return s.heading == heading; }),
                         sheet.sections.end());
}

// "A42Y-16C，DN50 × DN80，PN16": what the user wrote of the valve beside its numbers.
QString Identification(const cases::ValveTexts& v)
{
    // Gathers only the parts that were filled in, so no stray separators appear; with none filled
    // in the result is empty, which the callers test before showing it.
    QStringList parts;
    // Typed texts shown on one line, with what would reorder them (U+202E) as escapes.
    if (!v.model.empty())
        parts << IdentityText(Utf8(v.model));
    if (!v.dnIn.empty() || !v.dnOut.empty())
        parts << IdentityText(Utf8(v.dnIn)) + QStringLiteral(" × ") + IdentityText(Utf8(v.dnOut));
    if (!v.pn.empty())
        parts << IdentityText(Utf8(v.pn));
    return parts.join(QStringLiteral("，"));
}

// The front: the valve's data, then the case's status. Pset beside Pz, so that nobody reads a
// nameplate 0.1 MPa too high.
Section FrontSection(const FrontTexts& f, const calc::CaseVerdict& verdict, bool chosen)
{
    Section s;
    s.heading = QString::fromUtf8(kFrontHeading);
    s.header = {QStringLiteral("项目"), QStringLiteral("内容")};
    s.widths = {24, 76};
    // One test covers both numbers, since FrontOf makes Pset and Pz unknown together. A Pz of 1.1
    // goes with a Pset of 1.0.
    s.rows.push_back({QStringLiteral("铭牌整定压力 Pset（表压）"),
                      f.pset == kUnknown ? kUnknown
                                         : f.pset + QStringLiteral(" MPa（= Pz − 0.1；计算用整定压力 Pz（绝压）= ") + f.pz +
                                               QStringLiteral(" MPa）")});
    if (!f.design.isEmpty())
        s.rows.push_back({QStringLiteral("设计压力（表压）"), f.design + QStringLiteral(" MPa")});
    // An empty figure means that no method governs; `governing` then holds the text from
    // SuggestionText and fills the cell alone, without a maximum that has no value.
    s.rows.push_back({QStringLiteral("所需 A·K（两种方法取大者）"),
                      f.required.isEmpty() ? f.governing
                                           : QStringLiteral("max(P_m, P_api) = ") + f.required + QStringLiteral(" mm²，") + f.governing});
    s.rows.push_back({f.lowLift ? QStringLiteral("建议（微启式）") : QStringLiteral("建议孔口"), f.suggestion});
    s.rows.push_back({QStringLiteral("所选阀门"), f.valve});
    if (chosen)
        s.rows.push_back({QStringLiteral("所选阀门校核"), f.valveVerdict});
    s.rows.push_back({QStringLiteral("本算例结论"), QString::fromUtf8(calc::CaseStatusCaption(verdict.status))});
    return s;
}

}  // namespace

// Works in three steps: the pressures, the required area with its suggestion, then the chosen
// valve. What does not apply stays empty or becomes the dash, and FrontSection decides by that
// which rows and wordings to use. `invalid` affects the verdict text alone.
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
        f.governing = Utf8(calc::SuggestionText(r));
    } else {
        f.required = Figure(r.required);
        f.governing = QString::fromUtf8(calc::GoverningCaption(r.governing));
    }
    // The short form beside the longer suggestion below; without a governing method this one is
    // empty and the longer one a dash. In both, low lift is tested before the orifice: otherwise a
    // low-lift valve with a null `suggested` would read as beyond T. The last branch below may
    // dereference `suggested` because null was handled before it.
    f.suggested = r.governing == calc::Governing::None ? QString()
                  : r.lowLift                          ? QStringLiteral("向制造厂选型")
                                                       : Utf8(calc::SuggestedLetter(r));
    // In a few words; the section "选型与校核" gives the suggestion with its figures.
    if (r.governing == calc::Governing::None)
        f.suggestion = kUnknown;
    else if (r.lowLift)
        f.suggestion = QStringLiteral("按所需面积向制造厂选型（A·K ≥ ") + Figure(r.required) + QStringLiteral(" mm²，d = ") +
                       Figure(r.d) + QStringLiteral(" mm）");
    else if (r.suggested == nullptr)
        f.suggestion = QStringLiteral(">T（超过最大孔口，需多个安全阀）");
    else
        f.suggestion = QString::fromLatin1(r.suggested->letter) + QStringLiteral("（有效面积 ") + Figure(r.suggested->area) +
                       QStringLiteral(" mm²）");
    f.lowLift = r.lowLift;

    // `valveVerdict` stays empty on this return, which is why FrontSection adds its row only for a
    // chosen valve.
    if (!r.valve.chosen) {
        f.valve = QStringLiteral("未选阀门");
        return f;
    }
    QStringList parts;
    if (const QString id = Identification(valve); !id.isEmpty())
        parts << id;
    parts << QString::fromUtf8(calc::ValveTypeCaption(r.valve.type));
    if (r.valve.orifice != nullptr)
        parts << QStringLiteral("API 526 ") + QString::fromLatin1(r.valve.orifice->letter);
    // The numeric area only decides whether the pair is shown; the figures printed are the case's
    // own texts, not reformatted numbers.
    if (r.valve.area > 0)
        parts << QStringLiteral("A_r = ") + Utf8(valve.area) + QStringLiteral(" mm²，K_r = ") + Utf8(valve.k);
    if (r.kbSource == calc::KbSource::Maker)
        parts << QStringLiteral("Kb = ") + N(r.valve.kb);
    f.valve = parts.join(QStringLiteral("，"));
    // Invalidity comes before the checks, so that a pass worked out from invalid results is not
    // shown as one.
    f.valveVerdict = invalid ? QStringLiteral("未校核（计算结果无效）") : Utf8(calc::VerdictText(r));
    return f;
}

// Can be called again on the same sheet: the sections and notes of an earlier call go first, so
// nothing appears twice. `sheet.invalid` must be set beforehand, because the front's verdict text
// depends on it.
void SetValveSelection(Sheet& sheet, const calc::ValveSelectionResult& r, const calc::CrossCheckResult& cross,
                       const cases::ValveTexts& valve, const calc::CaseVerdict& verdict)
{
    RemoveSection(sheet, QString::fromUtf8(kFrontHeading));
    RemoveSection(sheet, QString::fromUtf8(kValveHeading));
    RemoveSection(sheet, QString::fromUtf8(kValveChecklistHeading));
    sheet.notes.erase(std::remove_if(sheet.notes.begin(), sheet.notes.end(),
                                     [](const QString& n) { return n.startsWith(kNoteStart); }),
                      sheet.notes.end());
    sheet.verdict = verdict;
    // The front goes in before the sections below are added, since inserting at the beginning
    // shifts the others and could leave a reference from AddSection pointing at the wrong one.
    sheet.sections.insert(sheet.sections.begin(),
                          FrontSection(FrontOf(r, cross, valve, !sheet.invalid.isEmpty()), verdict, r.valve.chosen));
    SetCrossCheckAssumptions(sheet, cross, r);

    Section& section = sheet.AddSection(QString::fromUtf8(kValveHeading), {QStringLiteral("项目"), QStringLiteral("内容及代入")});
    section.widths = {20, 80};
    for (const calc::ValveRow& row : calc::ValveRows(r, cross.areaApi, cross.kd)) {
        section.rows.push_back({Utf8(row.name), Utf8(row.text)});
        // Matches the exact row name that ValveRows gives; if that name changes there, the model
        // row disappears without an error.
        if (row.name == "所选阀门" && !Identification(valve).isEmpty())
            section.rows.push_back({QStringLiteral("型号、规格"), Identification(valve)});
    }
    const std::vector<std::string> notes = calc::ValveNotes(r);
    for (const std::string& note : notes)
        section.notes << Utf8(note) + QStringLiteral("。");

    // `section` is not used from here on, as adding another section may move the earlier ones. The
    // second column stays blank for the checker to fill in.
    Section& checklist = sheet.AddSection(QString::fromUtf8(kValveChecklistHeading),
                                          {QStringLiteral("须由校核人确认"), QStringLiteral("确认")});
    checklist.widths = {88, 12};
    for (const std::string& line : calc::ValveChecklist(r))
        checklist.rows.push_back({Utf8(line), QString()});

    // A failed capacity check goes into 注意 as well.
    for (const std::string& failure : calc::ValveFailures(r))
        sheet.notes << kNoteStart + Utf8(failure) + QStringLiteral("，见“选型与校核”。");
}

}  // namespace sheet
