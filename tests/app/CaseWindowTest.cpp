// Case files in the real window: opening equals typing, the results are emptied, saving writes
// what the controls hold and is atomic, a bad file changes nothing, the caption and the
// question on closing appear only once a file was used, and a case file given at start.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QContextMenuEvent>
#include <QJsonDocument>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "app/Application.h"
#include "app/StartUp.h"
#include "cases/CaseFile.h"
#include "form/CrossCheckDialog.h"
#include "sheet/Sheet.h"
#include "tests/support/BoxCatcher.h"
#include "tests/support/NamedRows.h"
#include "tests/support/WindowFixture.h"
#include "tests/support/WindowState.h"

namespace {

using cases::Case;
using testing_support::BoxCatcher;
using testing_support::PrintTo;
using testing_support::WindowState;

// Texts in the order of the case keys (t, lambda, delta, q, Do, L, h, Po, Pw, K, M, Z, T, k, phi, hv, rho).
Case MakeCase(std::array<int, 5> selections, std::array<const char*, 17> texts)
{
    // Every field is assigned, so a text of "" means the key is present but empty, which differs
    // from a default Case(). The arrays hold 5 selections and 17 texts, so the two counts from
    // cases must not exceed those sizes.
    Case c;
    for (int i = 0; i < cases::kSelectionCount; ++i)
        c.selections[i] = selections[i];
    for (int i = 0; i < cases::kFieldCount; ++i)
        c.fields[i] = texts[i];
    return c;
}

// A selection of -1 means no item is chosen, here for the third list. The fourth text, "400", is
// q, which later tests reach as fields[3] and type through Edit4.
const Case kInsulatedGas = MakeCase({0, 0, -1, 0, 0}, {"100", "0.046", "0.04", "400", "2", "10", "", "", "1.0", "0.65",
                                                       "29", "1", "20", "1.4", "", "", ""});
const Case kBareLiquidFactor3 = MakeCase({1, 2, 3, 1, 2}, {"100", "0.05", "0.03", "400", "2", "", "5", "0.1", "1.0",
                                                           "0.65", "29", "1", "20", "1.4", "", "2", "1000"});
// The single space and the "x" are deliberate: texts that are not numbers have to pass through
// typing, saving and opening unaltered, just as the user left them.
const Case kSteamConical = MakeCase({1, 1, -1, 2, 1}, {"", "", " ", "400", "2", "10", "", "x", "12", "", "18", "1", "200",
                                                       "1.3", "0.5", "2", ""});

// The box's text for a file that cannot be read, with the system's reason in the toolkit's language.
std::string NotReadable(const char* name, const QString& path)
{
    // The same path is opened here only to obtain the reason for the failure, so the expected text
    // follows the system and language the test runs in instead of being fixed in the source.
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return "无法打开算例文件“" + std::string(name) + "”：无法读取（" + file.errorString().toStdString() + "）。";
}

// Each test gets its own fixture object and with it an empty directory, so file names such as
// v1.svcase can be reused between tests. TypeCase is the reference for what a user can reach; Save
// and WriteBytes prepare files for the window to open.
class CaseWindow : public testing_support::WindowFixture {
protected:
    // Types a case as a user does: each selection that differs is chosen from the list (or,
    // for none, its text cleared, which leaves no item), then each text that differs is typed.
    void TypeCase(TFrm1& window, const Case& c) const
    {
        // Selections come before texts so that the isEnabled() test on each edit is made with the
        // selections of c already in place. A selection that already matches is skipped, so its
        // list is not touched at all.
        for (int i = 0; i < cases::kSelectionCount; ++i) {
            auto* combo = window.findChild<QComboBox*>(cases::kSelections[i].combo);
            if (combo->currentIndex() == c.Selection(i))
                continue;
            // There are two ways to set a list. An item, or a list that is greyed, is set by
            // index; an enabled list that should end with no item is cleared by key as a user
            // would do it.
            if (c.Selection(i) >= 0 || !combo->isEnabled()) {  // a greyed box was set while it was open
                combo->setCurrentIndex(c.Selection(i));
                // Setting index -1 also empties the visible text, so the prompt is put back by
                // hand. Otherwise WindowState could differ merely because of how the test got
                // there.
                if (c.Selection(i) < 0)
                    combo->setEditText(combo->property("prompt").toString());
            } else {
                combo->lineEdit()->selectAll();  // clearing the text leaves no item chosen
                QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
                combo->setEditText(combo->property("prompt").toString());
            }
        }
        for (int i = 0; i < cases::kFieldCount; ++i) {
            auto* edit = window.findChild<QLineEdit*>(cases::kFields[i].edit);
            // The comparison is on the exact text, so " " and "" count as different and a field
            // holding one is retyped to get the other.
            if (edit->text().toStdString() == c.Field(i))
                continue;
            if (!edit->isEnabled()) {  // a greyed field takes no keys: its text was typed while it was open
                edit->setText(QString::fromStdString(c.Field(i)));
                continue;
            }
            // Selecting everything and pressing Backspace empties the field first. When the wanted
            // text is "", keyClicks then sends nothing and the field stays empty, which is how "5"
            // becomes "".
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, QString::fromStdString(c.Field(i)));
        }
    }

