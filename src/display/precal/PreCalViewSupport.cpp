#include "PreCalViewSupport.h"

#include "ControlResourceHelper.h"

#include <QLabel>
#include <QPalette>

namespace PreCalViewSupport {

QLabel* whiteLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

QPixmap monitorPicture(const QString& name)
{
    QPixmap picture;
    if (!name.isEmpty())
        ControlResourceHelper::loadImagePixmapFromFile(picture, name);
    return picture;
}

} // namespace PreCalViewSupport
