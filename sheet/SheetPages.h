// Calculation sheets on paper: A4 pages with the program, version, project, tag and time of
// calculation at the head of every page and "第 x 页 共 y 页" at its foot; a heading never ends
// a page without its table, and a table that breaks repeats its header row. Also the cover
// table of a plant's sheets, and the atomic export of one sheet to a PDF file.
#pragma once

#include <QDateTime>
#include <QPainter>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "calc/CaseStatus.h"
#include "sheet/Sheet.h"

class QPagedPaintDevice;
class QTextDocument;

namespace sheet {

// Sets A4 portrait with the sheet's margins on a printer or PDF writer.
void UseSheetPageLayout(QPagedPaintDevice& device);

// One row of the cover table of a plant's sheets. The valve's columns are the sheet's front
// (FrontTexts), the status the sheet's own.
struct CoverRow {
    QString tag;
    QString medium;
    QString w, a, d;   // result texts; empty for a row that stopped with an error box
    QString pset;      // the nameplate's set pressure [MPa gauge]
    QString required;  // max(P_m, P_api) [mm²] and which method governs
    QString suggested; // the suggested orifice, or "向制造厂选型" for a low-lift valve
    QString valve;     // the chosen valve and its verdict, or "未选阀门"
    calc::CaseStatus status = calc::CaseStatus::Invalid;
    QString page;      // the page of the PDF on which the row's sheet begins; empty without a sheet
    QString message;   // the error, the math library's boxes and what decided the status; empty when none
    bool hasSheet = false;
};

// What the cover says of the whole set above its table.
struct CoverSummary {
    QDateTime when;
    QString projects;                // the rows' projects as the cover names them
    long rows = 0;
    long sheets = 0;                 // rows with a sheet
    std::array<long, calc::kCaseStatusCount> statuses{};  // rows of each calc::CaseStatus, worst first
};

// Where a sheet's pages break, as laying it out found them: the blocks that start a page or were
// moved up past a page that would stay empty (by block number), and the table cells padded to
// take the row below them to the next page. With them a sheet is laid out again in one pass,
// without the rounds that found them; a few numbers a sheet.
struct PageBreaks {
    struct Block {
        int number;
        bool breakBefore;
        qreal topMargin;  // [CSS px]
    };
    struct Cell {
        int block;  // the number of the cell's first block
        qreal bottomPadding;  // [CSS px]
    };
    int pages = 0;
    std::vector<Block> blocks;
    std::vector<Cell> cells;
};

// Paints on a paged device: each sheet starts on a fresh page.
class PagePainter {
public:
    explicit PagePainter(QPagedPaintDevice& device);
    ~PagePainter();
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    bool IsActive() const { return painter_.isActive(); }

    // Paints a sheet; returns its number of pages.
    int PaintSheet(const Sheet& sheet);
    // Paints a sheet whose breaks SheetBreaks found on this device; returns its number of pages.
    int PaintSheet(const Sheet& sheet, const PageBreaks& breaks);

    // From here on, every page's foot also gives its page of the whole PDF, "本文件第 n 页 / 共 N
    // 页" (`total` pages), beside its own numbering; the first page painted after this call is n = 1.
    void NumberTheFile(long total);

    // The number of pages `sheet` takes when painted here.
    int SheetPages(const Sheet& sheet);
    // The sheet laid out as it would be painted here: its pages and where they break.
    PageBreaks SheetBreaks(const Sheet& sheet);

    // The cover, in two passes over the same rows, so that its pages are known before the first
    // is painted: BeginCoverCount, CountCoverRow for each row in order and EndCoverCount, which
    // returns the cover's pages; then BeginCover, AddCoverRow for each row and EndCover, which
    // adds the set's signature block. Its pages count separately from the sheets'. Every cell
    // wraps; one of more than a dozen lines keeps its beginning and its end, joined by " … ".
    void BeginCoverCount(const CoverSummary& summary);
    void CountCoverRow(const CoverRow& row);
    int EndCoverCount();
    void BeginCover();
    void AddCoverRow(const CoverRow& row);
    void EndCover();

private:
    void NewPage();
    // Paints the laid out document of `sheet` with its head and foot on each page.
    int Paint(const Sheet& sheet, QTextDocument& doc);
    // Paints the head and returns its height, which grows when its text needs more than a line.
    qreal PaintHead(const QString& left, const QString& right);
    // The page's own numbering in the middle, and the file's at the right when it is numbered.
    void PaintFoot(const QString& text);
    QFont Font(int pointSize, bool bold = false) const;
    // A new cover page: head, foot, on the first the title and the summary, then the table's
    // header row unless `tableHeader` is false (a page for the signatures alone).
    void PaintCoverHead(bool tableHeader = true);
    static QString CoverHeadLeft();
    QString CoverSummaryText() const;
    qreal CoverRowHeight(const CoverRow& row, long number);
    qreal CoverHeaderHeight() const;
    qreal CoverTableHeaderHeight() const;
    qreal CoverTitleHeight() const;
    qreal CoverSignaturesHeight() const;
    qreal CoverSignatureRowHeight() const;
    bool CoverRowFits(qreal height) const;

    QPagedPaintDevice& device_;
    QPainter painter_;
    bool pageUsed_ = false;
    long filePage_ = 0;   // pages painted since NumberTheFile
    long filePages_ = 0;  // 0: the file's pages are not numbered

    // The cover being painted.
    CoverSummary cover_;
    long coverRow_ = 0;
    int coverPages_ = 0;
    int coverPage_ = 0;
    qreal rowTop_ = 0;
    qreal coverHead_ = 0;
    qreal coverFirstRowTop_ = 0;  // the first row's top on the current cover page
    qreal coverBodyBottom_ = 0;
    long countedRows_ = 0;
    int countedPages_ = 1;
};

// The number of pages a sheet takes on A4 (for tests and the window's messages).
int SheetPageCount(const Sheet& sheet);

// Writes one sheet as a PDF, atomically: the file appears whole or not at all, and an existing
// file is replaced only once the new one is written. On failure returns false with the reason.
bool WriteSheetPdf(const Sheet& sheet, const QString& path, QString* problem);

}  // namespace sheet
