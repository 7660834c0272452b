// The main form: building it from Form1.ui in its initial state, the binding the calculation
// reads through, and the wiring of every control's change or click to its handler.
#include "form/Form1.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <limits>

#include "calc/Calculation.h"
#include "calc/InputRules.h"
#include "form/CrossCheckDialog.h"
#include "form/ValveDialog.h"
#include "form/FieldTips.h"
#include "form/FormColors.h"
#include "form/HandlerBoundary.h"
#include "form/TShape.h"
#include "form/WheelGuard.h"
#include "runtime/Errors.h"
#include "ui_Form1.h"

TFrm1* Frm1 = nullptr;

namespace {

// The stored place of the window's top-left corner on the screen.
constexpr int kWindowLeft = 445;
constexpr int kWindowTop = 118;
// Fonts are "MS Sans Serif" at height −11, the result fields at −13 (heights in pixels).
constexpr int kFormFontPixels = 11;
constexpr int kResultFontPixels = 13;

constexpr int kEditCount = 17;
constexpr int kComboCount = 5;
constexpr int kResultCount = 4;

void SetPixelSize(QWidget* w, int pixels)
{
    if (w->font().pixelSize() == pixels)
        return;
    QFont font = w->font();
    font.setPixelSize(pixels);
    w->setFont(font);
}

}  // namespace

std::unique_ptr<TFrm1> CreateFrm1()
{
    auto form = std::make_unique<TFrm1>();
    Frm1 = form.get();
    calc::Frm1 = form.get();
    return form;
}

TFrm1::TFrm1(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TFrm1>())
{
    // The form's pixel font height reaches every control as it is created (Form1.ui gives the
    // family, inherited here), so no control lays its text out at a second size.
    SetPixelSize(this, kFormFontPixels);
    clientArea_ = new QWidget(this);
    ui->setupUi(clientArea_);

    // The client area keeps its fixed size inside a scroll area, so resizing the window moves
    // no control and scroll bars appear while the window is smaller than its content.
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidget(clientArea_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea_);

    setWindowTitle(clientArea_->windowTitle());
    resize(clientArea_->size());
    move(kWindowLeft, kWindowTop);

    for (int i = 1; i <= kEditCount; ++i) {
        const QString name = QStringLiteral("Edit%1").arg(i);
        edits_[name.toStdString()] = clientArea_->findChild<QLineEdit*>(name);
    }
    for (int i = 1; i <= kComboCount; ++i) {
        const QString name = QStringLiteral("ComboBoxEx%1").arg(i);
        combos_[name.toStdString()] = clientArea_->findChild<QComboBox*>(name);
    }
    for (int i = 1; i <= kResultCount; ++i) {
        const QString name = QStringLiteral("StaticText%1").arg(i);
        results_[name.toStdString()] = clientArea_->findChild<QLabel*>(name);
    }

    ApplyInitialState();
    ConnectHandlers();
    CreateSheetActions();
    CreateCaseActions();
    CreateHelpActions();
    CreateCrossCheck();
    CreateWaterProperties();
    CreateValveSelection();
    form::InstallFieldTips(clientArea_);
    ui->ComboBoxEx1->setFocus();
}

TFrm1::~TFrm1()
{
    if (Frm1 == this)
        Frm1 = nullptr;
    if (calc::Frm1 == this)
        calc::Frm1 = nullptr;
}

// What Form1.ui cannot say: pixel font heights, the combo boxes' prompts (uic clears them when
// it sets the index to −1), and the colours taken from the system palette.
void TFrm1::ApplyInitialState()
{
    SetPixelSize(clientArea_, kFormFontPixels);
    for (const auto& [name, label] : results_)
        SetPixelSize(label, kResultFontPixels);

    formcolors::SetBackground(scrollArea_->viewport(), formcolors::ButtonFace());
    formcolors::SetBackground(clientArea_, formcolors::ButtonFace());
    clientArea_->setAutoFillBackground(true);

    for (const auto& [name, combo] : combos_) {
        combo->setCompleter(nullptr);  // typed text is not completed into an item
        form::TakeWheelOnlyWithFocus(combo);
        combo->setEditText(combo->property("prompt").toString());
        formcolors::SetFontColor(combo, formcolors::Black());
    }
    for (const auto& [name, edit] : edits_)
        edit->setMaxLength(std::numeric_limits<int>::max());  // edits have no length limit
    for (QWidget* input : clientArea_->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(input) == nullptr && qobject_cast<QComboBox*>(input) == nullptr)
            continue;
        formcolors::SetBackground(input, input->isEnabled() ? formcolors::WindowBackground()
                                                            : formcolors::ButtonFace());
    }
    // Frm1 is not this window yet: the start steps find their controls here.
    for (const calc::rules::StartStep& step : calc::rules::kStartSteps)
        ApplyRule(step.op, clientArea_->findChild<QWidget*>(
                               QString::fromUtf8(step.control.data(), static_cast<qsizetype>(step.control.size()))));
}

