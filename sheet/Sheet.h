// The calculation sheet (计算书) of one completed calculation in Qt's types, for what needs Qt:
// its pages (fonts, layout, painting), the plant-wide PDF of the batch and the clipboard. The
// content, its text and its HTML come from the sheet's document (sheet/doc, without Qt); this is
// that document in QString and QDateTime, converted both ways without loss.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <string>
#include <vector>

#include "sheet/doc/IdentityText.h"

#include "calc/CaseStatus.h"
#include "calc/CrossCheck.h"
#include "calc/SheetValues.h"
#include "calc/ValveSelection.h"
#include "cases/Case.h"
#include "cases/CaseReport.h"
#include "sheet/doc/Document.h"

class QByteArray;
class QMimeData;

namespace sheet {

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
    // text/plain and text/html, for the clipboard.
    QMimeData* MimeData() const;
};

// The sheet as bytes and back, every field of it: the plant's PDF keeps each row's sheet on disk
// between building it and painting it. Only this program's own bytes are read back.
QByteArray SheetBytes(const Sheet& sheet);
Sheet SheetFromBytes(const QByteArray& bytes);

// The signature block that ends every sheet and the cover of a plant's sheets: a row for each
// role (设计, 校核, 审核) with room for the name, the signature and the date.
Section SignatureSection();

// The status line under the title (doc::StatusLine).
QString StatusLine(const Sheet& sheet);
// The sheet's title, naming the valve: "安全阀计算书　位号 V-101" (the title alone without a tag).
QString TitleOf(const Sheet& sheet);
// An identity text (project, tag, note, document number, revision, valve model) as a sheet
// shows it: on one line, with what would hide or reorder it (U+202E, a control character) written as an escape.
QString IdentityText(const QString& text);
// The project, tag, document number and revision as a page's head shows them
// (doc::HeadIdentityTexts).
std::array<QString, 4> HeadIdentityTexts(const Sheet& sheet);
// `text` with its middle replaced by " … ", keeping as much of it as `fits` accepts (two thirds
// of what is kept from its beginning); `text` itself when it fits, "…" when nothing does.
// Counted in UTF-16 units, as doc::ElidedMiddle counts them.
template <typename Fits>
QString ElidedMiddle(const QString& text, Fits fits)
{
    if (fits(text))
        return text;
    return QString::fromStdString(doc::ShortenedMiddle(
        text.toStdU16String(), [&fits](const std::string& kept) { return fits(QString::fromStdString(kept)); }));
}
// "安全阀计算软件 1.0.0": the program and version that produced a sheet.
QString ProgramLine();


// The sheet of a case from its report (doc::DocumentOf). Nothing here calculates.
Sheet SheetOfResult(const cases::Case& c, const cases::CaseReport& result, const QDateTime& when);

// The document in Qt's types and back.
Sheet SheetOfDocument(const doc::Document& document);
doc::Document DocumentOfSheet(const Sheet& sheet);
doc::CalculationTime CalculationTimeOf(const QDateTime& when);
Section SectionOf(const doc::Section& section);

// The valve's data as the front of a sheet and the plant cover's row give them (doc::FrontOf).
struct FrontTexts {
    QString pset;
    QString pz;
    QString design;
    QString required;
    QString governing;
    QString suggested;
    QString suggestion;
    bool lowLift = false;
    QString valve;
    QString valveVerdict;
};
// `invalid`: the results cannot be used to choose a valve (nothing of the valve is checked).
FrontTexts FrontOf(const calc::ValveSelectionResult& r, const calc::CrossCheckResult& cross,
                   const cases::ValveTexts& valve, bool invalid);

}  // namespace sheet
