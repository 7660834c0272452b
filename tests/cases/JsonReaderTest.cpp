// The case files' JSON reader and writer against Qt's (QJsonDocument, QString, QStringDecoder),
// which the program used before and whose every answer a case file's reading must keep: the
// problem's kind and place for a text that is no JSON, the values of one that is, the string
// literals written, the UTF-8 check and the numbers in messages.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cases/CaseFile.h"
#include "cases/Json.h"
#include "runtime/Utf8.h"
#include "tests/support/NamedRows.h"
#include "tests/support/QtJsonDifference.h"

namespace {

using testing_support::Disagreement;
using testing_support::kBom;
using testing_support::PrintTo;

struct TextRow {
    const char* name;
    std::string text;
};

class JsonReader : public ::testing::TestWithParam<TextRow> {};

TEST_P(JsonReader, ReadsAsQtsReaderDoes)
{
    EXPECT_EQ(Disagreement(GetParam().text), "");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonReader,
    ::testing::Values(
        // Valid documents, and what is read from them.
        TextRow{"EmptyObject", "{}"}, TextRow{"EmptyArray", " [ ] "},
        TextRow{"Nested", R"({"a": [1, 2, {"b": null, "c": true, "d": false}], "e": {"f": "g"}})"},
        TextRow{"EveryEscape", R"(["\/\b\f\n\r\t\"\\", "\u00e4\u4E2D", "\x", "\ud83d\ude00"])"},
        TextRow{"LoneSurrogates", R"(["\ud800", "\udc00\ud800", "a\ud83d\u0041"])"},
        TextRow{"RawControlsAndUtf8", "[\"a\x01\x7F\n\tä中😀\"]"},
        TextRow{"DuplicateKeysKeepTheLast", R"({"a": 1, "b": 2, "a": {"c": 3}})"},
        TextRow{"ByteOrderMarkBeforeTheDocument", kBom + "{}"},
        TextRow{"ByteOrderMarkStartingAText", "[\"" + kBom + "x\", \"" + kBom + kBom + "y\", \"" + kBom + "z\\n\"]"},
        TextRow{"ByteOrderMarkStartingAKey", "{\"" + kBom + "a\": 1, \"a\": 2, \"" + kBom + "b\\u0062\": 3}"},
        TextRow{"NumbersQtTakes", "[0, -0, -0.0, 1., .5, -.5, 1.e5, 1E5, 1.000, 0e-400, 5e-324, 2.4703282292062328e-324]"},
        TextRow{"NumbersNearestDouble", "[0.1, 9007199254740993, 9223372036854775807, 9223372036854775808, "
                                        "-9223372036854775808, 99999999999999999999, 1.7976931348623157e308, "
                                        "123456789012345678901234567890e-30, 2.2250738585072011e-308]"},
        TextRow{"Nesting1024", std::string(1024, '[') + std::string(1024, ']')},
        // Texts that are no JSON: the kind and the place.
        TextRow{"Empty", ""}, TextRow{"Blank", " \n "}, TextRow{"Word", "t = 100\n"}, TextRow{"AString", R"("a")"},
        TextRow{"ANumber", "1"}, TextRow{"TwoByteOrderMarks", kBom + kBom + "{}"}, TextRow{"ByteOrderMarkAlone", kBom},
        TextRow{"TrailingCommaInObject", "{\"a\": 1,\n}"}, TextRow{"TrailingCommaInArray", "[1,\n]"},
        TextRow{"LeadingComma", "[,1]"}, TextRow{"CommaAlone", "{,}"}, TextRow{"MissingColon", "{\"a\" 1}"},
        TextRow{"DoubleColon", "{\"a\"::1}"}, TextRow{"MissingComma", "{\"a\": 1\n\"b\": 2}"},
        TextRow{"MissingCommaInArray", "[1 2]"}, TextRow{"NoValue", "{\"a\":}"}, TextRow{"CommaForValue", "{\"a\":,}"},
        TextRow{"GarbageAtEnd", "{\"a\": 1}\n\nx"}, TextRow{"SecondDocument", "{}{}"}, TextRow{"NulAtEnd", std::string("{}\0", 3)},
        TextRow{"CutAfterColon", "{\"a\":"}, TextRow{"CutInNumber", "{\"a\": 1"}, TextRow{"CutArray", "["},
        TextRow{"CutObject", "{"}, TextRow{"WrongCloser", "{\"a\": 1]"}, TextRow{"WrongArrayCloser", "[1}"},
        TextRow{"Closer", "]"}, TextRow{"NullAtEnd", "[null"}, TextRow{"ShortNull", "[nul]"}, TextRow{"ShortTrue", "[tru"},
        TextRow{"ShortFalse", "[fals]"}, TextRow{"NullThenLetter", "[nulx]"}, TextRow{"TrueThenLetters", "{\"a\": truex}"},
        TextRow{"UnterminatedString", "{\"a\": \"x\n"}, TextRow{"StringClosingAtTheEnd", "[\"x\""},
        TextRow{"BackslashAtTheEnd", "[\"abc\\"}, TextRow{"ShortUnicodeEscape", R"(["\u12"])"},
        TextRow{"BadHexInEscape", R"(["\u12g4"])"}, TextRow{"UnpairedSurrogateUnterminated", R"(["\ud83d)"},
        TextRow{"BackslashBeforeUtf8", "[\"\\中\"]"}, TextRow{"CutUtf8", "{\"a\": \"\xC3\"}"},
        TextRow{"NotUtf8Key", "{\"\xFF\": 1}"}, TextRow{"EncodedSurrogate", "[\"\xED\xA0\x80\"]"},
        TextRow{"OverlongUtf8", "[\"\xC0\x80\"]"}, TextRow{"ControlOutsideAString", "[1,\x0C 2]"},
        TextRow{"LeadingZero", "[01]"}, TextRow{"LeadingZeroInObject", "{\"a\": 01}"}, TextRow{"MinusAlone", "[-]"},
        TextRow{"ExponentWithoutDigits", "[1e]"}, TextRow{"ExponentSignWithoutDigits", "[1e+]"},
        TextRow{"Overflow", "[1e999]"}, TextRow{"NegativeOverflow", "[-1e999]"}, TextRow{"Underflow", "[1e-400]"},
        TextRow{"UnderflowAtHalfTheSmallest", "[2.4703282292062327e-324]"}, TextRow{"PointAlone", "[.]"},
        TextRow{"PointThenExponent", "[.e5]"}, TextRow{"Plus", "[+1]"}, TextRow{"Infinity", "[Infinity]"},
        TextRow{"NaN", "[NaN]"}, TextRow{"Colon", "[:]"},
        TextRow{"Nesting1025", std::string(1025, '[') + std::string(1025, ']')},
        TextRow{"ObjectsNested1025", [] {
                    std::string s;
                    for (int i = 0; i < 1025; ++i)
                        s += "{\"a\":";
                    return s + "1" + std::string(1025, '}');
                }()}),
    [](const auto& info) { return std::string(info.param.name); });