    void NewWindow()
    {
        // The old window is destroyed before the new one is built. Assigning CreateFrm1() directly
        // would construct the second while the first still existed, and the handlers work on one
        // form at a time.
        form.reset();
        form = CreateFrm1();
        form->show();
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QString Save(const char* name, const Case& c) const
    {
        // The file comes from the program's own writer, so tests that use Save exercise opening
        // with well-formed files. Malformed content goes through WriteBytes.
        cases::WriteCaseFile(Path(name), c);
        return Path(name);
    }
    void WriteBytes(const char* name, const QByteArray& bytes) const
    {
        // The file is closed when this local object is destroyed, so the bytes are complete on
        // disk once the helper returns. A failed ASSERT leaves only this helper, not the calling
        // test.
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The directory and what the test left in it are removed when the fixture is destroyed.
    QTemporaryDir dir;
};

struct HistoryRow {
    const char* name;
    // Replayed in order before c. An empty list means that c is applied to a window in its start
    // state.
    std::vector<Case> before;  // cases the window held first
    Case c;
};

class OpeningEqualsTyping : public CaseWindow, public ::testing::WithParamInterface<HistoryRow> {};

TEST_P(OpeningEqualsTyping, InFramesStatesAndTexts)
{
    // The same history is replayed in both windows, so the last step, typing c or opening it, is
    // the only difference between the two recorded states. A control that opening fails to reset
    // shows up as a mismatch.
    const HistoryRow& row = GetParam();
    for (const Case& before : row.before)
        TypeCase(*form, before);
    TypeCase(*form, row.c);
    const std::string typed = WindowState(*form);

    NewWindow();  // the handlers reach the one form through Frm1, so one window at a time
    for (const Case& before : row.before)
        TypeCase(*form, before);
    ASSERT_TRUE(form->OpenCase(Save("case.svcase", row.c)));
    EXPECT_EQ(WindowState(*form), typed);
    // WindowState compares what is displayed; this checks in addition that the values read back
    // from the controls are those of the case.
    EXPECT_TRUE(form->CurrentCase().SameValues(row.c));
}

// The rows with a history matter most: after kBareLiquidFactor3 many fields are filled, and
// opening must clear those the next case leaves empty. The last row opens Case(), with nothing
// chosen or given, as the extreme of this. The lambda gives each test its row's name, so names
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningEqualsTyping,
    ::testing::Values(HistoryRow{"InsulatedGasOnAFreshWindow", {}, kInsulatedGas},
                      HistoryRow{"BareLiquidFactor3OnAFreshWindow", {}, kBareLiquidFactor3},
                      HistoryRow{"SteamConicalOnAFreshWindow", {}, kSteamConical},
                      HistoryRow{"GasAfterLiquid", {kBareLiquidFactor3}, kInsulatedGas},
                      HistoryRow{"LiquidAfterSteamAfterGas", {kInsulatedGas, kSteamConical}, kBareLiquidFactor3},
                      HistoryRow{"NothingChosenAfterEverything", {kBareLiquidFactor3}, Case()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaseWindow, OpeningEmptiesTheResultsAndCalculatesNothing)
{
    // A calculation is run first so that there are results and a sheet to lose; on a fresh window
    // the expectations after opening would hold trivially.
    TypeCase(*form, kInsulatedGas);
    ClickCalculate();
    ASSERT_EQ(Result("StaticText1"), "443.2369");
    ASSERT_TRUE(form->CopySheetAction()->isEnabled());
    ASSERT_TRUE(form->OpenCase(Save("liquid.svcase", kBareLiquidFactor3)));
    EXPECT_EQ(ShownResults(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_FALSE(form->CopySheetAction()->isEnabled());
    // Calculating again must give a result, which shows that opening emptied the old results but
    // left the new case ready to calculate.
    ClickCalculate();
    EXPECT_NE(Result("StaticText3"), "");
}

TEST_F(CaseWindow, TheCalculationSheetHeadsWithTheCasesProjectTagAndNote)
{
    // The shared constant is copied before the project, tag and note are added, since the other
    // tests rely on its plain form.
    Case c = kInsulatedGas;
    c.project = "乙烯装置";
    c.tag = "V-101";
    c.note = "火灾工况";
    ASSERT_TRUE(form->OpenCase(Save("v101.svcase", c)));
    ClickCalculate();
    // This stops the test before the pointer is dereferenced below. In PlainText a label and its
    // value are separated by a tab and the row ends with a newline, so the searches match whole
    // values and not just their beginnings.
    ASSERT_NE(form->LastSheet(), nullptr);
    const QString text = form->LastSheet()->PlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("项目名称\t乙烯装置\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("位号\tV-101\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("备注\t火灾工况\n")));
}

TEST_F(CaseWindow, SavingWritesWhatTheControlsHoldAndReopensTheSame)
{
    TypeCase(*form, kSteamConical);
    ASSERT_TRUE(form->SaveCase(Path("steam.svcase")));
    // The file is read back without the window, so a mistake in saving cannot be hidden by a
    // matching mistake in opening. The reopened window is compared separately afterwards.
    EXPECT_TRUE(cases::ReadCaseFile(Path("steam.svcase")).SameValues(kSteamConical));
    const std::string saved = WindowState(*form);
    NewWindow();
    ASSERT_TRUE(form->OpenCase(Path("steam.svcase")));
    EXPECT_EQ(WindowState(*form), saved);
}

struct BadFileRow {
    const char* name;
    // A QByteArray and not a C string, because two of the rows contain a real NUL byte in the
    // middle, at which a C string would end.
    QByteArray bytes;
    const char* message;  // the box's text after the file name
};

class BadFile : public CaseWindow, public ::testing::WithParamInterface<BadFileRow> {};

TEST_P(BadFile, ShowsABoxNamingTheFileAndChangesNothing)
{
    // The window is given values, results and an enabled copy command first, so that a file which
    // is only partly applied before it is refused would be noticed.
    TypeCase(*form, kInsulatedGas);
    ClickCalculate();
    const std::string before = WindowState(*form);
    WriteBytes("bad.svcase", GetParam().bytes);
    // The catcher has to be alive before OpenCase, since the box is shown and dismissed during
    // that call.
    BoxCatcher boxes;
    EXPECT_FALSE(form->OpenCase(Path("bad.svcase")));
    ASSERT_EQ(boxes.boxes.size(), 1U);
    EXPECT_EQ(boxes.boxes[0].text, "无法打开算例文件“bad.svcase”：" + std::string(GetParam().message));
    EXPECT_EQ(boxes.boxes[0].title, "安全阀计算软件");
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(WindowState(*form), before);
    EXPECT_TRUE(form->CopySheetAction()->isEnabled());
    // The caption is still the plain one: a file that was refused does not become the window's
    // file.
    EXPECT_EQ(form->windowTitle().toStdString(), "安全阀计算程序");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFile,
    ::testing::Values(
        BadFileRow{"NotJson", "hello", "文件不是有效的 JSON（第 1 行：无效的值）。"},
        BadFileRow{"NotJsonAtTheEnd", "{}\n{}", "文件不是有效的 JSON（第 2 行：文件结尾处有多余的内容）。"},
        BadFileRow{"DuplicateKey", R"({"format": "safety-valve-case", "version": 1, "fields": {"t": "100", "t": "200"}})",
                   "“fields”中的键“t”出现了不止一次（每个键只能给出一次）。"},
        BadFileRow{"UnpairedSurrogate", R"({"format": "safety-valve-case", "version": 1, "tag": "V\ud800"})",
                   "“tag”的值含有不成对的代理项 \\ud800，不是有效的文本。"},
        BadFileRow{"RawNul", QByteArray(R"({"format": "safety-valve-case", "version": 1, "fields": {"q": "4)")
                                 + QByteArray(1, '\0') + "0\"}}",
                   "“fields”中“q”的值含有空字符（NUL）。"},
        BadFileRow{"EscapedNul", R"({"format": "safety-valve-case", "version": 1, "note": "a\u0000b"})",
                   "“note”的值含有空字符（\\u0000）。"},
        BadFileRow{"BackslashBeforeRawNul",
                   QByteArray(R"({"format": "safety-valve-case", "version": 1, "note": "a\)") + QByteArray(1, '\0') + "b\"}",
                   "“note”的值含有空字符（NUL）。"},
        BadFileRow{"ControlCharacter", "{\"format\": \"safety-valve-case\", \"version\": 1, \"selections\": {\"medium\": \"\x01\"}}",
                   "“selections”中“medium”的值含有控制字符 \\x01。"},
        BadFileRow{"NewerVersion", R"({"format": "safety-valve-case", "version": 3})",
                   "文件格式版本为 3，本程序只能读取版本 1；请使用较新版本的程序打开。"},
        BadFileRow{"UnknownKey", R"({"format": "safety-valve-case", "version": 1, "fields": {"P": "1"}})",
                   "“fields”中有未知的键：“P”。"},
        BadFileRow{"CaptionNoItem", R"({"format": "safety-valve-case", "version": 1, "selections": {"vessel": "球罐"}})",
                   "“vessel”的值“球罐”不是列表中的项（半球封头卧式压力容器、椭圆封头卧式压力容器、立式压力容器，或序号 0–2）。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaseWindow, AFileThatCannotBeReadChangesNothing)
{
    // Nothing is written to the directory, so missing.svcase does not exist and NotReadable
    // obtains the same system reason as the window does.
    const std::string before = WindowState(*form);
    BoxCatcher boxes;
    EXPECT_FALSE(form->OpenCase(Path("missing.svcase")));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{NotReadable("missing.svcase", Path("missing.svcase"))});
    EXPECT_EQ(WindowState(*form), before);
}

// Writing stops part way (as on a full disk); the old file stays whole.
TEST_F(CaseWindow, AFailedSaveShowsTheReasonAndLeavesTheOldFile)
{
    const QString path = Save("kept.svcase", kInsulatedGas);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old content is kept as bytes, so the later comparison also catches a change that would
    // still read as the same case. The file is closed because the same QFile is opened again after
    // the failed save.
    const QByteArray old = file.readAll();
    file.close();
    TypeCase(*form, kBareLiquidFactor3);

    // The limit on file size stands in for a full disk: writing past it fails. It applies to the
    // whole process, so the previous value is kept for restoring.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write return an error that the program can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered to 100 bytes. The hard limit keeps its value, because without
    // it an ordinary process could not raise the soft limit again.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    BoxCatcher boxes;
    // The outcome is stored and checked only after the limit and the signal handler are restored,
    // so that the test's own output is not written under the 100-byte limit.
    const bool savedOk = form->SaveCase(path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(savedOk);
    ASSERT_EQ(boxes.boxes.size(), 1U);
    // rfind with position 0 finds the text only at the very start, so this is a test for the
    // prefix. The reason that follows comes from the system and is not compared word for word.
    EXPECT_EQ(boxes.boxes[0].text.rfind("无法保存算例文件“kept.svcase”：", 0), 0U) << boxes.boxes[0].text;
    EXPECT_NE(boxes.boxes[0].text, "无法保存算例文件“kept.svcase”：。");  // a reason is given
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    EXPECT_EQ(form->CaseFile(), QString());  // the case is not the file's
    EXPECT_EQ(form->windowTitle().toStdString(), "安全阀计算程序");
}

TEST_F(CaseWindow, SavingOverAFolderIsRefused)
{
    // A folder takes the name the file would have, so the path exists but cannot be replaced by a
    // file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.svcase")));
    BoxCatcher boxes;
    EXPECT_FALSE(form->SaveCase(Path("folder.svcase")));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"无法保存算例文件“folder.svcase”：这是一个文件夹，不是文件。"});
}

TEST_F(CaseWindow, TheCaptionNamesTheFileAndMarksUnsavedChangesOnlyOnceAFileIsUsed)
{
    TypeCase(*form, kInsulatedGas);
    EXPECT_EQ(form->windowTitle().toStdString(), "安全阀计算程序");
    EXPECT_FALSE(form->isWindowModified());
    ASSERT_TRUE(form->SaveCase(Path("v1.svcase")));
    // [*] is Qt's placeholder: the title bar shows an asterisk there while isWindowModified() is
    // true and nothing otherwise. windowTitle() returns it unreplaced, so this expected text is
    // the same in both states.
    EXPECT_EQ(form->windowTitle().toStdString(), "安全阀计算程序 - v1.svcase[*]");
    EXPECT_FALSE(form->isWindowModified());
    // Modified means different from what the file holds, not touched since: 401 sets the mark and
    // typing 400 again removes it. A flag raised on every edit would fail the second check.
    Type("Edit4", "401");
    EXPECT_TRUE(form->isWindowModified());
    Type("Edit4", "400");  // back to what the file holds
    EXPECT_FALSE(form->isWindowModified());
    // A selection counts as a change as well. This list is the fifth, so after saving, its new
    // index 1 is read from the file as Selection(4).
    Combo("ComboBoxEx5")->setCurrentIndex(1);
    EXPECT_TRUE(form->isWindowModified());
    ASSERT_TRUE(form->SaveCurrentCase());
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_EQ(cases::ReadCaseFile(Path("v1.svcase")).Selection(4), 1);
}

// Answers the close question with the button of the given text and records what it offered.
class CloseAnswer {
public:
    // close() and SaveCaseAs() do not return while their question is open, so the answer must come
    // from a timer that runs inside the box's event loop. Construct the object before the call and
    // let it live until the call returns.
    explicit CloseAnswer(const QString& answer) : answer_(answer)
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // With no message box on the screen this tick does nothing and the next one, 5 ms
            // later, looks again. So the object may exist well before the question, or without
            // one.
            if (box == nullptr || !box->isVisible())
                return;
            // The text and the buttons are copied before the click, because the box may be gone
            // once it has been answered.
            text = box->text().toStdString();
            for (QAbstractButton* b : box->buttons())
                buttons.push_back(b->text().toStdString());
            for (QAbstractButton* b : box->buttons())
                if (b->text() == answer_) {
                    b->click();
                    return;
                }
        });
        timer_.start();
    }
    std::string text;
    // Still empty after the call if no question appeared, which is how a test proves that the
    // window did not ask.
    std::vector<std::string> buttons;

private:
    QString answer_;
    QTimer timer_;
};

TEST_F(CaseWindow, AWindowThatNeverUsedAFileClosesWithoutAQuestion)
{
    // The window has been changed, so only the missing file explains the silence. Had it asked, 取消
    // would have made close() return false, and both expectations would fail.
    TypeCase(*form, kInsulatedGas);
    CloseAnswer answer(QStringLiteral("取消"));
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(answer.buttons.empty());
}

TEST_F(CaseWindow, ClosingWithUnsavedChangesAsksSaveDiscardOrCancel)
{
    // Opening ties the window to v1.svcase; the edit of q from 400 to 500 then makes it differ
    // from that file. Both are needed before closing asks.
    ASSERT_TRUE(form->OpenCase(Save("v1.svcase", kInsulatedGas)));
    Type("Edit4", "500");
    {
        CloseAnswer answer(QStringLiteral("取消"));
        EXPECT_FALSE(form->close());
        EXPECT_EQ(answer.text, "算例“v1.svcase”已修改。是否保存修改？");
        // Button order depends on the platform, so the texts are sorted, by their UTF-8 bytes,
        // before comparing.
        std::sort(answer.buttons.begin(), answer.buttons.end());
        EXPECT_EQ(answer.buttons, (std::vector<std::string>{"不保存", "保存", "取消"}));  // in the platform's order
        EXPECT_TRUE(form->isVisible());
    }
    {
        // The first answer went out of scope with its block and its timer stopped. Were it still
        // alive, it could press 取消 on this second question.
        CloseAnswer answer(QStringLiteral("保存"));
        EXPECT_TRUE(form->close());
    }
    // fields[3] is q, the value typed into Edit4. It is read from disk, since the window itself is
    // closed by now.
    EXPECT_EQ(*cases::ReadCaseFile(Path("v1.svcase")).fields[3], "500");
}

TEST_F(CaseWindow, DiscardingClosesAndLeavesTheFile)
{
    ASSERT_TRUE(form->OpenCase(Save("v1.svcase", kInsulatedGas)));
    Type("Edit4", "500");
    CloseAnswer answer(QStringLiteral("不保存"));
    EXPECT_TRUE(form->close());
    EXPECT_EQ(*cases::ReadCaseFile(Path("v1.svcase")).fields[3], "400");
}

TEST_F(CaseWindow, TheShortcutsOpenAndSaveThroughTheFileDialogs)
{
    std::vector<std::pair<bool, QString>> asked;
    // The chooser below captures this by reference, so assigning a new path later changes what the
    // next dialog returns without installing another chooser.
    QString answer = Save("in.svcase", kBareLiquidFactor3);
    // The chooser takes the place of the file dialogs and notes whether it was asked for saving
    // and which path was suggested. The count of its calls then shows which shortcuts asked at
    // all.
    form->SetFileChooser([&](bool forSaving, const QString& suggested) {
        asked.emplace_back(forSaving, suggested);
        return answer;
    });
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(form->CaseFile(), Path("in.svcase"));
    EXPECT_TRUE(form->CurrentCase().SameValues(kBareLiquidFactor3));

    answer = Path("out");  // no suffix given: .svcase is added
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->CaseFile(), Path("out.svcase"));
    Type("Edit4", "300");
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);  // to the case's file, no dialog
    EXPECT_EQ(*cases::ReadCaseFile(Path("out.svcase")).fields[3], "300");
    // Two calls for three shortcuts: Ctrl+O and Ctrl+Shift+S asked, Ctrl+S did not. The size is
    // asserted first because the elements are indexed next. The second call suggested in.svcase,
    // the file in use at that moment.
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_EQ(asked[0].first, false);
    EXPECT_EQ(asked[1], std::make_pair(true, Path("in.svcase")));
}

