// The input rules of the form, kept once for every front end: what the change handler of each
// selection does to the other inputs and to the indicator frames, and which fields the
// calculation uses for the selections made. Plain data over the controls' names (Edit1 … Edit17,
// ComboBoxEx1 … ComboBoxEx5, Shape1 … Shape22) and a few small functions; nothing here knows a
// widget. The rules are advice only: the calculation reads every field whatever its state.
//
// Why a selection needs a field (units as the form asks for them):
// - insulation (ComboBoxEx1): an insulated vessel takes W = 9.4·Ar^0.82·(650 − t)·λ/(δ·q) [kg/h],
//   so t [°C], λ [W/(m·°C)] and δ [m]; a vessel without insulation takes W = 2.55e5·F·Ar^0.82/q
//   with the outer-wall correction F of ComboBoxEx3 instead. Both divide by q [kJ/kg].
// - outer-wall correction (ComboBoxEx3, only without insulation): 1.0, 0.3 and 0.6 are fixed;
//   intact insulation computes F = 4.2e-6·λ·(904.4 − t)/δ and so needs t, λ and δ again.
// - vessel type (ComboBoxEx2): Ar [m²] = π·Do·L (hemispherical heads), π·Do·(L + 0.3·Do)
//   (elliptical heads), π·Do·h (vertical vessel, h the highest liquid level).
// - opening type (ComboBoxEx4): d [mm] = (4A/π)^0.5 (full lift), A/(hv·π) (flat seat),
//   A/(sin φ·hv·π) (conical seat, φ in radians, hv [mm]).
// - medium (ComboBoxEx5): every medium starts from Pw [MPa gauge] (Pz, Pd); a gas takes
//   A = 13.16·W·(Z·T/M)^0.5/(Pd·K·C), with Ksub when Po/Pd is above the critical ratio of k;
//   steam A = W/(5.25·k·Ps) (k, not K); a liquid A = W/(5.1·K·(ρ·(Pd − Po))^0.5), Po [MPa abs],
//   ρ [kg/m³].
#pragma once

#include <functional>
#include <string_view>

