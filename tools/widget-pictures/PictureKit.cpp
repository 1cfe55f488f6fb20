/*
 * Implements the drawing routines that the picture sets call from their Picture draw callbacks.
 * Each routine paints straight onto the caller's QPainter inside the rectangle it is given. Most
 * size their parts as fractions of that rectangle, so one routine serves an icon of any size. A
 * Look value chooses state colours through accentFor and, in drawPanel, also the fill, border and
 * shadow depth. Routines set pen, brush and font without restoring them, so a caller drawing
 * afterwards must set its own; drawMenuIcon combines the device routines, and drawAboutBox paints
 * a whole picture on a fixed layout.
 */
#include "PictureKit.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <vector>

namespace pictures {

// Normal leaves the switch and falls through to the final return, as would any value outside the
// four cases, so both give kAccent.
QColor accentFor(Look look)
{
    switch (look) {
    case Look::Hover:
        return kAccentLight;
    case Look::Pressed:
        return kAccentDark;
    case Look::Disabled:
        return kDisabled;
    case Look::Normal:
        break;
    }
    return kAccent;
}

// A panel with a soft shadow, a 1 px border and 6 px corners, as every frame of the program has.
void drawPanel(QPainter& p, const QRectF& area, Look look)
{
    // The body is inset 2 px at the sides, 1 px at the top and 4 px at the bottom, which leaves
    // room below for the shadow. A pressed panel has a 1 px shadow and moves its body down 1 px,
    // so it looks pushed in.
    const qreal shadow = look == Look::Pressed ? 1.0 : 3.0;
    QRectF body = area.adjusted(2, 1, -2, -4);
    if (look == Look::Pressed)
        body.translate(0, 1);
    // Three shadow layers are painted back to front. With shadow 3 they sit 3, 2 and 1 px low and
    // spread i*0.5 px left, right and down, with corner radius 6+i. Their alpha is 10+6*(3-i),
    // which gives 10, 16 and 22, so the tightest layer is the darkest and lies on top.
    for (int i = 3; i >= 1; --i) {
        QColor shade(0x1D, 0x23, 0x30, 10 + 6 * (3 - i));
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawRoundedRect(body.translated(0, shadow * i / 3.0).adjusted(-i * 0.5, 0, i * 0.5, i * 0.5), 6 + i,
                          6 + i);
    }
    // Normal and Disabled both keep the plain panel fill and border; only Hover and Pressed change
    // them.
    QColor fill = kPanel;
    QColor border = kBorder;
    if (look == Look::Hover) {
        fill = kAccentTint;
        border = kAccent;
    } else if (look == Look::Pressed) {
        fill = QColor(0xE1, 0xEB, 0xFD);
        border = kAccentDark;
    }
    p.setBrush(fill);
    p.setPen(QPen(border, 1));
    p.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    if (look == Look::Hover || look == Look::Pressed) {
        // The accent bar at the left edge marks the choice under the pointer.
        p.setPen(Qt::NoPen);
        // The bar takes the border colour, kAccent on hover and kAccentDark when pressed, so it
        // matches the outline.
        p.setBrush(border);
        QPainterPath bar;
        bar.addRoundedRect(QRectF(body.left() + 0.5, body.top() + 0.5, 6, body.height() - 1), 3, 3);
        // The bar is intersected with the panel's own rounded outline. This trims the bar's outer
        // corners to the panel's 6 px curve at the top-left and bottom-left.
        p.drawPath(bar.intersected([&] {
            QPainterPath clip;
            clip.addRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            return clip;
        }()));
    }
}

void drawMonitor(QPainter& p, const QRectF& box, const QColor& ink, const QColor& screen)
{
    // The screen frame takes the top 72% of the box. With a 100 × 100 box the frame covers y 0–72,
    // the neck y 71–87 and the foot y 88–100.
    const QRectF frame(box.left(), box.top(), box.width(), box.height() * 0.72);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(frame, box.width() * 0.06, box.width() * 0.06);
    // The bezel is 6% of the width on every side. The glass gradient runs from a lighter tone at
    // the top left to the given screen colour at the bottom right.
    const qreal bezel = box.width() * 0.06;
    QLinearGradient glass(frame.topLeft(), frame.bottomRight());
    glass.setColorAt(0, screen.lighter(115));
    glass.setColorAt(1, screen);
    p.setBrush(glass);
    p.drawRoundedRect(frame.adjusted(bezel, bezel, -bezel, -bezel), 2, 2);
    p.setBrush(ink);
    const qreal neckW = box.width() * 0.14;
    // The neck starts 1 px above the frame's bottom edge so the two shapes overlap and leave no
    // seam.
    p.drawRect(QRectF(box.center().x() - neckW / 2, frame.bottom() - 1, neckW, box.height() * 0.16));
    p.drawRoundedRect(QRectF(box.center().x() - box.width() * 0.25, box.bottom() - box.height() * 0.12,
                             box.width() * 0.5, box.height() * 0.12),
                      3, 3);
}

void drawPrinter(QPainter& p, const QRectF& box, const QColor& ink, const QColor& paper)
{
    p.setPen(Qt::NoPen);
    // Paper going in at the top.
    p.setBrush(paper);
    // qMax keeps the outline at least 1 px wide on small icons; an 80 px wide box gets a 2 px pen.
    p.setPen(QPen(ink, qMax<qreal>(1.0, box.width() * 0.025)));
    p.drawRect(QRectF(box.left() + box.width() * 0.25, box.top(), box.width() * 0.5, box.height() * 0.35));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Draw order builds the device. The feed sheet covers 0–35% of the height, and this body
    // covers 28–73%, so it hides the sheet's lower end. The output sheet at 60–100% is then drawn
    // over the body's bottom.
    p.drawRoundedRect(QRectF(box.left(), box.top() + box.height() * 0.28, box.width(), box.height() * 0.45),
                      box.width() * 0.07, box.width() * 0.07);
    // The printed sheet with three colour bars coming out at the bottom.
    const QRectF sheet(box.left() + box.width() * 0.22, box.top() + box.height() * 0.6, box.width() * 0.56,
                       box.height() * 0.4);
    p.setBrush(paper);
    p.drawRect(sheet);
    const QColor inks[] = {QColor(0x00, 0xA0, 0xD8), QColor(0xE0, 0x2A, 0x8A), QColor(0xF2, 0xC8, 0x00)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(inks[i]);
        // The bars start at 12%, 39% and 66% of the sheet width and are each 22% wide. The last
        // one ends at 88%, so the margins on both sides are 12%.
        p.drawRect(QRectF(sheet.left() + sheet.width() * (0.12 + 0.27 * i),
                          sheet.top() + sheet.height() * 0.35, sheet.width() * 0.22, sheet.height() * 0.4));
    }
    p.setBrush(paper);
    // A small disc in the paper colour sits on the right of the body, drawn last so it lies over
    // the ink.
    p.drawEllipse(QRectF(box.right() - box.width() * 0.17, box.top() + box.height() * 0.38,
                         box.width() * 0.07, box.width() * 0.07));
}

void drawLaptop(QPainter& p, const QRectF& box, const QColor& ink, const QColor& screen)
{
    // The lid with its screen, then the base seen slightly from above.
    const QRectF lid(box.left() + box.width() * 0.12, box.top(), box.width() * 0.76, box.height() * 0.68);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(lid, box.width() * 0.04, box.width() * 0.04);
    const qreal bezel = box.width() * 0.04;
    QLinearGradient glass(lid.topLeft(), lid.bottomRight());
    glass.setColorAt(0, screen.lighter(115));
    glass.setColorAt(1, screen);
    p.setBrush(glass);
    p.drawRoundedRect(lid.adjusted(bezel, bezel, -bezel, -bezel * 1.5), 1.5, 1.5);
    QPainterPath base;
    // The base starts 2% of the height below the lid. Its top edge overhangs the lid by 2% of the
    // width on each side, and it widens to the full box width over 14% of the height. Lid, gap and
    // base fill 84% of the box height.
    const qreal top = lid.bottom() + box.height() * 0.02;
    base.moveTo(lid.left() - box.width() * 0.02, top);
    base.lineTo(lid.right() + box.width() * 0.02, top);
    base.lineTo(box.right(), top + box.height() * 0.14);
    base.lineTo(box.left(), top + box.height() * 0.14);
    base.closeSubpath();
    p.setBrush(ink);
    p.drawPath(base);
    // A slightly darker screen tone marks the touchpad centred on the base.
    p.setBrush(screen.darker(115));
    p.drawRoundedRect(QRectF(box.center().x() - box.width() * 0.1, top + box.height() * 0.04,
                             box.width() * 0.2, box.height() * 0.05),
                      1, 1);
}

void drawProjector(QPainter& p, const QRectF& box, const QColor& ink, const QColor& light)
{
    p.setPen(Qt::NoPen);
    QColor beam = light;
    // The beam is drawn first and at alpha 110. The body, drawn next, covers the beam's start, and
    // shapes behind it show through.
    beam.setAlpha(110);
    QPainterPath cone;
    const QPointF lens(box.left() + box.width() * 0.3, box.top() + box.height() * 0.62);
    cone.moveTo(lens);
    cone.lineTo(box.right(), box.top());
    cone.lineTo(box.right(), box.top() + box.height() * 0.55);
    cone.closeSubpath();
    p.setBrush(beam);
    p.drawPath(cone);
    p.setBrush(ink);
    p.drawRoundedRect(
        QRectF(box.left(), box.top() + box.height() * 0.45, box.width() * 0.55, box.height() * 0.38), 6, 6);
    p.setBrush(light);
    // The lens centre at 30% across and 62% down lies inside the body, which spans 0–55% across
    // and 45–83% down. Because it is drawn after the body, it shows on top.
    p.drawEllipse(lens, box.width() * 0.09, box.width() * 0.09);
    p.setBrush(ink);
    // Two feet 6% wide hang from the body's bottom at 83% down to 93%.
    p.drawRect(QRectF(box.left() + box.width() * 0.08, box.top() + box.height() * 0.83, box.width() * 0.06,
                      box.height() * 0.1));
    p.drawRect(QRectF(box.left() + box.width() * 0.41, box.top() + box.height() * 0.83, box.width() * 0.06,
                      box.height() * 0.1));
}

void drawMenuIcon(QPainter& p, const QRectF& area, const QString& kind, Look look)
{
    const QColor ink = accentFor(look);
    // A pressed icon swaps the white panel colour for a fixed tinted light colour, used as screen
    // or paper.
    const QColor light = look == Look::Pressed ? QColor(0xDC, 0xE8, 0xFC) : kPanel;
    // Every icon is drawn 4 px inside the area.
    const QRectF box = area.adjusted(4, 4, -4, -4);
    // The kind is matched as an exact string. Any other value, including an empty one, falls to
    // the last branch and draws the projector.
    if (kind == QLatin1String("Display")) {
        drawMonitor(p, box.adjusted(box.width() * 0.08, box.height() * 0.04, -box.width() * 0.08, 0), ink,
                    light);
    } else if (kind == QLatin1String("Printer")) {
        drawPrinter(p, box.adjusted(box.width() * 0.12, box.height() * 0.04, -box.width() * 0.12, 0), ink,
                    light);
    } else if (kind == QLatin1String("DisplayPrinter")) {
        // The combined icon places the monitor in the top-left 62% × 80%. The printer covers the
        // lower right from 50% across and 42% down, so it overlaps the monitor and is drawn over
        // it.
        drawMonitor(p, QRectF(box.left(), box.top(), box.width() * 0.62, box.height() * 0.8), ink, light);
        // The printer keeps a grey ink from kText: lighter(130) normally, and lighter(100), which
        // is unchanged, when pressed. This keeps it distinct from the accent-coloured monitor.
        drawPrinter(p,
                    QRectF(box.left() + box.width() * 0.5, box.top() + box.height() * 0.42, box.width() * 0.5,
                           box.height() * 0.58),
                    kText.lighter(look == Look::Pressed ? 100 : 130), light);
    } else {
        // A disabled projector gets kDisabledFill as its light; every other look uses one fixed
        // warm colour.
        drawProjector(p, box, ink, look == Look::Disabled ? kDisabledFill : QColor(0xFF, 0xE3, 0x8A));
    }
}

void drawRoundMark(QPainter& p, const QRectF& area, const QColor& fill, const std::function<void()>& glyph)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(area.adjusted(1, 1, -1, -1));
    // The glyph runs after the disc is filled so it lies on top. It receives no arguments, so it
    // must capture its own painter and rectangle.
    glyph();
}

