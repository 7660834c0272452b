// The batch's output side: the result table's file, and the writer that turns each calculated
// row into its cells and CSV text.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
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
    CaseReport result;
    std::string ignored;                    // what the row gave but was not used, for the check column
    std::string filled;                     // what q_from_if97 did
    std::string messages;                   // hints for the error stream, written before the row
    const Case* sinkCase = nullptr;         // the case the row sink is given
};

// Formats each row as it is calculated and writes it to the output, with the hints before it
// and the progress line after it on the error stream.
class RowWriter {
public:
    // `keyOfColumn`: each output column's place among a case's own cells (the start values), −1
    // for none; `qColumn`: the output column of q, −1 when none. The row sink, when given, is
    // given each row after its text and before its write.
    RowWriter(BatchOutput& output, Progress& progress, std::FILE* err, std::vector<int> keyOfColumn, int qColumn,
              BatchRowSink* sink);

    // The row to fill next, then written by Submit.
    RowWork& Next() { return row_; }
    void Submit();

private:
    BatchOutput& output_;
    Progress& progress_;
    std::FILE* err_;
    std::vector<int> keyOfColumn_;
    int qColumn_;
    BatchRowSink* sink_;
    RowWork row_;
    std::vector<std::string_view> line_;  // the row's cells, as written
};

}  // namespace cases
