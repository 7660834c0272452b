// What a calculation sheet works out besides the four results, by the calculation's own
// operations on a snapshot of the form taken when the calculation ran: the snapshot, a quiet
// way to read it (no box, no result field written) and the traps of the case.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc/FormBinding.h"
#include "runtime/MathLib.h"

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

// While it lives the calculation reads `form` and the math library reports nothing.
class QuietReading {
public:
    explicit QuietReading(FormBinding& form);
    ~QuietReading();
    QuietReading(const QuietReading&) = delete;
    QuietReading& operator=(const QuietReading&) = delete;

private:
    FormBinding* previousForm_;
    rt::MathErrorHook previousHook_;
};

// The value an operation works out on the snapshot, or nothing when it fails (a fault, a
// conversion, an edit the calculation did not read).
std::optional<double> TryValue(const std::function<double()>& f);

// The case's set pressure Pz and the relieving pressure its area uses (Ps for steam, Pd for
// every other medium) [MPa abs], worked out quietly on the snapshot; nothing where they cannot be.
struct MethodPressures {
    std::optional<double> pz;
    std::optional<double> relief;
    bool steam = false;
};
MethodPressures MethodPressuresOf(FormSnapshot& snapshot);

// The traps that apply to the case in the snapshot, one sentence each, for the sheet's "注意"
// section: a selection left unmade (its result is 0, not computed), steam above 22 MPa, a
// negative relief rate, Po not below Pd, an empty Po (0 MPa absolute), the steam area divided
// by k (with the case's own K and k), and the half-cone angle of a conical seat read in radians.
std::vector<std::string> CaseNotes(FormSnapshot& snapshot);

// The basis of one formula of the case: what it computes, where its form comes from, and how
// this program departs from that source for this case (empty when it does not).
struct BasisRow {
    std::string item;
    std::string source;
    std::string departure;
};
// The standards each formula of the case follows, formula by formula, and only the departures
// that apply to the case, with the case's own figures; the cross-check's editions last.
std::vector<BasisRow> CaseBasis(FormSnapshot& snapshot);

// Why the results of a completed calculation are not usable to choose a valve, one reason each
// naming the field or selection behind it; empty when they are usable. `results` are the four
// result texts as shown (W, Ar, A, d): a selection left unmade, W < 0, steam above 22 MPa, A not a
// finite positive number, a result of NAN or INF (the math library reported an error).
std::vector<std::string> InvalidReasons(FormBinding& form, const std::array<std::string, 4>& results);

}  // namespace calc
