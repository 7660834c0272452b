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
    std::string command;
    int status;
    std::string err;     // the error stream holds this ("" : is empty)
    const char* check;   // a command run after it that must succeed (the files are as they should be)
    const char* needs = "";  // a command that must succeed for the row to run, else it is skipped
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
    if (row.needs[0] != '\0' && Bash(dir.path(), QString::fromUtf8(row.needs)).status != 0)
        GTEST_SKIP() << "needs: " << row.needs;
    const Outcome run = Bash(dir.path(), QString::fromStdString(row.command));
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

// Runs the batch on a FIFO that gives the header and 700 rows (more than one read) and then
// nothing, waits for both outputs' temporary files to appear, ends the program with the signal,
// and exits with its status. Job control (set -m) keeps SIGINT from being ignored by a command
// run in the background; its notices go to standard output.
std::string Interrupted(const char* signal)
{
    return std::string("exec 2>&1; set -m; mkfifo in.fifo; "
                       "{ head -1 plant.csv; yes \"$(sed -n 2p plant.csv)\" | head -n 700; exec sleep 60; } > in.fifo & w=$!; "
                       "$B --batch in.fifo -o out.csv --sheets s.pdf & p=$!; "
                       "for i in $(seq 300); do ls out.csv.?????? s.pdf.?????? >/dev/null 2>&1 && break; sleep 0.1; done; "
                       "kill -") + signal + " $p; wait $p; s=$?; kill $w; exit $s";
}

// What the documented examples give, for comparing.
const char* const kPlantResults = "$B --batch plant.csv > expected.csv";

// The plant's first row with valve columns added: COLUMNS after its header, CELLS after its
// cells (printf escapes such as \xe2 allowed), run into o.csv.
std::string FirstRowWith(const char* columns, const char* cells)
{
    return std::string("h=$(head -1 plant.csv | tr -d '\\r\\n'); r=$(sed -n 2p plant.csv | tr -d '\\r\\n'); "
                       "printf \"%s,") + columns + "\\n%s," + cells + "\\n\" \"$h\" \"$r\" > w.csv; $B --batch w.csv -o o.csv";
}

