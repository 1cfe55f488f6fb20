/*
 * Paints push-button and combo-box labels, the default button's filled panel and the keyboard
 * focus ring, choosing colours from each option's state and features. The label methods lay out an
 * icon and text inside the option's rect, then pass the text to the proxy's drawItemText.
 * isFilledDefault decides when a label sits on the accent and so switches to HighlightedText. The
 * panel and the ring share DEFAULT_PANEL_RADIUS so their corners match.
 */
#include "GaldraStyle.h"
#include "GaldraStyleDrawing.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPen>

using namespace GaldraDrawing;

// Lays the icon and text out as one centred block. labelWidth is the icon width, plus the text
// width and 4 pixels when there is text. The icon starts half the spare width in. Example: a
// 100-pixel rect, a 16-pixel icon and 40-pixel text give labelWidth 60, so the icon sits 20 pixels
// in and the text follows it.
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
        // Disabled outranks pressed or checked, which outranks hover, so a disabled button under
        // the mouse still gets the Disabled icon.
        QIcon::Mode mode = QIcon::Normal;
        if (!(button->state & State_Enabled))
            mode = QIcon::Disabled;
        else if (button->state & (State_Sunken | State_On))
            mode = QIcon::Active;
        else if (button->state & State_MouseOver)
            mode = QIcon::Selected;
        const QIcon::State state = button->state & State_On ? QIcon::On : QIcon::Off;
        QPixmap pixmap = button->icon.pixmap(button->iconSize, pixelRatioOf(painter), mode, state);
        // On the accent the icon takes the text's white, as the label does.
        if (isFilledDefault(*button) && !pixmap.isNull()) {
            // SourceIn keeps each pixel's alpha and replaces its colour, so only the icon's shape
            // survives, filled with the active HighlightedText colour.
            QPainter tint(&pixmap);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(QRect(QPoint(0, 0), pixmap.size()),
                          button->palette.color(QPalette::Active, QPalette::HighlightedText));
        }
        const int pixmapWidth = widthOf(pixmap);
        const int pixmapHeight = heightOf(pixmap);
        int labelWidth = pixmapWidth;
        if (!button->text.isEmpty())
            labelWidth += button->fontMetrics.boundingRect(button->text).width() + 4;
        QRect iconRect(textRect.x() + (textRect.width() - labelWidth) / 2,
                       textRect.y() + (textRect.height() - pixmapHeight) / 2, pixmapWidth, pixmapHeight);
        // visualRect mirrors the icon inside textRect for right-to-left buttons, before the text
        // edge is taken from it.
        iconRect = visualRect(button->direction, textRect, iconRect);
        // The text sits against the icon on its side; absolute, so that the painter does not mirror it
        // to the far edge of a right-to-left button.
        flags |= Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        if (rightToLeft)
            textRect.setRight(iconRect.left() - 4);
        else
            textRect.setLeft(iconRect.right() + 5);
        // A null pixmap measures 0 by 0 through widthOf and heightOf, so the layout above still
        // holds and only the drawing is skipped.
        if (!pixmap.isNull())
            painter->drawPixmap(iconRect, pixmap);
    } else {
        flags |= Qt::AlignHCenter;
    }

    // Takes the base style's menu-indicator width off the trailing edge, which is the left one for
    // right-to-left, and keeps the text out of that strip.
    if (button->features & QStyleOptionButton::HasMenu) {
        const int indicator = baseStyle()->pixelMetric(PM_MenuButtonIndicator, button, widget);
        if (rightToLeft)
            textRect.adjust(indicator, 0, 0, 0);
        else
            textRect.adjust(0, 0, -indicator, 0);
    }
    proxy()->drawItemText(painter, textRect, flags, button->palette, button->state & State_Enabled,
                          button->text,
                          isFilledDefault(*button) ? QPalette::HighlightedText : QPalette::ButtonText);
}

// Everything is clipped to the edit-field rect. The painter is restored afterwards so the clip
// does not reach later drawing.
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
        // The icon gets a slot 4 pixels wider than its size and as tall as the field, centred in
        // the field. The text rect is then shifted by that slot's width, to the left under
        // right-to-left layout.
        const QRect iconRect =
            alignedRect(QGuiApplication::layoutDirection(), Qt::AlignCenter,
                        QSize(comboBox->iconSize.width() + 4, editRect.height()), editRect);
        if (comboBox->editable)
            painter->fillRect(iconRect, comboBox->palette.brush(QPalette::Base));
        drawCentred(painter, iconRect, pixmap);
        const int shift = comboBox->iconSize.width() + 4;
        editRect.translate(QGuiApplication::layoutDirection() == Qt::RightToLeft ? -shift : shift, 0);
    }
    // Only non-editable boxes draw their text here, inset 4 pixels at the start and 1 at the end.
    if (!comboBox->currentText.isEmpty() && !comboBox->editable)
        proxy()->drawItemText(painter, editRect.adjusted(4, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              comboBox->palette, enabled, comboBox->currentText, QPalette::ButtonText);
    painter->restore();
}

// A button counts as filled only when it is the default, enabled and not flat. The label's colour
// role and the icon tint both test this.
bool GaldraStyle::isFilledDefault(const QStyleOptionButton& button)
{
    return (button.features & QStyleOptionButton::DefaultButton) && (button.state & State_Enabled) &&
           !(button.features & QStyleOptionButton::Flat);
}

// The insets are 1.5 for small buttons and 2.5 otherwise, which puts the outline on half-pixel
// positions inside the rect. Pressed, checked or hovered panels fill with Dark instead of
// Highlight; the outline is Dark in every case.
void GaldraStyle::drawDefaultPanel(QPainter* painter, const QStyleOptionButton& button, bool small) const
{
    // Inside the clear margin the skin keeps around its panels for the glow.
    const QRectF panel =
        QRectF(button.rect)
            .adjusted(small ? 1.5 : 2.5, small ? 1.5 : 2.5, small ? -1.5 : -2.5, small ? -1.5 : -2.5);
    const bool down = button.state & (State_Sunken | State_On);
    const bool hover = button.state & State_MouseOver;
    const QColor fill =
        button.palette.color(QPalette::Active, down || hover ? QPalette::Dark : QPalette::Highlight);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(button.palette.color(QPalette::Active, QPalette::Dark));
    painter->setBrush(fill);
    painter->drawRoundedRect(panel, DEFAULT_PANEL_RADIUS, DEFAULT_PANEL_RADIUS);
    painter->restore();
}

// Rects under 4 pixels in either direction get no ring. The 1-pixel inset keeps the 2-pixel pen,
// which straddles the path, inside the rect: for a rect from 0 to 10 the stroke covers 0 to 2 and
// 8 to 10.
void GaldraStyle::drawFocusRing(QPainter* painter, const QRect& rect, const QPalette& palette) const
{
    if (rect.width() < 4 || rect.height() < 4)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(palette.color(QPalette::Active, QPalette::Highlight), FOCUS_RING_WIDTH));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), DEFAULT_PANEL_RADIUS, DEFAULT_PANEL_RADIUS);
    painter->restore();
}