TEST_F(CaseWindow, TheContextMenuOffersTheCaseCommandsWithTheirShortcuts)
{
    QStringList offered;
    // The menu blocks in its own event loop, so it is read and closed by a timer started
    // beforehand. If no menu is open when the timer fires, the list stays empty and the
    // expectations fail.
    QTimer::singleShot(100, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    offered << a->text() + " " + a->shortcut().toString();
            menu->close();
        }
    });
    QWidget* label = form->findChild<QWidget*>(QStringLiteral("Label21"));
    // The local and the global position describe the same point of the label. The event goes to a
    // child label and not to the form, so the menu must also appear when a control inside the
    // window is clicked.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(label, &event);
    EXPECT_TRUE(offered.contains(QStringLiteral("打开算例… Ctrl+O"))) << offered.join('|').toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("保存算例 Ctrl+S")));
    EXPECT_TRUE(offered.contains(QStringLiteral("另存算例为… Ctrl+Shift+S")));
    EXPECT_TRUE(offered.contains(QStringLiteral("算例信息… ")));
}

TEST_F(CaseWindow, TheCaseInformationIsEditedInItsDialogAndSaved)
{
    // trigger() returns only after the dialog is closed, so the dialog is filled in by a timer
    // armed before it. An ASSERT in the lambda leaves only the lambda.
    QTimer::singleShot(50, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "算例信息");
        dialog->findChild<QLineEdit*>("project")->setText(QStringLiteral("乙烯装置"));
        dialog->findChild<QLineEdit*>("tag")->setText(QStringLiteral("V-101"));
        dialog->findChild<QPlainTextEdit*>("note")->setPlainText(QStringLiteral("火灾工况"));
        dialog->accept();
    });
    form->CaseInfoAction()->trigger();
    ASSERT_TRUE(form->SaveCase(Path("info.svcase")));
    const Case c = cases::ReadCaseFile(Path("info.svcase"));
    EXPECT_EQ(c.project + "|" + c.tag + "|" + c.note, "乙烯装置|V-101|火灾工况");
}

