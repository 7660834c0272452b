// The plant-wide PDF: rows spooled as they come, then the cover and the sheets painted from them.
#include "sheet/PlantSheets.h"

#include <QIODevice>
#include <QPdfWriter>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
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

// A spooled record is its cells, each as its length (8 bytes, this machine's order: the file is
// read back by the same process) and its bytes: what the batch parsed, kept as it was.
// Its cells: project, tag, note, the five selection indices, the seventeen field texts,
// the four result texts, the cover message, whether the row has a sheet, the drainage option,
// whether the liquid is water, the chosen valve's texts, the cover's valve columns (Pset, the
// required A·K, the suggestion, the chosen valve with its verdict), the case's status (the
// batch's `status` key), what filled q, then the document number, the revision and the design
// pressure.
constexpr std::size_t kFirstSelection = 3;
constexpr std::size_t kFirstField = kFirstSelection + cases::kSelectionCount;
constexpr std::size_t kFirstResult = kFirstField + cases::kFieldCount;
constexpr std::size_t kMessage = kFirstResult + 4;
constexpr std::size_t kHasSheet = kMessage + 1;
constexpr std::size_t kDrainageCredit = kHasSheet + 1;
constexpr std::size_t kWater = kDrainageCredit + 1;
constexpr std::size_t kFirstValve = kWater + 1;
constexpr std::size_t kFirstFront = kFirstValve + cases::kValveKeys.size();
constexpr std::size_t kFrontCells = 4;
constexpr std::size_t kStatus = kFirstFront + kFrontCells;
constexpr std::size_t kLatentHeatNote = kStatus + 1;
constexpr std::size_t kFirstDetail = kLatentHeatNote + 1;
constexpr std::size_t kRecordCells = kFirstDetail + cases::kDetailKeys.size();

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

bool WriteSpoolRecord(std::FILE* spool, const std::vector<std::string_view>& cells)
{
    for (const std::string_view cell : cells) {
        const std::uint64_t size = cell.size();
        if (std::fwrite(&size, sizeof size, 1, spool) != 1 || std::fwrite(cell.data(), 1, cell.size(), spool) != cell.size())
            return false;
    }
    return true;
}

