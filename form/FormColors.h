// The colours of the form: the system's button face, window background and window text from
// the palette, and the fixed red, blue, gray, black and green; how inputs take them; and the
// light palette the window keeps under a dark system palette.
#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>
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

// The fixed text colours (black and blue selections, green results) assume the light system
// colours they were chosen for; on a dark window background and button face they can hardly be
// read. Under a dark system palette the application therefore takes its style's standard light
// palette, as a classic Windows program stays light on a dark desktop. Returns whether it did;
// a light palette is left as it is. Called once at start-up, before the form exists.
inline bool UseLightPaletteUnderDarkSystem()
{
    constexpr int kDark = 128;  // lightness (0–255) below which a background counts as dark
    const QPalette system = QApplication::palette();
    if (system.color(QPalette::Base).lightness() >= kDark && system.color(QPalette::Button).lightness() >= kDark)
        return false;
    QApplication::setPalette(QApplication::style()->standardPalette());
    return true;
}

}  // namespace formcolors
