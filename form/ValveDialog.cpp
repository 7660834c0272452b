// The selection dialog.
#include "form/ValveDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "calc/CaseStatus.h"
#include "calc/ValveSelectionForm.h"
#include "calc/ValveSelectionText.h"
#include "form/CrossCheckDialog.h"

namespace form {

namespace {

// Escapes text before it goes into the page, so that "<" in a message appears as a character and
// does not start a tag.
QString Q(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

// The order is shared with the type box: the constructor casts a type to an item index, and
// Texts() turns the index back through this array. It must therefore follow the enum's numbering,
// with Conventional first, because Texts() treats index 0 as the unset choice.
constexpr calc::ValveType kTypes[] = {calc::ValveType::Conventional, calc::ValveType::Bellows, calc::ValveType::Pilot};
// Item 0 of the letter box. It is a caption, not a letter, and Texts() turns it into an empty
// string.
const QString kNoLetter = QStringLiteral("（不选字母：按制造厂的面积和 K_r）");

// The field is created without a parent; adding it to the dialog's layout gives it one.
QLineEdit* Edit(const char* name, const std::string& text)
{
    auto* edit = new QLineEdit(QString::fromStdString(text));
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// The sizes and the rating name the valve; the capacity is checked without them.
bool IsIdentification(int key)
{
    return key == cases::kValveDnInKey || key == cases::kValveDnOutKey || key == cases::kValvePnKey;
}

}  // namespace

calc::ValveSelectionResult ValveSelectionOfView(const ValveView& view, const cases::ValveTexts& valve)
{
    return calc::ValveSelectionOf(view.input, view.cross, cases::ValveChoiceOf(valve));
}

QString ValveSelectionHtml(const ValveView& view, const cases::ValveTexts& valve)
{
    const calc::ValveSelectionResult r = ValveSelectionOfView(view, valve);
    // The case's one status with this choice, as the corner will show it once the choice is kept.
    const calc::CaseVerdict verdict = calc::CaseVerdictOf({{}, view.invalid, &view.cross, &r});
    // Both values go in through one arg() call, so a "%1" or "%2" inside the reason is shown as it
    // is and not filled in.
    QString html = QStringLiteral("<h3>选型与校核</h3><p><b>结论：%1</b>　%2</p>")
                       .arg(QString::fromUtf8(calc::CaseStatusCaption(verdict.status)), Q(verdict.Reason()));
    html += QStringLiteral("<table border=1 cellspacing=0 cellpadding=3>");
    for (const calc::ValveRow& row : calc::ValveRows(r, view.cross.areaApi, view.cross.kd))
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(Q(row.name), Q(row.text));
    html += QStringLiteral("</table>");
    // Collects the notes in the order they appear: the problem with the texts, then the findings,
    // then the remaining notes.
    std::vector<std::string> notes;
    // At most one problem with the texts is reported, and a form problem hides a number problem. A
    // wrong DN or PN is introduced as a faulty specification, because the capacity check does not
    // need it; any other bad number is introduced as preventing the check.
    if (const auto problem = cases::ValveFormProblem(valve))
        notes.push_back("所选阀门无法校核：" + problem->text);
    else if (const auto number = cases::ValveNumberProblem(valve))
        notes.push_back((IsIdentification(number->key) ? "所选阀门的规格有误：" : "所选阀门无法校核：") + number->text);
    for (const calc::Finding& finding : calc::CaseFindings(r))
        notes.push_back(finding.text);
    for (const std::string& note : calc::ValveNotes(r))
        notes.push_back(note);
    // Skipped when there are no notes, so no empty coloured paragraph appears. The line break is
    // added after Q(), which would otherwise escape it into visible text.
    if (!notes.empty()) {
        html += QStringLiteral("<p style='color:#7a4a00; background:#fff3cd'>");
        for (const std::string& note : notes)
            html += Q(note) + QStringLiteral("<br>");
        html += QStringLiteral("</p>");
    }
    // Written whatever the verdict is, so the list for the checker does not depend on the notes
    // above it.
    html += QStringLiteral("<p><b>须由校核人确认</b></p><ul>");
    for (const std::string& line : calc::ValveChecklist(r))
        html += QStringLiteral("<li>%1</li>").arg(Q(line));
    html += QStringLiteral("</ul>");
    return html;
}

// Keeps its own copy of the view, so the caller's may go away while the dialog is open. All the
// input widgets are created in the initialiser list because Show(), called at the end, reads every
// one of them.
ValveDialog::ValveDialog(QWidget* parent, const ValveView& view, const cases::ValveTexts& valve)
    : QDialog(parent), view_(view), page_(new QLabel), model_(Edit("valveModel", valve.model)),
      dnIn_(Edit("valveDnIn", valve.dnIn)), dnOut_(Edit("valveDnOut", valve.dnOut)), pn_(Edit("valvePn", valve.pn)),
      type_(new QComboBox), letter_(new QComboBox), area_(Edit("valveArea", valve.area)), k_(Edit("valveK", valve.k)),
      kb_(Edit("valveKb", valve.kb))
{
    setWindowTitle(QStringLiteral("选型与校核"));
    QScrollArea* scroll = ScrollingPage(page_, QStringLiteral("valvePage"));

    type_->setObjectName(QStringLiteral("valveType"));
    for (const calc::ValveType t : kTypes)
        type_->addItem(QString::fromUtf8(calc::ValveTypeCaption(t)));
    // An empty or unrecognised type shows as Conventional.
    type_->setCurrentIndex(static_cast<int>(cases::ValveTypeOfText(valve.type).value_or(calc::ValveType::Conventional)));
    letter_->setObjectName(QStringLiteral("valveLetter"));
    letter_->addItem(kNoLetter);
    for (const calc::Orifice& o : calc::OrificeTable())
        letter_->addItem(QString::fromLatin1(o.letter));
    // findText() gives -1 for a letter that is not in the table, and max() turns that into item 0,
    // the entry for no letter.
    letter_->setCurrentIndex(std::max(0, letter_->findText(QString::fromStdString(valve.letter))));
    dnIn_->setPlaceholderText(QStringLiteral("如 DN50"));
    dnOut_->setPlaceholderText(QStringLiteral("如 DN80"));
    for (QLineEdit* dn : {dnIn_, dnOut_})
        dn->setToolTip(QStringLiteral("公称通径：正整数，可写作 DN50、DN 50 或 50"));
    pn_->setPlaceholderText(QStringLiteral("如 PN16 或 Class 150"));
    pn_->setToolTip(QStringLiteral("公称压力 PN（bar）：PN16、PN 16 或 16，可带小数（PN 2.5）；"
                                   "或 ASME 压力等级 Class 150、CL150、150LB，按 PN 20、50、110、150、260、420"
                                   "（Class 150、300、600、900、1500、2500）计"));
    area_->setPlaceholderText(QStringLiteral("mm²"));
    area_->setToolTip(QStringLiteral("制造厂给出的实际流道面积 A_r [mm²]，与 K_r 一同填写；"
                                     "选了 API 526 字母时，填写后按制造厂的面积和 K_r 校核"));
    k_->setToolTip(QStringLiteral("制造厂经型式试验认证的额定排量系数 K_r，0 < K_r ≤ 1（0.9 不写作 90）"));
    kb_->setToolTip(QStringLiteral("制造厂给出的背压系数 Kb（波纹管平衡式、先导式），0 < Kb ≤ 1（0.9 不写作 90）"));

    // The labels are the batch's Chinese column headers of the same texts (cases/HeaderAliases).
    auto* inputs = new QFormLayout;
    inputs->addRow(QStringLiteral("阀门型号"), model_);
    inputs->addRow(QStringLiteral("入口通径 DN"), dnIn_);
    inputs->addRow(QStringLiteral("出口通径 DN"), dnOut_);
    inputs->addRow(QStringLiteral("公称压力 PN"), pn_);
    inputs->addRow(QStringLiteral("阀型"), type_);
    inputs->addRow(QStringLiteral("API 526 孔口字母"), letter_);
    inputs->addRow(QStringLiteral("实际流道面积(mm²)"), area_);
    inputs->addRow(QStringLiteral("额定排量系数 K"), k_);
    inputs->addRow(QStringLiteral("背压系数 Kb"), kb_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton* clear = buttons->addButton(QStringLiteral("清除选型"), QDialogButtonBox::ResetRole);
    clear->setObjectName(QStringLiteral("valveClear"));
    auto* layout = new QVBoxLayout(this);
    // The page takes the spare height; the input rows and the buttons keep theirs.
    layout->addWidget(scroll, 1);
    layout->addLayout(inputs);
    layout->addWidget(buttons);

    // The Close button has the reject role, so this is its only way out. Nothing is lost by it,
    // because each change has already been sent through valveChanged.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Clears everything in silence and then calls Changed() once, so listeners get one empty
    // choice and not a series of half-cleared ones.
    connect(clear, &QPushButton::clicked, this, [this] {
        for (QLineEdit* edit : {model_, dnIn_, dnOut_, pn_, area_, k_, kb_}) {
            const QSignalBlocker blocker(edit);
            edit->clear();
        }
        // A combo box signals changes made by code too, so without these blockers each reset could
        // trigger its own Changed().
        const QSignalBlocker t(type_), l(letter_);
        type_->setCurrentIndex(0);
        letter_->setCurrentIndex(0);
        Changed();
    });
    // textEdited is emitted for the user's edits and not for setText(), so filling a field from
    // code does not count as a change of the valve.
    for (QLineEdit* edit : {model_, dnIn_, dnOut_, pn_, area_, k_, kb_})
        connect(edit, &QLineEdit::textEdited, this, &ValveDialog::Changed);
    // Connected after the starting indexes are set; otherwise opening the dialog on a stored valve
    // would already report a change.
    connect(type_, &QComboBox::currentIndexChanged, this, &ValveDialog::Changed);
    // A letter names the body; the maker's area and K_r, when both are given, decide the capacity.
    connect(letter_, &QComboBox::currentIndexChanged, this, &ValveDialog::Changed);
    // Fills the page without emitting valveChanged, since opening the dialog changes no choice.
    Show();
    resize(640, 720);
}

// Builds the choice from the widgets at each call. The texts are passed on as typed, with no
// trimming or checking here; problems with them are reported on the page.
cases::ValveTexts ValveDialog::Texts() const
{
    cases::ValveTexts v;
    v.model = model_->text().toStdString();
    v.dnIn = dnIn_->text().toStdString();
    v.dnOut = dnOut_->text().toStdString();
    v.pn = pn_->text().toStdString();
    // Conventional, the first item, is written only alongside something else, so that an
    // untouched dialog leaves the case without a valve.
    v.type = type_->currentIndex() > 0 ? calc::ValveTypeWord(kTypes[type_->currentIndex()]) : "";
    // Index 0 must give an empty string, or the caption of the no-letter entry would be stored as
    // the letter.
    v.letter = letter_->currentIndex() > 0 ? letter_->currentText().toStdString() : "";
    v.area = area_->text().toStdString();
    v.k = k_->text().toStdString();
    v.kb = kb_->text().toStdString();
    // Has to follow the reading of the other fields. With just a model typed, the type is still
    // empty here and becomes the word for Conventional; with nothing entered it stays empty.
    if (!v.Empty() && v.type.empty())
        v.type = calc::ValveTypeWord(calc::ValveType::Conventional);
    return v;
}

// Replaces the calculation under the dialog and keeps what the user has entered. It emits nothing,
// so a listener may call it in answer to valveChanged without starting a loop.
void ValveDialog::SetView(const ValveView& view)
{
    view_ = view;
    Show();
}

// Single path for user changes: the page is brought up to date first, so it already matches the
// texts when the listeners receive them.
void ValveDialog::Changed()
{
    Show();
    emit valveChanged(Texts());
}

// Rebuilds the whole page from the stored view and the current widgets. Unlike QWidget::show(), it
// does not make the dialog visible.
void ValveDialog::Show() { page_->setText(ValveSelectionHtml(view_, Texts())); }

}  // namespace form
