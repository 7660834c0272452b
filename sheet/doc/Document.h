// The calculation sheet (计算书) of one completed calculation as plain data: its head, its
// sections (results, selections, inputs, derivation and any added later), the "注意" notes and
// the signature block, every text UTF-8. No Qt: the window, the batch's plant sheets and a build
// without Qt (the browser's) take the same content and the same text and HTML forms from here.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "calc/CaseStatus.h"
#include "calc/CrossCheck.h"
#include "calc/SheetValues.h"
#include "calc/ValveSelection.h"
#include "cases/Case.h"
#include "cases/CaseReport.h"

namespace sheet {

// Headings of the sections every sheet has, in this order (the basis follows the derivation). The
// front (the valve's data and the case's status) comes first once the selection is known.
inline constexpr const char* kFrontHeading = "选型数据";
inline constexpr const char* kResultsHeading = "计算结果";
// Under the four results: whose method they are.
inline constexpr const char* kResultsNote = "以上四项为按本方法（GB/T 150.1 附录B）的计算结果。";
inline constexpr const char* kSelectionsHeading = "类型选择";
inline constexpr const char* kInputsHeading = "输入数据";
inline constexpr const char* kDerivationHeading = "计算过程";
// The standard behind each formula of the case, and the departures that apply to it.
inline constexpr const char* kBasisHeading = "计算依据";
// The last two: the notes (only when a case has any) and the signatures.
inline constexpr const char* kNotesHeading = "注意";
inline constexpr const char* kSignaturesHeading = "签署";

inline constexpr const char* kTitle = "安全阀计算书";
inline constexpr const char* kInvalidBanner = "计算结果无效，不能用于选阀";
// The status line under the title: "结论：不合格。<the reasons, worst first>。"; for an invalid case
// "结论：无效。计算结果无效，不能用于选阀：<the reasons>。".
inline constexpr const char* kStatusLead = "结论：";
inline constexpr const char* kProgramName = "安全阀计算软件";
// The head has a fixed share of the page: the project, tag, document number and revision
// together take at most kHeadTextUnits (a Chinese character counts two, as wide as two Latin
// letters).
inline constexpr int kHeadTextUnits = 180;

// Marks in the inputs' remark column.
inline constexpr const char* kNotEntering = "不影响本例结果";
inline constexpr const char* kBlankAsZero = "留空，按 0 计";

// The API cross-check: a section after the derivation and, on a shortfall, a note in 注意.
inline constexpr const char* kCrossCheckHeading = "对照计算（API 521 / API 520 / API 526）";
// The valve selection: a section after the cross-check (the suggestion, the chosen valve, both
// capacity checks with their values, back pressure, the notes and the checklist with a box for
// the checker) and, on a failed check, its lines in 注意.
inline constexpr const char* kValveHeading = "选型与校核";
inline constexpr const char* kValveChecklistHeading = "选型校核清单";
// The pressure basis: a one-row table after the basis and before the cross-check, and in 注意 a
// note when Pset is above the design pressure or this method's relieving pressure above 121 % of it.
inline constexpr const char* kPressureHeading = "压力基准";
inline constexpr const char* kSetAboveDesignNote = "整定压力高于设计压力";
inline constexpr const char* kReliefAboveFireLimitNote = "本方法的泄放压力高于设计压力的 121 %";

namespace doc {

// A titled table: a header row of column titles, rows of cells (as many as the header), and
// notes printed under the table.
struct Section {
    std::string heading;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> notes;
    bool emphasised = false;  // bold, in a heavy frame (the results)
    int across = 1;           // rows placed side by side in the HTML and on paper
    std::vector<int> widths;  // share of the width of each column in per cent, or empty

    bool operator==(const Section&) const = default;
};

// The time of calculation on the computer's clock, as the sheet prints it. Year 0: not known
// (printed as nothing).
struct CalculationTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;  // kept, not printed

    bool Known() const { return year != 0; }
    bool operator==(const CalculationTime&) const = default;
};
// "2026-05-04 09:30:00"; empty when not known.
std::string TimeText(const CalculationTime& when);

struct Document {
    // The case's identification (项目名称, 位号, 备注, 文件编号, 版次); empty ones are left out of
    // the head.
    std::string project;
    std::string tag;
    std::string note;
    std::string docNo;
    std::string revision;
    CalculationTime when;
    // The method's set and relieving pressures of the case, for the pressure basis.
    calc::MethodPressures pressures;

    // Why the results are not usable to choose a valve (the banner's reasons when any).
    std::vector<std::string> invalid;
    // The case's one status (calc::CaseVerdictOf) and what decided it: the line under the title
    // and the last row of the front, the same as the plant cover's and the batch's status.
    calc::CaseVerdict verdict;

