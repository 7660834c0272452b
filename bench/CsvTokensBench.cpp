// The CSV tokens beside libcsv (strict mode, no blank characters: the grammar they share;
// where libcsv is present, SVC_HAVE_LIBCSV) in one run, on two tables of about 4 MiB fed in the reader's 64 KiB pieces: one whose cells are
// quoted, with doubled quotes, separators and line breaks inside (the lines the reader hands to
// the tokens byte by byte), and one of plain numbers and words. Bytes per second.
// Run: build/bench/csv_tokens_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//        --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "cases/CsvTokens.h"

#ifdef SVC_HAVE_LIBCSV
#include <csv.h>
#endif

namespace {

constexpr std::size_t kTableBytes = 4 << 20;
constexpr std::size_t kPieceBytes = 64 * 1024;

std::string Table(std::string_view row)
{
    std::string table;
    table.reserve(kTableBytes + row.size());
    while (table.size() < kTableBytes)
        table += row;
    return table;
}

const std::string& QuotedTable()
{
    static const std::string table =
        Table("\"note, with a comma\",\"he said \"\"hi\"\"\",\"line one\nline two\",12.5,\"示例项目\"\r\n");
    return table;
}

const std::string& PlainTable()
{
    static const std::string table =
        Table("G-0,Plant 7 revamp,JS-1,A,2.5,0,0,3,2,0,45.5,0.035,0.04,350,1.6,12,5,0.3,6.29,0.9,16,0.95\n");
    return table;
}

const std::string& TableOf(const benchmark::State& state) { return state.range(0) == 0 ? QuotedTable() : PlainTable(); }

struct Counts final : cases::CsvTokens::Sink {
    std::size_t cells = 0, bytes = 0, records = 0;
    void Cell(std::string_view text) override
    {
        ++cells;
        bytes += text.size();
    }
    void RecordEnd() override { ++records; }
};

void Tokens(benchmark::State& state)
{
    const std::string& table = TableOf(state);
    for (auto _ : state) {
        cases::CsvTokens tokens;
        Counts counts;
        for (std::size_t at = 0; at < table.size(); at += kPieceBytes)
            if (!tokens.Feed(std::string_view(table).substr(at, kPieceBytes), counts))
                state.SkipWithError("a quote out of place");
        tokens.Finish(counts);
        benchmark::DoNotOptimize(counts);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * table.size()));
}
// Argument 0: the quoted table; 1: the plain one (Libcsv's likewise).
BENCHMARK(Tokens)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#ifdef SVC_HAVE_LIBCSV
void Libcsv(benchmark::State& state)
{
    const std::string& table = TableOf(state);
    const auto cell = [](void* /*text*/, std::size_t size, void* counts) {
        ++static_cast<Counts*>(counts)->cells;
        static_cast<Counts*>(counts)->bytes += size;
    };
    const auto end = [](int /*terminator*/, void* counts) { ++static_cast<Counts*>(counts)->records; };
    for (auto _ : state) {
        csv_parser parser{};
        csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
        csv_set_space_func(&parser, [](unsigned char) { return 0; });
        csv_set_blk_size(&parser, kPieceBytes);
        Counts counts;
        for (std::size_t at = 0; at < table.size(); at += kPieceBytes) {
            const std::size_t size = std::min(kPieceBytes, table.size() - at);
            if (csv_parse(&parser, table.data() + at, size, cell, end, &counts) != size)
                state.SkipWithError("a quote out of place");
        }
        csv_fini(&parser, cell, end, &counts);
        csv_free(&parser);
        benchmark::DoNotOptimize(counts);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * table.size()));
}

BENCHMARK(Libcsv)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
