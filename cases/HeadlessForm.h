// The calculation's binding without a window: a case's texts and indices, and the result
// fields a click writes, all empty at the start as in a window just opened.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "calc/CaseStatus.h"
#include "calc/CrossCheck.h"
#include "calc/ValveSelection.h"
#include "calc/FormBinding.h"
#include "cases/Case.h"
#include "runtime/MathLib.h"

namespace cases {

class HeadlessForm : public calc::FormBinding {
public:
    static constexpr int kResultCount = 4;

    explicit HeadlessForm(const Case& c);

    std::string EditText(std::string_view name) const override;
    int ItemIndex(std::string_view name) const override;
    void SetResultText(std::string_view name, const std::string& text) override;

    // "StaticText1" … "StaticText4": W, Ar, A, d; empty where the calculation wrote nothing.
    const std::array<std::string, kResultCount>& Results() const { return results_; }
    // The field (index into kFields' order of edits, Edit1 = 0) whose text was read last, or -1:
    // a text that is no number fails as soon as it is read.
    int LastRead() const { return lastRead_; }
    // The fields read so far (Edit1 = bit 0 … Edit17 = bit 16).
    const std::bitset<kFieldCount>& Read() const { return read_; }

private:
    mutable int lastRead_ = -1;
    mutable std::bitset<kFieldCount> read_;
    std::array<std::string, kFieldCount> texts_;      // Edit1 … Edit17
    std::array<int, kSelectionCount> indices_{};      // ComboBoxEx1 … ComboBoxEx5
    std::array<std::string, kResultCount> results_;   // StaticText1 … StaticText4
};

// What one click on a window holding a case shows: the four result texts, the error box's
// text (empty when none) and the math library's boxes in the order they would pop up.
struct CaseResult {
    std::array<std::string, HeadlessForm::kResultCount> results;
    std::string error;
    // The field whose text could not be read as a number when that stopped the calculation
    // (Edit1 = 0 … Edit17 = 16), or -1.
    int failedEdit = -1;
    // The fields the calculation itself read, up to its end or to what stopped it (Edit1 = bit 0
    // … Edit17 = bit 16): the sheet lists these inputs, as the calculation's record of its reads.
    std::bitset<kFieldCount> editsRead;
    std::string mathErrors;  // the boxes' texts joined by "; "
    // The API cross-check, worked out only when the calculation completed without an error box.
    bool crossChecked = false;
    calc::CrossCheckResult crossCheck;
    // The water and steam notes (calc/WaterNotes.h) of a completed calculation.
    std::vector<std::string> waterNotes;
    // The suggested orifice and the chosen valve's checks, worked out with the cross-check.
    calc::ValveSelectionResult selection;
    // Why the results are not usable to choose a valve (empty when they are, or when it stopped).
    std::vector<std::string> invalid;
    // The selection's findings (calc::ValveFindings), worked out once for the status and for the
    // batch's valve_check; empty when the calculation stopped.
    std::vector<calc::Finding> valveFindings;
    // The case's one status and what decided it.
    calc::CaseVerdict verdict;
};

// Runs the calculate command on cases without a window. While it lives it is the form the
// calculation reads and records the math library's errors instead of showing boxes.
class HeadlessCalculator {
public:
    HeadlessCalculator();
    ~HeadlessCalculator();
    HeadlessCalculator(const HeadlessCalculator&) = delete;
    HeadlessCalculator& operator=(const HeadlessCalculator&) = delete;

    CaseResult Calculate(const Case& c);
    // The same, with the case's valve as ValveChoiceOf(c.valve) gives it, already read.
    CaseResult Calculate(const Case& c, const calc::ValveChoice& valve);
    // The relieving pressure the case's q belongs to (Ps for steam, Pd otherwise) [MPa], quietly;
    // nothing when it cannot be worked out.
    std::optional<double> LatentHeatPressure(const Case& c);

private:
    calc::FormBinding* previousForm_;
    rt::MathErrorHook previousHook_;
    std::string* mathErrors_ = nullptr;  // where the hook records, during Calculate
};

}  // namespace cases
