// The plant-wide PDF: rows spooled as they come, then the cover and the sheets painted from them.
#include "sheet/PlantSheets.h"

#include <QByteArray>
#include <QIODevice>
#include <QPdfWriter>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "calc/CrossCheckText.h"
#include "cases/Case.h"
#include "cases/FileAccess.h"
#include "cases/HeaderAliases.h"
#include "cases/Progress.h"
#include "cases/SystemText.h"
#include "sheet/SheetPages.h"

namespace sheet {

namespace {

// A row's spooled record (see Spool) holds its cover row: tag, medium, W, A, d, the four valve
// columns, the message, the status (the batch's `status` key) and whether it has a sheet; a
// sheet's record, in the second spool, holds the sheet (SheetBytes, compressed).
constexpr std::size_t kCoverCells = 12;
constexpr std::size_t kFrontCells = 4;

// The cover names up to this many projects of the set, then "等".
constexpr std::size_t kMaxProjects = 3;

// The cover shows a row's message whole, wrapped in its cell; only a message longer than this
// (an error box echoing a field of thousands of characters) keeps its beginning and its end,
// which says what is wrong, joined by " … ".
constexpr std::size_t kMaxMessageBytes = 1024;
constexpr std::size_t kMessageTailBytes = 256;

// The start of the UTF-8 character that holds byte i.
std::size_t CharacterStart(std::string_view text, std::size_t i)
{
    while (i > 0 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        --i;
    return i;
}

std::string Shortened(std::string_view text)
{
    if (text.size() <= kMaxMessageBytes)
        return std::string(text);
    const std::size_t headEnd = CharacterStart(text, kMaxMessageBytes - kMessageTailBytes);
    const std::size_t tailStart = CharacterStart(text, text.size() - kMessageTailBytes);
    return std::string(text.substr(0, headEnd)) + " … " + std::string(text.substr(tailStart));
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

bool WriteCells(std::FILE* spool, const std::vector<std::string_view>& cells)
{
    for (const std::string_view cell : cells) {
        const std::uint64_t size = cell.size();
        if (std::fwrite(&size, sizeof size, 1, spool) != 1 || std::fwrite(cell.data(), 1, cell.size(), spool) != cell.size())
            return false;
    }
    return true;
}

// The PDF writer's device: the batch's output file, its first failure kept for the message.
class OutputDevice : public QIODevice {
public:
    explicit OutputDevice(cases::OutputFile& file) : file_(file) { open(QIODevice::WriteOnly); }
    const std::string& Problem() const { return problem_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* /*data*/, qint64 /*size*/) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (!problem_.empty())
            return -1;
        try {
            file_.Write(data, static_cast<std::size_t>(size));
        } catch (const cases::FileError& error) {
            problem_ = error.what();
            return -1;
        }
        return size;
    }

private:
    cases::OutputFile& file_;
    std::string problem_;
};

// The status of the batch's `status` key.
calc::CaseStatus StatusOfKey(const std::string& key)
{
    for (int i = 0; i < calc::kCaseStatusCount; ++i)
        if (key == calc::CaseStatusKey(static_cast<calc::CaseStatus>(i)))
            return static_cast<calc::CaseStatus>(i);
    throw std::runtime_error("spooled record with an unknown status");
}

// The cover's valve columns of a completed row: the sheet's front, each in a few words.
std::array<std::string, kFrontCells> FrontCells(const cases::Case& c, const cases::CaseReport& result)
{
    if (!result.completed)
        return {};
    const FrontTexts f = FrontOf(result.selection, result.crossCheck, c.valve, !result.invalid.empty());
    const QString required = f.required.isEmpty() ? QString() : f.required + QChar(QChar::LineSeparator) + f.governing;
    const QString valve = f.valve + (f.valveVerdict.isEmpty() ? QString() : QStringLiteral("：") + f.valveVerdict);
    return {f.pset.toStdString(), required.toStdString(), f.suggested.toStdString(),
            cases::Printable(valve.toStdString(), kMaxMessageBytes)};
}

// The PDF phase's progress lines: "已排版 12/40 份计算书，每秒 8.5 份".
cases::Progress::LineText SheetsLine(const char* done, long total)
{
    return [done, total](long count, double perSecond) {
        char line[160];
        std::snprintf(line, sizeof line, "%s %ld/%ld 份计算书，每秒 %.1f 份", done, count, total, perSecond);
        return std::string(line);
    };
}

// The cover's row of a case as the batch calculated it.
CoverRow CoverRowOf(const cases::Case& c, const cases::CaseReport& result)
{
    CoverRow row;
    const int medium = c.Selection(cases::kSelectionCount - 1);
    // The cover's one-line cells show what would hide or reorder them (U+202E) as escapes.
    row.tag = Q(cases::Printable(c.tag, kMaxMessageBytes));
    // The medium in a word: "气体", "水蒸气", "液体".
    row.medium = medium >= 0 ? QString::fromUtf8(cases::kSelections[cases::kSelectionCount - 1].items[medium])
                                   .remove(QStringLiteral("介质为"))
                             : QStringLiteral("未选择");
    row.message = Q(cases::Printable(Shortened(CoverMessage(result)), kMaxMessageBytes));
    row.hasSheet = result.error.empty();
    // A row that stopped shows its error only: what it wrote before stopping is no result.
    if (row.hasSheet) {
        row.w = Q(result.results[0]);
        row.a = Q(result.results[2]);
        row.d = Q(result.results[3]);
    }
    const std::array<std::string, kFrontCells> front = FrontCells(c, result);
    row.pset = Q(front[0]);
    row.required = Q(front[1]);
    row.suggested = Q(front[2]);
    row.valve = Q(front[3]);
    row.status = result.verdict.status;
    return row;
}

std::vector<std::string> CellsOf(const CoverRow& row)
{
    std::vector<std::string> cells;
    for (const QString* text : {&row.tag, &row.medium, &row.w, &row.a, &row.d, &row.pset, &row.required, &row.suggested,
                                &row.valve, &row.message})
        cells.push_back(text->toStdString());
    cells.emplace_back(calc::CaseStatusKey(row.status));
    cells.emplace_back(row.hasSheet ? "1" : "0");
    return cells;
}

CoverRow CoverRowOfCells(const std::vector<std::string>& cells)
{
    if (cells.size() != kCoverCells)
        throw std::runtime_error("spooled record of the wrong size");
    CoverRow row;
    std::size_t i = 0;
    for (QString* text : {&row.tag, &row.medium, &row.w, &row.a, &row.d, &row.pset, &row.required, &row.suggested,
                          &row.valve, &row.message})
        *text = Q(cells[i++]);
    row.status = StatusOfKey(cells[i++]);
    row.hasSheet = cells[i] == "1";
    return row;
}

// A sheet as spooled: its bytes compressed (a sheet's texts are UTF-16 and repeat themselves;
// zlib's fastest level takes a few dozen kilobytes a sheet down to a few).
QByteArray SpooledBytes(const Sheet& sheet) { return qCompress(SheetBytes(sheet), 1); }

Sheet SpooledSheet(const std::string& cell)
{
    return SheetFromBytes(qUncompress(reinterpret_cast<const uchar*>(cell.data()), static_cast<qsizetype>(cell.size())));
}

}  // namespace

// Records kept in memory up to kSpoolMemoryBytes, the rest in a temporary file: a small set
// never touches the disk (nor the file size limit), a large one keeps memory flat. Each record
// is its cells, each as its length (8 bytes, this machine's order: the records are read back by
// the same process) and its bytes.
class Spool {
public:
    static constexpr std::size_t kSpoolMemoryBytes = std::size_t{2} << 20;