    std::vector<Section> sections;
    std::vector<std::string> notes;  // "注意": traps and warnings that apply to this case

    // Adds a section after the others and returns it to be filled.
    Section& AddSection(const std::string& heading, const std::vector<std::string>& header);
    // The section with that heading, or nullptr.
    const Section* Find(const std::string& heading) const;
};

// Rows separated by newlines, cells by tabs: pastes into a spreadsheet.
std::string PlainText(const Document& doc);
// The same content as an HTML document. For pages whose heads already show the project, the
// tag and the time of calculation, `paged` leaves those out of the document's own head.
std::string Html(const Document& doc, bool paged = false);

// The signature block that ends every sheet and the cover of a plant's sheets: a row for each
// role (设计, 校核, 审核) with room for the name, the signature and the date.
Section SignatureSection();
std::string StatusLine(const calc::CaseVerdict& verdict);
// The sheet's title, naming the valve: "安全阀计算书　位号 V-101" (the title alone without a tag).
std::string TitleOf(const std::string& tag);
// "安全阀计算软件 1.0.0": the program and version that produced a sheet.
std::string ProgramLine();

// The sheet of a case from its report (built with its sheet parts): the four results, the inputs
// the calculation read, the derivation, the basis, the notes, its cross-check, selection, water
// notes, invalid reasons and status, as the report gives them; `c` names the case (identity,
// options, the chosen valve). Nothing here calculates.
Document DocumentOf(const cases::Case& c, const cases::CaseReport& result, const CalculationTime& when);

// Puts the cross-check into the sheet, replacing what an earlier call put there.
void SetCrossCheck(Document& doc, const calc::CrossCheckResult& r, bool drainageCredit);
// Writes the cross-check's notes again with the assumptions on the chosen valve: its type and
// its back-pressure factor (SetValveSelection calls it).
void SetCrossCheckAssumptions(Document& doc, const calc::CrossCheckResult& r, const calc::ValveSelectionResult& selection);
// Puts the water and steam notes of a calculation (none for a gas, nor for a liquid not marked as
// water) into 注意 in place of those put there before.
void SetWaterNotes(Document& doc, const std::vector<std::string>& notes);
// Puts the selection into the sheet with the case's status as the calculation gave it, replacing
// what an earlier call put there: the front (first), the section "选型与校核" with its checklist,
// the failed checks in 注意, the cross-check's assumptions on the chosen valve, and the status.
void SetValveSelection(Document& doc, const calc::ValveSelectionResult& r, const calc::CrossCheckResult& cross,
                       const cases::ValveTexts& valve, const calc::CaseVerdict& verdict);
// The pressure basis (the nameplate set pressure Pset = Pz − 0.1 MPa gauge, the design pressure
// or "未给出", the relieving pressure of this method and of the API cross-check, each with the
// accumulation it assumes) and its notes, replacing what an earlier call put there.
void SetPressureBasis(Document& doc, const std::string& designPressure);

// The valve's data as the front of a sheet and the plant cover's row give them, from one place.
struct FrontTexts {
    std::string pset;         // the nameplate's set pressure Pset [MPa gauge], "1.18"; "—" when not known
    std::string pz;           // the set pressure the formulas take, Pz = Pset + 0.1 [MPa abs], "1.28"; "—"
    std::string design;       // the design pressure [MPa gauge] as the cross-check takes it; empty when not given
    std::string required;     // max(P_m, P_api) [mm²], "59.9510"; empty when neither is known
    std::string governing;    // "按本方法" / "按 API"; why neither is known
    std::string suggested;    // "D", ">T", or for a low-lift valve "向制造厂选型"; empty when nothing is known
    std::string suggestion;   // "D（有效面积 70.9676 mm²）", ">T（…）", "按所需面积向制造厂选型（A·K ≥ …，d = … mm）", "—"
    bool lowLift = false;     // a low-lift valve: no API 526 letter, the required area instead
    std::string valve;        // "A42Y-16C，DN50 × DN80，PN16，常规式，API 526 D" or the maker's A_r and K_r; "未选阀门"
    std::string valveVerdict; // calc::VerdictText; "未校核（计算结果无效）"; empty when no valve is chosen
};
// `invalid`: the results cannot be used to choose a valve (nothing of the valve is checked).
FrontTexts FrontOf(const calc::ValveSelectionResult& r, const calc::CrossCheckResult& cross,
                   const cases::ValveTexts& valve, bool invalid);

}  // namespace doc
}  // namespace sheet
