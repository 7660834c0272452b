// The calculation sheet commands of the main form: the actions, the context menu, the
// clipboard, printing with a preview and PDF export. The sheet describes the last completed
// calculation.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "form/Form1.h"
#include "form/HandlerBoundary.h"
#include "form/MessageBoxes.h"
#include "sheet/SheetPages.h"

// Gives the sheet held in lastSheet_ three ways out: the clipboard, a printer by way of a preview,
// and a PDF file. The actions start disabled and are switched together by EnableSheetActions, yet
// each command also tests lastSheet_ itself and does nothing without a sheet. None of them changes
// the sheet; it is replaced when the cross-check is refreshed and dropped when another case is
// applied.
void TFrm1::CreateSheetActions()
{
    copySheetAction_ = new QAction(QStringLiteral("复制计算书"), this);
    copySheetAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    printSheetAction_ = new QAction(QStringLiteral("打印计算书…"), this);
    printSheetAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    exportSheetAction_ = new QAction(QStringLiteral("导出 PDF…"), this);
    for (QAction* action : {copySheetAction_, printSheetAction_, exportSheetAction_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        action->setEnabled(false);
        addAction(action);
    }
    connect(copySheetAction_, &QAction::triggered, this, [this] { form::RunHandler([this] { CopySheet(); }); });
    connect(printSheetAction_, &QAction::triggered, this, [this] { form::RunHandler([this] { ShowPrintPreview(); }); });
    connect(exportSheetAction_, &QAction::triggered, this,
            [this] { form::RunHandler([this] { ExportSheetWithDialog(); }); });
}

// Uses the three pointers unchecked, so CreateSheetActions must have run.
void TFrm1::EnableSheetActions(bool enabled)
{
    for (QAction* action : {copySheetAction_, printSheetAction_, exportSheetAction_})
        action->setEnabled(enabled);
}

// Right-click anywhere outside an edit (edits keep their own menu).
void TFrm1::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu is temporary and only borrows the form's actions, so its end deletes none of them.
    // The methods that create the cross-check, water, valve, case and help actions must all have
    // run before the first right-click.
    QMenu menu(this);
    menu.addAction(copySheetAction_);
    menu.addAction(printSheetAction_);
    menu.addAction(exportSheetAction_);
    menu.addAction(crossCheckAction_);
    menu.addAction(waterPropertiesAction_);
    menu.addAction(valveAction_);
    menu.addSeparator();
    menu.addAction(openCaseAction_);
    menu.addAction(saveCaseAction_);
    menu.addAction(saveCaseAsAction_);
    menu.addAction(caseInfoAction_);
    menu.addSeparator();
    menu.addAction(helpAction_);
    menu.addAction(aboutAction_);
    menu.exec(event->globalPos());
}

// The clipboard takes ownership of the data it is given, so MimeData has to supply an object that
// nothing else will delete.
void TFrm1::CopySheet() const
{
    if (lastSheet_)
        QApplication::clipboard()->setMimeData(lastSheet_->MimeData());
}

// Paints the whole sheet on each call; the device stays the caller's.
void TFrm1::PrintSheet(QPagedPaintDevice* device) const
{
    if (lastSheet_)
        sheet::PagePainter(*device).PaintSheet(*lastSheet_);
}

void TFrm1::ShowPrintPreview()
{
    if (!lastSheet_)
        return;
    // Declared before the preview, which keeps a pointer to it, and so destroyed after it. The
    // page layout is set before the preview is made, so that its first pages already have it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromUtf8(sheet::kTitle));
    sheet::UseSheetPageLayout(printer);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("打印计算书"));
    // The preview asks for its pages whenever it needs them, possibly several times, and passes
    // the printer to paint on.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintSheet(p); });
    preview.exec();
}

// True only when the PDF was written. A failed write is reported to the user here, with the file's
// name and the writer's reason; a missing sheet returns false without a message.
bool TFrm1::ExportSheet(const QString& path)
{
    if (!lastSheet_)
        return false;
    QString problem;
    if (sheet::WriteSheetPdf(*lastSheet_, path, &problem))
        return true;
    form::ShowError(this, QStringLiteral("无法导出计算书“%1”：%2。").arg(QFileInfo(path).fileName(), problem));
    return false;
}

void TFrm1::ExportSheetWithDialog()
{
    if (!lastSheet_)
        return;
    // The tag comes from the sheet, not from the controls. With the tag " PSV-1 " the suggestion
    // is the title followed by "-PSV-1.pdf"; with a blank tag it is the title and ".pdf" alone.
    const QString tag = lastSheet_->tag.trimmed();
    const QString suggested = QString::fromUtf8(sheet::kTitle) + (tag.isEmpty() ? QString() : u'-' + tag) +
                              QStringLiteral(".pdf");
    // A fileChooser_, when set, answers in place of the dialog; true asks for a name to save
    // under. An empty answer means cancelled.
    QString path = fileChooser_ ? fileChooser_(true, suggested)
                                : QFileDialog::getSaveFileName(this, QStringLiteral("导出计算书 PDF"), suggested,
                                                               QStringLiteral("PDF 文件 (*.pdf)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    // The result can be ignored, since ExportSheet has already shown any error.
    ExportSheet(path);
}
