// Reading CSV with libcsv, line by line, and writing it.
#include "cases/CsvTable.h"

#include <csv.h>

#include <cerrno>
#include <cstring>

namespace cases {

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
// A cell longer than this is no input of a case (a field text is a number).
constexpr std::size_t kMaxCellBytes = 1024 * 1024;

void OnCell(void* text, std::size_t size, void* reader)
{
    static_cast<CsvReader*>(reader)->CellEnd(static_cast<const char*>(text), size);
}

void OnRecord(int /*terminator*/, void* reader) { static_cast<CsvReader*>(reader)->RecordEnd(); }

int NoBlanks(unsigned char /*c*/) { return 0; }  // blanks around a cell belong to its text

}  // namespace

bool IsUtf8(std::string_view text)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // range of the byte after the lead byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0;  // no overlong forms
            if (c == 0xED)
                hi = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            if (c == 0xF4)
                hi = 0x8F;  // nothing beyond U+10FFFF
        } else {
            return false;
        }
        if (i + len > n || s[i + 1] < lo || s[i + 1] > hi)
            return false;
        for (std::size_t k = 2; k < len; ++k)
            if (s[i + k] < 0x80 || s[i + k] > 0xBF)
                return false;
        i += len;
    }
    return true;
}

CsvReader::CsvReader(std::FILE* file) : file_(file), parser_(new csv_parser), buffer_(kChunkBytes)
{
    csv_init(parser_, CSV_STRICT | CSV_STRICT_FINI);
    csv_set_space_func(parser_, NoBlanks);
}

CsvReader::~CsvReader()
{
    csv_free(parser_);
    delete parser_;
}

void CsvReader::Fail(int column, const std::string& text) const { FailAt(line_, column, text); }

void CsvReader::FailAt(long line, int column, const std::string& text) const { throw TableProblem(line, column, text); }

void CsvReader::CellEnd(const char* text, std::size_t size)
{
    if (!problem_.empty())
        return;
    if (cells_.empty())
        recordLine_ = line_;
    const std::string_view cell(text == nullptr ? "" : text, text == nullptr ? 0 : size);
    if (cells_.size() >= maxCells_) {
        problemColumn_ = static_cast<int>(cells_.size()) + 1;
        problem_ = "这一行的单元格比表头多";
        return;
    }
    if (!IsUtf8(cell)) {
        problemColumn_ = static_cast<int>(cells_.size()) + 1;
        problem_ = "单元格不是 UTF-8 编码的文本";
        return;
    }
    cells_.emplace_back(cell);
}

void CsvReader::RecordEnd()
{
    if (!problem_.empty())
        return;
    if (cells_.empty())
        recordLine_ = line_;
    ready_.push_back({recordLine_, std::move(cells_)});
    cells_.clear();
    lastRecordEnd_ = line_;
}

void CsvReader::Feed(const char* data, std::size_t size)
{
    if (csv_parse(parser_, data, size, OnCell, OnRecord, this) != size)
        Fail(static_cast<int>(cells_.size()) + 1,
             csv_error(parser_) == CSV_EPARSE ? "引号的位置不对（含逗号、引号或换行的单元格须整个用双引号括起，内部的引号写成两个）"
                                              : "内存不足");
    if (!problem_.empty())
        Fail(problemColumn_, problem_);
    if (csv_get_buffer_size(parser_) > kMaxCellBytes)
        Fail(static_cast<int>(cells_.size()) + 1, "单元格长于 1 MiB");
}

void CsvReader::Finish()
{
    atEnd_ = true;
    // An open quote at the end belongs to the record after the last whole one.
    if (csv_fini(parser_, OnCell, OnRecord, this) != 0)
        FailAt(lastRecordEnd_ + 1, static_cast<int>(cells_.size()) + 1, "文件在引号括起的单元格中结束（缺少右引号）");
    if (!problem_.empty())
        Fail(problemColumn_, problem_);
}

bool CsvReader::Next(std::vector<std::string>& cells)
{
    // Line by line, and no further than the next record, so that a problem names the line
    // libcsv was reading and reading a header parses the header alone.
    while (ready_.empty() && !atEnd_) {
        if (pos_ == end_) {
            pos_ = 0;
            end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
            if (end_ == 0) {
                if (std::ferror(file_))
                    Fail(0, std::string("无法读取（") + std::strerror(errno) + "）");
                Finish();
                break;
            }
            if (!started_) {
                started_ = true;
                if (end_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0)
                    pos_ = 3;
            }
        }
        const char* data = buffer_.data() + pos_;
        const auto* newline = static_cast<const char*>(std::memchr(data, '\n', end_ - pos_));
        const std::size_t size = newline == nullptr ? end_ - pos_ : static_cast<std::size_t>(newline - data) + 1;
        Feed(data, size);
        pos_ += size;
        if (newline != nullptr)
            ++line_;
    }
    if (ready_.empty())
        return false;
    returnedLine_ = ready_.front().line;
    cells.swap(ready_.front().cells);
    ready_.pop_front();
    return true;
}

namespace {

// Whether a cell must be quoted: it holds a comma, a quote or a line break, has a blank at either
// end (kept as typed, but easy to lose in other programs), or starts with a byte-order mark,
// which a reader would take for the file's own.
bool NeedsQuotes(std::string_view cell)
{
    if (cell.empty())
        return false;
    if (cell.front() == ' ' || cell.back() == ' ' || cell.front() == '\t' || cell.back() == '\t'
        || cell.substr(0, 3) == "\xEF\xBB\xBF")
        return true;
    for (const char c : cell)
        if (c == ',' || c == '"' || c == '\n' || c == '\r')
            return true;
    return false;
}

}  // namespace

void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& cells)
{
    // A record of one empty cell would be an empty line, which readers skip.
    if (cells.size() == 1 && cells.front().empty()) {
        out += "\"\"\n";
        return;
    }
    bool first = true;
    for (const std::string_view cell : cells) {
        if (!first)
            out += ',';
        first = false;
        if (!NeedsQuotes(cell)) {
            out.append(cell);
            continue;
        }
        out += '"';
        for (const char c : cell) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }
    out += '\n';
}

}  // namespace cases
