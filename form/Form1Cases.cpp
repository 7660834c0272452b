// Case files in the main form: the four actions, putting a case into the controls as a user
// would, the caption with the file's name and the unsaved-changes marker, and the question on
// closing with unsaved changes.
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "cases/CaseFile.h"
#include "form/CaseInfoDialog.h"
#include "form/Form1.h"
#include "form/HandlerBoundary.h"
#include "form/MessageBoxes.h"

namespace {

const QString kCaseFilter = QStringLiteral("算例文件 (*.svcase)");

}  // namespace

void TFrm1::CreateCaseActions()
{
    openCaseAction_ = new QAction(QStringLiteral("打开算例…"), this);
    openCaseAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    saveCaseAction_ = new QAction(QStringLiteral("保存算例"), this);
    saveCaseAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    saveCaseAsAction_ = new QAction(QStringLiteral("另存算例为…"), this);
    saveCaseAsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    caseInfoAction_ = new QAction(QStringLiteral("算例信息…"), this);
    for (QAction* action : {openCaseAction_, saveCaseAction_, saveCaseAsAction_, caseInfoAction_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(openCaseAction_, &QAction::triggered, this, [this] { form::RunHandler([this] { OpenCaseWithDialog(); }); });
    connect(saveCaseAction_, &QAction::triggered, this, [this] { form::RunHandler([this] { SaveCurrentCase(); }); });
    connect(saveCaseAsAction_, &QAction::triggered, this, [this] { form::RunHandler([this] { SaveCaseAs(); }); });
    connect(caseInfoAction_, &QAction::triggered, this, [this] { form::RunHandler([this] { EditCaseInfo(); }); });

    // Every change of a control may make the case differ from its file (or agree with it again).
    for (const auto& [name, edit] : edits_)
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateCaption(); });
    for (const auto& [name, combo] : combos_) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { UpdateCaption(); });
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this] { UpdateCaption(); });
    }
}

cases::Case TFrm1::CurrentCase() const
{
    cases::Case c;
    cases::CopyCaseInfo(caseInfo_, c);
    for (int i = 0; i < cases::kSelectionCount; ++i)
        c.selections[i] = combos_.at(cases::kSelections[i].combo)->currentIndex();
    for (int i = 0; i < cases::kFieldCount; ++i)
        c.fields[i] = edits_.at(cases::kFields[i].edit)->text().toStdString();
    return c;
}

void TFrm1::ApplyCase(const cases::Case& c)
{
    // Each control whose value changes reports the change and runs its handler, exactly as when
    // the user chooses or types; one that already holds its value runs nothing, as by hand.
    for (int i = 0; i < cases::kSelectionCount; ++i) {
        QComboBox* combo = combos_.at(cases::kSelections[i].combo);
        combo->setCurrentIndex(c.Selection(i));
        if (c.Selection(i) < 0)
            combo->setEditText(combo->property("prompt").toString());  // as before any choice
    }
    for (int i = 0; i < cases::kFieldCount; ++i)
        edits_.at(cases::kFields[i].edit)->setText(QString::fromStdString(c.Field(i)));
    // The numbers on screen belong to the case before; the sheet as well.
    for (const auto& [name, label] : results_)
        label->clear();
    lastSheet_.reset();
    EnableSheetActions(false);
    ClearCrossCheck();
    caseInfo_.project = c.project;
    caseInfo_.tag = c.tag;
    caseInfo_.note = c.note;
    caseInfo_.docNo = c.docNo;
    caseInfo_.revision = c.revision;
    caseInfo_.designPressure = c.designPressure;
    caseInfo_.drainageCredit = c.drainageCredit;
    caseInfo_.water = c.water;
    caseInfo_.valve = c.valve;
    UpdateCaption();
}

bool TFrm1::OpenCase(const QString& path)
{
    cases::Case c;
    try {
        c = cases::ReadCaseFile(path);
    } catch (const cases::CaseProblem& problem) {
        form::ShowError(this, cases::OpenFailedMessage(path, problem));
        return false;
    }
    caseFile_ = path;
    ApplyCase(c);
    savedCase_ = CurrentCase();
    UpdateCaption();
    return true;
}

