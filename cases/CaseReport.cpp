// The report of one case, built once after the calculation ran.
#include "cases/CaseReport.h"

#include <string>
#include <utility>

#include "calc/FormBinding.h"
#include "calc/ValveSelectionForm.h"
#include "calc/ValveSelectionText.h"
#include "calc/WaterNotes.h"
#include "cases/Valve.h"

namespace cases {

std::string CalculationRecord::MathErrorsText() const
{
    std::string text;
    for (const std::string& box : mathErrors)
        text += (text.empty() ? "" : "; ") + box;
    return text;
}

namespace {

// The case's texts and indices as the calculation saw them, with the fields it read.
void FillSnapshot(calc::FormSnapshot& snapshot, const Case& resolved, const std::bitset<kFieldCount>& editsRead)
{
    for (int i = 0; i < kSelectionCount; ++i)
        snapshot.indices[kSelections[i].combo] = resolved.Selection(i);
    for (int i = 0; i < kFieldCount; ++i)
        snapshot.texts[kFields[i].edit] = resolved.Field(i);
    for (std::size_t i = 0; i < editsRead.size(); ++i)
        if (editsRead.test(i))
            snapshot.editsRead.insert("Edit" + std::to_string(i + 1));
}

// The derivation, the basis, the traps, the pressures and the entering fields, quietly on the
// snapshot of what the calculation read.
void AddSheetParts(CaseReport& report, const Case& c)
{
    calc::FormSnapshot snapshot;
    FillSnapshot(snapshot, c.Resolved(), report.editsRead);
    report.derivation = calc::Derivation(snapshot);
    report.basis = calc::CaseBasis(snapshot);
    report.notes = calc::CaseNotes(snapshot);
    report.pressures = calc::MethodPressuresOf(snapshot);
    for (const FieldKey& field : kFields)
        if (calc::EntersResults(snapshot, field.edit))
            report.entersResults.set(EditBit(field.edit));
    // A calculation that stopped gave no reasons: those of its results as they stand.
    if (!report.completed)
        report.invalid = calc::InvalidReasons(snapshot, report.results);
}

}  // namespace

CaseReport ReportOfRun(const Case& c, CalculationRecord record, const calc::CalculationValues* values,
                       ReportParts parts, const calc::ValveChoice* valve)
{
    CaseReport report;
    static_cast<CalculationRecord&>(report) = std::move(record);
    if (values != nullptr) {
        report.completed = true;
        // Read from the form the calculation ran on, on the fields it has just read.
        report.crossCase = calc::CrossCheckCaseOfForm(*values);
        report.selectionInput = calc::ValveSelectionInputOfForm(*values);
        report.invalid = calc::InvalidReasons(*calc::Frm1, report.results);
    }
    if (parts == ReportParts::WithSheet)
        AddSheetParts(report, c);
    Assess(report, c, valve);
    return report;
}

void Assess(CaseReport& report, const Case& c, const calc::ValveChoice* given)
{
    if (report.completed) {
        const calc::ValveChoice valve = given != nullptr ? *given : ValveChoiceOf(c.valve);
        // R takes the chosen valve's coefficient; the gathered case itself keeps the K field.
        calc::CrossCheckCase crossCase = report.crossCase;
        crossCase.input.mawp = DesignPressureValue(c.designPressure).value_or(0.0);
        calc::UseChosenCoefficient(crossCase.input, valve);
        report.crossCheck = calc::CrossCheckOf(crossCase, c.drainageCredit);
        report.waterNotes = crossCase.notApplicable.empty() ? calc::WaterNotes(crossCase.input, c.water)
                                                            : std::vector<std::string>{};
        calc::ValveSelectionInput selection = report.selectionInput;
        selection.invalid = !report.invalid.empty();
        report.selection = calc::ValveSelectionOf(std::move(selection), report.crossCheck, valve);
        report.valveFindings = calc::ValveFindings(report.selection);
    }
    const bool completed = report.completed;
    report.verdict = calc::CaseVerdictOf({report.error, report.invalid, completed ? &report.crossCheck : nullptr,
                                          completed ? &report.selection : nullptr},
                                         report.valveFindings);
}

}  // namespace cases
