// The batch run: read every input's columns, write the header, then stream the rows through
// the headless calculator.
#include "cases/Batch.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "calc/SelectionIndex.h"
#include "calc/WaterNotes.h"
#include "cases/BatchWriter.h"
#include "cases/CaseText.h"
#include "cases/CsvTable.h"
#include "cases/FileAccess.h"
#include "cases/HeaderAliases.h"
#include "cases/CaseReport.h"
#include "cases/HeadlessForm.h"
#include "cases/Progress.h"
#include "cases/SystemText.h"
#include "cases/TypingSlips.h"
#include "runtime/NumberText.h"

namespace cases {

namespace {

// A problem with an input, already naming the file and place.
struct InputError {
    std::string message;
};
// A command that cannot be run as given.
struct UsageError {
    std::string message;
};

// How a path is named in a message.
// How a path is named in a message: control characters shown, not sent to the terminal.
std::string Shown(const std::string& path) { return IsStandardStream(path) ? "<标准输入>" : Printable(path, 4096); }

[[noreturn]] void Refuse(const std::string& file, long line, int column, const std::string& problem)
{
    std::string where = Shown(file);
    if (line > 0)
        where += ":" + std::to_string(line);
    if (line > 0 && column > 0)
        where += ":" + std::to_string(column);
    throw InputError{where + ": " + problem};
}

// By its suffix, in any case (a file copied from Windows may be "V-101.SVCASE").
bool IsCaseFile(const std::string& path)
{
    const std::string suffix = std::string(".") + kCaseFileSuffix;
    if (path.size() < suffix.size())
        return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}

// Where a column's value goes in a case.
struct Column {
    enum class Kind { Info, Detail, Selection, Field, DrainageCredit, Water, QFromIf97, Valve, Result } kind;
    int index;  // into kInfoKeys, kDetailKeys, kSelections, kFields or kValveKeys
};

// The chosen valve's columns and the key of kValveKeys each sets.
struct ValveColumn {
    const char* column;
    int key;
};
constexpr ValveColumn kValveColumns[] = {
    {"valve_model", 0},           {"valve_dn_in", kValveDnInKey},   {"valve_dn_out", kValveDnOutKey},
    {"valve_pn", kValvePnKey},    {"valve_type", kValveTypeKey},    {"valve_letter", kValveLetterKey},
    {"valve_area", kValveAreaKey}, {"valve_K", kValveKKey},         {"valve_Kb", kValveKbKey}};

// A result column of an earlier run: the output table read again as an input, its results
// computed afresh.
bool IsResultColumn(std::string_view key)
{
    for (const char* column : kResultColumns)
        if (key == column)
            return true;
    for (const char* column : kFormerResultColumns)
        if (key == column)
            return true;
    return false;
}

std::optional<Column> ColumnOfKey(std::string_view key)
{
    for (int i = 0; i < static_cast<int>(kInfoKeys.size()); ++i)
        if (key == kInfoKeys[i])
            return Column{Column::Kind::Info, i};
    for (int i = 0; i < static_cast<int>(kDetailKeys.size()); ++i)
        if (key == kDetailKeys[i])
            return Column{Column::Kind::Detail, i};
    if (const auto s = SelectionOfKey(key))
        return Column{Column::Kind::Selection, *s};
    if (const auto f = FieldOfKey(key))
        return Column{Column::Kind::Field, *f};
    if (key == kDrainageCreditKey)
        return Column{Column::Kind::DrainageCredit, 0};
    if (key == kWaterKey)
        return Column{Column::Kind::Water, 0};
    if (key == kQFromIf97Column)
        return Column{Column::Kind::QFromIf97, 0};
    for (const ValveColumn& v : kValveColumns)
        if (key == v.column)
            return Column{Column::Kind::Valve, v.key};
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

// The keys of CellsOfCase's cells, in their order: every key, the document number, revision and
// design pressure, the cross-check's option, then the chosen valve's columns.
std::vector<std::string> KeysOfCells()
{
    std::vector<std::string> keys = AllKeys();
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(kInfoKeys.size()), kDetailKeys.begin(), kDetailKeys.end());
    keys.emplace_back(kDrainageCreditKey);
    keys.emplace_back(kWaterKey);
    for (const ValveColumn& v : kValveColumns)
        keys.emplace_back(v.column);
    return keys;
}

// The columns a case file brings into the output: every key, the document number, revision and
// design pressure only when given, and the cross-check's option only when the case sets it.
std::vector<std::string> CaseFileKeys(const Case& c)
{
    std::vector<std::string> keys = AllKeys();
    for (int i = static_cast<int>(kDetailKeys.size()) - 1; i >= 0; --i)
        if (!DetailText(c, i).empty())
            keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(kInfoKeys.size()), kDetailKeys[i]);
    if (c.drainageCredit)
        keys.emplace_back(kDrainageCreditKey);
    if (c.water)
        keys.emplace_back(kWaterKey);
    if (!c.valve.Empty())
        for (const ValveColumn& v : kValveColumns)
            keys.emplace_back(v.column);
    return keys;
}

std::string KnownColumns()
{
    std::string list;
    for (const std::string& key : AllKeys())
        list += (list.empty() ? "" : ", ") + key;
    for (const char* key : kDetailKeys)
        list += std::string(", ") + key;
    list += std::string(", ") + kDrainageCreditKey + ", " + kWaterKey + ", " + kQFromIf97Column;
    for (const ValveColumn& v : kValveColumns)
        list += std::string(", ") + v.column;
    return list;
}

// A CSV table's header: its keys (a caption replaced by its key), checked, each with where it goes.
struct Header {
    std::vector<std::string> keys;
    std::vector<Column> columns;
    std::vector<std::string> texts;  // as written (a caption where the user wrote one)
};

// A header cell without the characters that do not show (kInvisibles) and without blanks at
// either end; `first` names the first such character, nullptr when there was none.
std::string VisibleHeader(const std::string& text, const char** first)
{
    std::string visible = WithoutInvisibles(text, first);
    while (!visible.empty() && visible.front() == ' ')
        visible.erase(0, 1);
    while (!visible.empty() && visible.back() == ' ')
        visible.pop_back();
    return visible;
}

bool IsKnownHeader(const std::string& text) { return ColumnOfKey(text) || IsResultColumn(text) || KeyOfCaption(text); }

// What the unknown column's text suggests beyond the list of keys.
std::string AdviceForUnknown(const std::string& key)
{
    if (key.find(';') != std::string::npos || key.find('\t') != std::string::npos)
        return "；表格的各列应用逗号（或全表统一用分号、制表符）分隔";
    return "";
}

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
    header.texts = header.keys;
    for (std::size_t i = 0; i < header.keys.size(); ++i) {
        std::string& key = header.keys[i];
        const int place = static_cast<int>(i) + 1;
        if (key.empty())
            Refuse(path, reader.Line(), place,
                   "第 " + std::to_string(place) + " 列没有列名（表头行末尾多了一个分隔符，或两个分隔符连在一起）；"
                   "请删去多余的分隔符，或填上列名");
        const char* invisible = nullptr;
        const std::string visible = VisibleHeader(key, &invisible);
        if (!IsKnownHeader(key) && invisible != nullptr && IsKnownHeader(visible))
            Refuse(path, reader.Line(), place,
                   "列名“" + Printable(visible) + "”中有看不见的字符（" + invisible + "）；请在文本编辑器中删去它");
        if (!ColumnOfKey(key) && !IsResultColumn(key))
            if (const auto known = KeyOfCaption(key))
                key = *known;
        const auto column = IsResultColumn(key) ? Column{Column::Kind::Result, 0} : ColumnOfKey(key);
        if (!column)
            Refuse(path, reader.Line(), static_cast<int>(i) + 1,
                   "未知的列“" + Printable(key) + "”（列名区分大小写，可用的列：" + KnownColumns()
                       + "，或窗口中的中文标签" + AdviceForUnknown(key) + "）");
        for (std::size_t j = 0; j < i; ++j)
            if (header.keys[j] == key)
                Refuse(path, reader.Line(), static_cast<int>(i) + 1,
                       header.texts[i] == header.texts[j]
                           ? "列“" + Printable(header.texts[i]) + "”重复"
                           : "列“" + Printable(header.texts[i]) + "”与第 " + std::to_string(j + 1) + " 列“"
                                 + Printable(header.texts[j]) + "”是同一列（" + Printable(key) + "），重复；请删去其中一列");
        header.columns.push_back(*column);
    }
    // A result column of an earlier run is not read, and may hold a long message.
    std::vector<bool> results;
    for (const Column& column : header.columns)
        results.push_back(column.kind == Column::Kind::Result);
    reader.AllowLongCells(std::move(results));
    return header;
}

