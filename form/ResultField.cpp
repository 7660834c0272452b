// A result field that fits its text: a smaller font when the text is too wide, middle elision
// below the readable floor, the full text as tooltip, selectable with the mouse.
#include "form/ResultField.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

namespace form {

ResultField::ResultField(QWidget* parent) : QLabel(parent)
{
    // The text starts one pixel inside the sunken border, as a classic static text does (a
    // framed QLabel would indent it by half an 'x').
    setIndent(kIndentPixels);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::NoFocus);  // selecting with the mouse does not move the focus
}

int ResultField::ShownPixelSize() const { return QFontInfo(font()).pixelSize(); }

bool ResultField::IsElided() const { return elided_; }

// The width the text may take: the frame's contents less the margins and the indent.
int ResultField::AvailableWidth() const { return contentsRect().width() - 2 * margin() - indent(); }

void ResultField::Fit()
{
    if (fitted_ && fittedText_ == text())
        return;
    const QString shown = text();
    if (nominalPixels_ <= 0)
        nominalPixels_ = QFontInfo(font()).pixelSize();
    QFont fitted = font();
    int pixels = nominalPixels_;
    fitted.setPixelSize(pixels);
    while (pixels > kMinimumPixels && QFontMetrics(fitted).horizontalAdvance(shown) > AvailableWidth())
        fitted.setPixelSize(--pixels);
    elided_ = QFontMetrics(fitted).horizontalAdvance(shown) > AvailableWidth();

    fitting_ = true;
    if (font().pixelSize() != pixels)
        setFont(fitted);
    setToolTip(shown);
    fitting_ = false;
    shrunkPixels_ = pixels < nominalPixels_ ? pixels : 0;
    fittedText_ = shown;
    fitted_ = true;
}

void ResultField::changeEvent(QEvent* event)
{
    // A font set from outside gives the field's own size; the smaller sizes are ours.
    if (event->type() == QEvent::FontChange && !fitting_) {
        const int pixels = font().pixelSize();
        if (pixels > 0 && pixels != shrunkPixels_)
            nominalPixels_ = pixels;
        fitted_ = false;
    }
    QLabel::changeEvent(event);
}

bool ResultField::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        Fit();
    return QLabel::event(event);
}

void ResultField::paintEvent(QPaintEvent* event)
{
    Fit();
    if (!elided_) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    area.setLeft(area.right() + 1 - AvailableWidth());
    const QString elided = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), elided, foregroundRole());
}

}  // namespace form
