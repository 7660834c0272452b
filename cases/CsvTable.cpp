// Reading CSV line by line, and writing it.
#include "cases/CsvTable.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "cases/Gb18030.h"
#include "cases/SystemText.h"
#include "runtime/Utf8.h"

namespace cases {

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// The separator a header line uses: of comma, semicolon and tab, the one it holds most often
// outside quotes (a comma when there is none or a tie). A text cut within a UTF-8 sequence
// stays as it is: separators are ASCII.
char SeparatorOf(std::string_view firstLine)
{
    std::size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (const char c : firstLine) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && IsLineEnd(c))
            break;
        else if (!quoted) {
            commas += c == ',';
            semicolons += c == ';';
            tabs += c == '\t';
        }
    }
    if (semicolons > commas && semicolons >= tabs)
        return ';';
    if (tabs > commas && tabs > semicolons)
        return '\t';
    return ',';
}

// The length of the longest start of a text that does not end inside a UTF-8 sequence (at most
// three bytes are left for the next piece).
std::size_t WholeUtf8Prefix(std::string_view text)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        const unsigned char c = s[n - back];
        if (c < 0x80)
            return n;
        if (c >= 0xC0) {
            const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            return len > back ? n - back : n;
        }
    }
    return n;
}

}  // namespace

namespace {

// The length of the text's start that is ASCII (bytes below 0x80), eight bytes at a time.
std::size_t AsciiRun(std::string_view text)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= text.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & kHighBits) != 0)
            break;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    return i;
}

// Printable ASCII and tabs only: well-formed UTF-8 holding no control character, as most cells are.
bool IsPlainAscii(std::string_view cell)
{
    for (const char c : cell) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 ? b != '\t' : b >= 0x7F)
            return false;
    }
    return true;
}

}  // namespace

// Of a text's bytes above 0x7F: how many well-formed UTF-8 sequences they make, and how many
// bytes fit none (each counted once, the next byte tried afresh).
struct Utf8Census {
    std::size_t sequences = 0;
    std::size_t strays = 0;

    void Add(std::string_view text)
    {
        std::size_t i = 0;
        while (i < text.size()) {
            i += AsciiRun(text.substr(i));  // most of a table; no sequence to count there
            if (i == text.size())
                break;
            const std::size_t len = rt::Utf8SequenceAt(text, i);
            sequences += len > 1 ? 1 : 0;
            strays += len == 0 ? 1 : 0;
            i += len == 0 ? 1 : len;
        }
    }
    // UTF-8 with stray bytes, not another encoding: more of its non-ASCII text is UTF-8 than is
    // not. (GBK text read as UTF-8 makes a well-formed sequence of one character in ten or
    // fewer, and one or two stray bytes for every other one.)
    bool IsUtf8() const { return strays == 0 || sequences > strays; }
};

CsvReader::CsvReader(std::FILE* file) : file_(file), buffer_(kChunkBytes) {}

CsvReader::~CsvReader() = default;

void CsvReader::Fail(int column, const std::string& text) const { FailAt(line_, column, text); }

void CsvReader::FailAt(long line, int column, const std::string& text) const { throw TableProblem(line, column, text); }

