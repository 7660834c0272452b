// The case-file document stays true: its example file is exactly what the program writes, the
// file shown in the document is that file, and the batch output shown is what the batch gives.
#include <gtest/gtest.h>

#include <QFile>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cases/Batch.h"
#include "cases/CaseFile.h"
#include "cases/CsvTable.h"

namespace {

// Three tests hold docs/case-files.md and the files under docs/examples against what the cases
// code produces. ReadText loads files as raw bytes, and BlockAfter cuts a fenced block out of the
// document, so those comparisons are byte for byte. Both batch tests let RunBatch write to a
// temporary stream, rewind it and read it back: one as plain text, the other through CsvReader to
// rebuild the document's table of statuses.
const std::string kRoot = SVC_SOURCE_ROOT;

std::string ReadText(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // EXPECT, since ASSERT returns without a value and would not compile in a function returning a
    // string.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll().toStdString();
}

// The fenced block that follows a marker in the document.
std::string BlockAfter(const std::string& document, const std::string& marker, const std::string& fence)
{
    // A missing marker gives a text naming it, which then shows up in the failed comparison.
    const std::size_t at = document.find(marker);
    if (at == std::string::npos)
        return "<no " + marker + ">";
    const std::size_t begin = document.find(fence + "\n", at) + fence.size() + 1;
    const std::size_t end = document.find("\n```", begin);
    // The + 1 keeps the last line's newline: in "```csv\na,b\n```" begin is 7 and end is 10, which
    // gives the 4 characters "a,b\n".
    return document.substr(begin, end - begin + 1);
}

TEST(CaseFilesDocument, TheExampleFileIsWrittenAsTheProgramWritesIt)
{
    const std::string path = kRoot + "/docs/examples/V-101.svcase";
    EXPECT_EQ(cases::CaseToJson(cases::ReadCaseFile(QString::fromStdString(path))).toStdString(), ReadText(path));
    EXPECT_EQ(BlockAfter(ReadText(kRoot + "/docs/case-files.md"), "as the program writes it", "```json"), ReadText(path));
}

TEST(CaseFilesDocument, TheBatchOutputShownIsTheBatchs)
{
    cases::BatchOptions options;
    options.inputs = {kRoot + "/docs/examples/plant.csv", kRoot + "/docs/examples/V-101.svcase"};
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(cases::RunBatch(options, out, stderr), cases::kBatchDone);
    std::rewind(out);
    std::string text;
    // An int, so that a byte 0xFF stays distinct from EOF.
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out))
        text += static_cast<char>(c);
    std::fclose(out);
    EXPECT_EQ(BlockAfter(ReadText(kRoot + "/docs/case-files.md"), "<!-- output of: safety-valve-calc --batch", "```csv"),
              text);
}

// The statuses the document gives for docs/examples/valves.csv: its table after the sentence that
// introduces the example, one row a status (`fail` …), its count and its tags, against the batch.
TEST(CaseFilesDocument, TheValveExamplesStatusesAreTheBatchs)
{
    const std::string document = ReadText(kRoot + "/docs/case-files.md");
    const std::size_t intro = document.find("[examples/valves.csv](examples/valves.csv) is a plant");
    ASSERT_NE(intro, std::string::npos);
    std::map<std::string, std::pair<int, std::string>> stated;  // status → (count, tags)
    std::istringstream lines(document.substr(intro));
    std::string line;
    bool inTable = false;
    while (std::getline(lines, line)) {
        // The table's heading and ruler lines do not start with a backquoted cell and are skipped;
        // after the first status row, such a line ends the table.
        if (line.rfind("| `", 0) != 0) {
            if (inTable)
                break;
            continue;
        }
        inTable = true;
        std::vector<std::string> cells;
        // Dropping the leading bar makes the status cell 0 instead of an empty cell.
        std::istringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');)
            cells.push_back(cell.substr(cell.find_first_not_of(' '), cell.find_last_not_of(' ') - cell.find_first_not_of(' ') + 1));
        ASSERT_GE(cells.size(), 3U) << line;
        // For "`fail` …" the closing backquote is at 5, so 4 characters from 1 give "fail".
        const std::string key = cells[0].substr(1, cells[0].find('`', 1) - 1);
        stated[key] = {std::stoi(cells[1]), cells[2]};
    }
    ASSERT_FALSE(stated.empty()) << "the table of statuses";

    cases::BatchOptions options;
    options.inputs = {kRoot + "/docs/examples/valves.csv"};
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(cases::RunBatch(options, out, stderr), cases::kBatchDone);
    std::rewind(out);
    cases::CsvReader reader(out);
    std::vector<std::string> header;
    ASSERT_TRUE(reader.Next(header));
    std::size_t tagColumn = 0;
    std::size_t statusColumn = 0;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == "tag")
            tagColumn = i;
        if (header[i] == "status")
            statusColumn = i;
    }
    // Index 0 doubles as "not found", so status must not be the first column.
    ASSERT_GT(statusColumn, 0U);
    std::map<std::string, std::pair<int, std::string>> given;
    for (std::vector<std::string> cells; reader.Next(cells);) {
        // A status met for the first time starts at a count of 0 and no tags.
        auto& [count, tags] = given[cells.at(statusColumn)];
        ++count;
        // Tags join in output order, so the document must list them in that order too.
        tags += (tags.empty() ? "" : ", ") + cells.at(tagColumn);
    }
    std::fclose(out);
    EXPECT_EQ(stated, given);
}

}  // namespace