std::string ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The case files the program ships and fuzzes, as they are and cut or spoilt at seeded places
// with the pieces that make JSON go wrong.
TEST(JsonReader, ReadsTheCaseFilesAndTheirSpoiltCopiesAsQtsReaderDoes)
{
    std::vector<std::string> files;
    for (const char* folder : {"/fuzz/corpus/case_file_fuzz", "/fuzz/regressions/case_file_fuzz", "/docs/examples"}) {
        const QDir dir(QStringLiteral(SVC_SOURCE_ROOT) + QLatin1String(folder));
        for (const QString& name : dir.entryList(QDir::Files))
            if (folder[1] != 'd' || name.endsWith(QLatin1String(".svcase")))
                files.push_back(ReadBytes(dir.filePath(name)));
    }
    ASSERT_GE(files.size(), 15u);
    for (const std::string& text : files)
        EXPECT_EQ(Disagreement(text), "") << text;

    const std::vector<std::string> pieces = {"{", "}", "[", "]", ",", ":", "\"", "\\", "\\u", "\\ud800", "\\udc00",
                                             "0", "-", "1e", ".", "n", "t", "f", "\n", " ", kBom, "\xC3", "\x80",
                                             std::string(1, '\0'), "\x01", "\\\"", "1e999", "01"};
    std::mt19937 random(20240611);
    int disagreements = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string text = files[random() % files.size()];
        for (int edits = 1 + static_cast<int>(random() % 4); edits > 0 && !text.empty(); --edits) {
            const std::size_t at = random() % (text.size() + 1);
            switch (random() % 3) {
            case 0: text.insert(at, pieces[random() % pieces.size()]); break;
            case 1: text.erase(at, 1 + random() % 3); break;
            default: text.resize(at); break;
            }
        }
        const std::string d = Disagreement(text);
        if (!d.empty() && ++disagreements <= 5)
            ADD_FAILURE() << d << " on: " << text;
    }
    EXPECT_EQ(disagreements, 0);
}

