// A long seeded random walk over the real window: choices from the lists and by keyboard, typing
// into the edits and the combo boxes' text fields (good numbers, bad ones, blanks, tabs, Chinese
// text, huge and tiny exponents), erasing, and clicks on "计  算". After every step the window
// must equal a model of the input-state rules kept in this file; after every click the result
// fields and the message boxes must be those that the calculation gives on the model's inputs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "calc/Calculation.h"
#include "form/TShape.h"
#include "runtime/Errors.h"
#include "runtime/FloatEnv.h"
#include "runtime/MathLib.h"
#include "tests/support/BoxCatcher.h"
#include "tests/support/FakeForm.h"
#include "tests/support/MathErrorRecorder.h"
#include "tests/support/WindowFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kSeed = 20261215;
constexpr int kSteps = 20000;
constexpr auto kStepBound = std::chrono::seconds(10);  // a step still running then is stuck
constexpr int kHangSeconds = 120;                       // no progress for this long ends the run

const std::string kAppTitle = "安全阀计算软件";
const std::string kExecutable = "gui_stress_tests";  // caption of the math library's box

constexpr int kEdits = 17;
constexpr int kCombos = 5;
constexpr int kShapes = 22;

QString U(const char* text) { return QString::fromUtf8(text); }

const std::array<std::vector<QString>, kCombos + 1> kItems = {{
    {},
    {U("保温设备"), U("非保温设备")},
    {U("半球封头卧式压力容器"), U("椭圆封头卧式压力容器"), U("立式压力容器")},
    {U("容器地面上无保温"), U("容器地面下有砂土覆盖"), U(">10l/min*m2的水喷淋装置"), U("容器地面有完好保温")},
    {U("全启式安全阀"), U("微启式平面密封"), U("微启式锥面密封")},
    {U("介质为气体"), U("介质为水蒸气"), U("介质为液体")},
}};
const std::array<QString, kCombos + 1> kPrompts = {QString(),          U("保温类型选择"),       U("压力设备类型选择"),
                                                   U("容器外壁纠正系数"), U("安全阀开启方式选择"), U("介质类型选择")};
// The frame of Edit1 … Edit17; the combo boxes' frames are Shape18 … Shape22.
constexpr std::array<int, kEdits + 1> kEditFrame = {0, 1, 2, 3, 4, 5, 7, 6, 16, 9, 8, 10, 11, 13, 12, 14, 15, 17};

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGray(128, 128, 128);
const QColor kBlack(0, 0, 0);

std::string EditName(int e) { return "Edit" + std::to_string(e); }
std::string ComboName(int c) { return "ComboBoxEx" + std::to_string(c); }
std::string ResultName(int r) { return "StaticText" + std::to_string(r); }

// A text as the report shows it: quoted, a tab as \t.
std::string Show(const QString& s)
{
    std::string out = "\"";
    for (const char ch : s.toStdString())
        out += ch == '\t' ? std::string("\\t") : std::string(1, ch);
    return out + "\"";
}

// ---------------------------------------------------------------------------------------------
// The model: what the window holds, and what the input-state rules make of each change.
// Arrays are indexed by the control's number (Edit1 is text[1]).

struct Model {
    std::array<QString, kEdits + 1> text;
    std::array<bool, kEdits + 1> editOpen{};
    std::array<int, kCombos + 1> index{};
    std::array<QString, kCombos + 1> comboText;
    std::array<bool, kCombos + 1> comboOpen{};
    QColor factorFont = kGray;  // ComboBoxEx3's text; the other combo boxes stay black
    std::array<bool, kShapes + 1> red{};
    std::array<std::string, 5> results;

    static Model AtStart()
    {
        Model m;
        for (int e = 1; e <= kEdits; ++e) {
            m.editOpen[e] = e < 15;
            m.red[kEditFrame[e]] = true;
        }
        m.editOpen[8] = true;
        m.text[2] = "0.046";
        m.text[3] = "0.04";
        m.red[2] = m.red[3] = false;
        for (int c = 1; c <= kCombos; ++c) {
            m.index[c] = -1;
            m.comboText[c] = kPrompts[c];
            m.comboOpen[c] = c != 3;
            m.red[17 + c] = c != 3;
        }
        return m;
    }

    void SetOpen(std::initializer_list<int> edits, bool open)
    {
        for (int e : edits)
            editOpen[e] = open;
    }

