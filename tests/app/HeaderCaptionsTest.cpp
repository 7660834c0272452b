// The captions a table may use as column headers are the window's own: each field's label (the
// label on its row, left of it), each selection's prompt, and the labels of the case
// information dialog; and every key has one.
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QLabel>
#include <set>
#include <string>

#include "cases/CaseKeys.h"
#include "cases/HeaderAliases.h"
#include "form/CaseInfoDialog.h"
#include "tests/support/WindowFixture.h"

namespace {

class HeaderCaptions : public testing_support::WindowFixture {
protected:
    // The label on the edit's row that starts nearest to its left.
    QString LabelLeftOf(const QWidget* edit) const
    {
        const QLabel* nearest = nullptr;
        for (const QLabel* label : edit->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            const QRect g = label->geometry();
            if (g.center().y() < edit->geometry().top() || g.center().y() > edit->geometry().bottom()
                || g.left() >= edit->geometry().left())
                continue;
            if (nearest == nullptr || g.left() > nearest->geometry().left())
                nearest = label;
        }
        return nearest == nullptr ? QString() : nearest->text();
    }

    QString CaptionInWindow(std::string_view key) const
    {
        if (const auto f = cases::FieldOfKey(key))
            return LabelLeftOf(Edit(cases::kFields[*f].edit));
        if (const auto s = cases::SelectionOfKey(key))
            return Combo(cases::kSelections[*s].combo)->property("prompt").toString();
        const form::CaseInfoDialog dialog(cases::Case{}, form.get());
        const auto* layout = qobject_cast<QFormLayout*>(dialog.layout());
        const auto* field = dialog.findChild<QWidget*>(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
        if (layout == nullptr || field == nullptr)
            return {};
        const auto* label = qobject_cast<QLabel*>(layout->labelForField(const_cast<QWidget*>(field)));
        return label == nullptr ? QString() : label->text();
    }
};

TEST_F(HeaderCaptions, AreTheLabelsAndPromptsOfTheWindow)
{
    std::set<std::string> keys;
    for (const cases::HeaderAlias& alias : cases::kHeaderAliases) {
        keys.insert(alias.key);
        EXPECT_EQ(CaptionInWindow(alias.key).toStdString(), alias.caption) << alias.key;
        EXPECT_EQ(cases::KeyOfCaption(alias.caption).value_or(""), alias.key);
    }
    std::set<std::string> all(cases::kInfoKeys.begin(), cases::kInfoKeys.end());
    all.insert(cases::kDetailKeys.begin(), cases::kDetailKeys.end());
    for (const cases::SelectionKey& s : cases::kSelections)
        all.insert(s.key);
    for (const cases::FieldKey& f : cases::kFields)
        all.insert(f.key);
    EXPECT_EQ(keys, all);
}

}  // namespace
