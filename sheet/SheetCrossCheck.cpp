// The API cross-check on the calculation sheet: its section after the derivation and, when the
// capacity is short or marginal, its line among the notes.
#include <QString>
#include <algorithm>

#include "calc/CrossCheckText.h"
#include "sheet/Sheet.h"

namespace sheet {

namespace {

QString Utf8(const std::string& s) { return QString::fromStdString(s); }

const QString kWarningStart = QStringLiteral("对照 API");

// Under the steps: the verdict in full, then the assumptions (on the chosen valve when given).
QString CrossCheckNotes(const calc::CrossCheckResult& r, bool drainageCredit, const calc::ValveSelectionResult* selection)
{
    QString notes = Utf8(calc::CrossCheckVerdictDetail(r)) + QStringLiteral("假设：");
    const std::vector<std::string> assumptions = selection != nullptr
                                                     ? calc::CrossCheckAssumptions(r, drainageCredit, *selection)
                                                     : calc::CrossCheckAssumptions(r, drainageCredit);
    for (const std::string& assumption : assumptions)
        notes += Utf8(assumption);
    return notes;
}

}  // namespace

void SetCrossCheck(Sheet& sheet, const calc::CrossCheckResult& r, bool drainageCredit)
{
    const QString heading = QString::fromUtf8(kCrossCheckHeading);
    sheet.sections.erase(std::remove_if(sheet.sections.begin(), sheet.sections.end(),
                                        [&](const Section& s) { return s.heading == heading; }),
                         sheet.sections.end());
    sheet.notes.erase(std::remove_if(sheet.notes.begin(), sheet.notes.end(),
                                     [](const QString& n) { return n.startsWith(kWarningStart); }),
                      sheet.notes.end());

    // Every API step as the derivation shows its own: the formula with the values substituted,
    // and the result, so that a checker can redo W_api, A_api and R from what is printed.
    Section& section =
        sheet.AddSection(heading, {QStringLiteral("项目"), QStringLiteral("公式与代入"), QStringLiteral("结果")});
    section.widths = {22, 56, 22};
    for (const calc::CrossStep& step : calc::CrossCheckSteps(r)) {
        QString formula = Utf8(step.formula);
        if (!step.substituted.empty())
            formula += (formula.isEmpty() ? QString() : QStringLiteral(" = ")) + Utf8(step.substituted);
        section.rows.push_back({Utf8(step.name), formula, Utf8(step.value)});
    }
    section.notes << CrossCheckNotes(r, drainageCredit, nullptr);

    // In 注意 one line when the capacity is smaller than API's; the causes go with the section.
    if (r.verdict == calc::CrossVerdict::Shortfall || r.verdict == calc::CrossVerdict::Marginal)
        sheet.notes << Utf8(calc::CrossCheckCornerText(r)) +
                           QStringLiteral("（R = %1），见“对照计算”。").arg(Utf8(calc::CrossRatio(r.ratio, true)));
}

void SetCrossCheckAssumptions(Sheet& sheet, const calc::CrossCheckResult& r, const calc::ValveSelectionResult& selection)
{
    const QString heading = QString::fromUtf8(kCrossCheckHeading);
    for (Section& s : sheet.sections)
        if (s.heading == heading)
            s.notes = QStringList{CrossCheckNotes(r, r.input.drainageCredit, &selection)};
}

}  // namespace sheet
