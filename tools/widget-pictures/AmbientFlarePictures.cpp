// The pictures of the room-light and flare pages: the instrument on the desk under the room's light with
// its diffuser facing up, the diffuser turned away, the instrument held in front of the display, and the
// done mark.
#include "PictureSets.h"

#include <QPainterPath>

namespace pictures {

namespace {

const QColor kPuck(0x2B, 0x33, 0x44);
const QColor kDesk(0xC9, 0xCF, 0xD8);
const QColor kLight(0xF2, 0xC9, 0x4C);
const QColor kScreenGlass(0xDD, 0xE6, 0xF3);

// The instrument lying on the desk, seen from the side; the diffuser dome on top when it covers the optics,
// pushed aside otherwise.
void drawPuckOnDesk(QPainter& p, const QPointF& base, qreal width, bool diffuserOn)
{
    const QRectF body(base.x() - width / 2, base.y() - width * 0.34, width, width * 0.34);
    p.setPen(Qt::NoPen);
    p.setBrush(kPuck);
    p.drawRoundedRect(body, width * 0.08, width * 0.08);
    const QRectF dome(base.x() - width * 0.22, body.top() - width * 0.2, width * 0.44, width * 0.4);
    if (diffuserOn) {
        p.setBrush(kPanel);
        p.setPen(QPen(kBorder, 1.5));
        p.drawChord(dome, 0, 180 * 16);
    } else {
        p.setBrush(kAccent);
        p.drawRect(QRectF(base.x() - width * 0.12, body.top() - 3, width * 0.24, 3));
        p.setBrush(kPanel);
        p.setPen(QPen(kBorder, 1.5));
        p.drawChord(dome.translated(width * 0.62, width * 0.28), 0, 180 * 16);
    }
}

void drawDesk(QPainter& p, const QRectF& r, qreal y)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kDesk);
    p.drawRoundedRect(QRectF(r.left() + 6, y, r.width() - 12, 8), 3, 3);
}

// A lamp in the upper left with rays falling on the desk.
void drawRoomLight(QPainter& p, const QRectF& r, const QPointF& target)
{
    const QPointF lamp(r.left() + r.width() * 0.2, r.top() + 26);
    p.setPen(Qt::NoPen);
    p.setBrush(kLight);
    p.drawEllipse(lamp, 12, 12);
    p.setPen(QPen(kLight, 2, Qt::DashLine, Qt::RoundCap));
    for (const qreal spread : {-28.0, 0.0, 28.0})
        p.drawLine(lamp + QPointF(0, 16), target + QPointF(spread, -18));
}

void drawBadge(QPainter& p, const QRectF& r, bool ok)
{
    if (ok)
        drawRoundMark(p, r, kSuccess, [&] { drawTick(p, r, Qt::white, r.width() * 0.13); });
    else
        drawWarningTriangle(p, r, kWarning);
}

void drawAmbientHowTo(QPainter& p, const QRectF& r, bool done)
{
    const qreal deskY = r.bottom() - 40;
    drawDesk(p, r, deskY);
    drawMonitor(p, QRectF(r.right() - 130, deskY - 118, 118, 118), kText, kScreenGlass);
    const QPointF base(r.left() + r.width() * 0.36, deskY);
    drawRoomLight(p, r, base);
    drawPuckOnDesk(p, base, 70, true);
    if (done)
        drawBadge(p, QRectF(r.right() - 52, r.top() + 8, 38, 38), true);
}

void drawAmbientDiffuser(QPainter& p, const QRectF& r)
{
    const qreal deskY = r.bottom() - 40;
    drawDesk(p, r, deskY);
    const QPointF base(r.left() + r.width() * 0.38, deskY);
    drawPuckOnDesk(p, base, 80, false);
    // Turn the diffuser back over the optics.
    const QRectF arc(base.x() - 20, deskY - 110, 90, 70);
    p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(arc, 20 * 16, 140 * 16);
    QPainterPath head;
    const QPointF tip(arc.left() + 4, arc.center().y() - 4);
    head.moveTo(tip + QPointF(0, 10));
    head.lineTo(tip + QPointF(-8, -4));
    head.lineTo(tip + QPointF(8, -4));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawPath(head);
    drawBadge(p, QRectF(r.right() - 52, r.top() + 8, 38, 36), false);
}

