// The batch run: read every input's columns, write the header, then stream the rows through
// the headless calculator.
#include "cases/Batch.h"

#include <QSaveFile>
#include <QString>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>

#include "cases/CaseFile.h"
#include "cases/CsvTable.h"
#include "cases/HeadlessForm.h"

namespace cases {

namespace {

// A problem with an input, already naming the file and place.
struct InputError {
    std::string message;
};

[[noreturn]] void Refuse(const std::string& file, long line, int column, const std::string& problem)
{
    std::string where = file;
    if (line > 0)
        where += ":" + std::to_string(line);
    if (line > 0 && column > 0)
        where += ":" + std::to_string(column);
    throw InputError{where + ": " + problem};
}

bool IsCaseFile(const std::string& path)
{
    const std::string suffix = std::string(".") + kCaseFileSuffix;
    return path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Where a column's value goes in a case.
struct Column {
    enum class Kind { Info, Selection, Field } kind;
    int index;  // into kInfoKeys, kSelections or kFields
};

std::optional<Column> ColumnOfKey(std::string_view key)
{
    for (int i = 0; i < static_cast<int>(kInfoKeys.size()); ++i)
        if (key == kInfoKeys[i])
            return Column{Column::Kind::Info, i};
    if (const auto s = SelectionOfKey(key))
        return Column{Column::Kind::Selection, *s};
    if (const auto f = FieldOfKey(key))
        return Column{Column::Kind::Field, *f};
    return std::nullopt;
}

std::vector<std::string> AllKeys()
{
    std::vector<std::string> keys(kInfoKeys.begin(), kInfoKeys.end());
    for (const SelectionKey& s : kSelections)
        keys.emplace_back(s.key);
    for (const FieldKey& f : kFields)
        keys.emplace_back(f.key);
    return keys;
}

std::string KnownColumns()
{
    std::string list;
    for (const std::string& key : AllKeys())
        list += (list.empty() ? "" : ", ") + key;
    return list;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenInput(const std::string& path)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        Refuse(path, 0, 0, std::string("无法读取（") + std::strerror(errno) + "）");
    return file;
}

// A CSV table's header: its keys, checked, each with where it goes.
struct Header {
    std::vector<std::string> keys;
    std::vector<Column> columns;
};

Header ReadHeader(CsvReader& reader, const std::string& path)
{
    Header header;
    bool found = false;
    try {
        found = reader.Next(header.keys);
    } catch (const TableProblem& problem) {
        Refuse(path, problem.line(), problem.column(), problem.what());
    }
    if (!found)
        Refuse(path, 1, 0, "没有表头行（第一行应为列名，例如 tag,insulation,vessel,…）");
    for (std::size_t i = 0; i < header.keys.size(); ++i) {
        const std::string& key = header.keys[i];
        const auto column = ColumnOfKey(key);
        if (!column)
            Refuse(path, reader.Line(), static_cast<int>(i) + 1,
                   "未知的列“" + key + "”（列名区分大小写，可用的列：" + KnownColumns() + "）");
        for (std::size_t j = 0; j < i; ++j)
            if (header.keys[j] == key)
                Refuse(path, reader.Line(), static_cast<int>(i) + 1, "列“" + key + "”重复");
        header.columns.push_back(*column);
    }
    return header;
}

// The case one CSV record describes: a cell of a column sets that key; columns beyond the end
// of a short record are not given.
Case CaseOfRecord(const Header& header, const std::vector<std::string>& cells, const std::string& path, long line)
{
    if (cells.size() > header.columns.size())
        Refuse(path, line, static_cast<int>(header.columns.size()) + 1, "这一行的单元格比表头多");
    Case c;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Column& column = header.columns[i];
        const std::string& cell = cells[i];
        switch (column.kind) {
        case Column::Kind::Info:
            (column.index == 0 ? c.project : column.index == 1 ? c.tag : c.note) = cell;
            break;
        case Column::Kind::Selection: {
            const auto index = SelectionFromText(column.index, cell);
            if (!index)
                Refuse(path, line, static_cast<int>(i) + 1, NotAnItem(column.index, cell).what());
            c.selections[column.index] = *index;
            break;
        }
        case Column::Kind::Field:
            c.fields[column.index] = cell;
            break;
        }
    }
    return c;
}

// The cells of a case file's row, by key.
std::vector<std::string> CellsOfCase(const Case& c)
{
    const Case r = c.Resolved();
    std::vector<std::string> cells = {r.project, r.tag, r.note};
    for (int i = 0; i < kSelectionCount; ++i)
        cells.emplace_back(r.Selection(i) < 0 ? "" : kSelections[i].items[r.Selection(i)]);
    for (int i = 0; i < kFieldCount; ++i)
        cells.push_back(r.Field(i));
    return cells;
}

// The output: to standard output as it goes, or to a file that exists only once all is written.
class Output {
public:
    Output(const std::string& path, std::FILE* out) : out_(out)
    {
        if (path.empty())
            return;
        file_ = std::make_unique<QSaveFile>(QString::fromLocal8Bit(path));
        if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            Refuse(path, 0, 0, "无法写入（" + file_->errorString().toStdString() + "）");
        // A byte-order mark, so that spreadsheet programs read the Chinese texts as UTF-8.
        buffer_ = "\xEF\xBB\xBF";
        path_ = path;
    }

