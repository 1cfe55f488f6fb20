// The pictures of the full-screen pre-adjustment views' indicator window: the task field the current
// task is written on, and the CRT monitor picture beside the LCD and laptop pictures of the header.
#include "PictureSets.h"

namespace pictures {

PictureList preAdjustmentPictures()
{
    PictureList list;
    // A dark field on the black indicator window, underlined in a warm colour: the task text is painted
    // onto it in orange from its left edge, 8 px down.
    list.push_back({QStringLiteral("Orange_Field2"), QSize(280, 44), [](QPainter& p, const QRectF& r) {
                        p.setPen(QPen(QColor(0x4A, 0x52, 0x61), 1));
                        p.setBrush(QColor(0x12, 0x15, 0x1B));
                        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
                        p.setPen(Qt::NoPen);
                        p.setBrush(kWarningLight);
                        p.drawRect(QRectF(r.left() + 6, r.bottom() - 3, r.width() - 12, 2));
                    }});
    // A deep cathode-ray monitor in the header pictures' size.
    list.push_back({QStringLiteral("CRT_Monitor"), QSize(120, 90), [](QPainter& p, const QRectF& r) {
                        const QRectF box(r.left() + r.width() * 0.18, r.top() + r.height() * 0.1,
                                         r.width() * 0.64, r.height() * 0.8);
                        p.setPen(Qt::NoPen);
                        p.setBrush(kSecondary);
                        p.drawRoundedRect(QRectF(box.left() + box.width() * 0.15,
                                                 box.top() + box.height() * 0.05, box.width() * 0.7,
                                                 box.height() * 0.7),
                                          6, 6);
                        drawMonitor(p, box, kText, QColor(0xDC, 0xE8, 0xFC));
                    }});
    return list;
}

} // namespace pictures
