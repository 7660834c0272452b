// The calculation's binding without a window: a case's texts and indices, and the result
// fields a click writes, all empty at the start as in a window just opened.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "calc/FormBinding.h"
#include "cases/Case.h"
#include "cases/CaseReport.h"
#include "runtime/MathLib.h"

namespace cases {

// The index of a control among those of its prefix ("Edit12" with "Edit" → 11), checked
// against the count of such controls; throws std::out_of_range for any other name.
int ControlNumber(std::string_view name, std::string_view prefix, int count);

class HeadlessForm : public calc::FormBinding {
public:
    static constexpr int kResultCount = cases::kResultCount;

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

// Runs the calculate command on cases without a window. While it lives it is the form the
// calculation reads and records the math library's errors instead of showing boxes.
class HeadlessCalculator {
public:
    HeadlessCalculator();
    ~HeadlessCalculator();
    HeadlessCalculator(const HeadlessCalculator&) = delete;
    HeadlessCalculator& operator=(const HeadlessCalculator&) = delete;

    // The report of one click on a window holding the case; `valve`, when given, is the case's
    // valve as ValveChoiceOf(c.valve) gives it, already read.
    CaseReport Calculate(const Case& c, ReportParts parts = ReportParts::WithSheet,
                         const calc::ValveChoice* valve = nullptr);
    // The relieving pressure the case's q belongs to (Ps for steam, Pd otherwise) [MPa], quietly;
    // nothing when it cannot be worked out.
    std::optional<double> LatentHeatPressure(const Case& c);

private:
    calc::FormBinding* previousForm_;
    rt::MathErrorHook previousHook_;
    std::vector<std::string>* mathErrors_ = nullptr;  // where the hook records, during Calculate
};

}  // namespace cases
