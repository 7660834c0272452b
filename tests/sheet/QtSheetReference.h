// The calculation sheet's content and its text and HTML as the Qt code wrote them before the
// document without Qt took them over, kept as the reference the document's writers must equal
// byte for byte. Test code only.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <string>
#include <vector>

#include "sheet/doc/Document.h"

namespace reference {

// A titled table: a header row of column titles, rows of cells (as many as the header), and
// notes printed under the table.
struct Section {
    QString heading;
    QStringList header;
    std::vector<QStringList> rows;
    QStringList notes;
    bool emphasised = false;  // bold, in a heavy frame (the results)
    int across = 1;           // rows placed side by side in the HTML and on paper
    QList<int> widths;        // share of the width of each column in per cent, or empty
};

struct Sheet {
    // The case's identification (项目名称, 位号, 备注, 文件编号, 版次); empty ones are left out of
    // the head.
    QString project;
    QString tag;
    QString note;
    QString docNo;
    QString revision;
    QDateTime when;  // time of calculation
    // The method's set and relieving pressures of the case, for the pressure basis.
    calc::MethodPressures pressures;

    // Why the results are not usable to choose a valve (the banner's reasons when any).
    QStringList invalid;
    // The case's one status (calc::CaseVerdictOf) and what decided it: the line under the title
    // and the last row of the front, the same as the plant cover's and the batch's status.
    calc::CaseVerdict verdict;

    std::vector<Section> sections;
    QStringList notes;  // "注意": traps and warnings that apply to this case

    // Adds a section after the others and returns it to be filled.
    Section& AddSection(const QString& heading, const QStringList& header);
    // The section with that heading, or nullptr.
    const Section* Find(const QString& heading) const;

    // Rows separated by newlines, cells by tabs: pastes into a spreadsheet.
    QString PlainText() const;
    // The same content as an HTML document. For pages whose heads already show the project, the
    // tag and the time of calculation, `paged` leaves those out of the document's own head.
    QString Html(bool paged = false) const;
};

// The valve's data as the front of a sheet and the plant cover's row give them, from one place.
struct FrontTexts {
    QString pset;         // the nameplate's set pressure Pset [MPa gauge], "1.18"; "—" when not known
    QString pz;           // the set pressure the formulas take, Pz = Pset + 0.1 [MPa abs], "1.28"; "—"
    QString design;       // the design pressure [MPa gauge] as the cross-check takes it; empty when not given
    QString required;     // max(P_m, P_api) [mm²], "59.9510"; empty when neither is known
    QString governing;    // "按本方法" / "按 API"; why neither is known
    QString suggested;    // "D", ">T", or for a low-lift valve "向制造厂选型"; empty when nothing is known
    QString suggestion;   // "D（有效面积 70.9676 mm²）", ">T（…）", "按所需面积向制造厂选型（A·K ≥ …，d = … mm）", "—"
    bool lowLift = false; // a low-lift valve: no API 526 letter, the required area instead
    QString valve;        // "A42Y-16C，DN50 × DN80，PN16，常规式，API 526 D" or the maker's A_r and K_r; "未选阀门"
    QString valveVerdict; // calc::VerdictText; "未校核（计算结果无效）"; empty when no valve is chosen
};
Sheet SheetOfResult(const cases::Case& c, const cases::CaseReport& result, const QDateTime& when);
QString IdentityText(const QString& text);
std::array<QString, 4> HeadIdentityTexts(const Sheet& sheet);
FrontTexts FrontOf(const calc::ValveSelectionResult& r, const calc::CrossCheckResult& cross,
                   const cases::ValveTexts& valve, bool invalid);
QString ElidedMiddleAt(const QString& text, qsizetype kept);
template <typename Fits>
QString ElidedMiddle(const QString& text, Fits fits)
{
    if (fits(text))
        return text;
    // The longest kept share that fits: a binary search over its length in UTF-16 units.
    qsizetype low = 0;
    qsizetype high = text.size() - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (fits(ElidedMiddleAt(text, mid)))
            low = mid;
        else
            high = mid - 1;
    }
    const QString shortest = ElidedMiddleAt(text, low);
    return low > 0 || fits(shortest) ? shortest : QStringLiteral("…");
}

}  // namespace reference
