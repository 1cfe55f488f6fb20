// The pictures of the instrument placement page: the instrument on the display and aimed at a
// projection, the state pictures (ready, no instrument, dial in the wrong position) and the hint
// dialog's flat-on-the-screen picture.
#include "PictureSets.h"

#include <QPainterPath>

namespace pictures {

namespace {

const QColor kBody(0x2B, 0x33, 0x44);
const QColor kBodyEdge(0x46, 0x50, 0x63);
const QColor kScreen(0xDD, 0xE6, 0xF3);

// The instrument seen from the front: a rounded body with its lens ring; the dial in the given
// angle (degrees, 0 = pointing up) marks its position.
void drawInstrument(QPainter& p, const QPointF& centre, qreal radius, qreal dialAngle,
                    const QColor& dialColour)
{
    p.save();
    p.setPen(QPen(kBodyEdge, radius * 0.06));
    p.setBrush(kBody);
    p.drawEllipse(centre, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(kBodyEdge);
    p.drawEllipse(centre, radius * 0.62, radius * 0.62);
    p.setBrush(kAccent);
    p.drawEllipse(centre, radius * 0.36, radius * 0.36);
    p.setBrush(kAccentTint);
    p.drawEllipse(centre - QPointF(radius * 0.1, radius * 0.1), radius * 0.1, radius * 0.1);
    // Dial marker on the rim.
    p.translate(centre);
    p.rotate(dialAngle);
    p.setBrush(dialColour);
    p.drawRoundedRect(QRectF(-radius * 0.09, -radius * 0.98, radius * 0.18, radius * 0.3), 2, 2);
    p.restore();
}

void drawCable(QPainter& p, const QPointF& from, const QPointF& to, qreal width)
{
    QPainterPath cable(from);
    cable.cubicTo(QPointF(from.x(), from.y() - 40), QPointF(to.x(), to.y() - 40), to);
    p.setPen(QPen(kBody, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);
}

enum class Badge
{
    Ok,
    Missing,
    Warning
};

void drawBadge(QPainter& p, const QRectF& r, Badge badge)
{
    switch (badge) {
    case Badge::Ok:
        drawRoundMark(p, r, kSuccess, [&] { drawTick(p, r, Qt::white, r.width() * 0.13); });
        break;
    case Badge::Missing:
        drawRoundMark(p, r, kError, [&] { drawCross(p, r, Qt::white, r.width() * 0.12); });
        break;
    case Badge::Warning:
        drawWarningTriangle(p, r, kWarning);
        break;
    }
}

// A light card behind a picture that stands beside text.
void drawCard(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kBorder, 1));
    p.setBrush(kPanel);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

// A monitor with the instrument resting in the middle of its screen.
void drawInstrumentOnMonitor(QPainter& p, const QRectF& box, qreal dialAngle, const QColor& dialColour,
                             bool withInstrument, bool laptop = false)
{
    if (laptop)
        drawLaptop(p, box, kText, kScreen);
    else
        drawMonitor(p, box, kText, kScreen);
    const QRectF frame(box.left(), box.top(), box.width(), box.height() * (laptop ? 0.68 : 0.72));
    const QPointF centre = frame.center();
    if (withInstrument) {
        drawCable(p, centre - QPointF(0, box.width() * 0.14),
                  QPointF(centre.x() + box.width() * 0.2, frame.top()), 3);
        drawInstrument(p, centre, box.width() * 0.16, dialAngle, dialColour);
    } else {
        QPen dash(kAccent, 2, Qt::DashLine);
        p.setPen(dash);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, box.width() * 0.16, box.width() * 0.16);
    }
}

// Where the instrument goes; no tick, since nothing is placed yet.
void drawPositionDevice(QPainter& p, const QRectF& r)
{
    drawInstrumentOnMonitor(p, QRectF(r.left() + 30, r.top() + 26, r.width() - 60, r.height() - 46), 0,
                            kSuccess, true);
}

void drawPositionDeviceLaptop(QPainter& p, const QRectF& r)
{
    drawInstrumentOnMonitor(p, QRectF(r.left() + 20, r.top() + 30, r.width() - 40, r.height() - 50), 0,
                            kSuccess, true, true);
}

// The instrument large, its dial turned away from the measuring position, with the arrow to turn it.
void drawWrongDial(QPainter& p, const QRectF& r, bool projector)
{
    const QPointF centre(r.center().x() - 10, r.center().y() + 8);
    const qreal radius = r.height() * 0.3;
    drawInstrument(p, centre, radius, projector ? 200 : 120, kWarning);
    // Turn arrow round the body, ending at the measuring position (top).
    const QRectF arc(centre.x() - radius * 1.3, centre.y() - radius * 1.3, radius * 2.6, radius * 2.6);
    p.setPen(QPen(kAccent, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const int startAngle = projector ? -110 : -30;
    p.drawArc(arc, startAngle * 16, (90 - startAngle - 8) * 16);
    QPainterPath head;
    const QPointF tip(centre.x() + 2, centre.y() - radius * 1.3);
    head.moveTo(tip + QPointF(-10, 0));
    head.lineTo(tip + QPointF(4, -8));
    head.lineTo(tip + QPointF(4, 8));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawPath(head);
    drawBadge(p, QRectF(r.right() - 52, r.top() + 12, 38, 36), Badge::Warning);
}

void drawProjection(QPainter& p, const QRectF& r, bool aimed)
{
    // The projected image on its screen.
    const QRectF screen(r.left() + r.width() * 0.52, r.top() + 24, r.width() * 0.4, r.height() * 0.45);
    p.setPen(QPen(kBorder, 1));
    p.setBrush(kScreen);
    p.drawRect(screen);
    // The instrument on a surface, aiming at the centre of the image.
    const QPointF at(r.left() + r.width() * 0.22, r.bottom() - 60);
    p.setPen(QPen(kSecondary, 2));
    p.drawLine(QPointF(r.left() + 16, at.y() + 30), QPointF(r.left() + r.width() * 0.45, at.y() + 30));
    if (aimed) {
        p.setPen(QPen(kAccent, 2, Qt::DashLine));
        p.drawLine(at, screen.center());
        p.setPen(QPen(kAccent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(screen.center(), 8, 8);
    }
    drawInstrument(p, at, 28, aimed ? 0 : 200, aimed ? kSuccess : kWarning);
    // How to aim is shown before anything is aimed: only the wrong aim carries a mark.
    if (!aimed)
        drawBadge(p, QRectF(r.right() - 52, r.bottom() - 52, 38, 38), Badge::Warning);
}

void drawProjectorHowTo(QPainter& p, const QRectF& r)
{
    drawCard(p, r);
    const QRectF screen(r.right() - 70, r.top() + 16, 12, r.height() - 50);
    p.setPen(Qt::NoPen);
    p.setBrush(kSecondary);
    p.drawRect(screen);
    const QPointF at(r.left() + 40, screen.center().y());
    drawInstrument(p, at, 16, 90, kSuccess);
    // Height of the image and the distance to keep.
    p.setPen(QPen(kAccent, 1.5));
    p.drawLine(QPointF(screen.right() + 14, screen.top()), QPointF(screen.right() + 14, screen.bottom()));
    p.drawLine(QPointF(at.x() + 22, r.bottom() - 20), QPointF(screen.left() - 6, r.bottom() - 20));
    p.setPen(QPen(kAccent, 1.5, Qt::DashLine));
    p.drawLine(at + QPointF(18, 0), QPointF(screen.left(), screen.center().y()));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(kText);
    p.drawText(QRectF(screen.right() + 18, screen.center().y() - 8, 40, 16), Qt::AlignLeft,
               QStringLiteral("H"));
    p.drawText(QRectF(at.x() + 22, r.bottom() - 18, screen.left() - at.x() - 28, 16), Qt::AlignCenter,
               QStringLiteral("< 1.5 \u00D7 H"));
}

void drawDisplayMeasureSmall(QPainter& p, const QRectF& r)
{
    const QRectF box = r.adjusted(6, 8, -6, -2);
    drawMonitor(p, box, kText, kScreen);
    const QRectF frame(box.left(), box.top(), box.width(), box.height() * 0.72);
    // The holder bag hangs over the top edge, the instrument in it against the screen.
    const QPointF centre(frame.center().x(), frame.top() + frame.height() * 0.42);
    p.setPen(QPen(kSecondary, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(centre.x(), frame.top() - 6), centre);
    drawInstrument(p, centre, box.width() * 0.13, 0, kSuccess);
}

void drawDisplayMeasureTarget(QPainter& p, const QRectF& r)
{
    drawCard(p, r);
    const QPointF centre = r.center();
    const qreal radius = qMin(r.width(), r.height()) * 0.42;
    p.setPen(QPen(kAccent, 2, Qt::DashLine));
    p.setBrush(kAccentTint);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(kAccentLight, 1.5));
    for (const qreal sign : {-1.0, 1.0}) {
        p.drawLine(QPointF(centre.x() + sign * (radius + 4), centre.y()),
                   QPointF(centre.x() + sign * (radius + 14), centre.y()));
        p.drawLine(QPointF(centre.x(), centre.y() + sign * (radius + 4)),
                   QPointF(centre.x(), centre.y() + sign * (radius + 14)));
    }
}

// Side view: the screen's surface upright and the instrument lying flat against it.
void drawDeviceFlat(QPainter& p, const QRectF& r)
{
    drawCard(p, r);
    const qreal surfaceX = r.left() + r.width() * 0.3;
    p.setPen(Qt::NoPen);
    p.setBrush(kText);
    p.drawRoundedRect(QRectF(surfaceX - 12, r.top() + 14, 12, r.height() - 28), 3, 3);
    p.setBrush(kScreen);
    p.drawRect(QRectF(surfaceX - 3, r.top() + 20, 3, r.height() - 40));
    p.setBrush(kBody);
    const QRectF body(surfaceX, r.center().y() - 26, 30, 52);
    p.drawRoundedRect(body, 8, 8);
    p.setBrush(kAccent);
    p.drawRect(QRectF(surfaceX, r.center().y() - 12, 4, 24));
    drawCable(p, QPointF(body.right(), body.top() + 10), QPointF(r.right() - 20, r.top() + 20), 3);
}

} // namespace

PictureList displayPlacementPictures()
{
    // The state pictures stand in the page's bottom-left corner: keep clear of its edges.
    const QSize state(300, 240);
    const auto inset = [](void (*draw)(QPainter&, const QRectF&)) {
        return [draw](QPainter& p, const QRectF& r) { draw(p, r.adjusted(20, 0, 0, -20)); };
    };
    PictureList list;
    list.push_back({QStringLiteral("PositionDevice"), state, inset(drawPositionDevice)});
    list.push_back({QStringLiteral("PositionDeviceLaptop"), state, inset(drawPositionDeviceLaptop)});
    list.push_back({QStringLiteral("MeasuringDiffuser"), state,
                    inset([](QPainter& p, const QRectF& r) { drawWrongDial(p, r, false); })});
    list.push_back({QStringLiteral("rotateDiffuserProjector"), state,
                    inset([](QPainter& p, const QRectF& r) { drawWrongDial(p, r, true); })});
    list.push_back({QStringLiteral("ProjectorAlignment"), state,
                    inset([](QPainter& p, const QRectF& r) { drawProjection(p, r, true); })});
    list.push_back({QStringLiteral("ProjectorHowTo"), QSize(260, 120), drawProjectorHowTo});
    list.push_back({QStringLiteral("DisplayMeasureSmall"), QSize(130, 110), drawDisplayMeasureSmall});
    list.push_back({QStringLiteral("DisplayMeasureTarget"), QSize(170, 130), drawDisplayMeasureTarget});
    list.push_back({QStringLiteral("deviceFlat"), QSize(150, 130), drawDeviceFlat});
    return list;
}

} // namespace pictures
