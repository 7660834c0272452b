// Intermediate values for the calculation sheet: worked out from a snapshot by the calculation's
// own operations, never from an edit the calculation did not read, and without any report of
// the math library.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/SheetValues.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/MathErrorRecorder.h"

namespace {

using calc_cases::kGas;
using calc_cases::kVessel;
using calc_cases::Merge;

void LoadGas(calc::FormSnapshot& snapshot, std::initializer_list<const char*> editsRead)
{
    for (const auto& [name, text] : Merge({kVessel, kGas, {{"Edit8", "1.0"}}}))
        snapshot.texts[name] = text;
    snapshot.indices = {{"ComboBoxEx1", 0}, {"ComboBoxEx2", 0}, {"ComboBoxEx3", -1}, {"ComboBoxEx4", 0},
                        {"ComboBoxEx5", 0}};
    for (const char* name : editsRead)
        snapshot.editsRead.insert(name);
}

const calc::SheetValue* Find(const std::vector<calc::SheetValue>& values, const std::string& symbol)
{
    for (const calc::SheetValue& v : values)
        if (v.symbol == symbol)
            return &v;
    return nullptr;
}

TEST(SheetValues, ReadsOnlyTheEditsTheCalculationRead)
{
    // Edit14 (k) was not read: r and the pressures are known, rc, C and the regime are not.
    calc::FormSnapshot snapshot;
    LoadGas(snapshot, {"Edit5", "Edit6", "Edit9", "Edit8"});
    const auto values = calc::IntermediateValues(snapshot);
    ASSERT_NE(Find(values, "Pd"), nullptr);
    EXPECT_TRUE(Find(values, "Pd")->known);
    EXPECT_DOUBLE_EQ(Find(values, "r")->value, 1.0 / 1.508);
    EXPECT_FALSE(Find(values, "rc")->known);
    EXPECT_FALSE(Find(values, "C")->known);
    EXPECT_EQ(Find(values, "Ksub"), nullptr);  // the regime is unknown, so Ksub is not shown
}

TEST(SheetValues, ReportNoMathErrorAndLeaveTheFormAsItWas)
{
    testing_support::MathErrorRecorder errors;
    calc::FormSnapshot snapshot;
    LoadGas(snapshot, {"Edit5", "Edit6", "Edit9", "Edit8", "Edit14"});
    snapshot.texts["Edit8"] = "2";  // Po > Pd: Ksub is the root of a negative number
    calc::FormBinding* before = calc::Frm1;
    const auto values = calc::IntermediateValues(snapshot);
    EXPECT_TRUE(errors.calls.empty());
    EXPECT_EQ(calc::Frm1, before);
    ASSERT_NE(Find(values, "Ksub"), nullptr);
    EXPECT_TRUE(Find(values, "Ksub")->known);
    EXPECT_TRUE(std::isnan(Find(values, "Ksub")->value));
}

TEST(SheetValues, FaultLeavesTheValueUnknown)
{
    calc::FormSnapshot snapshot;
    LoadGas(snapshot, {"Edit5", "Edit6", "Edit9", "Edit8", "Edit14"});
    snapshot.texts["Edit14"] = "1";  // k = 1: rc and C divide by zero
    const auto values = calc::IntermediateValues(snapshot);
    EXPECT_FALSE(Find(values, "rc")->known);
    EXPECT_FALSE(Find(values, "C")->known);
    EXPECT_TRUE(Find(values, "Pz")->known);
}

}  // namespace