    std::string& Buffer() { return buffer_; }

    void Flush()
    {
        if (buffer_.empty())
            return;
        const bool ok = file_ ? WriteFully(*file_, buffer_.data(), static_cast<qint64>(buffer_.size()))
                              : std::fwrite(buffer_.data(), 1, buffer_.size(), out_) == buffer_.size();
        buffer_.clear();
        if (!ok)
            Refuse(file_ ? path_ : "<standard output>", 0, 0,
                   "无法写入（" + (file_ ? file_->errorString().toStdString() : std::string(std::strerror(errno))) + "）");
    }

    void Commit()
    {
        Flush();
        if (file_ && !file_->commit())
            Refuse(path_, 0, 0, "无法写入（" + file_->errorString().toStdString() + "）");
        if (!file_ && std::fflush(out_) != 0)
            Refuse("<standard output>", 0, 0, std::string("无法写入（") + std::strerror(errno) + "）");
    }

private:
    std::FILE* out_;
    std::unique_ptr<QSaveFile> file_;  // discarded unless committed
    std::string path_;
    std::string buffer_;
};

class Progress {
public:
    Progress(bool shown, std::FILE* err) : shown_(shown), err_(err), start_(Clock::now()), last_(start_) {}

    void Row()
    {
        ++rows_;
        if (!shown_ || (rows_ & 0xFF) != 0)
            return;
        const auto now = Clock::now();
        if (now - last_ < std::chrono::milliseconds(250))
            return;
        last_ = now;
        Print(now);
    }

    void Done()
    {
        if (!shown_)
            return;
        Print(Clock::now());
        std::fputc('\n', err_);
    }

private:
    using Clock = std::chrono::steady_clock;
    void Print(Clock::time_point now)
    {
        const double seconds = std::chrono::duration<double>(now - start_).count();
        std::fprintf(err_, "\r已计算 %ld 行，每秒 %.0f 行", rows_, seconds > 0 ? static_cast<double>(rows_) / seconds : 0.0);
        std::fflush(err_);
    }

    bool shown_;
    std::FILE* err_;
    long rows_ = 0;
    Clock::time_point start_;
    Clock::time_point last_;
};

constexpr std::size_t kFlushBytes = 64 * 1024;

class BatchRun {
public:
    BatchRun(const BatchOptions& options, std::FILE* out, std::FILE* err)
        : options_(options), out_(out), progress_(options.progress, err)
    {
    }

    void Run()
    {
        // First every input's columns (and every case file whole), so that the header can be
        // written and a bad input is refused before any row is computed.
        std::vector<std::string> keys;
        auto addKey = [&keys](const std::string& key) {
            for (const std::string& k : keys)
                if (k == key)
                    return;
            keys.push_back(key);
        };
        for (const std::string& path : options_.inputs) {
            if (IsCaseFile(path)) {
                try {
                    caseFiles_.push_back(ReadCaseFile(QString::fromLocal8Bit(path)));
                } catch (const CaseProblem& problem) {
                    Refuse(path, 0, 0, problem.what());
                }
                for (const std::string& key : AllKeys())
                    addKey(key);
            } else {
                File file = OpenInput(path);
                CsvReader reader(file.get());
                for (const std::string& key : ReadHeader(reader, path).keys)
                    addKey(key);
            }
        }
        // The tag first, so that each result row starts with the vessel or valve it belongs to.
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == "tag" && i > 0) {
                keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
                keys.insert(keys.begin(), "tag");
            }
        outputKeys_ = keys;

