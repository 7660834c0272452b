// The CSV tokens: the grammar on a table of texts, each read in one piece and cut at every
// place; and, where libcsv is installed, every reading compared with libcsv's in the strict
// mode with no blank characters (the same cells, record ends, problems and state between
// pieces), on tricky texts, on every short text of the bytes that matter, and on the fuzz
// corpora's tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cases/CsvTokens.h"
#include "tests/support/CsvTokensTrace.h"

namespace {

using cases::CsvTokens;

// The records as "[cell][cell]/" each, then "!quote" at a quote out of place or "!open" at an
// end inside a quoted cell.
class Records final : public CsvTokens::Sink {
public:
    void Cell(std::string_view text) override { ((text_ += '[') += text) += ']'; }
    void RecordEnd() override { text_ += '/'; }
    std::string text_;
};

std::string Read(std::string_view text, char separator, std::size_t cut)
{
    CsvTokens tokens;
    tokens.SetSeparator(separator);
    Records records;
    if (!tokens.Feed(text.substr(0, cut), records) || !tokens.Feed(text.substr(cut), records))
        return records.text_ + "!quote";
    if (!tokens.Finish(records))
        return records.text_ + "!open";
    return records.text_;
}

struct GrammarCase {
    std::string_view text;
    char separator;
    std::string_view records;
};

TEST(CsvTokens, ReadsTheGrammarWhereverTheTextIsCut)
{
    using namespace std::string_view_literals;
    const GrammarCase cases[] = {
        {"a,b\nc,d\n", ',', "[a][b]/[c][d]/"},
        {"a,b", ',', "[a][b]/"},                                   // no line end at the end
        {"a,b\r\nc\rd\n\n\r\n\r\r", ',', "[a][b]/[c]/[d]/"},       // CR LF, CR alone, blank lines
        {"\n\r\n\na\n", ',', "[a]/"},
        {" a , b \t\n", ',', "[ a ][ b \t]/"},                     // blanks are text
        {"\"x,y\"\"z\"\"\",\"l1\nl2\"\r\n", ',', "[x,y\"z\"][l1\nl2]/"},
        {"\"\"\"\"", ',', "[\"]/"},
        {"a,\n,\n\"\"\n", ',', "[a][]/[][]/[]/"},                  // empty cells, an empty quoted cell
        {";a;\"b;c\"", ';', "[][a][b;c]/"},
        {"a,b;c\td", ';', "[a,b][c\td]/"},
        {"a\tb\t\"c\"\"\"", '\t', "[a][b][c\"]/"},
        {"a\0b,\xE4\xB8\xAD\n"sv, ',', "[a\0b][\xE4\xB8\xAD]/"sv},  // any byte is text
        {"a\"b\n", ',', "!quote"},                                  // a quote within an unquoted cell
        {"x,a\"b\n", ',', "[x]!quote"},
        {"\"a\"b,c\n", ',', "!quote"},                              // text after a closing quote
        {"x\n\"a\" ,b\n", ',', "[x]/!quote"},                       // a blank after a closing quote
        {"\"a\",\"b\"\"\n", ',', "[a]!open"},                       // ends inside a quoted cell
        {"x\n\"abc\ndef", ',', "[x]/!open"},
        {"\"", ',', "!open"},
        {"", ',', ""},
    };
    for (const GrammarCase& c : cases)
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut)
            EXPECT_EQ(Read(c.text, c.separator, cut), c.records) << "text " << ::testing::PrintToString(std::string(c.text))
                                                                  << " cut at " << cut;
}

struct StateCase {
    std::string_view fed;
    bool atRecordStart;
    std::size_t openCellBytes;
};

// What the reader checks between pieces: whether a record has begun, and the size of the cell
// being read (a quote that may close a quoted cell is held until what follows it shows).
TEST(CsvTokens, TellsTheStateBetweenPieces)
{
    const StateCase cases[] = {
        {"", true, 0},
        {"\r\n\r", true, 0},
        {"a,b\r", true, 0},
        {"a", false, 1},
        {"a,", false, 0},
        {"a,bc", false, 2},
        {"\"", false, 0},
        {"\"ab,\n", false, 4},
        {"\"ab\"", false, 3},
        {"\"ab\"\"", false, 3},
        {"\"ab\"\"\"", false, 4},
        {"\"ab\",", false, 0},
    };
    for (const StateCase& c : cases) {
        CsvTokens tokens;
        Records records;
        ASSERT_TRUE(tokens.Feed(c.fed, records)) << c.fed;
        EXPECT_EQ(tokens.AtRecordStart(), c.atRecordStart) << ::testing::PrintToString(std::string(c.fed));
        EXPECT_EQ(tokens.OpenCellBytes(), c.openCellBytes) << ::testing::PrintToString(std::string(c.fed));
    }
}

