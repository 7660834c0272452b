// Painting sheets and the cover onto A4 pages.
#include "sheet/SheetPages.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "sheet/Fonts.h"

namespace sheet {

namespace {

constexpr qreal kSideMarginMm = 15;
constexpr qreal kTopMarginMm = 10;
constexpr qreal kBottomMarginMm = 10;
constexpr qreal kHeadMm = 8;      // head band: at least one line and a rule
constexpr qreal kHeadGapMm = 5;   // between the head's left text and the time at its right
constexpr qreal kCellPaddingMm = 1;
constexpr qreal kFootMm = 7;      // foot band: a rule and one line
constexpr int kTextPoints = 9;    // nothing on a sheet is smaller
constexpr qreal kDrawnInsideMm = 1;  // how far a block reaches into a page to be drawn on it
constexpr int kCoverTitlePoints = 14;
constexpr int kKeepPasses = 20;   // heading moves before giving up (each moves one heading)
constexpr int kHeadingLevel = 3;  // <h3>: the headings kept with what follows them
constexpr int kWholeTableRows = 6;  // a table of at most this many rows is kept on one page
constexpr int kClosingRounds = 2;   // rounds of the keeping steps before the last
constexpr qreal kCssDpi = 96;
constexpr qreal kRowPastFootMm = 1;  // how far past a page's foot a row that would break is pushed
// The bottom padding a cell was given to keep the row below it whole [CSS px].
constexpr int kAddedPadding = QTextFormat::UserProperty + 1;
// Set on a block whose break or top margin the layout set (PageBreaks keeps them).
constexpr int kPlacedByLayout = QTextFormat::UserProperty + 2;

const char* const kStyle =
    "h2 { font-size: 14pt; margin-top: 0px; margin-bottom: 4px; }"
    "h3 { font-size: 10pt; margin-top: 4px; margin-bottom: 2px; }"
    "p { margin-top: 1px; margin-bottom: 1px; }"
    "ol { margin-top: 0px; margin-bottom: 0px; }";

qreal Mm(const QPaintDevice& device, qreal mm) { return mm * device.logicalDpiY() / 25.4; }

// The body between a head of `headHeight` and the foot.
qreal BodyHeight(const QPagedPaintDevice& device, qreal headHeight)
{
    return device.height() - headHeight - Mm(device, kFootMm);
}

// Lays the document out again from `position` to its end. Everything after a change is laid out
// again, not only what changed: after a block's format changes, Qt's incremental layout can leave
// later blocks with no height, and so undrawn (a note and the signatures' heading went missing
// that way); what comes before it stays as it was.
void LayOutFrom(QTextDocument& doc, int position)
{
    doc.markContentsDirty(position, doc.characterCount() - position);
}

// Makes the format changes of `change` and then lays the document out again from `position` to
// its end, once: the changes are one edit, and the layout made within it leaves nothing to be laid
// out at its end (each change on its own would lay out what follows it before that).
template <typename Change>
void ChangeAndLayOutFrom(QTextDocument& doc, int position, Change change)
{
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    change();
    LayOutFrom(doc, position);
    edit.endEditBlock();
}

// Starts a new page at `block`.
void BreakBefore(QTextDocument& doc, const QTextBlock& block)
{
    QTextBlockFormat format = block.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    format.setProperty(kPlacedByLayout, true);
    ChangeAndLayOutFrom(doc, block.position(), [&] { QTextCursor(block).setBlockFormat(format); });
}

// Moves each heading that would end a page without the first row of what follows it (a short
// table such as the signatures: without all of it) onto the next page, until none does.
bool KeepHeadingsWithContent(QTextDocument& doc, qreal pageHeight)
{
    bool changed = false;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const auto pageOf = [pageHeight](const QRectF& r) { return static_cast<int>(std::floor((r.top() + 1) / pageHeight)); };
    for (int pass = 0; pass < kKeepPasses; ++pass) {
        bool moved = false;
        QTextBlock heading;
        for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd() && !moved; ++it) {
            QTextFrame* frame = it.currentFrame();
            if (heading.isValid()) {
                QRectF next;
                if (auto* table = qobject_cast<QTextTable*>(frame)) {
                    const int header = table->format().headerRowCount();
                    const int row = table->rows() <= kWholeTableRows ? table->rows() - 1
                                    : table->rows() > header       ? header
                                                                   : 0;
                    next = layout->blockBoundingRect(table->cellAt(row, 0).firstCursorPosition().block());
                } else if (frame != nullptr) {
                    next = layout->frameBoundingRect(frame);
                } else {
                    next = layout->blockBoundingRect(it.currentBlock());
                }
                // (A heading that starts a page already stays apart only from a part taller than a page.)
                if (pageOf(next) > pageOf(layout->blockBoundingRect(heading))
                    && heading.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_AlwaysBefore) {
                    BreakBefore(doc, heading);
                    moved = true;
                }
                heading = QTextBlock();
            }
            if (frame == nullptr && it.currentBlock().blockFormat().headingLevel() == kHeadingLevel)
                heading = it.currentBlock();
        }
        if (!moved)
            return changed;
        changed = true;
    }
    return changed;
}

// Text broken into lines within a width: at word boundaries where it can, anywhere where a word
// is wider than the line, so that nothing is ever cut or elided, whatever the font's widths.
class Wrapped {
public:
    Wrapped(const QString& text, const QFont& font, QPaintDevice& device, qreal width, Qt::Alignment align)
        : layout_(text, font, &device)
    {
        QTextOption option(align);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout_.setTextOption(option);
        layout_.beginLayout();
        for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
            line.setLineWidth(std::max<qreal>(width, 1));
            line.setPosition(QPointF(0, height_));
            height_ += line.height();
        }
        layout_.endLayout();
    }