// The design pressure in 算例信息: a value out of range is named under the field and OK waits for
// a usable one; accepted, it reaches the last calculation's sheet (压力基准, the head's document
// number and revision) and the cross-check's P1 = (1.21·1.6 + 0.101325)·1000 = 2037.325 kPa, and is
// saved with the case. The four results stay.
TEST_F(CaseWindow, TheDesignPressureIsCheckedInTheDialogAndReachesTheSheetTheCrossCheckAndTheFile)
{
    ASSERT_TRUE(form->OpenCase(Save("gas.svcase", kInsulatedGas)));
    ClickCalculate();
    ASSERT_NE(form->LastSheet(), nullptr);
    ASSERT_NE(form->LastCrossCheck(), nullptr);
    EXPECT_NEAR(form->LastCrossCheck()->result.p1, 1529.125, 1e-9);  // (1.21·1.18 + 0.101325)·1000
    // The texts are joined with a bar after each, so an empty result keeps its place and one
    // comparison covers all four, before and after the dialog.
    const auto resultTexts = [this] {
        std::string texts;
        for (const char* field : {"StaticText1", "StaticText2", "StaticText3", "StaticText4"})
            texts += form->findChild<QLabel*>(field)->text().toStdString() + "|";
        return texts;
    };
    const std::string results = resultTexts();
    EXPECT_EQ(results, "443.2369|62.8319|53.1373|8.2254|");
    // Both start with values that fail the checks below, so a dialog that did not appear cannot
    // pass for one that refused the value.
    std::string refused;
    bool okWhileRefused = true;
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* design = dialog->findChild<QLineEdit*>("design_pressure");
        auto* problem = dialog->findChild<QLabel*>("designPressureProblem");
        auto* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        ASSERT_NE(design, nullptr);
        ASSERT_NE(problem, nullptr);
        EXPECT_FALSE(problem->isVisible());
        // 1600 is what 1.6 MPa looks like in kPa, the mistake the message asks about. The text and
        // the state of OK are noted while the value is still in the field.
        QTest::keyClicks(design, QStringLiteral("1600"));
        refused = problem->isVisible() ? problem->text().toStdString() : std::string();
        okWhileRefused = ok->isEnabled();
        // Without clearing, the keys would be added to the old text and give 16001.6.
        design->clear();
        QTest::keyClicks(design, QStringLiteral("1.6"));
        EXPECT_FALSE(problem->isVisible());
        EXPECT_TRUE(ok->isEnabled());
        dialog->findChild<QLineEdit*>("doc_no")->setText(QStringLiteral("JS-01"));
        dialog->findChild<QLineEdit*>("revision")->setText(QStringLiteral("B"));
        // OK is clicked rather than calling accept(), so the test goes through the button that had
        // been disabled.
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    form->CaseInfoAction()->trigger();
    EXPECT_EQ(refused, "设计压力“1600”超出 0–100 MPa（表压）的范围（是否按 kPa 填写了？）");
    EXPECT_FALSE(okWhileRefused);

    EXPECT_EQ(resultTexts(), results);
    // The cross-check and the sheet are fetched again after the dialog without another click on
    // calculate, so these values show that accepting it was enough to update them.
    EXPECT_NEAR(form->LastCrossCheck()->result.p1, 2037.325, 1e-9);
    const sheet::Sheet& s = *form->LastSheet();
    EXPECT_EQ(s.docNo.toStdString() + "|" + s.revision.toStdString(), "JS-01|B");
    const sheet::Section* basis = s.Find(QString::fromUtf8(sheet::kPressureHeading));
    ASSERT_NE(basis, nullptr);
    EXPECT_EQ(basis->rows.at(0).at(2).toStdString(), "1.6 MPa");
    // The same pressure as the 2037.325 kPa above, in MPa. The 21 % is the factor 1.21 applied to
    // 1.6 MPa before 0.101325 is added.
    EXPECT_EQ(basis->rows.at(0).at(4).toStdString(), "2.037325 MPa，超压 21 %");
    const sheet::Section* cross = s.Find(QString::fromUtf8(sheet::kCrossCheckHeading));
    ASSERT_NE(cross, nullptr);
    EXPECT_TRUE(std::any_of(cross->rows.begin(), cross->rows.end(),
                            [](const QStringList& row) { return row.at(0) == QStringLiteral("最高允许工作压力 MAWP"); }));

    ASSERT_TRUE(form->SaveCase(Path("gas.svcase")));
    const Case c = cases::ReadCaseFile(Path("gas.svcase"));
    EXPECT_EQ(c.designPressure + "|" + c.docNo + "|" + c.revision, "1.6|JS-01|B");
}

