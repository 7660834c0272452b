// The batch's output side: the result table's file, and the writer that turns each calculated
// row into its cells and CSV text, on a thread of its own while the next rows are calculated.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cases/Batch.h"
#include "cases/FileAccess.h"
#include "cases/HeadlessForm.h"
#include "cases/Progress.h"

namespace cases {

// The output: to standard output as it goes, or to a file that exists only once all is written.
// A write that fails throws BatchOutputFailure naming the output.
class BatchOutput {
public:
    BatchOutput(const std::string& path, std::FILE* out);

    std::string& Buffer() { return buffer_; }
    // Writes the buffer once it holds this much.
    static constexpr std::size_t kFlushBytes = 64 * 1024;
    void Flush();
    void Commit();

private:
    [[noreturn]] void Fail(const FileError& error) const;

    std::unique_ptr<OutputFile> file_;  // a file is discarded unless committed
    std::string path_;
    std::string buffer_;
};

// One calculated row, with all the output row is made of.
struct RowWork {
    std::vector<std::string> cells;         // the input's cells
    const std::vector<int>* cellOf = nullptr;  // for each output column, its cell among `cells`, or −1
    std::vector<std::string> used;          // the values the calculation used (start values), when a column is not given
    bool qFilled = false;                   // q_from_if97: q written as the calculation used it
    std::string q;
    CaseResult result;
    std::string ignored;                    // what the row gave but was not used, for the check column
    std::string filled;                     // what q_from_if97 did
    std::string messages;                   // hints for the error stream, written before the row
    const Case* sinkCase = nullptr;         // the case the row sink is given (rows written at once only)
};

// Formats rows in input order and writes them to the output, the progress line and the hints to
// the error stream in that same order. Threaded, a row is formatted and written while the rows
// after it are read and calculated; rows pass in batches, and at most a few batches wait, so the
// memory stays small. A failure to write stops the writer: the row after it is not written, no
// hint after it is shown, and the failure is thrown where the rows are handed over or finished,
// as it would have been had each row been written at once.
class RowWriter {
public:
    // `keyOfColumn`: each output column's place among a case's own cells (the start values), −1
    // for none; `qColumn`: the output column of q, −1 when none. Threaded unless a row sink is
    // given (it is called in the calling thread, after each row's text and before its write).
    RowWriter(BatchOutput& output, Progress& progress, std::FILE* err, std::vector<int> keyOfColumn, int qColumn,
              BatchRowSink* sink, bool threaded);
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    // The row to fill next; handed over by Submit.
    RowWork& Next();
    void Submit();
    // Writes every row handed over, and ends the thread; throws the writer's failure, if any.
    void Finish();

private:
    struct Batch {
        std::vector<RowWork> rows;
        std::size_t count = 0;
    };
    static constexpr std::size_t kRowsPerBatch = 256;
    static constexpr std::size_t kBatchesWaiting = 4;

    void Write(RowWork& row);
    void Work();
    void HandOver();

    BatchOutput& output_;
    Progress& progress_;
    std::FILE* err_;
    std::vector<int> keyOfColumn_;
    int qColumn_;
    BatchRowSink* sink_;
    std::vector<std::string_view> line_;  // the row's cells, as written

    std::unique_ptr<Batch> filling_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Batch>> waiting_;  // handed over, in order
    std::vector<std::unique_ptr<Batch>> spare_;   // written, for reuse
    bool finishing_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

}  // namespace cases
