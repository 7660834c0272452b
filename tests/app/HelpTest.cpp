// Help and About through the real window: F1 opens the user guide in one non-modal window with
// its sections and a working find bar; About names the program, its version, the Qt it runs on
// and its licence; neither changes anything the form shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextFrame>
#include <QTextTable>
#include <cstdlib>
#include <map>
#include <string>

#include "form/HelpWindow.h"
#include "tests/calc/CalcCases.h"
#include "tests/support/BoxCatcher.h"
#include "tests/support/FormState.h"
#include "tests/support/WindowFixture.h"

namespace {

using calc_cases::kGas;
using calc_cases::kVessel;
using calc_cases::Merge;
using testing_support::BoxCatcher;

class HelpInWindow : public testing_support::WindowFixture {
protected:
    // A computed case, so the state compared holds selections, texts, colours and results.
    void SetUp() override
    {
        WindowFixture::SetUp();
        Choose("ComboBoxEx1", 1);
        Choose("ComboBoxEx2", 1);
        Choose("ComboBoxEx3", 2);
        Choose("ComboBoxEx4", 2);
        Choose("ComboBoxEx5", 0);
        TypeAll(Merge({kVessel, kGas, {{"Edit15", "0.5"}, {"Edit16", "2"}}}));
        ClickCalculate();
        ASSERT_EQ(Result("StaticText4"), "476.1593");
    }
    std::map<std::string, std::string> State() const
    {
        return testing_support::FormState(form->findChild<QWidget*>(QStringLiteral("ClientArea")));
    }
    form::HelpWindow* OpenHelpWithF1() const
    {
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(form.get(), Qt::Key_F1);
        auto* help = form->findChild<form::HelpWindow*>();
        if (help != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(help));
            QApplication::setActiveWindow(help);  // as the window manager does for a new window
            EXPECT_TRUE(QTest::qWaitForWindowActive(help));
        }
        return help;
    }
    static QTextBrowser* Browser(form::HelpWindow* help) { return help->Browser(); }
    static QLineEdit* FindText(form::HelpWindow* help)
    {
        return help->findChild<QLineEdit*>(QStringLiteral("HelpFindText"));
    }
    // Types Chinese text as an input method delivers it, one character a key event.
    static void TypeText(QWidget* w, const QString& text)
    {
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    static QString Status(form::HelpWindow* help)
    {
        return help->findChild<QLabel*>(QStringLiteral("HelpFindStatus"))->text();
    }
};

TEST_F(HelpInWindow, F1OpensTheGuideInOneNonModalWindowAndChangesNothing)
{
    const auto before = State();
    form::HelpWindow* help = OpenHelpWithF1();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(help->windowTitle().toStdString(), "安全阀计算软件 - 帮助");
    const QString text = Browser(help)->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("安全阀计算软件 用户指南"))) << text.left(80).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("φ（锥形密封面的半锥角）按弧度计算")));
    EXPECT_FALSE(text.contains(QStringLiteral("|---|"))) << "Markdown tables must render as tables";
    int tables = 0;
    for (QTextFrame* frame : Browser(help)->document()->rootFrame()->childFrames())
        tables += qobject_cast<QTextTable*>(frame) != nullptr ? 1 : 0;
    EXPECT_GE(tables, 10);
    EXPECT_EQ(testing_support::Changes(before, State()), std::vector<std::string>{});
    EXPECT_NE(form->LastSheet(), nullptr) << "the calculation sheet stays available";

    // The form stays usable while the guide is open, and F1 again brings back the same window.
    Type("Edit16", "4");
    ClickCalculate();
    EXPECT_EQ(Result("StaticText4"), "238.0796");
    help->close();
    EXPECT_EQ(OpenHelpWithF1(), help);
    EXPECT_EQ(form->findChildren<form::HelpWindow*>().size(), 1);
}

TEST_F(HelpInWindow, AboutNamesProgramVersionQtAndLicenceAndChangesNothing)
{
    const auto before = State();
    BoxCatcher boxes;
    form->AboutAction()->trigger();
    ASSERT_EQ(boxes.boxes.size(), 1U);
    EXPECT_EQ(boxes.boxes[0].title, "关于 安全阀计算软件");
    const std::string& text = boxes.boxes[0].text;
    for (const std::string& expected : {std::string("安全阀计算软件"), std::string("版本 ") + SVC_VERSION,
                                        std::string("Qt ") + qVersion(), std::string("LicenseRef-proprietary")})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " missing in " << text;
    EXPECT_EQ(testing_support::Changes(before, State()), std::vector<std::string>{});
}

TEST_F(HelpInWindow, SectionsListScrollsToTheChosenHeading)
{
    form::HelpWindow* help = OpenHelpWithF1();
    ASSERT_NE(help, nullptr);
    auto* contents = help->findChild<QListWidget*>(QStringLiteral("HelpContents"));
    ASSERT_NE(contents, nullptr);
    const auto items = contents->findItems(QStringLiteral("8 需要注意的陷阱"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    EXPECT_FALSE(contents->findItems(QStringLiteral("    5.3 读取顺序"), Qt::MatchExactly).isEmpty());
    contents->setCurrentItem(items[0]);
    QTextBrowser* browser = Browser(help);
    EXPECT_EQ(browser->textCursor().block().text(), QStringLiteral("8 需要注意的陷阱"));
    EXPECT_GT(browser->verticalScrollBar()->value(), 0);
    EXPECT_LE(std::abs(browser->cursorRect().top() - browser->document()->documentMargin()), 2);
    EXPECT_EQ(contents->currentItem(), items[0]);

    // Reading on marks the section in view; at the top, above section 1, none is marked.
    browser->verticalScrollBar()->setValue(browser->verticalScrollBar()->value() + 40);
    EXPECT_EQ(contents->currentItem(), items[0]);
    browser->verticalScrollBar()->setValue(0);
    EXPECT_EQ(contents->currentRow(), -1);
}

TEST_F(HelpInWindow, CtrlFFindsForwardBackwardWrapsAndEscClosesTheBar)
{
    form::HelpWindow* help = OpenHelpWithF1();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->FindBar()->isVisible());
    QTest::keyClick(Browser(help), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(help->FindBar()->isVisible());
    QLineEdit* find = FindText(help);
    EXPECT_TRUE(find->hasFocus());

    TypeText(find, QStringLiteral("弧度"));  // typing finds the first place
    QTextCursor first = Browser(help)->textCursor();
    EXPECT_EQ(first.selectedText(), QStringLiteral("弧度"));
    QTest::keyClick(find, Qt::Key_Return);
    const int second = Browser(help)->textCursor().selectionStart();
    EXPECT_GT(second, first.selectionStart());
    QTest::keyClick(find, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Browser(help)->textCursor().selectionStart(), first.selectionStart());
    EXPECT_TRUE(Status(help).isEmpty());

    // Backward from the first place wraps round to the last one.
    EXPECT_TRUE(help->Find(true));
    const int last = Browser(help)->textCursor().selectionStart();
    EXPECT_GT(last, second);
    EXPECT_TRUE(help->Find(false));
    EXPECT_EQ(Browser(help)->textCursor().selectionStart(), first.selectionStart());

    find->clear();
    TypeText(find, QStringLiteral("不在指南中的词"));
    EXPECT_EQ(Status(help).toStdString(), "未找到");
    EXPECT_FALSE(help->Find(false));

    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_FALSE(help->FindBar()->isVisible());
    EXPECT_TRUE(Status(help).isEmpty());
}

}  // namespace
