// Start-up: the main form is created into Frm1, shown with its caption, runs until the window
// is closed, and the program's exit code is 0.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include "app/Application.h"
#include "app/StartUp.h"
#include "form/Form1.h"

namespace {

TEST(StartUp, RunsUntilTheWindowIsClosedAndReturnsZero)
{
    auto& application = *static_cast<TApplication*>(QCoreApplication::instance());
    bool sawWindow = false;
    QString caption;
    QString focused;
    QTimer::singleShot(50, [&] {
        sawWindow = Frm1 != nullptr && Frm1->isVisible();
        if (Frm1 != nullptr) {
            caption = Frm1->windowTitle();
            QWidget* focus = Frm1->focusWidget();
            while (focus != nullptr && focus->objectName().isEmpty())
                focus = focus->parentWidget();
            focused = focus != nullptr ? focus->objectName() : QString();
            Frm1->close();
        }
    });
    EXPECT_EQ(RunMainWindow(application), 0);
    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(caption.toStdString(), "安全阀计算程序");
    EXPECT_EQ(focused.toStdString(), "ComboBoxEx1");
    EXPECT_EQ(application.Title().toStdString(), "安全阀计算软件");
    EXPECT_EQ(Frm1, nullptr);  // the form is freed when the loop ends
}

}  // namespace
