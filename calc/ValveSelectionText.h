// The valve selection's texts, the one place the dialog, the calculation sheet and the batch
// take them from: the suggestion, the capacity checks, the notes and the checklist.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "calc/ValveSelection.h"

namespace calc {

// "常规式" / "波纹管平衡式" / "先导式": the dialog's captions of the valve types.
const char* ValveTypeCaption(ValveType type);
// "conventional" / "bellows" / "pilot": the batch's and the case file's words.
const char* ValveTypeWord(ValveType type);

// "J", ">T", or empty when neither product is known or the valve is a low-lift one.
std::string SuggestedLetter(const ValveSelectionResult& r);
// "method" / "api" / empty.
const char* GoverningWord(Governing g);
// "按本方法" / "按 API" / empty.
const char* GoverningCaption(Governing g);
// "J（830.3209 mm²；×0.975 = 809.5629 mm² ≥ 700.0000 mm²，按 API）"; why not, when neither product is known.
std::string SuggestionText(const ValveSelectionResult& r);

// The capacity product by this program's formula with its values substituted:
// "P_m = 13.16·W·s/(Pd·C) = 13.16 × 1000.0000 × 3.1794 / (1.5080 × 356.0377) = 77.9300 mm²".
std::string MethodProductText(const MethodCapacity& m);
// "P_api = A_api·Kd = 1000.0000 × 0.975 = 975.0000 mm²", or why not.
std::string ApiProductText(bool known, double areaApi, double kd);

// The chosen valve's area and coefficient: "API 526 J：A_r = 830.3209 mm²，K_r = 0.975".
std::string ChosenValveText(const ValveSelectionResult& r);
// "W_r = W·(A_r·K_r)/P_m = 1000.0000 × (830.3209 × 0.975)/700.0000 = 1156.5000 kg/h ≥ W，余量 15.7%"
// (with ·Kb in the product when a back-pressure factor applies).
std::string CapacityCheckText(const CapacityCheck& c, bool api);

// "pass" / "fail" / "pending" / empty (no valve chosen, or the results are not usable).
const char* VerdictWord(ValveVerdict v);
// "合格" / "不合格" / "待定" / "未选阀门".
const char* VerdictCaption(ValveVerdict v);
// The verdict as the dialog, the sheet and the cover word it: a letter chosen alone passes only
// "按 API 526 有效值合格".
std::string VerdictText(const ValveSelectionResult& r);

// "背压 Pb = 0.1987 MPa（表压），为整定压力 Pset = 1.1800 MPa 的 16.8%", with the Kb applied, or why none.
std::string BackPressureText(const ValveSelectionResult& r);

// What a check found, from the worst: a failed check, a check that cannot be decided without
// more data, a note that explains and changes nothing.
enum class Severity { Fail, Pending, Note };
struct Finding {
    Severity severity = Severity::Note;
    std::string text;  // one sentence, Chinese, without the final "。"
};
// The pressure basis's findings (a set pressure above the design pressure fails; a design
// pressure over three times the set pressure is pending), with or without a chosen valve.
std::vector<Finding> CaseFindings(const ValveSelectionResult& r);
// The chosen valve's findings (capacity, low-lift letter, lift against d0, back pressure, PN,
// oversize), or without a valve the notes on the method's own lift; worst first.
std::vector<Finding> ValveFindings(const ValveSelectionResult& r);

// The chosen valve's failed and pending checks, one sentence each, with by how much.
std::vector<std::string> ValveFailures(const ValveSelectionResult& r);
// Every finding of the valve, one sentence each.
std::vector<std::string> ValveNotes(const ValveSelectionResult& r);

// The lines the checker signs off: the full-lift lift (against d0 of the valve bought), the
// inlet pressure loss, the built-up back pressure, the maker's certificate of K_r (for a letter
// alone: the maker's actual area and rated coefficient still to be had).
std::vector<std::string> ValveChecklist(const ValveSelectionResult& r);

// The selection as the dialog and the sheet show it, one row each: the suggestion, P_m and P_api
// with their values, the chosen valve, both capacity checks and the verdict (when a valve is
// chosen), the back pressure. `areaApi` and `kd` are the cross-check's, for P_api's values.
struct ValveRow {
    std::string name;
    std::string text;
};
std::vector<ValveRow> ValveRows(const ValveSelectionResult& r, double areaApi, double kd);

// The batch's cells: suggested_orifice, governing, W_rated, W_rated_api (four decimals, empty
// where not checked), valve_check.
std::array<std::string, 5> ValveSelectionCells(const ValveSelectionResult& r);
// The same with the valve's findings (ValveFindings(r)) worked out already.
std::array<std::string, 5> ValveSelectionCells(const ValveSelectionResult& r, const std::vector<Finding>& findings);

// The batch's valve_check cell: the verdict word (when a valve is chosen), then the notes,
// joined by "; ".
std::string ValveCheckCell(const ValveSelectionResult& r);
std::string ValveCheckCell(const ValveSelectionResult& r, const std::vector<Finding>& findings);

}  // namespace calc
