// The pictures of the save page and the before-and-after page: the check mark of a finished profile and the
// placeholder shown until a sample picture is rendered (a monitor showing a flat landscape).
#include "PictureSets.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace pictures {

PictureList displaySavingPictures()
{
    PictureList list;
    list.push_back({QStringLiteral("GreenCheckBlack"), QSize(32, 32), [](QPainter& p, const QRectF& r) {
                        drawRoundMark(p, r, kSuccess, [&] { drawTick(p, r, Qt::white, r.width() * 0.12); });
                    }});
    list.push_back(
        {QStringLiteral("visualCheck"), QSize(360, 240), [](QPainter& p, const QRectF& r) {
             p.fillRect(r, kPanel);
             const QRectF screen =
                 r.adjusted(r.width() * 0.2, r.height() * 0.12, -r.width() * 0.2, -r.height() * 0.12);
             drawMonitor(p, screen, kSecondary, kAccentTint);
             // A flat landscape on the monitor: sky, two hills and the sun.
             const QRectF glass = screen.adjusted(screen.width() * 0.08, screen.height() * 0.08,
                                                  -screen.width() * 0.08, -screen.height() * 0.34);
             QLinearGradient sky(glass.topLeft(), glass.bottomLeft());
             sky.setColorAt(0, kAccentLight);
             sky.setColorAt(1, kAccentTint);
             p.setPen(Qt::NoPen);
             p.setBrush(sky);
             p.drawRect(glass);
             p.setBrush(kWarningLight);
             p.drawEllipse(QPointF(glass.right() - glass.width() * 0.22, glass.top() + glass.height() * 0.3),
                           glass.height() * 0.12, glass.height() * 0.12);
             QPainterPath hills;
             hills.moveTo(glass.bottomLeft());
             hills.quadTo(QPointF(glass.left() + glass.width() * 0.3, glass.top() + glass.height() * 0.35),
                          QPointF(glass.center().x(), glass.bottom() - glass.height() * 0.2));
             hills.quadTo(QPointF(glass.left() + glass.width() * 0.75, glass.top() + glass.height() * 0.45),
                          glass.bottomRight());
             hills.closeSubpath();
             p.setBrush(kSuccess);
             p.drawPath(hills);
         }});
    return list;
}

} // namespace pictures
