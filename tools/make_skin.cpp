// Draws the skin of the application style: the nine-slice, tab and scroll-bar pictures, the single
// indicator pictures and "skin.cfg", at normal and double density (the "@2x" names), into one folder.
#include "SkinCatalog.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

// The look: light window, white fields, grey borders, one blue accent.
const QColor WINDOW(0xF3, 0xF4, 0xF6);
const QColor FIELD(0xFF, 0xFF, 0xFF);
const QColor BORDER(0xD0, 0xD5, 0xDD);
const QColor TEXT(0x1D, 0x23, 0x30);
const QColor SECONDARY(0x5B, 0x64, 0x74);
const QColor ACCENT(0x1F, 0x6F, 0xEB);
const QColor ACCENT_DARK(0x1A, 0x5C, 0xC6);
const QColor DISABLED_FILL(0xF7, 0xF8, 0xFA);
const QColor DISABLED_BORDER(0xE1, 0xE4, 0xE9);
const QColor DISABLED_MARK(0xB4, 0xBB, 0xC6);
const QColor WARNING(0xBF, 0x87, 0x00);
const QColor ERROR_MARK(0xCF, 0x22, 0x2E);
const QColor TRACK(0xEE, 0xF0, 0xF3);
const QColor THUMB(0xB4, 0xBC, 0xC8);
const QColor GROOVE(0xE4, 0xE7, 0xEC);
// Corner radius in logical pixels for most rounded panels. The large tabs use RADIUS + 2 and the
// small buttons use 3.
const qreal RADIUS = 6.0;

using Paint = std::function<void(QPainter&, const QRectF&)>;

// Holds the target folder, the density factor, the count of pictures saved and a failure flag. The
// draw functions paint through paint(), slice with cut() and store with save(). main makes one
// Writer per density and checks `failed` only after every picture of that density has been tried.
struct Writer
{
    QDir folder;
    int scale = 1;
    int written = 0;
    bool failed = false;

    // At scale 1 the name is unchanged. Otherwise the density mark goes before the last four
    // characters, taken as the extension. For example, a name ending in ".png" at scale 2 gets
    // "@2x" inserted just before ".png".
    QString path(const QString& name) const
    {
        QString file = name;
        if (scale > 1)
            file.insert(file.size() - 4, QStringLiteral("@%1x").arg(scale));
        return folder.filePath(file);
    }

    // An empty name, as well as a failed PNG write, marks the run failed without stopping it. Only
    // successful saves are counted in `written`.
    void save(const QImage& image, const QString& name)
    {
        if (name.isEmpty() || !image.save(path(name), "PNG")) {
            std::fprintf(stderr, "make-skin: cannot write %s\n", qPrintable(path(name)));
            failed = true;
            return;
        }
        ++written;
    }

    // A transparent canvas of the given logical size, painted at this density.
    QImage paint(int width, int height, const Paint& draw) const
    {
        // The pixel size is the logical size times the density, and the painter is scaled to
        // match. Draw code therefore always works in logical units. A 24 by 24 canvas is 48 by 48
        // pixels at scale 2. Filling with transparent keeps every unpainted pixel clear.
        QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        draw(painter, QRectF(0, 0, width, height));
        return image;
    }

    // Takes logical coordinates, so a cut at x 8 and width 8 is pixels 16 to 31 at scale 2.
    QImage cut(const QImage& image, int x, int y, int width, int height) const
    {
        return image.copy(x * scale, y * scale, width * scale, height * scale);
    }

    // Draws the whole frame three corners wide and high and cuts it into its nine parts.
    void nineSlice(int component, int row, int corner, const Paint& draw)
    {
        // The canvas is three corners square, so each part is exactly one corner wide and high. A
        // corner of 8 gives a 24 by 24 canvas and nine 8 by 8 parts.
        const int size = corner * 3;
        const QImage canvas = paint(size, size, draw);
        // Column and row of each part: top-left, top, top-right, right, bottom-right, bottom,
        // bottom-left, left, then the centre. The index in this table is the part number handed to
        // fileName, so the order ties each cut to its file.
        const int cells[SkinCatalog::NineSliceCount][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2},
                                                           {1, 2}, {0, 2}, {0, 1}, {1, 1}};
        for (int part = 0; part < SkinCatalog::NineSliceCount; ++part)
            save(cut(canvas, cells[part][0] * corner, cells[part][1] * corner, corner, corner),
                 SkinCatalog::fileName(component, row, part));
    }
};