void CsvReader::Cell(std::string_view cell)
{
    if (!problem_.empty())
        return;
    if (cells_.empty())
        recordLine_ = line_;
    problemColumn_ = static_cast<int>(cells_.size()) + 1;
    if (cells_.size() >= maxCells_) {
        problem_ = records_ == 0 ? "表头多于 " + std::to_string(maxCells_) + " 列" : "这一行的单元格比表头多";
        return;
    }
    if (cell.size() > MaxBytesOfCell(cells_.size())) {
        problem_ = MaxBytesOfCell(cells_.size()) == kMaxCellBytes ? "单元格长于 1 MiB" : "单元格长于 4 MiB";
        return;
    }
    if (IsPlainAscii(cell)) {  // the same text in either encoding, and nothing to refuse
        cells_.emplace_back(cell);
        return;
    }
    if (gb18030_) {
        if (!Gb18030().Decode(cell, decoded_)) {
            problem_ = "单元格既不是 UTF-8 也不是 GB18030（GBK）编码的文本";
            ProblemAtByte(cell, FirstNonGb18030(cell));
            return;
        }
        if (decoded_.size() > MaxBytesOfCell(cells_.size())) {
            problem_ = "单元格长于 1 MiB（按 UTF-8 计）";
            return;
        }
        if (!RefuseControlCharacters(decoded_))
            cells_.push_back(decoded_);
        return;
    }
    if (const std::size_t bad = rt::FirstNonUtf8(cell); bad < cell.size()) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(cell[bad]));
        problem_ = std::string("单元格不是 UTF-8 编码的文本（字节 ") + byte + "）；"
            + (wholeFileChecked_ ? "文件的其余部分是 UTF-8：请改正该处的字符，或把整个文件另存为 UTF-8"
                                 : "从管道读入的表格按开头部分判断编码：GBK 编码的表格请以文件给出，或先另存为 UTF-8");
        ProblemAtByte(cell, bad);
        return;
    }
    if (!RefuseControlCharacters(cell))
        cells_.emplace_back(cell);
}

// A control character other than the tab and the line ends (a NUL, an escape that would
// recolour a terminal) has no place in a table: it is refused at its line, named.
bool CsvReader::RefuseControlCharacters(std::string_view cell)
{
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const auto c = static_cast<unsigned char>(cell[i]);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
            char shown[8];
            std::snprintf(shown, sizeof shown, "0x%02X", c);
            problem_ = std::string("单元格含控制字符 ") + shown + "（看不见的字符，常由复制粘贴带入）；请删去它";
            ProblemAtByte(cell, i);
            return true;
        }
    }
    return false;
}

// A problem at a byte of the cell just ended: its line is the line being fed, less the line
// breaks that follow the byte within the cell (a quoted cell may span lines).
void CsvReader::ProblemAtByte(std::string_view cell, std::size_t at)
{
    long breaks = 0;
    for (std::size_t i = at; i < cell.size(); ++i)
        breaks += cell[i] == '\n' || (cell[i] == '\r' && (i + 1 == cell.size() || cell[i + 1] != '\n')) ? 1 : 0;
    problemLine_ = line_ - breaks;
}

std::size_t CsvReader::FirstNonGb18030(std::string_view cell)
{
    // The longest start that decodes ends just before the first bad sequence.
    std::size_t good = 0, bad = cell.size();
    while (good + 1 < bad) {
        const std::size_t mid = (good + bad) / 2;
        if (Gb18030().Decode(cell.substr(0, mid), decoded_))
            good = mid;
        else
            bad = mid;
    }
    return good;
}

void CsvReader::RecordEnd()
{
    if (!problem_.empty())
        return;
    if (cells_.empty())
        recordLine_ = line_;
    ready_.push_back({recordLine_, std::move(cells_)});
    // The vector the caller gave back last time, so that a record's cells need no new one.
    cells_ = std::move(spare_);
    cells_.clear();
    ++records_;
    // A record ends at its line end, which is fed with the line before the count moves on.
    lastRecordEnd_ = line_;
}

// Throws the problem a cell or record end found, at its line (the line being fed unless the
// problem placed itself).
void CsvReader::FailOnProblem() const
{
    if (!problem_.empty())
        FailAt(problemLine_ > 0 ? problemLine_ : line_, problemColumn_, problem_);
}

void CsvReader::Feed(const char* data, std::size_t size)
{
    bool read = false;
    try {
        read = tokens_.Feed(std::string_view(data, size), *this);
    } catch (const std::bad_alloc&) {
        Fail(static_cast<int>(cells_.size()) + 1, "内存不足");
    }
    if (!read)
        Fail(static_cast<int>(cells_.size()) + 1,
             "引号的位置不对（含逗号、引号或换行的单元格须整个用双引号括起，内部的引号写成两个）");
    FailOnProblem();
    if (tokens_.OpenCellBytes() > MaxBytesOfCell(cells_.size()))  // the cell being read, not yet ended
        Fail(static_cast<int>(cells_.size()) + 1,
             MaxBytesOfCell(cells_.size()) == kMaxCellBytes ? "单元格长于 1 MiB" : "单元格长于 4 MiB");
}