// What Qt's UTF-8 decoder calls an error, byte for byte.
TEST(JsonReader, CallsTextUtf8AsQtsDecoderDoes)
{
    const std::vector<std::string> texts = {"", "a", "ä中😀", "\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xB7\x90", kBom + "x",
                                            "\x80", "\xBF", "\xC3", "\xE4\xB8", "\xF0\x9F\x98", "a\xC3", "\xC0\x80",
                                            "\xC1\xBF", "\xE0\x80\x80", "\xF0\x80\x80\x80", "\xF4\x90\x80\x80",
                                            "\xF5\x80\x80\x80", "\xED\xA0\x80", "\xED\xBF\xBF", "\xFE", "\xFF",
                                            "\xE4\x41\x41", std::string("\0", 1)};
    for (const std::string& text : texts) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder(QByteArray::fromStdString(text));
        EXPECT_EQ(rt::IsUtf8(text), !decoder.hasError()) << ::testing::PrintToString(text);
    }
}

// A string literal as Qt's compact writer wrote it, for any bytes.
TEST(JsonReader, WritesStringLiteralsAsQtsWriterDoes)
{
    const std::vector<std::string> texts = {"", "plain", "\"quoted\" \\ back", "/ slash \x7F", "\b\f\n\r\t",
                                            std::string("\0\x01\x1F", 3), "ä中😀 \xE2\x80\xAE", kBom + "first",
                                            "not first " + kBom, kBom + kBom, "\xFF\xC3 cut \xE4\xB8",
                                            "\xED\xA0\x80 surrogate", "\xC0\x80 overlong", "\xF4\x90\x80\x80 beyond"};
    for (const std::string& text : texts) {
        const QByteArray qt = QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
        EXPECT_EQ(cases::json::StringLiteral(text), qt.mid(1, qt.size() - 2).toStdString()) << ::testing::PrintToString(text);
    }
}

// A message's number as QString::number(v, 'g', 17) writes it: chosen values where the form
// changes or the 17th digit is a tie, and seeded random ones.
TEST(JsonReader, WritesNumbersAsQStringNumberG17Does)
{
    std::vector<double> values = {0, -0.0, 1, -1, 2, 0.5, 0.1, 1.0 / 3, 1e-4, 1.5e-5, 9.9999999999999995e-5,
                                  12345, 1e5, 1e15, 1e16, 99999999999999999.0, 1e17, 1.2345678901234568e18,
                                  -305855870445344.125, 1722223684210526.25, 5e-324, 1.7976931348623157e308};
    std::mt19937_64 random(17);
    for (int n = 0; n < 20000; ++n) {
        double d;
        if (n % 2 == 0) {
            const std::uint64_t bits = random();
            std::memcpy(&d, &bits, sizeof d);
            if (std::isnan(d))
                continue;
        } else {
            d = static_cast<double>(random() % 100000000) * std::pow(10.0, static_cast<int>(random() % 30) - 10);
        }
        values.push_back(d);
    }
    int differing = 0;
    for (const double v : values) {
        const std::string ours = cases::NumberText17(v);
        const std::string qt = QString::number(v, 'g', 17).toStdString();
        if (ours != qt && ++differing <= 5)
            ADD_FAILURE() << "Qt " << qt << ", ours " << ours;
    }
    EXPECT_EQ(differing, 0);
}

// What Qt's reading does to a case file that its texts keep: a byte-order mark written before a
// text (not as an escape) is no part of it, and a key written so is none of the case's keys.
TEST(JsonReader, AByteOrderMarkBeforeATextOfACaseIsDropped)
{
    const std::string head = R"({"format": "safety-valve-case", "version": 1, )";
    const cases::Case c = cases::CaseFromText(head + "\"tag\": \"" + kBom + "V-1\", \"valve\": {\"type\": \"" + kBom + "pilot\"}}");
    EXPECT_EQ(c.tag, "V-1");
    EXPECT_EQ(c.valve.type, "pilot");
    EXPECT_EQ(cases::CaseFromText(head + "\"" + kBom + "tag\": \"V-1\"}").tag, "");
}

// A backslash before a raw DEL stands for it, as before any character: refused as the raw DEL
// is, since the written file would hold it raw and not read back.
TEST(JsonReader, ABackslashBeforeARawDeleteIsRefusedAsTheDeleteIs)
{
    try {
        cases::CaseFromText(R"({"format": "safety-valve-case", "version": 1, "note": "a\)" + std::string("\x7F") + "\"}");
        FAIL() << "accepted";
    } catch (const cases::CaseProblem& problem) {
        EXPECT_EQ(problem.kind(), cases::CaseProblem::Kind::InvalidText);
        EXPECT_EQ(std::string(problem.what()), "“note”的值含有控制字符 \\x7F");
    }
}

}  // namespace