    qreal Height() const { return height_; }
    void Draw(QPainter& painter, const QPointF& topLeft) const { layout_.draw(&painter, topLeft); }

private:
    QTextLayout layout_;
    qreal height_ = 0;
};

// No paragraph breaks across pages: a line of Chinese text may wrap between any two characters,
// and a paragraph cut at a page end reads as a word cut in two ("折|减"); a paragraph that lies on
// one page is also drawn on that page only, so the PDF's text layer holds it once. Each paragraph
// that would straddle a page end starts the next page instead (one that is taller than a page
// stays where it is). Tables break between their rows and repeat their header.
bool KeepParagraphsWhole(QTextDocument& doc, qreal pageHeight)
{
    bool changed = false;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const auto pageOf = [pageHeight](qreal y) { return static_cast<int>(std::floor((y + 1) / pageHeight)); };
    for (int pass = 0; pass < kKeepPasses; ++pass) {
        bool moved = false;
        for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd() && !moved; ++it) {
            if (it.currentFrame() != nullptr)
                continue;
            const QTextBlock block = it.currentBlock();
            const QRectF r = layout->blockBoundingRect(block);
            if (r.height() < pageHeight && pageOf(r.top()) != pageOf(r.bottom() - 2)) {
                BreakBefore(doc, block);
                moved = true;
            }
        }
        if (!moved)
            return changed;
        changed = true;
    }
    return changed;
}

