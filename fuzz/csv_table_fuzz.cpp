// Fuzz target: the CSV reader of the batch on any bytes, in any encoding (UTF-8, or GB18030 when
// not UTF-8) and with any separator. Reading must end with the records or with a problem
// placed on a line; every cell read is UTF-8; and the records, written again (UTF-8, commas),
// read back the same. Where libcsv is present (SVC_HAVE_LIBCSV), the CSV tokens read the bytes
// as libcsv does, in one piece and in pieces of a size the bytes choose.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cases/CsvTable.h"
#include "runtime/Utf8.h"
#include "tests/support/CsvTokensTrace.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "csv_table_fuzz: %s\n", what);
    std::abort();
}

// The records of a text; false when the reader refused it.
bool ReadAll(const std::string& text, Records& records)
{
    std::FILE* file = std::tmpfile();
    if (file == nullptr)
        Fail("no temporary file");
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    bool whole = true;
    try {
        cases::CsvReader reader(file);
        std::vector<std::string> cells;
        while (reader.Next(cells)) {
            if (reader.Line() < 1)
                Fail("a record before line 1");
            records.push_back(cells);
        }
    } catch (const cases::TableProblem& problem) {
        if (problem.line() < 1 || problem.column() < 0 || std::string(problem.what()).empty())
            Fail("a problem without its place or text");
        whole = false;
    } catch (...) {
        Fail("an undocumented exception");
    }
    std::fclose(file);
    return whole;
}

#ifdef SVC_HAVE_LIBCSV
void CompareWithLibcsv(std::string_view text)
{
    const char separator = ",;\t"[text.size() % 3];
    csv_trace::Reading whole{{}, separator, 0};
    csv_trace::Reading pieces{{}, separator, text.size() % 2 == 0 ? '\0' : ','};
    const std::size_t step = 1 + (text.empty() ? 0 : static_cast<unsigned char>(text.front()) % 7);
    for (std::size_t at = step; at < text.size(); at += step)
        pieces.cuts.push_back(at);
    for (const csv_trace::Reading& reading : {whole, pieces})
        if (csv_trace::OfTokens(text, reading) != csv_trace::OfLibcsv(text, reading))
            Fail("the CSV tokens read otherwise than libcsv");
}
#else
void CompareWithLibcsv(std::string_view) {}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CompareWithLibcsv(text);
    Records records;
    if (!ReadAll(text, records))
        return 0;
    std::string written;
    for (const auto& record : records) {
        for (const std::string& cell : record)
            if (!rt::IsUtf8(cell))
                Fail("a cell that is not UTF-8");
        cases::AppendCsvRecord(written, {record.begin(), record.end()}, written.empty());
    }
    Records back;
    if (!ReadAll(written, back) || back != records)
        Fail("written records read back different");
    return 0;
}
