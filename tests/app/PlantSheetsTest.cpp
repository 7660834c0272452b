// --batch … --sheets OUT.pdf run as a user runs it over SSH (no display): the cover lists every
// row with its status, the page its sheet begins on and its error, each completed row gets its
// sheet in input order, no paragraph is cut by a page end and nothing is drawn twice, the PDF
// phase tells its progress on a terminal, an input error or a sheets file that is an input
// leaves no file, and the option's place on the command line.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "calc/CaseStatus.h"
#include "cases/CsvTable.h"
#include "cases/HeadlessForm.h"
#include "sheet/Sheet.h"
#include "tests/support/PdfText.h"
#include "tests/support/ProgramRun.h"

namespace {

using testing_support::PdfPages;
using testing_support::PdfWord;
using testing_support::PdfWordPage;
using testing_support::PdfWords;
using testing_support::ProgramRun;
using testing_support::RunProgram;
using testing_support::Squeezed;

const QString kPlant = QStringLiteral(SVC_SOURCE_ROOT "/docs/examples/plant.csv");

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

// A row's document number, revision and design pressure reach its sheet through the spool: the
// head names them, the pressure basis shows the design pressure (Pw 1.0: Pset 1.18 MPa; P1 =
// 1.21 × 1.6 + 0.101325 = 2.037325 MPa), and a row without them has none of it.
TEST(PlantSheets, EachSheetKeepsItsRowsDocumentNumberRevisionAndDesignPressure)
{
    QTemporaryDir dir;
    const QString table = Write(dir, QStringLiteral("p.csv"),
                                "tag,doc_no,revision,design_pressure,insulation,vessel,opening,medium,t,q,Do,L,Pw,K,M,Z,T,k\n"
                                "V-1,JS-01,C,1.6,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4\n"
                                "V-2,,,,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4\n");
    const QString pdf = dir.filePath(QStringLiteral("p.pdf"));
    const ProgramRun run = RunProgram({QStringLiteral("--batch"), table, QStringLiteral("--sheets"), pdf,
                                       QStringLiteral("-o"), dir.filePath(QStringLiteral("r.csv"))});
    ASSERT_EQ(run.status, 0) << run.err;
    const QStringList pages = PdfPages(pdf);
    QString first, second;
    for (const QString& page : pages) {
        const QString text = Squeezed(page).remove(u'\n');
        (text.contains(QStringLiteral("位号：V-1")) ? first : text.contains(QStringLiteral("位号：V-2")) ? second : first) +=
            text.contains(QStringLiteral("位号：V-")) ? text : QString();
    }
    for (const char* part : {"文件编号：JS-01", "版次：C", "超压相对MAWP", "P1=1.21·MAWP+0.101325=1.21×1.6+0.101325",
                             "2.037325MPa"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(part))) << part << " missing in:\n" << first.toStdString();
    ASSERT_FALSE(second.isEmpty());
    for (const char* part : {"文件编号", "版次", "MAWP+0.101325"})
        EXPECT_FALSE(second.contains(QString::fromUtf8(part))) << part;
    EXPECT_TRUE(second.contains(QStringLiteral("未给出")));
}

// A row of a batch table by its columns; the same row as a case, as the batch reads it (columns
// it does not give keep the window's start values).
using Columns = std::vector<std::pair<std::string, std::string>>;

cases::Case CaseOfColumns(const Columns& columns)
{
    cases::Case c;
    for (int i = 0; i < cases::kFieldCount; ++i)
        c.fields[i] = cases::kFields[i].startText;
    for (const auto& [key, text] : columns) {
        if (key == "tag")
            c.tag = text;
        else if (key == "project")
            c.project = text;
        else if (key == "valve_model")
            cases::ValveText(c.valve, 0) = text;
        else if (key == "valve_letter")
            cases::ValveText(c.valve, cases::kValveLetterKey) = text;
        for (int i = 0; i < cases::kSelectionCount; ++i)
            if (key == cases::kSelections[i].key && !text.empty())
                c.selections[i] = std::stoi(text);
        for (int i = 0; i < cases::kFieldCount; ++i)
            if (key == cases::kFields[i].key)
                c.fields[i] = text;
    }
    return c;
}

QByteArray TableOf(const std::vector<Columns>& rows)
{
    QByteArrayList header;
    for (const auto& column : rows.front())
        header << QByteArray::fromStdString(column.first);
    QByteArray table = header.join(',') + "\n";
    for (const Columns& row : rows) {
        QByteArrayList cells;
        for (const auto& [key, text] : row)
            cells << QByteArray::fromStdString(text);
        table += cells.join(',') + "\n";
    }
    return table;
}

// A vessel row: an insulated horizontal vessel with gas (V-101 of the examples), `changes` applied.
Columns GasRow(const std::string& tag, const std::map<std::string, std::string>& changes = {})
{
    Columns row{{"tag", tag}, {"project", "乙烯装置"}, {"insulation", "0"}, {"vessel", "0"}, {"wall_factor", ""},
                {"opening", "0"}, {"medium", "0"}, {"t", "100"}, {"q", "400"}, {"Do", "2"}, {"L", "10"}, {"h", ""},
                {"Po", ""}, {"Pw", "1.0"}, {"K", "0.65"}, {"M", "29"}, {"Z", "1"}, {"T", "100"}, {"k", "1.4"},
                {"phi", ""}, {"hv", ""}, {"rho", ""}, {"valve_model", ""}, {"valve_letter", ""}};
    for (auto& [key, text] : row)
        if (const auto it = changes.find(key); it != changes.end())
            text = it->second;
    return row;
}

// The liquid row E-201 and the steam row D-301 of the examples, on the same columns.
Columns LiquidRow(const std::string& tag)
{
    return GasRow(tag, {{"insulation", "1"}, {"vessel", "2"}, {"wall_factor", "2"}, {"opening", "1"}, {"medium", "2"},
                        {"t", ""}, {"L", ""}, {"h", "5"}, {"Po", "0.5"}, {"T", "20"}, {"hv", "2"}, {"rho", "1000"}});
}
Columns SteamRow(const std::string& tag, const std::map<std::string, std::string>& changes = {})
{
    Columns row = GasRow(tag, {{"insulation", "1"}, {"vessel", "1"}, {"wall_factor", "3"}, {"medium", "1"},
                               {"q", "2257"}, {"Do", "3.2"}, {"L", "6.5"}, {"K", ""}, {"M", "18"}, {"T", "200"},
                               {"k", "1.3"}, {"valve_model", "A42Y"}, {"valve_letter", "J"}});
    for (auto& [key, text] : row)
        if (const auto it = changes.find(key); it != changes.end())
            text = it->second;
    return row;
}

QString Squeeze(QString text) { return Squeezed(text).remove(u'\n').remove(u'\u3000'); }

// The words of a cover's table line: those level with the row's tag (the first line of each cell
// is drawn at the row's top), left to right.
std::vector<PdfWord> CoverLine(const std::vector<PdfWordPage>& pages, int coverPages, const QString& tag)
{
    for (int p = 0; p < coverPages; ++p)
        for (const PdfWord& word : pages[p].words)
            if (word.text == tag) {
                std::vector<PdfWord> line;
                for (const PdfWord& other : pages[p].words)
                    if (std::abs(other.box.top() - word.box.top()) < 1.5)
                        line.push_back(other);
                std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
                return line;
            }
    ADD_FAILURE() << tag.toStdString() << " not on the cover";
    return {};
}

QStringList Texts(const std::vector<PdfWord>& words)
{
    QStringList texts;
    for (const PdfWord& word : words)
        texts << word.text;
    return texts;
}

// The integers of a cover line: its number, then the page its sheet begins on (when it has one).
// A row's cover line up to its 页码 column: the message column after it may hold any word
// ("有效值", "API 526").
std::vector<PdfWord> CoverCells(const std::vector<PdfWordPage>& pages, int coverPages, const QString& tag)
{
    for (int p = 0; p < coverPages; ++p)
        for (const PdfWord& word : pages[p].words)
            if (word.text == tag) {
                double right = 1e9;
                for (const PdfWord& header : pages[p].words)
                    if (header.text == QStringLiteral("页码"))
                        right = header.box.right() + 2;
                std::vector<PdfWord> cells;
                for (const PdfWord& other : CoverLine(pages, coverPages, tag))
                    if (other.box.left() < right)
                        cells.push_back(other);
                return cells;
            }
    ADD_FAILURE() << tag.toStdString() << " not on the cover";
    return {};
}

std::vector<int> Integers(const std::vector<PdfWord>& line)
{
    std::vector<int> numbers;
    for (const PdfWord& word : line) {
        bool ok = false;
        const int n = word.text.toInt(&ok);
        if (ok)
            numbers.push_back(n);
    }
    return numbers;
}

int CoverPageCount(const QStringList& pages)
{
    int cover = 0;
    while (cover < pages.size() && Squeezed(pages[cover]).contains(QStringLiteral("汇总表第")))
        ++cover;
    return cover;
}

TEST(PlantSheets, TheExampleTableGivesACoverAndOneSheetPerCompletedRowWithoutADisplay)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("plant.pdf"));
    const QString csv = dir.filePath(QStringLiteral("results.csv"));
    const ProgramRun run = RunProgram({QStringLiteral("--batch"), kPlant, QStringLiteral("--sheets"), pdf,
                                       QStringLiteral("--output"), csv});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(QFile::exists(csv)) << "the result table as before";
    const QStringList pages = PdfPages(pdf);
    // The cover, then V-101, V-102, E-201 and D-301 on one to four pages each; T-401 stopped with an
    // error.
    ASSERT_GE(pages.size(), 5);
    ASSERT_LE(pages.size(), 17);  // four pages a sheet at most in a wide fallback font, the basis, cross-check and selection included
    const QString& cover = pages[0];
    EXPECT_TRUE(Squeezed(cover).contains(QStringLiteral("共5行：4份计算书附后（按输入顺序），1行因错误未出计算书。")))
        << cover.toStdString();
    EXPECT_TRUE(Squeezed(cover).contains(QStringLiteral("汇总表第1页共1页")));
    for (const char* text : {"V-101", "V-102", "E-201", "D-301", "T-401", "443.2369", "59.9510", "8.7368",
                             "'' is not a valid floating point value.", "水蒸气"})
        EXPECT_TRUE(Squeeze(cover).contains(Squeeze(QString::fromUtf8(text)))) << text << " missing in the cover:\n"
                                                                       << cover.toStdString();
    const char* const tags[] = {"V-101", "V-102", "E-201", "D-301"};
    int page = 1;
    for (const char* tag : tags) {
        ASSERT_LT(page, pages.size()) << tag;
        EXPECT_TRUE(pages[page].contains(QStringLiteral("位号：") + QString::fromUtf8(tag))) << tag;
        EXPECT_TRUE(Squeezed(pages[page]).contains(QStringLiteral("第1页共"))) << tag;
        EXPECT_TRUE(pages[page].contains(QStringLiteral("计算过程"))) << tag;
        // The sheet's pages, the last of which has the cross-check or follows it.
        QString sheetText = pages[page];
        while (++page < pages.size() && !Squeezed(pages[page]).contains(QStringLiteral("第1页共")))
            sheetText += pages[page];
        EXPECT_TRUE(sheetText.contains(QStringLiteral("对照计算"))) << tag;
    }
    EXPECT_EQ(page, pages.size());
    EXPECT_FALSE(pages.join(QString()).contains(QStringLiteral("位号：T-401")));
}