// Insets by half the pen width so the whole stroke stays inside rect. A 1-pixel border is drawn
// 0.5 in and lands on pixel centres. A border with zero alpha, such as Qt::transparent, draws no
// outline at all.
void roundedFrame(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                  const QColor& border, qreal borderWidth = 1.0)
{
    const qreal inset = borderWidth / 2.0;
    painter.setPen(border.alpha() ? QPen(border, borderWidth) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
}

// A soft shadow falling below a rounded panel: rings of fading dark around it, a little lower.
void softShadow(QPainter& painter, const QRectF& panel, qreal radius, int spread)
{
    // The pen and brush changes are undone before the caller goes on to draw the panel.
    painter.save();
    painter.setPen(Qt::NoPen);
    // Rings go from the outermost inward, each grown by its index and shifted 1 pixel down. Their
    // alpha rises inward: with spread 4 it runs 5, 9, 13, 17. Because the rings overlap, the
    // shadow darkens towards the panel.
    for (int ring = spread; ring >= 1; --ring) {
        QColor shade(16, 24, 40, 5 + (spread - ring) * 4);
        painter.setBrush(shade);
        painter.drawRoundedRect(panel.adjusted(-ring, -ring + 1, ring, ring + 1), radius + ring,
                                radius + ring);
    }
    painter.restore();
}

// How one button state looks: its fill, its border and whether a shadow is drawn under it.
struct ButtonLook
{
    QColor fill;
    QColor border;
    bool shadow;
};

void drawButtons(Writer& writer)
{
    // Rows: Enabled, Disabled, EnabledPressed (also checked), EnabledHover, DisabledPressed.
    const ButtonLook looks[5] = {{FIELD, BORDER, true},
                                 {DISABLED_FILL, DISABLED_BORDER, false},
                                 {QColor(0xDD, 0xE8, 0xFC), ACCENT, false},
                                 {QColor(0xF2, 0xF6, 0xFE), QColor(0x8F, 0xB4, 0xF4), true},
                                 {QColor(0xEC, 0xEE, 0xF2), QColor(0xD3, 0xD8, 0xDF), false}};
    // The row index is what fileName receives, in the order given by the comment above.
    for (int row = 0; row < 5; ++row) {
        const ButtonLook look = looks[row];
        // Large buttons keep 2 clear pixels around the panel for the default-button glow.
        writer.nineSlice(SkinCatalog::Button, row, 8, [look](QPainter& painter, const QRectF& area) {
            const QRectF panel = area.adjusted(2, 2, -2, -2);
            if (look.shadow) {
                // A translucent copy of the panel, 1 pixel lower, is painted under the frame. Only
                // its bottom edge shows below the panel.
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(16, 24, 40, 22));
                painter.drawRoundedRect(panel.translated(0, 1), RADIUS, RADIUS);
            }
            roundedFrame(painter, panel, RADIUS, look.fill, look.border);
        });
        // Small buttons have a 4-pixel corner, a 1-pixel margin, radius 3 and no shadow.
        writer.nineSlice(SkinCatalog::ButtonSmall, row, 4, [look](QPainter& painter, const QRectF& area) {
            roundedFrame(painter, area.adjusted(1, 1, -1, -1), 3.0, look.fill, look.border);
        });
    }
    // The default button's pulsing ring, in the 2 pixels around the panel.
    const QColor glows[2] = {ACCENT, DISABLED_MARK};
    for (int row = 0; row < 2; ++row) {
        const QColor glow = glows[row];
        // Draws rings only, since both fills are transparent. The faint outer ring runs along the
        // canvas edge with radius RADIUS + 2, and the full-colour 1.5-pixel ring is 1 pixel in.
        // This places them around a button panel that sits 2 pixels in with radius RADIUS.
        writer.nineSlice(SkinCatalog::ButtonGlow, row, 8, [glow](QPainter& painter, const QRectF& area) {
            QColor outer = glow;
            outer.setAlpha(90);
            roundedFrame(painter, area, RADIUS + 2, Qt::transparent, outer);
            roundedFrame(painter, area.adjusted(1, 1, -1, -1), RADIUS + 1, Qt::transparent, glow, 1.5);
        });
    }
}