// A chosen valve that cannot be checked, refused at the cell at fault; else the choice it makes.
calc::ValveChoice CheckedValve(const Header& header, const ValveTexts& valve, const std::string& path, long line)
{
    calc::ValveChoice choice;
    const auto problem = ValveProblemOrChoice(valve, choice);
    if (!problem)
        return choice;
    int column = 0;
    for (std::size_t i = 0; i < header.columns.size(); ++i)
        if (header.columns[i].kind == Column::Kind::Valve && header.columns[i].index == problem->key)
            column = static_cast<int>(i) + 1;
    Refuse(path, line, column, problem->text);
}

// The case one CSV record describes: a cell of a column sets that key; columns beyond the end
// of a short record are not given.
// `qFromIf97` tells whether the record asks for q from IAPWS-IF97 (the column q_from_if97 = 1);
// `valve` is the chosen valve as read for its check.
Case CaseOfRecord(const Header& header, const std::vector<std::string>& cells, const std::string& path, long line,
                  bool& qFromIf97, calc::ValveChoice& valve)
{
    qFromIf97 = false;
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
        case Column::Kind::Detail:
            if (column.index == kDesignPressureDetail)
                if (const auto problem = DesignPressureProblem(cell))
                    Refuse(path, line, static_cast<int>(i) + 1,
                           "“" + std::string(kDetailKeys[kDesignPressureDetail]) + "”的值" + *problem);
            DetailText(c, column.index) = cell;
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
        case Column::Kind::DrainageCredit:
            if (cell != "" && cell != "0" && cell != "1")
                Refuse(path, line, static_cast<int>(i) + 1,
                       "“" + std::string(kDrainageCreditKey) + "”的值“" + Printable(cell) + "”应为 0 或 1（空为 0）");
            c.drainageCredit = cell == "1";
            break;
        case Column::Kind::Water:
        case Column::Kind::QFromIf97:
            if (cell != "" && cell != "0" && cell != "1")
                Refuse(path, line, static_cast<int>(i) + 1,
                       "“" + header.keys[i] + "”的值“" + Printable(cell) + "”应为 0 或 1（空为 0）");
            (column.kind == Column::Kind::Water ? c.water : qFromIf97) = cell == "1";
            break;
        case Column::Kind::Valve:
            ValveText(c.valve, column.index) = cell;
            break;
        case Column::Kind::Result:
            break;
        }
    }
    valve = CheckedValve(header, c.valve, path, line);
    return c;
}

