// --batch … --sheets OUT.pdf run as a user runs it over SSH (no display): the cover lists every
// row with its error, each completed row gets its sheet in input order, an input error or a
// sheets file that is an input leaves no file, and the option's place on the command line.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <string>

#include "app/CommandLine.h"
#include "tests/support/PdfText.h"
#include "tests/support/ProgramRun.h"

namespace {

using testing_support::PdfPages;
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
                             "'' is not a valid floating point value.", "介质为水蒸气"})
        EXPECT_TRUE(cover.contains(QString::fromUtf8(text))) << text << " missing in the cover:\n" << cover.toStdString();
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
    EXPECT_EQ(cover.count(QStringLiteral("'' is not a valid floating point value.")), 4);
    EXPECT_TRUE(pages.last().contains(QStringLiteral("位号：P-39")));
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