TEST(PlantSheets, FortyRowsWithErrorRowsFillTheCoverInOrder)
{
    QByteArray table = "tag,insulation,vessel,opening,medium,t,q,Do,L,Pw,K,M,Z,T,k\n";
    for (int i = 1; i <= 40; ++i)
        table += QByteArray("P-") + QByteArray::number(i) + ",0,0,0,0,100," + (i % 10 == 0 ? "" : "400") +
                 ",2,10,1.0,0.65,29,1,100,1.4\n";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("forty.pdf"));
    const ProgramRun run = RunProgram({QStringLiteral("--batch"), Write(dir, QStringLiteral("forty.csv"), table),
                                       QStringLiteral("--sheets=") + pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    const QStringList pages = PdfPages(pdf);
    int coverPages = 0;
    while (coverPages < pages.size() && Squeezed(pages[coverPages]).contains(QStringLiteral("汇总表第")))
        ++coverPages;
    ASSERT_GE(coverPages, 1);
    EXPECT_GE(pages.size(), coverPages + 36) << "four rows without q stopped";
    EXPECT_LE(pages.size(), coverPages + 4 * 36) << "four pages a sheet at most";
    const QString cover = pages.mid(0, coverPages).join(QString());
    EXPECT_TRUE(Squeezed(cover).contains(QStringLiteral("共40行：36份计算书附后（按输入顺序），4行因错误未出计算书。")));
    qsizetype last = -1;
    for (int i = 1; i <= 40; ++i) {
        const qsizetype at = cover.indexOf(QRegularExpression(QStringLiteral("\\bP-%1\\b").arg(i)));
        EXPECT_GT(at, last) << "P-" << i << " in input order";
        last = at;
    }
    EXPECT_EQ(Squeeze(cover).count(Squeeze(QStringLiteral("'' is not a valid floating point value."))), 4);
    EXPECT_TRUE(pages.last().contains(QStringLiteral("位号：P-39")));
}

// One row of each status. Verdicts worked out by hand from docs/method.md's formulas:
// - V-101: R = 1.699 (README's table) → usable.
// - E-201: R = 0.043 (README's table) → shortfall.
// - M-1, V-101 at t = 490 °C: W ∝ (650 − t) and API's W_api ∝ F ∝ (904 − t), so
//   R = 1.699 × (160/550)/(414/804) = 0.960 → marginal.
// - F-1, V-101 with Do = 3 and T empty: W (618.0601) and Ar are shown, then reading T stops the
//   calculation with the error box → not usable, and the cover shows no W.
// - S-1, D-301 at Pw = 25 MPa: Ps = 1.03·(25 + 0.1·25 + 0.1)… > 22 MPa, A not computed → banner.
// - U-1, V-101 with no opening type: d = 0 → banner.
struct StatusRow {
    const char* tag;
    Columns columns;
    const char* status;
};

TEST(PlantSheets, TheCoverGivesEachRowOneStatusAndAFailedRowNoResult)
{
    const std::vector<StatusRow> rows = {
        {"V-101", GasRow("V-101"), "有效"},
        {"E-201", LiquidRow("E-201"), "偏小"},
        {"M-1", GasRow("M-1", {{"t", "490"}}), "略小"},
        {"F-1", GasRow("F-1", {{"Do", "3"}, {"T", ""}}), "无效"},
        {"S-1", SteamRow("S-1", {{"Pw", "25"}, {"valve_model", ""}, {"valve_letter", ""}}), "无效"},
        {"U-1", GasRow("U-1", {{"opening", ""}}), "无效"},
    };
    std::vector<Columns> table;
    for (const StatusRow& row : rows)
        table.push_back(row.columns);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("kinds.pdf"));
    const QString csv = dir.filePath(QStringLiteral("kinds.csv"));
    const ProgramRun run = RunProgram({QStringLiteral("--batch"), Write(dir, QStringLiteral("in.csv"), TableOf(table)),
                                       QStringLiteral("--sheets"), pdf, QStringLiteral("-o"), csv});
    ASSERT_EQ(run.status, 0) << run.err;
    const QStringList pages = PdfPages(pdf);
    const int coverPages = CoverPageCount(pages);
    ASSERT_EQ(coverPages, 1);
    EXPECT_TRUE(Squeezed(pages[0]).remove(u'\n').contains(
        QStringLiteral("状态（由重到轻，与各计算书标题下的结论相同）：无效3行，不合格0行，待定0行，偏小1行，略小1行，合格0行，有效1行。")))
        << pages[0].toStdString();
    const std::vector<PdfWordPage> words = PdfWords(pdf);
    QStringList statuses;
    for (int i = 0; i < calc::kCaseStatusCount; ++i)
        statuses << QString::fromUtf8(calc::CaseStatusCaption(static_cast<calc::CaseStatus>(i)));
    for (const StatusRow& row : rows) {
        const QStringList line = Texts(CoverLine(words, coverPages, QString::fromUtf8(row.tag)));
        QStringList shown;
        for (const QString& word : line)
            if (statuses.contains(word))
                shown << word;
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(row.status)}) << row.tag << ": " << line.join(u' ').toStdString();
    }
    // The failed row: the result table has the W it showed before stopping; its cover line has
    // its error, no result and no page.
    QFile results(csv);
    ASSERT_TRUE(results.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = results.readAll().split('\n');
    const QList<QByteArray> header = lines[0].split(',');
    const QList<QByteArray> failed = lines[4].split(',');
    ASSERT_TRUE(failed[0].endsWith("F-1"));
    const QString partialW = QString::fromUtf8(failed[header.indexOf("W")]);
    EXPECT_EQ(partialW, QStringLiteral("618.0601")) << "9.4 × (π × 3 × 10)^0.82 × 550 × 0.046/(0.04 × 400)";
    const std::vector<PdfWord> line = CoverLine(words, coverPages, QStringLiteral("F-1"));
    EXPECT_FALSE(Texts(line).contains(partialW));
    EXPECT_FALSE(Squeezed(pages[0]).contains(partialW));
    for (const QString& word : Texts(line))
        EXPECT_FALSE(word.contains(u'.') && word.at(0).isDigit()) << "no result on a failed row's line: " << word.toStdString();
    EXPECT_EQ(Integers(line).size(), 1U) << "its number, and no page: " << Texts(line).join(u' ').toStdString();
    // The field the error box is about, named by the window's label before the box's own text
    // (the cell wraps: the lines joined).
    EXPECT_TRUE(Squeezed(pages[0]).remove(u'\n').contains(QStringLiteral("“进口处介质温度(℃)”不是数：''isnotavalidfloatingpointvalue.")))
        << pages[0].toStdString();
    // An invalid sheet's line says why, as its banner does.
    EXPECT_TRUE(Squeeze(pages[0]).contains(QStringLiteral("计算结果无效，不能用于选阀：未选择安全阀开启方式")));
    // A signature block for the whole set, after the table.
    const QString cover = Squeezed(pages[0]);
    EXPECT_GT(cover.indexOf(QStringLiteral("签署")), cover.indexOf(QStringLiteral("U-1")));
    for (const char* role : {"设计", "校核", "审核", "姓名", "签字", "日期"})
        EXPECT_TRUE(cover.contains(QString::fromUtf8(role))) << role;
}

