// The application object: its title, the error display for exceptions that leave a handler,
// and the math library's error box. Start-up itself is in app/main.cpp.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>

#include "runtime/MathLib.h"

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);

    void SetTitle(const QString& title) { title_ = title; }
    QString Title() const { return title_; }

    // No application-wide handler is installed, so every exception goes to ShowException.
    // A rt::Exception or std::exception shows its message; any other object an empty one.
    void HandleException(std::exception_ptr error);

    // A modal box owned by the application: the message with the period rule applied, the
    // title as caption, the error icon and one OK button.
    void ShowException(const QString& message);

    // Appends "." to a non-empty message whose last character's code is above that of ".".
    static QString WithPeriod(const QString& message);

    // The math library's box: "pow: DOMAIN error" captioned with the executable's file name,
    // error icon, one OK, modal for the application and in front. Installed as the library's
    // error hook at start-up; UNDERFLOW and TLOSS show nothing.
    static void ShowMathError(const rt::MathError& error);

private:
    QString title_;
};