std::string TFrm1::EditText(std::string_view name) const
{
    if (recordingReads_) {
        lastRead_ = name;
        readDuringClick_.set(cases::EditBit(name));
    }
    return edits_.at(std::string(name))->text().toStdString();
}

int TFrm1::ItemIndex(std::string_view name) const { return combos_.at(std::string(name))->currentIndex(); }

void TFrm1::SetResultText(std::string_view name, const std::string& text)
{
    results_.at(std::string(name))->setText(QString::fromStdString(text));
}

void TFrm1::ConnectHandlers()
{
    using Handler = void (TFrm1::*)(QObject*);
    const Handler editHandlers[kEditCount] = {
        &TFrm1::Edit1Change,  &TFrm1::Edit2Change,  &TFrm1::Edit3Change,  &TFrm1::Edit4Change,
        &TFrm1::Edit5Change,  &TFrm1::Edit6Change,  &TFrm1::Edit7Change,  &TFrm1::Edit8Change,
        &TFrm1::Edit9Change,  &TFrm1::Edit10Change, &TFrm1::Edit11Change, &TFrm1::Edit12Change,
        &TFrm1::Edit13Change, &TFrm1::Edit14Change, &TFrm1::Edit15Change, &TFrm1::Edit16Change,
        &TFrm1::Edit17Change};
    for (int i = 0; i < kEditCount; ++i) {
        QLineEdit* edit = edits_.at("Edit" + std::to_string(i + 1));
        const Handler handler = editHandlers[i];
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit, handler] { form::RunHandler([&] { (this->*handler)(edit); }); });
    }
    ConnectCombo(ui->ComboBoxEx1, &TFrm1::ComboBoxEx1Change);
    ConnectCombo(ui->ComboBoxEx2, &TFrm1::ComboBoxEx2Change);
    ConnectCombo(ui->ComboBoxEx3, &TFrm1::ComboBoxEx3Change);
    ConnectCombo(ui->ComboBoxEx4, &TFrm1::ComboBoxEx4Change);
    ConnectCombo(ui->ComboBoxEx5, &TFrm1::ComboBoxEx5Change);
    connect(ui->Button1, &QPushButton::clicked, this, [this] {
        failedEdit_.clear();
        form::RunHandler([this] { Button1Click(ui->Button1); });
        FocusFailedEdit();
    });
}

// A choice from the list reports its new index. Typing reports too: text that is exactly an
// item's caption selects that item, any other text leaves no item selected (index −1), and the
// typed text stays as typed.
void TFrm1::ConnectCombo(QComboBox* combo, void (TFrm1::*handler)(QObject*))
{
    connect(combo, &QComboBox::currentIndexChanged, this,
            [this, combo, handler] { form::RunHandler([&] { (this->*handler)(combo); }); });
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, combo, handler](const QString& text) {
        const int match = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (match != combo->currentIndex()) {
            const QSignalBlocker blocker(combo);
            const int cursor = combo->lineEdit()->cursorPosition();
            combo->setCurrentIndex(match);
            combo->lineEdit()->setText(text);
            combo->lineEdit()->setCursorPosition(cursor);
        }
        form::RunHandler([&] { (this->*handler)(combo); });
    });
}

// The calculation; when it completes without a failure, the inputs as they stood and the
// results it showed become the calculation sheet, and the API cross-check is worked out from
// the same fields.
void TFrm1::Button1Click(QObject* /*Sender*/)
{
    lastSheet_.reset();
    EnableSheetActions(false);
    ClearCrossCheck();

    struct Recording {
        const TFrm1& form;
        explicit Recording(const TFrm1& f) : form(f)
        {
            form.lastRead_.clear();
            form.readDuringClick_.reset();
            form.recordingReads_ = true;
        }
        ~Recording() { form.recordingReads_ = false; }
    } recording(*this);

    calc::CalculationValues values;
    try {
        values = calc::RunCalculation();
    } catch (const rt::EConvertError&) {
        failedEdit_ = lastRead_;  // a text fails as soon as it is read
        throw;
    }

    // Everything after the calculation, once: its report, read by the corner, the dialogs and
    // the sheet.
    cases::CalculationRecord record;
    record.editsRead = readDuringClick_;
    const char* const fields[] = {"StaticText1", "StaticText2", "StaticText3", "StaticText4"};
    for (std::size_t i = 0; i < record.results.size(); ++i)
        record.results[i] = results_.at(fields[i])->text().toStdString();
    reportCase_ = CurrentCase();
    reportWhen_ = QDateTime::currentDateTime();
    report_ = std::make_unique<cases::CaseReport>(cases::ReportOfRun(reportCase_, std::move(record), &values));
    ShowReport();
    EnableSheetActions(true);
}

// Once the conversion message is dismissed, the edit whose text it quotes gets the focus with
// its text selected, unless it is greyed out (the focus then stays where it was).
void TFrm1::FocusFailedEdit()
{
    const auto found = edits_.find(failedEdit_);
    if (found == edits_.end() || !found->second->isEnabled())
        return;
    found->second->setFocus(Qt::OtherFocusReason);
    found->second->selectAll();
}
