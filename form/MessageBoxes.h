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

// The text a box shows: a text longer than kBoxCharacters (a pasted million characters quoted
// in a message) shows its start and its end with the number of characters left out between,
// so that the box appears at once and can be read; every shorter text is shown whole.
inline constexpr int kBoxCharacters = 2000;
QString BoxText(const QString& text);

}  // namespace form
