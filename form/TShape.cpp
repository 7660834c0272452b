// Indicator frame widget: paints the button-face fill and the one-pixel
// outline in the current pen colour.
#include "form/TShape.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>

TShape::TShape(QWidget *parent)
    : QWidget(parent)
    , m_penColor(palette().color(QPalette::Button)) // a clear frame until told otherwise
{
    // The frame is decoration only: keyboard and mouse go to the input and
    // the group box around it.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor TShape::penColor() const
{
    return m_penColor;
}

void TShape::setPenColor(const QColor &color)
{
    if (color == m_penColor)
        return;
    m_penColor = color;
    update();
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));

    // A cosmetic 1-pixel pen without antialiasing covers exactly the outermost
    // ring of pixels when the rectangle is shrunk by one on the right and bottom.
    QPen pen(m_penColor);
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
