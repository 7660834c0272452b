// The command line: what each argument list asks for, and the program itself run as a user
// runs it over SSH: --batch without any display, --help, --version, the template, misuse.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/support/NamedRows.h"
#include "tests/support/ProgramRun.h"

namespace {

using cli::Command;
using Kind = Command::Kind;
using testing_support::PrintTo;
using Args = std::vector<std::string>;

// One argument list and the command expected from it. Fields that do not apply to the kind are
// expected to be empty, also for misuse: the row giving -o twice expects no output name, although
// one was read before the error.
struct ParseRow {
    const char* name;
    Args args;
    Kind kind;
    std::string caseFile;
    Args inputs;
    std::string output;
};

class ParseArguments : public ::testing::TestWithParam<ParseRow> {};

TEST_P(ParseArguments, GivesTheCommand)
{
    const ParseRow& row = GetParam();
    const Command c = cli::Parse(row.args);
    // The problem text is printed when the kind differs, so an unexpected refusal explains itself
    // in the test's log.
    EXPECT_EQ(c.kind, row.kind) << c.problem;
    EXPECT_EQ(c.caseFile, row.caseFile);
    EXPECT_EQ(c.batch.inputs, row.inputs);
    EXPECT_EQ(c.batch.output, row.output);
}

// The rows cover options before and after the inputs, a value attached with = or given as the next
// argument, and a lone - as a name and not an option. After -- even --batch is a file name.
// --bacth is misspelled on purpose: an unknown option must be refused and not taken for a case
// file.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ParseArguments,
    ::testing::Values(ParseRow{"Nothing", {}, Kind::Window, "", {}, ""},
                      ParseRow{"ACaseFile", {"v1.svcase"}, Kind::Window, "v1.svcase", {}, ""},
                      ParseRow{"AFileNamedLikeAnOption", {"--", "--batch"}, Kind::Window, "--batch", {}, ""},
                      ParseRow{"BatchToStandardOutput", {"--batch", "a.csv", "b.svcase"}, Kind::Batch, "", {"a.csv", "b.svcase"}, ""},
                      ParseRow{"BatchOutputAfter", {"--batch", "a.csv", "--output", "r.csv"}, Kind::Batch, "", {"a.csv"}, "r.csv"},
                      ParseRow{"BatchShortOutputBefore", {"-o", "r.csv", "--batch", "a.csv"}, Kind::Batch, "", {"a.csv"}, "r.csv"},
                      ParseRow{"BatchOutputWithEquals", {"--batch", "--output=r.csv", "a.csv"}, Kind::Batch, "", {"a.csv"}, "r.csv"},
                      ParseRow{"Help", {"--help"}, Kind::Help, "", {}, ""},
                      ParseRow{"ShortHelpWinsOverBatch", {"--batch", "a.csv", "-h"}, Kind::Help, "", {}, ""},
                      ParseRow{"Version", {"--version"}, Kind::Version, "", {}, ""},
                      ParseRow{"Template", {"--batch-template"}, Kind::BatchTemplate, "", {}, ""},
                      ParseRow{"TemplateWithCaptions", {"--batch-template", "--chinese"}, Kind::BatchTemplate, "", {}, ""},
                      ParseRow{"CaptionsWithoutTemplate", {"--batch", "a.csv", "--chinese"}, Kind::Misuse, "", {}, ""},
                      ParseRow{"StandardInputToStandardOutput", {"--batch", "-", "-o", "-"}, Kind::Batch, "", {"-"}, "-"},
                      ParseRow{"UnknownOption", {"--bacth", "a.csv"}, Kind::Misuse, "", {}, ""},
                      ParseRow{"BatchWithoutInputs", {"--batch"}, Kind::Misuse, "", {}, ""},
                      ParseRow{"OutputWithoutBatch", {"a.svcase", "-o", "r.csv"}, Kind::Misuse, "", {}, ""},
                      ParseRow{"OutputWithoutName", {"--batch", "a.csv", "--output"}, Kind::Misuse, "", {}, ""},
                      ParseRow{"OutputTwice", {"--batch", "a.csv", "-o", "x", "-o", "y"}, Kind::Misuse, "", {}, ""},
                      ParseRow{"TwoCaseFiles", {"a.svcase", "b.svcase"}, Kind::Misuse, "", {}, ""},
                      ParseRow{"TemplateWithInputs", {"--batch-template", "a.csv"}, Kind::Misuse, "", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The instantiated rows run under the name Arguments/ParseArguments, so this plain test can share
// the name without clashing with their fixture.
TEST(ParseArguments, ChineseAsksForTheWindowsCaptionsAsTheTemplatesHeader)
{
    // Both orders are tried, since --chinese may be read before the parser has seen the option it
    // belongs to.
    EXPECT_TRUE(cli::Parse({"--batch-template", "--chinese"}).chineseHeader);
    EXPECT_TRUE(cli::Parse({"--chinese", "--batch-template"}).chineseHeader);
    EXPECT_FALSE(cli::Parse({"--batch-template"}).chineseHeader);
}

TEST(ToolkitOptions, AreLeftAsideWithTheirValues)
{
    // Three forms are covered: -platform takes the next argument as its value, --style=fusion
    // carries its own, and -reverse has none. Treating -reverse like -platform would swallow
    // a.svcase.
    EXPECT_EQ(cli::WithoutToolkitOptions({"-platform", "offscreen", "--style=fusion", "-reverse", "a.svcase"}),
              Args{"a.svcase"});
    // The toolkit's options must not influence the decision: with them set aside, one list asks
    // for a window and the other for a batch.
    EXPECT_FALSE(cli::IsHeadless({"-platform", "offscreen", "a.svcase"}));
    EXPECT_TRUE(cli::IsHeadless({"-platform", "offscreen", "--batch", "a.csv"}));
    EXPECT_TRUE(cli::IsHeadless({"--nonsense"}));  // misuse is told without a window
}

using testing_support::ProgramRun;
using testing_support::RunProgram;

QString WriteTable(const QTemporaryDir& dir, const QByteArray& bytes)
{
    QFile table(dir.filePath(QStringLiteral("cases.csv")));
    // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a value.
    // The table is closed on return, so the program started afterwards finds the complete file.
    // The caller's directory must outlive that run.
    EXPECT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(bytes);
    return table.fileName();
}

TEST(Program, HelpAndVersionGoToStandardOutput)
{
    const ProgramRun help = RunProgram({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("用法：safety-valve-calc [算例文件.svcase]\n", 0), 0U);
    // The check above fixes the first line literally; this one ties the rest to the same function
    // that the misuse message uses.
    EXPECT_EQ(help.out, cli::Usage());
    const ProgramRun version = RunProgram({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "safety-valve-calc 1.0.0\n");
}

TEST(Program, MisuseExitsWithTwoAndTheUsageOnTheErrorStream)
{
    const ProgramRun run = RunProgram({QStringLiteral("--batch")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // The error stream holds the program's name and the problem, then a blank line, then the full
    // usage. Standard output stays empty, so nothing wrong enters a file it was redirected to.
    EXPECT_EQ(run.err, "safety-valve-calc: --batch 后面缺少输入文件（CSV 表格或 .svcase 算例文件）\n\n" + cli::Usage());
    EXPECT_EQ(RunProgram({QStringLiteral("one.svcase"), QStringLiteral("two.svcase")}).status, 2);
}

// The template's row gives the design pressure 1.6 MPa: the cross-check's MAWP, so A_api is
// 23.5217 × 1529.125/2037.325 = 17.6544 mm² and R = 2.264 (worked in the batch's tests).
TEST(Program, TheTemplateCalculatesInABatchWithoutADisplay)
{
    QTemporaryDir dir;
    const ProgramRun made = RunProgram({QStringLiteral("--batch-template")});
    ASSERT_EQ(made.status, 0);
    // The template is used exactly as the program printed it, so a change that makes the template
    // unreadable to the batch fails here.
    const ProgramRun run = RunProgram({QStringLiteral("--batch"), WriteTable(dir, QByteArray::fromStdString(made.out))});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string header = made.out.substr(0, made.out.find('\n'));
    // The results are appended to the template's own columns, so the expected header is built from
    // it and only the added names are spelled out.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), header + ",W,Ar,A,d,error,math_errors,W_api,A_api,orifice,capacity_ratio,verdict,check,suggested_orifice,governing,W_rated,W_rated_api,valve_check,status,status_reason");
    // The template's valve is the letter D: R takes its 0.975, and the row passes by its effective values.
    EXPECT_NE(run.out.find(",443.2369,62.8319,59.9510,8.7368,,,264.2844,17.6544,D,3.396,ok,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(",D,method,787.0296,1062.3797,pass,pass,所选孔口按 API 526 有效值合格（须以制造厂的额定值复核）\n"),
              std::string::npos) << run.out;
}

TEST(Program, TheTemplateWithCaptionsIsReadFromStandardInput)
{
    const ProgramRun made = RunProgram({QStringLiteral("--batch-template"), QStringLiteral("--chinese")});
    ASSERT_EQ(made.status, 0);
    EXPECT_EQ(made.out.rfind("位号,项目名称,备注,保温类型选择,", 0), 0U) << made.out;
    const ProgramRun run = RunProgram({QStringLiteral("--batch"), QStringLiteral("-")}, QByteArray::fromStdString(made.out));
    EXPECT_EQ(run.status, 0) << run.err;
    // The input has the window's captions as its header, yet the output is headed with the keys,
    // so what reads the results need not know which header was used.
    EXPECT_EQ(run.out.rfind("tag,project,note,insulation,", 0), 0U) << run.out;
    // The template's valve is the letter D: R takes its 0.975, and the row passes by its effective values.
    EXPECT_NE(run.out.find(",443.2369,62.8319,59.9510,8.7368,,,264.2844,17.6544,D,3.396,ok,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(",D,method,787.0296,1062.3797,pass,pass,所选孔口按 API 526 有效值合格（须以制造厂的额定值复核）\n"),
              std::string::npos) << run.out;
}

TEST(Program, ABadInputExitsWithOneAndWritesNoOutputFile)
{
    QTemporaryDir dir;
    // The header is row 1, so the faulty value air is in row 2, column 2, which is the :2:2:
    // expected after the file name.
    const QString table = WriteTable(dir, "tag,medium\nV-1,air\n");
    const QString output = dir.filePath(QStringLiteral("out.csv"));
    const ProgramRun run = RunProgram({QStringLiteral("--batch"), table, QStringLiteral("-o"), output});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "safety-valve-calc: " + table.toStdString()
                           + ":2:2: “medium”的值“air”不是列表中的项（介质为气体、介质为水蒸气、介质为液体，或序号 0–2）\n");
    // The output name was given, but the failed run must not leave even an empty file that could
    // be mistaken for results.
    EXPECT_FALSE(QFile::exists(output));
}

// On a terminal the batch tells its progress on the error stream (run under script(1), which
// gives the program a terminal); into a pipe it says nothing (the tests above).
TEST(Program, ShowsProgressOnATerminal)
{
    QTemporaryDir dir;
    // script passes this text to a shell, so the paths are quoted to keep spaces in them from
    // splitting an argument.
    const QString command = QStringLiteral("'%1' --batch '%2' -o '%3'")
                                .arg(QStringLiteral(SVC_EXECUTABLE), WriteTable(dir, "tag,q\nV-1,400\nV-2,400\n"),
                                     dir.filePath(QStringLiteral("out.csv")));
    // With -e script returns the program's exit status, so the check below is about the program;
    // -q silences its own messages and /dev/null takes its transcript. A terminal joins both
    // streams, which is why the progress is looked for in out.
    const ProgramRun run = RunProgram({QStringLiteral("-qec"), command, QStringLiteral("/dev/null")}, {}, QStringLiteral("script"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("已计算 2 行"), std::string::npos) << run.out;
}

}  // namespace

int main(int argc, char** argv)
{
    // The core application has no graphical part, so these tests start without a display; the
    // program under test runs as a separate process.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
