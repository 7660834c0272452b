// Batch throughput beside the bare calculation, in one run: a mixed table of gas, steam and
// liquid cases, (1) calculated directly on the headless binding, one RunCalculation each, and
// (2) through the whole batch, CSV in from a file and CSV out to /dev/null. Both report rows
// per second; the batch should keep at least half the bare rate.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/Calculation.h"
#include "cases/Batch.h"
#include "cases/CsvTable.h"
#include "cases/HeadlessForm.h"
#include "runtime/NumberText.h"

namespace {

constexpr int kRowsPerTable = 3000;

const std::vector<std::string_view> kHeader = {"tag", "insulation", "vessel", "wall_factor", "opening", "medium", "t",
                                               "q", "Do", "L", "h", "Po", "Pw", "K", "M", "Z", "T", "k", "phi", "hv",
                                               "rho"};
// The three kinds of case, in turn: gas sub-critical with a conical seat, steam with full lift,
// liquid with a flat seat; the operating pressure varies from row to row.
std::vector<std::string> Row(int n)
{
    const std::string pw = std::to_string(0.5 + (n % 97) * 0.1);
    switch (n % 3) {
    case 0:
        return {"G-" + std::to_string(n), "0", "0", "", "2", "0", "100", "400", "2", "10", "", "1.0", pw, "0.65", "29",
                "1", "20", "1.4", "0.5", "2", ""};
    case 1:
        return {"S-" + std::to_string(n), "1", "1", "0", "0", "1", "", "2257", "3.2", "6.5", "", "", pw, "", "18",
                "1", "200", "1.3", "", "", ""};
    default:
        return {"L-" + std::to_string(n), "1", "2", "2", "1", "2", "", "400", "2", "", "5", "0.5", pw, "0.65", "29",
                "1", "20", "1.4", "", "2", "1000"};
    }
}

cases::Case CaseOfRow(const std::vector<std::string>& row)
{
    cases::Case c;
    for (std::size_t i = 1; i < kHeader.size(); ++i) {
        const std::string key(kHeader[i]);
        if (const auto s = cases::SelectionOfKey(key))
            c.selections[*s] = cases::SelectionFromText(*s, row[i]).value();
        else
            c.fields[*cases::FieldOfKey(key)] = row[i];
    }
    return c;
}

void BareCalculation(benchmark::State& state)
{
    rt::PinDecimalSeparator('.');
    std::vector<cases::Case> table;
    for (int n = 0; n < kRowsPerTable; ++n)
        table.push_back(CaseOfRow(Row(n)));
    cases::HeadlessCalculator calculator;  // records math errors instead of showing boxes
    std::size_t n = 0;
    for (auto _ : state) {
        cases::HeadlessForm form(table[n++ % table.size()]);
        calc::Frm1 = &form;
        calc::RunCalculation();
        benchmark::DoNotOptimize(form.Results());
    }
    calc::Frm1 = nullptr;
    state.SetItemsProcessed(state.iterations());
}

void BatchCsvInCsvOut(benchmark::State& state)
{
    rt::PinDecimalSeparator('.');
    QTemporaryDir dir;
    const std::string in = dir.filePath(QStringLiteral("cases.csv")).toStdString();
    std::string text;
    cases::AppendCsvRecord(text, kHeader);
    for (int n = 0; n < kRowsPerTable; ++n) {
        const std::vector<std::string> row = Row(n);
        cases::AppendCsvRecord(text, {row.begin(), row.end()});
    }
    std::FILE* file = std::fopen(in.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    std::FILE* sink = std::fopen("/dev/null", "wb");
    cases::BatchOptions options;
    options.inputs = {in};
    for (auto _ : state) {
        if (cases::RunBatch(options, sink, stderr) != cases::kBatchDone)
            state.SkipWithError("the batch refused its input");
    }
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * kRowsPerTable);
}

BENCHMARK(BareCalculation);
BENCHMARK(BatchCsvInCsvOut)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