// A whole line with no quote in it, fed at the start of a record: its cells are what lies between
// its separators, as the tokens would find them, without going through them byte by byte.
void CsvReader::FeedPlainLine(std::string_view line)
{
    const char* cell = line.data();
    const char* const end = line.data() + line.size();
    for (const char* p = cell; p != end; ++p) {  // cells are short: a plain scan beats a search per cell
        if (*p == separator_) {
            Cell(std::string_view(cell, static_cast<std::size_t>(p - cell)));
            cell = p + 1;
        }
    }
    Cell(std::string_view(cell, static_cast<std::size_t>(end - cell)));
    RecordEnd();
    FailOnProblem();
}

// A whole line with quotes, fed at the start of a record, when each of its quoted cells opens at
// the cell's start and closes before the next separator or the line's end ("a,""b, c"",d"):
// its cells are what the tokens would give, a doubled quote made one. Any other line (a quote
// within an unquoted cell, text after a closing quote, a quoted cell that goes on to the next
// line) is left to the tokens, which read it byte by byte and find the problem when there is
// one: false, nothing fed.
bool CsvReader::FeedQuotedLine(std::string_view line)
{
    lineCells_.clear();
    unquoted_.clear();
    unquoted_.reserve(line.size());  // a cell's text is never longer than the line: the views stay valid
    const char* p = line.data();
    const char* const end = line.data() + line.size();
    for (;;) {
        if (p != end && *p == '"') {
            const char* const start = ++p;
            bool doubled = false;
            const char* close = nullptr;
            while (close == nullptr) {
                const auto* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
                if (quote == nullptr)
                    return false;
                if (quote + 1 != end && quote[1] == '"') {
                    doubled = true;
                    p = quote + 2;
                } else {
                    close = quote;
                    p = quote + 1;
                }
            }
            if (p != end && *p != separator_)
                return false;
            if (!doubled) {
                lineCells_.emplace_back(start, static_cast<std::size_t>(close - start));
            } else {
                const std::size_t from = unquoted_.size();
                for (const char* c = start; c != close; ++c) {
                    unquoted_ += *c;
                    if (*c == '"')
                        ++c;  // the second of the pair
                }
                lineCells_.emplace_back(unquoted_.data() + from, unquoted_.size() - from);
            }
        } else {
            const char* next = p;
            while (next != end && *next != separator_) {
                if (*next == '"')
                    return false;
                ++next;
            }
            lineCells_.emplace_back(p, static_cast<std::size_t>(next - p));
            p = next;
        }
        if (p == end)
            break;
        ++p;  // the separator
    }
    for (const std::string_view cell : lineCells_)
        Cell(cell);
    RecordEnd();
    FailOnProblem();
    return true;
}

void CsvReader::Finish()
{
    atEnd_ = true;
    // An open quote at the end belongs to the record after the last whole one.
    if (!tokens_.Finish(*this))
        FailAt(lastRecordEnd_ + 1, static_cast<int>(cells_.size()) + 1, "文件在引号括起的单元格中结束（缺少右引号）");
    FailOnProblem();
}