// A table row is read across: Qt breaks a row between two lines of its cells when they do not all
// fit, and the row's first lines would then stand at the foot of one page and its last lines
// under the repeated header of the next (the PDF's text layer holds the first ones on both). A row
// that would break starts the next page whole instead: the row above it is made taller by its
// cells' bottom padding, down past the page's foot, and Qt then takes the row to the next page.
// A small table (kWholeTableRows), or a row at the table's head, takes the table's heading with
// it to the next page instead (a break before the heading). A row taller than a page breaks where
// it must. The padding added by an earlier call is taken off first, as the tables may have moved
// since; returns whether the layout changed.
bool KeepTableRowsWhole(QTextDocument& doc, qreal pageHeight)
{
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const qreal scale = layout->paintDevice()->logicalDpiY() / kCssDpi;  // device units per CSS pixel
    const qreal beyond = Mm(*layout->paintDevice(), kRowPastFootMm);
    const auto pageOfTop = [pageHeight](qreal y) { return static_cast<int>(std::floor((y + 1) / pageHeight)); };
    const auto pageOfBottom = [pageHeight](qreal y) { return static_cast<int>(std::floor((y - 2) / pageHeight)); };
    std::vector<QTextTable*> tables;
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables.push_back(table);
    // The padding each cell was given, by its position in the document.
    const auto added = [&tables] {
        std::vector<std::pair<int, qreal>> cells;
        for (QTextTable* table : tables)
            for (int row = 0; row < table->rows(); ++row)
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCellFormat format = table->cellAt(row, column).format().toTableCellFormat();
                    if (format.hasProperty(kAddedPadding))
                        cells.emplace_back(table->cellAt(row, column).firstPosition(), format.doubleProperty(kAddedPadding));
                }
        return cells;
    };
    // A padding still does its work while the row below it starts a later page than the padded
    // row's text ends on; once one no longer does (what is above it moved), every padding is taken
    // off and worked out afresh.
    const auto rowTop = [layout](const QTextTable* table, int row) {
        qreal top = std::numeric_limits<qreal>::max();
        for (int column = 0; column < table->columns(); ++column)
            top = std::min(top, layout->blockBoundingRect(table->cellAt(row, column).firstCursorPosition().block()).top());
        return top;
    };
    const auto rowTextBottom = [layout](const QTextTable* table, int row) {
        qreal bottom = 0;
        for (int column = 0; column < table->columns(); ++column)
            bottom = std::max(bottom, layout->blockBoundingRect(table->cellAt(row, column).lastCursorPosition().block()).bottom());
        return bottom;
    };
    const std::vector<std::pair<int, qreal>> before = added();
    bool stale = false;
    for (QTextTable* table : tables)
        for (int row = 0; row + 1 < table->rows() && !stale; ++row)
            stale = table->cellAt(row, 0).format().hasProperty(kAddedPadding)
                    && pageOfTop(rowTop(table, row + 1)) <= pageOfBottom(rowTextBottom(table, row));
    if (stale) {
        ChangeAndLayOutFrom(doc, 0, [&tables] {
            for (QTextTable* table : tables)
                for (int row = 0; row < table->rows(); ++row)
                    for (int column = 0; column < table->columns(); ++column) {
                        QTextTableCell cell = table->cellAt(row, column);
                        QTextTableCellFormat format = cell.format().toTableCellFormat();
                        if (!format.hasProperty(kAddedPadding))
                            continue;
                        format.setBottomPadding(format.bottomPadding() - format.doubleProperty(kAddedPadding));
                        format.clearProperty(kAddedPadding);
                        cell.setFormat(format);
                    }
        });
    }

    bool headingMoved = false;
    for (int pass = 0; pass < kKeepPasses; ++pass) {
        bool moved = false;
        QTextBlock heading;  // the last root block with text before the current table
        for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd() && !moved; ++it) {
            auto* table = qobject_cast<QTextTable*>(it.currentFrame());
            if (table == nullptr) {
                if (it.currentFrame() == nullptr && !it.currentBlock().text().isEmpty())
                    heading = it.currentBlock();
                continue;
            }
            const int header = table->format().headerRowCount();
            const QRectF whole = layout->frameBoundingRect(table);
            if (pageOfTop(whole.top()) == pageOfBottom(whole.bottom()))
                continue;  // on one page: no row breaks
            for (int row = 0; row < table->rows() && !moved; ++row) {
                const qreal top = rowTop(table, row);
                const qreal bottom = rowTextBottom(table, row);
                if (pageOfTop(top) == pageOfBottom(bottom) || bottom - top >= pageHeight)
                    continue;
                if (row <= header || table->rows() <= kWholeTableRows) {
                    if (heading.isValid() && heading.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_AlwaysBefore) {
                        BreakBefore(doc, heading);
                        moved = headingMoved = true;
                    }
                    break;  // nothing more to do for this table
                }
                const qreal extra = ((pageOfTop(top) + 1) * pageHeight - top + beyond) / scale;
                ChangeAndLayOutFrom(doc, table->firstPosition() - 1, [&] {
                    for (int column = 0; column < table->columns(); ++column) {
                        QTextTableCell above = table->cellAt(row - 1, column);
                        QTextTableCellFormat format = above.format().toTableCellFormat();
                        const qreal padding = format.hasProperty(QTextFormat::TableCellBottomPadding)
                                                  ? format.bottomPadding()
                                                  : table->format().cellPadding();
                        format.setBottomPadding(padding + extra);
                        format.setProperty(kAddedPadding, format.doubleProperty(kAddedPadding) + extra);
                        above.setFormat(format);
                    }
                });
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    return headingMoved || added() != before;
}

// The notes and the signatures close a sheet, and a checker signs below the notes he has read:
// when they would straddle a page end, they start the next page together (which adds no page:
// they end the document, and fit on one). Notes taller than a page leave as many of them behind
// as they must. Breaks set inside them earlier are dropped, as they now lie on one page.
void KeepNotesWithSignatures(QTextDocument& doc, qreal pageHeight)
{
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const auto pageOf = [pageHeight](qreal y) { return static_cast<int>(std::floor((y + 1) / pageHeight)); };
    const QString notes = QString::fromUtf8(kNotesHeading);
    const QString signatures = QString::fromUtf8(kSignaturesHeading);
    // The closing part's root-level blocks, from the notes' heading (or the signatures', when a
    // case has no notes) on; the signature table after them ends the document.
    std::vector<QTextBlock> blocks;
    for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame() != nullptr)
            continue;
        const QTextBlock block = it.currentBlock();
        const bool heading = block.blockFormat().headingLevel() == kHeadingLevel;
        if (blocks.empty() && heading && (block.text() == notes || block.text() == signatures))
            blocks.push_back(block);
        else if (!blocks.empty() && !block.text().isEmpty())
            blocks.push_back(block);
    }
    const QList<QTextFrame*> frames = doc.rootFrame()->childFrames();
    if (blocks.empty() || frames.isEmpty())
        return;
    // Measured without the breaks set inside it (a note moved to the next page would make the
    // part look taller than it is).
    std::vector<QTextBlock> broken;
    for (QTextBlock b = blocks.front().next(); b.isValid(); b = b.next())
        if (b.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_Auto)
            broken.push_back(b);
    if (!broken.empty())
        ChangeAndLayOutFrom(doc, blocks.front().position(), [&broken] {
            for (const QTextBlock& b : broken) {
                QTextBlockFormat format = b.blockFormat();
                format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
                QTextCursor(b).setBlockFormat(format);
            }
        });
    const qreal bottom = layout->frameBoundingRect(frames.last()).bottom();
    for (const QTextBlock& start : blocks) {
        const qreal top = layout->blockBoundingRect(start).top();
        if (bottom - top >= pageHeight)
            continue;  // too tall for a page from here: leave this one behind
        if (pageOf(top) != pageOf(bottom - 2))
            BreakBefore(doc, start);
        return;
    }
}

