// The help window: the user guide (docs/user-guide.zh_CN.md, bundled as a resource) rendered
// from its Markdown, with a list of its sections and a find bar (Ctrl+F). It is a separate,
// non-modal window and reads or changes nothing of the main form. Also the About box's text.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace form {

class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    QTextBrowser* Browser() const { return browser_; }
    QWidget* FindBar() const { return findBar_; }

    // Shows the find bar with its text selected and the focus in it.
    void ShowFindBar();
    void HideFindBar();
    // Selects the next (or previous) place of the find text, wrapping round the end of the
    // guide once; false, and "未找到" in the bar, when the guide does not contain it.
    bool Find(bool backward);

private:
    void FillContents();
    void ShowSection(int row);
    void FollowSection();

    QTextBrowser* browser_ = nullptr;
    QListWidget* contents_ = nullptr;
    QWidget* findBar_ = nullptr;
    QLineEdit* findText_ = nullptr;
    QLabel* findStatus_ = nullptr;
};

// The user guide's Markdown text, from the program's resources.
QString UserGuideMarkdown();

// The About box's rich text: the program's name, its version, the Qt version it runs on and
// its licence.
QString AboutText();

}  // namespace form
