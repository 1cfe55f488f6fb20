// The photo menu's pictures: the logo of the side panel and the panel behind it.
#include "PictureSets.h"

namespace pictures {

namespace {

// The program's mark: a small chart of measured patches in a rounded frame.
void drawMark(QPainter& p, const QRectF& box)
{
    // The frame is inset half a pixel so its 1 px border lands on whole pixels instead of blurring
    // across two.
    p.setPen(QPen(kBorder, 1));
    p.setBrush(kPanel);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const int cells = 3;
    const qreal gap = box.width() * 0.06;
    // The cell size comes from the width less cells+1 gaps. A 72 px box has 4.32 px gaps and 18.24
    // px cells. Rows use the same step, so the grid fills the height only when the box is square,
    // as drawLogo's box is.
    const qreal cell = (box.width() - gap * (cells + 1)) / cells;
    const QColor colours[cells * cells] = {
        QColor(0xD9, 0x4F, 0x4F), QColor(0xE3, 0xA9, 0x1A), QColor(0x2D, 0xA4, 0x4E),
        QColor(0x1F, 0x6F, 0xEB), QColor(0x7A, 0x5C, 0xD6), QColor(0x2B, 0xA8, 0xB5),
        QColor(0xF2, 0xF2, 0xF2), QColor(0x9A, 0xA1, 0xAD), QColor(0x1D, 0x23, 0x30)};
    p.setPen(Qt::NoPen);
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            // Colours are read row by row; row 1, column 2 takes colours[5].
            p.setBrush(colours[row * cells + column]);
            p.drawRoundedRect(QRectF(box.left() + gap + column * (cell + gap),
                                     box.top() + gap + row * (cell + gap), cell, cell),
                              3, 3);
        }
    }
}

void drawLogo(QPainter& p, const QRectF& r, const QString& name, const QString& tagline)
{
    // The mark is 72 px square, centred and 8 px from the top, so it ends at 80. Title, tagline
    // and underline follow at fixed offsets 92, 128 and 160 from r.top(), which fit inside the 172
    // px height the logo entries use.
    const qreal markSize = 72;
    drawMark(p, QRectF(r.center().x() - markSize / 2, r.top() + 8, markSize, markSize));
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(28);
    title.setBold(true);
    p.setFont(title);
    p.setPen(kText);
    p.drawText(QRectF(r.left(), r.top() + 92, r.width(), 36), Qt::AlignCenter, name);
    QFont sub(QStringLiteral("Arial"));
    sub.setPixelSize(13);
    p.setFont(sub);
    p.setPen(kSecondary);
    p.drawText(QRectF(r.left(), r.top() + 128, r.width(), 20), Qt::AlignCenter, tagline);
    p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.center().x() - 28, r.top() + 160), QPointF(r.center().x() + 28, r.top() + 160));
}

// The side panel: a calm tint with a fine border towards the choices.
void drawSidePanel(QPainter& p, const QRectF& r)
{
    QLinearGradient tint(r.topLeft(), r.bottomLeft());
    tint.setColorAt(0.0, kAccentTint);
    tint.setColorAt(1.0, kWindow);
    p.fillRect(r, tint);
    p.setPen(QPen(kBorder, 1));
    // The line sits at right − 0.5 so the 1 px border falls on the panel's last pixel column.
    p.drawLine(QPointF(r.right() - 0.5, r.top()), QPointF(r.right() - 0.5, r.bottom()));
}

} // namespace

PictureList photoMenuPictures()
{
    PictureList list;
    // Both logo entries share the 280 × 172 size and drawLogo, and differ only in the name and
    // tagline passed.
    list.push_back({QStringLiteral("TandrelStudioLogo"), QSize(280, 172), [](QPainter& p, const QRectF& r) {
                        drawLogo(p, r, QStringLiteral("TandrelStudio"),
                                 QStringLiteral("Display and printer calibration"));
                    }});
    list.push_back({QStringLiteral("ResellerLogo"), QSize(280, 172), [](QPainter& p, const QRectF& r) {
                        drawLogo(p, r, QStringLiteral("Tandrel"), QStringLiteral("Colour calibration"));
                    }});
    // This 340 × 660 picture is the gradient panel: it fades from kAccentTint at the top to
    // kWindow at the bottom, with a border on its right edge.
    list.push_back({QStringLiteral("black"), QSize(340, 660),
                    [](QPainter& p, const QRectF& r) { drawSidePanel(p, r); }});
    return list;
}

} // namespace pictures