void drawFrames(Writer& writer)
{
    // Index 0 holds the enabled colours and index 1 the disabled ones, matching the rows saved
    // below.
    const QColor fills[2] = {FIELD, DISABLED_FILL};
    const QColor borders[2] = {BORDER, DISABLED_BORDER};
    for (int row = 0; row < 2; ++row) {
        const QColor fill = fills[row];
        const QColor border = borders[row];
        writer.nineSlice(SkinCatalog::FrameThin, row, 6, [=](QPainter& painter, const QRectF& area) {
            roundedFrame(painter, area, RADIUS, fill, border);
        });
        writer.nineSlice(SkinCatalog::TextField, row, 6, [=](QPainter& painter, const QRectF& area) {
            roundedFrame(painter, area, RADIUS, fill, border);
        });
        // The corner is 12, so the canvas is 36. The panel leaves 4 pixels at the sides, 3 above
        // and 5 below. The outermost shadow ring, at spread 4 and shifted 1 down, reaches exactly
        // those margins.
        writer.nineSlice(SkinCatalog::FrameLarge, row, 12, [=](QPainter& painter, const QRectF& area) {
            const QRectF panel = area.adjusted(4, 3, -4, -5);
            softShadow(painter, panel, RADIUS, 4);
            roundedFrame(painter, panel, RADIUS, fill, border);
        });
        writer.nineSlice(SkinCatalog::RoundShadowFrame, row, 10, [=](QPainter& painter, const QRectF& area) {
            // Same fit at spread 3: the margins of 3 at the sides, 2 above and 4 below are what
            // the outermost ring covers.
            const QRectF panel = area.adjusted(3, 2, -3, -4);
            softShadow(painter, panel, RADIUS, 3);
            roundedFrame(painter, panel, RADIUS, fill, border);
        });
        writer.nineSlice(SkinCatalog::SquareShadowFrame, row, 5, [=](QPainter& painter, const QRectF& area) {
            const QRectF panel = area.adjusted(3, 2, -3, -4);
            softShadow(painter, panel, 0.0, 3);
            // Without antialiasing, a 1-pixel outline of drawRect reaches one pixel past the right
            // and bottom edges. The rect is therefore shrunk by 1 to keep the square frame inside
            // the panel.
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(border);
            painter.setBrush(fill);
            painter.drawRect(panel.adjusted(0, 0, -1, -1));
        });
        // The selector frames a patch column: a 2-pixel ring, the content shows through. The column to scan
        // is marked yellow (the warning amber) and a rejected one red, as the measuring page's text says.
        const QColor ring = row == 0 ? WARNING : ERROR_MARK;
        writer.nineSlice(SkinCatalog::PatchScanSelector, row, 6, [=](QPainter& painter, const QRectF& area) {
            // The fill is transparent, so only the 2-pixel ring is drawn.
            roundedFrame(painter, area, RADIUS, Qt::transparent, ring, 2.0);
        });
    }
}

// Tabs are segments of one bar: the first and last end rounded, a divider line between neighbours.
void drawTabs(Writer& writer, int component, int height, int encroachment, qreal radius)
{
    Q_UNUSED(encroachment);
    // One bar segment is 24 logical pixels long: two 10-pixel ends around a 4-pixel middle.
    const int endWidth = 10;
    const int middleWidth = 4;
    const int width = endWidth * 2 + middleWidth;
    for (int row = 0; row < 2; ++row) {
        const bool selected = row == 0;
        const QColor fill = selected ? ACCENT : FIELD;
        const QColor border = selected ? ACCENT : BORDER;
        // The segment leaves 2 pixels above and 3 below. For the small tabs, 34 high, it spans y 2
        // to 31.
        const QRectF segment(0, 2, width, height - 5);
        // The segment with rounded ends, which supplies the outer ends of the bar and the middle
        // piece.
        const QImage rounded = writer.paint(width, height, [&](QPainter& painter, const QRectF&) {
            roundedFrame(painter, segment, radius, fill, border);
        });
        // The same segment with square ends: fill, top and bottom lines, and a divider down its
        // right edge.
        const QImage square = writer.paint(width, height, [&](QPainter& painter, const QRectF&) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRect(segment);
            painter.setPen(border);
            painter.drawLine(QPointF(0, segment.top()), QPointF(width, segment.top()));
            painter.drawLine(QPointF(0, segment.bottom() - 1), QPointF(width, segment.bottom() - 1));
            // The divider at the right end of every tab but the last.
            painter.setPen(selected ? ACCENT : BORDER);
            painter.drawLine(QPointF(width - 1, segment.top()), QPointF(width - 1, segment.bottom() - 1));
        });
        // IIL and IIR take the rounded ends, IL and IR the square ones, and IT the 4-pixel middle
        // of the rounded segment.
        writer.save(writer.cut(rounded, 0, 0, endWidth, height),
                    SkinCatalog::fileName(component, row, SkinCatalog::IIL));
        writer.save(writer.cut(square, 0, 0, endWidth, height),
                    SkinCatalog::fileName(component, row, SkinCatalog::IL));
        writer.save(writer.cut(rounded, endWidth, 0, middleWidth, height),
                    SkinCatalog::fileName(component, row, SkinCatalog::IT));
        writer.save(writer.cut(square, width - endWidth, 0, endWidth, height),
                    SkinCatalog::fileName(component, row, SkinCatalog::IR));
        writer.save(writer.cut(rounded, width - endWidth, 0, endWidth, height),
                    SkinCatalog::fileName(component, row, SkinCatalog::IIR));
        // The pane around the pages; only the sizes of its sides count for a tab widget's size.
        writer.nineSlice(component, row, 6, [](QPainter& painter, const QRectF& area) {
            roundedFrame(painter, area, RADIUS, FIELD, BORDER);
        });
    }
}

