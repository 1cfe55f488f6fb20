#include "CarrovaerDisplayButton.h"

#include "ControlResourceHelper.h"

CarrovaerDisplayButton::CarrovaerDisplayButton(QWidget* parent) : FancyButtonWidget(parent)
{
    title = QString();
    for (QPixmap& background : backgroundPixmaps)
        ControlResourceHelper::loadImagePixmapFromFile(background, QStringLiteral("ProfiledButton"));
    ControlResourceHelper::loadImagePixmapFromFile(profiledIcon, QStringLiteral("GreenCheck"));
    ControlResourceHelper::loadImagePixmapFromFile(notProfiledIcon, QStringLiteral("PendingMark"));
    setFixedSize(backgroundPixmaps[StateNormal].size());
    // The mark sits in the middle of the button; at the default (0, 0) only a quarter of it shows.
    iconCentre = QPoint(width() / 2, height() / 2);
    setEnabled(false);
    setText(QString(), false);
}

void CarrovaerDisplayButton::setText(const QString&, bool profiled)
{
    for (QPixmap& icon : iconPixmaps)
        icon = profiled ? profiledIcon : notProfiledIcon;
}