// The next record; false at the end of the spool.
bool ReadSpoolRecord(std::FILE* spool, std::vector<std::string>& cells)
{
    cells.resize(kRecordCells);
    for (std::size_t i = 0; i < kRecordCells; ++i) {
        std::uint64_t size = 0;
        if (std::fread(&size, sizeof size, 1, spool) != 1) {
            if (i == 0 && std::feof(spool))
                return false;
            throw std::runtime_error("spooled record cut short");
        }
        cells[i].resize(size);
        if (std::fread(cells[i].data(), 1, size, spool) != size)
            throw std::runtime_error("spooled record cut short");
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

struct SpooledRow {
    cases::Case c;
    std::array<std::string, 4> results;
    CoverRow cover;
};

// What laying out a row's sheet tells the cover: its pages (0 without a sheet) and its status,
// the sheet's own (the status line under its title).
struct LaidOut {
    int pages = 0;
    calc::CaseStatus status = calc::CaseStatus::Invalid;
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
std::array<std::string, kFrontCells> FrontCells(const cases::Case& c, const cases::CaseResult& result)
{
    if (!result.crossChecked)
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

SpooledRow FromRecord(const std::vector<std::string>& cells)
{
    if (cells.size() != kRecordCells)
        throw std::runtime_error("spooled record of the wrong size");
    SpooledRow row;
    row.c.project = cells[0];
    row.c.tag = cells[1];
    row.c.note = cells[2];
    for (int i = 0; i < cases::kSelectionCount; ++i)
        row.c.selections[i] = std::stoi(cells[kFirstSelection + i]);
    for (int i = 0; i < cases::kFieldCount; ++i)
        row.c.fields[i] = cells[kFirstField + i];
    for (std::size_t i = 0; i < row.results.size(); ++i)
        row.results[i] = cells[kFirstResult + i];
    const int medium = row.c.Selection(cases::kSelectionCount - 1);
    // The cover's one-line cells show what would hide or reorder them (U+202E) as escapes.
    row.cover.tag = Q(cases::Printable(row.c.tag, kMaxMessageBytes));
    // The medium in a word: "气体", "水蒸气", "液体".
    row.cover.medium = medium >= 0 ? QString::fromUtf8(cases::kSelections[cases::kSelectionCount - 1].items[medium])
                                         .remove(QStringLiteral("介质为"))
                                   : QStringLiteral("未选择");
    row.cover.message = Q(cases::Printable(cells[kMessage], kMaxMessageBytes));
    row.cover.hasSheet = cells[kHasSheet] == "1";
    // A row that stopped shows its error only: what it wrote before stopping is no result.
    if (row.cover.hasSheet) {
        row.cover.w = Q(row.results[0]);
        row.cover.a = Q(row.results[2]);
        row.cover.d = Q(row.results[3]);
    }
    row.c.drainageCredit = cells[kDrainageCredit] == "1";
    row.c.water = cells[kWater] == "1";
    for (std::size_t i = 0; i < cases::kValveKeys.size(); ++i)
        cases::ValveText(row.c.valve, static_cast<int>(i)) = cells[kFirstValve + i];
    row.cover.pset = Q(cells[kFirstFront]);
    row.cover.required = Q(cells[kFirstFront + 1]);
    row.cover.suggested = Q(cells[kFirstFront + 2]);
    row.cover.valve = Q(cells[kFirstFront + 3]);
    row.cover.status = StatusOfKey(cells[kStatus]);
    row.c.latentHeatNote = cells[kLatentHeatNote];
    for (std::size_t i = 0; i < cases::kDetailKeys.size(); ++i)
        cases::DetailText(row.c, static_cast<int>(i)) = cells[kFirstDetail + i];
    return row;
}

}  // namespace

std::string CoverMessage(const cases::CaseResult& result)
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
        text += (text.empty() ? "" : "；") + result.mathErrors;
    return text;
}

PlantSheets::PlantSheets(std::string path, bool progress, std::FILE* err)
    : path_(std::move(path)), progress_(progress), err_(err)
{
}

PlantSheets::~PlantSheets()
{
    if (spool_ != nullptr)
        std::fclose(spool_);
}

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
    spool_ = std::tmpfile();
    if (spool_ == nullptr)
        Fail("无法建立临时文件（" + cases::SystemReason(errno) + "）");
    when_ = QDateTime::currentDateTime();
}

void PlantSheets::Row(const cases::Case& c, const cases::CaseResult& result)
{
    const cases::Case r = c.Resolved();
    std::vector<std::string> selections;
    for (int i = 0; i < cases::kSelectionCount; ++i)
        selections.push_back(std::to_string(r.Selection(i)));
    std::vector<std::string_view> cells{r.project, r.tag, r.note};
    cells.insert(cells.end(), selections.begin(), selections.end());
    for (int i = 0; i < cases::kFieldCount; ++i)
        cells.emplace_back(r.Field(i));
    for (const std::string& text : result.results)
        cells.emplace_back(text);
    const std::string message = Shortened(CoverMessage(result));
    cells.push_back(message);
    const bool hasSheet = result.error.empty();
    cells.emplace_back(hasSheet ? "1" : "0");
    cells.emplace_back(c.drainageCredit ? "1" : "0");
    cells.emplace_back(c.water ? "1" : "0");
    for (int i = 0; i < static_cast<int>(cases::kValveKeys.size()); ++i)
        cells.emplace_back(cases::ValveText(c.valve, i));
    const std::array<std::string, kFrontCells> front = FrontCells(c, result);
    for (const std::string& cell : front)
        cells.emplace_back(cell);
    cells.emplace_back(calc::CaseStatusKey(result.verdict.status));
    cells.emplace_back(c.latentHeatNote);
    for (int i = 0; i < static_cast<int>(cases::kDetailKeys.size()); ++i)
        cells.emplace_back(cases::DetailText(c, i));
    if (!WriteSpoolRecord(spool_, cells))
        Fail("无法写入临时文件（" + cases::SystemReason(errno) + "）");
    ++rows_;
    sheets_ += hasSheet ? 1 : 0;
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

void PlantSheets::Finish()
{
    if (std::fflush(spool_) != 0)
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
        std::vector<std::string> cells;
        // Each sheet laid out first: its pages make the cover's page index, its status line the
        // row's status. The spool is read once for that, once or twice to count the cover's
        // pages, once to paint the cover and once to paint the sheets.
        std::vector<LaidOut> laidOut;
        CoverSummary summary{when_, ProjectsText(), rows_, sheets_, {}};
        {
            cases::Progress progress(progress_, err_, SheetsLine("已排版", sheets_), 0);
            std::rewind(spool_);
            while (ReadSpoolRecord(spool_, cells)) {
                const SpooledRow row = FromRecord(cells);
                LaidOut laid;
                laid.status = row.cover.status;  // a row that stopped: the batch's (invalid)
                if (row.cover.hasSheet) {
                    const Sheet sheet = SheetOfCase(row.c, row.results, when_);
                    laid.pages = painter.SheetPages(sheet);
                    laid.status = sheet.verdict.status;
                    progress.Step();
                }
                ++summary.statuses[static_cast<std::size_t>(laid.status)];
                laidOut.push_back(laid);
            }
            progress.Done();
        }
        // Each row's cover line, its sheet's first page counted after `coverPages` of cover.
        const auto forEachCoverRow = [&](int coverPages, const auto& use) {
            std::rewind(spool_);
            long page = coverPages + 1;
            for (const LaidOut& laid : laidOut) {
                if (!ReadSpoolRecord(spool_, cells))
                    throw std::runtime_error("spooled record missing");
                const SpooledRow row = FromRecord(cells);
                CoverRow cover = row.cover;
                cover.status = laid.status;
                if (cover.hasSheet)
                    cover.page = QString::number(page);
                page += laid.pages;
                use(cover);
            }
        };
        // The index's page numbers could change the cover's length; count until they do not.
        int coverPages = 1;
        for (int attempt = 0; attempt < 4; ++attempt) {
            painter.BeginCoverCount(summary);
            forEachCoverRow(coverPages, [&painter](const CoverRow& row) { painter.CountCoverRow(row); });
            const int counted = painter.EndCoverCount();
            if (counted == coverPages)
                break;
            coverPages = counted;
        }
        long total = coverPages;
        for (const LaidOut& laid : laidOut)
            total += laid.pages;
        painter.NumberTheFile(total);
        painter.BeginCover();
        forEachCoverRow(coverPages, [&painter](const CoverRow& row) { painter.AddCoverRow(row); });
        painter.EndCover();
        cases::Progress progress(progress_, err_, SheetsLine("已写入", sheets_), 0);
        std::rewind(spool_);
        while (ReadSpoolRecord(spool_, cells)) {
            const SpooledRow row = FromRecord(cells);
            if (!row.cover.hasSheet)
                continue;
            painter.PaintSheet(SheetOfCase(row.c, row.results, when_));
            progress.Step();
        }
        progress.Done();
    }
    if (!device.Problem().empty())
        Fail("无法写入（" + device.Problem() + "）");
    try {
        file_->Commit();
    } catch (const cases::FileError& error) {
        Fail(std::string("无法写入（") + error.what() + "）");
    }
}

}  // namespace sheet