    // False when the temporary file cannot be made.
    bool Open()
    {
        file_ = std::tmpfile();
        return file_ != nullptr;
    }
    ~Spool()
    {
        if (file_ != nullptr)
            std::fclose(file_);
    }

    bool Write(const std::vector<std::string_view>& cells)
    {
        std::size_t size = 0;
        for (const std::string_view cell : cells)
            size += sizeof(std::uint64_t) + cell.size();
        if (!spilt_ && memory_.size() + size <= kSpoolMemoryBytes) {
            for (const std::string_view cell : cells) {
                const std::uint64_t length = cell.size();
                memory_.append(reinterpret_cast<const char*>(&length), sizeof length).append(cell);
            }
            return true;
        }
        spilt_ = true;
        return WriteCells(file_, cells);
    }
    bool Flush() { return std::fflush(file_) == 0; }
    void Rewind()
    {
        readAt_ = 0;
        std::rewind(file_);
    }
    // The next record of `count` cells; false after the last.
    bool Read(std::vector<std::string>& cells, std::size_t count)
    {
        cells.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            std::uint64_t size = 0;
            if (!Take(&size, sizeof size)) {
                if (i == 0 && AtEnd())
                    return false;
                throw std::runtime_error("spooled record cut short");
            }
            cells[i].resize(size);
            if (!Take(cells[i].data(), size))
                throw std::runtime_error("spooled record cut short");
        }
        return true;
    }

private:
    bool AtEnd() const { return readAt_ >= memory_.size() && (!spilt_ || std::feof(file_)); }
    // `size` bytes from memory, then from the file; records never straddle the two.
    bool Take(void* into, std::size_t size)
    {
        if (readAt_ < memory_.size()) {
            if (memory_.size() - readAt_ < size)
                return false;
            std::memcpy(into, memory_.data() + readAt_, size);
            readAt_ += size;
            return true;
        }
        return spilt_ && std::fread(into, 1, size, file_) == size;
    }