// The cells of a case's row, in the order of KeysOfCells(): the values the calculation uses.
std::vector<std::string> CellsOfCase(const Case& c)
{
    const Case r = c.Resolved();
    std::vector<std::string> cells = {r.project, r.tag, r.note};
    for (int i = 0; i < static_cast<int>(kDetailKeys.size()); ++i)
        cells.push_back(DetailText(r, i));
    for (int i = 0; i < kSelectionCount; ++i)
        cells.emplace_back(r.Selection(i) < 0 ? "" : kSelections[i].items[r.Selection(i)]);
    for (int i = 0; i < kFieldCount; ++i)
        cells.push_back(r.Field(i));
    cells.emplace_back(r.drainageCredit ? "1" : "0");
    cells.emplace_back(r.water ? "1" : "0");
    for (const ValveColumn& v : kValveColumns)
        cells.push_back(ValveText(r.valve, v.key));
    return cells;
}

// The calculation's progress line.
std::string RowsLine(long rows, double perSecond)
{
    char line[96];
    std::snprintf(line, sizeof line, "已计算 %ld 行，每秒 %.0f 行", rows, perSecond);
    return line;
}

// One input: a case file read whole; a table's header first and its rows as the output is
// written. A regular file is closed after its header and opened again for its rows, so that one
// table at a time is open however many there are; standard input, pipes and FIFOs, which cannot
// be read twice, stay open from their header to their last row.
struct Source {
    std::string path;
    std::optional<Case> caseFile;
    InputStream stream;
    std::unique_ptr<CsvReader> reader;
    Header header;
    std::optional<FileIdentity> reopened;  // the regular file closed after its header
    // Its size and modification time then, and the encoding its reader decided from the whole of
    // it: taken again, without reading the file through, when the file is unchanged.
    off_t size = 0;
    std::pair<long long, long> modified;
    std::optional<bool> gb18030;
};

