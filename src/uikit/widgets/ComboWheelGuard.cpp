#include "ComboWheelGuard.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QWheelEvent>

ComboWheelGuard::ComboWheelGuard(QComboBox& box) : QObject(&box)
{
    box.installEventFilter(this);
}

void ComboWheelGuard::guard(QComboBox& box)
{
    if (box.findChild<ComboWheelGuard*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // A wheel turn never gives it focus either.
    box.setFocusPolicy(Qt::StrongFocus);
    new ComboWheelGuard(box);
}

bool ComboWheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QComboBox*>(watched);
    if (!box || event->type() != QEvent::Wheel || box->hasFocus())
        return QObject::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    // The list the box scrolls in takes the turn, as if the box were not there.
    for (QWidget* above = box->parentWidget(); above; above = above->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(above);
        if (!area || !area->viewport()->isAncestorOf(box))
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
