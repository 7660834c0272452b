// Worked-example tables of the documents (docs/method.md, docs/user-guide.zh_CN.md) and their
// check against the real window: each row's selections chosen, inputs typed, "计  算" clicked,
// and the four result fields and the boxes compared with the row.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/BoxCatcher.h"
#include "tests/support/WindowFixture.h"

namespace testing_support {

inline const QString kNoEntry = QStringLiteral("–");  // a selection not made, a result not written

struct WorkedExample {
    QString name;
    QStringList selections;  // captions of ComboBoxEx1..5, or kNoEntry
    QString inputs;          // "symbol=text; symbol=text"
    QStringList results;     // W, Ar, A, d
    QString boxes;           // box texts separated by " / "
};

inline void PrintTo(const WorkedExample& row, std::ostream* os) { *os << row.name.toStdString(); }

// The whole text of a document, empty when it cannot be read.
inline QString ReadDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The cells of every table row below the heading `heading` (up to the next heading of level 2),
// trimmed, header and rule rows skipped.
inline std::vector<QStringList> TableRows(const QString& document, const QString& heading)
{
    std::vector<QStringList> rows;
    bool inSection = false;
    int tableLine = 0;
    for (const QString& line : document.split(u'\n')) {
        if (line.startsWith(QStringLiteral("## ")))
            inSection = line == heading;
        if (!inSection || !line.startsWith(u'|'))
            continue;
        if (tableLine++ < 2)
            continue;  // header and rule
        QStringList cells = line.split(u'|');
        cells = cells.mid(1, cells.size() - 2);
        for (QString& cell : cells)
            cell = cell.trimmed();
        rows.push_back(cells);
    }
    return rows;
}

// The worked examples under `heading`: 12 cells a row.
inline std::vector<WorkedExample> ReadWorkedExamples(const QString& path, const QString& heading)
{
    std::vector<WorkedExample> rows;
    for (const QStringList& cells : TableRows(ReadDocument(path), heading)) {
        if (cells.size() == 12)
            rows.push_back({cells[0], cells.mid(1, 5), cells[6], cells.mid(7, 4), cells[11]});
    }
    return rows;
}

// The worked examples under `heading` in the narrower layout of the user guide, 5 cells a row:
// name, the five selections joined by " / ", inputs, the four results joined by " / ", boxes.
inline std::vector<WorkedExample> ReadCompactWorkedExamples(const QString& path, const QString& heading)
{
    const QString joint = QStringLiteral(" / ");
    std::vector<WorkedExample> rows;
    for (const QStringList& cells : TableRows(ReadDocument(path), heading)) {
        if (cells.size() != 5)
            continue;
        const QStringList selections = cells[1].split(joint);
        const QStringList results = cells[3].split(joint);
        if (selections.size() == 5 && results.size() == 4)
            rows.push_back({cells[0], selections, cells[2], results, cells[4]});
    }
    return rows;
}

// The field each symbol of the documents is typed into.
inline const std::map<QString, std::string> kFieldOfSymbol{
    {"t", "Edit1"},   {"λ", "Edit2"},   {"δ", "Edit3"},   {"q", "Edit4"},   {"Do", "Edit5"},  {"L", "Edit6"},
    {"h", "Edit7"},   {"Po", "Edit8"},  {"Pw", "Edit9"},  {"K", "Edit10"},  {"M", "Edit11"},  {"Z", "Edit12"},
    {"T", "Edit13"},  {"k", "Edit14"},  {"φ", "Edit15"},  {"hv", "Edit16"}, {"ρ", "Edit17"}};

class WorkedExampleWindow : public WindowFixture {
protected:
    // Chooses the row's selections (captions, or kNoEntry) and types its inputs.
    void Enter(const QStringList& selections, const QString& inputs) const
    {
        for (int i = 0; i < 5; ++i) {
            if (selections[i] == kNoEntry)
                continue;
            QComboBox* combo = Combo("ComboBoxEx" + std::to_string(i + 1));
            const int index = combo->findText(selections[i]);
            ASSERT_GE(index, 0) << "no item " << selections[i].toStdString();
            combo->setCurrentIndex(index);
        }
        for (const QString& assignment : inputs.split(u';', Qt::SkipEmptyParts)) {
            const QStringList parts = assignment.trimmed().split(u'=');
            ASSERT_EQ(parts.size(), 2) << assignment.toStdString();
            const auto field = kFieldOfSymbol.find(parts[0]);
            ASSERT_NE(field, kFieldOfSymbol.end()) << "unknown symbol " << parts[0].toStdString();
            Type(field->second, parts[1].toStdString());
        }
    }

    // Chooses, types and clicks as the row says, then compares results and boxes.
    void Check(const WorkedExample& row) const
    {
        Enter(row.selections, row.inputs);
        BoxCatcher boxes;
        ClickCalculate();
        std::vector<std::string> expected;
        for (const QString& r : row.results)
            expected.push_back(r == kNoEntry ? std::string() : r.toStdString());
        EXPECT_EQ(ShownResults(), expected);
        std::vector<std::string> expectedBoxes;
        for (const QString& b : row.boxes.split(QStringLiteral(" / "), Qt::SkipEmptyParts))
            expectedBoxes.push_back(b.toStdString());
        EXPECT_EQ(boxes.Texts(), expectedBoxes);
    }
};

}  // namespace testing_support
