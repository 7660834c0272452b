// The input-state rules, driven like a user: choices from the combo boxes, typing into edits and
// into the combo boxes' text fields. Each case is a sequence of steps; after each step the
// controls it names must be in the stated state and every other control must be as it was
// before the step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <array>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "form/Form1.h"
#include "tests/support/WindowFixture.h"
#include "form/FormColors.h"
#include "form/TShape.h"

namespace {

// Plays tables of user actions on the real window and compares what the rules made of it.
// InputRules takes one snapshot of the window before each step, performs the step, checks the
// looks the step names and then holds everything else against the snapshot, so a step also fails
// on a side effect it did not list. RulesKeepTexts plays a whole list of actions and looks only at
// the end, at texts, item indices and result labels. Both fixtures act through RulesWindow::Do,
// which refuses an action on a disabled control, so a case has to open a field before it uses it.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

// ---------------------------------------------------------------------------------------------
// User actions.

enum class Act { Choose, Type, Erase, Backspace };

// One user action as plain data. It holds bare pointers and owns nothing, so the strings must
// outlive the test run; the string literals used throughout do.
struct Action {
    Act act;
    const char* control;
    // Zero-based item number; the other kinds of action carry an unused 0 here.
    int index;         // Choose
    // Null for every other kind of action, so it may be read only after checking for Act::Type.
    const char* text;  // Type
};

// The index must be below the combo box's item count, which Do asserts before choosing.
Action Choose(const char* combo, int index) { return {Act::Choose, combo, index, nullptr}; }
// The text is appended to what the field holds and does not replace it: "x" typed into an
// untouched combo box ends up behind its prompt. Put an Erase first to start from an empty field.
Action Type(const char* control, const char* text) { return {Act::Type, control, 0, text}; }
// Select all, then Backspace.
Action Erase(const char* control) { return {Act::Erase, control, 0, nullptr}; }
// One Backspace at the end of the text.
Action Backspace(const char* control) { return {Act::Backspace, control, 0, nullptr}; }

// Used for traces and failure messages, so that a failing step can be read without looking up its
// table row.
std::string Describe(const Action& a)
{
    std::ostringstream s;
    switch (a.act) {
    case Act::Choose: s << "choose item " << a.index << " of " << a.control; break;
    case Act::Type: s << "type \"" << a.text << "\" into " << a.control; break;
    case Act::Erase: s << "erase " << a.control; break;
    case Act::Backspace: s << "backspace in " << a.control; break;
    }
    return s.str();
}

// ---------------------------------------------------------------------------------------------
// Expected states.

enum class Is { Open, Greyed, Red, Clear, BlueText, GrayText, Index };

// One statement about one aspect of one control. A control may appear several times in a list, as
// ComboBoxEx3 does with Opened and BlueText; an aspect left out is not ignored but must stay as it
// was before the step.
struct Expect {
    const char* control;
    Is is;
    // Compared only for Is::Index, where −1 means that no item is selected.
    int index = 0;  // Index
};

// Open and Greyed each state two things at once: whether the control is enabled and which
// background it has.
Expect Opened(const char* c) { return {c, Is::Open}; }
Expect Greyed(const char* c) { return {c, Is::Greyed}; }
// Red and Clear are meant for the Shape frames; naming an edit or a combo box here fails the
// check, because it is no TShape.
Expect Red(const char* c) { return {c, Is::Red}; }
Expect Clear(const char* c) { return {c, Is::Clear}; }
Expect BlueText(const char* c) { return {c, Is::BlueText}; }
Expect GrayText(const char* c) { return {c, Is::GrayText}; }
// An index is not part of a Look, so naming it exempts nothing: the same combo box must still keep
// its enabled state and colours unless other entries name them.
Expect Index(const char* c, int index) { return {c, Is::Index, index}; }

using Expects = std::vector<Expect>;

// Joins two lists. The left one is taken by value, so shared constants such as kNotInsulated are
// copied and stay intact. A bare brace list cannot be an operand of +, which is why the cases
// spell out Expects{...}.
Expects operator+(Expects a, const Expects& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// "非保温设备": t, λ, δ greyed out, the correction factor opened in blue, its own frame cleared.
// Whether Shape20 turns red depends on the factor, so callers add it.
const Expects kNotInsulated = {Greyed("Edit1"), Greyed("Edit2"),      Greyed("Edit3"),
                               Opened("ComboBoxEx3"), BlueText("ComboBoxEx3"), Clear("Shape18")};
// "保温设备": t, λ, δ opened, the correction factor greyed out in gray, both frames cleared.
const Expects kInsulated = {Opened("Edit1"),       Opened("Edit2"),        Opened("Edit3"), Greyed("ComboBoxEx3"),
                            GrayText("ComboBoxEx3"), Clear("Shape18"), Clear("Shape20")};
// For steps that change only the factor: ComboBoxEx3 is left out, so its own enabled state and
// colours must not move.
const Expects kTemperatureAndInsulationOpen = {Opened("Edit1"), Opened("Edit2"), Opened("Edit3")};
const Expects kTemperatureAndInsulationGreyed = {Greyed("Edit1"), Greyed("Edit2"), Greyed("Edit3")};

// The list must name every look the action changes, since CheckUntouched fails on a change that is
// missing from it. Naming a look that already holds is allowed; it is then simply checked again.
struct Step {
    Action action;
    Expects after;
};

// The name becomes the last part of the test's name, so it must be unique within its table and
// consist of letters and digits only.
struct RuleCase {
    std::string name;
    std::vector<Action> setup;  // brings the form to the starting point; not checked
    std::vector<Step> steps;
};

// googletest finds this through argument-dependent lookup when it prints a parameter; without it
// the struct would be shown as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// Returning to the not-insulated mode while the factor is still "容器地面有完好保温".
const std::vector<Action> kBackToNotInsulatedWithIntactFactor = {
    Choose("ComboBoxEx1", 1), Choose("ComboBoxEx3", 3), Choose("ComboBoxEx1", 0), Choose("ComboBoxEx1", 1)};

// Each entry reads {name, setup, steps}. A window starts fresh for each case, but within a case
// state carries over from the setup through all steps, so the order of actions is part of what is
// tested.
std::vector<RuleCase> SelectionCases()
{
    // Several results depend on history. Item 0 of ComboBoxEx5 leaves Edit17 as it stood: greyed
    // at the start and after item 1, open after item 2. Text that matches no item drops the index
    // to −1, and what follows differs by combo box: ComboBoxEx2 then greys out Edit7 and leaves
    // Shape19 as it was, whereas ComboBoxEx4 and ComboBoxEx5 change no look. Retyping the last
    // character of a caption selects its item again, which is how the factor goes from 3 to −1 and
    // back to 3.
    return {
        // Insulation and correction factor.
        {"NotInsulatedBeforeAnyFactor", {}, {{Choose("ComboBoxEx1", 1), kNotInsulated + Expects{Red("Shape20")}}}},
        {"InsulatedAtStart", {}, {{Choose("ComboBoxEx1", 0), kInsulated}}},
        {"IntactInsulationFactorOpensTemperatureAndInsulationData",
         {Choose("ComboBoxEx1", 1)},
         {{Choose("ComboBoxEx3", 3), kTemperatureAndInsulationOpen + Expects{Clear("Shape20")}}}},
        {"OtherFirstFactorKeepsTemperatureAndInsulationGreyed",
         {Choose("ComboBoxEx1", 1)},
         {{Choose("ComboBoxEx3", 1), kTemperatureAndInsulationGreyed + Expects{Clear("Shape20")}}}},
        {"SwitchingInsulationBackAndForthWithIntactFactor",
         {},
         {{Choose("ComboBoxEx1", 1), kNotInsulated + Expects{Red("Shape20")}},
          {Choose("ComboBoxEx3", 3), kTemperatureAndInsulationOpen + Expects{Clear("Shape20")}},
          {Choose("ComboBoxEx1", 0), kInsulated},
          {Choose("ComboBoxEx1", 1), kNotInsulated + Expects{Clear("Shape20")}},
          {Choose("ComboBoxEx3", 0), kTemperatureAndInsulationGreyed + Expects{Clear("Shape20")}},
          {Choose("ComboBoxEx3", 3), kTemperatureAndInsulationOpen + Expects{Clear("Shape20")}}}},
        {"IntactFactorRetypedReopensFields",
         kBackToNotInsulatedWithIntactFactor,
         {{Backspace("ComboBoxEx3"), Expects{Index("ComboBoxEx3", -1)} + kTemperatureAndInsulationGreyed},
          {Type("ComboBoxEx3", "温"),
           Expects{Index("ComboBoxEx3", 3)} + kTemperatureAndInsulationOpen + Expects{Clear("Shape20")}}}},
        {"InsulatedAgainReopensFieldsAfterReswitch", kBackToNotInsulatedWithIntactFactor,
         {{Choose("ComboBoxEx1", 0), kInsulated}}},
        {"GroundWithoutInsulationAfterIntactGreysOut",
         {Choose("ComboBoxEx1", 1), Choose("ComboBoxEx3", 3)},
         {{Choose("ComboBoxEx3", 0), kTemperatureAndInsulationGreyed + Expects{Clear("Shape20")}}}},
        {"SandCoverAfterIntactGreysOut",
         {Choose("ComboBoxEx1", 1), Choose("ComboBoxEx3", 3)},
         {{Choose("ComboBoxEx3", 1), kTemperatureAndInsulationGreyed + Expects{Clear("Shape20")}}}},
        {"WaterSprayAfterIntactGreysOut",
         {Choose("ComboBoxEx1", 1), Choose("ComboBoxEx3", 3)},
         {{Choose("ComboBoxEx3", 2), kTemperatureAndInsulationGreyed + Expects{Clear("Shape20")}}}},
        {"FactorWhileNoInsulationTypeIsChosen",
         {Choose("ComboBoxEx1", 1)},
         {{Type("ComboBoxEx1", "x"), {Index("ComboBoxEx1", -1)}},
          {Choose("ComboBoxEx3", 3), kTemperatureAndInsulationGreyed + Expects{Clear("Shape20")}}}},
        {"TypingIntoInsulationTypeAfterNotInsulatedChangesNothing",
         {Choose("ComboBoxEx1", 1)},
         {{Type("ComboBoxEx1", "x"), {Index("ComboBoxEx1", -1)}}}},
        {"TypingIntoInsulationTypeAfterInsulatedKeepsFrameClear",
         {Choose("ComboBoxEx1", 0)},
         {{Type("ComboBoxEx1", "x"), {Index("ComboBoxEx1", -1), Clear("Shape18")}}}},
        {"TypedInsulationCaptionSelectsItem",
         {},
         {{Erase("ComboBoxEx1"), {Index("ComboBoxEx1", -1), Red("Shape18")}},
          {Type("ComboBoxEx1", "非保温设备"), Expects{Index("ComboBoxEx1", 1), Red("Shape20")} + kNotInsulated}}},

        // Vessel type.
        {"HemisphericalHorizontalVesselGreysOutLevel", {}, {{Choose("ComboBoxEx2", 0), {Greyed("Edit7"), Clear("Shape19")}}}},
        {"EllipticalHorizontalVesselGreysOutLevel", {}, {{Choose("ComboBoxEx2", 1), {Greyed("Edit7"), Clear("Shape19")}}}},
        {"VerticalVesselKeepsLevelOpen",
         {},
         {{Choose("ComboBoxEx2", 2), {Opened("Edit7"), Clear("Shape19")}},
          {Choose("ComboBoxEx2", 1), {Greyed("Edit7"), Clear("Shape19")}},
          {Choose("ComboBoxEx2", 2), {Opened("Edit7"), Clear("Shape19")}}}},
        {"TypingNoItemIntoVesselTypeAtStart",
         {},
         {{Type("ComboBoxEx2", "x"), {Index("ComboBoxEx2", -1), Greyed("Edit7"), Red("Shape19")}}}},
        {"TypingNoItemIntoVesselTypeAfterVertical",
         {Choose("ComboBoxEx2", 2)},
         {{Type("ComboBoxEx2", "x"), {Index("ComboBoxEx2", -1), Greyed("Edit7"), Clear("Shape19")}}}},
        {"TypedVesselCaptionSelectsItem",
         {},
         {{Erase("ComboBoxEx2"), {Index("ComboBoxEx2", -1), Greyed("Edit7"), Red("Shape19")}},
          {Type("ComboBoxEx2", "立式压力容器"), {Index("ComboBoxEx2", 2), Opened("Edit7"), Clear("Shape19")}}}},

        // Opening type.
        {"FullLiftGreysOutSeatFields",
         {},
         {{Choose("ComboBoxEx4", 0),
           {Greyed("Edit15"), Greyed("Edit16"), Clear("Shape21"), Red("Shape14"), Red("Shape15")}}}},
        {"FlatSeatOpensLiftOnly", {}, {{Choose("ComboBoxEx4", 1), {Greyed("Edit15"), Opened("Edit16"), Clear("Shape21")}}}},
        {"ConicalSeatOpensAngleAndLift",
         {},
         {{Choose("ComboBoxEx4", 2),
           {Opened("Edit15"), Opened("Edit16"), Clear("Shape21"), Red("Shape14"), Red("Shape15")}},
          {Choose("ComboBoxEx4", 1), {Greyed("Edit15"), Opened("Edit16"), Clear("Shape21")}},
          {Choose("ComboBoxEx4", 0), {Greyed("Edit15"), Greyed("Edit16"), Clear("Shape21")}}}},
        {"TypingNoItemIntoOpeningTypeChangesNothing",
         {Choose("ComboBoxEx4", 2)},
         {{Type("ComboBoxEx4", "x"), {Index("ComboBoxEx4", -1)}}}},
        {"TypedOpeningCaptionSelectsItem",
         {},
         {{Erase("ComboBoxEx4"), {Index("ComboBoxEx4", -1)}},
          {Type("ComboBoxEx4", "微启式锥面密封"),
           {Index("ComboBoxEx4", 2), Opened("Edit15"), Opened("Edit16"), Clear("Shape21")}}}},

        // Medium.
        {"SteamGreysOutOutletAndDensity",
         {},
         {{Choose("ComboBoxEx5", 1), {Greyed("Edit8"), Greyed("Edit17"), Clear("Shape22")}}}},
        {"GasAtStartLeavesDensityGreyed", {}, {{Choose("ComboBoxEx5", 0), {Opened("Edit8"), Greyed("Edit17"), Clear("Shape22")}}}},
        {"LiquidThenGasKeepsDensityOpen",
         {},
         {{Choose("ComboBoxEx5", 2), {Opened("Edit8"), Opened("Edit17"), Clear("Shape22")}},
          {Choose("ComboBoxEx5", 0), {Opened("Edit8"), Opened("Edit17"), Clear("Shape22")}}}},
        {"SteamThenGasKeepsDensityGreyed",
         {Choose("ComboBoxEx5", 1)},
         {{Choose("ComboBoxEx5", 0), {Opened("Edit8"), Greyed("Edit17"), Clear("Shape22")}}}},
        {"LiquidThenSteamGreysOutBoth",
         {Choose("ComboBoxEx5", 2)},
         {{Choose("ComboBoxEx5", 1), {Greyed("Edit8"), Greyed("Edit17"), Clear("Shape22")}}}},
        {"TypingNoItemIntoMediumChangesNothing",
         {Choose("ComboBoxEx5", 1)},
         {{Type("ComboBoxEx5", "x"), {Index("ComboBoxEx5", -1)}}}},
        {"TypedMediumCaptionSelectsItem",
         {},
         {{Erase("ComboBoxEx5"), {Index("ComboBoxEx5", -1)}},
          {Type("ComboBoxEx5", "介质为液体"), {Index("ComboBoxEx5", 2), Opened("Edit8"), Opened("Edit17"), Clear("Shape22")}}}},

        // Edit frames under the selections.
        {"ClearingConductivityThenTypingBlank",
         {},
         {{Erase("Edit2"), {Red("Shape2")}}, {Type("Edit2", " "), {Clear("Shape2")}}}},
        {"FilledTemperatureKeepsClearFrameWhenGreyedOut",
         {},
         {{Type("Edit1", "300"), {Clear("Shape1")}},
          {Choose("ComboBoxEx1", 1), kNotInsulated + Expects{Red("Shape20"), Clear("Shape1")}}}},
        {"FilledDensityKeepsClearFrameWhenGreyedOut",
         {Choose("ComboBoxEx5", 2)},
         {{Type("Edit17", "998"), {Clear("Shape17")}},
          {Choose("ComboBoxEx5", 1), {Greyed("Edit8"), Greyed("Edit17"), Clear("Shape22"), Clear("Shape17")}}}},
    };
}

// Each edit flags itself: red while its text is exactly empty, clear otherwise (blanks count).
struct EditFrame {
    // Edit and frame numbers do not always match: Edit6 belongs to Shape7 and Edit7 to Shape6. The
    // pair therefore has to be stated and cannot be worked out from the number.
    const char* edit;
    const char* frame;
    // True where the window starts with text in the edit; the generated case then erases it first.
    bool startsFilled;
    std::vector<Action> opening;  // makes the edit available to type into
};

// Builds one case per edit, all with the same walk. The text goes "7", "75", empty, two blanks,
// one blank, empty, and the frame must be clear, clear, red, clear, clear, red. Because every step
// names only the frame, the walk also proves that typing changes no other control's look.
std::vector<RuleCase> EditFrameCases()
{
    // Edit15, Edit16 and Edit17 start greyed out, so their rows carry the choice that opens them;
    // without it Do would refuse to type.
    const EditFrame frames[] = {
        {"Edit1", "Shape1", false, {}},   {"Edit2", "Shape2", true, {}},    {"Edit3", "Shape3", true, {}},
        {"Edit4", "Shape4", false, {}},   {"Edit5", "Shape5", false, {}},   {"Edit6", "Shape7", false, {}},
        {"Edit7", "Shape6", false, {}},   {"Edit8", "Shape16", false, {}},  {"Edit9", "Shape9", false, {}},
        {"Edit10", "Shape8", false, {}},  {"Edit11", "Shape10", false, {}}, {"Edit12", "Shape11", false, {}},
        {"Edit13", "Shape13", false, {}}, {"Edit14", "Shape12", false, {}},
        {"Edit15", "Shape14", false, {Choose("ComboBoxEx4", 2)}},
        {"Edit16", "Shape15", false, {Choose("ComboBoxEx4", 2)}},
        {"Edit17", "Shape17", false, {Choose("ComboBoxEx5", 2)}},
    };
    std::vector<RuleCase> cases;
    for (const EditFrame& f : frames) {
        // Gives names such as "Edit6FlagsShape7". The opening choice goes into the setup, so its
        // own effects are not checked here.
        RuleCase c{std::string(f.edit) + "Flags" + f.frame, f.opening, {}};
        // Without this step the "7" would be appended to the starting text, and the change from
        // filled to empty would not be the first thing seen.
        if (f.startsFilled)
            c.steps.push_back({Erase(f.edit), {Red(f.frame)}});
        c.steps.push_back({Type(f.edit, "7"), {Clear(f.frame)}});
        c.steps.push_back({Type(f.edit, "5"), {Clear(f.frame)}});
        c.steps.push_back({Erase(f.edit), {Red(f.frame)}});
        // Two blanks let the next two backspaces tell "blank" from "empty": after the first, one
        // blank is left and the frame stays clear; only the second turns it red.
        c.steps.push_back({Type(f.edit, "  "), {Clear(f.frame)}});
        c.steps.push_back({Backspace(f.edit), {Clear(f.frame)}});
        c.steps.push_back({Backspace(f.edit), {Red(f.frame)}});
        // The case outlives the local table, but the pointers its actions copied refer to string
        // literals and stay valid.
        cases.push_back(std::move(c));
    }
    return cases;
}

// ---------------------------------------------------------------------------------------------
// The window and the user's hands.

// Key presses carrying each character, Chinese ones included (as an input method delivers them).
void TypeText(QWidget* field, const QString& text)
{
    // Characters go in one at a time, so the form reacts to every partial text on the way; a
    // caption typed in full selects its item only with the last character.
    for (const QChar c : text) {
        // toLatin1 has no value for a Chinese character, so those are sent as an unknown key that
        // carries the character as its text. The loop works on UTF-16 units, which is enough for
        // the captions used here, as each of their characters is a single unit.
        if (c.unicode() < 0x80)
            QTest::keyClick(field, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// These counts drive the generated control names and the size check before each step: 17 + 5 + 22
// = 44 controls. A control added to the form is not watched until its count is raised here.
constexpr int kEdits = 17;
constexpr int kCombos = 5;
constexpr int kShapes = 22;

// Shared base of the two parameterised fixtures; the form itself comes from WindowFixture.
class RulesWindow : public testing_support::WindowFixture {
protected:
    // Searches the form's children by object name, at any depth; the result is null when there is
    // none, so callers check it before use.
    QWidget* Find(const char* name) const { return form->findChild<QWidget*>(Utf8(name)); }

    // Performs one action as a user would; fails when the control could not take it.
    void Do(const Action& a)
    {
        // The assertions below return from Do only, not from the test that called it. Each caller
        // must therefore look at HasFatalFailure afterwards, or it would go on from a state the
        // case never meant to reach.
        QWidget* w = Find(a.control);
        ASSERT_NE(w, nullptr) << a.control;
        ASSERT_TRUE(w->isEnabled()) << "a user cannot " << Describe(a) << ": it is disabled";
        auto* combo = qobject_cast<QComboBox*>(w);
        // Typing into a combo box goes to the line edit inside it, which is null when the box is
        // not editable; the typing branches assert that a field exists.
        QLineEdit* field = combo != nullptr ? combo->lineEdit() : qobject_cast<QLineEdit*>(w);
        switch (a.act) {
        case Act::Choose:
            ASSERT_NE(combo, nullptr);
            // An index past the end would not fail by itself: Qt would quietly deselect the
            // current item and the step would test something else.
            ASSERT_LT(a.index, combo->count());
            // Setting the index in code emits currentIndexChanged when the index really changes,
            // but not activated. Choosing the item that is already current therefore sends no
            // change.
            combo->setCurrentIndex(a.index);
            break;
        case Act::Type:
            ASSERT_NE(field, nullptr);
            // Moves the cursor behind the existing text first, so the result does not depend on
            // where an earlier action left it.
            QTest::keyClick(field, Qt::Key_End);
            TypeText(field, Utf8(a.text));
            break;
        case Act::Erase:
            ASSERT_NE(field, nullptr);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Backspace);
            // Confirms that the selection covered everything; if it had not, Backspace would have
            // removed one character only and the field would still count as filled.
            ASSERT_TRUE(field->text().isEmpty());
            break;
        case Act::Backspace:
            ASSERT_NE(field, nullptr);
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClick(field, Qt::Key_Backspace);
            break;
        }
    }

};

// What the rules may change, for every input and frame.
struct Look {
    bool enabled = false;
    QColor background;
    QColor ink;
    // Set for frames only, as the three fields above are for edits and combo boxes only. Fields
    // that do not apply keep their defaults in both snapshots and so compare equal.
    QColor pen;
};

// Bits, to be combined with |. kState stands for the enabled state and the background together,
// since Open and Greyed state both.
enum Aspect : unsigned { kState = 1, kInk = 2, kPen = 4 };

// Maps an expectation to the part of a Look it accounts for. CheckUntouched leaves that part out
// of its comparison, because CheckExpected has already judged it.
unsigned AspectOf(Is is)
{
    switch (is) {
    case Is::Open:
    case Is::Greyed: return kState;
    case Is::BlueText:
    case Is::GrayText: return kInk;
    case Is::Red:
    case Is::Clear: return kPen;
    case Is::Index: return 0;
    }
    return 0;
}

// Lists edits, combo boxes and frames by their numbered object names; Snapshot looks up each of
// them.
std::vector<std::string> WatchedControls()
{
    std::vector<std::string> names;
    for (int i = 1; i <= kEdits; ++i)
        names.push_back("Edit" + std::to_string(i));
    for (int i = 1; i <= kCombos; ++i)
        names.push_back("ComboBoxEx" + std::to_string(i));
    for (int i = 1; i <= kShapes; ++i)
        names.push_back("Shape" + std::to_string(i));
    return names;
}

// The colour a control is painted with in its present state (a combo box shows its text field).
QColor Painted(const QWidget* w, QPalette::ColorRole role)
{
    // A palette keeps separate colours for enabled and disabled widgets, so a colour set for one
    // group alone would go unnoticed if the wrong group were read.
    return w->palette().color(w->isEnabled() ? QPalette::Active : QPalette::Disabled, role);
}

// Checks the colour the form gave a control and the colour the user sees.
void ExpectColour(const QWidget* w, QPalette::ColorRole role, const QColor& given, const QColor& expected,
                  const char* what)
{
    // Two sources are compared with the same expectation: the colour reported by formcolors and
    // the one in the widget's palette. They can differ, for instance when a colour was recorded
    // but never reached the palette.
    const std::string name = w->objectName().toStdString();
    EXPECT_EQ(given, expected) << name << " " << what;
    // Text of a disabled control is drawn the platform's way; only its background is checked.
    if (role == QPalette::Text && !w->isEnabled())
        return;
    EXPECT_EQ(Painted(w, role), expected) << name << " painted " << what;
    // The text field is a child widget with a palette of its own, so a correct colour on the combo
    // box does not prove that its visible text area has it too.
    if (const auto* combo = qobject_cast<const QComboBox*>(w); combo != nullptr && combo->lineEdit() != nullptr) {
        EXPECT_EQ(Painted(combo->lineEdit(), role), expected) << name << " text field " << what;
    }
}

// For each step the calls must run in this order: Snapshot, Do, CheckExpected for each named look,
// CheckUntouched with the earlier snapshot.
class InputRules : public RulesWindow, public ::testing::WithParamInterface<RuleCase> {
protected:
    // Copies the looks by value, so a snapshot stays as it was while the window changes.
    std::map<std::string, Look> Snapshot() const
    {
        std::map<std::string, Look> looks;
        for (const std::string& name : WatchedControls()) {
            QWidget* w = Find(name.c_str());
            // A control that cannot be found is skipped here; the test notices it by the size of
            // the map.
            if (w == nullptr)
                continue;
            Look look;
            if (auto* shape = qobject_cast<TShape*>(w)) {
                look.pen = shape->penColor();
            } else {
                look.enabled = w->isEnabled();
                look.background = formcolors::Background(w);
                look.ink = formcolors::FontColor(w);
            }
            looks[name] = look;
        }
        return looks;
    }

    // Value mismatches are non-fatal, so one run reports all wrong looks of a step. A missing
    // control or one of the wrong type is fatal, but ends only this check; the test then stops
    // after the next action, when it asks for HasFatalFailure.
    void CheckExpected(const Expect& e) const
    {
        QWidget* w = Find(e.control);
        ASSERT_NE(w, nullptr) << e.control;
        switch (e.is) {
        case Is::Open:
            EXPECT_TRUE(w->isEnabled()) << e.control << " should be open";
            ExpectColour(w, QPalette::Base, formcolors::Background(w), formcolors::WindowBackground(), "background");
            break;
        case Is::Greyed:
            EXPECT_FALSE(w->isEnabled()) << e.control << " should be greyed out";
            ExpectColour(w, QPalette::Base, formcolors::Background(w), formcolors::ButtonFace(), "background");
            break;
        case Is::Red:
        case Is::Clear: {
            auto* shape = qobject_cast<TShape*>(w);
            ASSERT_NE(shape, nullptr) << e.control;
            // The clear frame is not transparent: its pen has the button face colour, the same one
            // that greyed-out inputs have as background.
            EXPECT_EQ(shape->penColor(), e.is == Is::Red ? formcolors::Red() : formcolors::ButtonFace())
                << e.control << (e.is == Is::Red ? " should be red" : " should be clear");
            break;
        }
        case Is::BlueText:
            ExpectColour(w, QPalette::Text, formcolors::FontColor(w), formcolors::Blue(), "text colour");
            break;
        case Is::GrayText:
            ExpectColour(w, QPalette::Text, formcolors::FontColor(w), formcolors::Gray(), "text colour");
            break;
        case Is::Index: {
            auto* combo = qobject_cast<QComboBox*>(w);
            ASSERT_NE(combo, nullptr) << e.control;
            EXPECT_EQ(combo->currentIndex(), e.index) << e.control << " index";
            break;
        }
        }
    }

    // Everything the step does not name keeps the look it had before the step.
    void CheckUntouched(const std::map<std::string, Look>& before, const Expects& named) const
    {
        const std::map<std::string, Look> after = Snapshot();
        for (const auto& [name, was] : before) {
            // Collects the aspects the step named for this control. In the kNotInsulated step
            // ComboBoxEx3 is both Opened and BlueText, giving 1 | 2 = 3, while Edit1 is only
            // Greyed, giving 1, so the text colour of Edit1 must still be the old one.
            unsigned covered = 0;
            for (const Expect& e : named)
                if (name == e.control)
                    covered |= AspectOf(e.is);
            // Throws when a control has disappeared during the step, which googletest reports as a
            // failure of the test.
            const Look& now = after.at(name);
            if ((covered & kState) == 0) {
                EXPECT_EQ(now.enabled, was.enabled) << name << " enabled state changed";
                EXPECT_EQ(now.background, was.background) << name << " background changed";
            }
            if ((covered & kInk) == 0) {
                EXPECT_EQ(now.ink, was.ink) << name << " text colour changed";
            }
            if ((covered & kPen) == 0) {
                EXPECT_EQ(now.pen, was.pen) << name << " frame changed";
            }
        }
    }
};

// Setup actions must succeed, but their effects are not compared; checking begins with the first
// step.
TEST_P(InputRules, EachStepLeavesTheStatedState)
{
    for (const Action& a : GetParam().setup) {
        SCOPED_TRACE("setup: " + Describe(a));
        Do(a);
        if (HasFatalFailure())
            return;
    }
    int number = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(++number) + ": " + Describe(step.action));
        // Taken anew for every step, so "unchanged" means since the previous step and not since
        // the window opened.
        const std::map<std::string, Look> before = Snapshot();
        // Guards CheckUntouched, which walks only the controls in this map: a renamed control
        // would otherwise drop out of the comparison without a failure.
        ASSERT_EQ(before.size(), static_cast<std::size_t>(kEdits + kCombos + kShapes));
        Do(step.action);
        if (HasFatalFailure())
            return;
        for (const Expect& e : step.after)
            CheckExpected(e);
        CheckUntouched(before, step.after);
    }
}

// The case name serves as the test name's suffix, so a single case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Selections, InputRules, ::testing::ValuesIn(SelectionCases()),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(EditFrames, InputRules, ::testing::ValuesIn(EditFrameCases()),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// The rules never change a text, an item index or a result field.

const char* const kComboNames[kCombos] = {"ComboBoxEx1", "ComboBoxEx2", "ComboBoxEx3", "ComboBoxEx4",
                                          "ComboBoxEx5"};
// The texts the combo boxes show while nothing has been chosen. They are not items: the index is
// −1 as long as a prompt stands there.
const char* const kPrompts[kCombos] = {"保温类型选择", "压力设备类型选择", "容器外壁纠正系数", "安全阀开启方式选择",
                                       "介质类型选择"};
// Indexed as [combo box][item], both from zero, so kItems[2] belongs to ComboBoxEx3. The order
// inside a list is the item order, and its length is checked against the combo box's count.
const std::vector<std::vector<const char*>> kItems = {
    {"保温设备", "非保温设备"},
    {"半球封头卧式压力容器", "椭圆封头卧式压力容器", "立式压力容器"},
    {"容器地面上无保温", "容器地面下有砂土覆盖", ">10l/min*m2的水喷淋装置", "容器地面有完好保温"},
    {"全启式安全阀", "微启式平面密封", "微启式锥面密封"},
    {"介质为气体", "介质为水蒸气", "介质为液体"},
};

// The actions and the complete state expected after the last of them; nothing in between is
// compared.
struct TextsCase {
    std::string name;
    std::vector<Action> actions;
    std::map<std::string, std::string> typedEdits;  // edits whose text the actions set
    std::array<int, kCombos> indices;
    std::array<std::string, kCombos> comboTexts;
};

void PrintTo(const TextsCase& c, std::ostream* os) { *os << c.name; }

// Each case starts from "no index, every prompt" and overwrites only what its actions change. The
// loops give 2 + 3 + 4 + 3 + 3 = 15 cases, and four written out by hand follow.
std::vector<TextsCase> TextsCases()
{
    const std::array<int, kCombos> none = {-1, -1, -1, -1, -1};
    const std::array<std::string, kCombos> prompts = {kPrompts[0], kPrompts[1], kPrompts[2], kPrompts[3], kPrompts[4]};
    std::vector<TextsCase> cases;
    // Every item of every list, chosen on its own (the correction factor needs "非保温设备" first).
    for (int c = 0; c < kCombos; ++c) {
        for (int i = 0; i < static_cast<int>(kItems[c].size()); ++i) {
            TextsCase t{std::string("Choose") + kComboNames[c] + "Item" + std::to_string(i), {}, {}, none, prompts};
            // c counts from zero, so 2 means ComboBoxEx3. The extra choice leaves its own trace in
            // the result, hence the expected index and text of ComboBoxEx1 change as well.
            if (c == 2) {
                t.actions.push_back(Choose("ComboBoxEx1", 1));
                t.indices[0] = 1;
                t.comboTexts[0] = kItems[0][1];
            }
            t.actions.push_back(Choose(kComboNames[c], i));
            t.indices[c] = i;
            t.comboTexts[c] = kItems[c][i];
            cases.push_back(std::move(t));
        }
    }
    {
        // The letter lands behind the prompt, and as the joined text matches no item the index
        // stays −1.
        TextsCase t{"TypedTextStaysInVesselType", {Type("ComboBoxEx2", "x")}, {}, none, prompts};
        t.comboTexts[1] = std::string(kPrompts[1]) + "x";
        cases.push_back(std::move(t));
    }
    {
        // The indices stay at none although item 1 was chosen: the added "x" makes the text differ
        // from the caption, which deselects the item but leaves the text standing.
        TextsCase t{"TypedTextStaysAfterAChoice", {Choose("ComboBoxEx1", 1), Type("ComboBoxEx1", "x")}, {}, none, prompts};
        t.comboTexts[0] = std::string(kItems[0][1]) + "x";
        cases.push_back(std::move(t));
    }
    {
        TextsCase t{"TypedCaptionSelectsItsItem", {Erase("ComboBoxEx4"), Type("ComboBoxEx4", "全启式安全阀")}, {}, none,
                    prompts};
        t.indices[3] = 0;
        t.comboTexts[3] = kItems[3][0];
        cases.push_back(std::move(t));
    }
    {
        // The order matters. Edit1 is filled while it is still open, ComboBoxEx3 is chosen only
        // after ComboBoxEx1 has opened it, and Edit17 is typed into while ComboBoxEx5 stands at 2.
        // The last two choices grey out Edit17 and ComboBoxEx3 again, yet "998" and index 3 must
        // both survive.
        TextsCase t{"TypedValuesSurviveEveryChoice",
                    {Type("Edit1", "300"), Type("Edit9", "1.2"), Choose("ComboBoxEx1", 1), Choose("ComboBoxEx3", 3),
                     Choose("ComboBoxEx2", 2), Choose("ComboBoxEx4", 2), Choose("ComboBoxEx5", 2), Type("Edit17", "998"),
                     Choose("ComboBoxEx5", 1), Choose("ComboBoxEx1", 0)},
                    {{"Edit1", "300"}, {"Edit9", "1.2"}, {"Edit17", "998"}},
                    {0, 2, 3, 2, 1},
                    {kItems[0][0], kItems[1][2], kItems[2][3], kItems[3][2], kItems[4][1]}};
        cases.push_back(std::move(t));
    }
    return cases;
}

class RulesKeepTexts : public RulesWindow, public ::testing::WithParamInterface<TextsCase> {};

TEST_P(RulesKeepTexts, TextsIndicesAndResultsStayAsTheUserLeftThem)
{
    const TextsCase& c = GetParam();
    for (const Action& a : c.actions) {
        SCOPED_TRACE(Describe(a));
        Do(a);
        if (HasFatalFailure())
            return;
    }
    for (int i = 1; i <= kEdits; ++i) {
        const std::string name = "Edit" + std::to_string(i);
        // Two edits start with a value, the others empty. An entry in typedEdits replaces this
        // default entirely, so for Edit2 or Edit3 it would have to give the whole final text,
        // starting value included.
        std::string expected = name == "Edit2" ? "0.046" : name == "Edit3" ? "0.04" : "";
        if (const auto typed = c.typedEdits.find(name); typed != c.typedEdits.end())
            expected = typed->second;
        auto* edit = form->findChild<QLineEdit*>(QString::fromStdString(name));
        ASSERT_NE(edit, nullptr) << name;
        EXPECT_EQ(edit->text().toStdString(), expected) << name;
    }
    for (int i = 0; i < kCombos; ++i) {
        const std::string name = "ComboBoxEx" + std::to_string(i + 1);
        auto* combo = form->findChild<QComboBox*>(QString::fromStdString(name));
        ASSERT_NE(combo, nullptr) << name;
        EXPECT_EQ(combo->currentIndex(), c.indices[i]) << name;
        EXPECT_EQ(combo->currentText().toStdString(), c.comboTexts[i]) << name;
        // An editable combo box can add typed text to its list, depending on its insert policy;
        // the count shows that the list kept its length.
        EXPECT_EQ(combo->count(), static_cast<int>(kItems[i].size())) << name << ": typed text became an item";
    }
    // None of the actions asks for a result, so the four result labels must still be empty after
    // every case.
    for (int i = 1; i <= 4; ++i) {
        const QString name = QStringLiteral("StaticText%1").arg(i);
        auto* result = form->findChild<QLabel*>(name);
        ASSERT_NE(result, nullptr) << name.toStdString();
        EXPECT_TRUE(result->text().isEmpty()) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, RulesKeepTexts, ::testing::ValuesIn(TextsCases()),
                         [](const ::testing::TestParamInfo<TextsCase>& info) { return info.param.name; });

}  // namespace
