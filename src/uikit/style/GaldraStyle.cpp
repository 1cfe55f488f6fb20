/*
 * Paints and measures Qt widgets from the skin's pictures and palette, handing most other elements
 * to QProxyStyle. The polish overloads adjust fonts and palettes as widgets appear and record
 * every push button in m_pushButtons until it is destroyed. The draw, size, rectangle and metric
 * overrides route the skinned elements to helpers that share one lazily loaded picture table
 * (imageAt, singlePicture, drawBorder). Sizes and insets come from the corner pictures of row 0,
 * so placement and painting agree. A timer calls onGlowTimerUpdate, which moves m_glowLevel; the
 * default-button frame is drawn at that opacity.
 */
#include "GaldraStyle.h"
#include "GaldraStyleDrawing.h"

#include <QApplication>
#include <QComboBox>
#include <QCommonStyle>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <type_traits>

using namespace GaldraDrawing;

// Moves the phase one step and maps its sine from [-1, 1] onto [0, 1] as the glow opacity: phase 0
// gives 0.5, and a sine of 1 gives 1.0. The clamp only absorbs rounding.
void GaldraStyle::onGlowTimerUpdate()
{
    m_glowPhase += m_glowStep;
    // Taking one full turn off keeps the phase bounded however long the timer runs, without
    // changing its sine.
    if (m_glowPhase > GLOW_FULL_TURN)
        m_glowPhase -= GLOW_FULL_TURN;
    m_glowLevel = std::clamp(std::sin(m_glowPhase) * 0.5 + 0.5, 0.0, 1.0);
    // Only visible default buttons are repainted, because PE_FrameDefaultButton is the only place
    // that reads m_glowLevel.
    for (QPushButton* button : std::as_const(m_pushButtons)) {
        if (button->isVisible() && button->isDefault())
            button->update();
    }
}

// Compares addresses only and never calls into the dying object, so the glow loop is left without
// a pointer to a destroyed button.
void GaldraStyle::onDefaultButtonDestroyed(QObject* object)
{
    m_pushButtons.removeIf([object](QPushButton* button) { return static_cast<QObject*>(button) == object; });
}

// The base style polishes first. The font is only rewritten when it has a point size; pixel-sized
// fonts report -1 from pointSizeF and keep their size and family.
void GaldraStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (!widget)
        return;

    QFont font = widget->font();
    const bool hadPointSize = font.pointSizeF() > 0;
    if (hadPointSize) {
        font.setPointSizeF(BODY_POINT_SIZE);
        font.setStyleStrategy(
            QFont::StyleStrategy(QFont::PreferDevice | QFont::PreferQuality | QFont::PreferAntialias));
        font.setFamily(QStringLiteral("Arial"));
        widget->setFont(font);
    }

    // Each polished button is connected to destroyed before it is stored, so the list can drop it
    // again in onDefaultButtonDestroyed.
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QFont buttonFont = button->font();
        buttonFont.setWeight(QFont::DemiBold);
        button->setFont(buttonFont);
        connect(button, &QObject::destroyed, this, &GaldraStyle::onDefaultButtonDestroyed);
        m_pushButtons.append(button);
    } else if (auto* comboBox = qobject_cast<QComboBox*>(widget)) {
        // The current text in the weight of the open list's entries.
        QFont comboFont = comboBox->font();
        comboFont.setWeight(QFont::Normal);
        comboBox->setFont(comboFont);
    } else if (auto* messageBox = qobject_cast<QMessageBox*>(widget)) {
        // Message boxes take the AlternateBase colour as their background in every colour group.
        QPalette palette = messageBox->palette();
        palette.setColor(QPalette::All, QPalette::Window, palette.color(QPalette::AlternateBase));
        messageBox->setPalette(palette);
        // The text keeps the margins of the wizard's pages.
        if (QLayout* layout = messageBox->layout())
            layout->setContentsMargins(MESSAGE_MARGINS);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        // A sunken label is treated as a heading. It gets the BrightText colour and a demibold
        // weight, and the heading size only when the font had a point size.
        if (label->frameShadow() == QFrame::Sunken) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::All, QPalette::WindowText, palette.color(QPalette::BrightText));
            label->setPalette(palette);
            QFont headingFont = label->font();
            headingFont.setWeight(QFont::DemiBold);
            if (hadPointSize)
                headingFont.setPointSizeF(HEADING_POINT_SIZE);
            label->setFont(headingFont);
        }
        // Small print stays at the body size: no text of the program is smaller.
    } else if (auto* tabBar = qobject_cast<QTabBar*>(widget)) {
        QFont tabFont = tabBar->font();
        tabFont.setWeight(QFont::DemiBold);
        // Tab bars get a fixed integer size of 16 points, replacing the body size set above.
        tabFont.setPointSize(16);
        tabBar->setFont(tabFont);
    }
}

