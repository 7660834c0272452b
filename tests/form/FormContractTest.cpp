// The main window as it opens: every control with its class, parent, place, size, state, text
// and frame; the combo-box items; the title, first focus and Tab order; the result fields; the
// fixed places under resizing; the frames drawn beneath their inputs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "form/Form1.h"
#include "tests/support/WindowFixture.h"
#include "form/FormColors.h"
#include "form/TShape.h"

namespace {

// Opens the window anew for each test and compares it with tables of literal values. kControls is
// the main table: one test checks a row at a time against the live control, and the resize test
// walks it again to see that nothing moved. The other tables hold combo-box items, Tab walks,
// window sizes and frame-input pairs. Controls are found by object name, so the names tie the
// tables together, and keyboard tests also need the window to be active before focus means
// anything.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

// A fresh window per test, shown and exposed like the one the program opens.
class MainWindowTest : public testing_support::WindowFixture {
protected:
    // Searches at any depth below the window, and gives nullptr both for an unknown name and for a
    // control that is not a T. Callers assert on the result before using it.
    template <typename T = QWidget>
    T* Find(const char* name) const
    {
        return form->findChild<T*>(Utf8(name));
    }

    // Searches without a name, so it relies on the first scroll area found being the one that
    // holds the controls.
    QScrollArea* Scroller() const { return form->findChild<QScrollArea*>(); }
    // The window's client area: the widget the top-level controls sit on.
    QWidget* ClientArea() const { return Scroller() != nullptr ? Scroller()->widget() : nullptr; }

};

// ---------------------------------------------------------------------------------------------
// Every control at start.

enum class Kind { Edit, Combo, Shape, Result, Label, Group, Button };
// None leaves the background unchecked; the rows that are not inputs use it.
enum class Back { None, Window, Face };                 // background of an input
// None leaves the colour unchecked. Black and WindowText are kept apart because the rows expect
// them from different formcolors functions, even where the two look alike.
enum class Ink { None, Black, Gray, WindowText };       // text colour of an input
// Clear is an outline in the button-face colour, which blends into the surface. At start it is on
// Shape2 and Shape3, whose edits open filled in, and on Shape20 around the disabled ComboBoxEx3.
enum class Pen { None, Red, Clear };                    // outline of a frame

// Pixels relative to the parent. Edit1 at 120, 24 in GroupBox2, itself at 8, 80, therefore lies at
// 128, 104 on the client area.
struct Place {
    int x, y, w, h;
};

struct ControlRow {
    const char* name;
    // Chooses the expected class and also the static casts that read text and outline, so it must
    // agree with the control's real class.
    Kind kind;
    const char* parent;  // a group box, or nullptr for the window's client area
    Place place;
    bool enabled;
    Back back;
    Ink ink;
    // nullptr skips the check, as for the frames; "" is a real expectation that the control is
    // empty.
    const char* text;  // edit text, combo prompt, caption
    // Anything but None makes the test treat the control as a TShape, so it belongs to Shape rows
    // alone.
    Pen pen;
};

// GoogleTest finds this through the row's type and uses it in messages; without it a row would be
// printed as raw bytes.
void PrintTo(const ControlRow& row, std::ostream* os) { *os << row.name; }

// Short names that keep a table row on one line. Client is the null parent, which the test reads
// as the client area.
constexpr bool On = true;
constexpr bool Off = false;
constexpr const char* Client = nullptr;

// Places and texts as the window's layout tables give them.
const ControlRow kControls[] = {
    // Top level.
    {"GroupBox1", Kind::Group, Client, {8, 8, 465, 65}, On, Back::None, Ink::None, "类型选择", Pen::None},
    {"GroupBox2", Kind::Group, Client, {8, 80, 465, 153}, On, Back::None, Ink::None, "安全泄放计算数据输入", Pen::None},
    {"GroupBox3", Kind::Group, Client, {8, 464, 465, 89}, On, Back::None, Ink::None, "计算结果", Pen::None},
    {"GroupBox4", Kind::Group, Client, {8, 240, 465, 217}, On, Back::None, Ink::None, " 喷嘴计算数据输入", Pen::None},
    {"Button1", Kind::Button, Client, {392, 560, 75, 25}, On, Back::None, Ink::None, "计  算", Pen::None},
    {"Label21", Kind::Label, Client, {168, 568, 153, 13}, On, Back::None, Ink::None, "计算结果仅供参考", Pen::None},

    // Type selection.
    {"Shape18", Kind::Shape, "GroupBox1", {14, 21, 165, 27}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"Shape19", Kind::Shape, "GroupBox1", {286, 21, 165, 27}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"ComboBoxEx1", Kind::Combo, "GroupBox1", {16, 24, 161, 22}, On, Back::Window, Ink::Black, "保温类型选择", Pen::None},
    {"ComboBoxEx2", Kind::Combo, "GroupBox1", {288, 24, 161, 22}, On, Back::Window, Ink::Black, "压力设备类型选择", Pen::None},

    // Relief-rate data.
    {"Label1", Kind::Label, "GroupBox2", {16, 24, 105, 13}, On, Back::None, Ink::None, "排放温度(℃)", Pen::None},
    {"Edit1", Kind::Edit, "GroupBox2", {120, 24, 57, 21}, On, Back::Window, Ink::Black, "", Pen::None},
    {"Shape1", Kind::Shape, "GroupBox2", {118, 22, 60, 24}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"Label2", Kind::Label, "GroupBox2", {192, 24, 185, 13}, On, Back::None, Ink::None, "保温材料的导热系数(W/m ℃)", Pen::None},
    {"Edit2", Kind::Edit, "GroupBox2", {392, 23, 57, 21}, On, Back::Window, Ink::Black, "0.046", Pen::None},
    {"Shape2", Kind::Shape, "GroupBox2", {390, 22, 60, 27}, On, Back::None, Ink::None, nullptr, Pen::Clear},
    {"Label3", Kind::Label, "GroupBox2", {16, 56, 89, 13}, On, Back::None, Ink::None, "保温厚度(m)", Pen::None},
    {"Edit3", Kind::Edit, "GroupBox2", {120, 56, 57, 21}, On, Back::Window, Ink::Black, "0.04", Pen::None},
    {"Shape3", Kind::Shape, "GroupBox2", {118, 54, 60, 24}, On, Back::None, Ink::None, nullptr, Pen::Clear},
    {"Label4", Kind::Label, "GroupBox2", {192, 56, 169, 13}, On, Back::None, Ink::None, "排放条件下汽化热(kJ/kg)", Pen::None},
    {"Edit4", Kind::Edit, "GroupBox2", {392, 56, 57, 21}, On, Back::Window, Ink::Black, "", Pen::None},
    {"Shape4", Kind::Shape, "GroupBox2", {390, 54, 60, 24}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"Label5", Kind::Label, "GroupBox2", {16, 88, 105, 13}, On, Back::None, Ink::None, "压力容器外径(m)", Pen::None},
    {"Edit5", Kind::Edit, "GroupBox2", {120, 88, 57, 21}, On, Back::Window, Ink::Black, "", Pen::None},
    {"Shape5", Kind::Shape, "GroupBox2", {118, 86, 60, 24}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"Label6", Kind::Label, "GroupBox2", {16, 120, 113, 13}, On, Back::None, Ink::None, "压力容器总长(m)", Pen::None},
    {"Edit6", Kind::Edit, "GroupBox2", {120, 120, 57, 21}, On, Back::Window, Ink::Black, "", Pen::None},
    {"Shape7", Kind::Shape, "GroupBox2", {118, 118, 60, 24}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"Label7", Kind::Label, "GroupBox2", {192, 88, 145, 13}, On, Back::None, Ink::None, "压力容器内最高液位(m)", Pen::None},
    {"Edit7", Kind::Edit, "GroupBox2", {392, 88, 57, 21}, On, Back::Window, Ink::Black, "", Pen::None},
    {"Shape6", Kind::Shape, "GroupBox2", {390, 86, 60, 24}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"ComboBoxEx3", Kind::Combo, "GroupBox2", {192, 120, 161, 22}, Off, Back::Face, Ink::Gray, "容器外壁纠正系数", Pen::None},
    {"Shape20", Kind::Shape, "GroupBox2", {190, 117, 164, 26}, On, Back::None, Ink::None, nullptr, Pen::Clear},

    // Nozzle data.
    {"Label11", Kind::Label, "GroupBox4", {200, 24, 153, 13}, On, Back::None, Ink::None, "设备最高操作压力(Mpa表)", Pen::None},
    {"Edit9", Kind::Edit, "GroupBox4", {392, 20, 57, 21}, On, Back::Window, Ink::WindowText, "", Pen::None},
    {"Shape9", Kind::Shape, "GroupBox4", {390, 18, 60, 24}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"Label12", Kind::Label, "GroupBox4", {16, 24, 73, 13}, On, Back::None, Ink::None, "流量系数", Pen::None},
    {"Edit10", Kind::Edit, "GroupBox4", {120, 20, 57, 21}, On, Back::Window, Ink::WindowText, "", Pen::None},
    {"Shape8", Kind::Shape, "GroupBox4", {118, 18, 60, 24}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"Label13", Kind::Label, "GroupBox4", {16, 56, 97, 13}, On, Back::None, Ink::None, "气体分子量", Pen::None},
    {"Edit11", Kind::Edit, "GroupBox4", {120, 52, 57, 21}, On, Back::Window, Ink::WindowText, "", Pen::None},
    {"Shape10", Kind::Shape, "GroupBox4", {118, 50, 60, 24}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"Label14", Kind::Label, "GroupBox4", {200, 56, 153, 13}, On, Back::None, Ink::None, "气体在Pm时的压缩系数", Pen::None},
    {"Edit12", Kind::Edit, "GroupBox4", {392, 52, 57, 21}, On, Back::Window, Ink::WindowText, "", Pen::None},
    {"Shape11", Kind::Shape, "GroupBox4", {390, 50, 60, 24}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"Label15", Kind::Label, "GroupBox4", {200, 88, 121, 13}, On, Back::None, Ink::None, "进口处介质温度(℃)", Pen::None},
    {"Edit13", Kind::Edit, "GroupBox4", {392, 84, 57, 21}, On, Back::Window, Ink::WindowText, "", Pen::None},
    {"Shape13", Kind::Shape, "GroupBox4", {390, 82, 60, 24}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"Label16", Kind::Label, "GroupBox4", {16, 88, 89, 13}, On, Back::None, Ink::None, "气体绝热系数", Pen::None},
    {"Edit14", Kind::Edit, "GroupBox4", {120, 84, 57, 21}, On, Back::Window, Ink::WindowText, "", Pen::None},
    {"Shape12", Kind::Shape, "GroupBox4", {118, 82, 60, 24}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"ComboBoxEx4", Kind::Combo, "GroupBox4", {16, 112, 161, 22}, On, Back::Window, Ink::Black, "安全阀开启方式选择", Pen::None},
    {"Shape21", Kind::Shape, "GroupBox4", {13, 110, 165, 26}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"Label19", Kind::Label, "GroupBox4", {8, 152, 129, 17}, On, Back::None, Ink::None, "锥形密封面的半锥角", Pen::None},
    {"Edit15", Kind::Edit, "GroupBox4", {136, 148, 57, 21}, Off, Back::Face, Ink::WindowText, "", Pen::None},
    {"Shape14", Kind::Shape, "GroupBox4", {134, 146, 60, 24}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"Label20", Kind::Label, "GroupBox4", {8, 192, 129, 13}, On, Back::None, Ink::None, "安全阀开启高度(mm)", Pen::None},
    {"Edit16", Kind::Edit, "GroupBox4", {136, 188, 57, 21}, Off, Back::Face, Ink::WindowText, "", Pen::None},
    {"Shape15", Kind::Shape, "GroupBox4", {134, 186, 60, 24}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"ComboBoxEx5", Kind::Combo, "GroupBox4", {288, 112, 161, 22}, On, Back::Window, Ink::Black, "介质类型选择", Pen::None},
    {"Shape22", Kind::Shape, "GroupBox4", {285, 110, 165, 26}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"Label8", Kind::Label, "GroupBox4", {216, 152, 169, 13}, On, Back::None, Ink::None, "安全阀出口侧压力(MPa绝压)", Pen::None},
    {"Edit8", Kind::Edit, "GroupBox4", {392, 152, 57, 21}, On, Back::Window, Ink::WindowText, "", Pen::None},
    {"Shape16", Kind::Shape, "GroupBox4", {390, 149, 60, 27}, On, Back::None, Ink::None, nullptr, Pen::Red},
    {"Label22", Kind::Label, "GroupBox4", {216, 184, 153, 13}, On, Back::None, Ink::None, "入口处液体密度(Kg/m3)", Pen::None},
    {"Edit17", Kind::Edit, "GroupBox4", {392, 184, 57, 21}, Off, Back::Face, Ink::WindowText, "", Pen::None},
    {"Shape17", Kind::Shape, "GroupBox4", {390, 181, 60, 27}, On, Back::None, Ink::None, nullptr, Pen::Red},

    // Results.
    {"Label9", Kind::Label, "GroupBox3", {16, 24, 113, 13}, On, Back::None, Ink::None, "安全泄放量(kg/h)", Pen::None},
    {"StaticText1", Kind::Result, "GroupBox3", {128, 24, 97, 25}, On, Back::None, Ink::None, "", Pen::None},
    {"Label10", Kind::Label, "GroupBox3", {16, 56, 105, 13}, On, Back::None, Ink::None, "总润湿面积(m2)", Pen::None},
    {"StaticText2", Kind::Result, "GroupBox3", {128, 56, 97, 25}, On, Back::None, Ink::None, "", Pen::None},
    {"Label17", Kind::Label, "GroupBox3", {248, 24, 89, 13}, On, Back::None, Ink::None, "喷嘴面积(mm2)", Pen::None},
    {"StaticText3", Kind::Result, "GroupBox3", {344, 24, 97, 25}, On, Back::None, Ink::None, "", Pen::None},
    {"Label18", Kind::Label, "GroupBox3", {248, 56, 89, 13}, On, Back::None, Ink::None, "阀座喉径(mm)", Pen::None},
    {"StaticText4", Kind::Result, "GroupBox3", {344, 56, 97, 25}, On, Back::None, Ink::None, "", Pen::None},
};

// The exact class name from Qt's meta-object, so a control of a derived class with its own
// meta-object would not pass. Result and Label share QLabel; font size and the ResultField test
// tell them apart.
const char* ClassOf(Kind kind)
{
    switch (kind) {
    case Kind::Edit: return "QLineEdit";
    case Kind::Combo: return "QComboBox";
    case Kind::Shape: return "TShape";
    case Kind::Result:
    case Kind::Label: return "QLabel";
    case Kind::Group: return "QGroupBox";
    case Kind::Button: return "QPushButton";
    }
    // A kind without a case gives an empty name, which matches no class and so fails the test.
    return "";
}

// Anything but Window becomes the button face, None included, so callers must leave None out
// first.
QColor ColorOf(Back back) { return back == Back::Window ? formcolors::WindowBackground() : formcolors::ButtonFace(); }

QColor ColorOf(Ink ink)
{
    switch (ink) {
    case Ink::Black: return formcolors::Black();
    case Ink::Gray: return formcolors::Gray();
    // Serves WindowText; None would land here too, which is why the caller checks for it
    // beforehand.
    default: return formcolors::WindowText();
    }
}

// The caption or text a control shows.
QString ShownText(QWidget* w, Kind kind)
{
    // The casts are unchecked and rely on kind describing the control correctly.
    switch (kind) {
    case Kind::Edit: return static_cast<QLineEdit*>(w)->text();
    // For an editable combo box this is the content of its text field. That is how the prompt can
    // be read while no item is chosen.
    case Kind::Combo: return static_cast<QComboBox*>(w)->currentText();
    case Kind::Result:
    case Kind::Label: return static_cast<QLabel*>(w)->text();
    case Kind::Group: return static_cast<QGroupBox*>(w)->title();
    case Kind::Button: return static_cast<QPushButton*>(w)->text();
    // A frame has no text. Its rows hold nullptr, so the test does not ask for one.
    case Kind::Shape: break;
    }
    return {};
}

// The colour the user sees on a control in its present state (a combo box shows its text field).
// Text of a disabled control is drawn the platform's way, so only its background is checked.
void ExpectPainted(const QWidget* w, QPalette::ColorRole role, const QColor& expected)
{
    if (role == QPalette::Text && !w->isEnabled())
        return;
    // The group is named outright because an enabled widget in a window without focus would
    // otherwise answer with its Inactive colours, and the result would depend on which window is
    // in front.
    const auto group = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
    EXPECT_EQ(w->palette().color(group, role), expected) << "painted colour";
    // The text field is a child widget with a palette of its own. Colouring the box alone could
    // leave the visible part unchanged, so both must match.
    if (const auto* combo = qobject_cast<const QComboBox*>(w); combo != nullptr && combo->lineEdit() != nullptr) {
        EXPECT_EQ(combo->lineEdit()->palette().color(group, role), expected) << "colour of the text field";
    }
}

// Joins the window fixture to the table: each row opens its own window, so no row sees what
// another has changed.
class ControlAtStart : public MainWindowTest, public ::testing::WithParamInterface<ControlRow> {};

TEST_P(ControlAtStart, HasItsClassParentPlaceStateAndText)
{
    const ControlRow& row = GetParam();
    QWidget* w = Find(row.name);
    ASSERT_NE(w, nullptr) << "no control named " << row.name;

    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(w->metaObject()->className(), ClassOf(row.kind));
    if (row.parent == nullptr) {
        EXPECT_EQ(w->parentWidget(), ClientArea()) << "expected on the client area";
    } else {
        // A control without a parent gives an empty name here, which fails the comparison and
        // avoids reading through null.
        EXPECT_EQ(w->parentWidget() != nullptr ? w->parentWidget()->objectName() : QString(), Utf8(row.parent));
    }
    EXPECT_EQ(w->geometry(), QRect(row.place.x, row.place.y, row.place.w, row.place.h));
    EXPECT_EQ(w->isEnabled(), row.enabled);
    // Qt reports a widget as visible only if all its ancestors are, so this also needs the window
    // to be shown already.
    EXPECT_TRUE(w->isVisible());
    if (row.back != Back::None) {
        // Checked twice: the colour formcolors reports for the control, then the palette entry
        // used to paint it.
        EXPECT_EQ(formcolors::Background(w), ColorOf(row.back));
        ExpectPainted(w, QPalette::Base, ColorOf(row.back));
    }
    if (row.ink != Ink::None) {
        EXPECT_EQ(formcolors::FontColor(w), ColorOf(row.ink));
        // Has no effect for a disabled control, where ExpectPainted returns at once for text. For
        // ComboBoxEx3 and Edit15 to Edit17 the line above is the whole check.
        ExpectPainted(w, QPalette::Text, ColorOf(row.ink));
    }
    if (row.text != nullptr) {
        EXPECT_EQ(ShownText(w, row.kind), Utf8(row.text));
    }
    if (row.kind == Kind::Combo) {
        // -1 means nothing is chosen: the prompt is mere text in the field and not one of the
        // items.
        EXPECT_EQ(static_cast<QComboBox*>(w)->currentIndex(), -1);
    }
    if (row.pen != Pen::None) {
        EXPECT_EQ(static_cast<TShape*>(w)->penColor(), row.pen == Pen::Red ? formcolors::Red() : formcolors::ButtonFace());
    }
    // Sizes in pixels, so they do not vary with the screen's resolution setting; a font set in
    // points would report -1 here.
    EXPECT_EQ(w->font().pixelSize(), row.kind == Kind::Result ? 13 : 11);
}

// The row's name becomes part of the test's name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Form, ControlAtStart, ::testing::ValuesIn(kControls),
                         [](const ::testing::TestParamInfo<ControlRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Combo-box items, index 0 first.

struct ItemsRow {
    const char* combo;
    // The position is the item's index. The Tab walks choose by it: index 1 of ComboBoxEx1 is the
    // second item here, the one that is not insulated.
    std::vector<const char*> items;
};

void PrintTo(const ItemsRow& row, std::ostream* os) { *os << row.combo; }

// Reordering a list changes what an index means, for the numbers in kTabRows as well.
const ItemsRow kItems[] = {
    {"ComboBoxEx1", {"保温设备", "非保温设备"}},
    {"ComboBoxEx2", {"半球封头卧式压力容器", "椭圆封头卧式压力容器", "立式压力容器"}},
    {"ComboBoxEx3", {"容器地面上无保温", "容器地面下有砂土覆盖", ">10l/min*m2的水喷淋装置", "容器地面有完好保温"}},
    {"ComboBoxEx4", {"全启式安全阀", "微启式平面密封", "微启式锥面密封"}},
    {"ComboBoxEx5", {"介质为气体", "介质为水蒸气", "介质为液体"}},
};

class ComboItems : public MainWindowTest, public ::testing::WithParamInterface<ItemsRow> {};

TEST_P(ComboItems, ListsItsItemsInOrderInAnEditableBox)
{
    auto* combo = Find<QComboBox>(GetParam().combo);
    ASSERT_NE(combo, nullptr);
    QStringList expected;
    for (const char* item : GetParam().items)
        expected << Utf8(item);
    // The whole list is collected before comparing, so a missing, extra or misplaced item shows in
    // one message with both lists.
    QStringList actual;
    for (int i = 0; i < combo->count(); ++i)
        actual << combo->itemText(i);
    EXPECT_EQ(actual, expected);
    // Without a text field of its own the box would have nowhere to show a prompt that is not an
    // item.
    EXPECT_TRUE(combo->isEditable());
}

INSTANTIATE_TEST_SUITE_P(Form, ComboItems, ::testing::ValuesIn(kItems),
                         [](const ::testing::TestParamInfo<ItemsRow>& info) { return std::string(info.param.combo); });

// ---------------------------------------------------------------------------------------------
// The window, its first focus and the Tab order.

TEST_F(MainWindowTest, WindowHasItsTitle) { EXPECT_EQ(form->windowTitle(), Utf8("安全阀计算程序")); }

TEST_F(MainWindowTest, WindowOpensInTheNormalState) { EXPECT_EQ(form->windowState(), Qt::WindowNoState); }

// frameGeometry includes the title bar and border. geometry() would start further in, by an amount
// that depends on the desktop.
TEST_F(MainWindowTest, WindowOpensAtItsStoredPlace) { EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(445, 118)); }

TEST_F(MainWindowTest, ButtonIsNeitherDefaultNorAutoDefault)
{
    auto* button = Find<QPushButton>("Button1");
    ASSERT_NE(button, nullptr);
    // In a Qt dialog Enter presses the default button from another field, and an auto-default
    // button can become the default one. Both properties must be off.
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
}

// The named control that holds the keyboard focus (a combo box's line edit counts as the box).
std::string FocusedControl()
{
    // Anchored at both ends, so a longer name that merely contains a control's name does not
    // match. Being static, it is compiled once.
    static const QRegularExpression kControl(QStringLiteral("^(Edit\\d+|ComboBoxEx\\d|Button1)$"));
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr)
        return "<none>";
    // Starts with the focused widget itself and climbs: an edit matches at once, while a combo
    // box's text field matches at the box above it.
    for (QWidget* p = w; p != nullptr; p = p->parentWidget())
        if (kControl.match(p->objectName()).hasMatch())
            return p->objectName().toStdString();
    // Nothing matched. The class and name in angle brackets cannot equal an expected name, and
    // they show in the failure where the focus went.
    return std::string("<") + w->metaObject()->className() + " " + w->objectName().toStdString() + ">";
}

