// A fresh main window per test, shown headless, with helpers to choose, type and click as a
// user does.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <map>
#include <memory>
#include <string>

#include "form/Form1.h"
#include "tests/calc/CalcCases.h"

namespace testing_support {

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = CreateFrm1();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override { form.reset(); }

    QLineEdit* Edit(const std::string& name) const
    {
        return form->findChild<QLineEdit*>(QString::fromStdString(name));
    }
    QComboBox* Combo(const std::string& name) const
    {
        return form->findChild<QComboBox*>(QString::fromStdString(name));
    }
    std::string Result(const std::string& name) const
    {
        return form->findChild<QLabel*>(QString::fromStdString(name))->text().toStdString();
    }
    std::vector<std::string> ShownResults() const
    {
        return {Result("StaticText1"), Result("StaticText2"), Result("StaticText3"), Result("StaticText4")};
    }

    // Replaces an edit's text by typing: select all, delete, then the new characters.
    void Type(const std::string& edit, const std::string& text) const
    {
        QLineEdit* e = Edit(edit);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, QString::fromStdString(text));
    }
    void TypeAll(const std::map<std::string, std::string>& edits) const
    {
        for (const auto& [name, text] : edits)
            Type(name, text);
    }
    // Chooses an item from the drop-down list (index −1 leaves the selection alone).
    void Choose(const std::string& combo, int index) const
    {
        if (index >= 0)
            Combo(combo)->setCurrentIndex(index);
    }
    // The five selections in order (−1 leaves one alone), then the edits' texts, as typed.
    void Fill(const calc_cases::Selection& s, const calc_cases::Edits& edits) const
    {
        Choose("ComboBoxEx1", s.insulation);
        Choose("ComboBoxEx2", s.vessel);
        Choose("ComboBoxEx3", s.factor);
        Choose("ComboBoxEx4", s.opening);
        Choose("ComboBoxEx5", s.medium);
        TypeAll(edits);
    }
    void ClickCalculate() const
    {
        QTest::mouseClick(form->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    }

    std::unique_ptr<TFrm1> form;
};

}  // namespace testing_support