TEST(CaseAtStart, AFileGivenOnTheCommandLineIsOpenedInTheNewWindow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("start.svcase"));
    cases::WriteCaseFile(path, kInsulatedGas);
    // The cast is not checked at run time: the application object of this test program has to be a
    // TApplication.
    auto& application = *static_cast<TApplication*>(QCoreApplication::instance());
    std::string caption;
    bool same = false;
    // RunMainWindow runs the event loop until the window is closed, so the window is examined from
    // a timer. The values are copied out before close(), which lets the call below return.
    QTimer::singleShot(50, [&] {
        if (Frm1 == nullptr)
            return;
        caption = Frm1->windowTitle().toStdString();
        same = Frm1->CurrentCase().SameValues(kInsulatedGas);
        Frm1->close();
    });
    EXPECT_EQ(RunMainWindow(application, path), 0);
    EXPECT_EQ(caption, "安全阀计算程序 - start.svcase[*]");
    EXPECT_TRUE(same);
}

TEST(CaseAtStart, ABadFileShowsItsBoxOverTheWindowInItsStartState)
{
    auto& application = *static_cast<TApplication*>(QCoreApplication::instance());
    BoxCatcher boxes;
    std::string state;
    std::string startState;
    // Once the box has been shown and dismissed (however slow the build), look and close.
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, &look, [&] {
        // Three conditions must hold: the window exists, the box has been recorded, and no modal
        // widget is left. Earlier than that, the state might be taken, or the window closed, with
        // the box still open.
        if (Frm1 == nullptr || boxes.boxes.empty() || QApplication::activeModalWidget() != nullptr)
            return;
        // Stopped first so that the steps below run once.
        look.stop();
        state = WindowState(*Frm1);
        // A window built directly and not shown supplies the start state to compare with. The
        // state of the real window is taken before this one is constructed.
        const TFrm1 fresh;
        startState = WindowState(fresh);
        Frm1->close();
    });
    look.start();
    EXPECT_EQ(RunMainWindow(application, QStringLiteral("/nonexistent/case.svcase")), 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{NotReadable("case.svcase", QStringLiteral("/nonexistent/case.svcase"))});
    EXPECT_EQ(state, startState);
}

