// The captions a table may use as column headers are the window's own: each field's label (the
// label on its row, left of it), each selection's prompt, the labels of the case information
// dialog and of the valve selection dialog, and the words of the option boxes before their
// brackets; and every input column has one (q_from_if97, a batch column only, one of its own).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <map>
#include <set>
#include <string>

#include "cases/CaseKeys.h"
#include "cases/HeaderAliases.h"
#include "cases/Valve.h"
#include "form/CaseInfoDialog.h"
#include "form/CrossCheckDialog.h"
#include "form/ValveDialog.h"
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

    // The label of a dialog's field in the form layout that holds it.
    static QString LabelOf(const QWidget& dialog, const QString& name)
    {
        const auto* field = dialog.findChild<QWidget*>(name);
        if (field == nullptr)
            return {};
        for (const QFormLayout* layout : dialog.findChildren<QFormLayout*>())
            if (const auto* label = qobject_cast<QLabel*>(layout->labelForField(const_cast<QWidget*>(field))))
                return label->text();
        return {};
    }

    // An option box's words before the bracket that explains them.
    static QString OptionOf(const QWidget& dialog, const QString& name)
    {
        const auto* box = dialog.findChild<QCheckBox*>(name);
        return box == nullptr ? QString() : box->text().section(QStringLiteral("（"), 0, 0);
    }

    QString CaptionInWindow(std::string_view key) const
    {
        if (const auto f = cases::FieldOfKey(key))
            return LabelLeftOf(Edit(cases::kFields[*f].edit));
        if (const auto s = cases::SelectionOfKey(key))
            return Combo(cases::kSelections[*s].combo)->property("prompt").toString();
        if (key == cases::kDrainageCreditKey)
            return OptionOf(form::CrossCheckDialog(form.get()), QStringLiteral("drainageCredit"));
        const form::CaseInfoDialog info(cases::Case{}, form.get());
        if (key == cases::kWaterKey)
            return OptionOf(info, QStringLiteral("water"));
        // The valve's columns: valve_ and the case file's key; the dialog's fields: valve and the
        // key in camel case.
        static const std::map<std::string_view, const char*> valveFields = {
            {"valve_model", "valveModel"}, {"valve_dn_in", "valveDnIn"},   {"valve_dn_out", "valveDnOut"},
            {"valve_pn", "valvePn"},       {"valve_type", "valveType"},    {"valve_letter", "valveLetter"},
            {"valve_area", "valveArea"},   {"valve_K", "valveK"},          {"valve_Kb", "valveKb"}};
        if (const auto it = valveFields.find(key); it != valveFields.end())
            return LabelOf(form::ValveDialog(form.get(), form::ValveView{}, cases::ValveTexts{}),
                           QString::fromLatin1(it->second));
        return LabelOf(info, QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    }
};

TEST_F(HeaderCaptions, AreTheLabelsAndPromptsOfTheWindow)
{
    std::set<std::string> keys;
    std::set<std::string> captions;
    for (const cases::HeaderAlias& alias : cases::kHeaderAliases) {
        keys.insert(alias.key);
        captions.insert(alias.caption);
        // No control of the window stands for q_from_if97.
        if (alias.key != std::string_view(cases::kQFromIf97Column)) {
            EXPECT_EQ(CaptionInWindow(alias.key).toStdString(), alias.caption) << alias.key;
        }
        EXPECT_EQ(cases::KeyOfCaption(alias.caption).value_or(""), alias.key);
    }
    EXPECT_EQ(captions.size(), keys.size()) << "two columns share a caption";
    std::set<std::string> all(cases::kInfoKeys.begin(), cases::kInfoKeys.end());
    all.insert(cases::kDetailKeys.begin(), cases::kDetailKeys.end());
    for (const cases::SelectionKey& s : cases::kSelections)
        all.insert(s.key);
    for (const cases::FieldKey& f : cases::kFields)
        all.insert(f.key);
    all.insert({cases::kDrainageCreditKey, cases::kWaterKey, cases::kQFromIf97Column});
    for (const char* key : cases::kValveKeys)
        all.insert(std::string("valve_") + key);
    EXPECT_EQ(keys, all);
}

}  // namespace
