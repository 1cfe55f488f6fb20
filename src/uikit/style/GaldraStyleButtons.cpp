#include "GaldraStyle.h"
#include "GaldraStyleDrawing.h"

#include <QComboBox>
#include <QGuiApplication>

using namespace GaldraDrawing;

void GaldraStyle::drawPushButtonLabel(const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (!button)
        return;
    QRect textRect = button->rect;
    int flags = Qt::AlignVCenter | mnemonicFlags(proxy(), option, widget);
    const bool rightToLeft = button->direction == Qt::RightToLeft;

    if (!button->icon.isNull()) {
        QIcon::Mode mode = QIcon::Normal;
        if (!(button->state & State_Enabled))
            mode = QIcon::Disabled;
        else if (button->state & (State_Sunken | State_On))
            mode = QIcon::Active;
        else if (button->state & State_MouseOver)
            mode = QIcon::Selected;
        const QIcon::State state = button->state & State_On ? QIcon::On : QIcon::Off;
        const QPixmap pixmap = button->icon.pixmap(button->iconSize, pixelRatioOf(painter), mode, state);
        const int pixmapWidth = widthOf(pixmap);
        const int pixmapHeight = heightOf(pixmap);
        int labelWidth = pixmapWidth;
        if (!button->text.isEmpty())
            labelWidth += button->fontMetrics.boundingRect(button->text).width() + 4;
        QRect iconRect(textRect.x() + (textRect.width() - labelWidth) / 2,
                       textRect.y() + (textRect.height() - pixmapHeight) / 2, pixmapWidth, pixmapHeight);
        iconRect = visualRect(button->direction, textRect, iconRect);
        // The text sits against the icon on its side; absolute, so that the painter does not mirror it
        // to the far edge of a right-to-left button.
        flags |= Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        if (rightToLeft)
            textRect.setRight(iconRect.left() - 4);
        else
            textRect.setLeft(iconRect.right() + 5);
        if (!pixmap.isNull())
            painter->drawPixmap(iconRect, pixmap);
    } else {
        flags |= Qt::AlignHCenter;
    }

    if (button->features & QStyleOptionButton::HasMenu) {
        const int indicator = baseStyle()->pixelMetric(PM_MenuButtonIndicator, button, widget);
        if (rightToLeft)
            textRect.adjust(indicator, 0, 0, 0);
        else
            textRect.adjust(0, 0, -indicator, 0);
    }
    proxy()->drawItemText(painter, textRect, flags, button->palette, button->state & State_Enabled,
                          button->text, QPalette::ButtonText);
}

void GaldraStyle::drawComboBoxLabel(const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    const auto* comboBox = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (!comboBox)
        return;
    QRect editRect = proxy()->subControlRect(CC_ComboBox, comboBox, SC_ComboBoxEditField, widget);
    const bool enabled = comboBox->state & State_Enabled;
    painter->save();
    painter->setClipRect(editRect);
    if (!comboBox->currentIcon.isNull()) {
        const QPixmap pixmap = comboBox->currentIcon.pixmap(comboBox->iconSize, pixelRatioOf(painter),
                                                            enabled ? QIcon::Normal : QIcon::Disabled);
        const QRect iconRect =
            alignedRect(QGuiApplication::layoutDirection(), Qt::AlignCenter,
                        QSize(comboBox->iconSize.width() + 4, editRect.height()), editRect);
        if (comboBox->editable)
            painter->fillRect(iconRect, comboBox->palette.brush(QPalette::Base));
        drawCentred(painter, iconRect, pixmap);
        const int shift = comboBox->iconSize.width() + 4;
        editRect.translate(QGuiApplication::layoutDirection() == Qt::RightToLeft ? -shift : shift, 0);
    }
    if (!comboBox->currentText.isEmpty() && !comboBox->editable)
        proxy()->drawItemText(painter, editRect.adjusted(1, 0, -1, 0), Qt::AlignCenter, comboBox->palette,
                              enabled, comboBox->currentText, QPalette::ButtonText);
    painter->restore();
}
