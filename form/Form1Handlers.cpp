// The input-state rules: each edit flags itself red while empty; each selection opens the
// fields its formulas need and greys out the others. Advice only: the calculation reads every
// field whatever its state. Every control is reached through the global Frm1, and every test
// of a selection asks the combo box for its index again.
#include <QComboBox>
#include <QLineEdit>

#include "form/Form1.h"
#include "form/FormColors.h"
#include "form/TShape.h"
#include "ui_Form1.h"

namespace {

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

void MarkRed(TShape* frame) { frame->setPenColor(formcolors::Red()); }
void Clear(TShape* frame) { frame->setPenColor(formcolors::ButtonFace()); }

// Red while the text is exactly empty; a text of blanks counts as filled in.
void FlagIfEmpty(const QLineEdit* edit, TShape* frame)
{
    if (edit->text().isEmpty())
        MarkRed(frame);
    else
        Clear(frame);
}

}  // namespace

void TFrm1::Edit1Change(QObject*) { FlagIfEmpty(Frm1->ui->Edit1, Frm1->ui->Shape1); }
void TFrm1::Edit2Change(QObject*) { FlagIfEmpty(Frm1->ui->Edit2, Frm1->ui->Shape2); }
void TFrm1::Edit3Change(QObject*) { FlagIfEmpty(Frm1->ui->Edit3, Frm1->ui->Shape3); }
void TFrm1::Edit4Change(QObject*) { FlagIfEmpty(Frm1->ui->Edit4, Frm1->ui->Shape4); }
void TFrm1::Edit5Change(QObject*) { FlagIfEmpty(Frm1->ui->Edit5, Frm1->ui->Shape5); }
void TFrm1::Edit6Change(QObject*) { FlagIfEmpty(Frm1->ui->Edit6, Frm1->ui->Shape7); }
void TFrm1::Edit7Change(QObject*) { FlagIfEmpty(Frm1->ui->Edit7, Frm1->ui->Shape6); }
void TFrm1::Edit8Change(QObject*) { FlagIfEmpty(Frm1->ui->Edit8, Frm1->ui->Shape16); }
void TFrm1::Edit9Change(QObject*) { FlagIfEmpty(Frm1->ui->Edit9, Frm1->ui->Shape9); }
void TFrm1::Edit10Change(QObject*) { FlagIfEmpty(Frm1->ui->Edit10, Frm1->ui->Shape8); }
void TFrm1::Edit11Change(QObject*) { FlagIfEmpty(Frm1->ui->Edit11, Frm1->ui->Shape10); }
void TFrm1::Edit12Change(QObject*) { FlagIfEmpty(Frm1->ui->Edit12, Frm1->ui->Shape11); }
void TFrm1::Edit13Change(QObject*) { FlagIfEmpty(Frm1->ui->Edit13, Frm1->ui->Shape13); }
void TFrm1::Edit14Change(QObject*) { FlagIfEmpty(Frm1->ui->Edit14, Frm1->ui->Shape12); }
void TFrm1::Edit15Change(QObject*) { FlagIfEmpty(Frm1->ui->Edit15, Frm1->ui->Shape14); }
void TFrm1::Edit16Change(QObject*) { FlagIfEmpty(Frm1->ui->Edit16, Frm1->ui->Shape15); }
void TFrm1::Edit17Change(QObject*) { FlagIfEmpty(Frm1->ui->Edit17, Frm1->ui->Shape17); }