// Forty sheets of four kinds (gas, liquid, steam with a chosen valve, a larger gas vessel): the
// cover names each row's first page, and that page is the one with its title; every paragraph
// (the notes, each section's notes) is whole on one page; no line of a page is drawn again on the
// next page of its sheet, no two words lie on each other, and nothing lies outside the margins.
// Forty rows of four kinds in turn: a larger gas vessel, a bare gas vessel with a conical seat and
// back pressure, a liquid and a steam row with a chosen valve.
std::vector<Columns> FortyRows()
{
    std::vector<Columns> table;
    for (int i = 1; i <= 40; ++i) {
        const std::string tag = "P-" + std::to_string(i);
        switch (i % 4) {
        case 0: table.push_back(GasRow(tag)); break;
        case 1: table.push_back(GasRow(tag, {{"insulation", "1"}, {"wall_factor", "0"}, {"opening", "2"}, {"Po", "1.0"},
                                             {"T", "20"}, {"phi", "0.5"}, {"hv", "2"}, {"t", ""}}));
            break;
        case 2: table.push_back(LiquidRow(tag)); break;
        default: table.push_back(SteamRow(tag)); break;
        }
    }
    return table;
}

TEST(PlantSheets, FortySheetsIndexedOnTheCoverWithNoParagraphSplitAndNothingDrawnTwice)
{
    const std::vector<Columns> table = FortyRows();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("forty.pdf"));
    const ProgramRun run = RunProgram({QStringLiteral("--batch"), Write(dir, QStringLiteral("forty.csv"), TableOf(table)),
                                       QStringLiteral("-o"), dir.filePath(QStringLiteral("out.csv")),
                                       QStringLiteral("--sheets"), pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    const QStringList pages = PdfPages(pdf);
    const std::vector<PdfWordPage> words = PdfWords(pdf);
    ASSERT_EQ(words.size(), static_cast<std::size_t>(pages.size()));
    const int coverPages = CoverPageCount(pages);
    ASSERT_GE(coverPages, 1);

    // The index: each row's first page, from the cover.
    std::vector<int> first;
    for (const Columns& row : table) {
        const std::vector<int> numbers = Integers(CoverLine(words, coverPages, QString::fromStdString(row[0].second)));
        ASSERT_EQ(numbers.size(), 2U) << row[0].second;
        first.push_back(numbers[1]);
    }
    first.push_back(static_cast<int>(pages.size()) + 1);
    EXPECT_EQ(first.front(), coverPages + 1);
    cases::HeadlessCalculator calculator;
    for (std::size_t r = 0; r + 1 < first.size(); ++r) {
        const cases::Case c = CaseOfColumns(table[r]);
        SCOPED_TRACE(c.tag);
        ASSERT_LT(first[r], first[r + 1]);
        ASSERT_LE(first[r + 1] - first[r], 4) << "four pages a sheet at most in a wide fallback font";
        const QRegularExpression title(QStringLiteral("安全阀计算书位号%1(?!\\d)").arg(QString::fromStdString(c.tag)));
        for (int p = 0; p < pages.size(); ++p)
            EXPECT_EQ(Squeeze(pages[p]).contains(title), p == first[r] - 1) << "the title on page " << p + 1;
        EXPECT_TRUE(Squeezed(pages[first[r] - 1]).contains(QStringLiteral("第1页共")));

        // Every paragraph on one of the sheet's pages.
        const sheet::Sheet s = sheet::SheetOfResult(c, calculator.Calculate(c), QDateTime::currentDateTime());
        QStringList paragraphs = s.notes;
        for (const sheet::Section& section : s.sections)
            paragraphs << section.notes;
        ASSERT_FALSE(s.notes.isEmpty());
        for (const QString& paragraph : paragraphs) {
            int holding = 0;
            for (int p = first[r] - 1; p < first[r + 1] - 1; ++p)
                holding += Squeeze(pages[p]).contains(Squeeze(paragraph)) ? 1 : 0;
            EXPECT_EQ(holding, 1) << paragraph.toStdString();
        }
        // No line of a page again on the next: only the head (whose text wraps) and tables'
        // header rows come back, and those are short.
        const QString head = Squeeze(sheet::ProgramLine() + QStringLiteral("项目：乙烯装置位号：") + QString::fromStdString(c.tag));
        for (int p = first[r]; p < first[r + 1] - 1; ++p) {
            const QStringList before = pages[p - 1].split(u'\n');
            for (const QString& line : pages[p].split(u'\n'))
                if (Squeeze(line).size() >= 12 && !head.contains(Squeeze(line)) && !line.contains(QStringLiteral("计算时间")))
                    EXPECT_FALSE(before.contains(line)) << "page " << p + 1 << " again: " << line.toStdString();
        }
    }
    testing_support::ExpectEveryWordOnceInItsBand(words);
}

// The batch's output table: each row's cells by column name.
std::vector<std::map<std::string, std::string>> ReadResults(const QString& csv)
{
    std::vector<std::map<std::string, std::string>> rows;
    std::FILE* file = std::fopen(QFile::encodeName(csv).constData(), "rb");
    EXPECT_NE(file, nullptr) << csv.toStdString();
    if (file == nullptr)
        return rows;
    cases::CsvReader reader(file);
    std::vector<std::string> header;
    std::vector<std::string> cells;
    if (reader.Next(header))
        while (reader.Next(cells)) {
            std::map<std::string, std::string>& row = rows.emplace_back();
            for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i)
                row[header[i]] = cells[i];
        }
    std::fclose(file);
    return rows;
}