void drawTick(QPainter& p, const QRectF& r, const QColor& colour, qreal width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    // The tick is one open polyline through three fractional points. Round caps and joins give the
    // stroke soft ends at any width.
    tick.moveTo(r.left() + r.width() * 0.27, r.top() + r.height() * 0.52);
    tick.lineTo(r.left() + r.width() * 0.44, r.top() + r.height() * 0.68);
    tick.lineTo(r.left() + r.width() * 0.74, r.top() + r.height() * 0.34);
    p.drawPath(tick);
}

void drawCross(QPainter& p, const QRectF& r, const QColor& colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    // Both strokes run between 32% and 68% of each axis, so they cross at the centre of r.
    const qreal a = 0.32;
    const qreal b = 0.68;
    p.drawLine(QPointF(r.left() + r.width() * a, r.top() + r.height() * a),
               QPointF(r.left() + r.width() * b, r.top() + r.height() * b));
    p.drawLine(QPointF(r.left() + r.width() * b, r.top() + r.height() * a),
               QPointF(r.left() + r.width() * a, r.top() + r.height() * b));
}

void drawWarningTriangle(QPainter& p, const QRectF& r, const QColor& fill)
{
    QPainterPath triangle;
    // The apex is 1.5 px below the top and the base is 2 px above the bottom.
    triangle.moveTo(r.center().x(), r.top() + 1.5);
    triangle.lineTo(r.right() - 1.5, r.bottom() - 2);
    triangle.lineTo(r.left() + 1.5, r.bottom() - 2);
    triangle.closeSubpath();
    // White outline keeps the mark visible on any patch colour.
    p.setPen(QPen(Qt::white, r.width() * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(triangle);
    // The exclamation mark is a white stroke from 38% to 62% of the height. Under it sits a dot
    // drawn as a point, which the round-capped pen makes a round dot 10% of the width across.
    p.setPen(QPen(Qt::white, r.width() * 0.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.38),
               QPointF(r.center().x(), r.top() + r.height() * 0.62));
    p.drawPoint(QPointF(r.center().x(), r.top() + r.height() * 0.76));
}

void drawChevron(QPainter& p, const QRectF& r, const QColor& colour, bool pointsRight)
{
    p.setPen(QPen(colour, r.width() * 0.16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Tip and tail fractions mirror each other about the centre (0.66↔0.34, 0.38↔0.62), so
    // pointsRight flips the chevron in place. The arms run from 22% to 78% of the height.
    const qreal tipX = pointsRight ? r.left() + r.width() * 0.66 : r.left() + r.width() * 0.34;
    const qreal tailX = pointsRight ? r.left() + r.width() * 0.38 : r.left() + r.width() * 0.62;
    QPainterPath chevron;
    chevron.moveTo(tailX, r.top() + r.height() * 0.22);
    chevron.lineTo(tipX, r.center().y());
    chevron.lineTo(tailX, r.bottom() - r.height() * 0.22);
    p.drawPath(chevron);
}

void drawHouse(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.setPen(QPen(colour, r.width() * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath house;
    house.moveTo(r.left() + r.width() * 0.12, r.top() + r.height() * 0.50);
    house.lineTo(r.center().x(), r.top() + r.height() * 0.14);
    house.lineTo(r.right() - r.width() * 0.12, r.top() + r.height() * 0.50);
    // Roof and walls are two subpaths. The walls start at 42% down, under the roof lines, and form
    // a U open at the top, so the roof stroke closes the outline.
    house.moveTo(r.left() + r.width() * 0.24, r.top() + r.height() * 0.42);
    house.lineTo(r.left() + r.width() * 0.24, r.bottom() - r.height() * 0.14);
    house.lineTo(r.right() - r.width() * 0.24, r.bottom() - r.height() * 0.14);
    house.lineTo(r.right() - r.width() * 0.24, r.top() + r.height() * 0.42);
    p.drawPath(house);
}

void drawQuestion(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.setPen(QPen(colour, r.width() * 0.1));
    p.setBrush(Qt::NoBrush);
    const qreal inset = r.width() * 0.08;
    p.drawEllipse(r.adjusted(inset, inset, -inset, -inset));
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    // The question mark's pixel size is 62% of the height, rounded to whole pixels, and it is
    // centred in the same rectangle as the ring.
    font.setPixelSize(qRound(r.height() * 0.62));
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
}

void drawArrow(QPainter& p, const QRectF& r, const QColor& colour, bool up)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath arrow;
    const qreal cx = r.center().x();
    // The head is half the height, and the tip is 2 px from the pointing edge. For a 20 × 20 up
    // arrow the tip is at y 2, the head's base at y 12 across x 2–18, and the 6.4 px shaft ends at
    // y 18. A down arrow mirrors these values.
    const qreal head = r.height() * 0.5;
    const qreal tipY = up ? r.top() + 2 : r.bottom() - 2;
    const qreal baseY = up ? tipY + head : tipY - head;
    const qreal endY = up ? r.bottom() - 2 : r.top() + 2;
    arrow.moveTo(cx, tipY);
    arrow.lineTo(r.right() - 2, baseY);
    arrow.lineTo(cx + r.width() * 0.16, baseY);
    arrow.lineTo(cx + r.width() * 0.16, endY);
    arrow.lineTo(cx - r.width() * 0.16, endY);
    arrow.lineTo(cx - r.width() * 0.16, baseY);
    arrow.lineTo(r.left() + 2, baseY);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

void drawPlayButton(QPainter& p, const QRectF& r, Look look)
{
    QColor fill = accentFor(look);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
    // The triangle takes kDisabledFill when disabled and white otherwise. It spans 40–70% of the
    // width and 30–70% of the height, with its tip on the vertical centre.
    p.setBrush(look == Look::Disabled ? kDisabledFill : kPanel);
    QPainterPath triangle;
    triangle.moveTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.3);
    triangle.lineTo(r.left() + r.width() * 0.7, r.center().y());
    triangle.lineTo(r.left() + r.width() * 0.4, r.bottom() - r.height() * 0.3);
    triangle.closeSubpath();
    p.drawPath(triangle);
}

void drawGaugeTrack(QPainter& p, const QRectF& r, bool vertical)
{
    // A dark track (the meters sit on the black indicator panel) with the target band in the middle.
    p.setPen(QPen(QColor(0x4A, 0x52, 0x61), 1));
    p.setBrush(QColor(0x22, 0x27, 0x30));
    const QRectF track = r.adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(track, 6, 6);
    // The ramp runs along the track's long axis. Its strongest stop is at 0.5, weaker stops of the
    // same colour sit at 0.4 and 0.6, and both ends use a second colour.
    QLinearGradient ramp(vertical ? track.topLeft() : track.topLeft(),
                         vertical ? track.bottomLeft() : track.topRight());
    ramp.setColorAt(0.0, QColor(0xBF, 0x87, 0x00, 150));
    ramp.setColorAt(0.4, QColor(0x2D, 0xA4, 0x4E, 70));
    ramp.setColorAt(0.5, QColor(0x2D, 0xA4, 0x4E, 200));
    ramp.setColorAt(0.6, QColor(0x2D, 0xA4, 0x4E, 70));
    ramp.setColorAt(1.0, QColor(0xBF, 0x87, 0x00, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(ramp);
    // The inner strip keeps the middle 28% of the cross axis, trimming 36% from each side, and
    // stops 4 px short of both ends.
    const QRectF inner = vertical ? track.adjusted(track.width() * 0.36, 4, -track.width() * 0.36, -4)
                                  : track.adjusted(4, track.height() * 0.36, -4, -track.height() * 0.36);
    p.drawRoundedRect(inner, 2, 2);
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 140), 1));
    if (vertical) {
        for (int i = 0; i <= 4; ++i) {
            // Five ticks are spread over the length less 6 px at each end. For a 200 px high track
            // they fall 6, 53, 100, 147 and 194 px down.
            const qreal y = track.top() + 6 + (track.height() - 12) * i / 4.0;
            // The middle tick (i == 2) is 30% of the cross size and the others 18%. Each tick is
            // drawn from both edges towards the centre.
            const qreal w = i == 2 ? track.width() * 0.3 : track.width() * 0.18;
            p.drawLine(QPointF(track.left() + 2, y), QPointF(track.left() + 2 + w, y));
            p.drawLine(QPointF(track.right() - 2 - w, y), QPointF(track.right() - 2, y));
        }
    } else {
        for (int i = 0; i <= 4; ++i) {
            const qreal x = track.left() + 6 + (track.width() - 12) * i / 4.0;
            const qreal h = i == 2 ? track.height() * 0.3 : track.height() * 0.18;
            p.drawLine(QPointF(x, track.top() + 2), QPointF(x, track.top() + 2 + h));
            p.drawLine(QPointF(x, track.bottom() - 2 - h), QPointF(x, track.bottom() - 2));
        }
    }
}

void drawThumb(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kAccent, 2));
    p.setBrush(kPanel);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    // Orientation follows the aspect ratio. A wider-than-tall thumb gets a horizontal core 2 px
    // thick, inset 4 px at the ends: for 30 × 12 it runs y 5–7. Otherwise the core is a vertical
    // bar 2 px wide.
    const QRectF core = r.width() > r.height() ? r.adjusted(4, r.height() / 2 - 1, -4, -(r.height() / 2 - 1))
                                               : r.adjusted(r.width() / 2 - 1, 4, -(r.width() / 2 - 1), -4);
    p.drawRect(core);
}

void drawContrast(QPainter& p, const QRectF& r, bool high)
{
    const QRectF disc = r.adjusted(3, 3, -3, -3);
    const QColor dark = high ? QColor(0x10, 0x10, 0x10) : QColor(0x6A, 0x6A, 0x6A);
    const QColor bright = high ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xA8, 0xA8, 0xA8);
    p.setPen(QPen(QColor(0xC8, 0xCC, 0xD4), 1.5));
    p.setBrush(dark);
    p.drawEllipse(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(bright);
    // Qt angles are in sixteenths of a degree, counted counter-clockwise from three o'clock.
    // Starting at 90° and sweeping 180° fills the left half of the disc with the bright tone.
    p.drawPie(disc.adjusted(1, 1, -1, -1), 90 * 16, 180 * 16);
}

void drawBrightness(QPainter& p, const QRectF& r, bool high)
{
    const QColor sun = high ? QColor(0xFF, 0xD3, 0x4D) : QColor(0x8A, 0x7A, 0x4A);
    const qreal radius = r.width() * (high ? 0.2 : 0.16);
    p.setPen(QPen(sun, r.width() * 0.07, Qt::SolidLine, Qt::RoundCap));
    // Each of the eight rays is drawn at the origin after translating to the centre and rotating
    // 45°·i. save and restore stop the rotations from adding up.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(r.center());
        p.rotate(45 * i);
        // Rays begin 8% of the width beyond the sun's radius. For a width of 40 and high true:
        // radius 8, rays from 11.2 to 17.6.
        p.drawLine(QPointF(0, radius + r.width() * 0.08), QPointF(0, r.width() * (high ? 0.44 : 0.34)));
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(r.center(), radius, radius);
}

void drawRgb(QPainter& p, const QRectF& r)
{
    // Plus composition adds colour values, so overlapping discs come out brighter than either disc
    // alone.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    // The discs are 56% of the width across. One is centred at the top, and two sit 1 px inside
    // the bottom corners.
    const qreal d = r.width() * 0.56;
    const QColor channels[] = {QColor(0xE0, 0x30, 0x30), QColor(0x30, 0xC0, 0x50), QColor(0x30, 0x60, 0xF0)};
    const QPointF centres[] = {QPointF(r.center().x(), r.top() + d / 2 + 1),
                               QPointF(r.left() + d / 2 + 1, r.bottom() - d / 2 - 1),
                               QPointF(r.right() - d / 2 - 1, r.bottom() - d / 2 - 1)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(channels[i]);
        p.drawEllipse(centres[i], d / 2, d / 2);
    }
    // The painter is returned to normal blending here, so later drawing with it is not additive.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void drawAboutBox(QPainter& p, const QRectF& r)
{
    p.fillRect(r, kPanel);
    // A chart of measured patches at the left, the program's subject.
    const int columns = 6;
    const int rows = 6;
    const qreal cell = 30;
    for (int c = 0; c < columns; ++c) {
        for (int row = 0; row < rows; ++row) {
            // The hue runs down each column and then across, from 0 to 35/36, so every one of the
            // 36 patches has its own hue.
            const qreal hue = (c * rows + row) / qreal(columns * rows);
            p.setPen(Qt::NoPen);
            // Saturation cycles 0.45, 0.53, 0.61 by column, so neighbouring columns differ
            // slightly.
            p.setBrush(QColor::fromHsvF(hue, 0.45 + 0.08 * (c % 3), 0.88));
            // Patch positions are absolute rather than relative to r. The 30 px cells step 36 px
            // from x 36, so the chart spans x 36–246 and y 36–246.
            p.drawRoundedRect(QRectF(36 + c * (cell + 6), 36 + row * (cell + 6), cell, cell), 4, 4);
        }
    }
    // The 1 px border is drawn after the chart, half a pixel in, so it falls on the edge pixels of
    // r.
    p.setPen(QPen(kBorder, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    // The text column starts where the about box writes the version number (x 311).
    const qreal left = 311;
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(27);
    title.setBold(true);
    p.setFont(title);
    p.setPen(kText);
    p.drawText(QRectF(left, 72, r.width() - left - 12, 36), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("TandrelStudio"));
    QFont sub(QStringLiteral("Arial"));
    sub.setPixelSize(13);
    p.setFont(sub);
    p.setPen(kSecondary);
    p.drawText(QRectF(left, 110, r.width() - left - 12, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Display and printer calibration"));
    p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap));
    // The accent underline mirrors the photo menu logo's, 3 px wide with round caps, running from
    // x 312 to x 367 under the tagline.
    p.drawLine(QPointF(left + 1, 146), QPointF(left + 56, 146));
}

} // namespace pictures
