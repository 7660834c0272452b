// The calculate command's sequence of results.
#include "calc/Calculation.h"

#include "calc/FormBinding.h"
#include "calc/Saftvalve.h"
#include "runtime/NumberText.h"

namespace calc {

namespace {

constexpr const char* kResultFormat = "0.0000";

void Show(const char* field, double value) { Frm1->SetResultText(field, rt::FormatFloat(kResultFormat, value)); }

}  // namespace

void RunCalculation()
{
    Saftvalve saftvalve;
    if (Frm1->ItemIndex("ComboBoxEx1") == 0)
        Show("StaticText1", saftvalve.ReliefRateInsulated(saftvalve));
    if (Frm1->ItemIndex("ComboBoxEx1") == 1)
        Show("StaticText1", saftvalve.ReliefRateBare(saftvalve));
    Show("StaticText2", saftvalve.WettedArea(saftvalve));

    Aear0 aear0;
    Show("StaticText3", aear0.NozzleArea(aear0));
    Show("StaticText4", aear0.ThroatDiameter(aear0));
}

}  // namespace calc
