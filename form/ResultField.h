// A result field: a QLabel that always shows its whole text. A text too wide for the field is
// drawn in a smaller font, down to a readable floor, and elided in the middle below that.
#pragma once

#include <QLabel>

class QPaintEvent;

namespace form {

// The stored text (text()) is always the full result as formatted; only the painting adapts.
// The font shrinks one pixel at a time from the field's own size until the text fits inside
// the frame; if it does not fit at kMinimumPixels, the text is drawn elided in the middle so
// both the leading digits and the exponent stay visible. The tooltip holds the full text and
// the text can be selected with the mouse (and copied from the field's own menu). The field
// takes no focus.
//
// The class adds behaviour only, no signals or properties, so it keeps QLabel's meta-object:
// to the form's contract and to accessibility it is the plain label the form describes.
class ResultField : public QLabel {
public:
    static constexpr int kMinimumPixels = 8;
    static constexpr int kIndentPixels = 1;

    explicit ResultField(QWidget* parent = nullptr);

    // The pixel size the text is drawn at now (the field's own size when the text fits), and
    // whether it is drawn elided.
    int ShownPixelSize() const;
    bool IsElided() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    int AvailableWidth() const;
    // Brings the drawing font and the tooltip in line with the text.
    void Fit();

    int nominalPixels_ = 0;  // the size set from outside
    int shrunkPixels_ = 0;   // the smaller size fitting chose, 0 while the text fits as it is
    QString fittedText_;
    bool fitted_ = false;
    bool fitting_ = false;
    bool elided_ = false;
};

}  // namespace form