    // An edit flags itself red while its text is exactly empty.
    void EditChanged(int e) { red[kEditFrame[e]] = text[e].isEmpty(); }

    // Typing into a combo box: a text that is exactly an item's caption selects that item, any
    // other text leaves none chosen; then the box's rules run.
    void ComboEdited(int c)
    {
        index[c] = -1;
        for (int i = 0; i < static_cast<int>(kItems[c].size()); ++i)
            if (kItems[c][i] == comboText[c])
                index[c] = i;
        ComboChanged(c);
    }

    void ComboChanged(int c)
    {
        const int i = index[c];
        const bool chosen = i >= 0 && i < static_cast<int>(kItems[c].size());
        switch (c) {
        case 1:  // insulation
            if (i == 1) {
                SetOpen({1, 2, 3}, false);
                comboOpen[3] = true;
                factorFont = kBlue;
                red[18] = false;
                if (index[3] < 0 || index[3] > 3)
                    red[20] = true;
            }
            if (i == 0) {
                SetOpen({1, 2, 3}, true);
                comboOpen[3] = false;
                factorFont = kGray;
                red[18] = red[20] = false;
            }
            break;
        case 2:  // vessel type: only the vertical vessel needs the liquid level
            editOpen[7] = i == 2;
            break;
        case 3:  // correction factor: intact insulation needs t, λ and δ, every other none
            if (index[1] == 1)
                SetOpen({1, 2, 3}, i == 3);
            break;
        case 4:  // opening type: the conical seat needs φ and hv, the flat seat hv, full lift neither
            if (chosen) {
                editOpen[15] = i == 2;
                editOpen[16] = i != 0;
            }
            break;
        case 5:  // medium: steam needs neither Po nor ρ, a gas Po (ρ stays as it was), a liquid both
            if (chosen)
                editOpen[8] = i != 1;
            if (i == 1 || i == 2)
                editOpen[17] = i == 2;
            break;
        default: break;
        }
        if (c != 1 && chosen)
            red[17 + c] = false;
    }
};

// ---------------------------------------------------------------------------------------------
// What a click must show: the calculation run on the model's texts and indices through the
// fake form, whose result fields start with the texts already on screen.

struct Box {
    std::string title;
    std::string text;
    bool operator==(const Box&) const = default;
};

struct Expected {
    std::array<std::string, 5> results;
    std::vector<Box> boxes;  // the math library's boxes in order, then the error box
    std::optional<std::string> failure;
    int mathBoxes = 0;
};

const char* KindWord(rt::MathErrorKind kind)
{
    switch (kind) {
    case rt::MathErrorKind::Domain: return "DOMAIN";
    case rt::MathErrorKind::Sing: return "SING";
    case rt::MathErrorKind::Overflow: return "OVERFLOW";
    case rt::MathErrorKind::Underflow: return "UNDERFLOW";
    case rt::MathErrorKind::TLoss: return "TLOSS";
    case rt::MathErrorKind::PLoss: return "PLOSS";
    }
    return "?";
}

// The error display appends "." when the code of the message's last character is above ".".
std::string WithPeriod(const std::string& message)
{
    const QString m = QString::fromStdString(message);
    return !m.isEmpty() && m.back().unicode() > u'.' ? message + "." : message;
}

Expected Calculate(const Model& m)
{
    Expected x;
    testing_support::FakeForm fake;
    for (int e = 1; e <= kEdits; ++e)
        fake.Text(EditName(e), m.text[e].toStdString());
    for (int c = 1; c <= kCombos; ++c)
        fake.Index(ComboName(c), m.index[c]);
    for (int r = 1; r <= 4; ++r)
        fake.results[ResultName(r)] = m.results[r];
    {
        testing_support::MathErrorRecorder math;
        try {
            calc::RunCalculation();
        } catch (const rt::Exception& e) {
            x.failure = e.Message();
        }
        for (const rt::MathError& e : math.calls) {
            if (e.kind == rt::MathErrorKind::Underflow || e.kind == rt::MathErrorKind::TLoss)
                continue;  // silent kinds
            x.boxes.push_back({kExecutable, std::string(e.function) + ": " + KindWord(e.kind) + " error"});
            ++x.mathBoxes;
        }
    }
    if (x.failure)
        x.boxes.push_back({kAppTitle, WithPeriod(*x.failure)});
    for (int r = 1; r <= 4; ++r)
        x.results[r] = fake.Result(ResultName(r));
    return x;
}