// Decides, from the start of the table, its encoding and its separator. The encoding of a file
// that can be read again (a regular file) is decided from the whole of it, which is left where
// it was; that of a pipe from what has come so far. A table that is mostly UTF-8 is UTF-8: its
// stray bytes are errors at their places, never a reason to read the whole table as GB18030.
void CsvReader::DetectFormat()
{
    const bool byteOrderMark = pos_ == 3;
    const std::string_view start(buffer_.data() + pos_, end_ - pos_);
    if (start.substr(0, 2) == "\xFF\xFE" || start.substr(0, 2) == "\xFE\xFF")
        FailAt(1, 0, "文件是 UTF-16 编码（Excel 的“Unicode 文本”），不是 CSV 表格的编码；请在 Excel 中另存为"
                     "“CSV UTF-8（逗号分隔）”，或另存为“CSV（逗号分隔）”");
    const std::size_t first = start.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && start[first] == '{')
        FailAt(1, 0, "这是 JSON 文本（算例文件？），不是 CSV 表格；算例文件请以 .svcase 结尾的文件名给出"
                     "（标准输入和其他文件名都按 CSV 表格读取）");
    separator_ = SeparatorOf(start);
    // Excel's first line "sep=;" names the separator and is no record.
    if (start.size() >= 5 && start.substr(0, 4) == "sep=" && std::string_view(",;\t|").find(start[4]) != std::string_view::npos
        && (start.size() == 5 || IsLineEnd(start[5]))) {
        separator_ = start[4];
        pos_ += 5;
        if (pos_ < end_ && buffer_[pos_] == '\r')
            ++pos_;
        if (pos_ < end_ && buffer_[pos_] == '\n')
            ++pos_;
        ++line_;
    }
    tokens_.SetSeparator(separator_);
    if (byteOrderMark)
        return;  // UTF-8
    if (assumedGb18030_) {
        wholeFileChecked_ = true;
        gb18030_ = *assumedGb18030_;
        return;
    }
    const std::size_t whole = end_ < buffer_.size() ? start.size() : WholeUtf8Prefix(start);
    Utf8Census census;
    census.Add(start.substr(0, whole));
    wholeFileChecked_ = CountRest(census, start.substr(whole));
    gb18030_ = !census.IsUtf8();
}

bool CsvReader::CountRest(Utf8Census& census, std::string_view open)
{
    // Only a regular file has an end to read to and a place to come back to (a device such as
    // /dev/zero may seek, and never ends).
    struct stat st {};
    if (fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode))
        return false;  // the start decides
    const off_t here = ftello(file_);
    if (here < 0)
        return false;
    // What the start left open (a cut UTF-8 sequence), then the rest of the file.
    std::string piece(open);
    std::vector<char> chunk(kChunkBytes);
    std::size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), file_)) > 0) {
        piece.append(chunk.data(), n);
        const std::size_t whole = WholeUtf8Prefix(piece);
        census.Add(std::string_view(piece).substr(0, whole));
        piece.erase(0, whole);
    }
    census.Add(piece);
    const bool whole = !std::ferror(file_);
    std::clearerr(file_);
    if (fseeko(file_, here, SEEK_SET) != 0)
        Fail(0, "无法读取（" + SystemReason(errno) + "）");
    return whole;
}

Gb18030Decoder& CsvReader::Gb18030()
{
    if (!decoder_)
        decoder_ = std::make_unique<Gb18030Decoder>();
    return *decoder_;
}

bool CsvReader::Next(std::vector<std::string>& cells)
{
    // Line by line, and no further than the next record, so that a problem names the line
    // being read and reading a header parses the header alone.
    while (ready_.empty() && !atEnd_) {
        if (pos_ == end_) {
            pos_ = 0;
            end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
            if (end_ == 0) {
                if (std::ferror(file_))
                    Fail(0, "无法读取（" + SystemReason(errno) + "）");
                Finish();
                break;
            }
            if (!started_) {
                started_ = true;
                if (end_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0)
                    pos_ = 3;
                DetectFormat();
            }
        }
        const char* data = buffer_.data() + pos_;
        const char* stop = buffer_.data() + end_;
        if (afterCr_ && *data == '\n') {  // the LF of a CR LF: the line has been counted
            afterCr_ = false;
            Feed(data, 1);
            ++pos_;
            continue;
        }
        const char* lineEnd = std::find_if(data, stop, IsLineEnd);
        const std::size_t size = static_cast<std::size_t>(lineEnd - data) + (lineEnd == stop ? 0 : 1);
        const bool wholeLine = lineEnd != stop && lineEnd != data && tokens_.AtRecordStart();
        if (wholeLine && std::memchr(data, '"', size) == nullptr)
            FeedPlainLine(std::string_view(data, size - 1));
        else if (!wholeLine || !FeedQuotedLine(std::string_view(data, size - 1)))
            Feed(data, size);
        pos_ += size;
        if (lineEnd != stop) {
            afterCr_ = *lineEnd == '\r';
            ++line_;
        }
    }
    if (ready_.empty())
        return false;
    returnedLine_ = ready_.front().line;
    cells.swap(ready_.front().cells);
    spare_ = std::move(ready_.front().cells);
    ready_.pop_front();
    return true;
}