// Side view: the display upright at the right, the instrument held 30 cm in front, aimed at its centre.
void drawFlareHowTo(QPainter& p, const QRectF& r, bool done)
{
    const qreal screenX = r.right() - 40;
    const QRectF screen(screenX, r.top() + 30, 12, r.height() - 90);
    p.setPen(Qt::NoPen);
    p.setBrush(kText);
    p.drawRoundedRect(screen, 3, 3);
    p.drawRect(QRectF(screenX + 2, screen.bottom(), 8, 20));
    p.drawRoundedRect(QRectF(screenX - 16, screen.bottom() + 18, 44, 6), 2, 2);
    const QPointF centre(screenX, screen.center().y());
    const QPointF held(r.left() + 70, centre.y());
    p.setBrush(kPuck);
    p.drawRoundedRect(QRectF(held.x() - 14, held.y() - 22, 28, 44), 6, 6);
    p.setBrush(kAccent);
    p.drawRect(QRectF(held.x() + 12, held.y() - 8, 4, 16));
    p.setPen(QPen(kAccent, 2, Qt::DashLine));
    p.drawLine(held + QPointF(18, 0), centre);
    // The distance to keep.
    p.setPen(QPen(kSecondary, 1.5));
    const qreal y = screen.bottom() + 2;
    p.drawLine(QPointF(held.x(), y), QPointF(screenX - 4, y));
    p.drawLine(QPointF(held.x(), y - 5), QPointF(held.x(), y + 5));
    p.drawLine(QPointF(screenX - 4, y - 5), QPointF(screenX - 4, y + 5));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(kText);
    p.drawText(QRectF(held.x(), y + 4, screenX - held.x(), 18), Qt::AlignCenter, QStringLiteral("30 cm"));
    if (done)
        drawBadge(p, QRectF(r.left() + 8, r.top() + 8, 38, 38), true);
}

} // namespace

PictureList ambientFlarePictures()
{
    // The state pictures stand in the page's bottom-left corner: keep clear of its edges.
    const QSize state(300, 240);
    const auto inset = [](const std::function<void(QPainter&, const QRectF&)>& draw) {
        return [draw](QPainter& p, const QRectF& r) { draw(p, r.adjusted(20, 0, 0, -20)); };
    };
    const auto ambient = [](bool done) {
        return [done](QPainter& p, const QRectF& r) { drawAmbientHowTo(p, r, done); };
    };
    const auto flare = [](bool done) {
        return [done](QPainter& p, const QRectF& r) { drawFlareHowTo(p, r, done); };
    };
    PictureList list;
    list.push_back({QStringLiteral("AmbientHowToPhoto"), state, inset(ambient(false))});
    list.push_back({QStringLiteral("AmbientHowToDonePhoto"), state, inset(ambient(true))});
    list.push_back({QStringLiteral("AmbientHowTo"), state, inset(ambient(false))});
    list.push_back({QStringLiteral("AmbientHowToDone"), state, inset(ambient(true))});
    list.push_back({QStringLiteral("AmbientLightPellan"), state, inset(ambient(false))});
    list.push_back({QStringLiteral("AmbientDiffuser"), state, inset(drawAmbientDiffuser)});
    list.push_back({QStringLiteral("FlareHowTo"), state, inset(flare(false))});
    list.push_back({QStringLiteral("FlareHowToDone"), state, inset(flare(true))});
    list.push_back({QStringLiteral("GreenCheckBackground"), QSize(32, 32),
                    [](QPainter& p, const QRectF& r) { drawBadge(p, r.adjusted(2, 2, -2, -2), true); }});
    return list;
}

} // namespace pictures