// A name typed without the suffix: the dialog asked about "keep" (absent); the file written is
// keep.svcase, which exists, so the window asks before replacing it.
TEST_F(CaseWindow, SavingAsANameWithoutTheSuffixAsksBeforeReplacingTheFileWritten)
{
    const QString kept = Save("keep.svcase", kInsulatedGas);
    const Case before = cases::ReadCaseFile(kept);
    TypeCase(*form, kBareLiquidFactor3);
    // The chooser ignores what it is asked and returns the bare name, so the file dialog's own
    // question about replacing could not have covered keep.svcase.
    form->SetFileChooser([&](bool, const QString&) { return Path("keep"); });
    {
        CloseAnswer answer(QStringLiteral("取消"));
        EXPECT_FALSE(form->SaveCaseAs());
        EXPECT_EQ(answer.text, "“keep.svcase”已存在。要替换它吗？");
        std::sort(answer.buttons.begin(), answer.buttons.end());
        EXPECT_EQ(answer.buttons, (std::vector<std::string>{"取消", "替换"}));
    }
    // After 取消 the file is unchanged and the window has not adopted its name.
    EXPECT_EQ(cases::ReadCaseFile(kept), before);
    EXPECT_EQ(form->CaseFile(), QString());
    {
        CloseAnswer answer(QStringLiteral("替换"));
        EXPECT_TRUE(form->SaveCaseAs());
    }
    EXPECT_TRUE(cases::ReadCaseFile(kept).SameValues(kBareLiquidFactor3));
    EXPECT_EQ(form->CaseFile(), kept);
    // A name whose file is new is saved without a question.
    form->SetFileChooser([&](bool, const QString&) { return Path("new"); });
    // Both CloseAnswer objects are gone, so an unexpected box here would be recorded by the
    // catcher and not answered.
    BoxCatcher boxes;
    EXPECT_TRUE(form->SaveCaseAs());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(QFile::exists(Path("new.svcase")));
}

