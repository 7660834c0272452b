// Gathering the cross-check's inputs from the form after a completed calculation.
#include "calc/CrossCheckForm.h"

#include <utility>

#include "calc/FormAccess.h"
#include "calc/Saftvalve.h"
#include "runtime/Errors.h"
#include "runtime/MathLib.h"

namespace calc {

namespace {

constexpr int kInsulatedVessel = 0;
constexpr int kBareVessel = 1;
constexpr int kSteam = 1;
constexpr int kLiquid = 2;

CrossCheckResult NotApplicable(std::string reason)
{
    CrossCheckResult r;
    r.reason = std::move(reason);
    return r;
}

// While it lives the math library reports nothing: its boxes belong to the calculation.
class QuietMathLibrary {
public:
    QuietMathLibrary() : previous_(rt::SetMathErrorHook(nullptr)) {}
    ~QuietMathLibrary() { rt::SetMathErrorHook(std::move(previous_)); }
    QuietMathLibrary(const QuietMathLibrary&) = delete;
    QuietMathLibrary& operator=(const QuietMathLibrary&) = delete;

private:
    rt::MathErrorHook previous_;
};

}  // namespace

CrossCheckResult CrossCheckOfForm(const CalculationValues& values, bool drainageCredit)
{
    using detail::Index;
    using detail::Number;
    const int insulation = Index("ComboBoxEx1");
    const int wallFactor = Index("ComboBoxEx3");
    const int medium = Index("ComboBoxEx5");
    if (insulation != kInsulatedVessel && insulation != kBareVessel)
        return NotApplicable("未选择保温类型");
    if (insulation == kBareVessel && (wallFactor < 0 || wallFactor > 3))
        return NotApplicable("未选择容器外壁纠正系数");
    if (medium < 0 || medium > 2)
        return NotApplicable("未选择介质类型");

    const QuietMathLibrary quiet;
    CrossCheckInput in;
    in.medium = medium == kSteam ? CrossMedium::Steam : medium == kLiquid ? CrossMedium::Liquid : CrossMedium::Gas;
    static constexpr CrossExposure kBareExposures[] = {CrossExposure::AboveGround, CrossExposure::EarthCovered,
                                                       CrossExposure::WaterSpray, CrossExposure::IntactInsulation};
    in.exposure = insulation == kInsulatedVessel ? CrossExposure::InsulatedVessel : kBareExposures[wallFactor];
    in.drainageCredit = drainageCredit;
    in.w = values.w;
    in.ar = values.ar;
    in.area = values.a;
    try {
        // The same readers the calculation used, each on a field it has just read.
        Aear0 a;
        in.q = a.LatentHeat();
        if (in.exposure == CrossExposure::InsulatedVessel || in.exposure == CrossExposure::IntactInsulation) {
            in.t = a.DischargeTemp();
            in.lambda = a.InsulationConductivity();
            in.delta = a.InsulationThickness();
        }
        in.pz = a.SetPressure(a);
        in.po = a.OutletPressure();
        in.k = a.AdiabaticExponent();
        in.m = a.MolecularWeight();
        in.z = a.Compressibility();
        in.temperature = a.InletTemperature();
        in.reliefPressure = in.medium == CrossMedium::Steam ? a.SteamReliefPressure(a) : a.DischargePressure(a);
        if (in.medium == CrossMedium::Liquid)
            in.rho = Number("Edit17");
    } catch (const rt::Exception&) {
        return NotApplicable("输入无法读取");
    }
    return CrossCheck(in);
}

}  // namespace calc
