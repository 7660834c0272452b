// Case files: the written form, the round trip of every key, the start values of keys left
// out, the ways a selection may be given, and every problem a file can have.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <string>

#include "cases/CaseFile.h"
#include "tests/support/NamedRows.h"

namespace {

using cases::Case;
using cases::CaseProblem;
using Kind = CaseProblem::Kind;
using testing_support::PrintTo;

// Tests how a case becomes JSON text and how such text becomes a case again. One group of tests
// fills a Case, writes it with CaseToJson, checks the text and parses it back for comparison.
// Another group builds JSON from fixed openings and a varying rest, then checks either the Case or
// the kind and message of the CaseProblem thrown. Tables of rows drive the checks that differ only
// in their input. The tests at the end go through real files in a temporary folder, where folders,
// absent files and oversized files matter as well.
const QByteArray kHead = R"({"format": "safety-valve-case", "version": 1)";

// Closes the outer brace itself, so the rest must be empty or start with a comma and leave the
// object open. Parse("") is therefore the smallest accepted file, with just the format and the
// version.
Case Parse(const std::string& rest) { return cases::ParseCase(kHead + QByteArray::fromStdString(rest) + "}"); }

// A case with a value for every key, texts chosen to need escaping or to be no number.
Case EveryKey()
{
    // The drainage option, the valve, the document number, the revision and the design pressure
    // are not set here. Tests below rely on that: they first check that those keys are absent from
    // the written text, then set them on this same case.
    Case c;
    c.project = "乙烯装置 \"二期\"";
    c.tag = "V-101\\A";
    c.note = "第一行\n第二行\t制表符";
    // Item indexes in the order insulation, vessel, wall_factor, opening, medium. The last 0 is a
    // real choice, the first item of its list; "nothing chosen" is -1.
    c.selections = {1, 2, 3, 2, 0};
    // One text for each field in key order, so "0,65" lands on K and the full-width digits on rho.
    // The array has kFieldCount entries: a field added without a text here would leave a null
    // pointer at the end for the loop below to assign.
    const char* texts[cases::kFieldCount] = {"100",  " 0.05 ", "0.03", "abc", "2",  "1e400", "5",  "",    "1.0",
                                             "0,65", "29",     "1",    "20",  "1.4", "0.5",  "2",  "１０００"};
    for (int i = 0; i < cases::kFieldCount; ++i)
        c.fields[i] = texts[i];
    return c;
}

TEST(CaseFile, EveryKeySurvivesTheRoundTrip)
{
    const Case c = EveryKey();
    // Fields are texts, not numbers, on both sides. " 0.05 " must keep its blanks, and "abc" and
    // "1e400" must pass unchanged, so trimming or converting in either direction would fail here.
    EXPECT_EQ(cases::ParseCase(cases::CaseToJson(c)), c);
}

TEST(CaseFile, IsWrittenOneKeyPerLineInTheKeysOrder)
{
    Case c;
    c.tag = "V-1";
    // Index 0 is an item and is written as its caption, while the selections left alone come out
    // as null. A test for "greater than 0" in the writer would lose this one.
    c.selections[0] = 0;
    c.selections[4] = 2;
    c.fields[0] = "100";
    // The whole text is compared, so the two-space indent, the key order and the line end after
    // the last brace are fixed too. A selection is written as its caption, not its index:
    // selections[4] = 2 becomes 介质为液体. lambda and delta are not empty because a new Case already
    // holds their start values.
    const std::string expected = R"({
  "format": "safety-valve-case",
  "version": 1,
  "project": "",
  "tag": "V-1",
  "note": "",
  "selections": {
    "insulation": "保温设备",
    "vessel": null,
    "wall_factor": null,
    "opening": null,
    "medium": "介质为液体"
  },
  "fields": {
    "t": "100",
    "lambda": "0.046",
    "delta": "0.04",
    "q": "",
    "Do": "",
    "L": "",
    "h": "",
    "Po": "",
    "Pw": "",
    "K": "",
    "M": "",
    "Z": "",
    "T": "",
    "k": "",
    "phi": "",
    "hv": "",
    "rho": ""
  }
}
)";
    EXPECT_EQ(cases::CaseToJson(c).toStdString(), expected);
}

