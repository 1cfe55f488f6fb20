// The pictures of the main window and the welcome dialog.
#include "PictureSets.h"

#include <QFont>
#include <QPainterPath>

namespace pictures {

namespace {

// The program's mark: a blue disc holding a white "T" over a ring of the three display primaries.
void drawTandrelMark(QPainter& p, const QRectF& r)
{
    const qreal size = qMin(r.width(), r.height());
    const QRectF disc(r.center().x() - size / 2 + 1, r.center().y() - size / 2 + 1, size - 2, size - 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(disc);

    // A thin ring in three arcs, as a colour wheel seen from far off.
    const QRectF ring = disc.adjusted(size * 0.1, size * 0.1, -size * 0.1, -size * 0.1);
    const QColor arcs[] = {QColor(0xFF, 0xFF, 0xFF, 230), kAccentLight, QColor(0xFF, 0xFF, 0xFF, 140)};
    QPen arcPen(Qt::white, size * 0.045, Qt::SolidLine, Qt::FlatCap);
    for (int i = 0; i < 3; ++i) {
        arcPen.setColor(arcs[i]);
        p.setPen(arcPen);
        p.setBrush(Qt::NoBrush);
        p.drawArc(ring, (90 + i * 120 + 8) * 16, (120 - 16) * 16);
    }

    // The letter, drawn as two bars so that it needs no font.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal bar = size * 0.12;
    const QPointF c = disc.center();
    QPainterPath letter;
    letter.addRoundedRect(QRectF(c.x() - size * 0.2, c.y() - size * 0.2, size * 0.4, bar), bar * 0.3,
                          bar * 0.3);
    letter.addRoundedRect(QRectF(c.x() - bar / 2, c.y() - size * 0.2, bar, size * 0.42), bar * 0.3,
                          bar * 0.3);
    letter.setFillRule(Qt::WindingFill);
    p.drawPath(letter.simplified());
}

} // namespace

PictureList launcherPictures()
{
    PictureList list;
    list.push_back({QStringLiteral("TandrelBlue"), QSize(72, 72),
                    [](QPainter& p, const QRectF& r) { drawTandrelMark(p, r); }});
    return list;
}

} // namespace pictures
