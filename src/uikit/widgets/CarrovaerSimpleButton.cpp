/*
 * Makes a fixed-size picture button whose four state pictures all come from one icon name and are
 * loaded through ControlResourceHelper.
 */
#include "CarrovaerSimpleButton.h"

#include "ControlResourceHelper.h"

CarrovaerSimpleButton::CarrovaerSimpleButton(QWidget* parent) : FancyButtonWidget(parent)
{
    title = QString();
    description = QString();
}

CarrovaerSimpleButton::CarrovaerSimpleButton(const QString& iconName, QWidget* parent)
    : CarrovaerSimpleButton(parent)
{
    // setIconName is virtual, but called from a constructor it runs this class's version.
    setIconName(iconName);
}

void CarrovaerSimpleButton::setIconName(const QString& iconName)
{
    // For "Close" the pictures are CarrovaerClose for normal and hover, then CarrovaerClosePressed
    // and CarrovaerCloseDisabled.
    const QString name = QStringLiteral("Carrovaer") + iconName;
    ControlResourceHelper::loadImagePixmapFromFile(backgroundPixmaps[StateNormal], name);
    ControlResourceHelper::loadImagePixmapFromFile(backgroundPixmaps[StateHover], name);
    ControlResourceHelper::loadImagePixmapFromFile(backgroundPixmaps[StatePressed],
                                                   name + QStringLiteral("Pressed"));
    ControlResourceHelper::loadImagePixmapFromFile(backgroundPixmaps[StateDisabled],
                                                   name + QStringLiteral("Disabled"));
    // The button takes the normal picture's size.
    setFixedSize(backgroundPixmaps[StateNormal].size());
}