// A file's modification time: seconds and nanoseconds.
std::pair<long long, long> Modified(const struct stat& st)
{
#if defined(__APPLE__)
    return {st.st_mtimespec.tv_sec, st.st_mtimespec.tv_nsec};
#else
    return {st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
#endif
}

bool Unchanged(const Source& source, const struct stat& st)
{
    return source.reopened && FileIdentity{st.st_dev, st.st_ino} == *source.reopened && st.st_size == source.size
           && Modified(st) == source.modified;
}

void OpenTable(Source& source, std::FILE* standardInput)
{
    try {
        source.stream = OpenInput(source.path, standardInput);
    } catch (const FileError& error) {
        Refuse(source.path, 0, 0, std::string("无法读取（") + error.what() + "）");
    }
    source.reader = std::make_unique<CsvReader>(source.stream.get());
    struct stat st {};
    if (source.gb18030 && fstat(fileno(source.stream.get()), &st) == 0 && Unchanged(source, st))
        source.reader->AssumeEncoding(*source.gb18030);
    source.header = ReadHeader(*source.reader, source.path);
}

// Closes a regular file's table after its header; the rows are read when their turn comes.
void CloseUntilRows(Source& source)
{
    struct stat st {};
    if (fstat(fileno(source.stream.get()), &st) != 0 || !S_ISREG(st.st_mode) || IsStandardStream(source.path))
        return;
    source.reopened = FileIdentity{st.st_dev, st.st_ino};
    source.size = st.st_size;
    source.modified = Modified(st);
    if (source.reader->EncodingFromWholeFile())
        source.gb18030 = source.reader->IsGb18030();
    source.reader.reset();
    source.stream.reset();
}

// Opens a table again for its rows: the same file with the same header, else it was changed
// while the batch ran.
void OpenForRows(Source& source, std::FILE* standardInput)
{
    if (!source.reopened)
        return;
    const std::vector<std::string> keys = source.header.keys;
    OpenTable(source, standardInput);
    struct stat st {};
    if (fstat(fileno(source.stream.get()), &st) != 0 || !(FileIdentity{st.st_dev, st.st_ino} == *source.reopened)
        || source.header.keys != keys)
        Refuse(source.path, 0, 0, "文件在计算期间被替换或改动；请等计算结束后再修改输入文件，然后重新运行");
}

// No output may be one of the inputs (it would be replaced before or while it is read), nor
// the other output, whatever the spelling of the names: existing files are compared by device
// and inode, names of files still to be made by where they lead. A device (a terminal,
// /dev/null) holds nothing to lose.
void RefuseOutputAmongInputs(const BatchOptions& options, std::FILE* out)
{
    int standardInputs = 0;
    for (const std::string& path : options.inputs)
        standardInputs += IsStandardStream(path) ? 1 : 0;
    if (standardInputs > 1)
        throw UsageError{"标准输入（-）只能作为一个输入"};
    const bool toStandardOutput = options.output.empty() || IsStandardStream(options.output);
    const std::string sheets = options.rowSink != nullptr ? options.rowSink->OutputPath() : std::string();
    std::vector<FileKey> inputs;
    for (const std::string& path : options.inputs)
        inputs.push_back(InputKey(path, fileno(options.standardInput)));
    auto inputOf = [&](const FileKey& output) -> const std::string* {
        for (std::size_t i = 0; i < inputs.size(); ++i)
            if (!output.device && output.SameFile(inputs[i]))
                return &options.inputs[i];
        return nullptr;
    };
    const FileKey output = OutputKey(options.output, fileno(out));
    // Standard output is compared as well: "> plant.csv" has emptied the input already, but
    // the message says why the table is missing.
    if (const std::string* input = inputOf(output))
        throw UsageError{"输出文件“" + (toStandardOutput ? std::string("<标准输出>") : Printable(options.output))
                         + "”就是输入文件“" + Shown(*input) + "”，结果会覆盖输入；请另选输出文件名"};
    if (sheets.empty())
        return;
    const std::string sheetsName = IsStandardStream(sheets) ? "<标准输出>" : Printable(sheets);
    const FileKey pdf = OutputKey(sheets, STDOUT_FILENO);  // the sheets' "-" is the program's own
    if (const std::string* input = inputOf(pdf))
        throw UsageError{"PDF 文件“" + sheetsName + "”就是输入文件“" + Shown(*input)
                         + "”，计算书会覆盖输入；请另选 PDF 文件名"};
    if (!pdf.device && pdf.SameFile(output))
        throw UsageError{"PDF 文件“" + sheetsName + "”与结果表格“"
                         + (toStandardOutput ? std::string("<标准输出>") : Printable(options.output))
                         + "”是同一个文件，一个会覆盖另一个；请另选文件名"};
}

class BatchRun {
public:
    BatchRun(const BatchOptions& options, std::FILE* out, std::FILE* err)
        : options_(options), out_(out), err_(err), progress_(options.progress, err, RowsLine, 0xFF)
    {
    }

    void Run()
    {
        RefuseOutputAmongInputs(options_, out_);
        // First every input's columns (and every case file whole), so that the header can be
        // written and a bad input is refused before any row is computed.
        std::vector<std::string> keys;
        auto addKey = [&keys](const std::string& key) {
            for (const std::string& k : keys)
                if (k == key)
                    return;
            keys.push_back(key);
        };
        std::vector<Source> sources;
        for (const std::string& path : options_.inputs) {
            Source& source = sources.emplace_back();
            source.path = path;
            if (IsCaseFile(path)) {
                try {
                    source.caseFile = CaseFromText(ReadFileBytes(path, static_cast<std::size_t>(kMaxCaseFileBytes) + 1));
                } catch (const FileError& error) {
                    Refuse(path, 0, 0, std::string("无法读取（") + error.what() + "）");
                } catch (const CaseProblem& problem) {
                    Refuse(path, 0, 0, problem.what());
                }
                if (const auto problem = ValveNumberProblem(source.caseFile->valve))
                    Refuse(path, 0, 0, ValveKeyProblem(*problem));
                for (const std::string& key : CaseFileKeys(*source.caseFile))
                    addKey(key);
            } else {
                OpenTable(source, options_.standardInput);
                if (source.reader->IsGb18030())
                    std::fprintf(err_, "safety-valve-calc: %s: 不是 UTF-8 编码，按 GB18030（GBK）编码读取\n",
                                 Shown(path).c_str());
                CloseUntilRows(source);
                for (std::size_t i = 0; i < source.header.keys.size(); ++i)
                    if (source.header.columns[i].kind != Column::Kind::Result)
                        addKey(source.header.keys[i]);
            }
        }
        // The tag first, so that each result row starts with the vessel or valve it belongs to.
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == "tag" && i > 0) {
                keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
                keys.insert(keys.begin(), "tag");
            }
        outputKeys_ = keys;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == kFields[kLatentHeatField].key)
                qColumn_ = static_cast<int>(i);
        // Where each output column's value stands among the cells of a case (CellsOfCase gives
        // them in the order of KeysOfCells); −1 for none.
        const std::vector<std::string> allKeys = KeysOfCells();
        for (const std::string& key : keys) {
            int at = -1;
            for (std::size_t i = 0; i < allKeys.size(); ++i)
                if (allKeys[i] == key)
                    at = static_cast<int>(i);
            keyOfColumn_.push_back(at);
        }

        BatchOutput output(options_.output, out_);
        if (options_.rowSink != nullptr)
            options_.rowSink->Begin();
        std::vector<std::string_view> header(keys.begin(), keys.end());
        for (const char* column : kResultColumns)
            header.emplace_back(column);
        AppendCsvRecord(output.Buffer(), header, true);

        RowWriter writer(output, progress_, err_, keyOfColumn_, qColumn_, options_.rowSink);
        WriteRows(sources, writer);
        // The calculation's line is done before the sheets tell their own progress.
        progress_.Done();
        if (options_.rowSink != nullptr)
            options_.rowSink->Finish();
        output.Commit();
    }

    void EndProgressLine() { progress_.EndLine(); }

