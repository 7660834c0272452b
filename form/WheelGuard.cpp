// The wheel filter of the combo boxes.
#include "form/WheelGuard.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QWheelEvent>

namespace form {

namespace {

// The nearest scroll area around a widget, or null.
QAbstractScrollArea* ScrollAreaAround(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p))
            return area;
    return nullptr;
}

// Watches a combo box and its text field: while the combo box has no focus, a wheel event
// over either goes to the scroll area's viewport instead (or, with no scroll area, is left
// unaccepted for the parents).
class WheelOnlyWithFocus : public QObject {
public:
    explicit WheelOnlyWithFocus(QComboBox* combo) : QObject(combo), combo_(combo) {}

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || combo_->hasFocus())
            return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        QAbstractScrollArea* area = ScrollAreaAround(combo_);
        if (area == nullptr) {
            event->ignore();
            return true;
        }
        QWidget* viewport = area->viewport();
        const QPointF position = viewport->mapFromGlobal(wheel->globalPosition());
        QWheelEvent passed(position, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                           wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(),
                           wheel->pointingDevice());
        QCoreApplication::sendEvent(viewport, &passed);
        event->setAccepted(passed.isAccepted());
        return true;
    }

private:
    QComboBox* combo_;
};

}  // namespace

void TakeWheelOnlyWithFocus(QComboBox* combo)
{
    combo->setFocusPolicy(Qt::StrongFocus);
    auto* filter = new WheelOnlyWithFocus(combo);
    combo->installEventFilter(filter);
    if (combo->lineEdit() != nullptr)
        combo->lineEdit()->installEventFilter(filter);
}

}  // namespace form