namespace calc::rules {

inline constexpr int kNoItem = -1;  // a combo box with no item chosen

// What a row does to its control.
enum class Op : unsigned char {
    Open,      // enable, then the window background (an edit or a combo box)
    GreyOut,   // disable, then the button face
    BlueText,  // the combo box's text in blue
    GrayText,  // the combo box's text in gray
    MarkRed,   // the frame's outline red: a selection still to be made
    Clear,     // the frame's outline in the button face, which hides it
    Uses,      // nothing on the window (the field is always open); the calculation uses it
};

// A test of another selection, made when the row comes: `combo` shows item `index`. A test
// without a combo always holds.
struct Condition {
    std::string_view combo;
    int index = kNoItem;
};

// One row: when the change handler of `combo` runs while `combo` shows item `index` (kNoItem:
// none) and `when` holds, `op` on `control`. A handler performs its rows in the order below.
struct Rule {
    std::string_view combo;
    int index;
    Condition when;
    Op op;
    std::string_view control;
};

inline constexpr Condition kAlways{};

inline constexpr Rule kRules[] = {
    // Insulation. Not insulated: t, λ, δ greyed out, the correction opened in blue; its frame turns
    // red only while no correction is chosen.
    {"ComboBoxEx1", 1, kAlways, Op::GreyOut, "Edit1"},
    {"ComboBoxEx1", 1, kAlways, Op::GreyOut, "Edit2"},
    {"ComboBoxEx1", 1, kAlways, Op::GreyOut, "Edit3"},
    {"ComboBoxEx1", 1, kAlways, Op::Open, "ComboBoxEx3"},
    {"ComboBoxEx1", 1, kAlways, Op::BlueText, "ComboBoxEx3"},
    {"ComboBoxEx1", 1, kAlways, Op::Clear, "Shape18"},
    {"ComboBoxEx1", 1, {"ComboBoxEx3", kNoItem}, Op::MarkRed, "Shape20"},
    {"ComboBoxEx1", 1, kAlways, Op::Uses, "Edit4"},
    // Insulated: the reverse, and no correction to flag.
    {"ComboBoxEx1", 0, kAlways, Op::Open, "Edit1"},
    {"ComboBoxEx1", 0, kAlways, Op::Open, "Edit2"},
    {"ComboBoxEx1", 0, kAlways, Op::Open, "Edit3"},
    {"ComboBoxEx1", 0, kAlways, Op::GreyOut, "ComboBoxEx3"},
    {"ComboBoxEx1", 0, kAlways, Op::GrayText, "ComboBoxEx3"},
    {"ComboBoxEx1", 0, kAlways, Op::Clear, "Shape18"},
    {"ComboBoxEx1", 0, kAlways, Op::Clear, "Shape20"},
    {"ComboBoxEx1", 0, kAlways, Op::Uses, "Edit4"},
    // No insulation type chosen: nothing changes.

    // Vessel type: only the vertical vessel needs the liquid level h; every vessel needs Do, the
    // horizontal ones L.
    {"ComboBoxEx2", 0, kAlways, Op::GreyOut, "Edit7"},
    {"ComboBoxEx2", 0, kAlways, Op::Clear, "Shape19"},
    {"ComboBoxEx2", 0, kAlways, Op::Uses, "Edit5"},
    {"ComboBoxEx2", 0, kAlways, Op::Uses, "Edit6"},
    {"ComboBoxEx2", 1, kAlways, Op::GreyOut, "Edit7"},
    {"ComboBoxEx2", 1, kAlways, Op::Clear, "Shape19"},
    {"ComboBoxEx2", 1, kAlways, Op::Uses, "Edit5"},
    {"ComboBoxEx2", 1, kAlways, Op::Uses, "Edit6"},
    {"ComboBoxEx2", 2, kAlways, Op::Open, "Edit7"},
    {"ComboBoxEx2", 2, kAlways, Op::Clear, "Shape19"},
    {"ComboBoxEx2", 2, kAlways, Op::Uses, "Edit5"},
    {"ComboBoxEx2", kNoItem, kAlways, Op::GreyOut, "Edit7"},

    // Outer-wall correction: t, λ, δ follow it only while the vessel is not insulated.
    {"ComboBoxEx3", 0, {"ComboBoxEx1", 1}, Op::GreyOut, "Edit1"},
    {"ComboBoxEx3", 0, {"ComboBoxEx1", 1}, Op::GreyOut, "Edit2"},
    {"ComboBoxEx3", 0, {"ComboBoxEx1", 1}, Op::GreyOut, "Edit3"},
    {"ComboBoxEx3", 0, kAlways, Op::Clear, "Shape20"},
    {"ComboBoxEx3", 1, {"ComboBoxEx1", 1}, Op::GreyOut, "Edit1"},
    {"ComboBoxEx3", 1, {"ComboBoxEx1", 1}, Op::GreyOut, "Edit2"},
    {"ComboBoxEx3", 1, {"ComboBoxEx1", 1}, Op::GreyOut, "Edit3"},
    {"ComboBoxEx3", 1, kAlways, Op::Clear, "Shape20"},
    {"ComboBoxEx3", 2, {"ComboBoxEx1", 1}, Op::GreyOut, "Edit1"},
    {"ComboBoxEx3", 2, {"ComboBoxEx1", 1}, Op::GreyOut, "Edit2"},
    {"ComboBoxEx3", 2, {"ComboBoxEx1", 1}, Op::GreyOut, "Edit3"},
    {"ComboBoxEx3", 2, kAlways, Op::Clear, "Shape20"},
    {"ComboBoxEx3", 3, {"ComboBoxEx1", 1}, Op::Open, "Edit1"},
    {"ComboBoxEx3", 3, {"ComboBoxEx1", 1}, Op::Open, "Edit2"},
    {"ComboBoxEx3", 3, {"ComboBoxEx1", 1}, Op::Open, "Edit3"},
    {"ComboBoxEx3", 3, kAlways, Op::Clear, "Shape20"},
    {"ComboBoxEx3", kNoItem, {"ComboBoxEx1", 1}, Op::GreyOut, "Edit1"},
    {"ComboBoxEx3", kNoItem, {"ComboBoxEx1", 1}, Op::GreyOut, "Edit2"},
    {"ComboBoxEx3", kNoItem, {"ComboBoxEx1", 1}, Op::GreyOut, "Edit3"},

    // Opening type: the conical seat needs φ and hv, the flat seat hv, full lift neither.
    {"ComboBoxEx4", 0, kAlways, Op::GreyOut, "Edit15"},
    {"ComboBoxEx4", 0, kAlways, Op::GreyOut, "Edit16"},
    {"ComboBoxEx4", 0, kAlways, Op::Clear, "Shape21"},
    {"ComboBoxEx4", 1, kAlways, Op::GreyOut, "Edit15"},
    {"ComboBoxEx4", 1, kAlways, Op::Open, "Edit16"},
    {"ComboBoxEx4", 1, kAlways, Op::Clear, "Shape21"},
    {"ComboBoxEx4", 2, kAlways, Op::Open, "Edit15"},
    {"ComboBoxEx4", 2, kAlways, Op::Open, "Edit16"},
    {"ComboBoxEx4", 2, kAlways, Op::Clear, "Shape21"},
    // No opening type chosen: nothing changes.

    // Medium: a gas uses Po (ρ stays as it was), steam neither Po nor ρ, a liquid both.
    {"ComboBoxEx5", 0, kAlways, Op::Open, "Edit8"},
    {"ComboBoxEx5", 0, kAlways, Op::Clear, "Shape22"},
    {"ComboBoxEx5", 0, kAlways, Op::Uses, "Edit9"},
    {"ComboBoxEx5", 0, kAlways, Op::Uses, "Edit10"},
    {"ComboBoxEx5", 0, kAlways, Op::Uses, "Edit11"},
    {"ComboBoxEx5", 0, kAlways, Op::Uses, "Edit12"},
    {"ComboBoxEx5", 0, kAlways, Op::Uses, "Edit13"},
    {"ComboBoxEx5", 0, kAlways, Op::Uses, "Edit14"},
    {"ComboBoxEx5", 1, kAlways, Op::GreyOut, "Edit8"},
    {"ComboBoxEx5", 1, kAlways, Op::GreyOut, "Edit17"},
    {"ComboBoxEx5", 1, kAlways, Op::Clear, "Shape22"},
    {"ComboBoxEx5", 1, kAlways, Op::Uses, "Edit9"},
    {"ComboBoxEx5", 1, kAlways, Op::Uses, "Edit14"},
    {"ComboBoxEx5", 2, kAlways, Op::Open, "Edit17"},
    {"ComboBoxEx5", 2, kAlways, Op::Open, "Edit8"},
    {"ComboBoxEx5", 2, kAlways, Op::Clear, "Shape22"},
    {"ComboBoxEx5", 2, kAlways, Op::Uses, "Edit9"},
    {"ComboBoxEx5", 2, kAlways, Op::Uses, "Edit10"},
    // No medium chosen: nothing changes.
};

// What the window does to its inputs as it opens, beyond what the form file gives them: the
// correction factor, greyed out until the vessel is not insulated, shows its prompt in gray.
struct StartStep {
    Op op;
    std::string_view control;
};
inline constexpr StartStep kStartSteps[] = {
    {Op::GrayText, "ComboBoxEx3"},
};

// The frame beneath each edit: red while the edit's text is exactly empty (a text of blanks
// counts as filled in), clear otherwise.
struct EditFrame {
    std::string_view edit;
    std::string_view frame;
};

inline constexpr EditFrame kEditFrames[] = {
    {"Edit1", "Shape1"},   {"Edit2", "Shape2"},   {"Edit3", "Shape3"},   {"Edit4", "Shape4"},
    {"Edit5", "Shape5"},   {"Edit6", "Shape7"},   {"Edit7", "Shape6"},   {"Edit8", "Shape16"},
    {"Edit9", "Shape9"},   {"Edit10", "Shape8"},  {"Edit11", "Shape10"}, {"Edit12", "Shape11"},
    {"Edit13", "Shape13"}, {"Edit14", "Shape12"}, {"Edit15", "Shape14"}, {"Edit16", "Shape15"},
    {"Edit17", "Shape17"},
};

// The item index a combo box shows now, asked of the front end by the combo's name.
using IndexOf = std::function<int(std::string_view combo)>;

// Runs the change handler of `combo`: for each of its rows in order, asks `indexOf` for the
// combo's index and, when the row has a condition, for the other combo's index, each time
// afresh, and hands the row's op and control to `apply` when both match. Rows that only say
// what the calculation uses are skipped.
void RunHandler(std::string_view combo, const IndexOf& indexOf,
                const std::function<void(Op, std::string_view control)>& apply);

// What the handler of an edit does to the edit's frame for the edit's text now.
Op EditFrameOp(bool textEmpty);
// The frame beneath an edit (empty for a name that is no edit).
std::string_view FrameOf(std::string_view edit);

// Whether the calculation uses `field` with the selections `indexOf` shows: a row of a selection
// as it stands (its condition holding) opens the field or says the calculation uses it.
bool Uses(const IndexOf& indexOf, std::string_view field);

}  // namespace calc::rules