// Adds an active window to the fixture: Qt has no focus widget for the application while none of
// its windows is active.
class KeyboardTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only; without this test the
        // code below would go on with a window that may not exist.
        if (HasFatalFailure())
            return;
        form->activateWindow();
        // Activation is granted by the window system some time after the request, so the test
        // waits for it before it looks at the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
};

TEST_F(KeyboardTest, FocusStartsOnInsulationType) { EXPECT_EQ(FocusedControl(), "ComboBoxEx1"); }

struct TabRow {
    const char* name;
    // Combo box and item index. The choices enable or disable fields and so change which controls
    // the walk meets.
    std::vector<std::pair<const char*, int>> choices;  // chosen before the walk
    bool backwards;
    // Its length is also the number of key presses. The last row has seven names, so its walk ends
    // at Edit14.
    std::vector<std::string> visits;  // after ComboBoxEx1, one per key press, back to ComboBoxEx1
};

void PrintTo(const TabRow& row, std::ostream* os) { *os << row.name; }

// At start 19 controls can take the focus: 14 edits, 4 combo boxes and the button, so a full round
// is 19 presses. The order is not by number: Button1 follows Edit7, and Edit8 comes after
// ComboBoxEx5.
const TabRow kTabRows[] = {
    {"ForwardAtStart",
     {},
     false,
     {"ComboBoxEx2", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Button1", "Edit9", "Edit10",
      "Edit11", "Edit12", "Edit13", "Edit14", "ComboBoxEx4", "ComboBoxEx5", "Edit8", "ComboBoxEx1"}},
    {"BackwardAtStart",
     {},
     true,
     {"Edit8", "ComboBoxEx5", "ComboBoxEx4", "Edit14", "Edit13", "Edit12", "Edit11", "Edit10", "Edit9", "Button1",
      "Edit7", "Edit6", "Edit5", "Edit4", "Edit3", "Edit2", "Edit1", "ComboBoxEx2", "ComboBoxEx1"}},
    // Not insulated: t, λ, δ greyed out, the correction factor open between Edit7 and Button1.
    {"ForwardNotInsulated",
     {{"ComboBoxEx1", 1}},
     false,
     {"ComboBoxEx2", "Edit4", "Edit5", "Edit6", "Edit7", "ComboBoxEx3", "Button1", "Edit9", "Edit10", "Edit11",
      "Edit12", "Edit13", "Edit14", "ComboBoxEx4", "ComboBoxEx5", "Edit8", "ComboBoxEx1"}},
    // Conical seat and liquid: φ, hv and ρ open in their places.
    {"ForwardConicalSeatLiquid",
     {{"ComboBoxEx4", 2}, {"ComboBoxEx5", 2}},
     false,
     {"ComboBoxEx2", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Button1", "Edit9", "Edit10",
      "Edit11", "Edit12", "Edit13", "Edit14", "ComboBoxEx4", "Edit15", "Edit16", "ComboBoxEx5", "Edit8", "Edit17",
      "ComboBoxEx1"}},
    {"BackwardConicalSeatLiquid",
     {{"ComboBoxEx4", 2}, {"ComboBoxEx5", 2}},
     true,
     {"Edit17", "Edit8", "ComboBoxEx5", "Edit16", "Edit15", "ComboBoxEx4", "Edit14"}},
};