// Qt's layout can start a block with a page break two pages on instead of one: after a table
// whose last border or hidden closing line reaches the next page, or ends within a line of the
// page's foot, it counts that next page as begun already, and the break then leaves it with
// nothing but the head and the foot. Such a block gets, in place of the break, a top margin that
// brings it to the top of the page after the content before it, as far below that page's top as
// the break would have put it; everything after it moves up by exactly one page, so no paragraph
// or heading that the other steps placed is parted by the move.
void NoEmptyPageBeforeABreak(QTextDocument& doc, qreal pageHeight)
{
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const qreal scale = layout->paintDevice()->logicalDpiY() / kCssDpi;  // device units per CSS pixel
    const auto pageOfTop = [pageHeight](qreal y) { return static_cast<int>(std::floor((y + 1) / pageHeight)); };
    const auto pageOfBottom = [pageHeight](qreal y) { return static_cast<int>(std::floor((y - 1) / pageHeight)); };
    for (int pass = 0; pass < kKeepPasses; ++pass) {
        bool moved = false;
        qreal contentBottom = 0;  // the lowest point of everything before the current block
        for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd() && !moved; ++it) {
            if (QTextFrame* frame = it.currentFrame()) {
                contentBottom = std::max(contentBottom, layout->frameBoundingRect(frame).bottom());
                continue;
            }
            const QTextBlock block = it.currentBlock();
            const QRectF r = layout->blockBoundingRect(block);
            const int page = pageOfTop(r.top());
            if (block.blockFormat().pageBreakPolicy() == QTextFormat::PageBreak_AlwaysBefore && contentBottom > 0
                && page > pageOfBottom(contentBottom) + 1) {
                const qreal target = (pageOfBottom(contentBottom) + 1) * pageHeight + (r.top() - page * pageHeight);
                QTextBlockFormat format = block.blockFormat();
                format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
                format.setProperty(kPlacedByLayout, true);
                // The margin the layout applies also depends on the block before; measured until it lands.
                for (int attempt = 0; attempt < 3; ++attempt) {
                    ChangeAndLayOutFrom(doc, block.position(), [&] { QTextCursor(block).setBlockFormat(format); });
                    const qreal top = layout->blockBoundingRect(block).top();
                    if (std::fabs(top - target) < 1)
                        break;
                    format.setTopMargin(std::max<qreal>(0, format.topMargin() + (target - top) / scale));
                }
                moved = true;
            }
            contentBottom = std::max(contentBottom, r.bottom());
        }
        if (!moved)
            return;
    }
}

// The page of a sheet's document: the device's page, body height only (head and foot are
// painted apart).
QSizeF DocumentPage(const QPagedPaintDevice& device, qreal headHeight)
{
    return {static_cast<qreal>(device.width()), BodyHeight(device, headHeight)};
}

// The sheet's document on the device's pages. With `paged`, its page is set before the content,
// which is then laid out on it from the start; without, it has no page and no layout yet (a
// document without a page is not laid out, however it is edited), until DocumentPage is set.
std::unique_ptr<QTextDocument> Document(const Sheet& sheet, QPagedPaintDevice& device, qreal headHeight,
                                        bool paged = true)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(&device);
    doc->setDefaultFont(ChineseFont(kTextPoints));
    doc->setDefaultStyleSheet(QString::fromLatin1(kStyle));
    doc->setDocumentMargin(0);
    // The layout's format changes are never undone: no undo steps are kept for them.
    doc->setUndoRedoEnabled(false);
    // A null page, not the default one (a page without a height, on which the content would be
    // laid out unbroken).
    doc->setPageSize(paged ? DocumentPage(device, headHeight) : QSizeF(0, 0));
    doc->setHtml(sheet.Html(true));
    return doc;
}

// The sheet laid out on the device's pages, its page breaks found.
std::unique_ptr<QTextDocument> LayOut(const Sheet& sheet, QPagedPaintDevice& device, qreal headHeight)
{
    std::unique_ptr<QTextDocument> doc = Document(sheet, device, headHeight);
    const qreal body = BodyHeight(device, headHeight);
    // Each step can push what follows down: a paragraph or heading moved above the notes can part
    // them from the signatures again, so the closing part is kept together once more after the
    // others, and they once more for what it left (notes taller than a page). Then the steps run
    // until none of them changes the layout any more (a row kept whole can push a paragraph below
    // it across a page end; a heading moved can take along a table whose rows an earlier round kept
    // whole).
    for (int round = 0; round < kClosingRounds; ++round) {
        KeepTableRowsWhole(*doc, body);
        KeepParagraphsWhole(*doc, body);
        KeepHeadingsWithContent(*doc, body);
        KeepNotesWithSignatures(*doc, body);
    }
    for (int round = 0; round < kKeepPasses; ++round) {
        bool changed = KeepTableRowsWhole(*doc, body);
        changed = KeepParagraphsWhole(*doc, body) || changed;
        changed = KeepHeadingsWithContent(*doc, body) || changed;
        if (!changed)
            break;
    }
    NoEmptyPageBeforeABreak(*doc, body);
    return doc;
}

// What the steps above set in a laid out document.
PageBreaks BreaksOf(QTextDocument& doc)
{
    PageBreaks breaks;
    breaks.pages = doc.pageCount();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        if (format.hasProperty(kPlacedByLayout))
            breaks.blocks.push_back({block.blockNumber(),
                                     format.pageBreakPolicy() == QTextFormat::PageBreak_AlwaysBefore, format.topMargin()});
    }
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            for (int row = 0; row < table->rows(); ++row)
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    const QTextTableCellFormat format = cell.format().toTableCellFormat();
                    if (format.hasProperty(kAddedPadding))
                        breaks.cells.push_back({cell.firstCursorPosition().block().blockNumber(), format.bottomPadding()});
                }
    return breaks;
}