// ---------------------------------------------------------------------------------------------
// Texts the walk types.

struct Range {
    double low;
    double high;
};
// What an engineer would type into Edit1 … Edit17: t, λ, δ, q, Do, L, h, Po, Pw, K, M, Z, T, k,
// φ, hv, ρ in the units of the form.
constexpr std::array<Range, kEdits + 1> kPlausible = {{
    {0, 0}, {20, 600}, {0.02, 0.12}, {0.02, 0.15}, {100, 2500}, {0.5, 4}, {1, 20}, {0.5, 10}, {0, 1.2},
    {0.1, 12}, {0.5, 0.9}, {2, 120}, {0.5, 1.2}, {-40, 400}, {1.05, 1.7}, {0.2, 1.2}, {0.5, 10}, {400, 1500},
}};

const std::vector<const char*> kOddNumbers = {
    "0",     "-0",    "-1",       "-.",     ".",     "+.",     "1e400",    "1e-400",  "1e5000", "1e499",
    "1e500", "1e",    "1e+",      "-",      "+",     " ",      "   ",      "abc",     "1,5",    "1 000",
    "0x1A",  "INF",   "NaN",      "--1",    "1..2",  "e5",     " - 1",     "１２",    "中文",   "℃",
    "1.5e2", "  7  ", "9.99e307", "-1e308", "1e308", "1e-320", "4.9e-324", "1e-5000", "2E-3",   "+5.",
    "-2.5",  "0.0",   "1e-4950",  "1.2.",   "5e1.",  "٣",      "1e0001",   "00012",   "+-1",    "1 ",
};
const std::vector<const char*> kTabTexts = {"\t1", "1\t", "\t", "1\t2", " \t 3", "\t\t"};
const std::vector<const char*> kAlphabet = {"0", "1", "5", "9", ".", ".", "+", "-", "e", "E", " ", "a",
                                            "x", ",", "中", "温", "１", "é", "°", "/", "*", ">", "(", "_"};

class Texts {
public:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    template <typename T>
    const T& Pick(const std::vector<T>& from) { return from[Uniform(0, static_cast<int>(from.size()) - 1)]; }

    QString Plausible(int e)
    {
        Range r = kPlausible[e];
        if (e == 8 && Chance(0.3))
            r = {2, 20};  // outlet above the discharge pressure
        if (e == 9 && Chance(0.2))
            r = {10, 20};  // steam above 10 MPa
        double v = std::uniform_real_distribution<double>(r.low, r.high)(rng_);
        if (Chance(0.03))
            v = -v;  // a slip of the sign
        static const char* const kFormats[] = {"%.3e", "  %.2f ", "%+.3f", "%.0f", "%.6g", "%.1f", "%.2f", "%.4f"};
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, kFormats[Uniform(0, 7)], v);
        QString s = QString::fromLatin1(buffer);
        if (s.startsWith(QLatin1String("0.")) && Chance(0.3))
            s.remove(0, 1);  // ".5"
        return s;
    }

    QString Odd() { return U(Pick(kOddNumbers)); }
    QString WithTab() { return U(Pick(kTabTexts)); }
    QString Garbage()
    {
        QString s;
        for (int n = Uniform(1, 7); n > 0; --n)
            s += U(Pick(kAlphabet));
        return s;
    }

    // Text for a combo box: mostly exactly one of its captions, else one of another box, a part
    // of one, one with a blank around it, the prompt, or anything.
    QString ForCombo(int c)
    {
        const QString caption = Pick(kItems[c]);
        switch (Uniform(0, 9)) {
        case 0: return Pick(kItems[Uniform(1, kCombos)]);
        case 1: return caption.left(Uniform(1, static_cast<int>(caption.size()) - 1));
        case 2: return Chance(0.5) ? caption + " " : " " + caption;
        case 3: return kPrompts[c];
        case 4: return Garbage();
        default: return caption;
        }
    }

private:
    std::mt19937 rng_{kSeed};
};

// ---------------------------------------------------------------------------------------------
// A step that does not end fails the run rather than hanging it. In the event loop, a step still
// running after kStepBound has its modal window closed and is marked stuck; outside it, a thread
// ends the program, naming the seed and the step, when a step is still running after
// kHangSeconds (a hang where the event loop no longer runs).

