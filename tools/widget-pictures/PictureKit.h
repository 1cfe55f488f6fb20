// Shared palette and drawing helpers of the picture generator: every picture set draws with these,
// so that all pictures of the program share one look.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace pictures {

// The program's look.
inline const QColor kWindow(0xF3, 0xF4, 0xF6);
// Declaring each colour inline const gives one object shared by every file that includes this
// header.
inline const QColor kPanel(0xFF, 0xFF, 0xFF);
inline const QColor kText(0x1D, 0x23, 0x30);
inline const QColor kSecondary(0x5B, 0x64, 0x74);
inline const QColor kBorder(0xD0, 0xD5, 0xDD);
inline const QColor kAccent(0x1F, 0x6F, 0xEB);
inline const QColor kAccentDark(0x17, 0x58, 0xBD);
inline const QColor kAccentLight(0x5A, 0x95, 0xF2);
inline const QColor kAccentTint(0xEE, 0xF4, 0xFE);
inline const QColor kSuccess(0x2D, 0xA4, 0x4E);
inline const QColor kWarning(0xBF, 0x87, 0x00);
inline const QColor kWarningLight(0xE3, 0xA9, 0x1A);
inline const QColor kError(0xCF, 0x22, 0x2E);
inline const QColor kDisabled(0xA8, 0xAF, 0xBB);
inline const QColor kDisabledFill(0xE6, 0xE8, 0xEC);

// accentFor maps each state to a colour, and drawPanel, drawMenuIcon and drawPlayButton also
// branch on it for fills and offsets.
enum class Look
{
    Normal,
    Hover,
    Pressed,
    Disabled
};

// One named picture: the set functions fill a PictureList with these entries.
struct Picture
{
    QString name;
    // The size the picture is laid out for. The draw callbacks shown paint in proportion to, or at
    // offsets within, the rectangle they are handed.
    QSize size;
    // The callback receives the painter and target rectangle; most entries wrap one helper in a
    // lambda that fixes its extra arguments.
    std::function<void(QPainter&, const QRectF&)> draw;
};

// A set of pictures, each drawn at 1x and 2x.
using PictureList = std::vector<Picture>;

// The routines defined in PictureKit.cpp. Each paints straight onto the painter and leaves its
// pen, brush and font as it last set them.
QColor accentFor(Look look);
void drawPanel(QPainter& p, const QRectF& area, Look look);
void drawMonitor(QPainter& p, const QRectF& box, const QColor& ink, const QColor& screen);
void drawPrinter(QPainter& p, const QRectF& box, const QColor& ink, const QColor& paper);
void drawLaptop(QPainter& p, const QRectF& box, const QColor& ink, const QColor& screen);
void drawProjector(QPainter& p, const QRectF& box, const QColor& ink, const QColor& light);
void drawMenuIcon(QPainter& p, const QRectF& area, const QString& kind, Look look);
void drawRoundMark(QPainter& p, const QRectF& area, const QColor& fill, const std::function<void()>& glyph);
void drawTick(QPainter& p, const QRectF& r, const QColor& colour, qreal width);
void drawCross(QPainter& p, const QRectF& r, const QColor& colour, qreal width);
void drawWarningTriangle(QPainter& p, const QRectF& r, const QColor& fill);
void drawChevron(QPainter& p, const QRectF& r, const QColor& colour, bool pointsRight);
void drawHouse(QPainter& p, const QRectF& r, const QColor& colour);
void drawQuestion(QPainter& p, const QRectF& r, const QColor& colour);
void drawArrow(QPainter& p, const QRectF& r, const QColor& colour, bool up);
void drawPlayButton(QPainter& p, const QRectF& r, Look look);
void drawGaugeTrack(QPainter& p, const QRectF& r, bool vertical);
void drawThumb(QPainter& p, const QRectF& r);
void drawContrast(QPainter& p, const QRectF& r, bool high);
void drawBrightness(QPainter& p, const QRectF& r, bool high);
void drawRgb(QPainter& p, const QRectF& r);
void drawAboutBox(QPainter& p, const QRectF& r);

} // namespace pictures
