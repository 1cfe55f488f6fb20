#include "PhotoMenuLargeButtonWidget.h"

#include "ControlResourceHelper.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The size of the drawn picture; also the button's size when that picture does not load.
const QSize FALLBACK_SIZE(445, 119);

// A plain panel in the look's colours, on which the button still paints its title and description.
QPixmap drawnBackground(const QColor& border, const QColor& fill)
{
    QPixmap pixmap(FALLBACK_SIZE);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(QPointF(0.5, 0.5), QSizeF(FALLBACK_SIZE) - QSizeF(1, 1)), 6, 6);
    painter.fillPath(panel, fill);
    painter.setPen(QPen(border, 1));
    painter.drawPath(panel);
    return pixmap;
}

} // namespace

PhotoMenuLargeButtonWidget::PhotoMenuLargeButtonWidget(const QString& iconName, const QString& title,
                                                       const QString& description, QWidget* parent)
    : FancyButtonWidget(parent)
{
    this->title = title;
    this->description = description;
    // The texts are painted: assistive technology reads them from here.
    setAccessibleName(this->title);
    setAccessibleDescription(description);

    ControlResourceHelper::loadImagePixmapFromFile(backgroundPixmaps[StateNormal],
                                                   QStringLiteral("PhotoButtonNormal"));
    ControlResourceHelper::loadImagePixmapFromFile(backgroundPixmaps[StateDisabled],
                                                   QStringLiteral("PhotoButtonNormal"));
    ControlResourceHelper::loadImagePixmapFromFile(backgroundPixmaps[StateHover],
                                                   QStringLiteral("PhotoButtonHover"));
    ControlResourceHelper::loadImagePixmapFromFile(backgroundPixmaps[StatePressed],
                                                   QStringLiteral("PhotoButtonPressed"));

    const QString icon = QStringLiteral("PhotoButton") + iconName;
    ControlResourceHelper::loadImagePixmapFromFile(iconPixmaps[StateNormal], icon + QStringLiteral("Normal"));
    ControlResourceHelper::loadImagePixmapFromFile(iconPixmaps[StateDisabled],
                                                   icon + QStringLiteral("Normal"));
    ControlResourceHelper::loadImagePixmapFromFile(iconPixmaps[StateHover], icon + QStringLiteral("Hover"));
    ControlResourceHelper::loadImagePixmapFromFile(iconPixmaps[StatePressed],
                                                   icon + QStringLiteral("Pressed"));

    iconCentre = QPoint(82, 56);
    titleRect = QRect(QPoint(156, 14), QPoint(432, 36));
    // Three lines of body text: the descriptions are shown whole.
    descriptionRect = QRect(QPoint(156, 44), QPoint(432, 107));
    titleCentred = false;
    pressedOffset = QPoint(-2, 3);

    // A picture that does not load (missing, damaged, no Images folder) leaves a drawn panel: the button
    // sizes itself from it and stays usable.
    const QColor border(0xD0, 0xD5, 0xDD);
    const QColor accent(0x1F, 0x6F, 0xEB);
    const QColor panel(0xFF, 0xFF, 0xFF);
    if (backgroundPixmaps[StateNormal].isNull())
        backgroundPixmaps[StateNormal] = drawnBackground(border, panel);
    if (backgroundPixmaps[StateDisabled].isNull())
        backgroundPixmaps[StateDisabled] = backgroundPixmaps[StateNormal];
    if (backgroundPixmaps[StateHover].isNull())
        backgroundPixmaps[StateHover] = drawnBackground(accent, panel);
    if (backgroundPixmaps[StatePressed].isNull())
        backgroundPixmaps[StatePressed] = drawnBackground(accent, QColor(0xF3, 0xF4, 0xF6));
    ControlResourceHelper::reportMissingImagesFolderOnce(this);

    setFixedSize(backgroundPixmaps[StateNormal].size());
}
