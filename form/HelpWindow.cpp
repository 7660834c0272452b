// The help window and the About text.
#include "form/HelpWindow.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtGlobal>

// The resource file lives in a static library: register it explicitly (outside any namespace).
static void InitHelpResource() { Q_INIT_RESOURCE(help); }

namespace form {

namespace {

const QString kGuideResource = QStringLiteral(":/help/user-guide.zh_CN.md");
const QString kProgramName = QStringLiteral("安全阀计算软件");
// The licence the package and the AppStream metainfo declare (LicenseRef-proprietary).
const QString kLicence = QStringLiteral("专有软件，保留所有权利（LicenseRef-proprietary）。"
                                        "仅限授权用户使用，未经许可不得复制或分发。");
// Starting widths for the two panes. They add up to 860, not the 900 of the window, and QSplitter
// shares out the difference by their relative sizes.
constexpr int kContentsWidth = 220;
constexpr int kGuideWidth = 640;
constexpr int kWindowWidth = 900;
constexpr int kWindowHeight = 680;
constexpr int kSectionLevels = 3;  // "##" and "###" are listed, "#" is the title

}  // namespace

// Gives an empty string when the resource cannot be opened; the window then opens with a blank
// guide and an empty section list instead of failing.
QString UserGuideMarkdown()
{
    // Registration has to come before the open, because a path inside an unregistered resource
    // does not exist for QFile.
    InitHelpResource();
    QFile file(kGuideResource);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString AboutText()
{
    // The four values go in through one arg() call, which fills the placeholders in a single pass,
    // so a "%" sequence inside a value is not replaced in turn. SVC_VERSION must expand to a
    // string literal, since QStringLiteral accepts nothing else.
    return QStringLiteral("<h3>%1</h3>"
                          "<p>外部火灾工况下压力容器安全阀计算</p>"
                          "<p>版本 %2<br>运行于 Qt %3</p>"
                          "<p>许可证：%4</p>"
                          "<p>计算结果仅供参考。使用说明见“帮助”（F1）。</p>")
        .arg(kProgramName, QStringLiteral(SVC_VERSION), QString::fromLatin1(qVersion()), kLicence.toHtmlEscaped());
}

// Qt::Window makes this a top-level window even when it has a parent; the parent still owns it and
// deletes it.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(kProgramName + QStringLiteral(" - 帮助"));
    // Closing hides the window and keeps the object, so showing it again brings back the same
    // reading place and find text.
    setAttribute(Qt::WA_DeleteOnClose, false);

    browser_ = new QTextBrowser;
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenLinks(false);  // no network, no external browser: the guide is all there is
    browser_->document()->setDocumentMargin(12);
    browser_->setMarkdown(UserGuideMarkdown());

    contents_ = new QListWidget;
    contents_->setObjectName(QStringLiteral("HelpContents"));
    // Reads the heading blocks of the parsed document, so it has to follow setMarkdown().
    FillContents();
    // These two connections run in opposite directions: choosing a row scrolls the guide, and
    // scrolling the guide chooses a row. FollowSection() breaks the circle by silencing the list
    // while it sets the row.
    connect(contents_, &QListWidget::currentRowChanged, this, &HelpWindow::ShowSection);
    connect(browser_->verticalScrollBar(), &QScrollBar::valueChanged, this, &HelpWindow::FollowSection);

    auto* splitter = new QSplitter;
    splitter->addWidget(contents_);
    splitter->addWidget(browser_);
    // The guide pane alone has a stretch factor, so it takes the extra width when the window grows
    // and the list keeps its own.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kContentsWidth, kGuideWidth});

    findBar_ = new QWidget;
    findBar_->setObjectName(QStringLiteral("HelpFindBar"));
    findText_ = new QLineEdit;
    findText_->setObjectName(QStringLiteral("HelpFindText"));
    findText_->setPlaceholderText(QStringLiteral("查找内容"));
    findText_->setClearButtonEnabled(true);
    auto* previous = new QToolButton;
    previous->setText(QStringLiteral("上一个"));
    previous->setToolTip(QStringLiteral("向前查找 (Shift+Enter)"));
    auto* next = new QToolButton;
    next->setText(QStringLiteral("下一个"));
    next->setToolTip(QStringLiteral("向后查找 (Enter)"));
    auto* close = new QToolButton;
    close->setText(QStringLiteral("关闭"));
    close->setToolTip(QStringLiteral("关闭查找栏 (Esc)"));
    findStatus_ = new QLabel;
    findStatus_->setObjectName(QStringLiteral("HelpFindStatus"));
    auto* barLayout = new QHBoxLayout(findBar_);
    barLayout->setContentsMargins(6, 2, 6, 4);
    barLayout->addWidget(new QLabel(QStringLiteral("查找：")));
    barLayout->addWidget(findText_, 1);
    barLayout->addWidget(previous);
    barLayout->addWidget(next);
    barLayout->addWidget(findStatus_);
    barLayout->addWidget(close);
    findBar_->hide();

    connect(next, &QToolButton::clicked, this, [this] { Find(false); });
    connect(previous, &QToolButton::clicked, this, [this] { Find(true); });
    connect(close, &QToolButton::clicked, this, &HelpWindow::HideFindBar);
    connect(findText_, &QLineEdit::returnPressed, this, [this] { Find(false); });
    connect(findText_, &QLineEdit::textEdited, this, [this] {
        // Typing searches on from where the current match starts, so the match grows in place.
        QTextCursor cursor = browser_->textCursor();
        // A forward search starts after the current selection. With "val" selected at 40 to 43,
        // typing "v" would search from 43 and pass over "valv" at 40; collapsing the cursor to 40
        // finds it there.
        cursor.setPosition(cursor.selectionStart());
        browser_->setTextCursor(cursor);
        Find(false);
    });
    auto* findShortcut = new QShortcut(QKeySequence::Find, this);
    connect(findShortcut, &QShortcut::activated, this, &HelpWindow::ShowFindBar);
    // Find-next and find-previous belong to the whole window, so they also work while the bar is
    // hidden, on the text still held in its field.
    auto* nextShortcut = new QShortcut(QKeySequence::FindNext, this);
    connect(nextShortcut, &QShortcut::activated, this, [this] { Find(false); });
    auto* previousShortcut = new QShortcut(QKeySequence::FindPrevious, this);
    connect(previousShortcut, &QShortcut::activated, this, [this] { Find(true); });
    // Bound to the find field alone. The shortcut takes Shift+Enter before the field sees it;
    // otherwise the field would emit returnPressed and search forward.
    auto* backShortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return), findText_);
    backShortcut->setContext(Qt::WidgetShortcut);
    connect(backShortcut, &QShortcut::activated, this, [this] { Find(true); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), findBar_);
    // Esc closes the bar while the focus is in the field or on one of the bar's buttons, not while
    // it is in the guide.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &HelpWindow::HideFindBar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter, 1);
    layout->addWidget(findBar_);
    resize(kWindowWidth, kWindowHeight);
    // The guide opens at its top with the focus in it (keys scroll it); the list only follows.
    browser_->setFocus(Qt::OtherFocusReason);
}