// The caption of a status key of the table ("fail" → "不合格").
QString CaptionOfKey(const std::string& key)
{
    for (int i = 0; i < calc::kCaseStatusCount; ++i)
        if (key == calc::CaseStatusKey(static_cast<calc::CaseStatus>(i)))
            return QString::fromUtf8(calc::CaseStatusCaption(static_cast<calc::CaseStatus>(i)));
    ADD_FAILURE() << "no status " << key;
    return {};
}

// An example of docs/examples run with --sheets and -o: its table and its PDF.
struct ExampleRun {
    std::vector<std::map<std::string, std::string>> rows;
    QStringList pages;
    std::vector<PdfWordPage> words;
    int coverPages = 0;
};

ExampleRun RunExample(const QTemporaryDir& dir, const QString& name)
{
    ExampleRun run;
    const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
    const QString csv = dir.filePath(name + QStringLiteral("-out.csv"));
    const ProgramRun program = RunProgram({QStringLiteral("--batch"), QStringLiteral(SVC_SOURCE_ROOT "/docs/examples/") + name +
                                               QStringLiteral(".csv"),
                                           QStringLiteral("-o"), csv, QStringLiteral("--sheets"), pdf});
    EXPECT_EQ(program.status, 0) << program.err;
    run.rows = ReadResults(csv);
    run.pages = PdfPages(pdf);
    run.words = PdfWords(pdf);
    run.coverPages = CoverPageCount(run.pages);
    return run;
}

