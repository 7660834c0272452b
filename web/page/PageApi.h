// The browser page's engine: the window's state as the page's script reports it (each edit's
// text, each combo box's item, the case's identity and options), and what the window does with
// it, worked out by the same code the desktop runs: the input rules of each handler, the click
// with its boxes, results, corner and calculation sheet. Every answer is a JSON text for the
// page's script, which only shows it. Qt-free.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/CaseStatus.h"
#include "calc/InputRules.h"

#include "cases/Case.h"
#include "cases/CaseReport.h"
#include "sheet/doc/Document.h"

namespace web {

// What a click shows, in the order the page shows it.
struct ClickView {
    // W, Ar, A, d as the result fields show them; empty where the calculation wrote nothing (the
    // field keeps its text from before).
    std::array<std::string, cases::kResultCount> results;
    struct Box {
        std::string title;
        std::string text;
    };
    std::vector<Box> boxes;    // the math library's boxes, then the error box
    std::string failedEdit;    // the edit whose text is no number ("Edit5"), or empty
    bool completed = false;
    std::optional<calc::CaseCorner> corner;  // once completed
    std::string sheetHtml;                   // once completed: the calculation sheet, one document
};
std::string Json(const ClickView& view);

using Steps = std::vector<std::pair<calc::rules::Op, std::string_view>>;
std::string Json(const Steps& steps);

// What the window does to its inputs as it opens, beyond the form file.
Steps StartSteps();

class Page {
public:
    Page();

    // An edit's text (Edit1 = 0 … Edit17 = 16) and a combo box's item (ComboBoxEx1 = 0 …
    // ComboBoxEx5 = 4; −1 for none), as the page shows them now.
    void SetText(int edit, std::string text);
    void SetIndex(int combo, int index);

    // The steps of a combo box's change handler for the items shown now, in order (as JSON:
    // [["GreyOut","Edit1"],["MarkRed","Shape20"],…]). An unknown name gives none.
    Steps HandlerSteps(std::string_view combo) const;
    // The step an edit's handler takes on the edit's frame for its text now (MarkRed or Clear on
    // its Shape); none for a name that is no edit.
    Steps EditFrameStep(std::string_view edit) const;

    // The click on 计算 at `when` (the page's clock). As JSON: {"results":[W,Ar,A,d],"boxes":
    // [{"title","text"},…],"failedEdit":"Edit5"|null,"completed":bool,"corner":{"line","tip",
    // "warning"}|null,"sheet":"<html…>"|null}.
    ClickView Click(const sheet::doc::CalculationTime& when) const;

private:
    cases::Case case_;
};

}  // namespace web
