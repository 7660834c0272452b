// The calculate command's sequence of results.
#include "calc/Calculation.h"

#include "calc/FormBinding.h"
#include "calc/Saftvalve.h"
#include "runtime/NumberText.h"

namespace calc {

namespace {

constexpr const char* kResultFormat = "0.0000";

double Show(const char* field, double value)
{
    Frm1->SetResultText(field, rt::FormatFloat(kResultFormat, value));
    return value;
}

}  // namespace

CalculationValues RunCalculation()
{
    CalculationValues values;
    Saftvalve saftvalve;
    if (Frm1->ItemIndex("ComboBoxEx1") == 0) {
        values.w = Show("StaticText1", saftvalve.ReliefRateInsulated(saftvalve));
        values.wShown = true;
    }
    if (Frm1->ItemIndex("ComboBoxEx1") == 1) {
        values.w = Show("StaticText1", saftvalve.ReliefRateBare(saftvalve));
        values.wShown = true;
    }
    values.ar = Show("StaticText2", saftvalve.WettedArea(saftvalve));

    Aear0 aear0;
    values.a = Show("StaticText3", aear0.NozzleArea(aear0));
    values.d = Show("StaticText4", aear0.ThroatDiameter(aear0));
    return values;
}

}  // namespace calc