// A steam row (Pw, q and q_from_if97 as given) and a gas row, in the columns the batch knows.
const char* const kSteamHeader = "tag,insulation,vessel,opening,medium,t,q,Do,L,Pw,K,M,Z,T,k,water,q_from_if97\\n";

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
        // The PDF goes through the same output as the table: compared with every input and with
        // the table by the file it is (or will be), refused before anything is read or written.
        ShellRow{"SheetsOntoTheFileOnStandardInput", "cp plant.csv keep; $B --batch - --sheets plant.csv < plant.csv", 2,
                 "safety-valve-calc: PDF 文件“plant.csv”就是输入文件“<标准输入>”，计算书会覆盖输入；请另选 PDF 文件名\n",
                 "cmp plant.csv keep"},
        ShellRow{"SheetsAndTableOneNewFile", "$B --batch plant.csv -o o.csv --sheets ./o.csv", 2,
                 "safety-valve-calc: PDF 文件“./o.csv”与结果表格“o.csv”是同一个文件，一个会覆盖另一个；请另选文件名\n",
                 "test $(ls | wc -l) = 2"},
        ShellRow{"SheetsThroughADanglingLinkToTheTable", "ln -s o2.csv l.pdf; $B --batch plant.csv --sheets l.pdf -o o2.csv", 2,
                 "是同一个文件", "test -L l.pdf && test ! -e o2.csv && test $(ls | wc -l) = 3"},
        ShellRow{"SheetsOntoTheRedirectedTable", "$B --batch plant.csv --sheets r2.csv > r2.csv", 2,
                 "safety-valve-calc: PDF 文件“r2.csv”与结果表格“<标准输出>”是同一个文件", "test -f r2.csv && test ! -s r2.csv"},
        // Appending to an input keeps it (the shell does not empty it first): refused, kept whole.
        ShellRow{"TableAppendedToTheInput", "cp plant.csv keep; $B --batch plant.csv >> plant.csv", 2,
                 "safety-valve-calc: 输出文件“<标准输出>”就是输入文件“plant.csv”，结果会覆盖输入；请另选输出文件名\n",
                 "cmp plant.csv keep"},
        // Names are bytes: two GBK names are two files, neither holds U+FFFD.
        ShellRow{"SheetsNamesNotUtf8",
                 "$B --batch plant.csv --sheets $'\\xb7\\xd6.pdf' -o 1.csv && $B --batch plant.csv --sheets $'\\xb8\\xd6.pdf' -o 2.csv", 0, "",
                 "test $(ls | wc -l) = 6 && head -c 5 $'\\xb7\\xd6.pdf' | grep -q %PDF- && head -c 5 $'\\xb8\\xd6.pdf' | grep -q %PDF-"},
        // A FIFO is written into, as with -o.
        ShellRow{"SheetsIntoAFifo", "mkfifo s.fifo; cat s.fifo > got.pdf & $B --batch plant.csv --sheets s.fifo -o o.csv; s=$?; wait; exit $s",
                 0, "", "test -p s.fifo && head -c 5 got.pdf | grep -q %PDF- && tail -c 6 got.pdf | grep -q %%EOF"},
        // "-": the PDF on standard output, the table in its own file; both there is refused.
        ShellRow{"SheetsOnStandardOutput", "cat plant.csv | $B --batch - --sheets - -o o.csv > got.pdf", 0, "",
                 "head -c 5 got.pdf | grep -q %PDF- && test ! -e ./- && $B --batch plant.csv -o - | cmp - <(tail -c +4 o.csv)"},
        ShellRow{"SheetsAndTableBothOnStandardOutput", "cat plant.csv | $B --batch - --sheets -", 2,
                 "safety-valve-calc: --sheets - 把 PDF 写到标准输出，结果表格也写到标准输出；请用 -o 把结果表格写到文件\n", ""},
        // Names up to the 255 bytes a name may have, the temporary name shortened to fit (a
        // Chinese name not cut within a character).
        ShellRow{"NamesOf255Bytes", "n=$(printf 'a%.0s' {1..251}); $B --batch plant.csv -o $n.csv --sheets $n.pdf", 0, "",
                 "n=$(printf 'a%.0s' {1..251}); test -s $n.csv && test -s $n.pdf && test $(ls | wc -l) = 4"},
        ShellRow{"ChineseNamesOf253Bytes", "n=$(printf '文%.0s' {1..83}); $B --batch plant.csv -o $n.csv --sheets $n.pdf", 0, "",
                 "n=$(printf '文%.0s' {1..83}); test -s $n.csv && test -s $n.pdf && test $(ls | wc -l) = 4"},
        // A link that leads nowhere yet: the table is written where it leads, as the shell's ">" does.
        ShellRow{"OutputThroughADanglingLink", "ln -s real.csv l.csv; $B --batch plant.csv -o l.csv", 0, "",
                 "test -L l.csv && test -f real.csv && $B --batch plant.csv | cmp - <(tail -c +4 real.csv)"},
        // The PDF's write failures end as the table's do: status 3, the reason in Chinese, no file.
        ShellRow{"SheetsIntoAFolder", "mkdir d; $B --batch plant.csv --sheets d -o o.csv", 3,
                 "safety-valve-calc: d: 无法写入（这是一个文件夹，不是文件）\n", "test $(ls | wc -l) = 3"},
        ShellRow{"SheetsFolderMissing", "$B --batch plant.csv --sheets no/such.pdf -o o.csv", 3,
                 "safety-valve-calc: no/such.pdf: 无法写入（没有这个文件或文件夹）\n", "test $(ls | wc -l) = 2"},
        ShellRow{"SheetsFileSizeLimit", "ulimit -f 16; $B --batch plant.csv --sheets s.pdf -o o.csv", 3,
                 "safety-valve-calc: s.pdf: 无法写入（文件过大（超出文件大小限制））\n", "test $(ls | wc -l) = 2"},
        // Ended by a signal while waiting for rows: the temporary files of both outputs are
        // removed, and the program ends by that signal (status 128 + its number).
        ShellRow{"InterruptedBySigint", Interrupted("INT"), 130, "", "test $(ls | wc -l) = 3"},
        ShellRow{"InterruptedBySigterm", Interrupted("TERM"), 143, "", "test $(ls | wc -l) = 3"},
        ShellRow{"InterruptedBySighup", Interrupted("HUP"), 129, "", "test $(ls | wc -l) = 3"},
        ShellRow{"InterruptedBySigusr1", Interrupted("USR1"), 138, "", "test $(ls | wc -l) = 3"},
        ShellRow{"InterruptedBySigalrm", Interrupted("ALRM"), 142, "", "test $(ls | wc -l) = 3"},
        ShellRow{"InterruptedBySigquit", "ulimit -c 0; " + Interrupted("QUIT"), 131, "", "test $(ls | wc -l) = 3"},
        // A file the user protected is never replaced, the table and the PDF alike: refused before
        // anything is read, the old file kept with its mode. A file without any write bit is kept
        // even from root (stricter than the shell, which lets root overwrite it).
        ShellRow{"ReadOnlyTableKept", "$B --batch v.svcase -o r.csv && cp r.csv keep && chmod 444 r.csv && $B --batch plant.csv -o r.csv", 3,
                 "safety-valve-calc: r.csv: 无法写入（文件是只读的（权限 0444），不会替换它；请另选文件名，或先改为可写（chmod u+w））\n",
                 "cmp r.csv keep && test $(stat -c %a r.csv) = 444 && test $(ls | wc -l) = 4"},
        ShellRow{"ReadOnlyPdfKept", "echo old > s.pdf; chmod 444 s.pdf; $B --batch plant.csv --sheets s.pdf -o o.csv", 3,
                 "safety-valve-calc: s.pdf: 无法写入（文件是只读的（权限 0444），不会替换它；请另选文件名，或先改为可写（chmod u+w））\n",
                 "test \"$(cat s.pdf)\" = old && test $(stat -c %a s.pdf) = 444 && test $(ls | wc -l) = 3"},
        ShellRow{"ReadOnlyTableThroughALink", "echo old > real.csv; chmod 444 real.csv; ln -s real.csv l.csv; $B --batch plant.csv -o l.csv", 3,
                 "safety-valve-calc: l.csv: 无法写入（文件是只读的（权限 0444）",
                 "test \"$(cat real.csv)\" = old && test -L l.csv && test $(ls | wc -l) = 4"},
        // A file only its owner may write, run by another user: refused as the shell refuses it,
        // by the system's own access check (the folder may be written, the file may not).
        ShellRow{"OthersFileKeptFromAnotherUser",
                 "echo old > r.csv; echo old > s.pdf; chmod 644 r.csv s.pdf; chmod 777 .; "
                 "setpriv --reuid=nobody --regid=nogroup --clear-groups bash -c '! echo x > r.csv' 2>/dev/null || exit 9; "
                 "setpriv --reuid=nobody --regid=nogroup --clear-groups $B --batch plant.csv -o r.csv; a=$?; "
                 "setpriv --reuid=nobody --regid=nogroup --clear-groups $B --batch plant.csv --sheets s.pdf -o o.csv; test $a$? = 33",
                 0, "safety-valve-calc: r.csv: 无法写入（没有写这个文件的权限（权限 0644），不会替换它；请另选文件名）\n"
                    "safety-valve-calc: s.pdf: 无法写入（没有写这个文件的权限（权限 0644）",
                 "test \"$(cat r.csv)\" = old && test \"$(cat s.pdf)\" = old && test $(ls | wc -l) = 4",
                 "test $(id -u) = 0 && id nobody && command -v setpriv && setpriv --reuid=nobody --regid=nogroup --clear-groups test -x \"$B\""},
        // An unprivileged user may still replace a file of its own (the access check, not the owner).
        ShellRow{"OwnFileReplacedByAnotherUser",
                 "chmod 777 .; setpriv --reuid=nobody --regid=nogroup --clear-groups bash -c 'echo old > r.csv; \"$B\" --batch plant.csv -o r.csv'",
                 0, "", "$B --batch plant.csv | cmp - <(tail -c +4 r.csv) && test $(stat -c %U r.csv) = nobody",
                 "test $(id -u) = 0 && id nobody && command -v setpriv && setpriv --reuid=nobody --regid=nogroup --clear-groups test -x \"$B\""},
        // The encoding is decided from the whole file: one stray byte in a UTF-8 table is an error
        // at its line and column, never a reason to read the table as GB18030.
        ShellRow{"StrayByteInAUtf8Table", "printf 'tag,project,note\nV-1,乙烯装置,a\nV-2,乙烯装置,25\\xb0C\n' > m.csv; $B --batch m.csv -o o.csv", 1,
                 "safety-valve-calc: m.csv:3:3: 单元格不是 UTF-8 编码的文本（字节 0xB0）；文件的其余部分是 UTF-8：请改正该处的字符，或把整个文件另存为 UTF-8\n",
                 "test ! -e o.csv"},
        ShellRow{"StrayByteInAQuotedCellOnItsOwnLine", "printf 'tag,project,note\nV-1,乙烯装置,\"a\nb\\xb0c\nd\"\n' > m.csv; $B --batch m.csv", 1,
                 "safety-valve-calc: m.csv:3:3: 单元格不是 UTF-8 编码的文本（字节 0xB0）", ""},
        ShellRow{"BadByteInAGbkTableAtItsPlace", "printf 'tag,note,project\nV-1,\\xd6\\xd0,x\nV-2,y,\\xd6\\xd0\\xff\n' > g.csv; $B --batch g.csv", 1,
                 "safety-valve-calc: g.csv:3:3: 单元格既不是 UTF-8 也不是 GB18030（GBK）编码的文本\n", ""},
        ShellRow{"GbkTableStillRead", "printf 'tag,note\nV-1,\\xd6\\xd0\\xce\\xc4\n' > g.csv; $B --batch g.csv > got.csv", 0,
                 "safety-valve-calc: g.csv: 不是 UTF-8 编码，按 GB18030（GBK）编码读取\n", "grep -q '^V-1,中文,' got.csv"},
        ShellRow{"Utf16Table", "printf '\\xff\\xfet\\x00a\\x00g\\x00\\n\\x00' > u.csv; $B --batch u.csv", 1,
                 "safety-valve-calc: u.csv:1: 文件是 UTF-16 编码（Excel 的“Unicode 文本”），不是 CSV 表格的编码；请在 Excel 中另存为“CSV UTF-8（逗号分隔）”", ""},
        // What is kept for the PDF is kept as parsed, never read as a table again.
        ShellRow{"SeparatorsInACellWithSheets",
                 "printf 'tag,note,project\nV-1,\"%s\",\"%s\"\n' \"$(printf ';%.0s' {1..40})\" \"$(printf '\\t%.0s' {1..40})\" > s.csv; "
                 "$B --batch s.csv --sheets s.pdf -o o.csv", 0, "", "head -c 5 s.pdf | grep -q %PDF- && test -s o.csv"},
        // A cell is limited as UTF-8, so a GBK cell that grows past 1 MiB is refused at its place.
        ShellRow{"GbkCellGrowingPast1MiB",
                 "{ printf 'tag,note\nV-1,'; yes $'\\xd6\\xd0' | tr -d '\\n' | head -c 734004; printf '\\n'; } > g.csv; $B --batch g.csv -o o.csv --sheets s.pdf", 1,
                 "safety-valve-calc: g.csv:2:2: 单元格长于 1 MiB（按 UTF-8 计）\n", "test $(ls | wc -l) = 3"},
        // An error message quoting a cell of nearly 1 MiB: the output reads back, to the same table.
        ShellRow{"ErrorCellOver1MiBReadsBack",
                 "{ head -1 plant.csv; printf 'V-101,P,保温设备,半球封头卧式压力容器,,全启式安全阀,介质为气体,100,'; "
                 "yes 1 | tr -d '\\n' | head -c 1048000; printf 'x,2,10,,,1.0,0.65,29,1,100,1.4,,,\\n'; } > e.csv; "
                 "$B --batch e.csv -o o.csv && $B --batch o.csv -o o2.csv",
                 0, "", "test $(wc -c < o.csv) -gt 2096000 && cmp o.csv o2.csv"},
        // A number of a million digits is read in time linear in its length (it took half a minute):
        // q = 400.777… (latent heat, W ∝ 1/q) gives 443.2369 × 400 / 400.7777… = 442.3767 kg/h.
        ShellRow{"MillionDigitNumber",
                 "{ head -1 plant.csv; printf 'V-101,P,保温设备,半球封头卧式压力容器,,全启式安全阀,介质为气体,100,400.'; "
                 "yes 7 | tr -d '\\n' | head -c 1048000; printf ',2,10,,,1.0,0.65,29,1,100,1.4,,,\\n'; } > n.csv; $B --batch n.csv > got.csv",
                 0, "", "grep -q ',442.3767,62.8319,59.8346,8.7283,,,' got.csv"},
        // Inputs are opened one at a time: 3,000 tables where only 64 files may be open at once.
        ShellRow{"ThreeThousandInputsUnder64OpenFiles",
                 "mkdir t; for i in $(seq 3000); do printf 'tag,q\\nV-%d,400\\n' $i > t/$i.csv; done; "
                 "sh -c 'ulimit -n 64; exec \"$B\" --batch t/*.csv v.svcase - -o out.csv' < plant.csv",
                 0, "", "test $(wc -l < out.csv) = 3007 && grep -q '^V-2999,' out.csv && tail -1 out.csv | grep -q '^T-401,'"},
        // Messages that name the place and say what to do.
        ShellRow{"ExcelSeparatorLine", "printf 'sep=;\ntag;q;medium\nV-1;400;0\n' > s.csv; $B --batch s.csv > got.csv", 0, "",
                 "grep -q '^V-1,400,0,' got.csv"},
        ShellRow{"TrailingSeparatorInTheHeader", "printf 'tag,q,\nV-1,400,\n' > t.csv; $B --batch t.csv", 1,
                 "safety-valve-calc: t.csv:1:3: 第 3 列没有列名（表头行末尾多了一个分隔符，或两个分隔符连在一起）；请删去多余的分隔符，或填上列名\n", ""},
        ShellRow{"InvisibleCharacterInTheHeader", "printf '\\xef\\xbb\\xbf\\xef\\xbb\\xbftag,q\nV-1,400\n' > i.csv; $B --batch i.csv", 1,
                 "safety-valve-calc: i.csv:1:1: 列名“tag”中有看不见的字符（U+FEFF 字节顺序标记）；请在文本编辑器中删去它\n", ""},
        ShellRow{"NonBreakingSpaceInTheHeader", "printf 'tag,q\\xc2\\xa0\nV-1,400\n' > i.csv; $B --batch i.csv", 1,
                 "safety-valve-calc: i.csv:1:2: 列名“q”中有看不见的字符（U+00A0 不换行空格）；请在文本编辑器中删去它\n", ""},
        ShellRow{"RepeatedHeaderRow", "cat plant.csv plant.csv > two.csv; $B --batch two.csv -o o.csv", 1,
                 "safety-valve-calc: two.csv:7: 这一行重复了表头（几个表格首尾相接了？）；请删去这一行，或把各表格作为单独的输入文件给出\n",
                 "test ! -e o.csv"},
        ShellRow{"DecimalCommaAndThousandsSeparator", "printf 'tag,q,Do\nV-1,\"1,400\",\"2,5\"\n' > c.csv; $B --batch c.csv > got.csv", 0,
                 "safety-valve-calc: c.csv:2:2: 提示：“1,400”中的逗号既不是小数点也不能作千位分隔，这个值不会被当作数；请写成不带逗号的数，"
                 "小数点用“.”（例如 1400 或 1.4）\nsafety-valve-calc: c.csv:2:3: 提示：“2,5”中的逗号",
                 "grep -q '^V-1,\"1,400\",\"2,5\",' got.csv"},
        ShellRow{"CaseFileOnStandardInput", "$B --batch - < v.svcase", 1,
                 "safety-valve-calc: <标准输入>:1: 这是 JSON 文本（算例文件？），不是 CSV 表格；算例文件请以 .svcase 结尾的文件名给出"
                 "（标准输入和其他文件名都按 CSV 表格读取）\n", ""},
        ShellRow{"CaseFileNamedJson", "tr -d '\\n' < v.svcase > v.json; $B --batch v.json", 1,
                 "safety-valve-calc: v.json:1: 这是 JSON 文本（算例文件？）", ""},
        ShellRow{"ClosedStandardInput", "$B --batch - <&-", 1,
                 "safety-valve-calc: <标准输入>: 无法读取（标准输入已关闭；请用“< 文件”或管道给出表格）\n", ""},
        ShellRow{"ClosedStandardOutput", "$B --batch plant.csv >&-", 3,
                 "safety-valve-calc: <标准输出>: 无法写入（标准输出已关闭；请用 -o 给出结果文件，或把标准输出重定向到文件）\n", ""},
        // With standard output closed, no file opened later takes its place: the inputs stay as they were.
        ShellRow{"ClosedStandardOutputWithAnOutputFile", "cp plant.csv keep; $B --batch plant.csv -o o.csv >&-", 0, "",
                 "cmp plant.csv keep && $B --batch plant.csv | cmp - <(tail -c +4 o.csv)"},
        ShellRow{"GbkAfterTheFirst64KiBOfAPipe", "{ echo tag,note; yes V-1,a | head -n 20000; printf 'V-2,\\xd6\\xd0\\n'; } | $B --batch - -o o.csv", 1,
                 "safety-valve-calc: <标准输入>:20002:2: 单元格不是 UTF-8 编码的文本（字节 0xD6）；从管道读入的表格按开头部分判断编码："
                 "GBK 编码的表格请以文件给出，或先另存为 UTF-8\n", "test ! -e o.csv"},
        // Control characters reach neither the terminal nor the outputs.
        ShellRow{"EscapeSequenceInACell", "printf 'tag,note\nV-1,a\\x1b[31mred\n' > e.csv; $B --batch e.csv -o o.csv", 1,
                 "safety-valve-calc: e.csv:2:2: 单元格含控制字符 0x1B（看不见的字符，常由复制粘贴带入）；请删去它\n", "test ! -e o.csv"},
        // The same in a case file, written as JSON escapes: refused at its key and place once read.
        ShellRow{"EscapeSequenceInACaseFileNote", "sed 's/\"note\": \"/&a\\\\u001b[31m/' v.svcase > e.svcase; $B --batch e.svcase -o o.csv", 1,
                 "safety-valve-calc: e.svcase: “note”的值第 2 个字符是控制字符 0x1B（写作 \\u001b；看不见的字符，常由复制粘贴带入）；请删去它\n",
                 "test ! -e o.csv && grep -q 'a\\\\u001b' e.svcase"},
        ShellRow{"RightToLeftOverrideInATag", "printf 'tag,q\n\xe2\x80\xaeV-1,400\n' > b.csv; $B --batch b.csv --sheets b.pdf -o o.csv", 0, "",
                 "pdftotext -f 1 -l 1 b.pdf - | grep -q '\\\\u202EV-1'"},
        // Characters that reorder text in the document number and the valve model: escaped on the
        // sheet's head and its front and selection (the model twice, the cover wraps it), so that nothing reads backwards.
        ShellRow{"RightToLeftOverrideInTheDocumentNumberAndValveModel",
                 "(head -1 plant.csv | tr -d '\\r\\n'; echo ,doc_no,valve_model,valve_letter; sed -n 2p plant.csv | tr -d '\\r\\n'; "
                 "printf ',JS\\xe2\\x80\\xaeA-01,C61\\xe2\\x80\\xae-Y24A,D\\n') > b.csv; $B --batch b.csv --sheets b.pdf -o o.csv", 0, "",
                 "pdftotext b.pdf - > b.txt && grep -q '文件编号：JS\\\\u202EA-01' b.txt && "
                 "test $(grep -c 'C61\\\\u202E-Y24A' b.txt) -ge 2 && ! grep -q 'A42Y-' b.txt"},
        // A document number of 6 KB: the page head keeps its share (shortened with " … "), the sheet
        // its body from the first page on, and the number stands whole once, in the body (hyphens
        // aside: pdftotext joins a line ending in one to the next without it).
        ShellRow{"LongDocumentNumberLeavesTheSheetItsBody",
                 "(head -1 plant.csv | tr -d '\\r\\n'; echo ,doc_no; sed -n 2p plant.csv | tr -d '\\r\\n'; "
                 "printf ',%s\\n' \"$(printf 'JS-V101-01 %.0s' $(seq 580))\") > l.csv; $B --batch l.csv --sheets l.pdf -o o.csv", 0, "",
                 "test $(pdfinfo l.pdf | sed -n 's/^Pages: *//p') -le 6 && pdftotext -f 2 -l 2 l.pdf - > p2.txt && "
                 "grep -q '^结论：有效' p2.txt && head -4 p2.txt | grep -q '…' && "
                 "pdftotext l.pdf - | tr -d ' \\n-' | grep -c \"文件编号：$(printf 'JSV10101%.0s' $(seq 580))\" | grep -qx 1"},
        // A tag of 1,000 characters and a valve model of 27 KB: each cover cell keeps to a dozen
        // lines, so that the cover stays one page with its signatures, over its foot nowhere.
        ShellRow{"LongTagAndValveModelKeepToTheCoverPage",
                 "r=$(sed -n 2p plant.csv | tr -d '\\r\\n' | cut -d, -f2-); (head -1 plant.csv | tr -d '\\r\\n'; "
                 "echo ,valve_model,valve_letter; printf '%s,%s,,D\\n' \"$(printf 'T%.0s' $(seq 1000))\" \"$r\"; "
                 "printf 'V-2,%s,%s,D\\n' \"$r\" \"$(printf '模%.0s' $(seq 9000))\") > c.csv; $B --batch c.csv --sheets c.pdf -o o.csv", 0, "",
                 "pdftotext -f 1 -l 1 c.pdf - > p1.txt && tr -d ' \\n' < p1.txt | grep -q '汇总表第1页共1页' && grep -q '^签署' p1.txt && "
                 "grep -q '^2$' p1.txt && grep -q '…' p1.txt"},
        // Valve inputs read as a user means them, each refused at its place with the reason.
        ShellRow{"ValveKTypedAsAPercentage", FirstRowWith("valve_K,valve_area", "90,100"), 1,
                 "额定排量系数“90”大于 1（应满足 0 < K ≤ 1；是否按百分数填写了？）\n", "test ! -e o.csv"},
        ShellRow{"ValveAreaBeyondAnyValve", FirstRowWith("valve_area,valve_K", "1e308,0.9"), 1,
                 "面积“1e308”过大，应不大于 167741.6 mm²（API 526 最大孔口 T 的有效面积 16774.16 mm² 的 10 倍；面积以 mm² 计）\n",
                 "test ! -e o.csv"},
        ShellRow{"ZeroWidthSpaceInAValveLetter", FirstRowWith("valve_letter", "D\\xe2\\x80\\x8b"), 1,
                 "中有看不见的字符（U+200B 零宽空格），请删去它\n", "test ! -e o.csv"},
        ShellRow{"FullWidthDigitsInAValveArea", FirstRowWith("valve_area,valve_K", "１００,0.9"), 1,
                 "面积“１００”中有全角字符“１”，请用半角输入\n", "test ! -e o.csv"},
        ShellRow{"DecimalCommaInTheValveK", FirstRowWith("valve_area,valve_K", "100,\\\"0,9\\\""), 1,
                 "额定排量系数“0,9”中的“,”不是小数点（也不能作千位分隔），小数点应为“.”\n", "test ! -e o.csv"},
        ShellRow{"ByteOrderMarkBeforeAValveType", FirstRowWith("valve_type,valve_letter", "\\xef\\xbb\\xbfpilot,D"), 1,
                 "中有看不见的字符（U+FEFF 字节顺序标记），请删去它\n", "test ! -e o.csv"},
        // A control character written as a JSON escape in a case file's tag, as in its note.
        ShellRow{"EscapeSequenceInACaseFileTag", "sed 's/\"tag\": \"/&\\\\u0007/' v.svcase > e.svcase; $B --batch e.svcase -o o.csv", 1,
                 "safety-valve-calc: e.svcase: “tag”的值第 1 个字符是控制字符 0x07（写作 \\u0007；看不见的字符，常由复制粘贴带入）；请删去它\n",
                 "test ! -e o.csv"},
        // The check column says each thing once, and only on a row that completed.
        ShellRow{"NoIf97NoteOnARowThatStopped",
                 std::string("printf '") + kSteamHeader + "E-1,0,0,0,1,100,2257,,10,8.0,0.65,18,0.9,300,1.3,,1\\n' > e.csv; "
                 "$B --batch e.csv -o o.csv", 0, "", "grep -q 'is not a valid floating point value' o.csv && ! grep -q IAPWS o.csv"},
        ShellRow{"If97RangeNamedOnce",
                 std::string("printf '") + kSteamHeader + "H-1,0,0,0,1,100,2257,2,10,20,0.65,18,0.9,300,1.3,,1\\n' > h.csv; "
                 "$B --batch h.csv -o o.csv", 0, "", "test $(grep -o '高于 350 °C 的饱和压力' o.csv | wc -l) = 1"},
        ShellRow{"WaterOnAGasRowSaidToBeUnused",
                 std::string("printf '") + kSteamHeader + "G-1,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4,1,\\n' > g.csv; "
                 "$B --batch g.csv -o o.csv", 0, "", "test $(grep -o 'water = 1 只用于液体，本行介质为气体，未予采用。' o.csv | wc -l) = 1"},
        ShellRow{"If97FilledqNamedOnTheSheet",
                 std::string("printf '") + kSteamHeader + "S-1,0,0,0,1,100,,2,10,8.0,0.65,18,0.9,300,1.3,,1\\n' > q.csv; "
                 "$B --batch q.csv --sheets q.pdf -o o.csv", 0, "",
                 "pdftotext q.pdf - | tr -d ' \\n' | grep -q 'IAPWS-IF97：q已取Ps=8.86MPa下饱和水的汽化热1388.2kJ/kg'"},
        // A q 10.05 % off the latent heat at Ps reads 10.05 %, beyond the 10 % the note starts at.
        ShellRow{"PercentJustBeyondTheBandEdge",
                 std::string("printf '") + kSteamHeader + "S-1,0,0,0,1,100,1527.7,2,10,8.0,0.65,18,0.9,300,1.3,,\\n' > p.csv; "
                 "$B --batch p.csv -o o.csv", 0, "", "grep -q '相差 10.05%' o.csv"},
        ShellRow{"EscapeSequenceInAFileName", "cp plant.csv $'a\\x1b[31m.csv'; $B --batch $'a\\x1b[31m.csv' -o $'a\\x1b[31m.csv'", 2,
                 "safety-valve-calc: 输出文件“a\\x1B[31m.csv”就是输入文件“a\\x1B[31m.csv”，结果会覆盖输入；请另选输出文件名\n", ""},
        ShellRow{"DuplicateColumnNamedAsWritten", "printf 't,排放温度(℃)\n' > d.csv; $B --batch d.csv", 1,
                 "safety-valve-calc: d.csv:1:2: 列“排放温度(℃)”与第 1 列“t”是同一列（t），重复；请删去其中一列\n", ""},
        ShellRow{"TemplateHasEveryColumn", "$B --batch-template > t.csv", 0, "",
                 "head -1 t.csv | grep -q ',drainage_credit,water,q_from_if97,valve_model,valve_dn_in,valve_dn_out,valve_pn,"
                 "valve_type,valve_letter,valve_area,valve_K,valve_Kb$' && $B --batch t.csv | grep -q ',264.2844,'"},
        // The template has every column the reader knows (as the unknown-column message lists
        // them), and with --chinese every one of them under its caption, none left as its key.
        ShellRow{"TemplateHasEveryKnownColumnAndEveryCaption",
                 "printf 'zz\n1\n' > u.csv; $B --batch u.csv 2> known.txt; test $? = 1", 0, "",
                 "sed -n 's/.*可用的列：\\(.*\\)，或窗口中的中文标签）$/\\1/p' known.txt | tr -d ' ' | tr ',' '\\n' | sort > k && "
                 "test $(wc -l < k) -ge 40 && $B --batch-template | head -1 | tr ',' '\\n' | sort | cmp - k && "
                 "$B --batch-template --chinese > c.csv && head -1 c.csv | tr ',' '\\n' | sort | comm -12 - k | cmp - /dev/null && "
                 "test $(head -1 c.csv | tr ',' '\\n' | sort -u | wc -l) = $(wc -l < k) && $B --batch c.csv | grep -q ',264.2844,'"},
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
