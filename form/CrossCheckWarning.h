// The cross-check's warning in the window: an amber note in the free corner below the results,
// shown only when this program's nozzle area falls short of the API area; the detail on hover,
// and a click opens the comparison.
#pragma once

#include <QLabel>

namespace form {

class CrossCheckWarning : public QLabel {
    Q_OBJECT

public:
    explicit CrossCheckWarning(QWidget* parent);

    // Shows the warning with its detail as the tip, or hides it when `text` is empty.
    void Show(const QString& text, const QString& detail);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace form
