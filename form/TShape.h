// Indicator frame: a 1-pixel outline drawn beneath an input, red while the
// input still needs a value and in the button-face colour (invisible) otherwise.
#pragma once

#include <QColor>
#include <QWidget>

class QPaintEvent;

// Fills its whole rectangle with the button-face colour and draws a solid
// outline one pixel wide just inside it. Only the outline colour changes.
class TShape : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor penColor READ penColor WRITE setPenColor)

public:
    explicit TShape(QWidget *parent = nullptr);

    QColor penColor() const;
    void setPenColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_penColor;
};