class Watchdog {
public:
    Watchdog()
    {
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            if (step_ == 0 || Clock::now() - start_.load() < kStepBound)
                return;
            stuck_ = true;
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else if (modal != nullptr)
                modal->close();
        });
        timer_.start();
        thread_ = std::thread([this] {
            while (!done_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                const int step = step_;
                if (step != 0 && Clock::now() - start_.load() > std::chrono::seconds(kHangSeconds)) {
                    std::fprintf(stderr, "seed %u, step %d: still running after %d s\n", kSeed, step, kHangSeconds);
                    std::fflush(stderr);
                    std::_Exit(EXIT_FAILURE);
                }
            }
        });
    }
    ~Watchdog()
    {
        done_ = true;
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void Begin(int step)
    {
        start_ = Clock::now();
        stuck_ = false;
        step_ = step;
    }
    bool End()  // true when the step was stuck
    {
        step_ = 0;
        return stuck_;
    }

private:
    QTimer timer_;
    std::atomic<Clock::time_point> start_{Clock::time_point()};
    std::atomic<int> step_{0};
    std::atomic<bool> done_{false};
    bool stuck_ = false;
    std::thread thread_;
};

// ---------------------------------------------------------------------------------------------
// The walk.

class GuiStress : public testing_support::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        for (int e = 1; e <= kEdits; ++e)
            edits_[e] = Edit(EditName(e));
        for (int c = 1; c <= kCombos; ++c)
            combos_[c] = Combo(ComboName(c));
        for (int s = 1; s <= kShapes; ++s)
            shapes_[s] = form->findChild<TShape*>(QStringLiteral("Shape%1").arg(s));
        for (int r = 1; r <= 4; ++r)
            results_[r] = form->findChild<QLabel*>(QString::fromStdString(ResultName(r)));
    }

    static QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }
    static QColor WindowBackground() { return QApplication::palette().color(QPalette::Base); }

    // Open: enabled on the window background; greyed out: disabled on the button face. Colours
    // are those the widget is painted with in its present state.
    static void CompareInput(const std::string& name, const QWidget* w, bool open, const QColor& font,
                             std::vector<std::string>& d)
    {
        if (w->isEnabled() != open)
            d.push_back(name + (open ? " is disabled, the rules open it" : " is enabled, the rules grey it out"));
        const auto group = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const QColor background = w->palette().color(group, QPalette::Base);
        if (background != (open ? WindowBackground() : ButtonFace()))
            d.push_back(name + " background " + background.name().toStdString() +
                        (open ? ", the rules open it" : ", the rules grey it out"));
        if (font.isValid() && w->palette().color(group, QPalette::Text) != font)
            d.push_back(name + " text colour " + w->palette().color(group, QPalette::Text).name().toStdString() +
                        ", expected " + font.name().toStdString());
    }

    std::vector<std::string> Differences() const
    {
        const Model& m = model_;
        std::vector<std::string> d;
        for (int e = 1; e <= kEdits; ++e) {
            if (edits_[e]->text() != m.text[e])
                d.push_back(EditName(e) + " holds " + Show(edits_[e]->text()) + ", expected " + Show(m.text[e]));
            CompareInput(EditName(e), edits_[e], m.editOpen[e], QColor(), d);
        }
        for (int c = 1; c <= kCombos; ++c) {
            if (combos_[c]->currentIndex() != m.index[c])
                d.push_back(ComboName(c) + " index " + std::to_string(combos_[c]->currentIndex()) + ", expected " +
                            std::to_string(m.index[c]));
            if (combos_[c]->lineEdit()->text() != m.comboText[c])
                d.push_back(ComboName(c) + " holds " + Show(combos_[c]->lineEdit()->text()) + ", expected " +
                            Show(m.comboText[c]));
            CompareInput(ComboName(c), combos_[c], m.comboOpen[c], c == 3 ? m.factorFont : kBlack, d);
        }
        for (int s = 1; s <= kShapes; ++s)
            if (shapes_[s]->penColor() != (m.red[s] ? kRed : ButtonFace()))
                d.push_back("Shape" + std::to_string(s) + " outline " + shapes_[s]->penColor().name().toStdString() +
                            (m.red[s] ? ", the rules make it red" : ", the rules clear it"));
        for (int r = 1; r <= 4; ++r)
            if (results_[r]->text().toStdString() != m.results[r])
                d.push_back(ResultName(r) + " shows \"" + results_[r]->text().toStdString() + "\", expected \"" +
                            m.results[r] + "\"");
        return d;
    }

    // Select all, Backspace, then one key per character (those outside ASCII as keys without a
    // key code, the way an input method delivers them).
    static void TypeKeys(QLineEdit* target, const QString& text)
    {
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Backspace);
        for (const QChar ch : text) {
            if (ch.unicode() > 0x20 && ch.unicode() < 0x7f)
                QTest::keyClick(target, static_cast<char>(ch.unicode()));
            else if (ch == u' ')
                QTest::keyClick(target, Qt::Key_Space);
            else
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    // A paste over the whole text: how a tab gets into a field.
    static void Paste(QLineEdit* target, const QString& text)
    {
        target->selectAll();
        target->insert(text);
    }
    static void BackspaceAtEnd(QLineEdit* target)
    {
        QTest::keyClick(target, Qt::Key_End);
        QTest::keyClick(target, Qt::Key_Backspace);
    }

    // An open edit, most often one that holds no plausible number yet.
    std::string ActOnEdit()
    {
        std::vector<int> open;
        std::vector<int> needing;
        for (int e = 1; e <= kEdits; ++e) {
            if (!model_.editOpen[e])
                continue;
            open.push_back(e);
            bool ok = false;
            const double v = model_.text[e].toDouble(&ok);
            if (!ok || v < kPlausible[e].low * 0.5 || v > kPlausible[e].high * 2)
                needing.push_back(e);
        }
        const bool repair = !needing.empty() && texts_.Chance(0.6);
        const int e = texts_.Pick(repair ? needing : open);
        const int kind = repair ? 0 : texts_.Uniform(0, 99);
        QString& text = model_.text[e];
        std::string what;
        if (kind < 85) {
            text = kind < 70 ? texts_.Plausible(e) : texts_.Chance(0.7) ? texts_.Odd() : texts_.Garbage();
            what = "type " + Show(text);
            TypeKeys(edits_[e], text);
        } else if (kind < 88) {
            text = texts_.WithTab();
            what = "paste " + Show(text);
            Paste(edits_[e], text);
        } else if (kind < 94) {
            text.clear();
            what = "erase";
            TypeKeys(edits_[e], text);
        } else {
            text.chop(1);
            what = "backspace at the end of";
            BackspaceAtEnd(edits_[e]);
        }
        model_.EditChanged(e);
        return what + " " + EditName(e);
    }

    // An open combo box, most often one with no item chosen.
    std::string ActOnCombo()
    {
        std::vector<int> open;
        std::vector<int> unchosen;
        for (int c = 1; c <= kCombos; ++c) {
            if (model_.comboOpen[c])
                open.push_back(c);
            if (model_.comboOpen[c] && model_.index[c] < 0)
                unchosen.push_back(c);
        }
        const int c = texts_.Pick(!unchosen.empty() && texts_.Chance(0.5) ? unchosen : open);
        QComboBox* box = combos_[c];
        const int count = static_cast<int>(kItems[c].size());
        const int kind = texts_.Uniform(0, 99);
        const auto select = [&](int item) {
            model_.index[c] = item;
            model_.comboText[c] = kItems[c][item];
            model_.ComboChanged(c);
        };
        if (kind < 50) {  // an item from the list, never the one already chosen
            const int item = model_.index[c] < 0 ? texts_.Uniform(0, count - 1)
                                                 : (model_.index[c] + texts_.Uniform(1, count - 1)) % count;
            box->setCurrentIndex(item);
            select(item);
            return "choose item " + std::to_string(item) + " of " + ComboName(c);
        }
        if (kind < 62) {  // arrow keys step through the list and stop at its ends
            const bool down = texts_.Chance(0.6);
            QTest::keyClick(box, down ? Qt::Key_Down : Qt::Key_Up);
            const int next = model_.index[c] + (down ? 1 : -1);
            if (next >= 0 && next < count)
                select(next);
            return std::string(down ? "key Down" : "key Up") + " in " + ComboName(c);
        }
        QString& text = model_.comboText[c];
        if (kind < 88) {  // every key that changes the text runs the rules
            const QString typed = texts_.ForCombo(c);
            TypeKeys(box->lineEdit(), typed);
            if (!text.isEmpty()) {
                text.clear();
                model_.ComboEdited(c);
            }
            for (const QChar ch : typed) {
                text += ch;
                model_.ComboEdited(c);
            }
            return "type " + Show(typed) + " into " + ComboName(c);
        }
        if (kind < 91) {
            text = texts_.WithTab();
            Paste(box->lineEdit(), text);
            model_.ComboEdited(c);
            return "paste " + Show(text) + " into " + ComboName(c);
        }
        BackspaceAtEnd(box->lineEdit());
        if (!text.isEmpty()) {
            text.chop(1);
            model_.ComboEdited(c);
        }
        return "backspace at the end of " + ComboName(c);
    }

    Model model_ = Model::AtStart();
    Texts texts_;
    std::array<QLineEdit*, kEdits + 1> edits_{};
    std::array<QComboBox*, kCombos + 1> combos_{};
    std::array<TShape*, kShapes + 1> shapes_{};
    std::array<QLabel*, 5> results_{};
};

