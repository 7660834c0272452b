// The worked examples of docs/method.md, run through the real window: each row's selections
// chosen, inputs typed and "计  算" clicked; the four result fields and the boxes must be the
// row's. The document cannot drift from the program.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/BoxCatcher.h"
#include "tests/support/WindowFixture.h"

namespace {

using testing_support::BoxCatcher;

const QString kNone = QStringLiteral("–");  // a selection not made, a result not written

struct WorkedExample {
    QString name;
    QStringList selections;  // captions of ComboBoxEx1..5, or kNone
    QString inputs;          // "symbol=text; symbol=text"
    QStringList results;     // W, Ar, A, d
    QString boxes;           // box texts separated by " / "
};

// Cells of the table under the "## Worked examples" heading, header and rule rows skipped.
std::vector<WorkedExample> ReadWorkedExamples()
{
    QFile file(QStringLiteral(SVC_METHOD_DOCUMENT));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    std::vector<WorkedExample> rows;
    bool inSection = false;
    int tableLine = 0;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("## ")))
            inSection = line == QStringLiteral("## Worked examples");
        if (!inSection || !line.startsWith(u'|'))
            continue;
        if (tableLine++ < 2)
            continue;  // header and rule
        QStringList cells = line.split(u'|');
        cells = cells.mid(1, cells.size() - 2);
        for (QString& cell : cells)
            cell = cell.trimmed();
        if (cells.size() != 12)
            continue;
        rows.push_back({cells[0], cells.mid(1, 5), cells[6], cells.mid(7, 4), cells[11]});
    }
    return rows;
}

// The field each symbol of the document is typed into.
const std::map<QString, std::string> kFieldOfSymbol{
    {"t", "Edit1"},   {"λ", "Edit2"},   {"δ", "Edit3"},   {"q", "Edit4"},   {"Do", "Edit5"},  {"L", "Edit6"},
    {"h", "Edit7"},   {"Po", "Edit8"},  {"Pw", "Edit9"},  {"K", "Edit10"},  {"M", "Edit11"},  {"Z", "Edit12"},
    {"T", "Edit13"},  {"k", "Edit14"},  {"φ", "Edit15"},  {"hv", "Edit16"}, {"ρ", "Edit17"}};

void PrintTo(const WorkedExample& row, std::ostream* os) { *os << row.name.toStdString(); }

TEST(MethodDocument, HasItsTableOfWorkedExamples)
{
    EXPECT_GE(ReadWorkedExamples().size(), 10U) << "table of worked examples not found in " SVC_METHOD_DOCUMENT;
}

class WorkedExampleInWindow : public testing_support::WindowFixture,
                              public ::testing::WithParamInterface<WorkedExample> {};

TEST_P(WorkedExampleInWindow, IsWhatTheWindowShows)
{
    const WorkedExample& row = GetParam();
    for (int i = 0; i < 5; ++i) {
        if (row.selections[i] == kNone)
            continue;
        QComboBox* combo = Combo("ComboBoxEx" + std::to_string(i + 1));
        const int index = combo->findText(row.selections[i]);
        ASSERT_GE(index, 0) << "no item " << row.selections[i].toStdString();
        combo->setCurrentIndex(index);
    }
    for (const QString& assignment : row.inputs.split(u';', Qt::SkipEmptyParts)) {
        const QStringList parts = assignment.trimmed().split(u'=');
        ASSERT_EQ(parts.size(), 2) << assignment.toStdString();
        const auto field = kFieldOfSymbol.find(parts[0]);
        ASSERT_NE(field, kFieldOfSymbol.end()) << "unknown symbol " << parts[0].toStdString();
        Type(field->second, parts[1].toStdString());
    }
    BoxCatcher boxes;
    ClickCalculate();
    std::vector<std::string> expected;
    for (const QString& r : row.results)
        expected.push_back(r == kNone ? std::string() : r.toStdString());
    EXPECT_EQ(ShownResults(), expected);
    std::vector<std::string> expectedBoxes;
    for (const QString& b : row.boxes.split(QStringLiteral(" / "), Qt::SkipEmptyParts))
        expectedBoxes.push_back(b.toStdString());
    EXPECT_EQ(boxes.Texts(), expectedBoxes);
}

INSTANTIATE_TEST_SUITE_P(MethodDocument, WorkedExampleInWindow, ::testing::ValuesIn(ReadWorkedExamples()),
                         [](const ::testing::TestParamInfo<WorkedExample>& info) {
                             return "Row" + std::to_string(info.index + 1);
                         });

}  // namespace