// One status on paper: for every row of both examples, the status on its cover line, the status
// line under its sheet's title ("结论：不合格。…") and the table's `status` column are the same, and
// the cover counts the rows of each status as the table has them. The examples hold six of the
// seven (all but 略小, which the test above has).
TEST(PlantSheets, EachRowsStatusIsTheSameOnTheCoverOnItsSheetAndInTheTable)
{
    QTemporaryDir dir;
    QSet<QString> seen;
    for (const QString& name : {QStringLiteral("valves"), QStringLiteral("plant")}) {
        SCOPED_TRACE(name.toStdString());
        const ExampleRun run = RunExample(dir, name);
        ASSERT_FALSE(run.rows.empty());
        ASSERT_GE(run.coverPages, 1);
        QStringList captions;
        for (int i = 0; i < calc::kCaseStatusCount; ++i)
            captions << QString::fromUtf8(calc::CaseStatusCaption(static_cast<calc::CaseStatus>(i)));
        std::map<QString, int> counted;
        for (const auto& row : run.rows) {
            const QString tag = QString::fromStdString(row.at("tag"));
            SCOPED_TRACE(tag.toStdString());
            const QString status = CaptionOfKey(row.at("status"));
            ++counted[status];
            seen << status;
            const std::vector<PdfWord> line = CoverCells(run.words, run.coverPages, tag);
            QStringList shown;
            for (const QString& word : Texts(line))
                if (captions.contains(word))
                    shown << word;
            EXPECT_EQ(shown, QStringList{status}) << "the cover: " << Texts(line).join(u' ').toStdString();
            if (!row.at("error").empty())
                continue;  // no sheet
            const std::vector<int> numbers = Integers(line);
            ASSERT_EQ(numbers.size(), 2U) << "its number and its page";
            ASSERT_LE(numbers[1], run.pages.size());
            const QString first = Squeeze(run.pages[numbers[1] - 1]);
            EXPECT_TRUE(first.contains(QStringLiteral("安全阀计算书位号") + tag)) << first.toStdString();
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("结论：([^。]+)。")).match(first);
            ASSERT_TRUE(m.hasMatch()) << first.toStdString();
            EXPECT_EQ(m.captured(1), status) << "the sheet's status line";
        }
        QStringList counts;
        for (const QString& caption : captions)
            counts << QStringLiteral("%1%2行").arg(caption).arg(counted[caption]);
        EXPECT_TRUE(Squeeze(run.pages.mid(0, run.coverPages).join(QString())).contains(counts.join(QStringLiteral("，"))))
            << counts.join(QStringLiteral("，")).toStdString();
    }
    EXPECT_EQ(seen.size(), 6) << QStringList(seen.values()).join(u' ').toStdString();
}

