// Records every message box that opens while it lives and dismisses it with OK, so a test can
// click "计  算" and then check which boxes the calculation showed, in order.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <string>
#include <vector>

namespace testing_support {

struct ShownBox {
    std::string title;
    std::string text;
    QMessageBox::Icon icon;
    int buttonCount;
    bool applicationModal;
    std::string okText;
};

class BoxCatcher {
public:
    BoxCatcher()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Poll(); });
        timer_.start();
    }
    BoxCatcher(const BoxCatcher&) = delete;
    BoxCatcher& operator=(const BoxCatcher&) = delete;

    std::vector<ShownBox> boxes;

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const ShownBox& b : boxes)
            texts.push_back(b.text);
        return texts;
    }

private:
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        boxes.push_back({box->windowTitle().toStdString(), box->text().toStdString(), box->icon(),
                         static_cast<int>(box->buttons().size()), box->windowModality() == Qt::ApplicationModal,
                         ok != nullptr ? ok->text().toStdString() : std::string()});
        if (ok != nullptr)
            ok->click();
        else
            box->reject();
    }

    QTimer timer_;
};

}  // namespace testing_support
