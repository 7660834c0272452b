// The batch: CSV grammar and cells kept as typed, rows calculated as one click each, the
// output's columns, case files as rows, and every input problem with its place and status.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "cases/Batch.h"
#include "cases/CaseFile.h"
#include "cases/CsvTable.h"
#include "tests/support/BatchFixture.h"
#include "tests/support/NamedRows.h"

namespace {

using testing_support::BatchFiles;
using testing_support::MemoryStream;
using testing_support::PrintTo;
using testing_support::ReadAll;
using Records = testing_support::Records;

TEST(CsvTable, ReadsQuotesDoubledQuotesAndLineBreaksInsideQuotes)
{
    EXPECT_EQ(ReadAll("a,\"b,c\",\"say \"\"hi\"\"\"\r\n\"two\nlines\",,x\n"),
              (Records{{"a", "b,c", "say \"hi\""}, {"two\nlines", "", "x"}}));
}

TEST(CsvTable, KeepsBlanksAndSkipsAByteOrderMark)
{
    EXPECT_EQ(ReadAll("\xEF\xBB\xBF t , 1 ,\t2\n"), (Records{{" t ", " 1 ", "\t2"}}));
}

TEST(CsvTable, WritesWhatItReadsBack)
{
    const std::vector<std::string> cells = {"plain", "a,b", "say \"x\"", " blank ", "two\nlines", "", "中文"};
    std::string out;
    cases::AppendCsvRecord(out, {cells.begin(), cells.end()});
    EXPECT_EQ(out, "plain,\"a,b\",\"say \"\"x\"\"\",\" blank \",\"two\nlines\",,中文\n");
    EXPECT_EQ(ReadAll(out), Records{cells});
    // A first cell that starts with a byte-order mark keeps it: quoted, it is no mark of the file's.
    const std::vector<std::string> marked = {"\xEF\xBB\xBFx", "y"};
    out.clear();
    cases::AppendCsvRecord(out, {marked.begin(), marked.end()});
    EXPECT_EQ(ReadAll(out), Records{marked});
}

// The vessel and gas of the method's worked examples, insulated, hemispherical heads, full lift.
const std::string kHeader = "insulation,vessel,opening,medium,t,q,Do,L,Pw,K,M,Z,T,k,Po,tag\n";
const std::string kGasRow = "0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4,,V-1\n";

TEST_F(BatchFiles, CalculatesEachRowAsOneClickWithTheTagFirst)
{
    const std::string in = Write("in.csv", kHeader + kGasRow
                                               // steam by caption, with the inputs only steam reads
                                               + "保温设备,半球封头卧式压力容器,全启式安全阀,介质为水蒸气,100,400,2,10,1.0,,29,1,20,1.4,,V-2\n"
                                               // letters in q: the conversion message with its period
                                               + "0,0,0,0,100,abc,2,10,1.0,0.65,29,1,20,1.4,,V-3\n"
                                               // Po above Pd: the sub-critical root fails in A and again in d, whose root of NAN then overflows
                                               + "0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4,2,V-4\n");
    ASSERT_EQ(Run({in}), cases::kBatchDone) << stderr_;
    EXPECT_EQ(stdout_,
              "tag,insulation,vessel,opening,medium,t,q,Do,L,Pw,K,M,Z,T,k,Po,W,Ar,A,d,error,math_errors,"
              "W_api,A_api,orifice,capacity_ratio,verdict,check,suggested_orifice,governing,W_rated,W_rated_api,valve_check,status,status_reason\n"
              "V-1,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4,,443.2369,62.8319,53.1373,8.2254,,,"
              "264.2844,20.8484,D,1.699,ok,,D,method,,,,valid,泄放能力不小于 API（未选阀门）\n"
              // steam types no K: not compared, and the row says why
              "V-2,保温设备,半球封头卧式压力容器,全启式安全阀,介质为水蒸气,100,400,2,10,1.0,,29,1,20,1.4,,"
              "443.2369,62.8319,42.5157,7.3575,,,264.2844,33.7691,D,,n/a,"
              // q = 400 on a steam case: h_fg at Ps = 1.03·1.28 + 0.1 = 1.4184 MPa is 1956.4 kJ/kg (IF97).
              "\"未对照：额定泄放系数 K 未填写，无法比较泄放能力。 IAPWS-IF97：q = 400 kJ/kg，而 Ps = 1.42 MPa 下饱和水的汽化热为 1,956 kJ/kg，相差 80%；"
              "q 应取泄放压力下的汽化热。\",D,method,,,,pending,未对照：额定泄放系数 K 未填写\n"
              "V-3,0,0,0,0,100,abc,2,10,1.0,0.65,29,1,20,1.4,,,,,,'abc' is not a valid floating point value.,,,,,,,,,,,,,"
              "invalid,计算中断：'abc' is not a valid floating point value.\n"
              "V-4,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4,2,443.2369,62.8319,NAN,INF,,"
              "pow: DOMAIN error; pow: DOMAIN error; pow: OVERFLOW error,,,,,n/a,"
              "未对照：API 对照不适用（泄放压力 P1 不高于背压 P2）。,,,,,,invalid,"
              "喷嘴面积 A = NAN：计算中数学库报错（如负数开方），见“注意”；阀座喉径 d = INF：计算中数学库报错（如负数开方），见“注意”\n");
    EXPECT_EQ(stderr_, "");  // no progress when the error stream is no terminal
}

TEST_F(BatchFiles, ColumnsLeftOutOrCutShortKeepTheStartValues)
{
    // Only q given: λ and δ keep 0.046 and 0.04, nothing is chosen, so the first step that reads
    // is the wetted area (0 without a vessel type), then Z (empty) fails.
    const std::string in = Write("in.csv", "q,Z\n400\n");
    ASSERT_EQ(Run({in}), cases::kBatchDone) << stderr_;
    EXPECT_EQ(stdout_, "q,Z,W,Ar,A,d,error,math_errors,W_api,A_api,orifice,capacity_ratio,verdict,check,suggested_orifice,governing,W_rated,W_rated_api,valve_check,status,status_reason\n"
                       "400,,,0.0000,,,'' is not a valid floating point value.,,,,,,,,,,,,,invalid,"
                       "计算中断：'' is not a valid floating point value.\n");
}

TEST_F(BatchFiles, ACaseFileIsOneRowWithEveryKey)
{
    cases::Case c;
    c.tag = "V-9";
    c.selections = {0, 0, -1, 0, 0};
    const char* texts[] = {"100", "0.046", "0.04", "400", "2", "10", "", "", "1.0", "0.65", "29", "1", "20", "1.4", "", "", ""};
    for (int i = 0; i < cases::kFieldCount; ++i)
        c.fields[i] = texts[i];
    cases::WriteCaseFile(QString::fromStdString(Path("v9.svcase")), c);
    const std::string table = Write("in.csv", "tag,q\nV-10,\n");
    ASSERT_EQ(Run({Path("v9.svcase"), table}), cases::kBatchDone) << stderr_;
    EXPECT_EQ(stdout_,
              "tag,project,note,insulation,vessel,wall_factor,opening,medium,t,lambda,delta,q,Do,L,h,Po,Pw,K,M,Z,T,k,"
              "phi,hv,rho,W,Ar,A,d,error,math_errors,W_api,A_api,orifice,capacity_ratio,verdict,check,suggested_orifice,governing,W_rated,W_rated_api,valve_check,status,status_reason\n"
              "V-9,,,保温设备,半球封头卧式压力容器,,全启式安全阀,介质为气体,100,0.046,0.04,400,2,10,,,1.0,0.65,29,1,20,1.4,"
              ",,,443.2369,62.8319,53.1373,8.2254,,,264.2844,20.8484,D,1.699,ok,,D,method,,,,valid,泄放能力不小于 API（未选阀门）\n"
              "V-10,,,,,,,,,0.046,0.04,,,,,,,,,,,,,,,,0.0000,,,'' is not a valid floating point value.,,,,,,,,,,,,,"
              "invalid,计算中断：'' is not a valid floating point value.\n");
}

TEST_F(BatchFiles, TheCrossCheckColumnsTakeTheDrainageOptionOfEachRow)
{
    // A bare vessel with intact insulation (this program's W is 1/3.6 of API's), the same with the
    // drainage credit, and with no correction factor chosen.
    const std::string in = Write("in.csv", "tag,insulation,vessel,wall_factor,opening,medium,t,q,Do,L,Pw,K,M,Z,T,k,"
                                           "drainage_credit\n"
                                           "A,1,0,3,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4,\n"
                                           "B,1,0,3,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4,1\n"
                                           "C,1,0,,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4,0\n");
    ASSERT_EQ(Run({in}), cases::kBatchDone) << stderr_;
    const Records records = ReadAll(stdout_);
    ASSERT_EQ(records.size(), 4U);
    // The cross-check's six columns stand before the valve selection's five and the status's two.
    const auto cross = [&](std::size_t row) {
        return std::vector<std::string>(records[row].end() - 13, records[row].end() - 7);
    };
    EXPECT_EQ(cross(1)[0], "264.2844");
    EXPECT_EQ(cross(1)[3], "0.283");  // 8.8546 × 0.65/(20.8484 × 0.975)
    EXPECT_EQ(cross(1)[4], "shortfall");
    EXPECT_EQ(cross(1)[5].rfind("泄放能力之比 R = (A·K)/(A_api·Kd) = 0.283：本程序的泄放能力只有 API 520/521 所需的 28%，偏小 72%。", 0), 0U)
        << cross(1)[5];
    EXPECT_EQ(cross(2)[0], "161.0308");  // 264.2844 × 43,200/70,900
    EXPECT_EQ(cross(2)[3], "0.465");
    EXPECT_EQ(cross(3), (std::vector<std::string>{"", "", "", "", "n/a", "未对照：API 对照不适用（未选择容器外壁纠正系数）。"}));
    // The described results do not depend on the option.
    EXPECT_EQ(std::vector<std::string>(records[1].end() - 19, records[1].end() - 13),
              std::vector<std::string>(records[2].end() - 19, records[2].end() - 13));
}

TEST_F(BatchFiles, TheValveColumnsSuggestAndCheckEachRow)
{
    // The gas row of kGasRow: W 443.2369, A 53.1373 at K 0.65, so P_m = 34.5392 mm²; the API
    // product 20.8484 × 0.975 = 20.3272 mm². D (70.9676 × 0.975 = 69.19 mm²) covers both.
    const std::string in = Write("in.csv", "tag,insulation,vessel,opening,medium,t,q,Do,L,Pw,K,M,Z,T,k,Po,"
                                           "valve_model,valve_type,valve_letter,valve_area,valve_K\n"
                                           "A,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4,,,,,,\n"
                                           "B,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4,,A42Y,bellows,D,,\n"
                                           // 30 × 0.9 = 27 mm²: W_r = 443.2369 × 27/34.5392 = 346.4870, 21.8 % short
                                           "C,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4,,A42Y,常规式,,30,0.9\n"
                                           // Po 0.3 MPa abs: Pb = 0.198675 MPa gauge, 16.8 % of 1.18
                                           "D,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4,0.3,,conventional,E,,\n");
    ASSERT_EQ(Run({in}), cases::kBatchDone) << stderr_;
    const Records records = ReadAll(stdout_);
    ASSERT_EQ(records.size(), 5U);
    // The selection's five columns, then the status and its reason.
    const auto valve = [&](std::size_t row) { return std::vector<std::string>(records[row].end() - 7, records[row].end() - 2); };
    const auto status = [&](std::size_t row) { return records[row][records[row].size() - 2]; };
    EXPECT_EQ(valve(1), (std::vector<std::string>{"D", "method", "", "", ""}));
    // D: 443.2369 × 69.1934/34.5392 = 887.9487 kg/h.
    EXPECT_EQ(valve(2)[0], "D");
    EXPECT_EQ(valve(2)[2], "887.9487");
    EXPECT_EQ(valve(2)[4], "pass");
    EXPECT_EQ(valve(3)[2], "346.4870");
    EXPECT_EQ(valve(3)[4].rfind("fail; 所选阀门按本方法的额定泄放量 W_r = 346.4870 kg/h，比安全泄放量 W 少 21.8%（不合格）", 0),
              0U)
        << valve(3)[4];
    // 16.8 % on a conventional valve: the checker must confirm it, so the row is pending.
    EXPECT_EQ(valve(4)[4].find("背压为整定压力的 16.8%，高于常规式安全阀的 10%"), std::string("pending; ").size()) << valve(4)[4];
    EXPECT_EQ(status(1), "valid");
    EXPECT_EQ(status(2), "pass");
    EXPECT_EQ(status(3), "fail");
    EXPECT_EQ(status(4), "pending");
    // The valve's columns are given back as read.
    EXPECT_EQ(std::vector<std::string>(records[3].end() - 24, records[3].end() - 19),
              (std::vector<std::string>{"A42Y", "常规式", "", "30", "0.9"}));
}

// The sizes, the rating and Kb in each of their forms, and a letter with the maker's figures, are
// read and given back as typed; a case file with a valve brings all nine valve columns.
TEST_F(BatchFiles, TheValvesSizesRatingAndKbComeBackAsRead)
{
    const std::string in = Write("in.csv", "tag,insulation,vessel,opening,medium,t,q,Do,L,Pw,K,M,Z,T,k,"
                                           "valve_dn_in,valve_dn_out,valve_pn,valve_type,valve_letter,valve_area,valve_K,valve_Kb\n"
                                           "A,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4,DN25,DN 50,PN16,bellows,D,,,0.8\n"
                                           "B,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4,25,50,Class 150,pilot,E,130,0.9,1\n"
                                           "C,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4, dn40 ,80,600LB,,,167741.6,1,\n");
    cases::Case c;
    c.tag = "V-9";
    c.selections = {0, 0, -1, 0, 0};
    const char* texts[] = {"100", "0.046", "0.04", "400", "2", "10", "", "", "1.0", "0.65", "29", "1", "20", "1.4", "", "", ""};
    for (int i = 0; i < cases::kFieldCount; ++i)
        c.fields[i] = texts[i];
    c.valve = {"A42Y-16C", "DN25", "DN50", "CL300", "bellows", "D", "", "", "0.75"};
    cases::WriteCaseFile(QString::fromStdString(Path("v9.svcase")), c);
    ASSERT_EQ(Run({in, Path("v9.svcase")}), cases::kBatchDone) << stderr_;
    const Records records = ReadAll(stdout_);
    ASSERT_EQ(records.size(), 5U);
    const auto cells = [&](std::size_t row) {
        std::vector<std::string> texts;
        for (const char* key : {"valve_model", "valve_dn_in", "valve_dn_out", "valve_pn", "valve_type", "valve_letter",
                                "valve_area", "valve_K", "valve_Kb"}) {
            const auto at = std::find(records[0].begin(), records[0].end(), key) - records[0].begin();
            EXPECT_LT(static_cast<std::size_t>(at), records[0].size()) << key;
            texts.push_back(static_cast<std::size_t>(at) < records[row].size() ? records[row][at] : "<none>");
        }
        return texts;
    };
    EXPECT_EQ(cells(1), (std::vector<std::string>{"", "DN25", "DN 50", "PN16", "bellows", "D", "", "", "0.8"}));
    EXPECT_EQ(cells(2), (std::vector<std::string>{"", "25", "50", "Class 150", "pilot", "E", "130", "0.9", "1"}));
    EXPECT_EQ(cells(3), (std::vector<std::string>{"", " dn40 ", "80", "600LB", "", "", "167741.6", "1", ""}));
    EXPECT_EQ(cells(4), (std::vector<std::string>{"A42Y-16C", "DN25", "DN50", "CL300", "bellows", "D", "", "", "0.75"}));
    // Each row's valve is checked: the check column says pass or fail, never that none was chosen,
    // and the row's status follows it.
    for (std::size_t row = 1; row < records.size(); ++row) {
        const std::string& check = records[row][records[row].size() - 3];
        EXPECT_TRUE(check.rfind("pass", 0) == 0 || check.rfind("fail", 0) == 0) << row << ": " << check;
        EXPECT_EQ(records[row][records[row].size() - 2], check.substr(0, 4)) << row;
    }
}

TEST_F(BatchFiles, ACaseFileSettingTheDrainageOptionAddsItsColumn)
{
    cases::Case c;
    c.tag = "V-8";
    c.drainageCredit = true;
    cases::WriteCaseFile(QString::fromStdString(Path("v8.svcase")), c);
    ASSERT_EQ(Run({Path("v8.svcase")}), cases::kBatchDone) << stderr_;
    const Records records = ReadAll(stdout_);
    ASSERT_EQ(records.size(), 2U);
    const auto column = std::find(records[0].begin(), records[0].end(), "drainage_credit") - records[0].begin();
    ASSERT_LT(static_cast<std::size_t>(column), records[0].size());
    EXPECT_EQ(records[1][column], "1");
}

TEST_F(BatchFiles, TheOutputFileStartsWithAByteOrderMarkAndHoldsTheTable)
{
    const std::string in = Write("in.csv", kHeader + kGasRow);
    ASSERT_EQ(Run({in}, Path("out.csv")), cases::kBatchDone) << stderr_;
    QFile out(QString::fromStdString(Path("out.csv")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const std::string bytes = out.readAll().toStdString();
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(ReadAll(bytes).at(1).at(16), "443.2369");
    EXPECT_EQ(stdout_, "");
}

struct InputProblemRow {
    const char* name;
    const char* file;       // written into the folder unless it is "missing.csv"
    std::string bytes;
    std::string message;    // after the folder's path
};

class InputProblems : public BatchFiles, public ::testing::WithParamInterface<InputProblemRow> {};

TEST_P(InputProblems, StopWithFileLineAndColumnAndWriteNoOutputFile)
{
    const InputProblemRow& row = GetParam();
    const std::string good = Write("good.csv", kHeader + kGasRow);
    const std::string bad = std::string(row.file) == "missing.csv" ? Path(row.file) : Write(row.file, row.bytes);
    EXPECT_EQ(Run({good, bad}, Path("out.csv")), cases::kBatchInputError);
    EXPECT_EQ(stderr_, "safety-valve-calc: " + Path(row.file) + row.message + "\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("out.csv"))));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, InputProblems,
    ::testing::Values(
        InputProblemRow{"Missing", "missing.csv", "", ": 无法读取（没有这个文件或文件夹）"},
        InputProblemRow{"Empty", "empty.csv", "", ":1: 没有表头行（第一行应为列名，例如 tag,insulation,vessel,…）"},
        InputProblemRow{"UnknownColumn", "unknown.csv", "tag,Pw,pressure\n",
                        ":1:3: 未知的列“pressure”（列名区分大小写，可用的列：project, tag, note, insulation, vessel, "
                        "wall_factor, opening, medium, t, lambda, delta, q, Do, L, h, Po, Pw, K, M, Z, T, k, phi, hv, rho, "
                        "doc_no, revision, design_pressure, drainage_credit, water, q_from_if97, valve_model, valve_dn_in, valve_dn_out, "
                        "valve_pn, valve_type, valve_letter, valve_area, valve_K, valve_Kb，或窗口中的中文标签）"},
        InputProblemRow{"RepeatedColumn", "twice.csv", "Pw,q,Pw\n", ":1:3: 列“Pw”重复"},
        InputProblemRow{"MoreCellsThanHeader", "wide.csv", "tag,Pw\nV-1,1.0\nV-2,1.0,3\n", ":3:3: 这一行的单元格比表头多"},
        InputProblemRow{"NotAnItem", "item.csv", "tag,medium\nV-1,0\nV-2,gas\n",
                        ":3:2: “medium”的值“gas”不是列表中的项（介质为气体、介质为水蒸气、介质为液体，或序号 0–2）"},
        InputProblemRow{"DrainageCreditNotZeroOrOne", "credit.csv", "tag,drainage_credit\nV-1,1\nV-2,yes\n",
                        ":3:2: “drainage_credit”的值“yes”应为 0 或 1（空为 0）"},
        InputProblemRow{"IndexBeyondList", "index.csv", "vessel\n3\n", ":2:1: “vessel”的值“3”不是列表中的项（半球封头卧式压力容器、椭圆封头卧式压力容器、立式压力容器，或序号 0–2）"},
        InputProblemRow{"QuoteInsideCell", "quote.csv", "tag,Pw\nV\"1,1.0\n",
                        ":2:1: 引号的位置不对（含逗号、引号或换行的单元格须整个用双引号括起，内部的引号写成两个）"},
        InputProblemRow{"UnclosedQuote", "open.csv", "tag,Pw\n\"V-1,1.0\n", ":2:1: 文件在引号括起的单元格中结束（缺少右引号）"},
        InputProblemRow{"ValveTypeNone", "type.csv", "tag,valve_type\nV-1,pilot\nV-2,spring\n",
                        ":3:2: 阀型“spring”应为 conventional、bellows、pilot（或常规式、波纹管平衡式、先导式）"},
        InputProblemRow{"ValveLetterNone", "letter.csv", "tag,valve_letter\nV-1,J\nV-2,I\n",
                        ":3:2: 孔口字母“I”不是 API 526 的字母（D、E、F、G、H、J、K、L、M、N、P、Q、R、T）"},
        // A letter names the body; with one of the maker's figures the other is missing.
        InputProblemRow{"ValveLetterWithArea", "both.csv", "tag,valve_letter,valve_area,valve_K\nV-1,J,800,\n",
                        ":2:3: 选了 API 526 字母又填了面积，还须填额定排量系数 K（面积和 K 须同时填写；都不填时按字母的有效面积和 0.975）"},
        InputProblemRow{"ValveLetterWithK", "letterk.csv", "tag,valve_K,valve_letter\nV-1,0.9,J\n",
                        ":2:2: 选了 API 526 字母又填了额定排量系数 K，还须填面积（面积和 K 须同时填写；都不填时按字母的有效面积和 0.975）"},
        InputProblemRow{"ValveAreaNoNumber", "area.csv", "tag,valve_area,valve_K\nV-1,8OO,0.9\n",
                        ":2:2: 面积“8OO”应为正数（mm²）"},
        InputProblemRow{"ValveAreaZero", "zero.csv", "tag,valve_area,valve_K\nV-1,0,0.9\n", ":2:2: 面积“0”应为正数（mm²）"},
        InputProblemRow{"ValveAreaInfinity", "inf.csv", "tag,valve_area,valve_K\nV-1,inf,0.9\n", ":2:2: 面积“inf”应为正数（mm²）"},
        // At most 10 × T (26.0 in² × 645.16 = 16,774.16 mm²): 167,741.6 mm².
        InputProblemRow{"ValveAreaHuge", "huge.csv", "tag,valve_area,valve_K\nV-1,1e308,0.9\n",
                        ":2:2: 面积“1e308”过大，应不大于 167741.6 mm²（API 526 最大孔口 T 的有效面积 16774.16 mm² 的 10 倍；面积以 mm² 计）"},
        InputProblemRow{"ValveAreaJustAboveTenTimesT", "abovet.csv", "valve_K,valve_area\n0.9,167741.61\n",
                        ":2:2: 面积“167741.61”过大，应不大于 167741.6 mm²（API 526 最大孔口 T 的有效面积 16774.16 mm² 的 10 倍；面积以 mm² 计）"},
        InputProblemRow{"ValveAreaFullWidth", "fullwidth.csv", "tag,valve_area,valve_K\nV-1,１００,0.9\n",
                        ":2:2: 面积“１００”中有全角字符“１”，请用半角输入"},
        InputProblemRow{"ValveKNegative", "negk.csv", "tag,valve_area,valve_K\nV-1,800,-0.9\n",
                        ":2:3: 额定排量系数“-0.9”应为正数"},
        InputProblemRow{"ValveKAsAPercentage", "pct.csv", "tag,valve_area,valve_K\nV-1,800,0.9\nV-2,800,90\n",
                        ":3:3: 额定排量系数“90”大于 1（应满足 0 < K ≤ 1；是否按百分数填写了？）"},
        InputProblemRow{"ValveKAboveAHundred", "k150.csv", "tag,valve_area,valve_K\nV-1,800,150\n",
                        ":2:3: 额定排量系数“150”大于 1（应满足 0 < K ≤ 1）"},
        InputProblemRow{"ValveKWithAZeroWidthSpace", "zw.csv", "tag,valve_area,valve_K\nV-1,800,0.9\xE2\x80\x8B\n",
                        ":2:3: 额定排量系数“0.9\xE2\x80\x8B”中有看不见的字符（U+200B 零宽空格），请删去它"},
        InputProblemRow{"ValveKWithADecimalComma", "comma.csv", "tag,valve_area,valve_K\nV-1,800,\"0,9\"\n",
                        ":2:3: 额定排量系数“0,9”中的“,”不是小数点（也不能作千位分隔），小数点应为“.”"},
        InputProblemRow{"ValveAreaWithoutK", "nok.csv", "tag,valve_area,valve_K\nV-1,800,\n",
                        ":2:2: 填了面积而没有额定排量系数 K"},
        InputProblemRow{"ValveKWithoutArea", "noarea.csv", "tag,valve_K\nV-1,0.9\n", ":2:2: 填了额定排量系数 K 而没有面积"},
        InputProblemRow{"ValveKbAsAPercentage", "kb.csv", "tag,valve_Kb\nV-1,0.9\nV-2,90\n",
                        ":3:2: 背压系数 Kb“90”大于 1（应满足 0 < Kb ≤ 1；是否按百分数填写了？）"},
        InputProblemRow{"ValveKbZero", "kb0.csv", "valve_type,valve_Kb\nbellows,0\n", ":2:2: 背压系数 Kb“0”应为正数"},
        InputProblemRow{"ValveKbNoNumber", "kbword.csv", "valve_type,valve_Kb\nbellows,Kb=0.8\n",
                        ":2:2: 背压系数 Kb“Kb=0.8”应为正数"},
        InputProblemRow{"ValveTypeAfterAByteOrderMark", "bom.csv", "tag,valve_type\nV-1,\xEF\xBB\xBFpilot\n",
                        ":2:2: 阀型“\xEF\xBB\xBFpilot”中有看不见的字符（U+FEFF 字节顺序标记），请删去它"},
        InputProblemRow{"ValveLetterWithAZeroWidthSpace", "zwl.csv", "tag,valve_letter\nV-1,D\xE2\x80\x8B\n",
                        ":2:2: 孔口字母“D\xE2\x80\x8B”中有看不见的字符（U+200B 零宽空格），请删去它"},
        // DN: a positive whole number, "DN" before it or not.
        InputProblemRow{"ValveDnWithAUnit", "dn.csv", "tag,valve_dn_in\nV-1,DN50\nV-2,50mm\n",
                        ":3:2: 入口通径“50mm”应为正整数（可写作 DN50、DN 50 或 50）"},
        InputProblemRow{"ValveDnFraction", "dnfrac.csv", "tag,valve_dn_out\nV-1,DN 80\nV-2,80.5\n",
                        ":3:2: 出口通径“80.5”应为正整数（可写作 DN50、DN 50 或 50）"},
        InputProblemRow{"ValveDnZero", "dn0.csv", "valve_dn_in\nDN0\n", ":2:1: 入口通径“DN0”应为正整数（可写作 DN50、DN 50 或 50）"},
        InputProblemRow{"ValveDnWithANoBreakSpace", "dnnbsp.csv", "valve_dn_in\nDN\xC2\xA0" "50\n",
                        ":2:1: 入口通径“DN\xC2\xA0" "50”中有看不见的字符（U+00A0 不换行空格），请删去它"},
        InputProblemRow{"ValveDnFullWidth", "dnwide.csv", "valve_dn_out\nＤＮ８０\n",
                        ":2:1: 出口通径“ＤＮ８０”中有全角字符“Ｄ”，请用半角输入"},
        // PN: PN in bar, or an ASME class of the six.
        InputProblemRow{"ValvePnInMegapascals", "pn.csv", "tag,valve_pn\nV-1,PN16\nV-2,1.6MPa\n",
                        ":3:2: 公称压力“1.6MPa”应写作 PN16、PN 16 或 16（以 bar 计，可带小数，如 PN 2.5），"
                        "或 ASME 压力等级 Class 150、CL150、150LB（150、300、600、900、1500、2500）"},
        InputProblemRow{"ValvePnNoClass", "cl.csv", "tag,valve_pn\nV-1,Class 150\nV-2,CL 200\n",
                        ":3:2: 公称压力“CL 200”应写作 PN16、PN 16 或 16（以 bar 计，可带小数，如 PN 2.5），"
                        "或 ASME 压力等级 Class 150、CL150、150LB（150、300、600、900、1500、2500）"},
        InputProblemRow{"ValvePnWithADecimalComma", "pncomma.csv", "valve_pn\n\"PN 2,5\"\n",
                        ":2:1: 公称压力“PN 2,5”中的“,”不是小数点（也不能作千位分隔），小数点应为“.”"},
        InputProblemRow{"CaseFileValveAreaNoNumber", "valve.svcase",
                        "{\"format\": \"safety-valve-case\", \"version\": 1, \"valve\": {\"area\": \"x\", \"K\": \"1\"}}",
                        ": “valve”中“area”：面积“x”应为正数（mm²）"},
        InputProblemRow{"CaseFileValveKbAsAPercentage", "kb.svcase",
                        "{\"format\": \"safety-valve-case\", \"version\": 1, \"valve\": {\"letter\": \"J\", \"Kb\": \"80\"}}",
                        ": “valve”中“Kb”：背压系数 Kb“80”大于 1（应满足 0 < Kb ≤ 1；是否按百分数填写了？）"},
        InputProblemRow{"CaseFileValveLetterWithArea", "letter.svcase",
                        "{\"format\": \"safety-valve-case\", \"version\": 1, \"valve\": {\"letter\": \"J\", \"area\": \"800\"}}",
                        ": “valve”中“area”：选了 API 526 字母又填了面积，还须填额定排量系数 K（面积和 K 须同时填写；都不填时按字母的有效面积和 0.975）"},
        // The design pressure [MPa gauge]: empty, or a number above 0 and at most 100 (1600 is kPa).
        InputProblemRow{"DesignPressureWord", "dpword.csv", "tag,design_pressure\nV-1,1.6\nV-2,1.6 MPa\n",
                        ":3:2: “design_pressure”的值“1.6 MPa”不是数（应为以 MPa 计的表压，例如 1.6）"},
        InputProblemRow{"DesignPressureZero", "dpzero.csv", "tag,Pw,design_pressure\nV-1,1.0,0\n",
                        ":2:3: “design_pressure”的值“0”应大于 0 MPa（表压）"},
        InputProblemRow{"DesignPressureNegative", "dpneg.csv", "design_pressure,tag\n-0.5,V-1\n",
                        ":2:1: “design_pressure”的值“-0.5”应大于 0 MPa（表压）"},
        InputProblemRow{"DesignPressureInKilopascals", "dpkpa.csv", "tag,design_pressure\nV-1,1600\n",
                        ":2:2: “design_pressure”的值“1600”超出 0–100 MPa（表压）的范围（是否按 kPa 填写了？）"},
        InputProblemRow{"DesignPressureByItsCaption", "dpcaption.csv", "位号,设计压力(MPa表)\nV-1,abc\n",
                        ":2:2: “design_pressure”的值“abc”不是数（应为以 MPa 计的表压，例如 1.6）"},
        InputProblemRow{"CaseFileDesignPressure", "dp.svcase",
                        "{\"format\": \"safety-valve-case\", \"version\": 1, \"design_pressure\": \"1e400\"}",
                        ": “design_pressure”的值“1e400”超出 0–100 MPa（表压）的范围（是否按 kPa 填写了？）"},
        InputProblemRow{"BadCaseFile", "bad.svcase", "{\"format\": \"safety-valve-case\", \"version\": 7}",
                        ": 文件格式版本为 7，本程序只能读取版本 1；请使用较新版本的程序打开"}),
    [](const auto& info) { return std::string(info.param.name); });

// The document number, revision and design pressure come back as input columns, as given. A
// design pressure is the cross-check's MAWP: the insulated gas case has W_api = 264.2844 kg/h and
// critical flow, A_api = W_api·(T·Z/M)^0.5/(C·Kd·P1) ∝ 1/P1; with none P1 = (1.21·1.18 + 0.101325)·1000
// = 1529.125 kPa and A_api = 20.8484 mm², with 1.6 MPa P1 = (1.21·1.6 + 0.101325)·1000 = 2037.325 kPa
// and A_api = 20.8484 × 1529.125/2037.325 = 15.6479 mm², R = 53.1373 × 0.65/(15.6479 × 0.975) = 2.264.
// W, Ar, A and d stay as they are.
TEST_F(BatchFiles, TheDocumentNumberRevisionAndDesignPressureComeBackAndSetTheCrossChecksMawp)
{
    const std::string in = Write("in.csv", "tag,doc_no,revision,design_pressure,insulation,vessel,opening,medium,t,q,Do,L,Pw,K,M,Z,T,k\n"
                                           "V-1,JS-01,B,1.6,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4\n"
                                           "V-2,,,,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4\n"
                                           "V-3,\"JS,03\",A, 1.6 ,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4\n");
    ASSERT_EQ(Run({in}, Path("out.csv")), cases::kBatchDone) << stderr_;
    QFile out(QString::fromStdString(Path("out.csv")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const std::string bytes = out.readAll().toStdString();
    const std::string results = ",443.2369,62.8319,53.1373,8.2254,,,264.2844,";
    EXPECT_EQ(bytes,
              "\xEF\xBB\xBFtag,doc_no,revision,design_pressure,insulation,vessel,opening,medium,t,q,Do,L,Pw,K,M,Z,T,k,W,Ar,A,d,"
              "error,math_errors,W_api,A_api,orifice,capacity_ratio,verdict,check,suggested_orifice,governing,W_rated,"
              "W_rated_api,valve_check,status,status_reason\n"
              "V-1,JS-01,B,1.6,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4" + results + "15.6479,D,2.264,ok,,D,method,,,,valid,泄放能力不小于 API（未选阀门）\n"
              "V-2,,,,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4" + results + "20.8484,D,1.699,ok,,D,method,,,,valid,泄放能力不小于 API（未选阀门）\n"
              "V-3,\"JS,03\",A,\" 1.6 \",0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4" + results + "15.6479,D,2.264,ok,,D,method,,,,valid,泄放能力不小于 API（未选阀门）\n");
    // The output read as an input gives the same output, byte for byte.
    ASSERT_EQ(Run({Path("out.csv")}, Path("again.csv")), cases::kBatchDone) << stderr_;
    QFile again(QString::fromStdString(Path("again.csv")));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll().toStdString(), bytes);
}

// A case file brings the three columns only when it gives them, after the note, and with a
// table that gives them, its row shows what it used (empty when it gives none).
TEST_F(BatchFiles, ACaseFileGivingADesignPressureAddsTheColumnsItGives)
{
    cases::Case c;
    c.tag = "V-7";
    c.docNo = "JS-07";
    c.designPressure = "2.5";
    cases::WriteCaseFile(QString::fromStdString(Path("v7.svcase")), c);
    cases::Case plain;
    plain.tag = "V-6";
    cases::WriteCaseFile(QString::fromStdString(Path("v6.svcase")), plain);
    ASSERT_EQ(Run({Path("v6.svcase"), Path("v7.svcase")}), cases::kBatchDone) << stderr_;
    const Records records = ReadAll(stdout_);
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(std::vector<std::string>(records[0].begin(), records[0].begin() + 5),
              (std::vector<std::string>{"tag", "project", "note", "insulation", "vessel"}));
    const auto column = [&](const char* key) {
        return std::find(records[0].begin(), records[0].end(), key) - records[0].begin();
    };
    ASSERT_LT(static_cast<std::size_t>(column("design_pressure")), records[0].size());
    EXPECT_EQ(column("revision"), static_cast<std::ptrdiff_t>(records[0].size())) << "no case gives a revision";
    EXPECT_EQ(column("design_pressure"), column("doc_no") + 1);
    EXPECT_EQ(records[1][column("doc_no")] + "|" + records[1][column("design_pressure")], "|");
    EXPECT_EQ(records[2][column("doc_no")] + "|" + records[2][column("design_pressure")], "JS-07|2.5");
}

// A water column leaves the chosen valve as it is: its 0 or 1 is no valve model.
TEST_F(BatchFiles, TheWaterColumnSetsNoValveModel)
{
    const std::string in = Write("in.csv", "tag,water,valve_letter\nV-1,1,J\n");
    const std::string other = Write("other.csv", "tag,valve_model\nV-2,A42Y\n");
    ASSERT_EQ(Run({in, other}), cases::kBatchDone) << stderr_;
    const Records records = ReadAll(stdout_);
    ASSERT_EQ(records.size(), 3U);
    const auto model = std::find(records[0].begin(), records[0].end(), "valve_model") - records[0].begin();
    ASSERT_LT(static_cast<std::size_t>(model), records[0].size());
    EXPECT_EQ(records[1][model], "");
    EXPECT_EQ(records[2][model], "A42Y");
}

TEST(BatchTemplate, IsAHeaderAndOneRowThatCalculates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("template.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(cases::BatchTemplate()));
    file.close();
    cases::BatchOptions options;
    options.inputs = {path.toStdString()};
    MemoryStream out, err;
    ASSERT_EQ(cases::RunBatch(options, out.get(), err.get()), cases::kBatchDone) << err.Text();
    const Records records = ReadAll(out.Text());
    ASSERT_EQ(records.size(), 2U);
    // Every input column, the valve's included, and each comes back as the template gives it.
    const std::size_t inputs = records[0].size() - std::size(cases::kResultColumns);
    EXPECT_EQ(inputs, 40U);
    const Records given = ReadAll(cases::BatchTemplate());
    EXPECT_EQ(std::vector<std::string>(records[0].begin(), records[0].begin() + inputs), given.at(0));
    EXPECT_EQ(std::vector<std::string>(records[1].begin(), records[1].begin() + inputs), given.at(1));
    const std::vector<std::string> results(records[1].end() - 19, records[1].end() - 3);
    EXPECT_EQ(records[1][records[1].size() - 2], "pass");
    // T = t = 100 °C: s = (373.15/29)^0.5, A = 59.9510 as in the guide's first worked example. The
    // template's design pressure 1.6 MPa is the cross-check's MAWP: A_api = 23.5217 (at P1 =
    // 1529.125 kPa from Pset) × 1529.125/2037.325 = 17.6544 mm², R = 59.9510 × 0.65/(17.6544 × 0.975)
    // = 2.264 with the K field (the test of the design pressure's columns above works the same out
    // at T = 20 °C). The valve is D: A_r·K_r = 0.110 in² × 645.16 × 0.975 = 69.1934 mm², so W_r = 443.2369 ×
    // 69.1934/(59.9510 × 0.65) = 787.0296 kg/h and by API 264.2844 × 69.1934/(17.6544 × 0.975) =
    // 1062.3797 kg/h.
    // R takes the letter's 0.975 in place of the K field's 0.65: 59.9510/17.6544 = 3.396, and says so.
    EXPECT_EQ(results, (std::vector<std::string>{"443.2369", "62.8319", "59.9510", "8.7368", "", "", "264.2844",
                                                 "17.6544", "D", "3.396", "ok",
                                                 "泄放能力之比 R = (A·K)/(A_api·Kd) = 3.396：本程序的泄放能力不小于 API "
                                                 "520/521 所需，不小于 API。其中泄放量之比 W/W_api = 1.677，其余（泄放压力、"
                                                 "常数和系数）之比 2.025。K 取所选 API 526 孔口的有效排放系数 0.975。",
                                                 "D", "method", "787.0296", "1062.3797"}));
    EXPECT_EQ(records[1][records[1].size() - 3].rfind("pass", 0), 0U) << records[1][records[1].size() - 3];
}

// Water and steam by IAPWS-IF97 in the batch. Steam at Pw = 8.0: Pz = 8.5, Ps = 1.03·8.5 + 0.1 =
// 8.855 MPa, where h_fg = 1388.2094 kJ/kg; a liquid at Pw = 1.0: Pd = 1.508 MPa, h_fg = 1945.3161
// kJ/kg, and the cross-check's P1 = 1.529125 MPa (both h_fg also from python3-iapws).
class WaterBatch : public BatchFiles {
protected:
    void SetUp() override
    {
        const std::string in =
            Write("water.csv",
                  "tag,insulation,vessel,opening,medium,t,q,Do,L,Pw,K,M,Z,T,k,Po,rho,water,q_from_if97\n"
                  "S-1,0,0,0,1,100,2257,2,10,8.0,0.65,18,0.9,300,1.3,,,,\n"
                  "S-2,0,0,0,1,100,2257,2,10,8.0,0.65,18,0.9,300,1.3,,,,1\n"
                  "S-3,0,0,0,1,100,1388.2,2,10,8.0,0.65,18,0.9,300,1.3,,,,0\n"
                  "G-1,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4,,,,1\n"
                  "L-1,0,0,0,2,100,1945,2,10,1.0,0.65,18,1,20,1.4,0.1,958,1,\n"
                  "L-2,0,0,0,2,100,,2,10,1.0,0.65,18,1,20,1.4,0.1,958,1,1\n"
                  "L-3,0,0,0,2,100,1945,2,10,1.0,0.65,18,1,20,1.4,0.1,958,0,1\n");
        ASSERT_EQ(Run({in}), cases::kBatchDone) << stderr_;
        records = ReadAll(stdout_);
        ASSERT_EQ(records.size(), 8U);
    }
    const std::string& Cell(std::size_t row, const char* key) const
    {
        const auto at = std::find(records[0].begin(), records[0].end(), key) - records[0].begin();
        return records.at(row).at(static_cast<std::size_t>(at));
    }
    std::vector<std::string> Results(std::size_t row) const
    {
        // The described results and the cross-check up to its verdict (the check text and the valve
        // selection's five columns follow).
        return std::vector<std::string>(records[row].end() - 19, records[row].end() - 8);
    }
    Records records;
};

const std::string kVapourNote =
    "IAPWS-IF97：按饱和水蒸气作气相对照时，P1 = 1.53 MPa 下：M = 18.015，Z = 0.9068，T = 199.21 °C，k = 1.3122"
    "（理想气体 cp°/cv°；实际气体 cp/cv = 1.4442）。";

TEST_F(WaterBatch, SteamWithTheAtmosphericLatentHeatGetsTheNote)
{
    EXPECT_NE(Cell(1, "check").find("IAPWS-IF97：q = 2257 kJ/kg，而 Ps = 8.86 MPa 下饱和水的汽化热为 1,388 kJ/kg，相差 63%；"
                                    "q 应取泄放压力下的汽化热。"),
              std::string::npos)
        << Cell(1, "check");
    EXPECT_EQ(Cell(3, "check").find("IAPWS-IF97"), std::string::npos) << Cell(3, "check");  // q within 10 %
}

TEST_F(WaterBatch, QFromIf97FillsQAtTheReliefPressureAndSaysSo)
{
    EXPECT_EQ(Cell(2, "q"), "1388.2");
    EXPECT_NE(Cell(2, "check").find("IAPWS-IF97：q 已取 Ps = 8.86 MPa 下饱和水的汽化热 1388.2 kJ/kg。"), std::string::npos)
        << Cell(2, "check");
    EXPECT_EQ(Cell(2, "check").find("相差"), std::string::npos);
    // The same results as q typed with that text.
    EXPECT_EQ(Results(2), Results(3));
    EXPECT_NE(Results(1)[0], Results(2)[0]);
    // A liquid marked as water: Pd's h_fg, and no note on q.
    EXPECT_EQ(Cell(6, "q"), "1945.3");
    EXPECT_EQ(Cell(6, "error"), "");
    EXPECT_NE(Cell(6, "check").find("IAPWS-IF97：q 已取 Pd = 1.51 MPa 下饱和水的汽化热 1945.3 kJ/kg。"), std::string::npos)
        << Cell(6, "check");
}

TEST_F(WaterBatch, QFromIf97LeavesOtherMediaAsTyped)
{
    EXPECT_EQ(Cell(4, "q"), "400");
    EXPECT_NE(Cell(4, "check").find("q_from_if97 = 1 只用于水蒸气或标为水（water = 1）的液体，q 按表中的值计算。"),
              std::string::npos);
    EXPECT_EQ(Cell(7, "q"), "1945");  // a liquid not marked as water
    EXPECT_EQ(Cell(7, "check").find(kVapourNote), std::string::npos);
}

TEST_F(WaterBatch, AWaterLiquidGetsTheSaturatedVapourOfTheCrossCheck)
{
    EXPECT_NE(Cell(5, "check").find(kVapourNote), std::string::npos) << Cell(5, "check");
    EXPECT_EQ(Cell(5, "check").find("相差"), std::string::npos);
    EXPECT_EQ(Cell(5, "water"), "1");
}

// The check column says each thing once, and only on a row that completed: a row that stopped on
// its error box has an empty check even when it asked for q_from_if97; steam at Pw = 20 (Ps beyond
// 350 °C's 16.529 MPa) names the range once, with q left as typed; water = 1 on a gas row is said
// to be unused, once.
TEST_F(BatchFiles, TheCheckColumnSaysEachThingOnceAndOnlyOnACompletedRow)
{
    const std::string in = Write("notes.csv",
                                 "tag,insulation,vessel,opening,medium,t,q,Do,L,Pw,K,M,Z,T,k,water,q_from_if97\n"
                                 "E-1,0,0,0,1,100,2257,,10,8.0,0.65,18,0.9,300,1.3,,1\n"
                                 "H-1,0,0,0,1,100,2257,2,10,20,0.65,18,0.9,300,1.3,,1\n"
                                 "G-1,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4,1,\n"
                                 "G-2,0,0,0,0,100,400,2,10,1.0,0.65,29,1,20,1.4,0,\n");
    ASSERT_EQ(Run({in}), cases::kBatchDone) << stderr_;
    const Records records = ReadAll(stdout_);
    ASSERT_EQ(records.size(), 5U);
    const auto cell = [&](std::size_t row, const char* key) {
        const auto at = std::find(records[0].begin(), records[0].end(), key) - records[0].begin();
        return records.at(row).at(static_cast<std::size_t>(at));
    };
    const auto count = [](const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++n;
        return n;
    };
    EXPECT_EQ(cell(1, "error"), "'' is not a valid floating point value.");
    EXPECT_EQ(cell(1, "check"), "");
    EXPECT_EQ(cell(2, "error"), "");
    EXPECT_EQ(cell(2, "q"), "2257");
    EXPECT_EQ(count(cell(2, "check"), "高于 350 °C 的饱和压力"), 1U) << cell(2, "check");
    EXPECT_EQ(count(cell(2, "check"), "q 未填，按表中的值计算。"), 1U) << cell(2, "check");
    const std::string unused = "water = 1 只用于液体，本行介质为气体，未予采用。";
    EXPECT_EQ(count(cell(3, "check"), unused), 1U) << cell(3, "check");
    EXPECT_EQ(cell(3, "W"), cell(4, "W"));
    EXPECT_EQ(cell(4, "check").find("water"), std::string::npos) << cell(4, "check");
}

TEST_F(BatchFiles, WaterAndQFromIf97TakeOnlyZeroOrOne)
{
    const std::string in = Write("flags.csv", "tag,water,q_from_if97\nV-1,1,0\nV-2,0,yes\n");
    EXPECT_EQ(Run({in}), cases::kBatchInputError);
    EXPECT_EQ(stderr_, "safety-valve-calc: " + in + ":3:3: “q_from_if97”的值“yes”应为 0 或 1（空为 0）\n");
    const std::string in2 = Write("water.csv", "tag,water\nV-1,2\n");
    EXPECT_EQ(Run({in2}), cases::kBatchInputError);
    EXPECT_EQ(stderr_, "safety-valve-calc: " + in2 + ":2:2: “water”的值“2”应为 0 或 1（空为 0）\n");
}

TEST_F(BatchFiles, ACaseFileMarkedAsWaterAddsItsColumn)
{
    cases::Case c;
    c.tag = "V-9";
    c.water = true;
    cases::WriteCaseFile(QString::fromStdString(Path("v9.svcase")), c);
    EXPECT_TRUE(cases::ReadCaseFile(QString::fromStdString(Path("v9.svcase"))).water);
    ASSERT_EQ(Run({Path("v9.svcase")}), cases::kBatchDone) << stderr_;
    const Records records = ReadAll(stdout_);
    ASSERT_EQ(records.size(), 2U);
    const auto column = std::find(records[0].begin(), records[0].end(), "water") - records[0].begin();
    ASSERT_LT(static_cast<std::size_t>(column), records[0].size());
    EXPECT_EQ(records[1][column], "1");
}

}  // namespace
