/*
 * Builds a radio button whose text wraps, in the same way as the check box. The outer QRadioButton
 * holds the state and takes part in exclusivity; the inner radio button only shows the dot. Event
 * filters on the inner button and the label turn a mouse release into a toggle of the outer
 * button. nextCheckState and checkStateSet copy the outer state to the dot. Size hints come from
 * the row layout, in which the label takes all spare width.
 */
#include "WrapRadioButton.h"

#include "WideWrapLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>

WrapRadioButton::WrapRadioButton(QWidget* parent)
    : QRadioButton(parent), textLabel(new WideWrapLabel(this)), innerButton(new QRadioButton(this))
{
    textLabel->setObjectName(QStringLiteral("textLabel"));
    innerButton->setObjectName(QStringLiteral("innerButton"));
    // The dot takes no part in exclusivity; only the outer button is grouped.
    innerButton->setAutoExclusive(false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(innerButton, 0);
    row->addWidget(textLabel, 1);
    textLabel->installEventFilter(this);
    innerButton->installEventFilter(this);
}

QSize WrapRadioButton::sizeHint() const
{
    return layout()->sizeHint();
}

QSize WrapRadioButton::minimumSizeHint() const
{
    return layout()->minimumSize();
}

void WrapRadioButton::nextCheckState()
{
    // An exclusive button group unchecks the previous button through this step, so it must change
    // the outer state; otherwise two buttons of the group would stay checked.
    QRadioButton::nextCheckState();
    // This runs after the base step, so the dot gets the state the group has settled on.
    innerButton->setChecked(isChecked());
}

void WrapRadioButton::checkStateSet()
{
    // Reached from setChecked() and toggle(), also when a group unchecks this button, so the dot
    // follows every programmatic change.
    innerButton->setChecked(isChecked());
}

bool WrapRadioButton::eventFilter(QObject* watched, QEvent* event)
{
    if (!isEnabled() || (watched != textLabel && watched != innerButton))
        return QRadioButton::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Swallowed so that the inner dot cannot change its own state.
        return true;
    case QEvent::MouseButtonRelease:
        // The outer button changes state, and checkStateSet then copies it to the dot.
        toggle();
        emit released();
        return true;
    default:
        return QRadioButton::eventFilter(watched, event);
    }
}

// The outer button paints nothing, so only the inner dot and the label are visible.
void WrapRadioButton::paintEvent(QPaintEvent*) {}

void WrapRadioButton::showEvent(QShowEvent* event)
{
    // Removing '&' keeps the shortcut marker out of the spoken name: "&Yes" gives "Yes".
    innerButton->setAccessibleName(text().remove(QLatin1Char('&')));
    QRadioButton::showEvent(event);
}

void WrapRadioButton::mousePressEvent(QMouseEvent* event)
{
    // Ignored events go on to the parent, so the outer button's own area never toggles it.
    event->ignore();
}

void WrapRadioButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
}

void WrapRadioButton::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

void WrapRadioButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->ignore();
}