// The sheet laid out again with the breaks found before: set all at once on the document before
// it has a page, then laid out whole, once, when the page is set.
std::unique_ptr<QTextDocument> LayOut(const Sheet& sheet, QPagedPaintDevice& device, qreal headHeight,
                                      const PageBreaks& breaks)
{
    std::unique_ptr<QTextDocument> doc = Document(sheet, device, headHeight, false);
    for (const PageBreaks::Block& placed : breaks.blocks) {
        const QTextBlock block = doc->findBlockByNumber(placed.number);
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(placed.breakBefore ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
        format.setTopMargin(placed.topMargin);
        QTextCursor(block).setBlockFormat(format);
    }
    for (const PageBreaks::Cell& padded : breaks.cells) {
        const QTextCursor cursor(doc->findBlockByNumber(padded.block));
        QTextTableCell cell = cursor.currentTable()->cellAt(cursor);
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        format.setBottomPadding(padded.bottomPadding);
        cell.setFormat(format);
    }
    doc->setPageSize(DocumentPage(device, headHeight));
    if (doc->pageCount() != breaks.pages)
        throw std::logic_error("a sheet laid out again took other pages");
    return doc;
}

QString HeadLeft(const Sheet& sheet)
{
    // A word joiner after each colon: a wrapped head never parts a caption from its text.
    QString text = ProgramLine();
    const std::array<QString, 4> shown = HeadIdentityTexts(sheet);
    const char* const captions[] = {"　项目：\u2060", "　位号：\u2060", "　文件编号：\u2060", "　版次：\u2060"};
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (!shown[i].isEmpty())
            text += QString::fromUtf8(captions[i]) + shown[i];
    return text;
}

QString WhenText(const QDateTime& when)
{
    return QStringLiteral("计算时间：") + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The head of a page: the left text wrapped beside the time, which stays on its first line at
// the right; the band grows by as many lines as the left text needs.
struct Head {
    Head(const QString& left, const QString& right, QPaintDevice& device)
        : font(ChineseFont(kTextPoints)),
          rightWidth(QFontMetricsF(font, &device).horizontalAdvance(right)),
          leftText(left, font, device, device.width() - rightWidth - Mm(device, kHeadGapMm), Qt::AlignLeft),
          rightText(right),
          lineHeight(QFontMetricsF(font, &device).height()),
          textHeight(std::max(leftText.Height(), lineHeight)),
          height(std::max(Mm(device, kHeadMm), textHeight + Mm(device, 2)))
    {
    }

    QFont font;
    qreal rightWidth;
    Wrapped leftText;
    QString rightText;
    qreal lineHeight;
    qreal textHeight;
    qreal height;  // the band, its rule included
};

qreal HeadHeight(const Sheet& sheet, QPaintDevice& device)
{
    return Head(HeadLeft(sheet), WhenText(sheet.when), device).height;
}

// Cover columns: title (U+2028 between its lines) and share of the width. A row's results, W, A
// and d, stand one under the other in one cell, as do its tag and medium; the valve's columns are
// those of each sheet's front.
struct CoverColumn {
    const char* title;
    qreal share;
    Qt::Alignment align;  // numbers to the right
};
const CoverColumn kCoverColumns[] = {
    {"序号", 0.05, Qt::AlignRight},
    {"位号\u2028介质", 0.10, Qt::AlignLeft},
    {"W (kg/h)\u2028A (mm²)\u2028d (mm)", 0.12, Qt::AlignRight},
    {"Pset\u2028(MPa 表压)", 0.07, Qt::AlignRight},
    {"所需 A·K (mm²)", 0.10, Qt::AlignRight},
    {"建议孔口", 0.085, Qt::AlignLeft},
    {"所选阀门及校核", 0.15, Qt::AlignLeft},
    {"状态", 0.065, Qt::AlignLeft},
    {"页码", 0.05, Qt::AlignRight},
    {"说明", 0.21, Qt::AlignLeft},
};
constexpr std::size_t kCoverColumnCount = std::size(kCoverColumns);

std::array<QString, kCoverColumnCount> CoverCells(long number, const CoverRow& row)
{
    const QChar line = QChar::LineSeparator;
    const QString results = row.w.isEmpty() && row.a.isEmpty() && row.d.isEmpty() ? QString()
                                                                                  : row.w + line + row.a + line + row.d;
    return {QString::number(number),
            row.tag.simplified() + line + row.medium.simplified(),
            results,
            row.pset,
            row.required,
            row.suggested,
            row.valve.simplified(),
            QString::fromUtf8(calc::CaseStatusCaption(row.status)),
            row.page,
            row.message.simplified()};
}

constexpr qreal kCoverSignatureRowLines = 2.4;  // room to sign by hand

// A cover row is at most this many lines high, so that every row fits on a page with room to
// spare: a longer cell (a tag of a thousand characters, a valve model pasted whole) keeps its
// beginning and its end, joined by " … "; the row's sheet and the output table have it whole.
constexpr int kCoverCellLines = 12;

qreal CellInnerWidth(QPaintDevice& device, std::size_t column)
{
    return device.width() * kCoverColumns[column].share - 2 * Mm(device, kCellPaddingMm);
}

// A cover row's cells, each fitted to kCoverCellLines and wrapped in its column, and the row's
// height: worked out once for a row both measured and painted.
struct CoverRowText {
    std::vector<std::unique_ptr<Wrapped>> cells;
    qreal line = 0;    // a line's height
    qreal height = 0;  // the row's, its padding included
};

CoverRowText WrappedCoverRow(long number, const CoverRow& row, const QFont& font, QPaintDevice& device)
{
    CoverRowText text;
    text.line = QFontMetricsF(font, &device).height();
    const qreal most = text.line * (kCoverCellLines + 0.5);
    qreal tallest = text.line;
    const auto cells = CoverCells(number, row);
    for (std::size_t i = 0; i < kCoverColumnCount; ++i) {
        const auto wrap = [&](const QString& cell) {
            return std::make_unique<Wrapped>(cell, font, device, CellInnerWidth(device, i), kCoverColumns[i].align);
        };
        const QString fitted = ElidedMiddle(cells[i], [&](const QString& cell) { return wrap(cell)->Height() <= most; });
        text.cells.push_back(wrap(fitted));
        tallest = std::max(tallest, text.cells.back()->Height());
    }
    text.height = tallest + text.line * 0.6;
    return text;
}

}  // namespace

void UseSheetPageLayout(QPagedPaintDevice& device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kSideMarginMm, kTopMarginMm, kSideMarginMm, kBottomMarginMm),
                                     QPageLayout::Millimeter));
}

