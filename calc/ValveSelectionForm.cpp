// Gathering the valve selection's inputs from the form after a completed calculation.
#include "calc/ValveSelectionForm.h"

#include "calc/Constants.h"
#include "calc/FormAccess.h"
#include "calc/Saftvalve.h"
#include "calc/SelectionIndex.h"
#include "calc/SheetValues.h"
#include "runtime/Errors.h"
#include "runtime/MathLib.h"

namespace calc {

namespace {

using method::kSquareRoot;  // s = (Z·T/M)^0.5 as the calculation takes it

// An index that matches none of the three cases becomes None. SelectValve then treats the valve as
// neither low-lift nor full-lift and works out no lift limits.
OpeningType OpeningOf(int index)
{
    namespace sel = selection;
    switch (index) {
    case sel::kFullLift: return OpeningType::FullLift;
    case sel::kFlatSeat: return OpeningType::LowLiftFlat;
    case sel::kConicalSeat: return OpeningType::LowLiftConical;
    default: return OpeningType::None;
    }
}

}  // namespace

ValveSelectionInput ValveSelectionInputOfForm(const CalculationValues& values)
{
    using detail::Index;
    using detail::Number;
    namespace sel = selection;
    ValveSelectionInput in;
    in.w = values.w;
    in.d = values.d;
    const int medium = Index("ComboBoxEx5");
    in.opening = OpeningOf(Index("ComboBoxEx4"));
    // Returning here leaves the method product unknown but keeps W, d and the opening type, so
    // SelectValve can still suggest an orifice from the API product. pz stays 0, which makes Pset
    // −0.1 MPa and switches off the back-pressure check.
    if (medium < sel::kGas || medium > sel::kLiquid) {
        in.method.reason = "未选择介质类型";
        return in;
    }
    MethodCapacityInput m;
    m.medium = medium == sel::kSteam ? CrossMedium::Steam : medium == sel::kLiquid ? CrossMedium::Liquid : CrossMedium::Gas;
    m.w = values.w;
    in.steam = m.medium == CrossMedium::Steam;

    const QuietReading quiet(*Frm1);  // the same form; the math library reports nothing
    try {
        // The same readers and operations the calculation used, on fields it has just read.
        Aear0 a;
        in.pz = a.SetPressure(a);
        if (in.opening == OpeningType::LowLiftFlat || in.opening == OpeningType::LowLiftConical)
            in.hv = Number("Edit16");
        // An empty field and a typed 0 differ: only typed text enables the back-pressure check,
        // and a typed 0 is then clamped to a gauge back pressure of 0.
        in.poTyped = !in.steam && !Frm1->EditText("Edit8").empty();
        in.po = in.poTyped ? a.OutletPressure() : 0.0;
        switch (m.medium) {
        case CrossMedium::Gas:
            m.s = rt::QuietPow(a.Compressibility() * a.InletTemperature() / a.MolecularWeight(), kSquareRoot);
            m.pd = a.DischargePressure(a);
            m.c = a.CriticalCoefficient(a);
            m.subcritical = a.BackPressureRatio(a) > a.CriticalPressureRatio(a);
            in.relief = m.pd;
            // Ksub is read only below the critical flow; otherwise it stays 0, which
            // MethodCapacityOf accepts because it tests Ksub only when subcritical is set.
            if (m.subcritical)
                m.ksub = a.SubcriticalFactor(a);
            break;
        case CrossMedium::Steam:
            m.ps = a.SteamReliefPressure(a);
            break;
        case CrossMedium::Liquid:
            m.pd = a.DischargePressure(a);
            in.relief = m.pd;
            m.po = a.OutletPressure();
            m.rho = Number("Edit17");
            break;
        }
    } catch (const rt::Exception&) {
        // Values already stored in `in`, such as pz, survive a failed read, while the half-filled
        // `m` is dropped.
        in.method.reason = "输入无法读取";
        return in;
    }
    in.method = MethodCapacityOf(m);
    return in;
}

// `in` is taken by value, so the caller can reuse one set of form inputs for several valves.
ValveSelectionResult ValveSelectionOf(ValveSelectionInput in, const CrossCheckResult& cross, const ValveChoice& valve)
{
    in.design = cross.input.mawp;
    in.apiKnown = cross.applicable;
    // Multiplying the API area by its own Kd gives a product that a valve's area × coefficient can
    // be compared with directly.
    in.pApi = cross.areaApi * cross.kd;
    in.wApi = cross.wApi;
    in.valve = valve;
    return SelectValve(in);
}

}  // namespace calc
