// The API cross-check on the calculation sheet: its section after the derivation and, on a
// shortfall, its warning among the notes.
#include <QString>
#include <algorithm>

#include "calc/CrossCheckText.h"
#include "cases/HeadlessForm.h"
#include "sheet/Sheet.h"

namespace sheet {

namespace {

QString Utf8(const std::string& s) { return QString::fromStdString(s); }

const QString kWarningStart = QStringLiteral("对照 API 520/521");

}  // namespace

calc::CrossCheckResult CrossCheckOfCase(const cases::Case& c)
{
    cases::HeadlessCalculator calculator;
    const cases::CaseResult result = calculator.Calculate(c);
    if (result.crossChecked)
        return result.crossCheck;
    calc::CrossCheckResult stopped;
    stopped.reason = "计算未完成";
    return stopped;
}

void SetCrossCheck(Sheet& sheet, const calc::CrossCheckResult& r, bool drainageCredit)
{
    const QString heading = QString::fromUtf8(kCrossCheckHeading);
    sheet.sections.erase(std::remove_if(sheet.sections.begin(), sheet.sections.end(),
                                        [&](const Section& s) { return s.heading == heading; }),
                         sheet.sections.end());
    sheet.notes.erase(std::remove_if(sheet.notes.begin(), sheet.notes.end(),
                                     [](const QString& n) { return n.startsWith(kWarningStart); }),
                      sheet.notes.end());

    // Compact, so that an ordinary sheet stays on one page: the steps a checker needs, each with
    // its formula; the comparison dialog shows every intermediate value.
    Section& section = sheet.AddSection(heading, {QStringLiteral("项目"), QStringLiteral("公式"), QStringLiteral("结果")});
    section.widths = {20, 56, 24};
    const std::vector<calc::CrossStep> steps = calc::CrossCheckSteps(r);
    auto step = [&steps](const char* name) -> const calc::CrossStep* {
        for (const calc::CrossStep& s : steps)
            if (s.name == name)
                return &s;
        return nullptr;
    };
    const calc::CrossStep* f = step("环境系数 F");
    const calc::CrossStep* w = step("泄放量 W_api");
    const calc::CrossStep* p1 = step("泄放压力 P1");
    const calc::CrossStep* area = step("所需有效面积 A_api");
    const calc::CrossStep* orifice = step("API 526 孔口");
    if (f != nullptr && w != nullptr)
        section.rows.push_back({QStringLiteral("泄放量 W_api"),
                                QStringLiteral("3.6·C1·F·Ar^0.82/q，C1 = %1，F = %2").arg(r.c1).arg(Utf8(f->value)),
                                Utf8(w->value)});
    if (p1 != nullptr)
        section.rows.push_back({QStringLiteral("泄放压力 P1"), Utf8(p1->formula), Utf8(p1->value)});
    if (area != nullptr) {
        QString formula = Utf8(area->formula);
        if (r.regime != calc::GasRegime::NotGas)
            formula = (r.regime == calc::GasRegime::Critical ? QStringLiteral("临界流动：") : QStringLiteral("亚临界流动：")) + formula;
        section.rows.push_back({QStringLiteral("所需有效面积 A_api"), formula, Utf8(area->value)});
    }
    if (orifice != nullptr)
        section.rows.push_back({QStringLiteral("API 526 孔口"), QStringLiteral("有效面积 ≥ A_api 的最小孔口"), Utf8(orifice->value)});
    if (r.ratioKnown)
        section.rows.push_back({QStringLiteral("面积之比 A/A_api"),
                                r.rateRatio > 0 ? QStringLiteral("W/W_api = %1，面积公式之比 = %2")
                                                      .arg(Utf8(calc::CrossRatio(r.rateRatio, true)),
                                                           Utf8(calc::CrossRatio(r.formulaRatio, true)))
                                                : QString(),
                                Utf8(calc::CrossRatio(r.ratio, true))});
    QString notes;
    if (const std::string limitation = calc::CrossCheckLimitation(r); !limitation.empty())
        notes = Utf8(limitation);
    else if (!r.shortfall)
        notes = QStringLiteral("本程序的喷嘴面积不小于 API 所需有效面积的 90%，不偏小。");
    notes += QStringLiteral("假设：");
    for (const std::string& assumption : calc::CrossCheckAssumptions(drainageCredit))
        notes += Utf8(assumption);
    section.notes << notes;

    // In 注意 one line; the causes go with the section.
    if (r.shortfall) {
        QString causes;
        for (const calc::CrossCause cause : r.causes)
            causes += (causes.isEmpty() ? QStringLiteral("已知原因：") : QStringLiteral("；")) + Utf8(calc::CrossCauseText(cause));
        if (!causes.isEmpty())
            section.notes.prepend(causes + QStringLiteral("。"));
        sheet.notes << Utf8(calc::CrossCheckWarning(r)) +
                           QStringLiteral("（A/A_api = %1），见“对照计算”。").arg(Utf8(calc::CrossRatio(r.ratio, true)));
    }
}

}  // namespace sheet
