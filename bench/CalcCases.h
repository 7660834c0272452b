// The three calculations the benchmarks time (gas in sub-critical flow through a conical seat,
// steam at full lift, liquid through a flat seat), loaded onto the fake form as typed.
#pragma once

#include <map>
#include <string>

#include "runtime/NumberText.h"
#include "tests/support/FakeForm.h"

namespace bench_cases {

struct CalcCase {
    const char* name;
    int insulation, opening, medium;
    const char* outlet;  // Po
};

inline constexpr CalcCase kCalcCases[] = {{"GasSubcriticalConicalSeat", 0, 2, 0, "1.0"},
                                          {"SteamFullLift", 1, 0, 1, ""},
                                          {"LiquidFlatSeat", 1, 1, 2, "0.5"}};

inline void Load(testing_support::FakeForm& form, const CalcCase& c)
{
    rt::PinDecimalSeparator('.');
    const std::map<std::string, std::string> edits{
        {"Edit1", "100"}, {"Edit2", "0.046"}, {"Edit3", "0.04"}, {"Edit4", "400"},  {"Edit5", "2"},
        {"Edit6", "10"},  {"Edit7", "5"},     {"Edit9", "1.0"},  {"Edit10", "0.65"}, {"Edit11", "29"},
        {"Edit12", "1"},  {"Edit13", "20"},   {"Edit14", "1.4"}, {"Edit15", "0.5"}, {"Edit16", "2"},
        {"Edit17", "1000"}};
    for (const auto& [name, text] : edits)
        form.Text(name, text);
    form.Text("Edit8", c.outlet);
    form.Index("ComboBoxEx1", c.insulation).Index("ComboBoxEx2", 0).Index("ComboBoxEx3", 0);
    form.Index("ComboBoxEx4", c.opening).Index("ComboBoxEx5", c.medium);
}

}  // namespace bench_cases
