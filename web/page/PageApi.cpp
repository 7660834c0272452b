/*
 * Holds one case, the texts and item indexes the setters store, and answers questions about it
 * without changing it. The step queries run the shared input rules against those stored values, so
 * their answers depend on the setters having been called first. A click calculates the same case
 * and gathers the report into a view. The Json overloads then turn steps or a view into text for
 * the script.
 */
#include "web/page/PageApi.h"

#include <stdexcept>
#include <utility>

#include "calc/CaseStatus.h"
#include "calc/InputRules.h"
#include "cases/CaseKeys.h"
#include "cases/HeadlessForm.h"
#include "cases/Json.h"
#include "cases/Valve.h"
#include "runtime/ErrorText.h"

namespace web {

namespace {

using calc::rules::Op;

std::string JsonString(std::string_view text) { return cases::json::StringLiteral(text); }

// The math library's box is captioned with the program's file name on the desktop.
constexpr const char* kMathBoxTitle = "safety-valve-calc";

const char* OpName(Op op)
{
    // With no default label, a compiler can warn when Op gains a value that has no case here; such
    // a value would fall through to the empty string.
    switch (op) {
    case Op::Open: return "Open";
    case Op::GreyOut: return "GreyOut";
    case Op::BlueText: return "BlueText";
    case Op::GrayText: return "GrayText";
    case Op::MarkRed: return "MarkRed";
    case Op::Clear: return "Clear";
    case Op::Uses: return "Uses";
    }
    return "";
}

// A control's index among those of its prefix ("ComboBoxEx3" → 2), or −1 for a name the page's
// script sent that is no such control.
int NumberOf(std::string_view name, std::string_view prefix, int count)
{
    // Only out_of_range becomes −1; another exception type would pass through to the caller.
    try {
        return cases::ControlNumber(name, prefix, count);
    } catch (const std::out_of_range&) {
        return -1;
    }
}

int ComboNumber(std::string_view name) { return NumberOf(name, "ComboBoxEx", cases::kSelectionCount); }
int EditNumber(std::string_view name) { return NumberOf(name, "Edit", cases::kFieldCount); }

}  // namespace

Page::Page()
{
    case_ = cases::Case{}.Resolved();  // the window as it opens: the edits' start texts, no items
}

void Page::SetText(int edit, std::string text)
{
    // The range test comes before the cast, since −1 as a size_t would be a huge index. A number
    // outside the range leaves the case as it was.
    if (edit >= 0 && edit < cases::kFieldCount)
        case_.fields[static_cast<std::size_t>(edit)] = std::move(text);
}

void Page::SetIndex(int combo, int index)
{
    if (combo >= 0 && combo < cases::kSelectionCount)
        case_.selections[static_cast<std::size_t>(combo)] = index;
}

Steps StartSteps()
{
    // Steps stores views of the control names, not copies, so the characters behind them must
    // outlive the list.
    Steps steps;
    for (const calc::rules::StartStep& step : calc::rules::kStartSteps)
        steps.emplace_back(step.op, step.control);
    return steps;
}

Steps Page::HandlerSteps(std::string_view combo) const
{
    Steps steps;
    // The handler reads each item through the first callback and reports its steps through the
    // second, which appends them in the order they are issued.
    if (ComboNumber(combo) >= 0)
        calc::rules::RunHandler(
            combo, [this](std::string_view name) { return case_.Selection(ComboNumber(name)); },
            [&steps](Op op, std::string_view control) { steps.emplace_back(op, control); });
    return steps;
}

Steps Page::EditFrameStep(std::string_view edit) const
{
    const int n = EditNumber(edit);
    if (n < 0)
        return {};
    // Only emptiness chooses the step; the text is not parsed as a number here. For "Edit5", n is
    // 4.
    return {{calc::rules::EditFrameOp(case_.Field(n).empty()), calc::rules::FrameOf(edit)}};
}

ClickView Page::Click(const sheet::doc::CalculationTime& when) const
{
    cases::HeadlessCalculator calculator;
    const calc::ValveChoice valve = cases::ValveChoiceOf(case_.valve);
    const cases::CaseReport report = calculator.Calculate(case_, cases::ReportParts::WithSheet, &valve);

    ClickView view;
    view.results = report.results;
    for (const std::string& text : report.mathErrors)
        view.boxes.push_back({kMathBoxTitle, text});
    if (!report.error.empty())
        view.boxes.push_back({rt::kApplicationTitle, report.error});
    // The report counts edits from 0, with a negative number for none: 4 becomes "Edit5".
    if (report.failedEdit >= 0)
        view.failedEdit = "Edit" + std::to_string(report.failedEdit + 1);
    view.completed = report.completed;
    if (report.completed) {
        // The outcome points into the report, which therefore has to stay alive while the corner
        // is worked out.
        const calc::CaseOutcome outcome{{}, report.invalid, &report.crossCheck, &report.selection};
        view.corner = calc::CaseCornerOf(report.verdict, outcome);
        view.sheetHtml = sheet::doc::Html(sheet::doc::DocumentOf(case_, report, when));
    }
    return view;
}

std::string Json(const Steps& steps)
{
    std::string out = "[";
    // A length above 1 means an entry already follows the opening bracket, so a comma is due: the
    // first step appends ["Clear","Edit1"], the second ,["Open","Edit2"].
    for (const auto& [op, control] : steps)
        out += (out.size() > 1 ? ",[" : "[") + JsonString(OpName(op)) + "," + JsonString(control) + "]";
    return out + "]";
}

std::string Json(const ClickView& view)
{
    std::string out = "{\"results\":[";
    // Empty results are written as "" and not skipped, so each value keeps its position.
    for (std::size_t i = 0; i < view.results.size(); ++i)
        out += (i == 0 ? "" : ",") + JsonString(view.results[i]);
    out += "],\"boxes\":[";
    for (std::size_t i = 0; i < view.boxes.size(); ++i)
        out += std::string(i == 0 ? "" : ",") + "{\"title\":" + JsonString(view.boxes[i].title)
               + ",\"text\":" + JsonString(view.boxes[i].text) + "}";
    out += "],\"failedEdit\":" + (view.failedEdit.empty() ? std::string("null") : JsonString(view.failedEdit));
    out += std::string(",\"completed\":") + (view.completed ? "true" : "false") + ",\"corner\":";
    if (view.corner)
        out += "{\"line\":" + JsonString(view.corner->line) + ",\"tip\":" + JsonString(view.corner->tip)
               + ",\"warning\":" + (view.corner->warning ? "true" : "false") + "}";
    else
        out += "null";
    // The completed flag, not an empty text, decides between a string and null.
    out += ",\"sheet\":" + (view.completed ? JsonString(view.sheetHtml) : std::string("null"));
    return out + "}";
}

}  // namespace web
