// The window against the rules table: every selection state (each combo box at each of its
// items or at none) is reached through single selection changes, in two orders so that the
// states come with different histories; after every change each input's enabled state,
// background and text colour and each frame's colour must be what the table's rows, applied to
// the window as it stood, make of them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calc/InputRules.h"
#include "form/Form1.h"
#include "form/FormColors.h"
#include "form/TShape.h"
#include "tests/support/WindowFixture.h"

namespace {

using calc::rules::Op;

constexpr int kCombos = 5;
constexpr std::array<int, kCombos> kItemCounts = {2, 3, 4, 3, 3};

struct Look {
    bool enabled = false;
    QColor background;
    QColor ink;
    QColor pen;
    bool operator==(const Look&) const = default;
};

std::string Describe(const Look& l)
{
    return std::string(l.enabled ? "enabled" : "disabled") + " background " + l.background.name().toStdString() +
           " ink " + l.ink.name().toStdString() + " pen " + l.pen.name().toStdString();
}

std::vector<std::string> Controls()
{
    std::vector<std::string> names;
    for (int i = 1; i <= 17; ++i)
        names.push_back("Edit" + std::to_string(i));
    for (int i = 1; i <= kCombos; ++i)
        names.push_back("ComboBoxEx" + std::to_string(i));
    for (int i = 1; i <= 22; ++i)
        names.push_back("Shape" + std::to_string(i));
    return names;
}

// What the table says of the window: the looks of the start, changed by the rows of each
// handler as the selections stand.
struct TableModel {
    std::map<std::string, Look, std::less<>> looks;
    std::array<int, kCombos> indices{};

    void Change(int combo, int index)
    {
        indices[static_cast<std::size_t>(combo)] = index;
        calc::rules::RunHandler(
            "ComboBoxEx" + std::to_string(combo + 1),
            [this](std::string_view name) { return indices[static_cast<std::size_t>(name.back() - '1')]; },
            [this](Op op, std::string_view control) {
                Look& l = looks.find(control)->second;
                switch (op) {
                case Op::Open: l.enabled = true; l.background = formcolors::WindowBackground(); break;
                case Op::GreyOut: l.enabled = false; l.background = formcolors::ButtonFace(); break;
                case Op::BlueText: l.ink = formcolors::Blue(); break;
                case Op::GrayText: l.ink = formcolors::Gray(); break;
                case Op::MarkRed: l.pen = formcolors::Red(); break;
                case Op::Clear: l.pen = formcolors::ButtonFace(); break;
                case Op::Uses: ADD_FAILURE() << "a row of what the calculation uses reached the window"; break;
                }
            });
    }
};

class RulesTableWindow : public testing_support::WindowFixture, public ::testing::WithParamInterface<bool> {
protected:
    std::map<std::string, Look, std::less<>> Looks() const
    {
        std::map<std::string, Look, std::less<>> looks;
        for (const std::string& name : Controls()) {
            const QWidget* w = form->findChild<QWidget*>(QString::fromStdString(name));
            Look l;
            if (const auto* shape = qobject_cast<const TShape*>(w)) {
                l.pen = shape->penColor();
            } else {
                l.enabled = w->isEnabled();
                l.background = formcolors::Background(w);
                l.ink = formcolors::FontColor(w);
            }
            looks[name] = l;
        }
        return looks;
    }
};

// Single changes through every state: a reflected Gray code over the indices −1 … count − 1 of
// the five combo boxes, the first of `order` changing fastest.
TEST_P(RulesTableWindow, EveryStateReachedByChangesLooksAsTheTableSays)
{
    const std::array<int, kCombos> order = GetParam() ? std::array<int, kCombos>{0, 1, 2, 3, 4}
                                                      : std::array<int, kCombos>{4, 3, 2, 1, 0};
    TableModel model;
    model.looks = Looks();
    model.indices.fill(calc::rules::kNoItem);
    std::array<int, kCombos> direction;
    direction.fill(1);
    std::set<std::array<int, kCombos>> visited = {model.indices};
    for (bool moved = true; moved;) {
        moved = false;
        for (const int c : order) {
            const auto u = static_cast<std::size_t>(c);
            const int next = model.indices[u] + direction[u];
            if (next < calc::rules::kNoItem || next >= kItemCounts[u]) {
                direction[u] = -direction[u];
                continue;
            }
            const std::string name = "ComboBoxEx" + std::to_string(c + 1);
            SCOPED_TRACE("item " + std::to_string(next) + " of " + name + " after " + std::to_string(visited.size()) +
                         " states");
            Combo(name)->setCurrentIndex(next);
            model.Change(c, next);
            ASSERT_EQ(Combo(name)->currentIndex(), next);
            const auto looks = Looks();
            for (const auto& [control, expected] : model.looks)
                ASSERT_EQ(looks.at(control), expected)
                    << control << " is " << Describe(looks.at(control)) << ", the table says " << Describe(expected);
            visited.insert(model.indices);
            moved = true;
            break;
        }
    }
    EXPECT_EQ(visited.size(), 3U * 4 * 5 * 4 * 4) << "every state of the five selections";
}

INSTANTIATE_TEST_SUITE_P(Orders, RulesTableWindow, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "InsulationFastest" : "MediumFastest");
                         });

}  // namespace
