// CSV tables as the batch reads and writes them: RFC 4180 (quotes, doubled quotes, line breaks
// inside quotes), UTF-8 with or without a byte-order mark. Cells keep their blanks as typed.
// Read as spreadsheets save them as well: a table that is not UTF-8 is read as GB18030 (GBK is
// its two-byte part: "CSV" of a Chinese Windows), decided from the whole file (a UTF-8 table
// with a stray byte is UTF-8, the byte an error at its place), and the separator is a comma, a semicolon or
// a tab, whichever the header line uses (or the one Excel's first line "sep=;" names). Lines end
// with LF, CR LF or CR alone. Control characters other than tab and line ends are refused.
// The grammar is CsvTokens'; this adds line numbers, limits and UTF-8 checks, and streams, so a
// table of any length is read in constant memory.
#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cases/CsvTokens.h"

namespace cases {

class Gb18030Decoder;
struct Utf8Census;

// The most a cell may hold, in bytes, and the most cells of a header.
inline constexpr std::size_t kMaxCellBytes = 1024 * 1024;
// The most a cell of a column the reader is told carries a program's own long texts may hold:
// an error message quotes at most one cell of 1 MiB, so the batch reads its own output back.
inline constexpr std::size_t kMaxLongCellBytes = 4 * kMaxCellBytes;
inline constexpr std::size_t kMaxHeaderCells = 1024;

// A problem at a place in a table; line and column count from 1 (column 0: the whole line).
class TableProblem : public std::runtime_error {
public:
    TableProblem(long line, int column, const std::string& text)
        : std::runtime_error(text), line_(line), column_(column) {}
    long line() const { return line_; }
    int column() const { return column_; }

private:
    long line_;
    int column_;
};

class CsvReader final : private CsvTokens::Sink {
public:
    // Reads from an open file, which the reader does not close.
    explicit CsvReader(std::FILE* file);
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // A record may hold at most this many cells (a longer one is a TableProblem).
    void SetMaxCells(std::size_t cells) { maxCells_ = cells; }
    // The columns (by index from 0) whose cells may hold up to kMaxLongCellBytes.
    void AllowLongCells(std::vector<bool> columns) { longCells_ = std::move(columns); }

    // The next record, its cells in UTF-8; false at the end. Throws TableProblem for a quote out
    // of place, a cell that is not text in the table's encoding, too many cells, a cell over
    // 1 MiB, or a read error.
    bool Next(std::vector<std::string>& cells);
    // The line the record last returned starts on.
    long Line() const { return returnedLine_; }

    // Known once the first record has been read: whether the table was read as GB18030 (it is
    // not UTF-8), and the separator its header line uses (',', ';' or '\t').
    bool IsGb18030() const { return gb18030_; }
    char Separator() const { return separator_; }
    // Whether the encoding was decided from the whole file (a regular file read to its end).
    bool EncodingFromWholeFile() const { return wholeFileChecked_; }
    // Before the first record: the encoding another reader decided from the whole of this same
    // file, unchanged since (its IsGb18030()); the file is not read through again to decide it.
    void AssumeEncoding(bool gb18030) { assumedGb18030_ = gb18030; }

private:
    // The cells and record ends of the table, from the tokens or the reader's own line splits.
    void Cell(std::string_view cell) override;
    void RecordEnd() override;

    struct Record {
        long line;
        std::vector<std::string> cells;
    };
    void Feed(const char* data, std::size_t size);
    void FeedPlainLine(std::string_view line);
    bool FeedQuotedLine(std::string_view line);
    void FailOnProblem() const;
    void Finish();
    void DetectFormat();
    bool CountRest(Utf8Census& census, std::string_view open);
    void ProblemAtByte(std::string_view cell, std::size_t at);
    bool RefuseControlCharacters(std::string_view cell);
    std::size_t FirstNonGb18030(std::string_view cell);
    Gb18030Decoder& Gb18030();
    [[noreturn]] void Fail(int column, const std::string& text) const;
    [[noreturn]] void FailAt(long line, int column, const std::string& text) const;

    std::FILE* file_;
    CsvTokens tokens_;
    std::size_t maxCells_ = kMaxHeaderCells;
    std::vector<bool> longCells_;
    std::size_t MaxBytesOfCell(std::size_t column) const
    {
        return column < longCells_.size() && longCells_[column] ? kMaxLongCellBytes : kMaxCellBytes;
    }
    std::vector<char> buffer_;
    std::size_t pos_ = 0;   // the part of buffer_ not fed yet: [pos_, end_)
    std::size_t end_ = 0;
    bool started_ = false;
    bool atEnd_ = false;
    long line_ = 1;           // the line being fed
    long recordLine_ = 0;     // the line the record being parsed starts on
    long lastRecordEnd_ = 0;  // the line the last whole record ended on
    std::vector<std::string> cells_;
    std::vector<std::string> spare_;  // the caller's last vector, for the next record
    std::deque<Record> ready_;
    long returnedLine_ = 0;
    std::string problem_;     // set by a cell or record end, thrown once the piece is read
    int problemColumn_ = 0;
    long problemLine_ = 0;    // where the problem is, when not the line being fed
    bool afterCr_ = false;    // the last byte fed ended a line with CR: an LF next belongs to it
    long records_ = 0;        // records completed
    bool gb18030_ = false;
    bool wholeFileChecked_ = false;  // the encoding was decided from the whole file
    std::optional<bool> assumedGb18030_;  // the encoding decided by an earlier reading
    char separator_ = ',';
    std::string decoded_;
    std::vector<std::string_view> lineCells_;  // FeedQuotedLine's cells, into the line or unquoted_
    std::string unquoted_;                      // its cells that held doubled quotes, made single
    std::unique_ptr<Gb18030Decoder> decoder_;  // made when needed
};

// Appends one record: cells separated by commas, a cell quoted when it holds a comma, a quote,
// a line break or a blank at either end (quotes inside doubled), the record ended by "\n". A
// header (the first record) quotes a cell holding a semicolon or a tab as well, which the
// reader would otherwise take for the table's separator.
void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& cells, bool header = false);



}  // namespace cases
