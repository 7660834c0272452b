// The pressure basis on the calculation sheet: what the valve is set at (the nameplate's gauge
// set pressure), what the vessel allows (the design pressure, taken as its MAWP), and at which
// pressure each method sizes the valve, with the accumulation that pressure means.
#include <algorithm>

#include "calc/Constants.h"
#include "calc/CrossCheck.h"
#include "calc/Derivation.h"
#include "cases/Case.h"
#include "runtime/NumberText.h"
#include "sheet/doc/Document.h"
#include "sheet/doc/Parts.h"

namespace sheet::doc {

namespace {

using calc::method::kAtmosphereAllowance;  // [MPa] this method's step from gauge to Pz
constexpr double kPercent = 100.0;
// Pressures compared as a checker reads them: a difference below this is none [MPa].
constexpr double kSamePressure = 1e-9;

std::string N(double value) { return calc::DerivationNumber(value); }
std::string Mpa(double value) { return N(value) + " MPa"; }
std::string Percent(double fraction) { return rt::FormatFloat("0.0", fraction * kPercent) + " %"; }

const std::string kUnknown = "—";

}  // namespace

void SetPressureBasis(Document& doc, const std::string& designPressure)
{
    auto found = std::find_if(doc.sections.begin(), doc.sections.end(),
                              [](const Section& s) { return s.heading == kPressureHeading; });
    if (found == doc.sections.end())  // after the basis, before the cross-check that uses its P1
        found = doc.sections.insert(doc.sections.end(), Section{});
    Section& s = *found;
    s = Section{};
    s.heading = kPressureHeading;
    const calc::MethodPressures& p = doc.pressures;
    const std::optional<double> design = cases::DesignPressureValue(designPressure);
    const std::optional<double> pset = p.pz ? std::optional<double>(*p.pz - kAtmosphereAllowance) : std::nullopt;
    const std::string symbol = p.steam ? "Ps" : "Pd";
    const std::string factor = p.steam ? "1.03" : "1.1";  // Ps or Pd over Pz
    const std::string basis = design ? "MAWP" : "Pset";
    RemoveNotes(doc, {kSetAboveDesignNote, kReliefAboveFireLimitNote});

    // One row: what the valve is set at, what the vessel allows, and where each method sizes it.
    // Pz, which the formulas take, beside the nameplate's gauge Pset, 0.1 MPa below it.
    s.header = {"计算用整定压力 Pz（绝压）", "铭牌整定压力 Pset（表压）", "设计压力（MAWP，表压）",
                "本方法泄放压力 " + symbol + "（绝压）", "API 对照泄放压力 P1（绝压）"};
    s.widths = {17, 17, 18, 24, 24};
    std::string accumulation = kUnknown;
    if (p.relief && pset && *pset > 0)
        accumulation = Percent((*p.relief - kAtmosphereAllowance - *pset) / *pset);
    calc::CrossCheckInput in;
    in.pz = p.pz.value_or(0.0);
    in.mawp = design.value_or(0.0);
    s.rows.push_back({p.pz ? Mpa(*p.pz) : kUnknown, pset ? Mpa(*pset) : kUnknown, design ? Mpa(*design) : std::string("未给出"),
                      p.relief ? Mpa(*p.relief) + "，超压 " + accumulation : kUnknown,
                      p.pz ? Mpa(calc::FireRelievingPressure(in)) + "，超压 21 %" : kUnknown});
    if (p.pz) {
        const std::string pz = N(*p.pz);
        s.notes.push_back("Pset = Pz − 0.1 = " + pz + " − 0.1；" + symbol + " = " + factor + "·Pz + 0.1 = " + factor + " × " + pz +
                          " + 0.1，超压 (" + symbol + " − 0.1 − Pset)/Pset；P1 = 1.21·" + basis +
                          " + 0.101325 = 1.21 × " + N(calc::FireMawp(in)) + " + 0.101325，超压相对 " + basis +
                          (design ? "" : "（未给出设计压力时取 Pset）") + "。");
    }

    if (!design || !pset)
        return;
    const double set = *pset;
    const double mawp = *design;
    if (set > mawp + kSamePressure)
        doc.notes.push_back(std::string(kSetAboveDesignNote) + "：Pset = " + Mpa(set) + "（表压）> 设计压力 " + Mpa(mawp) +
                            "；整定压力不得高于设计压力（MAWP），请核对 Pw 和设计压力。");
    if (p.relief && *p.relief - kAtmosphereAllowance > calc::api::kFireAccumulation * mawp + kSamePressure)
        doc.notes.push_back(std::string(kReliefAboveFireLimitNote) + "：" + symbol + " − 0.1 = " +
                            Mpa(*p.relief - kAtmosphereAllowance) + "（表压）> 1.21 × 设计压力 = " +
                            Mpa(calc::api::kFireAccumulation * mawp) +
                            "，超出火灾工况允许的 21 % 超压，面积按过高的压力算出，偏小。");
}

}  // namespace sheet::doc