TEST(CsvTokens, StartsAfreshAfterTheEnd)
{
    CsvTokens tokens;
    Records records;
    ASSERT_TRUE(tokens.Feed("a,\"b", records));
    EXPECT_FALSE(tokens.Finish(records));
    ASSERT_TRUE(tokens.Feed("c\n", records));
    EXPECT_TRUE(tokens.Finish(records));
    EXPECT_EQ(records.text_, "[a][c]/");
}

#ifdef SVC_HAVE_LIBCSV
// Readings of a text to compare: in one piece, cut once at every place, byte by byte, and,
// when short, cut twice at every pair of places; the separator also changed at the first cut.
std::vector<csv_trace::Reading> ReadingsOf(std::size_t size, char separator, bool pairs)
{
    std::vector<csv_trace::Reading> readings{{{}, separator, 0}};
    csv_trace::Reading bytes{{}, separator, 0};
    for (std::size_t i = 1; i < size; ++i) {
        bytes.cuts.push_back(i);
        readings.push_back({{i}, separator, 0});
        readings.push_back({{i}, separator, separator == ',' ? ';' : ','});
        for (std::size_t j = i + 1; pairs && j < size; ++j)
            readings.push_back({{i, j}, separator, 0});
    }
    readings.push_back(bytes);
    return readings;
}

constexpr char kSeparators[] = {',', ';', '\t'};

void ExpectSameAsLibcsv(std::string_view text, bool pairs)
{
    for (const char separator : kSeparators)
        for (const csv_trace::Reading& reading : ReadingsOf(text.size(), separator, pairs)) {
            const std::string ours = csv_trace::OfTokens(text, reading), libcsv = csv_trace::OfLibcsv(text, reading);
            if (ours != libcsv) {
                ADD_FAILURE() << "text " << ::testing::PrintToString(std::string(text)) << ", separator "
                              << ::testing::PrintToString(separator) << ", cut at "
                              << ::testing::PrintToString(reading.cuts) << "\nours:\n"
                              << ours << "libcsv:\n" << libcsv;
                return;  // one reading a text is enough to see the difference
            }
        }
}
#define SKIP_WITHOUT_LIBCSV()
#else
void ExpectSameAsLibcsv(std::string_view, bool) {}
#define SKIP_WITHOUT_LIBCSV() GTEST_SKIP() << "libcsv (libcsv-dev) is not installed: no reference to compare the tokens with"
#endif

TEST(CsvTokensAgainstLibcsv, ReadTrickyTextsAlike)
{
    SKIP_WITHOUT_LIBCSV();
    using namespace std::string_view_literals;
    const std::string_view texts[] = {
        "a,b\nc,d\n", "a,b", "a,b\r\nc\rd\n\n\r\n\r\r", "\r\n\r\n", "\n\ra", " a , b \t\n", " \"a\"\n",
        "\"a\" \n", "\"a\"\t,b", "\"x,y\"\"z\"\"\",\"l1\nl2\"\r\n", "\"\"\"\"", "\"\"\"", "\"\"", "a,\n,\n\"\"\n",
        ";a;\"b;c\"", "a,b;c\td", "a\tb\t\"c\"\"\"", "a\0b,\xE4\xB8\xAD\n"sv, "\xFF\"", "a\"b\n", "x,a\"b\n",
        "\"a\"b,c\n", "x\n\"a\" ,b\n", "\"a\",\"b\"\"\n", "x\n\"abc\ndef", "\"", "", ",", ",,\r\n,,", "\"a\r\n\"\r\n",
        "\"a\"\r\n\"b\"\"\"\r", "a,\"b\"\"\r\nc\"\"\",d\r\n", "sep=;\r\na;b", "\"a\"\"b\" ",
    };
    for (const std::string_view text : texts)
        ExpectSameAsLibcsv(text, text.size() <= 16);
}

// Every text of up to five bytes made of those that steer the grammar (and one that does not).
TEST(CsvTokensAgainstLibcsv, ReadEveryShortTextAlike)
{
    SKIP_WITHOUT_LIBCSV();
    constexpr std::string_view kBytes = "a,;\"\r\n \t";
    std::vector<std::string> texts{""};
    for (std::size_t length = 1, from = 0; length <= 5; ++length) {
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i)
            for (const char byte : kBytes)
                texts.push_back(texts[i] + byte);
        from = to;
    }
    for (const std::string& text : texts)
        ExpectSameAsLibcsv(text, false);
}

TEST(CsvTokensAgainstLibcsv, ReadTheFuzzCorporaAlike)
{
    SKIP_WITHOUT_LIBCSV();
    std::size_t files = 0;
    for (const char* folder : {"fuzz/corpus/csv_table_fuzz", "fuzz/regressions/csv_table_fuzz", "fuzz/corpus/batch_fuzz"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SVC_SOURCE_ROOT) / folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            ASSERT_FALSE(text.empty()) << entry.path();
            ExpectSameAsLibcsv(text, false);
            ++files;
        }
    }
    EXPECT_GE(files, 20u);  // the three folders were found and read
}

}  // namespace
