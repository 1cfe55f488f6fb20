#include "ComboWheelGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace {

bool givenByUser(Qt::FocusReason reason)
{
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
           reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

// Focus that leaves for a popup (the box's own list) or for another window comes back to the box as it went.
bool comesBack(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
           QApplication::activePopupWidget();
}

} // namespace

ComboWheelGuard::ComboWheelGuard(QWidget& box) : QObject(&box), mBox(box)
{
    box.installEventFilter(this);
    // A click into the box's text field is a click on the box, even where it already has focus.
    for (QLineEdit* field : box.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        field->installEventFilter(this);
}

void ComboWheelGuard::guard(QComboBox& box)
{
    guardBox(box);
}

void ComboWheelGuard::guard(QAbstractSpinBox& box)
{
    guardBox(box);
}

void ComboWheelGuard::guardBox(QWidget& box)
{
    if (box.findChild<ComboWheelGuard*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // A wheel turn never gives it focus either.
    box.setFocusPolicy(Qt::StrongFocus);
    new ComboWheelGuard(box);
}

bool ComboWheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (givenByUser(static_cast<QFocusEvent*>(event)->reason()))
            mChosen = true;
        break;
    case QEvent::FocusOut:
        if (!comesBack(static_cast<QFocusEvent*>(event)->reason()))
            mChosen = false;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        mChosen = true;
        break;
    case QEvent::Wheel:
        if (watched == &mBox && !(mChosen && mBox.hasFocus()))
            return passOn(mBox, event);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool ComboWheelGuard::passOn(QWidget& box, QEvent* event)
{
    auto* wheel = static_cast<QWheelEvent*>(event);
    // The list the box scrolls in takes the turn, as if the box were not there.
    for (QWidget* above = box.parentWidget(); above; above = above->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(above);
        if (!area || !area->viewport()->isAncestorOf(&box))
            continue;
        QWidget* viewport = area->viewport();
        QWheelEvent scroll(viewport->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                           wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                           wheel->phase(), wheel->inverted(), wheel->source(), wheel->pointingDevice());
        scroll.setTimestamp(wheel->timestamp());
        QCoreApplication::sendEvent(viewport, &scroll);
        event->setAccepted(scroll.isAccepted());
        return true;
    }
    // Outside a scrolling list the turn goes on to the box's parents.
    event->ignore();
    return true;
}
