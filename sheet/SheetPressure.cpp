// The pressure basis on the calculation sheet: what the valve is set at (the nameplate's gauge
// set pressure), what the vessel allows (the design pressure, taken as its MAWP), and at which
// pressure each method sizes the valve, with the accumulation that pressure means.
#include <QString>
#include <algorithm>

#include "calc/Constants.h"
#include "calc/CrossCheck.h"
#include "calc/Derivation.h"
#include "cases/Case.h"
#include "runtime/NumberText.h"
#include "sheet/Sheet.h"

namespace sheet {

namespace {

using calc::method::kAtmosphereAllowance;  // [MPa] this method's step from gauge to Pz
constexpr double kPercent = 100.0;
// Pressures compared as a checker reads them: a difference below this is none [MPa].
constexpr double kSamePressure = 1e-9;

QString N(double value) { return QString::fromStdString(calc::DerivationNumber(value)); }
QString Mpa(double value) { return N(value) + QStringLiteral(" MPa"); }
QString Percent(double fraction) { return QString::fromStdString(rt::FormatFloat("0.0", fraction * kPercent)) + QStringLiteral(" %"); }

const QString kUnknown = QStringLiteral("—");

}  // namespace

void SetPressureBasis(Sheet& sheet, const std::string& designPressure)
{
    const QString heading = QString::fromUtf8(kPressureHeading);
    auto found = std::find_if(sheet.sections.begin(), sheet.sections.end(),
                              [&](const Section& s) { return s.heading == heading; });
    if (found == sheet.sections.end())  // after the basis, before the cross-check that uses its P1
        found = sheet.sections.insert(sheet.sections.end(), Section{});
    Section& s = *found;
    s = Section{};
    s.heading = heading;
    const calc::MethodPressures& p = sheet.pressures;
    const std::optional<double> design = cases::DesignPressureValue(designPressure);
    const std::optional<double> pset =
        p.pz ? std::optional<double>(*p.pz - kAtmosphereAllowance) : std::nullopt;
    const QString symbol = p.steam ? QStringLiteral("Ps") : QStringLiteral("Pd");
    const QString factor = p.steam ? QStringLiteral("1.03") : QStringLiteral("1.1");  // Ps or Pd over Pz
    const QString basis = design ? QStringLiteral("MAWP") : QStringLiteral("Pset");
    sheet.notes.erase(std::remove_if(sheet.notes.begin(), sheet.notes.end(),
                                     [](const QString& n) {
                                         return n.startsWith(QString::fromUtf8(kSetAboveDesignNote)) ||
                                                n.startsWith(QString::fromUtf8(kReliefAboveFireLimitNote));
                                     }),
                      sheet.notes.end());

    // One row: what the valve is set at, what the vessel allows, and where each method sizes it.
    // Pz, which the formulas take, beside the nameplate's gauge Pset, 0.1 MPa below it.
    s.header = {QStringLiteral("计算用整定压力 Pz（绝压）"), QStringLiteral("铭牌整定压力 Pset（表压）"),
                QStringLiteral("设计压力（MAWP，表压）"), QStringLiteral("本方法泄放压力 %1（绝压）").arg(symbol),
                QStringLiteral("API 对照泄放压力 P1（绝压）")};
    s.widths = {17, 17, 18, 24, 24};
    QString accumulation = kUnknown;
    if (p.relief && pset && *pset > 0)
        accumulation = Percent((*p.relief - kAtmosphereAllowance - *pset) / *pset);
    calc::CrossCheckInput in;
    in.pz = p.pz.value_or(0.0);
    in.mawp = design.value_or(0.0);
    s.rows.push_back({p.pz ? Mpa(*p.pz) : kUnknown, pset ? Mpa(*pset) : kUnknown, design ? Mpa(*design) : QStringLiteral("未给出"),
                      p.relief ? Mpa(*p.relief) + QStringLiteral("，超压 ") + accumulation : kUnknown,
                      p.pz ? Mpa(calc::FireRelievingPressure(in)) + QStringLiteral("，超压 21 %") : kUnknown});
    if (p.pz)
        s.notes << QStringLiteral("Pset = Pz − 0.1 = %1 − 0.1；%2 = %3·Pz + 0.1 = %3 × %1 + 0.1，超压 (%2 − 0.1 − Pset)/Pset；"
                                  "P1 = 1.21·%4 + 0.101325 = 1.21 × %5 + 0.101325，超压相对 %4%6。")
                       .arg(N(*p.pz), symbol, factor, basis, N(calc::FireMawp(in)),
                            design ? QString() : QStringLiteral("（未给出设计压力时取 Pset）"));

    if (!design || !pset)
        return;
    if (*pset > *design + kSamePressure)
        sheet.notes << QString::fromUtf8(kSetAboveDesignNote) +
                           QStringLiteral("：Pset = %1（表压）> 设计压力 %2；整定压力不得高于设计压力（MAWP），"
                                          "请核对 Pw 和设计压力。")
                               .arg(Mpa(*pset), Mpa(*design));
    if (p.relief && *p.relief - kAtmosphereAllowance > calc::api::kFireAccumulation * *design + kSamePressure)
        sheet.notes << QString::fromUtf8(kReliefAboveFireLimitNote) +
                           QStringLiteral("：%1 − 0.1 = %2（表压）> 1.21 × 设计压力 = %3，超出火灾工况允许的 21 % 超压，"
                                          "面积按过高的压力算出，偏小。")
                               .arg(symbol, Mpa(*p.relief - kAtmosphereAllowance), Mpa(calc::api::kFireAccumulation * *design));
}

}  // namespace sheet
