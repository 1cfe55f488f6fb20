// The pictures of the display selection page: the monitor and laptop of the display tiles, and the
// display kinds the page puts in the header (monitor, laptop, projector).
#include "PictureSets.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace pictures {

namespace {

// A laptop seen from the front: an open lid over a flat base.
void drawLaptop(QPainter& p, const QRectF& box, const QColor& ink, const QColor& screen)
{
    p.setPen(Qt::NoPen);
    const QRectF lid(box.left() + box.width() * 0.1, box.top(), box.width() * 0.8, box.height() * 0.72);
    p.setBrush(ink);
    p.drawRoundedRect(lid, box.width() * 0.05, box.width() * 0.05);
    const qreal bezel = box.width() * 0.05;
    QLinearGradient glass(lid.topLeft(), lid.bottomRight());
    glass.setColorAt(0, screen.lighter(115));
    glass.setColorAt(1, screen);
    p.setBrush(glass);
    p.drawRoundedRect(lid.adjusted(bezel, bezel, -bezel, -bezel), 2, 2);
    QPainterPath base;
    const qreal top = lid.bottom() + box.height() * 0.04;
    base.moveTo(lid.left() - box.width() * 0.02, top);
    base.lineTo(lid.right() + box.width() * 0.02, top);
    base.lineTo(box.right(), box.bottom() - box.height() * 0.06);
    base.quadTo(box.right(), box.bottom(), box.right() - box.height() * 0.06, box.bottom());
    base.lineTo(box.left() + box.height() * 0.06, box.bottom());
    base.quadTo(box.left(), box.bottom(), box.left(), box.bottom() - box.height() * 0.06);
    base.closeSubpath();
    p.setBrush(ink);
    p.drawPath(base);
    p.setBrush(screen);
    p.drawRoundedRect(QRectF(box.center().x() - box.width() * 0.1, top + box.height() * 0.05,
                             box.width() * 0.2, box.height() * 0.05),
                      1, 1);
}

// The screen colour of the pictures: a calm tint of the accent, never a measured colour.
const QColor kScreen(0xDC, 0xE8, 0xFC);

// The picture's box inside its canvas, keeping the drawing's aspect and leaving a margin.
QRectF fitted(const QRectF& area, qreal aspect, qreal margin)
{
    QRectF box = area.adjusted(margin, margin, -margin, -margin);
    if (box.width() / box.height() > aspect) {
        const qreal width = box.height() * aspect;
        box.adjust((box.width() - width) / 2, 0, -(box.width() - width) / 2, 0);
    } else {
        const qreal height = box.width() / aspect;
        box.adjust(0, (box.height() - height) / 2, 0, -(box.height() - height) / 2);
    }
    return box;
}

} // namespace

PictureList displaySelectionPictures()
{
    std::vector<Picture> list;
    // Tiles of the display list: the picture label is 100 x 100.
    list.push_back({QStringLiteral("LCD_MonitorLarge"), QSize(100, 100), [](QPainter& p, const QRectF& r) {
                        drawMonitor(p, fitted(r, 1.25, 8), kText, kScreen);
                    }});
    list.push_back({QStringLiteral("LaptopLarge"), QSize(100, 100),
                    [](QPainter& p, const QRectF& r) { drawLaptop(p, fitted(r, 1.4, 8), kText, kScreen); }});
    // The header's device picture of a display run.
    list.push_back({QStringLiteral("LCD_Monitor"), QSize(120, 90), [](QPainter& p, const QRectF& r) {
                        drawMonitor(p, fitted(r, 1.25, 6), kText, kScreen);
                    }});
    list.push_back({QStringLiteral("Laptop"), QSize(120, 90),
                    [](QPainter& p, const QRectF& r) { drawLaptop(p, fitted(r, 1.4, 6), kText, kScreen); }});
    list.push_back({QStringLiteral("Projector"), QSize(120, 90), [](QPainter& p, const QRectF& r) {
                        drawProjector(p, fitted(r, 1.3, 6), kText, kAccentLight);
                    }});
    return list;
}

} // namespace pictures
