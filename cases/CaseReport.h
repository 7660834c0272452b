// The report of one case: everything known about it after one run of the calculation, worked out
// once and read by every reader (the window's corner and dialogs, the calculation sheet, the
// plant sheets' cover and pages, the batch's columns). Nothing that reads a report calculates
// again; a change of the case's options after the run (drainage, design pressure, valve, water
// mark) is assessed again from what the report kept, without the calculation.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calc/Calculation.h"
#include "calc/CaseStatus.h"
#include "calc/CrossCheck.h"
#include "calc/CrossCheckForm.h"
#include "calc/Derivation.h"
#include "calc/SheetValues.h"
#include "calc/ValveSelection.h"
#include "cases/Case.h"

namespace cases {

inline constexpr int kResultCount = 4;

// What the calculation itself gave, as the form it ran on recorded it.
struct CalculationRecord {
    // "StaticText1" … "StaticText4" (W, Ar, A, d) as shown; empty where nothing was written.
    std::array<std::string, kResultCount> results;
    // The error box's text (empty when none).
    std::string error;
    // The field whose text could not be read as a number when that stopped the calculation
    // (Edit1 = 0 … Edit17 = 16), or -1.
    int failedEdit = -1;
    // The fields the calculation read, up to its end or to what stopped it (Edit1 = bit 0).
    std::bitset<kFieldCount> editsRead;
    // The math library's boxes, their texts in the order they pop up.
    std::vector<std::string> mathErrors;
    // Those texts joined by "; " (a table's cell, a sheet's cover).
    std::string MathErrorsText() const;
};

struct CaseReport : CalculationRecord {
    // Whether the calculation completed without an error box: the cross-check, the selection and
    // the water notes exist only then.
    bool completed = false;

    // What the calculation sheet shows besides the results: the checkable derivation, the basis
    // of each formula, the traps of the case, Pz and the relieving pressure, and which read
    // fields enter a result (Edit1 = bit 0). Worked out only when asked for (WithSheet).
    std::vector<calc::DerivationLine> derivation;
    std::vector<calc::BasisRow> basis;
    std::vector<std::string> notes;
    calc::MethodPressures pressures;
    std::bitset<kFieldCount> entersResults;

    // Why the results are not usable to choose a valve (empty when they are).
    std::vector<std::string> invalid;

    // The fields the cross-check and the selection gathered when the calculation completed, kept
    // for assessing the case again when its options change.
    calc::CrossCheckCase crossCase;
    calc::ValveSelectionInput selectionInput;

    // The assessment with the case's options (drainage, design pressure, chosen valve, water).
    calc::CrossCheckResult crossCheck;
    std::vector<std::string> waterNotes;  // IAPWS-IF97 notes on q and the vapour
    calc::ValveSelectionResult selection;
    std::vector<calc::Finding> valveFindings;  // the selection's findings (the batch's valve_check)
    calc::CaseVerdict verdict;                 // the case's one status and what decided it
};

// The bit of an edit in editsRead and entersResults ("Edit1" → 0 … "Edit17" → 16), read as the
// headless binding reads a control's name (an unknown name throws std::out_of_range).
std::size_t EditBit(std::string_view edit);

enum class ReportParts { Assessment, WithSheet };

// The report of a run of the calculation on case `c` (the fields it ran on, with its options):
// `values` when it completed (nullptr when it stopped), `record` as the form recorded it. Must be
// called while the form the calculation ran on is still calc::Frm1, before anything changes it:
// the cross-check and the selection gather the fields the calculation read from it.
// `valve`, when given, is the case's valve as ValveChoiceOf(c.valve) gives it, already read.
CaseReport ReportOfRun(const Case& c, CalculationRecord record, const calc::CalculationValues* values,
                       ReportParts parts = ReportParts::WithSheet, const calc::ValveChoice* valve = nullptr);

// The cross-check, the water notes, the selection, its findings and the one status again, with
// the options of `c` (its drainage, design pressure, chosen valve and water mark), from what the
// report kept; the calculation is not run.
void Assess(CaseReport& report, const Case& c, const calc::ValveChoice* valve = nullptr);

}  // namespace cases