TEST(CaseFile, TheDrainageOptionIsWrittenOnlyWhenSetAndReadBack)
{
    Case c = EveryKey();
    EXPECT_EQ(cases::CaseToJson(c).indexOf("drainage_credit"), -1);
    c.drainageCredit = true;
    const QByteArray json = cases::CaseToJson(c);
    // The text searched for runs from the note's line to the selections key, which fixes the place
    // of the new key as well as its value. In these literals \\n is the two-character JSON escape
    // inside the note, and \n is a real line end of the file.
    EXPECT_NE(json.indexOf("  \"note\": \"第一行\\n第二行\\t制表符\",\n  \"drainage_credit\": true,\n  \"selections\""), -1)
        << json.toStdString();
    EXPECT_EQ(cases::ParseCase(json), c);
    // An explicit false and a null both read as "not set", the same as leaving the key out, which
    // is the form the writer uses.
    EXPECT_FALSE(Parse(R"(, "drainage_credit": false)").drainageCredit);
    EXPECT_FALSE(Parse(R"(, "drainage_credit": null)").drainageCredit);
}

// The document number, the revision and the design pressure follow the note, each only when
// given, and read back as written; a case without them is written as before (the test above).
TEST(CaseFile, TheDocumentNumberRevisionAndDesignPressureAreWrittenOnlyWhenGivenAndReadBack)
{
    Case c = EveryKey();
    // Must run before the three texts are set below: it shows that an empty detail leaves no key
    // behind, not even one with an empty text.
    for (const char* key : cases::kDetailKeys)
        EXPECT_EQ(cases::CaseToJson(c).indexOf(key), -1) << key;
    c.docNo = "JS-V101-01 \"计算书\"";
    c.revision = "B";
    // The blanks are deliberate: the text passes the number check as 1.6, yet the case keeps it
    // with its blanks, and the file shows it the same way.
    c.designPressure = " 1.6 ";
    const QByteArray json = cases::CaseToJson(c);
    EXPECT_NE(json.indexOf("  \"note\": \"第一行\\n第二行\\t制表符\",\n  \"doc_no\": \"JS-V101-01 \\\"计算书\\\"\",\n"
                           "  \"revision\": \"B\",\n  \"design_pressure\": \" 1.6 \",\n  \"selections\""),
              -1)
        << json.toStdString();
    EXPECT_EQ(cases::ParseCase(json), c);
    // Each detail is left out on its own. With the revision cleared, the document number and the
    // design pressure must still be written and read back.
    c.revision.clear();
    EXPECT_EQ(cases::CaseToJson(c).indexOf("revision"), -1);
    EXPECT_EQ(cases::ParseCase(cases::CaseToJson(c)), c);
}

// The design pressure's text: the fields' reading rule (the point as separator here), above 0 MPa
// and at most 100 MPa; empty is "not given", neither a problem nor a value.
struct DesignRow {
    const char* name;
    const char* text;
    std::optional<double> value;  // nothing when refused or empty
    // Needed beside the value because a missing value has two meanings: the empty text gives no
    // value and no problem, while "0" gives no value and a problem.
    bool refused;
};

class DesignPressureText : public ::testing::TestWithParam<DesignRow> {};

TEST_P(DesignPressureText, IsANumberAboveZeroAndAtMostOneHundred)
{
    const DesignRow& row = GetParam();
    EXPECT_EQ(cases::DesignPressureProblem(row.text).has_value(), row.refused);
    // An exact comparison, with no tolerance: "16e-1" has to give the very double that the literal
    // 1.6 gives.
    EXPECT_EQ(cases::DesignPressureValue(row.text), row.value);
}