// Insulation: not insulated (1) greys out t, λ, δ and opens the correction factor, flagging
// it while none is chosen; insulated (0) does the reverse. No item chosen changes nothing.
void TFrm1::ComboBoxEx1Change(QObject*)
{
    Ui::TFrm1& f = *Frm1->ui;
    if (f.ComboBoxEx1->currentIndex() == 1) {
        GreyOut(f.Edit1);
        GreyOut(f.Edit2);
        GreyOut(f.Edit3);
        Open(f.ComboBoxEx3);
        formcolors::SetFontColor(f.ComboBoxEx3, formcolors::Blue());
        Clear(f.Shape18);
        if (f.ComboBoxEx3->currentIndex() != 0 && f.ComboBoxEx3->currentIndex() != 1
            && f.ComboBoxEx3->currentIndex() != 2 && f.ComboBoxEx3->currentIndex() != 3)
            MarkRed(f.Shape20);
    }
    if (f.ComboBoxEx1->currentIndex() == 0) {
        Open(f.Edit1);
        Open(f.Edit2);
        Open(f.Edit3);
        GreyOut(f.ComboBoxEx3);
        formcolors::SetFontColor(f.ComboBoxEx3, formcolors::Gray());
        Clear(f.Shape18);
        Clear(f.Shape20);
    }
}

// Vessel type: only the vertical vessel (2) needs the liquid level h.
void TFrm1::ComboBoxEx2Change(QObject*)
{
    Ui::TFrm1& f = *Frm1->ui;
    if (f.ComboBoxEx2->currentIndex() == 2)
        Open(f.Edit7);
    if (f.ComboBoxEx2->currentIndex() != 2)
        GreyOut(f.Edit7);
    if (f.ComboBoxEx2->currentIndex() == 0 || f.ComboBoxEx2->currentIndex() == 1
        || f.ComboBoxEx2->currentIndex() == 2)
        Clear(f.Shape19);
}

// Correction factor of a vessel without insulation: intact insulation (3) computes
// F = 4.2e-6·λ·(904.4 − t)/δ and so needs t, λ and δ; every other factor needs none of them.
void TFrm1::ComboBoxEx3Change(QObject*)
{
    Ui::TFrm1& f = *Frm1->ui;
    if (f.ComboBoxEx1->currentIndex() == 1 && f.ComboBoxEx3->currentIndex() == 3) {
        Open(f.Edit1);
        Open(f.Edit2);
        Open(f.Edit3);
    }
    if (f.ComboBoxEx1->currentIndex() == 1 && f.ComboBoxEx3->currentIndex() != 3) {
        GreyOut(f.Edit1);
        GreyOut(f.Edit2);
        GreyOut(f.Edit3);
    }
    if (f.ComboBoxEx3->currentIndex() == 0 || f.ComboBoxEx3->currentIndex() == 1
        || f.ComboBoxEx3->currentIndex() == 2 || f.ComboBoxEx3->currentIndex() == 3)
        Clear(f.Shape20);
}

// Opening type: the conical seat needs φ and hv, the flat seat hv, full lift neither.
void TFrm1::ComboBoxEx4Change(QObject*)
{
    Ui::TFrm1& f = *Frm1->ui;
    if (f.ComboBoxEx4->currentIndex() == 2) {
        Open(f.Edit15);
        Open(f.Edit16);
        Clear(f.Shape21);
    }
    if (f.ComboBoxEx4->currentIndex() == 0) {
        GreyOut(f.Edit15);
        GreyOut(f.Edit16);
        Clear(f.Shape21);
    }
    if (f.ComboBoxEx4->currentIndex() == 1) {
        GreyOut(f.Edit15);
        Open(f.Edit16);
        Clear(f.Shape21);
    }
}

// Medium: steam uses neither Po nor ρ; a gas uses Po; a liquid Po and ρ. Choosing a gas leaves
// ρ as it was.
void TFrm1::ComboBoxEx5Change(QObject*)
{
    Ui::TFrm1& f = *Frm1->ui;
    if (f.ComboBoxEx5->currentIndex() == 1) {
        GreyOut(f.Edit8);
        GreyOut(f.Edit17);
        Clear(f.Shape22);
    }
    if (f.ComboBoxEx5->currentIndex() == 0) {
        Open(f.Edit8);
        Clear(f.Shape22);
    }
    if (f.ComboBoxEx5->currentIndex() == 2) {
        Open(f.Edit17);
        Open(f.Edit8);
        Clear(f.Shape22);
    }
}