class TabOrder : public KeyboardTest, public ::testing::WithParamInterface<TabRow> {};

TEST_P(TabOrder, VisitsTheEnabledControlsInOrder)
{
    for (const auto& [combo, index] : GetParam().choices) {
        auto* box = Find<QComboBox>(combo);
        ASSERT_NE(box, nullptr);
        // Choosing from code runs the form's reaction to the change but gives the box no focus, so
        // the walk can still start at ComboBoxEx1.
        box->setCurrentIndex(index);
    }
    // The expected lists count from this control; a different start would shift each name and hide
    // the real cause.
    ASSERT_EQ(FocusedControl(), "ComboBoxEx1");

    std::vector<std::string> visits;
    for (std::size_t i = 0; i < GetParam().visits.size(); ++i) {
        // Fetched again for each press, as the key must go to the widget that has the focus now.
        // For a combo box that is its text field.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "focus lost after " << i << " presses";
        // Shift+Tab reaches Qt as Key_Backtab with Shift held, so the backward walk sends it in
        // that form.
        if (GetParam().backwards)
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(focus, Qt::Key_Tab);
        visits.push_back(FocusedControl());
    }
    // Compared as a whole after the walk, so a failure shows the full path and not just the first
    // wrong step.
    EXPECT_EQ(visits, GetParam().visits);
}