std::string Describe(const std::vector<Box>& boxes)
{
    std::string s;
    for (const Box& b : boxes)
        s += " [" + b.title + ": " + b.text + "]";
    return s.empty() ? " none" : s;
}

TEST_F(GuiStress, RandomWalkKeepsTheWindowInStepWithTheRules)
{
    ASSERT_NE(ButtonFace(), WindowBackground()) << "open and greyed-out inputs must look different";
    ASSERT_NE(ButtonFace(), kRed);
    ASSERT_TRUE(Differences().empty()) << "the window at start:\n" << ::testing::PrintToString(Differences());

    Watchdog watchdog;
    testing_support::BoxCatcher catcher;
    std::deque<std::string> recent;
    std::map<std::string, int> failures;  // by message, conversion messages together
    int clicks = 0;
    int complete = 0;
    int mathBoxes = 0;

    const auto started = Clock::now();
    for (int i = 1; i <= kSteps; ++i) {
        catcher.boxes.clear();
        std::optional<Expected> expected;
        std::string what;
        watchdog.Begin(i);
        const int roll = texts_.Uniform(0, 999);
        if (roll < 150) {
            expected = Calculate(model_);
            what = "click 计  算";
            QTest::mouseClick(form->findChild<QPushButton*>("Button1"), Qt::LeftButton);
            model_.results = expected->results;
        } else if (roll < 650) {
            what = ActOnEdit();
        } else {
            what = ActOnCombo();
        }
        const bool stuck = watchdog.End();

        recent.push_back(std::to_string(i) + ": " + what);
        if (recent.size() > 10)
            recent.pop_front();
        std::vector<std::string> problems = Differences();
        if (stuck)
            problems.push_back("the step did not end within the bound; its modal window was closed");
        std::vector<Box> shown;
        for (const testing_support::ShownBox& b : catcher.boxes) {
            shown.push_back({b.title, b.text});
            if (b.icon != QMessageBox::Critical || b.buttonCount != 1)
                problems.push_back("the box \"" + b.text + "\" is not an error box with one OK button");
        }
        const std::vector<Box> want = expected ? expected->boxes : std::vector<Box>{};
        if (shown != want)
            problems.push_back("boxes shown:" + Describe(shown) + "; expected:" + Describe(want));
        if (expected && !rt::FloatingPointEnvironmentIsInitial())
            problems.push_back("the floating-point environment is not the start-up one after the click");
        if (!problems.empty()) {
            std::ostringstream s;
            s << "seed " << kSeed << ", step " << i << " of " << kSteps << ": " << what << '\n';
            for (const std::string& p : problems)
                s << "  " << p << '\n';
            s << "last actions:\n";
            for (const std::string& r : recent)
                s << "  " << r << '\n';
            FAIL() << s.str();
        }
        if (expected) {
            ++clicks;
            complete += expected->boxes.empty() ? 1 : 0;
            mathBoxes += expected->mathBoxes;
            if (expected->failure) {
                const bool conversion = expected->failure->find("not a valid floating point") != std::string::npos;
                ++failures[conversion ? "conversion" : *expected->failure];
            }
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    std::ostringstream summary;
    summary << "seed " << kSeed << ", " << kSteps << " steps in " << seconds << " s: " << clicks << " clicks, "
            << complete << " without a box, " << mathBoxes << " math-library boxes; failures:";
    for (const auto& [message, count] : failures)
        summary << " " << count << " " << message << ";";
    std::printf("%s\n", summary.str().c_str());
    RecordProperty("summary", summary.str());
}

}  // namespace