// The plant PDF's every page gives its page of the whole file beside its own numbering, and that is
// the number the cover's 页码 gives for the page a sheet begins on.
TEST(PlantSheets, EveryPageGivesItsPageOfTheFileAsTheCoverCountsThem)
{
    QTemporaryDir dir;
    const ExampleRun run = RunExample(dir, QStringLiteral("valves"));
    ASSERT_GT(run.pages.size(), run.coverPages);
    const auto total = run.pages.size();
    for (qsizetype p = 0; p < total; ++p)
        EXPECT_TRUE(Squeezed(run.pages[p]).contains(QStringLiteral("本文件第%1页/共%2页").arg(p + 1).arg(total)))
            << "page " << p + 1 << ":\n" << run.pages[p].toStdString();
    for (const auto& row : run.rows) {
        const QString tag = QString::fromStdString(row.at("tag"));
        const std::vector<int> numbers = Integers(CoverCells(run.words, run.coverPages, tag));
        ASSERT_EQ(numbers.size(), 2U) << tag.toStdString();
        const QString page = Squeeze(run.pages[numbers[1] - 1]);
        EXPECT_TRUE(page.contains(QStringLiteral("安全阀计算书位号") + tag)) << tag.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("第1页共"))) << "the sheet's own first page";
        EXPECT_TRUE(page.contains(QStringLiteral("本文件第%1页/共%2页").arg(numbers[1]).arg(total))) << tag.toStdString();
    }
}

