// The calculation sheet (计算书) of the last calculation that completed: the case's project, tag
// and note, the basis, the case, the inputs it read as typed, its intermediate values, the four
// results, the traps that apply to it and rows for the signatures, built once as an HTML
// document that is copied (plain text and HTML) or printed.
#pragma once

#include <QDateTime>
#include <QString>
#include <utility>
#include <vector>

#include "calc/SheetValues.h"

class QMimeData;
class QPagedPaintDevice;
class QTextDocument;

namespace form {

struct CalculationSheet {
    using Row = std::pair<QString, QString>;  // caption, text

    // The case's identification (项目名称, 位号, 备注), shown at the head when not empty.
    QString project;
    QString tag;
    QString note;

    QDateTime when;
    std::vector<Row> selections;  // what each combo box chose, or "未选择"
    std::vector<Row> inputs;      // label caption (with its unit), text as typed
    std::vector<calc::SheetValue> intermediates;
    std::vector<Row> results;     // label caption (with its unit), text of the result field
    std::vector<QString> notes;   // the "注意" section: traps that apply to this case

    // Rows separated by newlines, cells by tabs: pastes into a spreadsheet.
    QString PlainText() const;
    // The same content as tables.
    QString Html() const;
    // The document printed or exported, in a CJK font so no caption loses a glyph.
    void Print(QPagedPaintDevice* device) const;
    // text/plain and text/html, for the clipboard.
    QMimeData* MimeData() const;
};

// The one line naming the method and its deviations from common practice.
QString SheetBasis();

// Text of an intermediate value: six decimals, "—" when it could not be worked out.
QString SheetValueText(const calc::SheetValue& value);

}  // namespace form