PagePainter::PagePainter(QPagedPaintDevice& device) : device_(device), painter_(&device) {}

PagePainter::~PagePainter()
{
    if (painter_.isActive())
        painter_.end();
}

QFont PagePainter::Font(int pointSize, bool bold) const { return ChineseFont(pointSize, bold); }

void PagePainter::NewPage()
{
    if (pageUsed_)
        device_.newPage();
    pageUsed_ = true;
    ++filePage_;
}

qreal PagePainter::PaintHead(const QString& left, const QString& right)
{
    const Head head(left, right, device_);
    painter_.save();
    painter_.setPen(Qt::black);
    painter_.setFont(head.font);
    const qreal top = head.height - Mm(device_, 2) - head.textHeight;
    head.leftText.Draw(painter_, QPointF(0, top));
    painter_.drawText(QRectF(device_.width() - head.rightWidth, top, head.rightWidth, head.lineHeight),
                      Qt::AlignRight | Qt::AlignTop, head.rightText);
    const qreal rule = head.height - Mm(device_, 1.5);
    painter_.drawLine(QPointF(0, rule), QPointF(device_.width(), rule));
    painter_.restore();
    return head.height;
}

void PagePainter::PaintFoot(const QString& text)
{
    painter_.save();
    painter_.setPen(Qt::black);
    painter_.setFont(Font(kTextPoints));
    const qreal top = device_.height() - Mm(device_, kFootMm);
    const qreal width = device_.width();
    painter_.drawLine(QPointF(0, top + Mm(device_, 1.5)), QPointF(width, top + Mm(device_, 1.5)));
    const QRectF band(0, top + Mm(device_, 2), width, Mm(device_, kFootMm - 2));
    painter_.drawText(band, Qt::AlignHCenter | Qt::AlignBottom, text);
    if (filePages_ > 0)
        painter_.drawText(band, Qt::AlignRight | Qt::AlignBottom,
                          QStringLiteral("本文件第 %1 页 / 共 %2 页").arg(filePage_).arg(filePages_));
    painter_.restore();
}

void PagePainter::NumberTheFile(long total)
{
    filePages_ = total;
    filePage_ = 0;
}

int PagePainter::PaintSheet(const Sheet& sheet)
{
    return Paint(sheet, *LayOut(sheet, device_, HeadHeight(sheet, device_)));
}

int PagePainter::PaintSheet(const Sheet& sheet, const PageBreaks& breaks)
{
    return Paint(sheet, *LayOut(sheet, device_, HeadHeight(sheet, device_), breaks));
}

int PagePainter::Paint(const Sheet& sheet, QTextDocument& doc)
{
    const QString left = HeadLeft(sheet);
    const QString right = WhenText(sheet.when);
    const qreal top = Head(left, right, device_).height;
    const int pages = doc.pageCount();
    const qreal body = BodyHeight(device_, top);
    for (int page = 0; page < pages; ++page) {
        NewPage();
        PaintHead(left, right);
        painter_.save();
        painter_.translate(0, top - page * body);
        const QRectF clip(0, page * body, device_.width(), body);
        painter_.setClipRect(clip);
        // The layout draws every block whose box (margins included) touches the clip: a heading
        // that starts the next page, or the last line of the page before, would be drawn here
        // too, hidden by the clip yet in the PDF's text layer. Only blocks reaching well into the
        // page are drawn (a line is taller than the margin left out).
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip.adjusted(0, Mm(device_, kDrawnInsideMm), 0, -Mm(device_, kDrawnInsideMm));
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter_, context);
        painter_.restore();
        PaintFoot(QStringLiteral("第 %1 页 共 %2 页").arg(page + 1).arg(pages));
    }
    return pages;
}

QString PagePainter::CoverHeadLeft() { return ProgramLine() + QStringLiteral("　计算书汇总"); }

