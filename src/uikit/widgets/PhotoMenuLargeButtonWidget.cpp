#include "PhotoMenuLargeButtonWidget.h"

#include "ControlResourceHelper.h"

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
    descriptionRect = QRect(QPoint(156, 46), QPoint(432, 97));
    titleCentred = false;
    pressedOffset = QPoint(-2, 3);

    setFixedSize(backgroundPixmaps[StateNormal].size());
}
