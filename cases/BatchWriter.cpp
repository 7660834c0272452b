// The result table's file and the rows' writer.
#include "cases/BatchWriter.h"

#include <array>
#include <utility>

#include "calc/CrossCheckText.h"
#include "calc/ValveSelectionText.h"
#include "calc/WaterNotes.h"
#include "cases/CsvTable.h"

namespace cases {

namespace {

// After the cross-check's own text: what was not used, what q_from_if97 did, then the notes. When
// q could not be filled because the pressure is outside IF97's range, the note giving the same
// reason for the same pressure is not repeated.
void AppendNotes(std::string& check, const std::string& ignored, const std::string& filled,
                 const std::vector<std::string>& notes)
{
    const auto append = [&check](const std::string& text) {
        if (!check.empty() && !text.empty())
            check += ' ';
        check += text;
    };
    append(ignored);
    append(filled);
    const std::size_t reasonEnd = filled.find("，q 未填");
    const std::size_t reasonStart = filled.find(calc::kWaterNotePrefix);
    const std::string reason = reasonEnd == std::string::npos || reasonStart == std::string::npos
        ? std::string() : filled.substr(reasonStart, reasonEnd + std::string("，").size() - reasonStart);
    for (const std::string& note : notes)
        if (reason.empty() || note.compare(0, reason.size(), reason) != 0)
            append(note);
}

}  // namespace

BatchOutput::BatchOutput(const std::string& path, std::FILE* out) : path_(path)
{
    try {
        file_ = std::make_unique<OutputFile>(path, out);
    } catch (const FileError& error) {
        Fail(error);
    }
    // A byte-order mark, so that spreadsheet programs read the Chinese texts as UTF-8.
    if (!path.empty() && !IsStandardStream(path))
        buffer_ = "\xEF\xBB\xBF";
}

void BatchOutput::Flush()
{
    try {
        file_->Write(buffer_.data(), buffer_.size());
    } catch (const FileError& error) {
        Fail(error);
    }
    buffer_.clear();
}

void BatchOutput::Commit()
{
    Flush();
    try {
        file_->Commit();
    } catch (const FileError& error) {
        Fail(error);
    }
}

void BatchOutput::Fail(const FileError& error) const
{
    const std::string name = path_.empty() || IsStandardStream(path_) ? "<标准输出>" : path_;
    throw BatchOutputFailure(name + ": 无法写入（" + error.what() + "）");
}

RowWriter::RowWriter(BatchOutput& output, Progress& progress, std::FILE* err, std::vector<int> keyOfColumn,
                     int qColumn, BatchRowSink* sink)
    : output_(output), progress_(progress), err_(err), keyOfColumn_(std::move(keyOfColumn)), qColumn_(qColumn),
      sink_(sink)
{
}

// A column the row does not give (another input's column, or a short row) shows the value the
// calculation used: the window's start value.
void RowWriter::Submit()
{
    RowWork& row = row_;
    if (!row.messages.empty()) {
        progress_.EndLine();
        std::fwrite(row.messages.data(), 1, row.messages.size(), err_);
    }
    const CaseReport& result = row.result;
    line_.clear();
    const std::vector<int>& cellOf = *row.cellOf;
    for (std::size_t column = 0; column < cellOf.size(); ++column) {
        const int cell = cellOf[column];
        const int used = keyOfColumn_[column];
        if (row.qFilled && static_cast<int>(column) == qColumn_)
            line_.emplace_back(row.q);  // the q the calculation used
        else if (cell >= 0 && static_cast<std::size_t>(cell) < row.cells.size())
            line_.emplace_back(row.cells[cell]);
        else if (used >= 0 && static_cast<std::size_t>(used) < row.used.size())
            line_.emplace_back(row.used[used]);
        else
            line_.emplace_back();
    }
    for (const std::string& text : result.results)
        line_.emplace_back(text);
    line_.emplace_back(result.error);
    const std::string mathErrors = result.MathErrorsText();  // lives until the record is written
    line_.emplace_back(mathErrors);
    auto crossCells = result.completed ? calc::CrossCheckCells(result.crossCheck)
                                          : decltype(calc::CrossCheckCells(result.crossCheck)){};
    if (result.error.empty())  // a row that stopped has an empty check
        AppendNotes(crossCells.back(), row.ignored, row.filled, result.waterNotes);
    for (const std::string& cell : crossCells)
        line_.emplace_back(cell);
    const std::array<std::string, 5> valveCells = result.completed
        ? calc::ValveSelectionCells(result.selection, result.valveFindings)
        : std::array<std::string, 5>{};
    for (const std::string& cell : valveCells)
        line_.emplace_back(cell);
    line_.emplace_back(calc::CaseStatusKey(result.verdict.status));
    const std::string reason = result.verdict.Reason();
    line_.emplace_back(reason);
    AppendCsvRecord(output_.Buffer(), line_);
    if (sink_ != nullptr)
        sink_->Row(*row.sinkCase, result);
    if (output_.Buffer().size() >= BatchOutput::kFlushBytes)
        output_.Flush();
    progress_.Step();
}

}  // namespace cases
