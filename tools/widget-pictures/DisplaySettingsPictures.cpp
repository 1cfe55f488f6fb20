// The pictures of the display settings page: the display kinds the user chooses from (LCD monitor,
// laptop, projector, the OEM monitor of another edition) and the device pictures of the page header
// (the printer branch's too).
#include "PictureSets.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace pictures {

namespace {

const QColor kScreen(0xDC, 0xE8, 0xFC);

// A picture of a display kind centred in its square, the artwork kept to the proportions it needs.
Picture kindPicture(const QString& name, const QSize& size,
                    const std::function<void(QPainter&, const QRectF&)>& drawKind, qreal aspect)
{
    return {name, size, [drawKind, aspect](QPainter& p, const QRectF& r) {
                const QRectF area =
                    r.adjusted(r.width() * 0.08, r.height() * 0.08, -r.width() * 0.08, -r.height() * 0.08);
                qreal width = area.width();
                qreal height = width / aspect;
                if (height > area.height()) {
                    height = area.height();
                    width = height * aspect;
                }
                drawKind(
                    p, QRectF(area.center().x() - width / 2, area.center().y() - height / 2, width, height));
            }};
}

void drawOemMonitor(QPainter& p, const QRectF& box)
{
    drawMonitor(p, box, kText, kScreen);
    // The OEM monitor's hood over the screen.
    p.setPen(QPen(kSecondary, qMax<qreal>(1.0, box.width() * 0.03)));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(box.left() - box.width() * 0.04, box.top() + box.height() * 0.02),
               QPointF(box.right() + box.width() * 0.04, box.top() + box.height() * 0.02));
}

} // namespace

PictureList displaySettingsPictures()
{
    PictureList list;
    const auto monitor = [](QPainter& p, const QRectF& b) { drawMonitor(p, b, kText, kScreen); };
    const auto laptop = [](QPainter& p, const QRectF& b) { drawLaptop(p, b, kText, kScreen); };
    const auto projector = [](QPainter& p, const QRectF& b) { drawProjector(p, b, kText, kAccentLight); };

    // The choices on the page, 100 x 100 as the page shows them.
    const QSize large(100, 100);
    list.push_back(kindPicture(QStringLiteral("LCD_MonitorLarge"), large, monitor, 1.25));
    list.push_back(kindPicture(QStringLiteral("LaptopLarge"), large, laptop, 1.45));
    list.push_back(kindPicture(QStringLiteral("ProjectorLarge"), large, projector, 1.3));
    list.push_back(kindPicture(QStringLiteral("Pellan_LCD_MonitorLarge"), large, drawOemMonitor, 1.25));

    // The device picture in the header column, above the branch title.
    const QSize header(120, 90);
    list.push_back(kindPicture(QStringLiteral("LCD_Monitor"), header, monitor, 1.25));
    list.push_back(kindPicture(QStringLiteral("Laptop"), header, laptop, 1.45));
    list.push_back(kindPicture(QStringLiteral("Projector"), header, projector, 1.3));
    const auto printer = [](QPainter& p, const QRectF& b) { drawPrinter(p, b, kText, kScreen); };
    list.push_back(kindPicture(QStringLiteral("PrinterIconSmall"), header, printer, 1.3));
    return list;
}

} // namespace pictures
