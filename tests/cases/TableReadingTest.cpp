// Tables as users have them: saved in GBK by a Chinese Excel, separated by semicolons or tabs,
// headed with the window's captions, with CR line ends, or the output of an earlier run edited
// and run again; and the places and texts of the problems such tables can have.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cases/Batch.h"
#include "cases/CsvTable.h"
#include "cases/HeaderAliases.h"
#include "tests/support/BatchFixture.h"
#include "tests/support/NamedRows.h"

namespace {

using testing_support::BatchFiles;
using testing_support::PrintTo;
using testing_support::ReadAll;
using Records = testing_support::Records;

// The reference: keys, commas, UTF-8, LF. A gas case and a steam case with a Chinese note.
const std::string kReference =
    "tag,note,insulation,vessel,opening,medium,t,q,Do,L,Pw,K,M,Z,T,k\n"
    "V-1,中文,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4\n"
    "V-2,,保温设备,半球封头卧式压力容器,全启式安全阀,介质为水蒸气,100,400,2,10,1.0,,29,1,20,1.4\n";

// The same table in other spellings.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string Gbk(std::string text)
{
    // 中文, the captions and items used above, in GBK.
    text = Replaced(text, "中文", "\xD6\xD0\xCE\xC4");
    text = Replaced(text, "保温设备", "\xB1\xA3\xCE\xC2\xC9\xE8\xB1\xB8");
    text = Replaced(text, "半球封头卧式压力容器",
                    "\xB0\xEB\xC7\xF2\xB7\xE2\xCD\xB7\xCE\xD4\xCA\xBD\xD1\xB9\xC1\xA6\xC8\xDD\xC6\xF7");
    text = Replaced(text, "全启式安全阀", "\xC8\xAB\xC6\xF4\xCA\xBD\xB0\xB2\xC8\xAB\xB7\xA7");
    text = Replaced(text, "介质为水蒸气", "\xBD\xE9\xD6\xCA\xCE\xAA\xCB\xAE\xD5\xF4\xC6\xF8");
    return text;
}

std::string CaptionHeader(const std::string& table)
{
    std::string header;
    std::string keys = table.substr(0, table.find('\n'));
    for (std::size_t start = 0; start <= keys.size();) {
        const std::size_t end = std::min(keys.find(',', start), keys.size());
        header += (header.empty() ? "" : ",") + std::string(cases::CaptionOfKey(keys.substr(start, end - start)));
        start = end + 1;
    }
    return header + table.substr(table.find('\n'));
}

struct SpellingRow {
    const char* name;
    std::string bytes;
    std::string note;  // on the error stream
};

class Spellings : public BatchFiles, public ::testing::WithParamInterface<SpellingRow> {};

TEST_P(Spellings, ReadAsTheReferenceTable)
{
    ASSERT_EQ(Run({Write("reference.csv", kReference)}), cases::kBatchDone) << stderr_;
    const std::string expected = stdout_;
    ASSERT_NE(expected.find("V-1,中文,"), std::string::npos);
    const std::string path = Write("table.csv", GetParam().bytes);
    ASSERT_EQ(Run({path}), cases::kBatchDone) << stderr_;
    EXPECT_EQ(stdout_, expected);
    EXPECT_EQ(stderr_, GetParam().note.empty() ? "" : "safety-valve-calc: " + path + GetParam().note);
}

const std::string kGbkNote = ": 不是 UTF-8 编码，按 GB18030（GBK）编码读取\n";

INSTANTIATE_TEST_SUITE_P(
    Tables, Spellings,
    ::testing::Values(
        SpellingRow{"Gbk", Gbk(kReference), kGbkNote},
        SpellingRow{"GbkWithCrLf", Replaced(Gbk(kReference), "\n", "\r\n"), kGbkNote},
        SpellingRow{"Semicolons", Replaced(kReference, ",", ";"), ""},
        SpellingRow{"Tabs", Replaced(kReference, ",", "\t"), ""},
        SpellingRow{"SemicolonsAndGbk", Gbk(Replaced(kReference, ",", ";")), kGbkNote},
        SpellingRow{"CrOnly", Replaced(kReference, "\n", "\r"), ""},
        SpellingRow{"CaptionsAsHeader", CaptionHeader(kReference), ""},
        SpellingRow{"CaptionsWithFullWidthParentheses",
                    Replaced(Replaced(CaptionHeader(kReference), "(", "（"), ")", "）"), ""},
        SpellingRow{"CaptionsInGbkWithSemicolons",
                    "\xCE\xBB\xBA\xC5;note;insulation;vessel;opening;medium;t;q;Do;L;"
                    "\xC9\xE8\xB1\xB8\xD7\xEE\xB8\xDF\xB2\xD9\xD7\xF7\xD1\xB9\xC1\xA6(Mpa\xB1\xED);K;M;Z;T;k\n"
                        + Gbk(Replaced(kReference.substr(kReference.find('\n') + 1), ",", ";")),
                    kGbkNote}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchFiles, TheTemplateWithCaptionsReadsAsTheTemplateWithKeys)
{
    ASSERT_EQ(Run({Write("keys.csv", cases::BatchTemplate())}), cases::kBatchDone) << stderr_;
    const std::string expected = stdout_;
    const std::string chinese = cases::BatchTemplate(true);
    EXPECT_EQ(chinese.substr(0, chinese.find('\n')),
              "位号,项目名称,备注,保温类型选择,压力设备类型选择,容器外壁纠正系数,安全阀开启方式选择,介质类型选择,"
              "排放温度(℃),保温材料的导热系数(W/m ℃),保温厚度(m),排放条件下汽化热(kJ/kg),压力容器外径(m),"
              "压力容器总长(m),压力容器内最高液位(m),安全阀出口侧压力(MPa绝压),设备最高操作压力(Mpa表),流量系数,"
              "气体分子量,气体在Pm时的压缩系数,进口处介质温度(℃),气体绝热系数,锥形密封面的半锥角,"
              "安全阀开启高度(mm),入口处液体密度(Kg/m3),文件编号,版次,设计压力(MPa表),"
              "有充分的排液和消防措施,液体为水,汽化热按 IAPWS-IF97 取值,阀门型号,入口通径 DN,出口通径 DN,公称压力 PN,"
              "阀型,API 526 孔口字母,实际流道面积(mm²),额定排量系数 K,背压系数 Kb");  // no key left in English
    ASSERT_EQ(Run({Write("captions.csv", chinese)}), cases::kBatchDone) << stderr_;
    EXPECT_EQ(stdout_, expected);
}

// Inputs with different columns: a row shows, in a column it did not have, the value its
// calculation used (the window's start value), so that the output says what was calculated.
TEST_F(BatchFiles, AColumnARowDidNotHaveShowsTheValueUsed)
{
    const std::string a = Write("a.csv", "tag,lambda,medium\nA,0.05,介质为气体\n");
    const std::string b = Write("b.csv", "tag,q,delta\nB,400\n");
    ASSERT_EQ(Run({a, b}), cases::kBatchDone) << stderr_;
    const Records records = ReadAll(stdout_);
    ASSERT_EQ(records.size(), 3U);
    const std::vector<std::string> inputs(records[0].begin(), records[0].end() - std::size(cases::kResultColumns));
    EXPECT_EQ(inputs, (std::vector<std::string>{"tag", "lambda", "medium", "q", "delta"}));
    EXPECT_EQ(std::vector<std::string>(records[1].begin(), records[1].begin() + 5),
              (std::vector<std::string>{"A", "0.05", "介质为气体", "", "0.04"}));
    EXPECT_EQ(std::vector<std::string>(records[2].begin(), records[2].begin() + 5),
              (std::vector<std::string>{"B", "0.046", "", "400", "0.04"}));
}

// The output, edited in a few cells, is an input again: its result columns are computed afresh.
TEST_F(BatchFiles, TheOutputTableIsAnInputAgain)
{
    ASSERT_EQ(Run({Write("first.csv", kReference)}), cases::kBatchDone) << stderr_;
    const std::string first = stdout_;
    ASSERT_EQ(Run({Write("again.csv", first)}), cases::kBatchDone) << stderr_;
    EXPECT_EQ(stdout_, first);
    // Pw of V-1 edited from 1.0 to 2.0: the results of that row change, its old ones are not read.
    const std::string edited = Replaced(first, "V-1,中文,0,0,0,0,100,400,2,10,1.0,", "V-1,中文,0,0,0,0,100,400,2,10,2.0,");
    ASSERT_NE(edited, first);
    ASSERT_EQ(Run({Write("direct.csv", Replaced(kReference, ",10,1.0,0.65", ",10,2.0,0.65"))}), cases::kBatchDone);
    const std::string direct = stdout_;
    ASSERT_EQ(Run({Write("edited.csv", edited)}), cases::kBatchDone) << stderr_;
    EXPECT_EQ(stdout_, direct);
}

// A table written by version 1.0 had the cross-check's A_ratio (A/A_api) where this version has
// capacity_ratio and verdict: it reads as before, its result columns left aside.
TEST_F(BatchFiles, AnOutputOfVersionOneWithItsAreaRatioIsAnInputAgain)
{
    const std::string header = "tag,insulation,vessel,opening,medium,t,q,Do,L,Pw,K,M,Z,T,k";
    const std::string inputs = "V-1,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4";
    const std::string old = header + ",W,Ar,A,d,error,math_errors,W_api,A_api,orifice,A_ratio,check\n" + inputs +
                            ",443.2369,62.8319,53.1373,8.2254,,,264.2844,20.8484,D,2.549,\n";
    ASSERT_EQ(Run({Write("old.csv", old)}), cases::kBatchDone) << stderr_;
    const std::string again = stdout_;
    ASSERT_EQ(Run({Write("inputs.csv", header + "\n" + inputs + "\n")}), cases::kBatchDone) << stderr_;
    EXPECT_EQ(again, stdout_);
    EXPECT_NE(again.find(",capacity_ratio,verdict,check,"), std::string::npos);
    EXPECT_EQ(again.find("A_ratio"), std::string::npos);
}

struct TableProblemRow {
    const char* name;
    std::string bytes;
    std::string message;  // after the file's path
    bool readAsGb18030 = false;  // the note that says so comes first
};

class TableProblems : public BatchFiles, public ::testing::WithParamInterface<TableProblemRow> {};

TEST_P(TableProblems, AreNamedAtTheirPlace)
{
    const std::string path = Write("table.csv", GetParam().bytes);
    EXPECT_EQ(Run({path}, Path("out.csv")), cases::kBatchInputError);
    EXPECT_EQ(stderr_, (GetParam().readAsGb18030 ? "safety-valve-calc: " + path + kGbkNote : std::string())
                           + "safety-valve-calc: " + path + GetParam().message + "\n");
}

const std::string kMedium = "tag,medium\n";

INSTANTIATE_TEST_SUITE_P(
    Tables, TableProblems,
    ::testing::Values(
        TableProblemRow{"CrOnlyLineEnds", "tag,medium\rV-1,0\rV-2,gas\r",
                        ":3:2: “medium”的值“gas”不是列表中的项（介质为气体、介质为水蒸气、介质为液体，或序号 0–2）"},
        TableProblemRow{"CrLfLineEnds", "tag,medium\r\nV-1,0\r\n\r\nV-2,gas\r\n",
                        ":4:2: “medium”的值“gas”不是列表中的项（介质为气体、介质为水蒸气、介质为液体，或序号 0–2）"},
        TableProblemRow{"HeaderWiderThanAllowed", "tag" + Replaced(std::string(1024, '.'), ".", ",x") + "\n",
                        ":1:1025: 表头多于 1024 列"},
        TableProblemRow{"CellOverOneMebibyteOnLineThree",
                        "tag,note\nV-1,a\nV-2," + std::string(1024 * 1024 + 1, 'x') + "\nV-3,b\n",
                        ":3:2: 单元格长于 1 MiB"},
        TableProblemRow{"QuotedCellOverOneMebibyteAcrossLines",
                        "tag,note\nV-1,\"" + std::string(1024 * 1024, 'x') + "\ny\"\n", ":2:2: 单元格长于 1 MiB"},
        TableProblemRow{"NulInAColumnName", std::string("tag,P\0w\n", 8),
                        ":1:2: 单元格含控制字符 0x00（看不见的字符，常由复制粘贴带入）；请删去它"},
        TableProblemRow{"SeparatorsMixed", "tag;Pw,q\n",
                        ":1:1: 未知的列“tag;Pw”（列名区分大小写，可用的列：project, tag, note, insulation, vessel, "
                        "wall_factor, opening, medium, t, lambda, delta, q, Do, L, h, Po, Pw, K, M, Z, T, k, phi, hv, "
                        "rho, doc_no, revision, design_pressure, drainage_credit, water, q_from_if97, valve_model, valve_dn_in, "
                        "valve_dn_out, valve_pn, valve_type, valve_letter, valve_area, valve_K, valve_Kb，或窗口中的中文标签；"
                        "表格的各列应用逗号（或全表统一用分号、制表符）分隔）"},
        TableProblemRow{"CaptionAndItsKey", "t,排放温度(℃)\n", ":1:2: 列“排放温度(℃)”与第 1 列“t”是同一列（t），重复；请删去其中一列"},
        TableProblemRow{"KeyRepeated", "t,q,t\n", ":1:3: 列“t”重复"},
        TableProblemRow{"NeitherUtf8NorGb18030", kMedium + "V-1,0\nV-\xFF,0\n",
                        ":3:1: 单元格既不是 UTF-8 也不是 GB18030（GBK）编码的文本", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Records written and read again: short cells and long ones (past the writer's short-cell scan),
// each holding what must be quoted or nothing that must, in records of changing widths read one
// after another into the same vector.
TEST(CsvRecords, WrittenAndReadBackAreTheSame)
{
    const std::string longText(100, 'x');
    const Records records = {
        {"tag", "note", "q"},
        {"V-1", longText, ""},
        {"V-2", longText + ",", "a\"b"},
        {"V-3", "\"" + longText + "\"", " padded", "\r\n" + longText},
        {"V-4"},
        {"", "", ""},
        {"V-5", "中文" + longText + "，", longText + "\n" + longText, "\xEF\xBB\xBF" + longText},
        {"V-6", longText + "\t", "2,013"},
    };
    std::string text;
    for (const auto& record : records)
        cases::AppendCsvRecord(text, {record.begin(), record.end()}, text.empty());
    EXPECT_EQ(ReadAll(text), records) << text;
}

// Lines without a quote, read cell by cell between the separators, beside quoted cells: a line
// without a quote inside a quoted cell belongs to that cell; empty lines are no records; blanks
// and empty cells at either end are kept; the last line may lack its line end.
TEST(CsvRecords, LinesWithoutQuotesReadAsTheirCellsAndInsideQuotesAsText)
{
    const std::string text = "tag,note,q\n\n,,\nV-1,\"two\nplain,inside\nlines\",3\nV-2, spaced ,\t\r\n,lead\r\rlast,end";
    const Records expected = {
        {"tag", "note", "q"}, {"", "", ""},      {"V-1", "two\nplain,inside\nlines", "3"},
        {"V-2", " spaced ", "\t"}, {"", "lead"}, {"last", "end"},
    };
    EXPECT_EQ(ReadAll(text), expected);
}

TEST(CsvRecords, OnlyCellsThatNeedItAreQuoted)
{
    const std::string longText(100, 'x');
    struct Row {
        std::vector<std::string> cells;
        bool header;
        std::string written;
    };
    const Row rows[] = {
        {{"V-1", longText, ""}, false, "V-1," + longText + ",\n"},
        {{longText + ";", "a\tb"}, false, longText + ";,a\tb\n"},
        {{longText + ";", "a\tb"}, true, "\"" + longText + ";\",\"a\tb\"\n"},
        {{"x\"" + longText + "\"\"y"}, false, "\"x\"\"" + longText + "\"\"\"\"y\"\n"},
        {{"2,013", longText}, false, "\"2,013\"," + longText + "\n"},
        {{""}, false, "\"\"\n"},
    };
    for (const Row& row : rows) {
        std::string text = "kept,";
        cases::AppendCsvRecord(text, {row.cells.begin(), row.cells.end()}, row.header);
        EXPECT_EQ(text, "kept," + row.written);
    }
}

// A reader told the encoding an earlier reader decided from the whole of the same file (as the
// batch does when it opens a table again for its rows) takes it instead of deciding afresh: GBK
// bytes told UTF-8 are stray bytes of a file whose rest was checked.
struct AssumedEncodingRow {
    const char* name;
    std::optional<bool> assumedGb18030;
    bool gb18030;             // what the reader reads the table as
    std::string noteOrProblem;  // the second row's note, or the start of the problem it raises
};

class AssumedEncodings : public ::testing::TestWithParam<AssumedEncodingRow> {};

TEST_P(AssumedEncodings, ReplaceTheWholeFilesCensus)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string bytes = Gbk("tag,note\nV-1,x\nV-2,中文\n");
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::rewind(file);
    cases::CsvReader reader(file);
    if (GetParam().assumedGb18030)
        reader.AssumeEncoding(*GetParam().assumedGb18030);
    std::vector<std::string> cells;
    ASSERT_TRUE(reader.Next(cells));
    EXPECT_EQ(reader.IsGb18030(), GetParam().gb18030);
    EXPECT_TRUE(reader.EncodingFromWholeFile());
    ASSERT_TRUE(reader.Next(cells));
    std::string noteOrProblem;
    try {
        ASSERT_TRUE(reader.Next(cells));
        noteOrProblem = cells.at(1);
    } catch (const cases::TableProblem& problem) {
        noteOrProblem = problem.what();
    }
    EXPECT_EQ(noteOrProblem.substr(0, GetParam().noteOrProblem.size()), GetParam().noteOrProblem);
    std::fclose(file);
}

INSTANTIATE_TEST_SUITE_P(
    CsvReader, AssumedEncodings,
    ::testing::Values(AssumedEncodingRow{"DecidedFromTheFile", std::nullopt, true, "中文"},
                      AssumedEncodingRow{"ToldGb18030", true, true, "中文"},
                      AssumedEncodingRow{"ToldUtf8", false, false, "单元格不是 UTF-8 编码的文本（字节 0xD6）；文件的其余部分是 UTF-8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchFiles, ACellOfExactlyOneMebibyteIsRead)
{
    const std::string note(1024 * 1024, 'x');
    ASSERT_EQ(Run({Write("table.csv", "tag,note\nV-1," + note + "\n")}), cases::kBatchDone) << stderr_;
    EXPECT_EQ(ReadAll(stdout_).at(1).at(1), note);
}

}  // namespace