// A FIFO opened as a case file would wait for a writer for ever: it is refused at once.
TEST_F(CaseWindow, AFifoIsRefusedWithoutWaiting)
{
    // No writer ever opens the pipe, so a plain blocking open for reading would hang the test in
    // OpenCase. The file type has to be looked at before that.
    ASSERT_EQ(mkfifo(Path("pipe.svcase").toLocal8Bit().constData(), 0600), 0);
    const std::string before = WindowState(*form);
    BoxCatcher boxes;
    EXPECT_FALSE(form->OpenCase(Path("pipe.svcase")));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"无法打开算例文件“pipe.svcase”：这不是普通文件（而是管道或设备）。"});
    EXPECT_EQ(WindowState(*form), before);
}

// 60,000 unknown keys: the box names the first ten and counts the rest.
TEST_F(CaseWindow, ManyUnknownKeysAreCountedNotAllNamed)
{
    QByteArray bytes = R"({"format": "safety-valve-case", "version": 1, "fields": {)";
    // Numbering from 100,000 gives all names six digits, x100000 to x159999, so the order in the
    // file and the alphabetical order agree and the first ten are the same either way.
    for (int i = 0; i < 60'000; ++i)
        bytes += (i > 0 ? ", " : "") + QByteArray("\"x") + QByteArray::number(100'000 + i) + "\": \"1\"";
    bytes += "}}";
    WriteBytes("many.svcase", bytes);
    BoxCatcher boxes;
    EXPECT_FALSE(form->OpenCase(Path("many.svcase")));
    // Ten names are listed, so 60,000 − 10 = 59,990 remain, written with a thousands separator.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
                                 "无法打开算例文件“many.svcase”：“fields”中有未知的键：“x100000”、“x100001”、“x100002”、"
                                 "“x100003”、“x100004”、“x100005”、“x100006”、“x100007”、“x100008”、“x100009”…，"
                                 "另有 59,990 个。"});
}

}  // namespace
