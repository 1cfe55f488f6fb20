#include "WideWrapLabel.h"

#include <QDebug>
#include <QResizeEvent>

namespace {

// Consecutive squeezed resizes after which the label stops asking for a new layout.
constexpr int kMaxRelayouts = 9;

} // namespace

WideWrapLabel::WideWrapLabel(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
}

WideWrapLabel::WideWrapLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setWordWrap(true);
}

int WideWrapLabel::heightForWidth(int width) const
{
    const int own = QLabel::heightForWidth(width);
    if (wrappedHeight > own && wrappedHeight > 0)
        return wrappedHeight;
    return own;
}

QLabel* WideWrapLabel::unwrappedTwin() const
{
    // Switching this label's own word wrap off and on again would invalidate the layout from inside
    // a size query and make it lay out again without end; a hidden twin measures instead. Being a
    // hidden child, it never touches the layout.
    if (!twin) {
        twin = new QLabel(const_cast<WideWrapLabel*>(this));
        twin->setObjectName(QStringLiteral("qt_unwrappedTwin"));
        twin->hide();
    }
    twin->setFont(font());
    twin->setTextFormat(textFormat());
    twin->setAlignment(alignment());
    twin->setMargin(margin());
    twin->setIndent(indent());
    twin->setFrameStyle(frameStyle());
    twin->setLineWidth(lineWidth());
    twin->setMidLineWidth(midLineWidth());
    twin->setContentsMargins(contentsMargins());
    twin->setWordWrap(false);
    if (!pixmap().isNull())
        twin->setPixmap(pixmap());
    else
        twin->setText(text());
    return twin;
}

QSize WideWrapLabel::sizeHint() const
{
    QSize hint = unwrappedTwin()->sizeHint();
    if (wrappedHeight > 0) {
        if (hint.width() < 0)
            hint.setWidth(0);
        hint.setHeight(qMax(hint.height(), wrappedHeight));
    }
    return hint;
}

QSize WideWrapLabel::minimumSizeHint() const
{
    QSize hint = unwrappedTwin()->minimumSizeHint();
    if (wrappedHeight > 0) {
        if (hint.width() < 0)
            hint.setWidth(0);
        hint.setHeight(qMax(hint.height(), wrappedHeight));
    }
    return hint;
}

void WideWrapLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    const QSize size = event->size();
    wrappedHeight = QLabel::heightForWidth(size.width());
    const int before = relayoutCount++;
    if (before <= kMaxRelayouts && size.height() < wrappedHeight) {
        updateGeometry();
        return;
    }
    if (relayoutCount > kMaxRelayouts) {
        QString description;
        QDebug(&description).nospace() << this;
        qDebug().noquote() << QStringLiteral("WideWrapLabel layout recursion warning: this(") + description +
                                  QStringLiteral(")");
    }
    relayoutCount = 0;
}
