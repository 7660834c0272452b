// The calculation sheets of a whole plant in one PDF (--batch … --sheets OUT.pdf): a cover with
// the projects, the date, the rows of each status, a table of every row (tag, medium, W, A, d, the
// valve's columns of its sheet's front, its status, the page its sheet begins on, what decided the
// status or the error) and a signature block for the set, then one sheet per row that completed,
// in input order; every page's foot also gives its page of the whole PDF. As the batch streams
// the rows, each row's cover line and its sheet, built once from the row's calculation (nothing
// is calculated again), are spooled (the first 2 MiB of each kind in memory, the rest in a
// temporary file); each sheet is then laid out once to find its pages and where they break, and
// painted with those breaks. Memory holds one sheet at a time, those 2 MiB twice and, for the
// page index, each sheet's pages and breaks: a few dozen bytes a row. The PDF goes through the same
// output as the result table: beside its target until whole, written into a FIFO or device, "-"
// for standard output.
#pragma once

#include <QDateTime>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calc/CaseStatus.h"
#include "cases/Batch.h"
#include "cases/HeadlessForm.h"

namespace cases {
class OutputFile;
}

namespace sheet {

struct CoverRow;
struct PageBreaks;
class PagePainter;
class Spool;

class PlantSheets : public cases::BatchRowSink {
public:
    // path: the PDF ("-": standard output). With `progress`, laying out and writing the sheets
    // tell their progress on `err`, as the calculation does.
    explicit PlantSheets(std::string path, bool progress = false, std::FILE* err = stderr);
    ~PlantSheets() override;
    PlantSheets(const PlantSheets&) = delete;
    PlantSheets& operator=(const PlantSheets&) = delete;

    std::string OutputPath() const override { return path_; }
    void Begin() override;
    void Row(const cases::Case& c, const cases::CaseReport& result) override;
    void Finish() override;

    long Rows() const { return rows_; }
    long Sheets() const { return sheets_; }

private:
    [[noreturn]] void Fail(const std::string& problem) const;
    // The projects of the rows as the cover names them.
    QString ProjectsText() const;
    std::vector<PageBreaks> LayOutSheets(PagePainter& painter) const;
    void ForEachCoverRow(int coverPages, const std::vector<PageBreaks>& laidOut,
                         const std::function<void(const CoverRow&)>& use) const;
    void PaintSheets(PagePainter& painter, const std::vector<PageBreaks>& laidOut) const;

    std::string path_;
    std::unique_ptr<cases::OutputFile> file_;  // discarded unless Finish commits it
    std::unique_ptr<Spool> covers_;            // the rows' cover lines so far
    std::unique_ptr<Spool> sheetSpool_;        // their sheets, built as the rows came
    long rows_ = 0;
    long sheets_ = 0;
    std::array<long, calc::kCaseStatusCount> statuses_{};  // rows of each status
    QDateTime when_;
    bool progress_;
    std::FILE* err_;
    std::vector<std::string> projects_;  // the first distinct projects, in order
    bool moreProjects_ = false;
};

// The cover's 说明 of a row: the error box's text when the row stopped; else what decided its
// status unless it passes or is valid (after the banner "计算结果无效，不能用于选阀" when invalid),
// then the math library's boxes; empty when there is nothing to say.
std::string CoverMessage(const cases::CaseReport& result);

}  // namespace sheet