// Under the cover's title: the projects and the date, the rows and sheets, the rows of each
// status and what the statuses and the page numbers mean.
QString PagePainter::CoverSummaryText() const
{
    const QChar newLine = QChar::LineSeparator;
    QString text = QStringLiteral("项目：\u2060%1　　日期：\u2060%2").arg(cover_.projects, cover_.when.toString(QStringLiteral("yyyy-MM-dd"))) + newLine;
    text += QStringLiteral("共 %1 行：%2 份计算书附后（按输入顺序），%3 行因错误未出计算书。")
                .arg(cover_.rows)
                .arg(cover_.sheets)
                .arg(cover_.rows - cover_.sheets) + newLine;
    QStringList counts;
    for (std::size_t i = 0; i < cover_.statuses.size(); ++i)
        counts << QStringLiteral("%1 %2 行")
                      .arg(QString::fromUtf8(calc::CaseStatusCaption(static_cast<calc::CaseStatus>(i))))
                      .arg(cover_.statuses[i]);
    text += QStringLiteral("状态（由重到轻，与各计算书标题下的结论相同）：%1。").arg(counts.join(QStringLiteral("，"))) + newLine;
    text += QStringLiteral("无效：计算出错停止，或计算结果无效、不能用于选阀；不合格：所选阀门或压力基准的校核不通过；"
                           "待定：校核缺少数据，须补充或由校核人确认；偏小、略小：未选阀门，对照 API 520/521 泄放能力偏小"
                           "（R < 0.9）、略小（0.9 ≤ R < 1.0）；合格：所选阀门按两种方法校核均合格；有效：未选阀门，"
                           "泄放能力不小于 API。页码：该行计算书在本文件中的起始页。");
    return text;
}

qreal PagePainter::CoverRowHeight(const CoverRow& row, long number)
{
    return WrappedCoverRow(number, row, Font(kTextPoints), device_).height;
}

qreal PagePainter::CoverHeaderHeight() const { return QFontMetricsF(Font(kTextPoints), &device_).height() * 1.6; }

// The table's header row: its titles wrapped in their columns, as the rows' cells are.
qreal PagePainter::CoverTableHeaderHeight() const
{
    const QFont font = Font(kTextPoints, true);
    const qreal line = QFontMetricsF(font, &device_).height();
    qreal text = line;
    for (const CoverColumn& column : kCoverColumns) {
        const qreal inner = device_.width() * column.share - 2 * Mm(device_, kCellPaddingMm);
        text = std::max(text, Wrapped(QString::fromUtf8(column.title), font, device_, inner, Qt::AlignLeft).Height());
    }
    return text + line * 0.6;
}

qreal PagePainter::CoverTitleHeight() const
{
    const qreal line = QFontMetricsF(Font(kTextPoints), &device_).height();
    return QFontMetricsF(Font(kCoverTitlePoints, true), &device_).height() * 1.4 +
           Wrapped(CoverSummaryText(), Font(kTextPoints), device_, device_.width(), Qt::AlignLeft).Height() + line * 0.6;
}

qreal PagePainter::CoverSignatureRowHeight() const
{
    return QFontMetricsF(Font(kTextPoints), &device_).height() * kCoverSignatureRowLines;
}

// The heading, the header row and a row for each role.
qreal PagePainter::CoverSignaturesHeight() const
{
    return QFontMetricsF(Font(10, true), &device_).height() * 1.8 + Mm(device_, 1) + CoverHeaderHeight() +
           static_cast<qreal>(SignatureSection().rows.size()) * CoverSignatureRowHeight();
}

// Where a row of `height` goes: on the current page when it fits below the rows so far, else at
// the top of a new page (a row taller than a page body still gets a page of its own).
bool PagePainter::CoverRowFits(qreal height) const
{
    return rowTop_ + height <= coverBodyBottom_ + 0.5 || rowTop_ <= coverFirstRowTop_ + 0.5;
}

int PagePainter::SheetPages(const Sheet& sheet) { return SheetBreaks(sheet).pages; }

PageBreaks PagePainter::SheetBreaks(const Sheet& sheet)
{
    return BreaksOf(*LayOut(sheet, device_, HeadHeight(sheet, device_)));
}

void PagePainter::BeginCoverCount(const CoverSummary& summary)
{
    cover_ = summary;
    coverHead_ = Head(CoverHeadLeft(), WhenText(cover_.when), device_).height;
    coverBodyBottom_ = coverHead_ + BodyHeight(device_, coverHead_);
    coverFirstRowTop_ = coverHead_ + CoverTitleHeight() + CoverTableHeaderHeight();
    rowTop_ = coverFirstRowTop_;
    countedRows_ = 0;
    countedPages_ = 1;
}

void PagePainter::CountCoverRow(const CoverRow& row)
{
    ++countedRows_;
    const qreal height = CoverRowHeight(row, countedRows_);
    if (!CoverRowFits(height)) {
        ++countedPages_;
        coverFirstRowTop_ = coverHead_ + CoverTableHeaderHeight();
        rowTop_ = coverFirstRowTop_;
    }
    rowTop_ += height;
}

int PagePainter::EndCoverCount()
{
    // The signatures whole, below the last row or on a page of their own.
    if (rowTop_ + CoverSignaturesHeight() > coverBodyBottom_ + 0.5)
        ++countedPages_;
    return countedPages_;
}

void PagePainter::BeginCover()
{
    coverRow_ = 0;
    coverPages_ = countedPages_;
    coverPage_ = 0;
    PaintCoverHead();
}

