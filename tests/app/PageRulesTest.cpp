// The input-state rules as the desktop window shows them, step by step, for the steps the browser
// page's test plays too (web/tests/rule-steps.json): both compare with one file of states
// (web/tests/rule-states.txt), so the page shows what the window shows. With
// SVC_WRITE_RULE_STATES=1 in the environment the test writes that file instead of comparing.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <string>

#include "form/FormColors.h"
#include "form/TShape.h"
#include "tests/support/WindowFixture.h"

namespace {

// One line per input and frame: enabled or not, the combo box's text colour, the frame red or not.
std::string RuleState(const TFrm1& form)
{
    std::string state;
    for (int i = 1; i <= 17; ++i) {
        const auto* e = form.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i));
        state += "Edit" + std::to_string(i) + (e->isEnabled() ? " enabled" : " disabled") + " '"
                 + e->text().toStdString() + "'\n";
    }
    for (int i = 1; i <= 5; ++i) {
        const auto* c = form.findChild<QComboBox*>(QStringLiteral("ComboBoxEx%1").arg(i));
        const QColor text = formcolors::FontColor(c);
        const char* colour = text == formcolors::Blue() ? " blue" : text == formcolors::Gray() ? " gray" : " plain";
        state += "ComboBoxEx" + std::to_string(i) + (c->isEnabled() ? " enabled" : " disabled") + colour + " "
                 + std::to_string(c->currentIndex()) + "\n";
    }
    for (int i = 1; i <= 22; ++i) {
        const auto* s = form.findChild<TShape*>(QStringLiteral("Shape%1").arg(i));
        state += "Shape" + std::to_string(i) + (s->penColor() == formcolors::Red() ? " red" : " clear") + "\n";
    }
    return state;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PageRules : public testing_support::WindowFixture {};

TEST_F(PageRules, TheWindowShowsTheStatesThePageIsComparedWith)
{
    const QString dir = QStringLiteral(SVC_SOURCE_ROOT_DIR "/web/tests/");
    const QJsonArray steps = QJsonDocument::fromJson(ReadAll(dir + "rule-steps.json")).object().value("steps").toArray();
    ASSERT_FALSE(steps.isEmpty());
    std::string states = "# start\n" + RuleState(*form);
    for (int i = 0; i < steps.size(); ++i) {
        const QJsonObject step = steps[i].toObject();
        if (step.contains("choose")) {
            const std::string combo = step.value("choose").toString().toStdString();
            const int index = step.value("index").toInt();
            Choose(combo, index);
            states += "# " + std::to_string(i + 1) + ": choose " + combo + " " + std::to_string(index) + "\n";
        } else {
            const std::string edit = step.value("type").toString().toStdString();
            const std::string text = step.value("text").toString().toStdString();
            Type(edit, text);
            states += "# " + std::to_string(i + 1) + ": type " + edit + " '" + text + "'\n";
        }
        states += RuleState(*form);
    }
    const QString golden = dir + "rule-states.txt";
    if (std::getenv("SVC_WRITE_RULE_STATES") != nullptr) {
        QFile file(golden);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(states));
        return;
    }
    EXPECT_EQ(states, ReadAll(golden).toStdString());
}

}  // namespace
