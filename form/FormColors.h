// The colours of the form: the system's button face, window background and window text from
// the palette, and the fixed red, blue, gray, black and green; and how inputs take them.
#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace formcolors {

inline QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }
inline QColor WindowBackground() { return QApplication::palette().color(QPalette::Base); }
inline QColor WindowText() { return QApplication::palette().color(QPalette::WindowText); }
inline QColor Red() { return {255, 0, 0}; }
inline QColor Blue() { return {0, 0, 255}; }
inline QColor Gray() { return {128, 128, 128}; }
inline QColor Black() { return {0, 0, 0}; }
inline QColor Green() { return {0, 128, 0}; }

// Background of an input (edits and combo boxes paint it from Base; the window from Window),
// the same whether the input is enabled or not.
inline void SetBackground(QWidget* w, const QColor& color)
{
    QPalette palette = w->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, color);
        palette.setColor(group, QPalette::Window, color);
    }
    w->setPalette(palette);
}

inline QColor Background(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Base); }

// Text colour of an input, the same whether it is enabled or not.
inline void SetFontColor(QWidget* w, const QColor& color)
{
    QPalette palette = w->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, color);
        palette.setColor(group, QPalette::ButtonText, color);
    }
    w->setPalette(palette);
}

inline QColor FontColor(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Text); }

}  // namespace formcolors
