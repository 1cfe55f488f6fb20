#include "CarrovaerDisplayButton.h"

#include "ControlResourceHelper.h"

CarrovaerDisplayButton::CarrovaerDisplayButton(QWidget* parent) : FancyButtonWidget(parent)
{
    title = QString();
    for (QPixmap& background : backgroundPixmaps)
        ControlResourceHelper::loadImagePixmapFromFile(background, QStringLiteral("ProfiledButton"));
    ControlResourceHelper::loadImagePixmapFromFile(profiledIcon, QStringLiteral("GreenCheck"));
    ControlResourceHelper::loadImagePixmapFromFile(notProfiledIcon, QStringLiteral("RedX"));
    setFixedSize(backgroundPixmaps[StateNormal].size());
    setEnabled(false);
    setText(QString(), false);
}

void CarrovaerDisplayButton::setText(const QString&, bool profiled)
{
    for (QPixmap& icon : iconPixmaps)
        icon = profiled ? profiledIcon : notProfiledIcon;
}
