#include "PreCalViewSupport.h"

#include "ControlResourceHelper.h"

#include <QLabel>
#include <QLayout>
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

void fitIndicator(QWidget* window)
{
    if (!window)
        return;
    // A word-wrapped text takes its height from the window's width: the layout is worked out anew
    // before the window takes its size.
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->wordWrap() && label->width() > 0)
            label->setMinimumHeight(label->heightForWidth(label->width()));
    }
    if (QLayout* layout = window->layout()) {
        layout->invalidate();
        layout->activate();
    }
    window->adjustSize();
}

QPixmap monitorPicture(const QString& name)
{
    QPixmap picture;
    if (!name.isEmpty())
        ControlResourceHelper::loadImagePixmapFromFile(picture, name);
    return picture;
}

} // namespace PreCalViewSupport