private:
    void WriteRows(std::vector<Source>& sources, RowWriter& writer)
    {
        for (Source& source : sources) {
            if (source.caseFile) {
                RowWork& row = writer.Next();
                row.cells = CellsOfCase(*source.caseFile);
                row.messages.clear();
                WriteRow(writer, row, CellOfColumn(KeysOfCells()), *source.caseFile,
                         ValveChoiceOf(source.caseFile->valve));
                continue;
            }
            OpenForRows(source, options_.standardInput);
            const std::vector<int> cellOfColumn = CellOfColumn(source.header.keys);
            try {
                for (;;) {
                    RowWork& row = writer.Next();
                    std::vector<std::string>& cells = row.cells;
                    if (!source.reader->Next(cells))
                        break;
                    if (cells == source.header.texts)
                        Refuse(source.path, source.reader->Line(), 0,
                               "这一行重复了表头（几个表格首尾相接了？）；请删去这一行，或把各表格作为单独的输入文件给出");
                    bool qFromIf97 = false;
                    calc::ValveChoice valve;
                    const Case c = CaseOfRecord(source.header, cells, source.path, source.reader->Line(), qFromIf97, valve);
                    row.messages.clear();
                    HintAtCommas(source, cells, row.messages);
                    WriteRow(writer, row, cellOfColumn, c, valve, qFromIf97);
                }
            } catch (const TableProblem& problem) {
                Refuse(source.path, problem.line(), problem.column(), problem.what());
            }
            source.reader.reset();
            source.stream.reset();
        }
    }

    // A comma in a number ("1,4", "1,400") where the regional settings read a point: the row's
    // error column will say the text is no number; this says where and what to write instead.
    void HintAtCommas(const Source& source, const std::vector<std::string>& cells, std::string& hints)
    {
        constexpr int kMaxHints = 20;
        if (rt::DecimalSeparator() == ',' || hints_ > kMaxHints)
            return;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (source.header.columns[i].kind != Column::Kind::Field)
                continue;
            const std::string& cell = cells[i];
            const std::size_t comma = cell.find(',');
            if (comma == std::string::npos
                || cell.find_first_not_of("0123456789,.+- ") != std::string::npos || comma == 0
                || std::isdigit(static_cast<unsigned char>(cell[comma - 1])) == 0)
                continue;
            if (++hints_ > kMaxHints) {
                hints += "safety-valve-calc: （其余的同类提示从略）\n";
                return;
            }
            hints += "safety-valve-calc: " + Shown(source.path) + ":" + std::to_string(source.reader->Line()) + ":"
                     + std::to_string(i + 1) + ": 提示：“" + Printable(cell)
                     + "”中的逗号既不是小数点也不能作千位分隔，这个值不会被当作数；请写成不带逗号的数，小数点用“.”（例如 1400 或 1.4）\n";
        }
    }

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

    // The row calculated, with what its output row shows beside the results (the start values of
    // the columns it does not give, the q q_from_if97 filled in, and the notes on both), handed to
    // the writer.
    void WriteRow(RowWriter& writer, RowWork& row, const std::vector<int>& cellOfColumn, const Case& given,
                  const calc::ValveChoice& valve, bool qFromIf97 = false)
    {
        std::optional<Case> withQ;  // the case with q filled in, when q_from_if97 asks for it
        row.filled.clear();         // what q_from_if97 did, for the check column
        if (qFromIf97)
            row.filled = FillLatentHeat(withQ.emplace(given));
        const Case& c = withQ ? *withQ : given;
        row.cellOf = &cellOfColumn;
        row.qFilled = qFromIf97;
        if (qFromIf97)
            row.q = c.Field(kLatentHeatField);
        bool startValues = false;
        for (const int cell : cellOfColumn)
            startValues = startValues || cell < 0 || static_cast<std::size_t>(cell) >= row.cells.size();
        if (startValues)
            row.used = CellsOfCase(c);
        // The sheet's parts (derivation, basis, notes) only for a sink that prints sheets.
        row.result = calculator_.Calculate(c, options_.rowSink != nullptr ? ReportParts::WithSheet : ReportParts::Assessment,
                                           &valve);
        row.ignored = WaterIgnored(c);
        row.sinkCase = &c;
        writer.Submit();
    }

    // q_from_if97: q of a steam case, or of a liquid case marked as water, becomes IAPWS-IF97's h_fg
    // at the relieving pressure (Ps or Pd), as the window's look-up fills it; returns what was done.
    std::string FillLatentHeat(Case& c)
    {
        const int medium = c.Selection(kSelectionCount - 1);
        if (medium != calc::selection::kSteam && !(medium == calc::selection::kLiquid && c.water))
            return std::string(kQFromIf97Column) + " = 1 只用于水蒸气或标为水（water = 1）的液体，q 按表中的值计算。";
        const std::optional<double> p = calculator_.LatentHeatPressure(c);
        if (!p)
            return std::string(kQFromIf97Column) + " = 1：泄放压力无法计算，q 按表中的值计算。";
        std::string text;
        const std::optional<std::string> q = calc::FilledLatentHeat(*p, medium == calc::selection::kSteam, text);
        if (q)
            c.fields[kLatentHeatField] = *q;
        c.latentHeatNote = q ? text : std::string();  // the row's sheet records it beside q
        return text;
    }

    // water = 1 on a gas row changes nothing: said in one clause, so that it is not taken as used.
    static std::string WaterIgnored(const Case& c)
    {
        if (!c.water || c.Selection(kSelectionCount - 1) != calc::selection::kGas)
            return {};
        return std::string(kWaterKey) + " = 1 只用于液体，本行介质为气体，未予采用。";
    }

    const BatchOptions& options_;
    std::FILE* out_;
    std::FILE* err_;
    Progress progress_;
    HeadlessCalculator calculator_;
    std::vector<std::string> outputKeys_;
    std::vector<int> keyOfColumn_;  // each output column's position in KeysOfCells()
    int qColumn_ = -1;              // the output column of q, −1 when none
    int hints_ = 0;
};

