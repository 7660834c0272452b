// The calculation sheet commands of the main form: the two actions, the context menu, the
// clipboard and printing with a preview. The sheet describes the last completed calculation.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "form/Form1.h"
#include "form/HandlerBoundary.h"
#include "ui_Form1.h"

namespace {

// Each combo box's subject, as its prompt names it.
const char* const kSelectionCaptions[] = {"保温类型", "压力设备类型", "容器外壁纠正系数", "安全阀开启方式", "介质类型"};
const QString kNotChosen = QStringLiteral("未选择");

// The edits in the order the window shows them, each with the label that names it (and its unit).
const std::pair<const char*, const char*> kEditLabels[] = {
    {"Edit1", "Label1"},   {"Edit2", "Label2"},   {"Edit3", "Label3"},   {"Edit4", "Label4"},
    {"Edit5", "Label5"},   {"Edit6", "Label6"},   {"Edit7", "Label7"},   {"Edit9", "Label11"},
    {"Edit10", "Label12"}, {"Edit11", "Label13"}, {"Edit12", "Label14"}, {"Edit13", "Label15"},
    {"Edit14", "Label16"}, {"Edit15", "Label19"}, {"Edit16", "Label20"}, {"Edit8", "Label8"},
    {"Edit17", "Label22"}};

const std::pair<const char*, const char*> kResultLabels[] = {
    {"StaticText1", "Label9"}, {"StaticText2", "Label10"}, {"StaticText3", "Label17"}, {"StaticText4", "Label18"}};

}  // namespace

void TFrm1::CreateSheetActions()
{
    copySheetAction_ = new QAction(QStringLiteral("复制计算书"), this);
    copySheetAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    printSheetAction_ = new QAction(QStringLiteral("打印计算书…"), this);
    printSheetAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    for (QAction* action : {copySheetAction_, printSheetAction_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        action->setEnabled(false);
        addAction(action);
    }
    connect(copySheetAction_, &QAction::triggered, this, [this] { form::RunHandler([this] { CopySheet(); }); });
    connect(printSheetAction_, &QAction::triggered, this, [this] { form::RunHandler([this] { ShowPrintPreview(); }); });
}

// Right-click anywhere outside an edit (edits keep their own menu).
void TFrm1::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(copySheetAction_);
    menu.addAction(printSheetAction_);
    menu.addAction(crossCheckAction_);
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

std::unique_ptr<form::CalculationSheet> TFrm1::MakeSheet(const std::set<std::string, std::less<>>& editsRead) const
{
    auto sheet = std::make_unique<form::CalculationSheet>();
    sheet->when = QDateTime::currentDateTime();
    sheet->project = QString::fromStdString(caseInfo_.project);
    sheet->tag = QString::fromStdString(caseInfo_.tag);
    sheet->note = QString::fromStdString(caseInfo_.note);

    calc::FormSnapshot snapshot;
    int comboNumber = 0;
    for (const char* caption : kSelectionCaptions) {
        const std::string name = "ComboBoxEx" + std::to_string(++comboNumber);
        const QComboBox* combo = combos_.at(name);
        snapshot.indices[name] = combo->currentIndex();
        sheet->selections.emplace_back(QString::fromUtf8(caption),
                                       combo->currentIndex() >= 0 ? combo->currentText() : kNotChosen);
    }
    for (const auto& [edit, label] : kEditLabels) {
        const QString text = edits_.at(edit)->text();
        snapshot.texts[edit] = text.toStdString();
        if (editsRead.count(edit) != 0)
            sheet->inputs.emplace_back(clientArea_->findChild<QLabel*>(QString::fromLatin1(label))->text(), text);
    }
    snapshot.editsRead = editsRead;
    sheet->intermediates = calc::IntermediateValues(snapshot);
    for (const std::string& note : calc::CaseNotes(snapshot))
        sheet->notes.push_back(QString::fromStdString(note));
    for (const auto& [field, label] : kResultLabels)
        sheet->results.emplace_back(clientArea_->findChild<QLabel*>(QString::fromLatin1(label))->text(),
                                    results_.at(field)->text());
    return sheet;
}

void TFrm1::CopySheet() const
{
    if (lastSheet_)
        QApplication::clipboard()->setMimeData(lastSheet_->MimeData());
}

void TFrm1::PrintSheet(QPagedPaintDevice* device) const
{
    if (lastSheet_)
        lastSheet_->Print(device);
}

void TFrm1::ShowPrintPreview()
{
    if (!lastSheet_)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("安全阀计算书"));
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("打印计算书"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintSheet(p); });
    preview.exec();
}
