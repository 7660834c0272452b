// The pressure basis on the calculation sheet: what the valve is set at (the nameplate's gauge
// set pressure), what the vessel allows (the design pressure, taken as its MAWP), and at which
// pressure each method sizes the valve, with the accumulation that pressure means.
#include <QString>
#include <algorithm>

#include "calc/CrossCheck.h"
#include "calc/Derivation.h"
#include "cases/Case.h"
#include "runtime/NumberText.h"
#include "sheet/Sheet.h"

namespace sheet {

namespace {

constexpr double kAtmosphereAllowance = 0.1;  // [MPa] this method's step from gauge to Pz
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
    if (found == sheet.sections.end()) {
        // After the results: the set pressure is what goes onto the valve's datasheet.
        const auto results = std::find_if(sheet.sections.begin(), sheet.sections.end(), [](const Section& s) {
            return s.heading == QString::fromUtf8(kResultsHeading);
        });
        found = sheet.sections.insert(results == sheet.sections.end() ? results : results + 1, Section{});
    }
    Section& s = *found;
    s = Section{};
    s.heading = heading;
    s.header = {QStringLiteral("项目"), QStringLiteral("公式及代入"), QStringLiteral("结果"), QStringLiteral("超压")};
    s.widths = {25, 45, 14, 16};
    sheet.notes.erase(std::remove_if(sheet.notes.begin(), sheet.notes.end(),
                                     [](const QString& n) {
                                         return n.startsWith(QString::fromUtf8(kSetAboveDesignNote)) ||
                                                n.startsWith(QString::fromUtf8(kReliefAboveFireLimitNote));
                                     }),
                      sheet.notes.end());

    const calc::MethodPressures& p = sheet.pressures;
    const std::optional<double> design = cases::DesignPressureValue(designPressure);
    const std::optional<double> pset =
        p.pz ? std::optional<double>(*p.pz - kAtmosphereAllowance) : std::nullopt;

    s.rows.push_back({QStringLiteral("整定压力 Pset（铭牌，表压）"),
                      p.pz ? QStringLiteral("Pset = Pz − 0.1 = %1 − 0.1").arg(N(*p.pz)) : QStringLiteral("Pset = Pz − 0.1"),
                      pset ? Mpa(*pset) : kUnknown, QString()});
    s.rows.push_back({QStringLiteral("设计压力（MAWP，表压）"), design ? QStringLiteral("算例给出") : QString(),
                      design ? Mpa(*design) : QStringLiteral("未给出"), QString()});

    const QString symbol = p.steam ? QStringLiteral("Ps") : QStringLiteral("Pd");
    const QString factor = p.steam ? QStringLiteral("1.03") : QStringLiteral("1.1");  // Ps or Pd over Pz
    QString accumulation = kUnknown;
    if (p.relief && pset && *pset > 0)
        accumulation = Percent((*p.relief - kAtmosphereAllowance - *pset) / *pset);
    s.rows.push_back({QStringLiteral("本方法泄放压力 %1（绝压）").arg(symbol),
                      QStringLiteral("%1 = %2·Pz + 0.1").arg(symbol, factor) +
                          (p.pz ? QStringLiteral(" = %1 × %2 + 0.1").arg(factor, N(*p.pz)) : QString()),
                      p.relief ? Mpa(*p.relief) : kUnknown, accumulation});

    calc::CrossCheckInput in;
    in.pz = p.pz.value_or(0.0);
    in.mawp = design.value_or(0.0);
    const QString basis = design ? QStringLiteral("MAWP") : QStringLiteral("Pset");
    s.rows.push_back({QStringLiteral("API 对照泄放压力 P1（绝压）"),
                      QStringLiteral("P1 = 1.21·%1 + 0.101325").arg(basis) +
                          (p.pz ? QStringLiteral(" = 1.21 × %1 + 0.101325").arg(N(calc::FireMawp(in))) : QString()),
                      p.pz ? Mpa(calc::FireRelievingPressure(in)) : kUnknown,
                      QStringLiteral("21 %（相对 %1）").arg(basis)});
    s.notes << QStringLiteral("超压：本方法 (%1 − 0.1 − Pset)/Pset，整定压力越低越大；API 火灾工况 21 %，相对 MAWP%2。")
                   .arg(symbol, design ? QString() : QStringLiteral("（未给出设计压力时取 Pset）"));

    if (!design || !pset)
        return;
    if (*pset > *design + kSamePressure)
        sheet.notes << QString::fromUtf8(kSetAboveDesignNote) +
                           QStringLiteral("：Pset = %1（表压）> 设计压力 %2；整定压力不得高于设计压力（MAWP），"
                                          "请核对 Pw 和设计压力。")
                               .arg(Mpa(*pset), Mpa(*design));
    if (p.relief && *p.relief - kAtmosphereAllowance > calc::kApiFireAccumulation * *design + kSamePressure)
        sheet.notes << QString::fromUtf8(kReliefAboveFireLimitNote) +
                           QStringLiteral("：%1 − 0.1 = %2（表压）> 1.21 × 设计压力 = %3，超出火灾工况允许的 21 % 超压，"
                                          "面积按过高的压力算出，偏小。")
                               .arg(symbol, Mpa(*p.relief - kAtmosphereAllowance), Mpa(calc::kApiFireAccumulation * *design));
}

}  // namespace sheet
