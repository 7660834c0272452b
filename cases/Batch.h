// Many cases at once, without a window: CSV tables and case files in, one CSV table out, each
// row calculated exactly as one click on a fresh window holding that case.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace cases {

struct Case;
struct CaseReport;

// A row sink's file could not be written; the text names it and says why. The run ends with
// kBatchOutputError, as when the result table cannot be written.
class BatchOutputFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Receives every row as it is calculated, in input order (the plant-wide calculation sheets).
// Its methods report a problem by throwing BatchOutputFailure for its own file, or another
// std::runtime_error with a message that names the file (the run then ends with
// kBatchInputError); either way no output file is written.
class BatchRowSink {
public:
    virtual ~BatchRowSink() = default;
    // The file the sink writes ("-": standard output), checked before anything is read against
    // the inputs and the result table like the result table itself; empty for none.
    virtual std::string OutputPath() const { return {}; }
    // Once every input's header is checked, before the first row.
    virtual void Begin() = 0;
    virtual void Row(const Case& c, const CaseReport& result) = 0;
    // After the last row, before the result table is committed.
    virtual void Finish() = 0;
};

struct BatchOptions {
    std::vector<std::string> inputs;  // .svcase files (one row each) and CSV tables; "-": standard input
    std::string output;               // empty or "-": standard output
    std::FILE* standardInput = stdin; // what "-" reads
    bool progress = false;            // rows done and rows per second on the error stream
    BatchRowSink* rowSink = nullptr;  // given every row as well, when set
};

// Exit statuses of a batch run.
inline constexpr int kBatchDone = 0;        // every row written (rows may hold errors)
inline constexpr int kBatchInputError = 1;  // an input could not be used; no output file written
inline constexpr int kBatchUsageError = 2;  // the command cannot run as given (the output is an input)
inline constexpr int kBatchOutputError = 3; // the output could not be written; no output file left

// Runs the batch. Problems with the inputs are written to `err` as "file:line:column: problem"
// and end the run before the output file exists. `out` is used when options.output is empty.
int RunBatch(const BatchOptions& options, std::FILE* out, std::FILE* err);

// A header of every input column and one worked example row (an insulated horizontal vessel,
// gas, full lift, with a chosen valve of the suggested orifice); the header of keys, or of the
// window's and dialogs' captions, which the batch reads as well.
std::string BatchTemplate(bool chineseHeader = false);

// The output columns after the input columns: the four results as the window shows them, the
// error box's text, the math library's boxes, then the API cross-check (W_api, A_api, the
// orifice, the capacity ratio R = (A·K)/(A_api·Kd), the verdict (shortfall, marginal, ok, n/a) and
// its detail) and the valve selection (all empty on a row that stopped with an error box), then the
// row's one status (invalid, fail, pending, shortfall, marginal, pass, valid) and its reason.
inline constexpr const char* kResultColumns[] = {"W",     "Ar",    "A",       "d",       "error", "math_errors",
                                                 "W_api", "A_api", "orifice", "capacity_ratio", "verdict", "check",
                                                 "suggested_orifice", "governing", "W_rated", "W_rated_api",
                                                 "valve_check", "status", "status_reason"};
// Result columns that earlier versions wrote: skipped when their output is read again.
inline constexpr const char* kFormerResultColumns[] = {"A_ratio"};

}  // namespace cases