// The words of each page between its head (down to the line with the time of calculation) and its
// foot (from the foot's first "第" in the band below the body: 48.2 pt from the page's foot).
std::vector<QStringList> BodyWords(const std::vector<PdfWordPage>& pages)
{
    std::vector<QStringList> bodies;
    for (const PdfWordPage& page : pages) {
        const qreal bodyBottom = page.size.height() - 48.2;
        qreal headBottom = 0;
        qreal footTop = page.size.height();
        for (const PdfWord& word : page.words) {
            if (word.text.startsWith(QStringLiteral("计算时间：")))
                headBottom = std::max(headBottom, word.box.bottom());
            if (word.text.startsWith(QStringLiteral("第")) && word.box.top() > bodyBottom)
                footTop = std::min(footTop, word.box.top());
        }
        QStringList body;
        for (const PdfWord& word : page.words)
            if (word.box.top() > headBottom + 0.5 && word.box.bottom() < footTop - 0.5)
                body << word.text;
        bodies.push_back(body);
    }
    return bodies;
}

// No page of the plant's PDF is a head and a foot with nothing between: the examples and the
// forty rows, each in this run's font family (the second run of these tests sets another). A sheet
// of the examples once had such a page where a table ended within a line of a page's foot and the
// paragraph after it started a page: the layout skipped one.
TEST(PlantSheets, EveryPageHasBodyTextBetweenItsHeadAndFoot)
{
    QTemporaryDir dir;
    const std::vector<std::pair<QString, QString>> tables = {
        {QStringLiteral("valves"), QStringLiteral(SVC_SOURCE_ROOT "/docs/examples/valves.csv")},
        {QStringLiteral("plant"), kPlant},
        {QStringLiteral("forty"), Write(dir, QStringLiteral("forty.csv"), TableOf(FortyRows()))},
    };
    for (const auto& [name, table] : tables) {
        SCOPED_TRACE(name.toStdString());
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        const ProgramRun run = RunProgram({QStringLiteral("--batch"), table, QStringLiteral("-o"),
                                           dir.filePath(name + QStringLiteral("-out.csv")), QStringLiteral("--sheets"), pdf});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<PdfWordPage> words = PdfWords(pdf);
        const QStringList pages = PdfPages(pdf);
        ASSERT_EQ(words.size(), static_cast<std::size_t>(pages.size()));
        ASSERT_GT(pages.size(), 1);
        const std::vector<QStringList> bodies = BodyWords(words);
        for (std::size_t p = 0; p < bodies.size(); ++p)
            EXPECT_FALSE(bodies[p].isEmpty()) << "page " << p + 1 << " has only its head and foot:\n"
                                              << pages[static_cast<qsizetype>(p)].toStdString();
    }
}

