// The instrument pictures of the instrument-calibration page: the spectrophotometer seen from above with
// its rotary dial turned to each position (a light and a black instrument), the wanted position, the
// arrows that show which way to turn, and the connected and not-connected instrument. Dial, target and
// arrow pictures share one size and one geometry, since the page paints them over each other.
#include "PictureKit.h"
#include "PictureSets.h"

#include <QPainterPath>
#include <QtMath>

namespace pictures {

namespace {

const QSize kDialSize(239, 277);
const QPointF kDialCentre(138, 116);
const qreal kDiskRadius = 56;
const qreal kMarkOrbit = 84; // where the position marks sit around the disk
const qreal kMarkRadius = 13;
const qreal kArrowOrbit = 108; // the arrows run outside the marks

enum class Position
{
    Ambient,
    Projector,
    Calibrate,
    Emissive
};

// The positions stand on the left of the disk, ambient at the top, emissive at the bottom.
qreal angleOf(Position position)
{
    switch (position) {
    case Position::Ambient:
        return 144;
    case Position::Projector:
        return 168;
    case Position::Calibrate:
        return 192;
    case Position::Emissive:
        break;
    }
    return 216;
}

QPointF onOrbit(qreal radius, qreal degrees)
{
    const qreal a = qDegreesToRadians(degrees);
    return {kDialCentre.x() + radius * qCos(a), kDialCentre.y() - radius * qSin(a)};
}

struct InstrumentLook
{
    QColor body;
    QColor bodyBorder;
    QColor disk;
    QColor diskRing;
    QColor grip;
    QColor mark;
    QColor markBorder;
    QColor glyph;
    QColor pointer;
};

InstrumentLook lightLook()
{
    return {kPanel, kBorder, kWindow, kBorder, QColor(0xC2, 0xC8, 0xD2), kPanel, kBorder, kSecondary, kText};
}

InstrumentLook blackLook()
{
    return {QColor(0x2A, 0x30, 0x3C), QColor(0x1D, 0x23, 0x30), QColor(0x3A, 0x41, 0x4F),
            QColor(0x4C, 0x54, 0x63), QColor(0x5B, 0x64, 0x74), QColor(0x3A, 0x41, 0x4F),
            QColor(0x5B, 0x64, 0x74), QColor(0xE6, 0xE8, 0xEC), kPanel};
}

QRectF bodyRect()
{
    return QRectF(22, 12, 196, 256);
}

void drawShadowedBody(QPainter& p, const QRectF& body, const QColor& fill, const QColor& border, bool dashed)
{
    p.setPen(Qt::NoPen);
    for (int i = 3; i >= 1; --i) {
        p.setBrush(QColor(0x1D, 0x23, 0x30, 8 + 5 * (3 - i)));
        p.drawRoundedRect(body.translated(0, i).adjusted(-i * 0.5, 0, i * 0.5, i * 0.5), 44 + i, 44 + i);
    }
    p.setBrush(fill);
    QPen pen(border, 1.5);
    if (dashed)
        pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.drawRoundedRect(body, 44, 44);
}

// The measuring head at the bottom of the instrument: a window with the lens.
void drawHead(QPainter& p, const QRectF& body, const QColor& line, const QColor& lens)
{
    const qreal y = body.bottom() - 62;
    p.setPen(QPen(line, 1.5));
    p.drawLine(QPointF(body.left() + 34, y), QPointF(body.right() - 34, y));
    const QPointF centre(kDialCentre.x(), body.bottom() - 30);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 15, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(lens);
    p.drawEllipse(centre, 8, 8);
}

void drawGlyph(QPainter& p, Position position, const QPointF& c, const QColor& ink)
{
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (position) {
    case Position::Ambient: {
        // A sun: the light of the room.
        p.setBrush(ink);
        p.drawEllipse(c, 2.8, 2.8);
        for (int i = 0; i < 8; ++i) {
            const qreal a = qDegreesToRadians(45.0 * i);
            p.drawLine(QPointF(c.x() + 5.0 * qCos(a), c.y() + 5.0 * qSin(a)),
                       QPointF(c.x() + 7.5 * qCos(a), c.y() + 7.5 * qSin(a)));
        }
        break;
    }
    case Position::Projector: {
        // A projector with its lens and beam.
        p.drawRoundedRect(QRectF(c.x() - 7, c.y() - 2, 10, 7), 1.5, 1.5);
        p.drawEllipse(QPointF(c.x() - 3, c.y() + 1.5), 1.6, 1.6);
        p.drawLine(QPointF(c.x() + 3, c.y() - 1), QPointF(c.x() + 7.5, c.y() - 5));
        p.drawLine(QPointF(c.x() + 3, c.y() + 1), QPointF(c.x() + 7.5, c.y() + 0.5));
        break;
    }
    case Position::Calibrate: {
        // The calibration tile.
        p.drawRect(QRectF(c.x() - 6, c.y() - 6, 12, 12));
        p.drawLine(QPointF(c.x() - 6, c.y() + 2), QPointF(c.x() + 2, c.y() - 6));
        break;
    }
    case Position::Emissive: {
        // A screen on its stand.
        p.drawRoundedRect(QRectF(c.x() - 7, c.y() - 6, 14, 9.5), 1.5, 1.5);
        p.drawLine(QPointF(c.x(), c.y() + 3.5), QPointF(c.x(), c.y() + 6));
        p.drawLine(QPointF(c.x() - 4, c.y() + 6.5), QPointF(c.x() + 4, c.y() + 6.5));
        break;
    }
    }
}

void drawInstrument(QPainter& p, const InstrumentLook& look, Position pointer)
{
    const QRectF body = bodyRect();
    drawShadowedBody(p, body, look.body, look.bodyBorder, false);
    drawHead(p, body, look.diskRing, look.pointer);

    // The marks of the four positions, printed on the case around the disk.
    for (Position position :
         {Position::Ambient, Position::Projector, Position::Calibrate, Position::Emissive}) {
        const QPointF c = onOrbit(kMarkOrbit, angleOf(position));
        p.setPen(QPen(look.markBorder, 1.2));
        p.setBrush(look.mark);
        p.drawEllipse(c, kMarkRadius, kMarkRadius);
        drawGlyph(p, position, c, look.glyph);
    }

    // The rotary disk with its grip.
    p.setPen(QPen(look.diskRing, 1.5));
    p.setBrush(look.disk);
    p.drawEllipse(kDialCentre, kDiskRadius, kDiskRadius);
    p.setPen(QPen(look.grip, 2.0, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 36; ++i) {
        const qreal a = 10.0 * i;
        p.drawLine(onOrbit(kDiskRadius - 7, a), onOrbit(kDiskRadius - 2.5, a));
    }
    p.setPen(QPen(look.diskRing, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(kDialCentre, kDiskRadius - 11, kDiskRadius - 11);

    // The indicator: a bar from the hub to the rim, ending in a notch that points at the position.
    const qreal angle = angleOf(pointer);
    p.setPen(QPen(look.pointer, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(onOrbit(10, angle), onOrbit(kDiskRadius - 14, angle));
    QPainterPath notch;
    notch.moveTo(onOrbit(kDiskRadius + 6, angle));
    notch.lineTo(onOrbit(kDiskRadius - 8, angle + 9));
    notch.lineTo(onOrbit(kDiskRadius - 8, angle - 9));
    notch.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(look.pointer);
    p.drawPath(notch);
    p.setBrush(look.diskRing);
    p.drawEllipse(kDialCentre, 9, 9);
    p.setBrush(look.pointer);
    p.drawEllipse(kDialCentre, 4, 4);
}

void drawTarget(QPainter& p, Position position)
{
    const QPointF c = onOrbit(kMarkOrbit, angleOf(position));
    QColor tint = kAccent;
    tint.setAlpha(46);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawEllipse(c, kMarkRadius + 6, kMarkRadius + 6);
    p.setPen(QPen(kAccent, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, kMarkRadius + 4.5, kMarkRadius + 4.5);
}

// An arc outside the marks from one angle to another, with its head at the end.
void drawTurnArrow(QPainter& p, qreal fromDegrees, qreal toDegrees)
{
    const QRectF orbit(kDialCentre.x() - kArrowOrbit, kDialCentre.y() - kArrowOrbit, 2 * kArrowOrbit,
                       2 * kArrowOrbit);
    const qreal direction = toDegrees > fromDegrees ? 1.0 : -1.0;
    // The shaft stops short of the tip so that the head's point stays sharp.
    const qreal shaftEnd = toDegrees - direction * 5.0;
    QPainterPath shaft;
    shaft.arcMoveTo(orbit, fromDegrees);
    shaft.arcTo(orbit, fromDegrees, shaftEnd - fromDegrees);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kPanel, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(shaft);
    p.setPen(QPen(kAccent, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(shaft);

    const QPointF tip = onOrbit(kArrowOrbit, toDegrees);
    const QPointF back = onOrbit(kArrowOrbit, toDegrees - direction * 9.0);
    const QPointF along = tip - back;
    const qreal length = qSqrt(along.x() * along.x() + along.y() * along.y());
    const QPointF unit = along / length;
    const QPointF normal(-unit.y(), unit.x());
    QPainterPath head;
    head.moveTo(tip + unit * 3.0);
    head.lineTo(back + normal * 8.0);
    head.lineTo(back - normal * 8.0);
    head.closeSubpath();
    p.setPen(QPen(kPanel, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kAccent);
    p.drawPath(head);
}

// The instrument without its dial details, on a cable to a port: plugged in, or lying apart greyed.
void drawConnection(QPainter& p, bool connected)
{
    const QRectF body(52, 92, 136, 176);
    const QColor ink = connected ? kText : kDisabled;
    const QColor fill = connected ? QColor(0x2A, 0x30, 0x3C) : kDisabledFill;
    drawShadowedBody(p, body, fill, connected ? QColor(0x1D, 0x23, 0x30) : kDisabled, !connected);
    // The disk.
    const QPointF hub(body.center().x(), body.top() + 62);
    p.setPen(QPen(connected ? QColor(0x5B, 0x64, 0x74) : kDisabled, 1.5));
    p.setBrush(connected ? QColor(0x3A, 0x41, 0x4F) : kWindow);
    p.drawEllipse(hub, 38, 38);
    p.setPen(Qt::NoPen);
    p.setBrush(connected ? kPanel : kDisabled);
    p.drawEllipse(hub, 4, 4);
    // The lens.
    p.setPen(QPen(connected ? QColor(0x5B, 0x64, 0x74) : kDisabled, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(hub.x(), body.bottom() - 30), 13, 13);

    // The port the cable goes into.
    const QRectF port(hub.x() - 26, 8, 52, 22);
    p.setPen(QPen(kBorder, 1));
    p.setBrush(kPanel);
    p.drawRoundedRect(port, 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(kSecondary);
    p.drawRect(QRectF(port.center().x() - 14, port.center().y() - 3, 28, 6));

    // The cable from the instrument up to its plug.
    const qreal plugTop = connected ? port.bottom() - 2 : port.bottom() + 22;
    const QRectF plug(hub.x() - 11, plugTop, 22, 20);
    p.setPen(QPen(ink, 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath cable;
    cable.moveTo(hub.x(), body.top() + 2);
    if (connected) {
        cable.lineTo(hub.x(), plug.bottom());
    } else {
        cable.cubicTo(QPointF(hub.x(), body.top() - 20), QPointF(hub.x() + 40, plug.bottom() + 26),
                      QPointF(hub.x(), plug.bottom()));
    }
    p.drawPath(cable);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(plug, 3, 3);

    if (connected) {
        const QRectF mark(hub.x() + 20, 36, 26, 26);
        drawRoundMark(p, mark, kSuccess, [&] { drawTick(p, mark, Qt::white, 3); });
    } else {
        // The gap between plug and port.
        p.setPen(QPen(kSecondary, 1.5, Qt::DashLine, Qt::RoundCap));
        p.drawLine(QPointF(port.left() + 8, port.bottom() + 10),
                   QPointF(port.right() - 8, port.bottom() + 10));
    }
}

} // namespace

PictureList instrumentPictures()
{
    PictureList list;
    struct Dial
    {
        const char* name;
        Position position;
    };
    const Dial dials[] = {{"Calibrate", Position::Calibrate},
                          {"Emissive", Position::Emissive},
                          {"Projector", Position::Projector},
                          {"Ambient", Position::Ambient}};
    for (const Dial& dial : dials) {
        const Position position = dial.position;
        list.push_back(
            {QStringLiteral("Brondo") + QLatin1String(dial.name), kDialSize,
             [position](QPainter& p, const QRectF&) { drawInstrument(p, lightLook(), position); }});
        list.push_back(
            {QStringLiteral("Brondo") + QLatin1String(dial.name) + QStringLiteral("Black"), kDialSize,
             [position](QPainter& p, const QRectF&) { drawInstrument(p, blackLook(), position); }});
        list.push_back({QStringLiteral("Target") + QLatin1String(dial.name), kDialSize,
                        [position](QPainter& p, const QRectF&) { drawTarget(p, position); }});
    }

    struct Arrow
    {
        const char* name;
        qreal from;
        qreal to;
    };
    // Each arrow comes from the side the dial stands on and ends short of the wanted position's ring.
    const qreal gap = 11;
    const Arrow arrows[] = {
        {"ArrowCalibrateFromAbove", angleOf(Position::Ambient) - 4, angleOf(Position::Calibrate) - gap},
        {"ArrowCalibrateFromBelow", angleOf(Position::Emissive) + 16, angleOf(Position::Calibrate) + gap},
        {"ArrowProjectorFromAbove", angleOf(Position::Ambient) - 16, angleOf(Position::Projector) - gap},
        {"ArrowProjectorFromBelow", angleOf(Position::Emissive) + 6, angleOf(Position::Projector) + gap},
        {"ArrowEmissiveFromAbove", angleOf(Position::Projector) + 2, angleOf(Position::Emissive) - gap},
        {"ArrowAmbientFromBelow", angleOf(Position::Calibrate) + 4, angleOf(Position::Ambient) + gap},
    };
    for (const Arrow& arrow : arrows) {
        const qreal from = arrow.from;
        const qreal to = arrow.to;
        list.push_back({QLatin1String(arrow.name), kDialSize,
                        [from, to](QPainter& p, const QRectF&) { drawTurnArrow(p, from, to); }});
    }

    list.push_back({QStringLiteral("Display_Connected"), kDialSize,
                    [](QPainter& p, const QRectF&) { drawConnection(p, true); }});
    list.push_back({QStringLiteral("No_Device"), kDialSize,
                    [](QPainter& p, const QRectF&) { drawConnection(p, false); }});
    // Ambient monitoring hand-over: ready on the desk, and the diffuser still to be turned over the lens.
    list.push_back({QStringLiteral("AmbientMonitoringDone"), kDialSize,
                    [](QPainter& p, const QRectF&) { drawInstrument(p, lightLook(), Position::Ambient); }});
    const qreal diffuserFrom = angleOf(Position::Calibrate) + 4;
    const qreal diffuserTo = angleOf(Position::Ambient) + gap;
    list.push_back({QStringLiteral("AmbientMonitoringDiffuser"), kDialSize,
                    [diffuserFrom, diffuserTo](QPainter& p, const QRectF&) {
                        drawInstrument(p, lightLook(), Position::Emissive);
                        drawTurnArrow(p, diffuserFrom, diffuserTo);
                    }});
    return list;
}

} // namespace pictures