// The point a and the arm reach b are fractions of the box width. In an 8-pixel box, a is 1.76 and
// b is 2.88, so the mark is about 3.5 wide and 5.8 long.
void chevron(QPainter& painter, const QRectF& box, int direction)
{
    // direction: 0 left, 1 right, 2 up, 3 down
    const QPointF c = box.center();
    const qreal a = box.width() * 0.22;
    const qreal b = box.width() * 0.36;
    QPainterPath path;
    switch (direction) {
    case 0:
        path.moveTo(c.x() + a, c.y() - b);
        path.lineTo(c.x() - a, c.y());
        path.lineTo(c.x() + a, c.y() + b);
        break;
    case 1:
        path.moveTo(c.x() - a, c.y() - b);
        path.lineTo(c.x() + a, c.y());
        path.lineTo(c.x() - a, c.y() + b);
        break;
    case 2:
        path.moveTo(c.x() - b, c.y() + a);
        path.lineTo(c.x(), c.y() - a);
        path.lineTo(c.x() + b, c.y() + a);
        break;
    default:
        path.moveTo(c.x() - b, c.y() - a);
        path.lineTo(c.x(), c.y() + a);
        path.lineTo(c.x() + b, c.y() - a);
        break;
    }
    // Stroked with round caps and joins and no fill, so it stays an open mark.
    painter.setPen(QPen(SECONDARY, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void drawScrollBars(Writer& writer)
{
    const int extent = 14;
    const int thickness = 8;
    const int capLength = 6;
    for (int row = 0; row < 2; ++row) {
        // Row 0 is the horizontal bar and row 1 the vertical one. `sized` swaps width and height
        // for the vertical bar.
        const bool horizontal = row == 0;
        // Sizes along and across the bar, turned for the vertical one.
        const auto sized = [horizontal](int along, int across) {
            return horizontal ? QSize(along, across) : QSize(across, along);
        };
        const auto save = [&](int part, const QSize& size, const Paint& draw) {
            writer.save(writer.paint(size.width(), size.height(), draw),
                        SkinCatalog::fileName(SkinCatalog::ScrollBar, row, part));
        };
        // The track, both buttons and all caps and ends are plain track colour. The arrows are
        // saved on their own as 8 by 8 icons.
        const Paint track = [](QPainter& painter, const QRectF& area) { painter.fillRect(area, TRACK); };
        save(SkinCatalog::Track, sized(4, extent), track);
        save(SkinCatalog::Button1, sized(extent, extent), track);
        save(SkinCatalog::Button2, sized(extent, extent), track);
        save(SkinCatalog::TrackCap1, sized(2, extent), track);
        save(SkinCatalog::TrackCap2, sized(2, extent), track);
        save(SkinCatalog::TrackEnd1, sized(2, extent), track);
        save(SkinCatalog::TrackEnd2, sized(2, extent), track);
        save(SkinCatalog::ButtonIcon1, QSize(8, 8), [horizontal](QPainter& painter, const QRectF& area) {
            chevron(painter, area, horizontal ? 0 : 2);
        });
        save(SkinCatalog::ButtonIcon2, QSize(8, 8), [horizontal](QPainter& painter, const QRectF& area) {
            chevron(painter, area, horizontal ? 1 : 3);
        });
        // The thumb is a pill: rounded caps, the body between them stretched.
        const QSize pill = sized(capLength * 2 + 4, thickness);
        const QImage thumb =
            writer.paint(pill.width(), pill.height(), [](QPainter& painter, const QRectF& area) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(THUMB);
                painter.drawRoundedRect(area, thickness / 2.0, thickness / 2.0);
            });
        // Cuts along the bar's length. For the vertical bar, offset and length run down the image.
        const auto part = [&](int offset, int length) {
            return horizontal ? writer.cut(thumb, offset, 0, length, thickness)
                              : writer.cut(thumb, 0, offset, thickness, length);
        };
        // The thumb is saved as a 6-pixel cap, a 4-pixel body and a second 6-pixel cap, in that
        // order along the pill.
        writer.save(part(0, capLength),
                    SkinCatalog::fileName(SkinCatalog::ScrollBar, row, SkinCatalog::ThumbCap1));
        writer.save(part(capLength, 4),
                    SkinCatalog::fileName(SkinCatalog::ScrollBar, row, SkinCatalog::Thumb));
        writer.save(part(capLength + 4, capLength),
                    SkinCatalog::fileName(SkinCatalog::ScrollBar, row, SkinCatalog::ThumbCap2));
    }
}

void drawCheckMark(QPainter& painter, const QRectF& box, const QColor& colour)
{
    QPainterPath mark;
    // The check is placed by fractions of the box, so it scales with the indicator. It is stroked
    // 2 pixels wide with round ends.
    mark.moveTo(box.left() + box.width() * 0.26, box.top() + box.height() * 0.52);
    mark.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.68);
    mark.lineTo(box.left() + box.width() * 0.74, box.top() + box.height() * 0.34);
    painter.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(mark);
}

void drawSinglePictures(Writer& writer)
{
    const int box = 18;
    // The indicator is 16 logical pixels square, inside an 18-pixel picture with a 1-pixel margin.
    const QRectF indicator(1, 1, box - 2, box - 2);
    const auto save = [&](const char* name, int width, int height, const Paint& draw) {
        writer.save(writer.paint(width, height, draw), QString::fromLatin1(name));
    };
    save(SkinCatalog::Checkbox, box, box, [&](QPainter& painter, const QRectF&) {
        roundedFrame(painter, indicator, 4, FIELD, QColor(0xB9, 0xC1, 0xCC));
    });
    save(SkinCatalog::CheckboxHover, box, box, [&](QPainter& painter, const QRectF&) {
        roundedFrame(painter, indicator, 4, QColor(0xF2, 0xF6, 0xFE), ACCENT);
    });
    save(SkinCatalog::CheckboxPressed, box, box, [&](QPainter& painter, const QRectF&) {
        roundedFrame(painter, indicator, 4, ACCENT, ACCENT);
        drawCheckMark(painter, indicator, Qt::white);
    });
    // Returns a Paint for one radio state. The ring is inset 0.5 so its 1-pixel pen stays inside
    // the indicator. The 7-pixel dot is drawn only when its colour has alpha, so states passed
    // Qt::transparent get none.
    const auto radio = [&](const QColor& fill, const QColor& ring, const QColor& dot) {
        return [=](QPainter& painter, const QRectF&) {
            painter.setPen(QPen(ring, 1.0));
            painter.setBrush(fill);
            painter.drawEllipse(indicator.adjusted(0.5, 0.5, -0.5, -0.5));
            if (dot.alpha()) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(dot);
                painter.drawEllipse(indicator.center(), 3.5, 3.5);
            }
        };
    };
    save(SkinCatalog::RadioOn, box, box, radio(ACCENT, ACCENT, Qt::white));
    save(SkinCatalog::RadioOff, box, box, radio(FIELD, QColor(0xB9, 0xC1, 0xCC), Qt::transparent));
    save(SkinCatalog::RadioOnDisabled, box, box,
         radio(DISABLED_MARK, DISABLED_MARK, QColor(0xF7, 0xF8, 0xFA)));
    save(SkinCatalog::RadioOffDisabled, box, box, radio(DISABLED_FILL, DISABLED_BORDER, Qt::transparent));
    // Progress tiles: repeated along the bar.
    save(SkinCatalog::ProgressGroove, 8, 8,
         [](QPainter& painter, const QRectF& area) { painter.fillRect(area, GROOVE); });
    save(SkinCatalog::ProgressIndicator, 8, 8,
         [](QPainter& painter, const QRectF& area) { painter.fillRect(area, ACCENT); });
}