namespace {

// Whether a cell must be quoted: it holds a comma, a quote or a line break (in a header, a
// semicolon or a tab too, or it starts as Excel's separator line "sep=" does, or as JSON with
// "{", which the reader refuses at the start of a file), has a blank at either end (kept as typed, but easy to lose in other
// programs), or starts with a byte-order mark, which a reader would take for the file's own.
// The bytes that make a cell quoted wherever they stand: a comma, a quote, a line break, and in
// a header a semicolon or a tab.
constexpr std::array<bool, 256> QuoteBytes(bool header)
{
    std::array<bool, 256> bytes{};
    bytes[','] = bytes['"'] = bytes['\n'] = bytes['\r'] = true;
    bytes[';'] = bytes['\t'] = header;
    return bytes;
}
constexpr std::array<bool, 256> kQuoteBytes = QuoteBytes(false);
constexpr std::size_t kShortCell = 64;
constexpr std::array<bool, 256> kHeaderQuoteBytes = QuoteBytes(true);

bool NeedsQuotes(std::string_view cell, bool header)
{
    if (cell.empty())
        return false;
    const char front = cell.front(), back = cell.back();
    if (front == ' ' || back == ' ' || front == '\t' || back == '\t'
        || (front == '\xEF' && cell.substr(0, 3) == "\xEF\xBB\xBF")
        || (header && (cell.substr(0, 4) == "sep=" || front == '{')))
        return true;
    const std::string_view bytes = header ? std::string_view(",\"\n\r;\t") : std::string_view(",\"\n\r");
    if (cell.size() > kShortCell) {  // a long text (the check column's): one library search a byte
        for (const char c : bytes)
            if (std::memchr(cell.data(), c, cell.size()) != nullptr)
                return true;
        return false;
    }
    const std::array<bool, 256>& quoted = header ? kHeaderQuoteBytes : kQuoteBytes;
    for (const char c : cell)
        if (quoted[static_cast<unsigned char>(c)])
            return true;
    return false;
}

}  // namespace

void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& cells, bool header)
{
    // A record of one empty cell would be an empty line, which readers skip.
    if (cells.size() == 1 && cells.front().empty()) {
        out += "\"\"\n";
        return;
    }
    // Most records need no quotes: their bytes are copied in one piece.
    std::size_t size = cells.size();  // the separators and the line end
    std::size_t firstQuoted = cells.size();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        size += cells[i].size();
        if (firstQuoted == cells.size() && NeedsQuotes(cells[i], header))
            firstQuoted = i;
    }
    if (firstQuoted == cells.size() && !cells.empty()) {
        std::size_t at = out.size();
        out.resize(at + size);
        for (const std::string_view cell : cells) {
            if (!cell.empty())
                std::memcpy(&out[at], cell.data(), cell.size());
            at += cell.size();
            out[at++] = ',';
        }
        out[at - 1] = '\n';
        return;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string_view cell = cells[i];
        if (i > 0)
            out += ',';
        if (i < firstQuoted || (i > firstQuoted && !NeedsQuotes(cell, header))) {
            out.append(cell);
            continue;
        }
        out += '"';
        // Up to each quote and the quote itself, which is written twice.
        for (std::size_t from = 0; from < cell.size();) {
            const std::size_t quote = cell.find('"', from);
            const std::size_t to = quote == std::string_view::npos ? cell.size() : quote + 1;
            out.append(cell.substr(from, to - from));
            if (quote != std::string_view::npos)
                out += '"';
            from = to;
        }
        out += '"';
    }
    out += '\n';
}

}  // namespace cases
