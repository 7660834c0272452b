// The fields the input rules say a selection uses, against the calculation itself: for every
// complete selection, a field is used exactly when changing its number changes one of the four
// results, and the sheet's "does not enter the results" marks (EntersResults) say the same.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calc/Calculation.h"
#include "calc/Derivation.h"
#include "calc/InputRules.h"
#include "runtime/Errors.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/MathErrorRecorder.h"

namespace {

using testing_support::FakeForm;

constexpr int kCombos = 5;
constexpr std::array<int, kCombos> kItemCounts = {2, 3, 4, 3, 3};

// Each edit's number, and another one that moves every formula the edit enters. Po keeps the
// gas sub-critical (Po/Pd about 0.6 and 0.66 against the critical ratio 0.53 of k = 1.4, 0.55
// of k = 1.3), so the back pressure counts for a gas as for a liquid; Pw keeps steam below 10 MPa.
struct FieldValues {
    const char* edit;
    const char* value;
    const char* other;
};
constexpr FieldValues kFields[] = {
    {"Edit1", "100", "150"},   {"Edit2", "0.046", "0.06"}, {"Edit3", "0.04", "0.05"}, {"Edit4", "400", "350"},
    {"Edit5", "2", "2.5"},     {"Edit6", "10", "12"},      {"Edit7", "5", "6"},       {"Edit8", "0.9", "1.0"},
    {"Edit9", "1.0", "1.2"},   {"Edit10", "0.65", "0.7"},  {"Edit11", "29", "32"},    {"Edit12", "0.9", "0.95"},
    {"Edit13", "20", "60"},    {"Edit14", "1.4", "1.3"},   {"Edit15", "0.7", "0.8"},  {"Edit16", "2", "3"},
    {"Edit17", "800", "900"},
};

std::string ComboName(int c) { return "ComboBoxEx" + std::to_string(c + 1); }

// The four result texts of one calculation with `changed` (if any) at its other number.
std::vector<std::string> Results(const std::array<int, kCombos>& indices, std::string_view changed)
{
    FakeForm form;
    for (int c = 0; c < kCombos; ++c)
        form.Index(ComboName(c), indices[c]);
    for (const FieldValues& f : kFields)
        form.Text(f.edit, f.edit == changed ? f.other : f.value);
    testing_support::MathErrorRecorder quiet;
    try {
        calc::RunCalculation();
    } catch (const rt::Exception& e) {
        ADD_FAILURE() << "the calculation failed: " << e.Message();
    }
    EXPECT_TRUE(quiet.calls.empty()) << "no math error on these numbers";
    return {form.Result("StaticText1"), form.Result("StaticText2"), form.Result("StaticText3"),
            form.Result("StaticText4")};
}

// Every complete selection: each combo box at each of its items (the correction at each item
// too, though only a vessel without insulation looks at it).
std::vector<std::array<int, kCombos>> CompleteSelections()
{
    std::vector<std::array<int, kCombos>> all(1, std::array<int, kCombos>{});
    for (int c = 0; c < kCombos; ++c) {
        std::vector<std::array<int, kCombos>> next;
        for (const auto& partial : all)
            for (int i = 0; i < kItemCounts[c]; ++i) {
                auto more = partial;
                more[c] = i;
                next.push_back(more);
            }
        all = std::move(next);
    }
    return all;
}

TEST(InputRulesUses, AFieldIsUsedExactlyWhenItsNumberMovesAResultAndTheSheetSaysTheSame)
{
    const auto selections = CompleteSelections();
    ASSERT_EQ(selections.size(), 2U * 3 * 4 * 3 * 3);
    for (const auto& indices : selections) {
        const std::string state = "selection " + std::to_string(indices[0]) + std::to_string(indices[1]) +
                                  std::to_string(indices[2]) + std::to_string(indices[3]) + std::to_string(indices[4]);
        SCOPED_TRACE(state);
        calc::FormSnapshot snapshot;
        for (int c = 0; c < kCombos; ++c)
            snapshot.indices[ComboName(c)] = indices[c];
        const auto indexOf = [&indices](std::string_view combo) { return indices[static_cast<std::size_t>(combo.back() - '1')]; };
        const std::vector<std::string> base = Results(indices, {});
        for (const FieldValues& f : kFields) {
            const bool uses = calc::rules::Uses(indexOf, f.edit);
            const bool moves = Results(indices, f.edit) != base;
            EXPECT_EQ(uses, moves) << f.edit << (moves ? " moves a result" : " moves no result");
            EXPECT_EQ(calc::EntersResults(snapshot, f.edit), uses) << f.edit;
        }
    }
}

}  // namespace
