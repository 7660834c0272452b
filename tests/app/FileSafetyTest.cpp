// The program run as a user runs it from a shell, with the files careless or hostile use leaves:
// the output named as an input, a file size limit, devices and FIFOs, pipes and standard input,
// names that are not UTF-8. Each row is a shell command (bash, in a fresh folder holding
// the documented examples v.svcase and plant.csv; $B is the program) and what must come of it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "tests/support/NamedRows.h"

namespace {

using testing_support::PrintTo;

struct ShellRow {
    const char* name;
    const char* command;
    int status;
    std::string err;     // the error stream holds this ("" : is empty)
    const char* check;   // a command run after it that must succeed (the files are as they should be)
};

class Reproductions : public ::testing::TestWithParam<ShellRow> {};

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome Bash(const QString& folder, const QString& command)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("B"), QStringLiteral(SVC_EXECUTABLE));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
    process.closeWriteChannel();
    // A hang is the fault some rows look for: it fails here instead of stopping the suite.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {-2, "", "hung"};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

TEST_P(Reproductions, EndAsTheyShould)
{
    const ShellRow& row = GetParam();
    QTemporaryDir dir;
    for (const char* name : {"V-101.svcase", "plant.csv"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(SVC_EXAMPLES "/") + QLatin1String(name),
                                dir.filePath(QLatin1String(name == std::string("plant.csv") ? "plant.csv" : "v.svcase"))));
    const Outcome run = Bash(dir.path(), QString::fromUtf8(row.command));
    EXPECT_EQ(run.status, row.status) << run.err;
    if (row.err.empty())
        EXPECT_EQ(run.err, "");
    else
        EXPECT_NE(run.err.find(row.err), std::string::npos) << run.err;
    if (row.check[0] != '\0') {
        const Outcome check = Bash(dir.path(), QString::fromUtf8(row.check));
        EXPECT_EQ(check.status, 0) << row.check << "\n" << check.out << check.err;
    }
}

// What the documented examples give, for comparing.
const char* const kPlantResults = "$B --batch plant.csv > expected.csv";