bool TFrm1::SaveCase(const QString& path)
{
    const cases::Case c = CurrentCase();
    try {
        cases::WriteCaseFile(path, c);
    } catch (const cases::CaseProblem& problem) {
        form::ShowError(this, cases::SaveFailedMessage(path, problem));
        return false;
    }
    caseFile_ = path;
    savedCase_ = c;
    UpdateCaption();
    return true;
}

bool TFrm1::SaveCurrentCase() { return caseFile_.isEmpty() ? SaveCaseAs() : SaveCase(caseFile_); }

bool TFrm1::SaveCaseAs()
{
    QString suggested = caseFile_;
    if (suggested.isEmpty())
        suggested = (caseInfo_.tag.empty() ? QStringLiteral("算例") : QString::fromStdString(caseInfo_.tag))
                    + QStringLiteral(".") + QLatin1String(cases::kCaseFileSuffix);
    QString path = ChooseFile(true, suggested);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".") + QLatin1String(cases::kCaseFileSuffix);
        // The dialog asked about the name as typed; the file written is this one.
        if (QFileInfo::exists(path) && !MayReplace(path))
            return false;
    }
    return SaveCase(path);
}

// "替换 / 取消" before a file the dialog did not ask about is replaced.
bool TFrm1::MayReplace(const QString& path)
{
    QMessageBox box(QMessageBox::Warning, form::MessageCaption(),
                    QStringLiteral("“%1”已存在。要替换它吗？").arg(QFileInfo(path).fileName()), QMessageBox::NoButton,
                    this);
    QPushButton* replace = box.addButton(QStringLiteral("替换"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == replace;
}

void TFrm1::OpenCaseWithDialog()
{
    if (!MayDiscardChanges())
        return;
    const QString path = ChooseFile(false, caseFile_);
    if (!path.isEmpty())
        OpenCase(path);
}

void TFrm1::EditCaseInfo()
{
    form::CaseInfoDialog dialog(caseInfo_, this);
    dialog.setObjectName(QStringLiteral("CaseInfoDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    cases::Case info = caseInfo_;
    dialog.ApplyTo(info);
    SetCaseInfo(info);
}

void TFrm1::SetCaseInfo(const cases::Case& info)
{
    cases::CopyCaseInfo(info, caseInfo_);
    UpdateCaption();
    // The sheet of the last calculation names the case as the dialog now does; the water notes
    // follow the mark, the cross-check's relieving pressure the design pressure.
    RefreshCrossCheck();
}

QString TFrm1::ChooseFile(bool forSaving, const QString& suggested)
{
    if (fileChooser_)
        return fileChooser_(forSaving, suggested);
    return forSaving ? QFileDialog::getSaveFileName(this, QStringLiteral("另存算例为"), suggested, kCaseFilter)
                     : QFileDialog::getOpenFileName(this, QStringLiteral("打开算例"), suggested, kCaseFilter);
}

bool TFrm1::IsCaseModified() const { return !caseFile_.isEmpty() && !CurrentCase().SameValues(savedCase_); }

// A window that never opened or saved a case keeps its caption.
void TFrm1::UpdateCaption()
{
    if (caseFile_.isEmpty())
        return;
    setWindowTitle(clientArea_->windowTitle() + QStringLiteral(" - ") + QFileInfo(caseFile_).fileName()
                   + QStringLiteral("[*]"));
    setWindowModified(IsCaseModified());
}

// "保存 / 不保存 / 取消" when the case in the window differs from its file.
bool TFrm1::MayDiscardChanges()
{
    if (!IsCaseModified())
        return true;
    QMessageBox box(QMessageBox::Warning, form::MessageCaption(),
                    QStringLiteral("算例“%1”已修改。是否保存修改？").arg(QFileInfo(caseFile_).fileName()),
                    QMessageBox::NoButton, this);
    QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return SaveCurrentCase();
    return box.clickedButton() == discard;
}

void TFrm1::closeEvent(QCloseEvent* event)
{
    bool close = true;
    form::RunHandler([&] { close = MayDiscardChanges(); });
    if (close)
        event->accept();
    else
        event->ignore();
}