// The rows mark the edges of the range: 100 is accepted and 100.000001 is not; 1e-300 is accepted,
// so nothing but zero bounds it from below. Blanks around the number are allowed but a tab is not,
// and 1e400, too large for a double, is refused. Each row's name becomes part of the test's name,
// so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, DesignPressureText,
    ::testing::Values(DesignRow{"Empty", "", std::nullopt, false}, DesignRow{"Plain", "1.6", 1.6, false},
                      DesignRow{"Blanks", " 1.6 ", 1.6, false}, DesignRow{"Exponent", "16e-1", 1.6, false},
                      DesignRow{"LeadingPoint", ".5", 0.5, false}, DesignRow{"Hundred", "100", 100.0, false},
                      DesignRow{"JustAboveHundred", "100.000001", std::nullopt, true},
                      DesignRow{"Tiny", "1e-300", 1e-300, false}, DesignRow{"Zero", "0", std::nullopt, true},
                      DesignRow{"Negative", "-0.1", std::nullopt, true}, DesignRow{"Comma", "1,6", std::nullopt, true},
                      DesignRow{"Unit", "1.6MPa", std::nullopt, true}, DesignRow{"Tab", "\t1.6", std::nullopt, true},
                      DesignRow{"BeyondADouble", "1e400", std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaseFile, KeysLeftOutTakeTheWindowsStartValues)
{
    const Case c = Parse("");
    for (int i = 0; i < cases::kSelectionCount; ++i)
        EXPECT_EQ(c.Selection(i), -1) << cases::kSelections[i].key;
    EXPECT_EQ(c.Field(1), "0.046");  // lambda
    EXPECT_EQ(c.Field(2), "0.04");   // delta
    // Every field index except 1 and 2, which were checked above because they start with a value.
    // A new field has to be added to this list by hand.
    for (const int i : {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        EXPECT_EQ(c.Field(i), "") << cases::kFields[i].key;
    // The joined text is empty only when all three texts are.
    EXPECT_EQ(c.project + c.tag + c.note, "");
}

TEST(CaseFile, KeysGivenEmptySetEmptyTextsAndNoSelection)
{
    // A key that is given beats the start value even when it is empty: lambda becomes "" here, not
    // 0.046. A null counts as an empty text for a field and as no choice for a selection.
    const Case c = Parse(R"(, "selections": {"vessel": "", "medium": null}, "fields": {"lambda": "", "delta": null})");
    EXPECT_EQ(c.Selection(1), -1);
    EXPECT_EQ(c.Selection(4), -1);
    EXPECT_EQ(c.Field(1), "");
    EXPECT_EQ(c.Field(2), "");
}

struct SelectionRow {
    const char* name;
    // Pasted into the file as it stands, so a text value must bring its own quotes: 2 is a number
    // there and "2" in quotes is a text.
    const char* json;  // the value of "opening"
    int index;
};

class SelectionValue : public ::testing::TestWithParam<SelectionRow> {};

TEST_P(SelectionValue, NamesTheItem)
{
    const Case c = Parse(std::string(R"(, "selections": {"opening": )") + GetParam().json + "}");
    // opening is the fourth selection, hence index 3.
    EXPECT_EQ(c.Selection(3), GetParam().index);
}

// The same item can be given as a number, as its caption or as its index in a text, so 2 and "2"
// both give index 2. The FirstIndex row keeps 0 apart from the -1 that null and the empty text
// give.
INSTANTIATE_TEST_SUITE_P(Values, SelectionValue,
                         ::testing::Values(SelectionRow{"IndexNumber", "2", 2}, SelectionRow{"FirstIndex", "0", 0},
                                           SelectionRow{"Caption", R"("微启式平面密封")", 1},
                                           SelectionRow{"IndexAsText", R"("2")", 2}, SelectionRow{"Null", "null", -1},
                                           SelectionRow{"Empty", R"("")", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CaseFile, TheChosenValveIsWrittenOnlyWhenGivenAndReadBack)
{
    Case c = EveryKey();
    // The quotes belong to the search: the format's own value, safety-valve-case, contains the
    // bare word valve and would be found in every file.
    EXPECT_EQ(cases::CaseToJson(c).indexOf("\"valve\""), -1);
    // The texts are given in the order in which the keys are written: model, dn_in, dn_out, pn,
    // type, letter, area, K, Kb. "0,75" is kept with its comma, as the fields keep theirs.
    c.valve = {"A42Y-16C \"特\"", "DN50", "DN80", "PN16", "bellows", "", "1256.6", "0,75", "0.8"};
    const QByteArray json = cases::CaseToJson(c);
    EXPECT_NE(json.indexOf("  \"valve\": {\n    \"model\": \"A42Y-16C \\\"特\\\"\",\n    \"dn_in\": \"DN50\",\n"
                           "    \"dn_out\": \"DN80\",\n    \"pn\": \"PN16\",\n    \"type\": \"bellows\",\n"
                           "    \"letter\": \"\",\n    \"area\": \"1256.6\",\n    \"K\": \"0,75\",\n    \"Kb\": \"0.8\"\n"
                           "  },\n  \"selections\""),
              -1)
        << json.toStdString();
    EXPECT_EQ(cases::ParseCase(json), c);
    // Without a Kb the valve is written as before, eight keys, so that it opens in the versions
    // that knew no Kb.
    c.valve = {"", "", "", "", "先导式", "J", "", "", ""};
    const QByteArray withoutKb = cases::CaseToJson(c);
    // Kb alone is dropped when empty; area and K are empty too and are still written. The search
    // ends with the closing brace right after K, so a key following it would make this fail. The
    // type in this valve is a Chinese name, which the parser accepts and returns unchanged.
    EXPECT_NE(withoutKb.indexOf("    \"area\": \"\",\n    \"K\": \"\"\n  },\n"), -1) << withoutKb.toStdString();
    EXPECT_EQ(withoutKb.indexOf("Kb"), -1);
    EXPECT_EQ(cases::ParseCase(withoutKb), c);
    // A letter together with the maker's figures, a class for the rating.
    c.valve = {"", "DN 50", "DN 80", "Class 300", "pilot", "J", "830", "0.9", "0.95"};
    EXPECT_EQ(cases::ParseCase(cases::CaseToJson(c)), c);
}

// What the batch refuses but a file may hold (a DN, a PN, a Kb or a K out of its range, a letter
// with one of the maker's figures) is kept as typed: the dialog shows what is wrong with it.
TEST(CaseFile, TextsTheBatchWouldRefuseAreKeptAsTyped)
{
    // This must not throw: Parse returns a case although several of the values are no proper sizes
    // or ratings. Only the type and the letter of a valve are refused by value while parsing, as
    // the InvalidValve rows further down show.
    const Case c = Parse(R"(, "valve": {"dn_in": "50 mm", "pn": "1.6MPa", "letter": "J", "area": "800", "Kb": "90"})");
    EXPECT_EQ(c.valve, (cases::ValveTexts{"", "50 mm", "", "1.6MPa", "", "J", "800", "", "90"}));
    // ASSERT, not EXPECT, because the next line reads through the result and must not be reached
    // when there is none.
    ASSERT_TRUE(cases::ValveNumberProblem(c.valve));
    // More than one text here is wrong, among them dn_in and pn; the problem reported is the one
    // for dn_in.
    EXPECT_EQ(cases::ValveNumberProblem(c.valve)->key, cases::kValveDnInKey);
}

TEST(CaseFile, AFileWithoutValveOrWithAnEmptyOneHasNoneChosen)
{
    EXPECT_TRUE(Parse("").valve.Empty());
    EXPECT_TRUE(Parse(R"(, "valve": null)").valve.Empty());
    EXPECT_TRUE(Parse(R"(, "valve": {})").valve.Empty());
    // One text is enough for a valve to count as given; the null model beside it reads as empty
    // and does no harm.
    EXPECT_EQ(Parse(R"(, "valve": {"letter": "Q", "model": null})").valve.letter, "Q");
}

struct ProblemRow {
    const char* name;
    // The complete file with its closing brace, unlike the rest that Parse takes, because some
    // rows need a file that is cut short, is no object or has another head.
    QByteArray bytes;
    Kind kind;
    const char* says;  // a part of the problem's text
};

class CaseProblems : public ::testing::TestWithParam<ProblemRow> {};

TEST_P(CaseProblems, AreRefusedWithTheirKindAndText)
{
    const ProblemRow& row = GetParam();
    try {
        cases::ParseCase(row.bytes);
        // Reached only when nothing was thrown. FAIL records the failure and returns from the
        // test; it does not throw, so the catch below cannot take it for a problem.
        FAIL() << "accepted";
    } catch (const CaseProblem& problem) {
        EXPECT_EQ(problem.kind(), row.kind);
        EXPECT_NE(std::string(problem.what()).find(row.says), std::string::npos) << problem.what();
    }
}

// These openings leave two things to the row: the object's value and the brace that ends the file,
// which is why rows built on them end in two braces. They must stay below kHead, since objects in
// one source file are initialised in the order they are defined.
const QByteArray kFields = kHead + R"(, "fields": )";
const QByteArray kSelections = kHead + R"(, "selections": )";

INSTANTIATE_TEST_SUITE_P(
    Files, CaseProblems,
    ::testing::Values(
        ProblemRow{"NotJson", "t = 100\n", Kind::NotJson, "不是有效的 JSON（第 1 行"},
        ProblemRow{"JsonCutShort", kHead + ",\n\"fields\": {", Kind::NotJson, "第 2 行"},
        ProblemRow{"JsonArray", "[1, 2]", Kind::NotJson, "不是一个 JSON 对象"},
        ProblemRow{"NotUtf8", kHead + ", \"note\": \"\xC4\xE3\xBA\xC3\"}", Kind::NotUtf8, "UTF-8"},
        ProblemRow{"OtherFormat", R"({"format": "spreadsheet", "version": 1})", Kind::NotACase, "不是安全阀算例文件"},
        ProblemRow{"NoFormat", R"({"version": 1})", Kind::NotACase, "不是安全阀算例文件"},
        ProblemRow{"NewerVersion", R"({"format": "safety-valve-case", "version": 2})", Kind::NewerVersion,
                   "文件格式版本为 2，本程序只能读取版本 1"},
        ProblemRow{"VersionAsText", R"({"format": "safety-valve-case", "version": "1"})", Kind::BadVersion, "version"},
        ProblemRow{"NoVersion", R"({"format": "safety-valve-case"})", Kind::BadVersion, "version"},
        ProblemRow{"FieldAsNumber", kFields + R"({"t": 100}})", Kind::WrongType, "“t”的值应为文本"},
        ProblemRow{"NoteAsArray", kHead + R"(, "note": ["a"]})", Kind::WrongType, "“note”的值应为文本"},
        ProblemRow{"DrainageCreditAsNumber", kHead + R"(, "drainage_credit": 1})", Kind::WrongType,
                   "“drainage_credit”的值应为 true 或 false"},
        ProblemRow{"FieldsAsText", kHead + R"(, "fields": "100"})", Kind::WrongType, "“fields”的值应为对象"},
        ProblemRow{"SelectionAsBool", kSelections + R"({"medium": true}})", Kind::WrongType, "“medium”的值应为"},
        ProblemRow{"IndexBeyondList", kSelections + R"({"medium": 3}})", Kind::IndexOutOfRange, "“medium”的序号 3 超出范围（0–2）"},
        ProblemRow{"NegativeIndex", kSelections + R"({"medium": -1}})", Kind::IndexOutOfRange, "超出范围"},
        ProblemRow{"FractionalIndex", kSelections + R"({"medium": 0.5}})", Kind::IndexOutOfRange, "超出范围"},
        ProblemRow{"CaptionNoItem", kSelections + R"({"medium": "gas"}})", Kind::NotAnItem,
                   "“medium”的值“gas”不是列表中的项（介质为气体、介质为水蒸气、介质为液体，或序号 0–2）"},
        ProblemRow{"IndexTextBeyondList", kSelections + R"({"vessel": "3"}})", Kind::NotAnItem, "不是列表中的项"},
        // Unknown keys are named in the order the file gives them, not sorted.
        ProblemRow{"UnknownTopKeysInFileOrder", kHead + R"(, "pressure": 1, "Tag": "x"})", Kind::UnknownKey,
                   "文件有未知的键：“pressure”、“Tag”"},
        ProblemRow{"UnknownFieldsInFileOrder", kFields + R"({"zeta": "1", "Pw": "1", "alpha": "1"}})", Kind::UnknownKey,
                   "“fields”中有未知的键：“zeta”、“alpha”"},
        ProblemRow{"UnknownValveKeysInFileOrder", kHead + R"(, "valve": {"z": "1", "area": "", "a": "1"}})",
                   Kind::UnknownKey, "“valve”中有未知的键：“z”、“a”"},
        ProblemRow{"UnknownField", kFields + R"({"Pw": "1", "pw": "1"}})", Kind::UnknownKey, "“fields”中有未知的键：“pw”"},
        ProblemRow{"UnknownSelection", kSelections + R"({"fluid": 0}})", Kind::UnknownKey,
                   "“selections”中有未知的键：“fluid”"},
        ProblemRow{"DuplicateTopKey", kHead + R"(, "tag": "V-1", "tag": "V-2"})", Kind::DuplicateKey,
                   "键“tag”出现了不止一次（每个键只能给出一次）"},
        ProblemRow{"DuplicateSelectionSpelledWithAnEscape", kSelections + R"({"medium": 0, "medi\u0075m": 1}})",
                   Kind::DuplicateKey, "“selections”中的键“medium”出现了不止一次"},
        ProblemRow{"UnpairedLowSurrogate", kFields + R"({"M": "\udc00"}})", Kind::InvalidText,
                   "“fields”中“M”的值含有不成对的代理项 \\udc00，不是有效的文本"},
        ProblemRow{"HighSurrogateWithoutItsPair", kHead + R"(, "note": "\ud83d\u0041"})", Kind::InvalidText,
                   "“note”的值含有不成对的代理项 \\ud83d"},
        ProblemRow{"ControlCharacterInAKey", kHead + ", \"no\x1Fte\": \"x\"}", Kind::InvalidText,
                   "键“no\\x1Fte”含有控制字符 \\x1F"},
        // A control character written as an escape is refused as the CSV reader refuses it in a
        // cell, named at its key and its place in the text as read (in characters from 1).
        ProblemRow{"EscapeWrittenAsAnEscapeInANote", kHead + R"(, "note": "a\u001b[31mred"})", Kind::InvalidText,
                   "“note”的值第 2 个字符是控制字符 0x1B（写作 \\u001b；看不见的字符，常由复制粘贴带入）；请删去它"},
        ProblemRow{"BellInTheValveModelAfterChinese", kHead + R"(, "valve": {"model": "安全阀\u0007"}})", Kind::InvalidText,
                   "“valve”中“model”的值第 4 个字符是控制字符 0x07（写作 \\u0007"},
        ProblemRow{"BackspaceEscapeInTheDocumentNumber", kHead + R"(, "doc_no": "JS\b-01"})", Kind::InvalidText,
                   "“doc_no”的值第 3 个字符是控制字符 0x08（写作 \\b"},
        ProblemRow{"FormFeedEscapeInTheRevision", kHead + R"(, "revision": "\fA"})", Kind::InvalidText,
                   "“revision”的值第 1 个字符是控制字符 0x0C（写作 \\f"},
        ProblemRow{"DeleteEscapeInAProject", kHead + R"(, "project": "P\u007F"})", Kind::InvalidText,
                   "“project”的值第 2 个字符是控制字符 0x7F（写作 \\u007f"},
        ProblemRow{"RawDeleteInATag", kHead + ", \"tag\": \"V\x7F\"}", Kind::InvalidText, "“tag”的值含有控制字符 \\x7F"},
        ProblemRow{"UnitSeparatorEscapeInAField", kFields + R"({"M": "29\u001F"}})", Kind::InvalidText,
                   "“fields”中“M”的值第 3 个字符是控制字符 0x1F"},
        ProblemRow{"ValveAsText", kHead + R"(, "valve": "J"})", Kind::WrongType, "“valve”的值应为对象"},
        ProblemRow{"ValveAreaAsNumber", kHead + R"(, "valve": {"area": 500}})", Kind::WrongType,
                   "“valve”中“area”的值应为文本"},
        ProblemRow{"ValveUnknownKey", kHead + R"(, "valve": {"k": "0.9"}})", Kind::UnknownKey,
                   "“valve”中有未知的键：“k”"},
        ProblemRow{"ValveTypeNoType", kHead + R"(, "valve": {"type": "spring"}})", Kind::InvalidValve,
                   "“valve”中“type”：阀型“spring”应为 conventional、bellows、pilot"},
        ProblemRow{"ValveTypeAfterAByteOrderMark", kHead + R"(, "valve": {"type": "\uFEFFpilot"}})", Kind::InvalidValve,
                   "“valve”中“type”：阀型“\xEF\xBB\xBFpilot”中有看不见的字符（U+FEFF 字节顺序标记），请删去它"},
        ProblemRow{"ValveLetterWithAZeroWidthSpace", kHead + R"(, "valve": {"letter": "D\u200B"}})", Kind::InvalidValve,
                   "“valve”中“letter”：孔口字母“D\xE2\x80\x8B”中有看不见的字符（U+200B 零宽空格），请删去它"},
        ProblemRow{"ValveFullWidthLetter", kHead + R"(, "valve": {"letter": "Ｊ"}})", Kind::InvalidValve,
                   "“valve”中“letter”：孔口字母“Ｊ”中有全角字符“Ｊ”，请用半角输入"},
        ProblemRow{"ValveLetterNoLetter", kHead + R"(, "valve": {"letter": "I"}})", Kind::InvalidValve,
                   "孔口字母“I”不是 API 526 的字母"},
        ProblemRow{"ValveLowercaseLetter", kHead + R"(, "valve": {"letter": "j"}})", Kind::InvalidValve,
                   "孔口字母“j”不是 API 526 的字母"},
        ProblemRow{"ValveKbInLowerCase", kHead + R"(, "valve": {"kb": "0.9"}})", Kind::UnknownKey,
                   "“valve”中有未知的键：“kb”"},
        ProblemRow{"ValveDuplicateKey", kHead + R"(, "valve": {"letter": "J", "letter": "K"}})", Kind::DuplicateKey,
                   "letter"},
        // The design pressure [MPa gauge]: a number by the fields' reading rule, above 0, at most 100.
        ProblemRow{"DesignPressureWord", kHead + R"(, "design_pressure": "1.6MPa"})", Kind::InvalidNumber,
                   "“design_pressure”的值“1.6MPa”不是数（应为以 MPa 计的表压，例如 1.6）"},
        ProblemRow{"DesignPressureZero", kHead + R"(, "design_pressure": "0"})", Kind::InvalidNumber,
                   "“design_pressure”的值“0”应大于 0 MPa（表压）"},
        ProblemRow{"DesignPressureNegative", kHead + R"(, "design_pressure": "-1.6"})", Kind::InvalidNumber,
                   "“design_pressure”的值“-1.6”应大于 0 MPa（表压）"},
        ProblemRow{"DesignPressureInKilopascals", kHead + R"(, "design_pressure": "1600"})", Kind::InvalidNumber,
                   "“design_pressure”的值“1600”超出 0–100 MPa（表压）的范围（是否按 kPa 填写了？）"},
        ProblemRow{"DesignPressureBeyondADouble", kHead + R"(, "design_pressure": "1e400"})", Kind::InvalidNumber,
                   "“design_pressure”的值“1e400”超出 0–100 MPa"},
        ProblemRow{"DesignPressureAsANumber", kHead + R"(, "design_pressure": 1.6})", Kind::WrongType,
                   "“design_pressure”的值应为文本（用引号括起），不能是数字"},
        ProblemRow{"DocumentNumberAsANumber", kHead + R"(, "doc_no": 12})", Kind::WrongType,
                   "“doc_no”的值应为文本"},
        ProblemRow{"OverOneMebibyte", kHead + ", \"note\": \"" + QByteArray(1024 * 1024, 'x') + "\"}", Kind::TooLarge,
                   "大于 1 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

// Escapes a writer may use are read: a surrogate pair is one character, \n and \t stay in a note.
TEST(CaseFile, EscapedPairsAndLineBreaksAreText)
{
    const Case c = Parse(R"(, "tag": "\ud83d\ude00", "note": "a\nb\tc")");
    // The two escapes join into one code point: 0xD83D gives 0x3D × 0x400 = 0xF400, 0xDE00 gives
    // 0x200, and with 0x10000 added the result is U+1F600, which is F0 9F 98 80 in UTF-8.
    EXPECT_EQ(c.tag, "\xF0\x9F\x98\x80");
    EXPECT_EQ(c.note, "a\nb\tc");
}

TEST(CaseFile, AByteOrderMarkIsAllowed)
{
    // The mark is accepted only as the start of the file here; the same character inside a valve's
    // type is refused in the table above. Reading any selection is enough to show that parsing
    // succeeded.
    EXPECT_EQ(cases::ParseCase("\xEF\xBB\xBF" + kHead + "}").Selection(0), -1);
}

// googletest builds a new fixture for each test, so each one gets its own empty folder, and
// QTemporaryDir removes it with its content when the test ends.
class CaseFileOnDisk : public ::testing::Test {
protected:
    // Only joins the name to the folder; nothing is created, which is how a test gets the path of
    // a file that does not exist.
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

TEST_F(CaseFileOnDisk, WritesAndReadsBack)
{
    cases::WriteCaseFile(Path("a.svcase"), EveryKey());
    EXPECT_EQ(cases::ReadCaseFile(Path("a.svcase")), EveryKey());
}

TEST_F(CaseFileOnDisk, AFileThatCannotBeReadIsNamedInTheMessage)
{
    try {
        cases::ReadCaseFile(Path("missing.svcase"));
        FAIL() << "read";
    } catch (const CaseProblem& problem) {
        EXPECT_EQ(problem.kind(), Kind::NotReadable);
        // The message names the file without its folder, and the part in brackets is the system's
        // own text for a missing file.
        EXPECT_EQ(cases::OpenFailedMessage(Path("missing.svcase"), problem).toStdString(),
                  "无法打开算例文件“missing.svcase”：无法读取（No such file or directory）。");
    }
}

TEST_F(CaseFileOnDisk, AFolderIsNeitherReadNorWritten)
{
    // Must succeed before the read is tried: a missing path is refused as well, so without the
    // folder the read below would throw for another reason and prove nothing.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.svcase")));
    EXPECT_THROW(cases::ReadCaseFile(Path("folder.svcase")), CaseProblem);
    EXPECT_THROW(cases::WriteCaseFile(Path("folder.svcase"), Case()), CaseProblem);
}

TEST_F(CaseFileOnDisk, AFileOverOneMebibyteIsRefusedWithoutReadingItAll)
{
    QFile big(Path("big.svcase"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(3 * 1024 * 1024, ' '));
    // QFile buffers what is written; closing it puts all 3 MiB on disk before the size is looked
    // at.
    big.close();
    try {
        cases::ReadCaseFile(Path("big.svcase"));
        FAIL() << "read";
    } catch (const CaseProblem& problem) {
        // The file holds nothing but blanks, which is no JSON either. Getting TooLarge and not
        // NotJson shows that the size is judged before the content.
        EXPECT_EQ(problem.kind(), Kind::TooLarge);
    }
}

}  // namespace
