/*
 * Draws one chart patch as a chevron filled with its colour: fully opaque once measured and faded
 * otherwise. The caller sets the colour and state, and paintEvent reads them through fillColor.
 */
#include "PatchWidget.h"

#include "ControlResourceHelper.h"

#include <QPainter>
#include <QPolygon>

PatchWidget::PatchWidget(int width, int height, int tipHeight, QWidget* parent)
    : QWidget(parent), patchWidth(width), patchHeight(height), tipHeight(tipHeight)
{
    ControlResourceHelper::loadImagePixmapFromFile(cautionPicture, QStringLiteral("PatchCaution"));
    ControlResourceHelper::loadImagePixmapFromFile(okPicture, QStringLiteral("PatchOK"));
}

QColor PatchWidget::fillColor() const
{
    // An unset colour is returned as is, still invalid. Alpha 100 covers both the not-measured and
    // the needs-attention states.
    QColor fill = color;
    if (fill.isValid())
        fill.setAlpha(state == PatchMeasured ? 255 : 100);
    return fill;
}

void PatchWidget::paintEvent(QPaintEvent*)
{
    // A patch whose colour was never set stays empty rather than painting black.
    if (!color.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    // With width 40, height 20 and tip 6 the points are (1,6), (20,0), (39,6), (39,26), (20,20)
    // and (1,26). The top rises to a point and the bottom has a notch of the same depth, so
    // stacked patches nest.
    const int halfWidth = patchWidth / 2;
    const QPolygon chevron({QPoint(1, tipHeight), QPoint(halfWidth, 0), QPoint(patchWidth - 1, tipHeight),
                            QPoint(patchWidth - 1, patchHeight + tipHeight), QPoint(halfWidth, patchHeight),
                            QPoint(1, patchHeight + tipHeight)});
    painter.drawPolygon(chevron);
}
