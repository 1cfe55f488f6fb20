/*
 * Builds the photo menu's small, text-only button by filling FancyButtonWidget's inherited title,
 * picture and layout fields. It takes its fixed size from the normal background picture.
 */
#include "PhotoMenuSmallButtonWidget.h"

#include "ControlResourceHelper.h"

#include <QMargins>

PhotoMenuSmallButtonWidget::PhotoMenuSmallButtonWidget(const QString& title, QWidget* parent)
    : FancyButtonWidget(parent)
{
    this->title = title;
    // There is no description, so the accessible description set below is empty too.
    description = QString();
    // The texts are painted: assistive technology reads them from here.
    setAccessibleName(this->title);
    setAccessibleDescription(description);

    ControlResourceHelper::loadImagePixmapFromFile(backgroundPixmaps[StateNormal],
                                                   QStringLiteral("PhotoButtonSmallNormal"));
    // The disabled state reuses the normal picture.
    ControlResourceHelper::loadImagePixmapFromFile(backgroundPixmaps[StateDisabled],
                                                   QStringLiteral("PhotoButtonSmallNormal"));
    ControlResourceHelper::loadImagePixmapFromFile(backgroundPixmaps[StateHover],
                                                   QStringLiteral("PhotoButtonSmallHover"));
    ControlResourceHelper::loadImagePixmapFromFile(backgroundPixmaps[StatePressed],
                                                   QStringLiteral("PhotoButtonSmallPressed"));

    iconCentre = QPoint(0, 0);
    // The title area is the picture less 17 at the left, 2 at the top, 8 at the right and 9 at the
    // bottom; a 200×50 picture gives x 17, y 2 and a size of 175×39.
    titleRect = backgroundPixmaps[StateNormal].rect().marginsRemoved(QMargins(17, 2, 8, 9));
    titleCentred = true;
    descriptionRect = QRect();
    pressedOffset = QPoint(-2, 2);

    setFixedSize(backgroundPixmaps[StateNormal].size());
}