        Output output(options_.output, out_);
        if (options_.rowSink != nullptr)
            options_.rowSink->Begin();
        std::vector<std::string_view> header(keys.begin(), keys.end());
        for (const char* column : kResultColumns)
            header.emplace_back(column);
        AppendCsvRecord(output.Buffer(), header);

        std::size_t caseFile = 0;
        for (const std::string& path : options_.inputs) {
            if (IsCaseFile(path)) {
                WriteRow(output, CellOfColumn(AllKeys()), CellsOfCase(caseFiles_[caseFile]), caseFiles_[caseFile]);
                ++caseFile;
                continue;
            }
            File file = OpenInput(path);
            CsvReader reader(file.get());
            const Header header = ReadHeader(reader, path);
            const std::vector<int> cellOfColumn = CellOfColumn(header.keys);
            std::vector<std::string> cells;
            try {
                while (reader.Next(cells))
                    WriteRow(output, cellOfColumn, cells, CaseOfRecord(header, cells, path, reader.Line()));
            } catch (const TableProblem& problem) {
                Refuse(path, problem.line(), problem.column(), problem.what());
            }
        }
        if (options_.rowSink != nullptr)
            options_.rowSink->Finish();
        output.Commit();
        progress_.Done();
    }

private:
    // For each output column, the input's cell that holds it, or −1.
    std::vector<int> CellOfColumn(const std::vector<std::string>& inputKeys) const
    {
        std::vector<int> cellOf;
        for (const std::string& key : outputKeys_) {
            int cell = -1;
            for (std::size_t i = 0; i < inputKeys.size(); ++i)
                if (inputKeys[i] == key)
                    cell = static_cast<int>(i);
            cellOf.push_back(cell);
        }
        return cellOf;
    }

    void WriteRow(Output& output, const std::vector<int>& cellOfColumn, const std::vector<std::string>& cells,
                  const Case& c)
    {
        const CaseResult result = calculator_.Calculate(c);
        row_.clear();
        for (const int cell : cellOfColumn)
            row_.push_back(cell >= 0 && static_cast<std::size_t>(cell) < cells.size() ? std::string_view(cells[cell])
                                                                                      : std::string_view());
        for (const std::string& text : result.results)
            row_.emplace_back(text);
        row_.emplace_back(result.error);
        row_.emplace_back(result.mathErrors);
        AppendCsvRecord(output.Buffer(), row_);
        if (options_.rowSink != nullptr)
            options_.rowSink->Row(c, result);
        if (output.Buffer().size() >= kFlushBytes)
            output.Flush();
        progress_.Row();
    }

    const BatchOptions& options_;
    std::FILE* out_;
    Progress progress_;
    HeadlessCalculator calculator_;
    std::vector<Case> caseFiles_;
    std::vector<std::string> outputKeys_;
    std::vector<std::string_view> row_;
};

}  // namespace

int RunBatch(const BatchOptions& options, std::FILE* out, std::FILE* err)
{
    try {
        BatchRun(options, out, err).Run();
        return kBatchDone;
    } catch (const InputError& error) {
        std::fprintf(err, "safety-valve-calc: %s\n", error.message.c_str());
        return kBatchInputError;
    } catch (const TableProblem& problem) {
        std::fprintf(err, "safety-valve-calc: %s\n", problem.what());
        return kBatchInputError;
    } catch (const std::runtime_error& problem) {  // from the row sink
        std::fprintf(err, "safety-valve-calc: %s\n", problem.what());
        return kBatchInputError;
    }
}

std::string BatchTemplate()
{
    std::string out;
    AppendCsvRecord(out, {"tag", "project", "note", "insulation", "vessel", "wall_factor", "opening", "medium", "t",
                          "lambda", "delta", "q", "Do", "L", "h", "Po", "Pw", "K", "M", "Z", "T", "k", "phi", "hv",
                          "rho"});
    AppendCsvRecord(out, {"V-101", "示例项目", "保温卧式容器，气体，全启式", "保温设备", "半球封头卧式压力容器", "",
                          "全启式安全阀", "介质为气体", "100", "0.046", "0.04", "400", "2", "10", "", "", "1.0",
                          "0.65", "29", "1", "20", "1.4", "", "", ""});
    return out;
}

}  // namespace cases
