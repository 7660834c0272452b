// The input-state rules: each edit flags itself red while empty; each selection opens the
// fields its formulas need and greys out the others, as the rows of calc/InputRules.h say.
// Advice only: the calculation reads every field whatever its state. Every control is reached
// through the global Frm1, and every test of a selection asks the combo box for its index again.
#include <QComboBox>
#include <QLineEdit>

#include "calc/InputRules.h"
#include "form/Form1.h"
#include "form/FormColors.h"
#include "form/TShape.h"

namespace {

using calc::rules::Op;

// Open: enable, then the window background. Grey out: disable, then the button face.
void Open(QWidget* input)
{
    input->setEnabled(true);
    formcolors::SetBackground(input, formcolors::WindowBackground());
}

void GreyOut(QWidget* input)
{
    input->setEnabled(false);
    formcolors::SetBackground(input, formcolors::ButtonFace());
}

void Apply(Op op, QWidget* control)
{
    switch (op) {
    case Op::Open: Open(control); break;
    case Op::GreyOut: GreyOut(control); break;
    case Op::BlueText: formcolors::SetFontColor(control, formcolors::Blue()); break;
    case Op::GrayText: formcolors::SetFontColor(control, formcolors::Gray()); break;
    case Op::MarkRed: qobject_cast<TShape*>(control)->setPenColor(formcolors::Red()); break;
    case Op::Clear: qobject_cast<TShape*>(control)->setPenColor(formcolors::ButtonFace()); break;
    case Op::Uses: break;
    }
}

}  // namespace

// An input or frame of the form by its name, through Frm1.
QWidget* TFrm1::Control(std::string_view name)
{
    return Frm1->clientArea_->findChild<QWidget*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

void TFrm1::ApplyRule(Op op, QWidget* control) { Apply(op, control); }

// Red while the text is exactly empty; a text of blanks counts as filled in.
void TFrm1::FlagIfEmpty(std::string_view edit)
{
    const bool empty = qobject_cast<QLineEdit*>(Control(edit))->text().isEmpty();
    Apply(calc::rules::EditFrameOp(empty), Control(calc::rules::FrameOf(edit)));
}

// The rows of the selection's handler, each asking the combo boxes for their indices again.
void TFrm1::RunSelectionRules(std::string_view combo)
{
    calc::rules::RunHandler(
        combo, [](std::string_view name) { return Frm1->ItemIndex(name); },
        [](Op op, std::string_view control) { Apply(op, Control(control)); });
}

void TFrm1::Edit1Change(QObject*) { FlagIfEmpty("Edit1"); }
void TFrm1::Edit2Change(QObject*) { FlagIfEmpty("Edit2"); }
void TFrm1::Edit3Change(QObject*) { FlagIfEmpty("Edit3"); }
void TFrm1::Edit4Change(QObject*) { FlagIfEmpty("Edit4"); }
void TFrm1::Edit5Change(QObject*) { FlagIfEmpty("Edit5"); }
void TFrm1::Edit6Change(QObject*) { FlagIfEmpty("Edit6"); }
void TFrm1::Edit7Change(QObject*) { FlagIfEmpty("Edit7"); }
void TFrm1::Edit8Change(QObject*) { FlagIfEmpty("Edit8"); }
void TFrm1::Edit9Change(QObject*) { FlagIfEmpty("Edit9"); }
void TFrm1::Edit10Change(QObject*) { FlagIfEmpty("Edit10"); }
void TFrm1::Edit11Change(QObject*) { FlagIfEmpty("Edit11"); }
void TFrm1::Edit12Change(QObject*) { FlagIfEmpty("Edit12"); }
void TFrm1::Edit13Change(QObject*) { FlagIfEmpty("Edit13"); }
void TFrm1::Edit14Change(QObject*) { FlagIfEmpty("Edit14"); }
void TFrm1::Edit15Change(QObject*) { FlagIfEmpty("Edit15"); }
void TFrm1::Edit16Change(QObject*) { FlagIfEmpty("Edit16"); }
void TFrm1::Edit17Change(QObject*) { FlagIfEmpty("Edit17"); }

// Insulation: not insulated (1) greys out t, λ, δ and opens the correction factor, flagging
// it while none is chosen; insulated (0) does the reverse. No item chosen changes nothing.
void TFrm1::ComboBoxEx1Change(QObject*) { RunSelectionRules("ComboBoxEx1"); }

// Vessel type: only the vertical vessel (2) needs the liquid level h.
void TFrm1::ComboBoxEx2Change(QObject*) { RunSelectionRules("ComboBoxEx2"); }

// Correction factor of a vessel without insulation: intact insulation (3) computes
// F = 4.2e-6·λ·(904.4 − t)/δ and so needs t, λ and δ; every other factor needs none of them.
void TFrm1::ComboBoxEx3Change(QObject*) { RunSelectionRules("ComboBoxEx3"); }

// Opening type: the conical seat needs φ and hv, the flat seat hv, full lift neither.
void TFrm1::ComboBoxEx4Change(QObject*) { RunSelectionRules("ComboBoxEx4"); }

// Medium: steam uses neither Po nor ρ; a gas uses Po; a liquid Po and ρ. Choosing a gas leaves
// ρ as it was.
void TFrm1::ComboBoxEx5Change(QObject*) { RunSelectionRules("ComboBoxEx5"); }