    std::string memory_;
    std::size_t readAt_ = 0;
    bool spilt_ = false;
    std::FILE* file_ = nullptr;
};

std::string CoverMessage(const cases::CaseReport& result)
{
    // The error box's own text, after the field it is about when a text was no number.
    if (!result.error.empty() && result.failedEdit >= 0) {
        const std::string edit = "Edit" + std::to_string(result.failedEdit + 1);
        for (const cases::FieldKey& f : cases::kFields)
            if (edit == f.edit)
                return "“" + std::string(cases::CaptionOfKey(f.key)) + "”不是数：" + result.error;
    }
    if (!result.error.empty())
        return result.error;
    // What decided the status, unless the case passes or is valid: the banner first when invalid.
    std::string text;
    const calc::CaseStatus status = result.verdict.status;
    if (status != calc::CaseStatus::Pass && status != calc::CaseStatus::Valid) {
        text = result.verdict.Reason();
        if (status == calc::CaseStatus::Invalid)
            text = std::string(kInvalidBanner) + (text.empty() ? "" : "：") + text;
    }
    if (!result.mathErrors.empty())
        text += (text.empty() ? "" : "；") + result.MathErrorsText();
    return text;
}

PlantSheets::PlantSheets(std::string path, bool progress, std::FILE* err)
    : path_(std::move(path)), progress_(progress), err_(err)
{
}

PlantSheets::~PlantSheets() = default;

// Every failure here is one of writing: the PDF, or the spool in the temporary folder.
void PlantSheets::Fail(const std::string& problem) const
{
    throw cases::BatchOutputFailure((cases::IsStandardStream(path_) ? std::string("<标准输出>") : cases::Printable(path_))
                                    + ": " + problem);
}

void PlantSheets::Begin()
{
    try {
        file_ = std::make_unique<cases::OutputFile>(path_, stdout);
    } catch (const cases::FileError& error) {
        Fail(std::string("无法写入（") + error.what() + "）");
    }
    covers_ = std::make_unique<Spool>();
    sheetSpool_ = std::make_unique<Spool>();
    if (!covers_->Open() || !sheetSpool_->Open())
        Fail("无法建立临时文件（" + cases::SystemReason(errno) + "）");
    when_ = QDateTime::currentDateTime();
}

void PlantSheets::Row(const cases::Case& c, const cases::CaseReport& result)
{
    const CoverRow cover = CoverRowOf(c, result);
    std::vector<std::string> cells = CellsOf(cover);
    if (!covers_->Write({cells.begin(), cells.end()}))
        Fail("无法写入临时文件（" + cases::SystemReason(errno) + "）");
    // The row's sheet, built once from what the batch worked out for it.
    if (cover.hasSheet) {
        const QByteArray sheet = SpooledBytes(SheetOfResult(c, result, when_));
        if (!sheetSpool_->Write({std::string_view(sheet.constData(), static_cast<std::size_t>(sheet.size()))}))
            Fail("无法写入临时文件（" + cases::SystemReason(errno) + "）");
    }
    ++rows_;
    sheets_ += cover.hasSheet ? 1 : 0;
    ++statuses_[static_cast<std::size_t>(cover.status)];
    const std::string project = cases::Printable(QString::fromStdString(c.project).simplified().toStdString(), 200);
    if (!project.empty() && std::find(projects_.begin(), projects_.end(), project) == projects_.end()) {
        if (projects_.size() < kMaxProjects)
            projects_.push_back(project);
        else
            moreProjects_ = true;
    }
}

QString PlantSheets::ProjectsText() const
{
    if (projects_.empty())
        return QStringLiteral("（未填写）");
    QStringList names;
    for (const std::string& project : projects_)
        names << Q(project);
    return names.join(QStringLiteral("、")) + (moreProjects_ ? QStringLiteral(" 等") : QString());
}

// Lays out every spooled sheet once, in order: its pages make the cover's page index, its breaks
// let it be painted with one layout pass.
std::vector<PageBreaks> PlantSheets::LayOutSheets(PagePainter& painter) const
{
    std::vector<PageBreaks> laidOut;
    laidOut.reserve(static_cast<std::size_t>(sheets_));
    cases::Progress progress(progress_, err_, SheetsLine("已排版", sheets_), 0);
    std::vector<std::string> cells;
    sheetSpool_->Rewind();
    while (sheetSpool_->Read(cells, 1)) {
        laidOut.push_back(painter.SheetBreaks(SpooledSheet(cells[0])));
        progress.Step();
    }
    progress.Done();
    return laidOut;
}

// Each row's cover line in order, its sheet's first page counted after `coverPages` of cover.
void PlantSheets::ForEachCoverRow(int coverPages, const std::vector<PageBreaks>& laidOut,
                                  const std::function<void(const CoverRow&)>& use) const
{
    std::vector<std::string> cells;
    covers_->Rewind();
    long page = coverPages + 1;
    std::size_t sheet = 0;
    while (covers_->Read(cells, kCoverCells)) {
        CoverRow row = CoverRowOfCells(cells);
        if (row.hasSheet) {
            if (sheet >= laidOut.size())
                throw std::runtime_error("spooled sheet missing");
            row.page = QString::number(page);
            page += laidOut[sheet++].pages;
        }
        use(row);
    }
}

void PlantSheets::Finish()
{
    for (Spool* spool : {covers_.get(), sheetSpool_.get()})
        if (!spool->Flush())
            Fail("无法写入临时文件（" + cases::SystemReason(errno) + "）");
    OutputDevice device(*file_);
    {
        QPdfWriter writer(&device);
        writer.setTitle(QStringLiteral("安全阀计算书汇总"));
        writer.setCreator(ProgramLine());
        UseSheetPageLayout(writer);
        PagePainter painter(writer);
        if (!painter.IsActive())
            Fail("无法生成 PDF");
        const std::vector<PageBreaks> laidOut = LayOutSheets(painter);
        const CoverSummary summary{when_, ProjectsText(), rows_, sheets_, statuses_};
        // The index's page numbers could change the cover's length; count until they do not.
        int coverPages = 1;
        for (int attempt = 0; attempt < 4; ++attempt) {
            painter.BeginCoverCount(summary);
            ForEachCoverRow(coverPages, laidOut, [&painter](const CoverRow& row) { painter.CountCoverRow(row); });
            const int counted = painter.EndCoverCount();
            if (counted == coverPages)
                break;
            coverPages = counted;
        }
        long total = coverPages;
        for (const PageBreaks& sheet : laidOut)
            total += sheet.pages;
        painter.NumberTheFile(total);
        painter.BeginCover();
        ForEachCoverRow(coverPages, laidOut, [&painter](const CoverRow& row) { painter.AddCoverRow(row); });
        painter.EndCover();
        PaintSheets(painter, laidOut);
    }
    if (!device.Problem().empty())
        Fail("无法写入（" + device.Problem() + "）");
    try {
        file_->Commit();
    } catch (const cases::FileError& error) {
        Fail(std::string("无法写入（") + error.what() + "）");
    }
}

// Paints the spooled sheets in order, each laid out once more with the breaks found for it.
void PlantSheets::PaintSheets(PagePainter& painter, const std::vector<PageBreaks>& laidOut) const
{
    cases::Progress progress(progress_, err_, SheetsLine("已写入", sheets_), 0);
    std::vector<std::string> cells;
    sheetSpool_->Rewind();
    for (const PageBreaks& breaks : laidOut) {
        if (!sheetSpool_->Read(cells, 1))
            throw std::runtime_error("spooled sheet missing");
        painter.PaintSheet(SpooledSheet(cells[0]), breaks);
        progress.Step();
    }
    progress.Done();
}

}  // namespace sheet
