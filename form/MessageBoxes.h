// The form's own message boxes (case files), captioned with the application's title.
#pragma once

#include <QString>

class QWidget;

namespace form {

// The application sets its title here at start-up.
void SetMessageCaption(const QString& caption);
QString MessageCaption();

// A modal box with the error icon and one OK button.
void ShowError(QWidget* parent, const QString& text);

}  // namespace form