// The application's palette is copied, replaced through polish(QPalette&) and set back, so every
// widget starts from the skin's colours.
void GaldraStyle::polish(QApplication* application)
{
    QProxyStyle::polish(application);
    if (!application)
        return;
    QPalette palette = QApplication::palette();
    polish(palette);
    QApplication::setPalette(palette);
}

void GaldraStyle::polish(QPalette& palette)
{
    // Whatever palette comes in is discarded; the result is always the configuration's global
    // palette.
    palette = m_config.globalPalette();
}

void GaldraStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                               bool enabled, const QString& text, QPalette::ColorRole textRole) const
{
    // Calls QStyle's implementation directly, so the proxied base style has no say in how plain
    // item text is drawn.
    QStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
}

void GaldraStyle::drawItemTextShadow(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                                     bool enabled, const QString& text, QPalette::ColorRole textRole) const
{
    Q_UNUSED(textRole);
    // Offsets the text 3 right and 2 down and ignores textRole, always using Dark. Callers draw
    // this before the text itself.
    QStyle::drawItemText(painter, rect.translated(3, 2), flags, palette, enabled, text, QPalette::Dark);
}

int GaldraStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const
{
    // Disabled text is drawn flat, relying on the palette's Disabled colours, and button boxes get
    // no icons.
    if (hint == SH_EtchDisabledText || hint == SH_DitherDisabledText ||
        hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon GaldraStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                const QWidget* widget) const
{
    // The four message-box icons map to skin files such as "MessageWarning.png". If that picture
    // fails to load, the stock icon rules below apply.
    const char* name = nullptr;
    switch (standardIcon) {
    case SP_MessageBoxInformation:
        name = "MessageInformation";
        break;
    case SP_MessageBoxQuestion:
        name = "MessageQuestion";
        break;
    case SP_MessageBoxWarning:
        name = "MessageWarning";
        break;
    case SP_MessageBoxCritical:
        name = "MessageError";
        break;
    default:
        break;
    }
    if (name) {
        const QPixmap picture = loadPicture(QString::fromLatin1(name) + QStringLiteral(".png"));
        if (!picture.isNull())
            return QIcon(picture);
    }
    // The stock pictures of dialog buttons are not in the palette.
    if ((standardIcon >= SP_DialogOkButton && standardIcon <= SP_DialogNoButton) ||
        (standardIcon >= SP_DialogYesToAllButton && standardIcon <= SP_DialogIgnoreButton))
        return QIcon();
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void GaldraStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    // Without an option or a painter nothing can be measured, so the base style handles the call
    // unchanged.
    if (!option || !painter) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect rect = option->rect;
    const bool enabled = option->state & State_Enabled;
    // State_On counts as down, so a checked check box shows its pressed picture and a checked
    // radio button shows RadioOn.
    const bool down = option->state & (State_Sunken | State_On);

    // Switching on an int lets the custom elements declared from PE_CustomBase serve as case
    // labels.
    switch (int(element)) {
    case PE_Frame: {
        const auto* groupBox = qobject_cast<const QGroupBox*>(widget);
        // Only a group box whose title is right-aligned, painted with a frame option, gets the
        // large frame; every other frame gets the thin one.
        const bool large = qstyleoption_cast<const QStyleOptionFrame*>(option) && groupBox &&
                           (groupBox->alignment() & Qt::AlignRight);
        drawBorder(painter, large ? FrameLarge : FrameThin, option);
        return;
    }
    case PE_FrameDefaultButton:
        // save and restore keep the glow opacity from leaking into whatever the painter draws
        // next.
        painter->save();
        painter->setOpacity(m_glowLevel);
        drawBorder(painter, ButtonGlow, option);
        painter->restore();
        return;
    case PE_FrameFocusRect:
        // Buttons and combo boxes ring their own panel; everything else rings the rectangle given.
        if (!qobject_cast<const QPushButton*>(widget) && !qobject_cast<const QComboBox*>(widget))
            drawFocusRing(painter, rect.adjusted(-1, -1, 1, 1), option->palette);
        return;
    case PE_PanelButtonCommand: {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        // Flat buttons get no panel at all, only their label.
        if (!button || (button->features & QStyleOptionButton::Flat))
            return;
        // A button too small to fit the corner pictures of both sides uses the ButtonSmall set.
        // For example, with corners 6 and 6 wide, a button 10 pixels wide counts as small.
        const bool small = rect.width() < leftWidth(Button) + rightWidth(Button) ||
                           rect.height() < topHeight(Button) + bottomHeight(Button);
        if (isFilledDefault(*button))
            drawDefaultPanel(painter, *button, small);
        else
            drawBorder(painter, small ? ButtonSmall : Button, option);
        if (option->state & State_HasFocus)
            drawFocusRing(painter, small ? rect : rect.adjusted(1, 1, -1, -1), option->palette);
        return;
    }
    case PE_PanelLineEdit: {
        // A line edit without a frame sits inside another control (an editable combo box, a spin box):
        // the skin's field around it would be a second frame, so it keeps Fusion's plain background.
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (frame && frame->lineWidth <= 0) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // A framed line edit gets the TextField skin, plus the focus ring over its full rectangle
        // while it has focus.
        drawBorder(painter, TextField, option);
        if (option->state & State_HasFocus)
            drawFocusRing(painter, rect, option->palette);
        return;
    }
    case PE_IndicatorArrowDown: {
        // Placed by the widget's own size, at the right end where the combo box keeps its arrow.
        const QRect area = widget ? QRect(0, 0, widget->width(), widget->height()) : rect;
        // Centres a 4-pixel-high arrow vertically. For a height of 25, c = 10 and the points are
        // (right-16, 10), (right-8, 10) and (right-12, 14): an arrow 8 wide pointing down.
        const int c = (area.height() - 5) / 2;
        const int right = area.x() + area.width();
        const QPolygon triangle({QPoint(right - 16, area.y() + c), QPoint(right - 8, area.y() + c),
                                 QPoint(right - 12, area.y() + c + 4)});
        // The skin's buttons are light, so the arrow takes the button text colour to stay visible.
        const QColor colour = option->palette.color(QPalette::Active, QPalette::ButtonText);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(colour);
        painter->setBrush(colour);
        painter->drawPolygon(triangle);
        painter->restore();
        return;
    }
    case PE_IndicatorCheckBox: {
        // Pressed or checked wins over hover. Hover applies only when enabled, and a disabled box
        // keeps the normal picture.
        const QPixmap* picture = &singlePicture(SkinCatalog::Checkbox);
        if (down)
            picture = &singlePicture(SkinCatalog::CheckboxPressed);
        else if (enabled && (option->state & State_MouseOver))
            picture = &singlePicture(SkinCatalog::CheckboxHover);
        drawAt(painter, rect.x(), rect.y(), *picture);
        return;
    }
    case PE_IndicatorRadioButton: {
        // The four radio pictures are chosen by enabled and checked/pressed; there is no hover
        // picture.
        const QPixmap& picture =
            enabled ? (down ? singlePicture(SkinCatalog::RadioOn) : singlePicture(SkinCatalog::RadioOff))
                    : (down ? singlePicture(SkinCatalog::RadioOnDisabled)
                            : singlePicture(SkinCatalog::RadioOffDisabled));
        drawAt(painter, rect.x(), rect.y(), picture);
        return;
    }
    case PE_IndicatorProgressChunk: {
        // Vertical bars keep the base style's chunk; only horizontal ones are skinned.
        if (qstyleoption_cast<const QStyleOptionProgressBar*>(option) &&
            !(option->state & State_Horizontal)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // The indicator is stretched from just inside the thin frame's left and top corners, with
        // a width of rect.right() - 1 and the indicator picture's own height.
        drawStretched(painter,
                      QRect(widthOf(imageAt(FrameThin, 0, SkinCatalog::L)) + 1,
                            heightOf(imageAt(FrameThin, 0, SkinCatalog::T)) + 1, rect.right() - 1,
                            heightOf(singlePicture(SkinCatalog::ProgressIndicator))),
                      singlePicture(SkinCatalog::ProgressIndicator));
        return;
    }
    case PE_IndicatorToolBarSeparator: {
        painter->save();
        painter->setPen(option->palette.color(QPalette::Text));
        // A horizontal toolbar's separator is a vertical line at the middle x. For left 0 and
        // right 9 it lies at x = 4, shortened 1 pixel at the top and 2 at the bottom.
        if (option->state & State_Horizontal) {
            const int middle = (rect.left() + rect.right()) / 2;
            painter->drawLine(middle, rect.top() + 1, middle, rect.bottom() - 2);
        } else {
            const int middle = (rect.top() + rect.bottom()) / 2;
            painter->drawLine(rect.left() + 1, middle, rect.right() - 2, middle);
        }
        painter->restore();
        return;
    }
    // The program's own elements from the header are nine-slice borders of their components.
    case PE_PatchScanSelector:
        drawBorder(painter, PatchScanSelector, option);
        return;
    case PE_RoundShadowFrame:
        drawBorder(painter, RoundShadowFrame, option);
        return;
    case PE_SquareShadowFrame:
        drawBorder(painter, SquareShadowFrame, option);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
}

void GaldraStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    // Same fallback as in drawPrimitive when no option or painter is given.
    if (!option || !painter) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    switch (element) {
    case CE_PushButtonLabel:
        drawPushButtonLabel(option, painter, widget);
        return;
    case CE_TabBarTabShape:
        drawTabShape(option, painter);
        return;
    case CE_TabBarTabLabel:
        drawTabLabel(option, painter, widget);
        return;
    case CE_ProgressBar:
        drawProgressBar(option, painter);
        return;
    case CE_MenuItem: {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (!item)
            return;
        if (item->state & State_Enabled) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // A copy of the option gets the Disabled colours in every colour group, so the base style
        // shows the item as disabled whichever group it reads.
        QStyleOptionMenuItem disabled = *item;
        disabled.palette.setColor(QPalette::All, QPalette::WindowText,
                                  item->palette.color(QPalette::Disabled, QPalette::WindowText));
        disabled.palette.setColor(QPalette::All, QPalette::ButtonText,
                                  item->palette.color(QPalette::Disabled, QPalette::ButtonText));
        QProxyStyle::drawControl(element, &disabled, painter, widget);
        return;
    }
    case CE_MenuBarItem:
        if (!qstyleoption_cast<const QStyleOptionMenuItem*>(option))
            return;
        // Only the selected menu-bar item is drawn by the base style; the rest go through
        // m_commonStyle.
        if (option->state & State_Selected)
            QProxyStyle::drawControl(element, option, painter, widget);
        else
            m_commonStyle->drawControl(element, option, painter, widget);
        return;
    case CE_ToolButtonLabel: {
        const auto* toolButton = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        if (!toolButton)
            return;
        // A label counts as text-only when no arrow is requested and it has no icon but has text,
        // or when its style is ToolButtonTextOnly.
        const bool noArrow =
            !(toolButton->features & QStyleOptionToolButton::Arrow) || toolButton->arrowType == Qt::NoArrow;
        if ((noArrow && toolButton->icon.isNull() && !toolButton->text.isEmpty()) ||
            toolButton->toolButtonStyle == Qt::ToolButtonTextOnly) {
            // Text-only tool buttons are left-aligned with a 10-pixel indent instead of the base
            // style's layout.
            const int flags = Qt::AlignLeft | Qt::AlignVCenter | mnemonicFlags(proxy(), option, widget);
            proxy()->drawItemText(painter, toolButton->rect.adjusted(10, 0, 0, 0), flags, toolButton->palette,
                                  toolButton->state & State_Enabled, toolButton->text, QPalette::ButtonText);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    case CE_ComboBoxLabel:
        drawComboBoxLabel(option, painter, widget);
        return;
    case CE_ScrollBarSubLine:
    case CE_ScrollBarAddLine:
        drawScrollBarLine(element, option, painter);
        return;
    case CE_ScrollBarAddPage:
    // Page, first and last parts paint nothing here, so the track shows only what the line and
    // slider parts paint.
    case CE_ScrollBarSubPage:
    case CE_ScrollBarFirst:
    case CE_ScrollBarLast:
        return;
    case CE_ScrollBarSlider:
        drawScrollBarSlider(option, painter);
        return;
    case CE_ShapedFrame: {
        if (!qstyleoption_cast<const QStyleOptionFrame*>(option))
            return;
        // Compares the exact class name, so only a plain QFrame qualifies; subclasses such as
        // QLabel keep the base drawing even when sunken.
        const bool plainFrame = widget && qstrcmp(widget->metaObject()->className(), "QFrame") == 0;
        if ((option->state & State_Sunken) && plainFrame)
            drawBorder(painter, RoundShadowFrame, option);
        else
            QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    default:
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
}

void GaldraStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const
{
    if (!option || !painter) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (control == CC_ScrollBar) {
        if (qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            drawScrollBar(option, painter, widget);
            return;
        }
    } else if (control == CC_ComboBox) {
        if (const auto* comboBox = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            QStyleOptionButton button;
            // Copies only the QStyleOption part of the combo option, so the combo box's panel is
            // painted as a small raised push button.
            button.QStyleOption::operator=(*comboBox);
            button.state |= State_Small | State_Raised;
            proxy()->drawPrimitive(PE_PanelButtonCommand, &button, painter, widget);
            QStyleOptionComboBox arrow(*comboBox);
            // The arrow option is forced enabled. Its colour is always the Active ButtonText, so
            // disabled combo boxes show the same arrow.
            arrow.state |= State_Enabled;
            proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect GaldraStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl subControl, const QWidget* widget) const
{
    // The base rectangle is the answer for every case not reshaped below, and also when there is
    // no option.
    const QRect base = QProxyStyle::subControlRect(control, option, subControl, widget);
    if (!option)
        return base;
    if (control == CC_ComboBox && subControl == SC_ComboBoxEditField) {
        const QRect rect = option->rect;
        // The edit field sits inside the button's corner pictures and stops 16 pixels short on the
        // right, where PE_IndicatorArrowDown draws.
        return QRect(QPoint(rect.left() + leftWidth(Button), rect.top() + topHeight(Button)),
                     QPoint(rect.right() - rightWidth(Button) - 16, rect.bottom() - bottomHeight(Button)));
    }
    if (control == CC_ComboBox && subControl == SC_ComboBoxListBoxPopup) {
        const auto* comboBox = qobject_cast<const QComboBox*>(widget);
        if (!comboBox)
            return base;
        // The list is widened to its widest item text plus a margin, 30 when a scroll bar will
        // show and 10 otherwise, and is never narrower than the combo box. For example, with a
        // 120-pixel combo box, a widest text of 150 and more items than maxVisibleItems, the list
        // is 180 wide.
        const int extra = comboBox->count() > comboBox->maxVisibleItems() ? 30 : 10;
        const QFontMetrics metrics(comboBox->font());
        int width = comboBox->width();
        for (int i = 0; i < comboBox->count(); ++i)
            width = std::max(width, metrics.horizontalAdvance(comboBox->itemText(i)) + extra);
        QRect popup = base;
        popup.setRight(popup.left() + width - 1);
        return popup;
    }
    if (control == CC_ScrollBar && qstyleoption_cast<const QStyleOptionSlider*>(option))
        return visualRect(option->direction, option->rect, scrollBarRect(option, subControl, base));
    return base;
}

QRect GaldraStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    QRect rect = QProxyStyle::subElementRect(element, option, widget);
    switch (element) {
    case SE_TabWidgetTabPane:
        // The pane starts one tab-bar spacing below the base rectangle's top, and the contents
        // start one pixel further in.
        return QRect(
            QPoint(rect.left(), rect.top() + proxy()->pixelMetric(PM_TabBarTabVSpace, option, widget)),
            rect.bottomRight());
    case SE_TabWidgetTabContents:
        return QRect(QPoint(rect.left() + 1,
                            rect.top() + proxy()->pixelMetric(PM_TabBarTabVSpace, option, widget) + 1),
                     rect.bottomRight());
    case SE_FrameContents:
        // Frame contents are inset by the thin frame's corner pictures, matching what drawBorder
        // paints for FrameThin.
        return QRect(QPoint(rect.left() + leftWidth(FrameThin), rect.top() + topHeight(FrameThin)),
                     QPoint(rect.right() - rightWidth(FrameThin), rect.bottom() - bottomHeight(FrameThin)));
    default:
        return rect;
    }
}

QSize GaldraStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                    const QWidget* widget) const
{
    const int w = contentsSize.width();
    const int h = contentsSize.height();
    switch (type) {
    case CT_PushButton: {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (!button)
            return contentsSize;
        if (button->features & QStyleOptionButton::Flat)
            return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
        const int sides = leftWidth(Button) + rightWidth(Button);
        const int ends = topHeight(Button) + bottomHeight(Button);
        const int margin = proxy()->pixelMetric(PM_ButtonMargin, option, widget);
        // The width adds the side corners and the margin to the content, and the height adds the
        // margin. The height never drops below the two end pictures, and the width never drops
        // below the two side pictures.
        return QSize(std::max(w + sides + margin, sides), std::max(h + margin, ends));
    }
    case CT_ComboBox:
        if (!qstyleoption_cast<const QStyleOptionComboBox*>(option))
            return contentsSize;
        // The extra 23 pixels leave room for the arrow beside the edit field.
        return QSize(w + leftWidth(Button) + rightWidth(Button) + 23,
                     h + topHeight(Button) + bottomHeight(Button));
    case CT_TabBarTab: {
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
        if (!tab)
            return contentsSize;
        const TabPictures pictures = tabPicturesFor(*tab);
        const QPixmap& leftEnd = imageAt(pictures.component, pictures.row, pictures.leftPart);
        const QPixmap& rightEnd = imageAt(pictures.component, pictures.row, pictures.rightPart);
        // A tab's length is its content plus both end pictures and the horizontal tab spacing; its
        // thickness is the left end picture's height.
        const int length =
            widthOf(leftEnd) + widthOf(rightEnd) + proxy()->pixelMetric(PM_TabBarTabHSpace, option, widget);
        // A tab at the side is given its contents across and along: its length runs down the bar.
        if (!isHorizontalShape(tab->shape))
            return QSize(heightOf(leftEnd), h + length);
        return QSize(w + length, heightOf(leftEnd));
    }
    case CT_TabWidget: {
        const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option);
        if (!frame)
            return contentsSize;
        const int component = isRoundedShape(frame->shape) ? TabsSmall : TabsLarge;
        // The frame adds its side pictures and bottom picture, plus the tab-bar top picture less
        // the part the tabs overlap.
        return QSize(w + widthOf(imageAt(component, 0, SkinCatalog::L)) +
                         widthOf(imageAt(component, 0, SkinCatalog::R)),
                     h + heightOf(imageAt(component, 0, SkinCatalog::IT)) - encroachment(component) +
                         heightOf(imageAt(component, 0, SkinCatalog::B)));
    }
    default:
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    }
}

int GaldraStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    // Rounded tab shapes measure with the small tab set; everything else, including calls without
    // a tab option, uses the large set.
    const int tabs = tab && isRoundedShape(tab->shape) ? TabsSmall : TabsLarge;
    switch (static_cast<std::underlying_type_t<PixelMetric>>(metric)) {
    case PM_ButtonMargin:
        // The margin is the button's top picture height plus half its left picture height, so text
        // clears the picture's border.
        return heightOf(imageAt(Button, 0, SkinCatalog::T)) +
               heightOf(imageAt(Button, 0, SkinCatalog::L)) / 2;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_TabBarTabShiftHorizontal:
    case PM_TabBarTabShiftVertical:
    case PM_TabBarBaseHeight:
        // With no shift, the content of pressed buttons and selected tabs stays in place.
        return 0;
    case PM_DefaultFrameWidth:
        return qobject_cast<const QComboBox*>(widget) ? 10 : 1;
    case PM_ComboBoxFrameWidth:
        return 3;
    case PM_TabBarTabHSpace:
        // The tab spacing is exactly the two inner side pictures, so labels start where the tab's
        // inner parts end.
        return widthOf(imageAt(tabs, 0, SkinCatalog::IR)) + widthOf(imageAt(tabs, 0, SkinCatalog::IL));
    case PM_TabBarTabVSpace:
        // The vertical spacing is the top picture less 2 pixels and the overlap into the tab bar,
        // which PM_TabBarBaseOverlap reports as well.
        return heightOf(imageAt(tabs, 0, SkinCatalog::IT)) - 2 - encroachment(tabs);
    case PM_TabBarBaseOverlap:
        return encroachment(tabs);
    case PM_ProgressBarChunkWidth:
        return 1;
    case PM_IndicatorWidth:
        // Indicator sizes come from the pictures themselves, so the layout reserves exactly what
        // PE_IndicatorCheckBox and PE_IndicatorRadioButton draw.
        return widthOf(singlePicture(SkinCatalog::CheckboxPressed));
    case PM_IndicatorHeight:
        return heightOf(singlePicture(SkinCatalog::CheckboxPressed));
    case PM_ExclusiveIndicatorWidth:
        return widthOf(singlePicture(SkinCatalog::RadioOn));
    case PM_ExclusiveIndicatorHeight:
        return heightOf(singlePicture(SkinCatalog::RadioOn));
    case PM_DialogButtonsButtonHeight:
        return 500;
    case PM_PatchScanSelectorTop:
        return heightOf(imageAt(PatchScanSelector, 0, SkinCatalog::T));
    case PM_PatchScanSelectorBottom:
        return heightOf(imageAt(PatchScanSelector, 0, SkinCatalog::B));
    case PM_PatchScanSelectorLeft:
        return widthOf(imageAt(PatchScanSelector, 0, SkinCatalog::L));
    case PM_PatchScanSelectorRight:
        return widthOf(imageAt(PatchScanSelector, 0, SkinCatalog::R));
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}