// On a terminal the PDF phase tells its progress as the calculation does, each phase on a line
// of its own (script(1) gives the program a terminal); into a pipe nothing (the tests above).
TEST(PlantSheets, ThePdfPhaseTellsItsProgressOnATerminal)
{
    QTemporaryDir dir;
    const QString command = QStringLiteral("'%1' --batch '%2' -o '%3' --sheets '%4'")
                                .arg(QStringLiteral(SVC_EXECUTABLE),
                                     Write(dir, QStringLiteral("in.csv"), TableOf({GasRow("V-1"), GasRow("V-2"), GasRow("V-3", {{"q", ""}})})),
                                     dir.filePath(QStringLiteral("out.csv")), dir.filePath(QStringLiteral("out.pdf")));
    const ProgramRun run = RunProgram({QStringLiteral("-qec"), command, QStringLiteral("/dev/null")}, {}, QStringLiteral("script"));
    ASSERT_EQ(run.status, 0) << run.err;
    const QString out = QString::fromStdString(run.out);
    const qsizetype calculated = out.indexOf(QStringLiteral("已计算 3 行，每秒"));
    const qsizetype laidOut = out.indexOf(QStringLiteral("已排版 2/2 份计算书，每秒"));
    const qsizetype written = out.indexOf(QStringLiteral("已写入 2/2 份计算书，每秒"));
    EXPECT_GE(calculated, 0) << run.out;
    EXPECT_GT(laidOut, calculated) << run.out;
    EXPECT_GT(written, laidOut) << run.out;
    // Each phase's line ends before the next begins.
    EXPECT_TRUE(out.mid(calculated, laidOut - calculated).contains(u'\n')) << run.out;
    EXPECT_TRUE(out.mid(laidOut, written - laidOut).contains(u'\n')) << run.out;
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out.pdf"))));
}

TEST(PlantSheets, AnInputErrorOrASheetsFileThatIsAnInputLeavesNoFile)
{
    QTemporaryDir dir;
    const QString table = Write(dir, QStringLiteral("bad.csv"), "tag,medium\nV-1,0\nV-2,air\n");
    const QString pdf = dir.filePath(QStringLiteral("plant.pdf"));
    const ProgramRun run = RunProgram({QStringLiteral("--batch"), table, QStringLiteral("--sheets"), pdf});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(":3:2: “medium”的值“air”不是列表中的项"), std::string::npos) << run.err;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("bad.csv")}) << "no PDF, no temporary file";

    const QByteArray before = "tag,q\nV-1,400\n";
    const QString input = Write(dir, QStringLiteral("good.csv"), before);
    const ProgramRun same = RunProgram({QStringLiteral("--batch"), input, QStringLiteral("--sheets"), input});
    EXPECT_EQ(same.status, 2);
    QFile kept(input);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);

    // A PDF that cannot be written is an output failure, as for the table.
    const ProgramRun unwritable = RunProgram({QStringLiteral("--batch"), input, QStringLiteral("--sheets"), dir.path()});
    EXPECT_EQ(unwritable.status, 3);
    EXPECT_EQ(unwritable.err.rfind("safety-valve-calc: " + dir.path().toStdString() + ": 无法写入（", 0), 0U) << unwritable.err;
}

TEST(PlantSheets, TheOptionBelongsToTheBatch)
{
    const cli::Command c = cli::Parse({"--batch", "a.csv", "--sheets", "p.pdf", "-o", "r.csv"});
    EXPECT_EQ(c.kind, cli::Command::Kind::Batch) << c.problem;
    EXPECT_EQ(c.sheets, "p.pdf");
    EXPECT_TRUE(cli::NeedsFonts(c));
    EXPECT_FALSE(cli::NeedsFonts(cli::Parse({"--batch", "a.csv"})));
    for (const std::vector<std::string>& misuse :
         {std::vector<std::string>{"a.svcase", "--sheets", "p.pdf"}, {"--batch", "a.csv", "--sheets"},
          {"--batch", "a.csv", "--sheets="}, {"--batch", "a.csv", "--sheets", "p", "--sheets", "q"},
          {"--batch", "a.csv", "--sheets", "-"}, {"--batch", "a.csv", "-o", "-", "--sheets", "-"},
          {"--batch-template", "--sheets", "p.pdf"}})
        EXPECT_EQ(cli::Parse(misuse).kind, cli::Command::Kind::Misuse) << ::testing::PrintToString(misuse);
    // "-": standard output, when the table has a file of its own. (Whether the PDF and the table
    // are one file is for the batch to tell, by what the names lead to: the file-safety rows.)
    EXPECT_EQ(cli::Parse({"--batch", "a.csv", "--sheets", "-", "-o", "r.csv"}).sheets, "-");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