void PrintError(std::FILE* err, const std::string& message)
{
    const std::string line = "safety-valve-calc: " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), err);
    std::fflush(err);
}

}  // namespace

int RunBatch(const BatchOptions& options, std::FILE* out, std::FILE* err)
{
    // The regional settings cannot change during the run: their decimal separator is asked once,
    // not at each of the dozens of numbers a row reads and writes.
    const rt::DecimalSeparatorHeld separator;
    BatchRun run(options, out, err);
    try {
        run.Run();
        return kBatchDone;
    } catch (const UsageError& error) {
        PrintError(err, error.message);
        return kBatchUsageError;
    } catch (const InputError& error) {
        run.EndProgressLine();
        PrintError(err, error.message);
        return kBatchInputError;
    } catch (const TableProblem& problem) {
        run.EndProgressLine();
        PrintError(err, problem.what());
        return kBatchInputError;
    } catch (const BatchOutputFailure& failure) {  // the result table's or the row sink's file
        run.EndProgressLine();
        PrintError(err, failure.what());
        return kBatchOutputError;
    } catch (const std::runtime_error& problem) {  // from the row sink
        run.EndProgressLine();
        PrintError(err, problem.what());
        return kBatchInputError;
    }
}

std::string BatchTemplate(bool chineseHeader)
{
    std::string out;
    std::vector<std::string_view> header = {"tag", "project", "note", "insulation", "vessel", "wall_factor", "opening",
                                            "medium", "t", "lambda", "delta", "q", "Do", "L", "h", "Po", "Pw", "K",
                                            "M", "Z", "T", "k", "phi", "hv", "rho", kDetailKeys[0], kDetailKeys[1],
                                            kDetailKeys[2], kDrainageCreditKey, kWaterKey, kQFromIf97Column};
    for (const ValveColumn& v : kValveColumns)
        header.emplace_back(v.column);
    if (chineseHeader)
        for (std::string_view& key : header)
            key = CaptionOfKey(key);
    AppendCsvRecord(out, header, true);
    // T is the vapour's temperature at the inlet: the liquid's temperature t when it boils off.
    // The valve: a conventional spring valve of API 526's D orifice (1D2: DN25 inlet, DN50
    // outlet), the suggested letter of this case; its own area and K_r and Kb left to the maker.
    AppendCsvRecord(out, {"V-101", "示例项目", "保温卧式容器，气体，全启式", "保温设备", "半球封头卧式压力容器", "",
                          "全启式安全阀", "介质为气体", "100", "0.046", "0.04", "400", "2", "10", "", "", "1.0",
                          "0.65", "29", "1", "100", "1.4", "", "", "", "JS-V101-01", "A", "1.6", "0", "0", "0",
                          "A42Y-16C", "DN25", "DN50", "PN16", "常规式", "D", "", "", ""});
    return out;
}

}  // namespace cases