// The guide's sections, from the heading blocks the Markdown reader made.
void HelpWindow::FillContents()
{
    // Ordinary text blocks have heading level 0, so the range test drops them together with the
    // title.
    for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level < 2 || level > kSectionLevels)
            continue;
        // A "##" heading gets no indent and a "###" heading gets four spaces. Passing the list to
        // the constructor appends the item and gives the list ownership.
        auto* item = new QListWidgetItem(QString(4 * (level - 2), u' ') + block.text(), contents_);
        // Holds the heading's character position in the document. Blocks are visited in document
        // order, so positions rise with the row, which FollowSection() relies on.
        item->setData(Qt::UserRole, block.position());
    }
}

// Scrolls the guide so that the chosen section's heading is at the top.
void HelpWindow::ShowSection(int row)
{
    // The list reports row -1 when it has no current item, and item(-1) would be null.
    if (row < 0)
        return;
    const int position = contents_->item(row)->data(Qt::UserRole).toInt();
    QTextCursor cursor(browser_->document());
    cursor.setPosition(position);
    browser_->setTextCursor(cursor);
    // The rectangle is relative to the visible area and must be read after setTextCursor(), which
    // may itself scroll. With the bar at 1000, the heading at 300 and a margin of 12, the bar goes
    // to 1288. Near the end of the guide the bar stops at its maximum, so the heading may stay
    // lower.
    const QRect place = browser_->cursorRect(cursor);
    QScrollBar* bar = browser_->verticalScrollBar();
    bar->setValue(bar->value() + place.top() - browser_->document()->documentMargin());
}

// Marks in the list the section the top of the guide's view is in (as reading or finding moves it).
void HelpWindow::FollowSection()
{
    // Probes one pixel below the margin, where ShowSection() puts a heading's top, so a section
    // just chosen counts as the current one.
    const QPoint top(0, static_cast<int>(browser_->document()->documentMargin()) + 1);
    const int position = browser_->cursorForPosition(top).position();
    // Stays -1 while the view is above the first listed heading, which leaves no row marked.
    int row = -1;
    // Finds the last heading at or before the position: with headings at 40, 300 and 900 and a
    // position of 500, the row is 1.
    for (int i = 0; i < contents_->count() && contents_->item(i)->data(Qt::UserRole).toInt() <= position; ++i)
        row = i;
    // Without this, setCurrentRow() would call ShowSection() and pull the reader back to the
    // section's heading on each scroll. The highlight still moves, since only the list's own
    // signals are blocked.
    const QSignalBlocker quiet(contents_);
    contents_->setCurrentRow(row);
}

void HelpWindow::ShowFindBar()
{
    // Shown before the focus is set, because a hidden field cannot take it.
    findBar_->show();
    findText_->setFocus(Qt::ShortcutFocusReason);
    findText_->selectAll();
}

void HelpWindow::HideFindBar()
{
    findBar_->hide();
    findStatus_->clear();
    // Hands the focus back to the guide so that the keys scroll it again.
    browser_->setFocus(Qt::OtherFocusReason);
}

bool HelpWindow::Find(bool backward)
{
    const QString text = findText_->text();
    findStatus_->clear();
    if (text.isEmpty())
        return false;
    // Neither direction asks for case sensitivity, so upper and lower case match each other.
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (browser_->find(text, flags))
        return true;
    // The first search ran from the cursor to one end of the guide. Starting again from the
    // opposite end covers the whole text, so a second failure means the text is absent; the cursor
    // then stays at that end, with nothing selected.
    QTextCursor wrap(browser_->document());
    wrap.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    browser_->setTextCursor(wrap);
    if (browser_->find(text, flags))
        return true;
    findStatus_->setText(QStringLiteral("未找到"));
    return false;
}

}  // namespace form