void PagePainter::PaintCoverHead(bool tableHeader)
{
    NewPage();
    ++coverPage_;
    const qreal head = PaintHead(CoverHeadLeft(), WhenText(cover_.when));
    PaintFoot(QStringLiteral("汇总表 第 %1 页 共 %2 页").arg(coverPage_).arg(coverPages_));
    const qreal headerHeight = CoverTableHeaderHeight();
    qreal y = head;
    const qreal width = device_.width();
    painter_.save();
    painter_.setPen(Qt::black);
    if (coverPage_ == 1) {
        const QFontMetricsF title(Font(kCoverTitlePoints, true), &device_);
        painter_.setFont(Font(kCoverTitlePoints, true));
        painter_.drawText(QRectF(0, y, width, title.height() * 1.4), Qt::AlignCenter,
                          QStringLiteral("安全阀计算书汇总"));
        y += title.height() * 1.4;
        const Wrapped summary(CoverSummaryText(), Font(kTextPoints), device_, width, Qt::AlignLeft);
        summary.Draw(painter_, QPointF(0, y));
        y += summary.Height() + QFontMetricsF(Font(kTextPoints), &device_).height() * 0.6;
    }
    if (tableHeader) {
        const QFont font = Font(kTextPoints, true);
        const qreal line = QFontMetricsF(font, &device_).height();
        painter_.setFont(font);
        qreal x = 0;
        for (const CoverColumn& column : kCoverColumns) {
            const QRectF cell(x, y, width * column.share, headerHeight);
            painter_.fillRect(cell, QColor(0xe8, 0xe8, 0xe8));
            painter_.drawRect(cell);
            const qreal inner = cell.width() - 2 * Mm(device_, kCellPaddingMm);
            Wrapped(QString::fromUtf8(column.title), font, device_, inner, Qt::AlignLeft)
                .Draw(painter_, QPointF(x + Mm(device_, kCellPaddingMm), y + line * 0.3));
            x += cell.width();
        }
        y += headerHeight;
    }
    painter_.restore();
    rowTop_ = y;
    coverFirstRowTop_ = rowTop_;
    coverBodyBottom_ = head + BodyHeight(device_, head);
}

void PagePainter::AddCoverRow(const CoverRow& row)
{
    ++coverRow_;
    const QFont font = Font(kTextPoints);
    const CoverRowText text = WrappedCoverRow(coverRow_, row, font, device_);
    if (!CoverRowFits(text.height))
        PaintCoverHead();
    painter_.save();
    painter_.setPen(Qt::black);
    painter_.setFont(font);
    const qreal width = device_.width();
    qreal x = 0;
    for (std::size_t i = 0; i < kCoverColumnCount; ++i) {
        const QRectF cell(x, rowTop_, width * kCoverColumns[i].share, text.height);
        painter_.drawRect(cell);
        text.cells[i]->Draw(painter_, QPointF(x + Mm(device_, kCellPaddingMm), rowTop_ + text.line * 0.3));
        x += cell.width();
    }
    painter_.restore();
    rowTop_ += text.height;
}

// The set's signature block, as on every sheet, below the last row when it fits there whole.
void PagePainter::EndCover()
{
    if (rowTop_ + CoverSignaturesHeight() > coverBodyBottom_ + 0.5)
        PaintCoverHead(false);
    const Section signatures = SignatureSection();
    const qreal width = device_.width();
    const QFont headingFont = Font(10, true);
    const qreal headingHeight = QFontMetricsF(headingFont, &device_).height() * 1.8;
    painter_.save();
    painter_.setPen(Qt::black);
    painter_.setFont(headingFont);
    painter_.drawText(QRectF(0, rowTop_, width, headingHeight), Qt::AlignLeft | Qt::AlignBottom, signatures.heading);
    qreal y = rowTop_ + headingHeight + Mm(device_, 1);
    const auto paintRow = [&](const QStringList& cells, qreal height, bool header) {
        painter_.setFont(Font(kTextPoints, header));
        qreal x = 0;
        for (int i = 0; i < signatures.header.size(); ++i) {
            const QRectF cell(x, y, width * signatures.widths.value(i) / 100.0, height);
            if (header)
                painter_.fillRect(cell, QColor(0xe8, 0xe8, 0xe8));
            painter_.drawRect(cell);
            painter_.drawText(cell.adjusted(Mm(device_, kCellPaddingMm), 0, -Mm(device_, kCellPaddingMm), 0),
                              Qt::AlignLeft | Qt::AlignVCenter, cells.value(i));
            x += cell.width();
        }
        y += height;
    };
    paintRow(signatures.header, CoverHeaderHeight(), true);
    for (const QStringList& row : signatures.rows)
        paintRow(row, CoverSignatureRowHeight(), false);
    painter_.restore();
    rowTop_ = y;
}

int SheetPageCount(const Sheet& sheet)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    UseSheetPageLayout(writer);
    return LayOut(sheet, writer, HeadHeight(sheet, writer))->pageCount();
}

bool WriteSheetPdf(const Sheet& sheet, const QString& path, QString* problem)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *problem = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(QString::fromUtf8(kTitle) + (sheet.tag.isEmpty() ? QString() : QStringLiteral(" ") + sheet.tag));
        writer.setCreator(ProgramLine());
        UseSheetPageLayout(writer);
        PagePainter painter(writer);
        if (!painter.IsActive()) {
            *problem = QStringLiteral("无法生成 PDF");
            return false;
        }
        painter.PaintSheet(sheet);
    }
    if (!file.commit()) {
        *problem = file.errorString();
        return false;
    }
    return true;
}

}  // namespace sheet