// For example, the "base" entry with FIELD gives "palette base 255 255 255". Alpha is not written.
QString colourLine(const char* spec, const QColor& colour)
{
    return QStringLiteral("palette %1 %2 %3 %4\n")
        .arg(QLatin1String(spec))
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue());
}

bool writeConfig(const QDir& folder)
{
    // QSaveFile writes to a temporary file and replaces skin.cfg only on commit(). A failed run
    // leaves any earlier file whole.
    QSaveFile file(folder.filePath(QString::fromLatin1(SkinCatalog::ConfigFileName)));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString text =
        QStringLiteral("# Colours of the application; body text keeps at least 4.5:1 on its ground.\n");
    text += colourLine("window", WINDOW);
    text += colourLine("windowtext", TEXT);
    text += colourLine("base", FIELD);
    text += colourLine("alternatebase", QColor(0xF7, 0xF8, 0xFA));
    text += colourLine("text", TEXT);
    text += colourLine("button", FIELD);
    text += colourLine("buttontext", TEXT);
    text += colourLine("brighttext", TEXT);
    text += colourLine("highlight", ACCENT);
    text += colourLine("highlightedtext", Qt::white);
    // The side panel writes the titles of the steps not on screen in the light colour, on white.
    text += colourLine("light", SECONDARY);
    text += colourLine("midlight", QColor(0xE6, 0xE9, 0xEE));
    text += colourLine("mid", BORDER);
    text += colourLine("dark", ACCENT_DARK);
    text += colourLine("shadow", QColor(0x98, 0xA2, 0xB3));
    text += colourLine("link", ACCENT);
    text += colourLine("linkvisited", QColor(0x82, 0x50, 0xDF));
    text += colourLine("tooltiptext", TEXT);
    text += colourLine("disabled-windowtext", QColor(0x8A, 0x93, 0xA3));
    text += colourLine("disabled-text", QColor(0x8A, 0x93, 0xA3));
    text += colourLine("disabled-buttontext", QColor(0x8A, 0x93, 0xA3));
    text += colourLine("disabled-base", DISABLED_FILL);
    text += colourLine("disabled-button", DISABLED_FILL);
    text += colourLine("disabled-highlight", QColor(0xB4, 0xBB, 0xC6));
    text += QStringLiteral("# Tab bars reach into the pane below them.\n");
    // These values are the same encroachments that main passes to drawTabs for the two tab bars.
    text += QStringLiteral("TabsSmall encroachment 16\n");
    text += QStringLiteral("TabsLarge encroachment 19\n");
    // The text is plain ASCII, so writing it as Latin-1 keeps it unchanged.
    file.write(text.toLatin1());
    return file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-skin <images folder>\n");
        return 2;
    }
    // mkpath also succeeds when the folder already exists.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.absolutePath())) {
        std::fprintf(stderr, "make-skin: cannot create %s\n", argv[1]);
        return 1;
    }
    int total = 0;
    // Scale 1 and then scale 2 write the same pictures at two densities, the second set with the
    // "@2x" names.
    for (int scale : {1, 2}) {
        Writer writer{folder, scale};
        drawButtons(writer);
        drawFrames(writer);
        // The small tabs are 34 high with radius 6, and the large tabs 40 high with radius 8.
        drawTabs(writer, SkinCatalog::TabsSmall, 34, 16, RADIUS);
        drawTabs(writer, SkinCatalog::TabsLarge, 40, 19, RADIUS + 2);
        drawScrollBars(writer);
        drawSinglePictures(writer);
        // A failure is checked only once the whole density has been drawn. The later density and
        // the config are then skipped, and nothing already written is removed.
        if (writer.failed)
            return 1;
        total += writer.written;
    }
    // The config is written once, only after both densities saved without a failure.
    if (!writeConfig(folder)) {
        std::fprintf(stderr, "make-skin: cannot write skin.cfg\n");
        return 1;
    }
    std::printf("make-skin: %d pictures\n", total);
    return 0;
}