INSTANTIATE_TEST_SUITE_P(Form, TabOrder, ::testing::ValuesIn(kTabRows),
                         [](const ::testing::TestParamInfo<TabRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Result fields.

class ResultField : public MainWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ResultField, IsAnEmptyGreenSunkenPanelOfFixedSize)
{
    auto* field = Find<QLabel>(GetParam());
    ASSERT_NE(field, nullptr);
    // The label is asked which palette role it draws its text with, so the check holds whichever
    // role was coloured.
    EXPECT_EQ(field->palette().color(QPalette::Active, field->foregroundRole()), formcolors::Green());
    EXPECT_EQ(field->frameShape(), QFrame::Panel);
    EXPECT_EQ(field->frameShadow(), QFrame::Sunken);
    EXPECT_TRUE(field->text().isEmpty());
    // The same width and height as in the StaticText rows of kControls; a new size has to be
    // entered in both places.
    EXPECT_EQ(field->size(), QSize(97, 25));
    EXPECT_EQ(field->font().pixelSize(), 13);
    // Alignment is a set of flags, so the bit is tested; the vertical part is left open.
    EXPECT_TRUE(field->alignment() & Qt::AlignLeft);
    // Neither Tab nor a click can move the focus here, in keeping with the Tab walks, which visit
    // no result field.
    EXPECT_EQ(field->focusPolicy(), Qt::NoFocus);
}

INSTANTIATE_TEST_SUITE_P(Form, ResultField,
                         ::testing::Values("StaticText1", "StaticText2", "StaticText3", "StaticText4"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// ---------------------------------------------------------------------------------------------
// Resizing moves no control; scroll bars appear while the window is smaller than its content.

struct ResizeRow {
    const char* name;
    // QSize() is -1 by -1, which isValid() reports as false.
    QSize size;  // an empty size keeps the size the window opens with
    bool horizontalBar;
    bool verticalBar;
};

void PrintTo(const ResizeRow& row, std::ostream* os) { *os << row.name; }

// The controls reach 473 across (8 + 465) and 585 down (560 + 25). A width of 250 therefore needs
// the horizontal bar and a height of 350 the vertical one, while 800 and 700 leave enough room in
// the other direction.
const ResizeRow kResizeRows[] = {
    {"AsOpened", QSize(), false, false},
    {"Smaller", QSize(300, 300), true, true},
    {"Narrower", QSize(250, 800), true, false},
    {"Shorter", QSize(700, 350), false, true},
    {"Larger", QSize(900, 900), false, false},
};

class WindowResize : public MainWindowTest, public ::testing::WithParamInterface<ResizeRow> {};

TEST_P(WindowResize, KeepsEveryControlInPlace)
{
    const ResizeRow& row = GetParam();
    // Both positions are needed: if GroupBox2 moved, Edit1 would keep its geometry within the box
    // and only its place in the window would change.
    struct Where {
        QRect geometry;
        QPoint inWindow;
    };
    // Filled before the resize from the live window, so the test compares the window with itself
    // and not with the table.
    std::map<std::string, Where> before;
    for (const ControlRow& control : kControls) {
        QWidget* w = Find(control.name);
        ASSERT_NE(w, nullptr) << control.name;
        before[control.name] = {w->geometry(), w->mapTo(form.get(), QPoint(0, 0))};
    }

    // False for the AsOpened row, which then checks the bars at the opening size.
    if (row.size.isValid()) {
        form->resize(row.size);
        QApplication::processEvents();
        // A window system may refuse or limit a size. Without this stop the comparison could pass
        // on a window that was not resized.
        ASSERT_EQ(form->size(), row.size) << "the window did not take the new size";
    }
    // Lets pending layout work finish before positions and bars are read; for AsOpened it is the
    // only such pass.
    QApplication::processEvents();

    for (const ControlRow& control : kControls) {
        QWidget* w = Find(control.name);
        EXPECT_EQ(w->geometry(), before[control.name].geometry) << control.name;
        // Holds only while the view is scrolled to its top left corner, because scrolling moves
        // the client area inside the window.
        EXPECT_EQ(w->mapTo(form.get(), QPoint(0, 0)), before[control.name].inWindow) << control.name;
    }
    QScrollArea* scroller = Scroller();
    ASSERT_NE(scroller, nullptr);
    // A bar counts as present when it is shown; the scroll area keeps the bar objects even while
    // they are hidden.
    EXPECT_EQ(scroller->horizontalScrollBar()->isVisible(), row.horizontalBar);
    EXPECT_EQ(scroller->verticalScrollBar()->isVisible(), row.verticalBar);
}

INSTANTIATE_TEST_SUITE_P(Form, WindowResize, ::testing::ValuesIn(kResizeRows),
                         [](const ::testing::TestParamInfo<ResizeRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Each frame lies beneath its input and around it.

struct FramePair {
    const char* frame;
    const char* input;
};

void PrintTo(const FramePair& row, std::ostream* os) { *os << row.frame; }

// Pairs all 22 frames with the 17 edits and 5 combo boxes. The numbers often differ: Shape7
// belongs to Edit6, Shape6 to Edit7 and Shape16 to Edit8, so a pair cannot be derived from the
// names.
const FramePair kFrames[] = {
    {"Shape1", "Edit1"},    {"Shape2", "Edit2"},    {"Shape3", "Edit3"},    {"Shape4", "Edit4"},
    {"Shape5", "Edit5"},    {"Shape7", "Edit6"},    {"Shape6", "Edit7"},    {"Shape16", "Edit8"},
    {"Shape9", "Edit9"},    {"Shape8", "Edit10"},   {"Shape10", "Edit11"},  {"Shape11", "Edit12"},
    {"Shape13", "Edit13"},  {"Shape12", "Edit14"},  {"Shape14", "Edit15"},  {"Shape15", "Edit16"},
    {"Shape17", "Edit17"},  {"Shape18", "ComboBoxEx1"}, {"Shape19", "ComboBoxEx2"}, {"Shape20", "ComboBoxEx3"},
    {"Shape21", "ComboBoxEx4"}, {"Shape22", "ComboBoxEx5"},
};

class FrameBeneathInput : public MainWindowTest, public ::testing::WithParamInterface<FramePair> {};

TEST_P(FrameBeneathInput, IsStackedBelowAndSurroundsIt)
{
    QWidget* frame = Find(GetParam().frame);
    QWidget* input = Find(GetParam().input);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(input, nullptr);
    // Stacking order and geometry can be compared directly only between children of one parent, so
    // the test stops here if the parents differ.
    ASSERT_EQ(frame->parent(), input->parent());
    const QObjectList& siblings = frame->parent()->children();
    // Qt paints siblings in the order of this list, later ones on top, so the frame must come
    // first or it would cover its input.
    EXPECT_LT(siblings.indexOf(frame), siblings.indexOf(input)) << "the frame is drawn over its input";
    // Shared edges would still count as inside. Shape1 spans 118 to 178 and Edit1 120 to 177,
    // which leaves 2 pixels on the left and 1 on the right for the outline.
    EXPECT_TRUE(frame->geometry().contains(input->geometry()))
        << "frame " << frame->geometry().x() << "," << frame->geometry().y() << " does not surround its input";
    // A frame must not take the focus, or it would become an extra stop in the Tab walks.
    EXPECT_EQ(frame->focusPolicy(), Qt::NoFocus);
}

INSTANTIATE_TEST_SUITE_P(Form, FrameBeneathInput, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<FramePair>& info) { return std::string(info.param.frame); });

}  // namespace
