/*
 * Builds a check box whose text wraps. The outer QCheckBox holds the real state but draws nothing
 * and ignores its own mouse events. A row layout places an inner QCheckBox for the mark and a
 * WideWrapLabel for the text. Event filters on both children turn a mouse release into a toggle of
 * the outer box. Every path that changes the outer state (nextCheckState, checkStateSet,
 * stateChanged) copies it to the inner box. Size hints come from the layout.
 */
#include "WrapCheckBox.h"

#include "AppModel.h"
#include "WideWrapLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>

WrapCheckBox::WrapCheckBox(QWidget* parent)
    : QCheckBox(parent), textLabel(new WideWrapLabel(this)), innerButton(new QCheckBox(this))
{
    textLabel->setObjectName(QStringLiteral("textLabel"));
    innerButton->setObjectName(QStringLiteral("innerButton"));
    // In the compact style the mark and text touch and the label keeps its hinted width; otherwise
    // a 10 px gap is left and the label takes all spare width.
    const bool compact = AppModel::isUsingLumetricaStyle();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(compact ? 0 : 10);
    row->addWidget(innerButton, 0);
    row->addWidget(textLabel, compact ? 0 : 1);
    // Filtering the children lets this box see their mouse events before they act on them.
    textLabel->installEventFilter(this);
    innerButton->installEventFilter(this);
    // setCheckState() changes the state without the check-state step; mirror it as well.
    connect(this, &QCheckBox::stateChanged, this,
            [this](int state) { innerButton->setCheckState(Qt::CheckState(state)); });
}

QSize WrapCheckBox::sizeHint() const
{
    return layout()->sizeHint();
}

QSize WrapCheckBox::minimumSizeHint() const
{
    return layout()->minimumSize();
}

void WrapCheckBox::nextCheckState()
{
    QCheckBox::nextCheckState();
    innerButton->setCheckState(checkState());
}

void WrapCheckBox::checkStateSet()
{
    QCheckBox::checkStateSet();
    innerButton->setCheckState(checkState());
}

bool WrapCheckBox::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled box, or any other watched object, gets no filtering, and the event goes on as
    // usual.
    if (!isEnabled() || (watched != textLabel && watched != innerButton))
        return QCheckBox::eventFilter(watched, event);
    switch (event->type()) {
    // Press and double click are swallowed, so the inner box never changes its state by itself.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseButtonRelease:
        // toggle() goes through checkStateSet, which updates the inner mark; clicked() is not
        // emitted, only toggled and released.
        toggle();
        emit released();
        return true;
    default:
        return QCheckBox::eventFilter(watched, event);
    }
}

void WrapCheckBox::paintEvent(QPaintEvent*) {}

void WrapCheckBox::showEvent(QShowEvent* event)
{
    // The '&' marks a keyboard shortcut and is not spoken: "&Accept" gives "Accept".
    innerButton->setAccessibleName(text().remove(QLatin1Char('&')));
    QCheckBox::showEvent(event);
}

void WrapCheckBox::mousePressEvent(QMouseEvent* event)
{
    // Ignored events go on to the parent, so the outer box's own area never toggles.
    event->ignore();
}

void WrapCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
}

void WrapCheckBox::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

void WrapCheckBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->ignore();
}