INSTANTIATE_TEST_SUITE_P(
    Shell, Reproductions,
    ::testing::Values(
        // The output is one of the inputs, by any spelling: refused before anything is written.
        ShellRow{"OutputIsTheInput", "cp v.svcase keep; $B --batch v.svcase -o v.svcase", 2,
                 "safety-valve-calc: 输出文件“v.svcase”就是输入文件“v.svcase”，结果会覆盖输入；请另选输出文件名\n",
                 "cmp v.svcase keep"},
        ShellRow{"OutputIsTheInputByAnotherSpelling", "cp plant.csv keep; $B --batch plant.csv -o ./plant.csv", 2,
                 "就是输入文件", "cmp plant.csv keep"},
        ShellRow{"OutputIsTheInputThroughALink", "cp plant.csv keep; ln -s plant.csv link.csv; $B --batch link.csv v.svcase -o plant.csv",
                 2, "就是输入文件", "cmp plant.csv keep"},
        ShellRow{"OutputIsStandardInput", "cp plant.csv keep; $B --batch - -o plant.csv < plant.csv", 2, "就是输入文件",
                 "cmp plant.csv keep"},
        ShellRow{"StandardInputTwice", "$B --batch - - < plant.csv", 2, "标准输入（-）只能作为一个输入", ""},
        // A file size limit: the write fails with its reason, no signal ends the program.
        ShellRow{"FileSizeLimit", "for i in $(seq 50); do tail -n +2 plant.csv; done > rows; (head -1 plant.csv; cat rows) > big.csv; "
                                  "ulimit -f 4; $B --batch big.csv -o out.csv",
                 3, "safety-valve-calc: out.csv: 无法写入（文件过大（超出文件大小限制））\n", "! ls out.csv*"},
        // Devices and FIFOs are written into, never replaced.
        // (/dev/zero takes writes as /dev/null does; a test that ran as root with /dev/null could
        // not tell its own fault from another program's on a shared machine.)
        ShellRow{"OutputOntoADevice", "$B --batch plant.csv -o /dev/zero", 0, "", "test -c /dev/zero"},
        ShellRow{"OutputOntoAFullDevice", "$B --batch plant.csv -o /dev/full", 3,
                 "safety-valve-calc: /dev/full: 无法写入（磁盘已满）\n", "test -c /dev/full"},
        ShellRow{"OutputIntoAFifo", "mkfifo out.fifo; cat out.fifo > got.csv & $B --batch plant.csv -o out.fifo; s=$?; wait; exit $s", 0, "",
                 "test -p out.fifo && $B --batch plant.csv -o - | cmp - <(tail -c +4 got.csv)"},
        // Each input is read once: pipes, FIFOs and standard input work.
        ShellRow{"StandardInputFromAPipe", "cat plant.csv | $B --batch - > got.csv", 0, "",
                 "$B --batch plant.csv | cmp - got.csv"},
        ShellRow{"ProcessSubstitution", "$B --batch <(cat plant.csv) v.svcase > got.csv", 0, "",
                 "$B --batch plant.csv v.svcase | cmp - got.csv"},
        ShellRow{"InputFromAFifo", "mkfifo in.fifo; cat plant.csv > in.fifo & $B --batch in.fifo -o got.csv; s=$?; wait; exit $s", 0, "",
                 "$B --batch plant.csv | cmp - <(tail -c +4 got.csv)"},
        // Devices that never end are refused at their first problem, not read for ever.
        ShellRow{"EndlessDevicesAsInputs", "$B --batch /dev/zero; a=$?; $B --batch /dev/urandom; test $a$? = 11", 0,
                 "safety-valve-calc: /dev/zero:1:1: 单元格长于 1 MiB\nsafety-valve-calc: /dev/urandom:", ""},
        // Names that are not UTF-8 (GBK names as unzip leaves them) are used as they are.
        ShellRow{"GbkNames", "cp v.svcase $'\\xd6\\xd0.svcase'; $B --batch $'\\xd6\\xd0.svcase' -o $'\\xce\\xc4.csv'", 0, "",
                 "test -f $'\\xce\\xc4.csv' && test $(ls | wc -l) = 4"},
        ShellRow{"CaseFileSuffixInCapitals", "cp v.svcase V.SVCASE; $B --batch V.SVCASE > got.csv", 0, "",
                 "$B --batch v.svcase | cmp - got.csv"},
        // Messages in Chinese, each on a line of its own.
        ShellRow{"MissingInput", "$B --batch missing.csv", 1, "safety-valve-calc: missing.csv: 无法读取（没有这个文件或文件夹）\n", ""},
        ShellRow{"MissingCaseFile", "$B --batch missing.svcase", 1,
                 "safety-valve-calc: missing.svcase: 无法读取（没有这个文件或文件夹）\n", ""},
        ShellRow{"CaseFileNotJson", "echo '{\"format\": 1,}' > bad.svcase; $B --batch bad.svcase", 1,
                 "safety-valve-calc: bad.svcase: 文件不是有效的 JSON（第 1 行：逗号后面缺少键（或多了一个逗号））\n", ""},
        ShellRow{"OutputFolderMissing", "$B --batch plant.csv -o no/such/out.csv", 3,
                 "safety-valve-calc: no/such/out.csv: 无法写入（没有这个文件或文件夹）\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// On a terminal the progress line is ended before a problem is told, so that the two do not run
// together (run under script(1), which gives the program a terminal). The rows come through a
// FIFO with a pause in the middle, so that a progress line is shown before the bad row.
TEST(Progress, EndsItsLineBeforeAProblem)
{
    QTemporaryDir dir;
    const Outcome run = Bash(dir.path(), QStringLiteral(
        "mkfifo in.fifo; "
        "(echo tag,q; yes V,400 | head -n 20000; sleep 0.6; yes V,400 | head -n 20000; echo V,400,extra) > in.fifo & "
        "script -qec \"$B --batch in.fifo -o out.csv\" /dev/null; status=$?; wait; exit $status"));
    EXPECT_EQ(run.status, 1);
    const std::size_t problem = run.out.find("safety-valve-calc: in.fifo:40002:3: 这一行的单元格比表头多");
    ASSERT_NE(problem, std::string::npos) << run.out;
    ASSERT_NE(run.out.find("\r已计算 "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(problem - 2, 2), "\r\n") << run.out;  // the terminal's line end
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
