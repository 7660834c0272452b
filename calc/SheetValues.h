// The values a calculation sheet shows besides the four results: the intermediate quantities
// of the chosen case, worked out by the calculation's own operations on a snapshot of the form
// taken when the calculation ran. Working them out shows no box and writes no result field.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc/FormBinding.h"

namespace calc {

// The texts and indices of the form as they stood when a calculation ran, and the edits that
// calculation read. Reading any other edit throws FieldNotRead; results written are dropped.
class FormSnapshot : public FormBinding {
public:
    struct FieldNotRead : std::logic_error {
        using std::logic_error::logic_error;
    };

    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, int, std::less<>> indices;
    std::set<std::string, std::less<>> editsRead;

    std::string EditText(std::string_view name) const override;
    int ItemIndex(std::string_view name) const override;
    void SetResultText(std::string_view, const std::string&) override {}
};

struct SheetValue {
    std::string name;    // Chinese name of the quantity
    std::string symbol;  // e.g. "Pd"
    std::string unit;    // e.g. "MPa"; "-" for a number without unit
    bool known = false;  // false when working it out failed (it then shows as "—")
    double value = 0.0;
    std::string text;    // a word instead of a number (the flow regime), or empty
};

// The intermediate values of the case in the snapshot, in the order the calculation meets
// them: Ar; F for a vessel without insulation; Pz, Pd, Po; for a gas r, rc, the flow regime,
// C and (sub-critical flow) Ksub; for steam Ps and (10 < Ps ≤ 22 MPa) N.
std::vector<SheetValue> IntermediateValues(FormSnapshot& snapshot);

// The traps that apply to the case in the snapshot, one sentence each, for the sheet's "注意"
// section: a selection left unmade (its result is 0, not computed), steam above 22 MPa, a
// negative relief rate, Po not below Pd, an empty Po (0 MPa absolute), the steam area divided
// by k, and the half-cone angle of a conical seat read in radians.
std::vector<std::string> CaseNotes(FormSnapshot& snapshot);

}  // namespace calc
