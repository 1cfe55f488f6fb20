#include "GaldraStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QCommonStyle>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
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

namespace {

const int GLOW_INTERVAL_MS = 33;
const double GLOW_FULL_TURN = 6.283;
const double GLOW_STEP = 0.10471666666666667;
// Fonts: 40/3 points everywhere, 16 for headings and tabs, 32/3 for small print (single precision).
const double BODY_POINT_SIZE = double(float(40.0 / 3.0));
const double HEADING_POINT_SIZE = 16.0;
const double SMALL_POINT_SIZE = double(float(32.0 / 3.0));
// Both scroll bar buttons together take this length of the bar.
const int SCROLL_BAR_BUTTONS = 32;
const int BUSY_BLOCK_WIDTH = 20;

int widthOf(const QPixmap& picture)
{
    return picture.isNull() ? 0 : qRound(picture.width() / picture.devicePixelRatio());
}

int heightOf(const QPixmap& picture)
{
    return picture.isNull() ? 0 : qRound(picture.height() / picture.devicePixelRatio());
}

// Drawn at its top-left corner, natural size.
void drawAt(QPainter* painter, int x, int y, const QPixmap& picture)
{
    if (!picture.isNull())
        painter->drawPixmap(QPoint(x, y), picture);
}

// The whole picture scaled into the target.
void drawStretched(QPainter* painter, const QRect& target, const QPixmap& picture)
{
    if (!picture.isNull() && target.width() > 0 && target.height() > 0)
        painter->drawPixmap(target, picture);
}

void drawCentred(QPainter* painter, const QRect& rect, const QPixmap& picture)
{
    if (picture.isNull())
        return;
    const QPoint centre = rect.center();
    const QRect own(0, 0, widthOf(picture), heightOf(picture));
    drawAt(painter, centre.x() - own.center().x(), centre.y() - own.center().y(), picture);
}

bool isRoundedShape(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedNorth || shape == QTabBar::RoundedSouth ||
           shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast;
}

bool isHorizontalShape(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedNorth || shape == QTabBar::RoundedSouth ||
           shape == QTabBar::TriangularNorth || shape == QTabBar::TriangularSouth;
}

int mnemonicFlags(const QStyle* style, const QStyleOption* option, const QWidget* widget)
{
    int flags = Qt::TextShowMnemonic;
    if (!style->styleHint(QStyle::SH_UnderlineShortcut, option, widget))
        flags |= Qt::TextHideMnemonic;
    return flags;
}

qreal pixelRatioOf(const QPainter* painter)
{
    return painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
}

} // namespace

GaldraStyle::GaldraStyle()
    : GaldraStyle(QCoreApplication::applicationDirPath() + QStringLiteral("/") + QStringLiteral("Images") +
                  QStringLiteral("/"))
{
}

GaldraStyle::GaldraStyle(const QString& imagesFolder)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_imagesFolder(imagesFolder),
      m_glowTimer(new QTimer(this)), m_commonStyle(new QCommonStyle)
{
    loadEverything();

    m_radioOn = loadPicture(QString::fromLatin1(SkinCatalog::RadioOn));
    m_radioOff = loadPicture(QString::fromLatin1(SkinCatalog::RadioOff));
    m_radioOnDisabled = loadPicture(QString::fromLatin1(SkinCatalog::RadioOnDisabled));
    m_radioOffDisabled = loadPicture(QString::fromLatin1(SkinCatalog::RadioOffDisabled));
    m_checkboxPressed = loadPicture(QString::fromLatin1(SkinCatalog::CheckboxPressed));
    m_checkboxHover = loadPicture(QString::fromLatin1(SkinCatalog::CheckboxHover));
    m_checkbox = loadPicture(QString::fromLatin1(SkinCatalog::Checkbox));
    m_progressGroove = loadPicture(QString::fromLatin1(SkinCatalog::ProgressGroove));
    m_progressIndicator = loadPicture(QString::fromLatin1(SkinCatalog::ProgressIndicator));

    m_glowLevel = 0.0;
    m_glowPhase = 0.0;
    m_glowStep = GLOW_STEP;
    connect(m_glowTimer, &QTimer::timeout, this, &GaldraStyle::onGlowTimerUpdate);
    m_glowTimer->setInterval(GLOW_INTERVAL_MS);
    m_glowTimer->start();
}

GaldraStyle::~GaldraStyle()
{
    delete m_commonStyle;
}

void GaldraStyle::loadEverything()
{
    m_emptyPicture = QPixmap();
    for (int component = 0; component < SkinCatalog::ComponentCount; ++component)
        loadImageSet(component);
    m_config.readFile(m_imagesFolder + QString::fromLatin1(SkinCatalog::ConfigFileName));
}

void GaldraStyle::loadImageSet(int component)
{
    const int rows = SkinCatalog::rowCount(component);
    const int parts = SkinCatalog::partCount(component);
    auto& table = m_images[size_t(component)];
    table.assign(size_t(rows), std::vector<QPixmap>(size_t(parts)));
    for (int row = 0; row < rows; ++row) {
        for (int part = 0; part < parts; ++part)
            table[size_t(row)][size_t(part)] = loadPicture(SkinCatalog::fileName(component, row, part));
    }
}

QPixmap GaldraStyle::loadPicture(const QString& fileName) const
{
    const QString path = m_imagesFolder + fileName;
    // On high-density screens the double-size picture, where there is one, keeps edges sharp.
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0 && fileName.endsWith(QLatin1String(".png"))) {
        QString doubleSize = path;
        doubleSize.insert(doubleSize.size() - 4, QLatin1String("@2x"));
        QPixmap picture(doubleSize);
        if (!picture.isNull()) {
            picture.setDevicePixelRatio(2.0);
            return picture;
        }
    }
    return QPixmap(path);
}

const QPixmap& GaldraStyle::imageAt(int component, int row, int part) const
{
    if (component < 0 || component >= SkinCatalog::ComponentCount)
        return m_emptyPicture;
    const auto& table = m_images[size_t(component)];
    if (row < 0 || size_t(row) >= table.size() || part < 0 || size_t(part) >= table[size_t(row)].size())
        return m_emptyPicture;
    return table[size_t(row)][size_t(part)];
}

const QPixmap& GaldraStyle::getImageFor(int component, QStyle::State state, int part) const
{
    int row = 0;
    switch (component) {
    case Button:
    case ButtonSmall: {
        const bool down = state & (State_Sunken | State_On);
        if (state & State_Enabled)
            row = down ? SkinCatalog::EnabledPressed
                       : (state & State_MouseOver ? SkinCatalog::EnabledHover : SkinCatalog::Enabled);
        else
            row = down ? SkinCatalog::DisabledPressed : SkinCatalog::Disabled;
        break;
    }
    case TextField:
    case ScrollBar:
        row = 0;
        break;
    default:
        row = (state & State_Enabled) || state == State_None ? 0 : 1;
        break;
    }
    return imageAt(component, row, part);
}

int GaldraStyle::topHeight(int component) const
{
    return heightOf(imageAt(component, 0, SkinCatalog::TL));
}

int GaldraStyle::bottomHeight(int component) const
{
    return heightOf(imageAt(component, 0, SkinCatalog::BL));
}

int GaldraStyle::leftWidth(int component) const
{
    return widthOf(imageAt(component, 0, SkinCatalog::TL));
}

int GaldraStyle::rightWidth(int component) const
{
    return widthOf(imageAt(component, 0, SkinCatalog::TR));
}

void GaldraStyle::drawBorder(QPainter* painter, DrawnComponent component, const QStyleOption* option) const
{
    if (!painter || !option)
        return;
    const QRect rect = option->rect;
    const int W = rect.width();
    const int H = rect.height();
    if (W <= 0 || H <= 0)
        return;
    const int x = rect.left();
    const int y = rect.top();
    const int r = rect.right();
    const int b = rect.bottom();
    const int tH = topHeight(component);
    const int bH = bottomHeight(component);
    const int lW = leftWidth(component);
    const int rW = rightWidth(component);
    const int mW = W - lW - rW;
    const int mH = H - tH - bH;

    const auto image = [&](int part) -> const QPixmap& {
        return getImageFor(component, option->state, part);
    };
    // Smaller than its corners: every piece keeps to its share of the rectangle, split at the centre.
    const bool cut = mW < 0 || mH < 0;
    const int leftHalf = W / 2;
    const int topHalf = H / 2;
    const QRect upper(x, y, W, topHalf);
    const QRect lower(x, y + topHalf, W, H - topHalf);
    const QRect left(x, y, leftHalf, H);
    const QRect right(x + leftHalf, y, W - leftHalf, H);
    const auto piece = [&](const QRect& share, const auto& draw) {
        painter->save();
        if (cut)
            painter->setClipRect(share, Qt::IntersectClip);
        draw();
        painter->restore();
    };

    piece(upper & left, [&] { drawAt(painter, x, y, image(SkinCatalog::TL)); });
    piece(upper & right, [&] { drawAt(painter, r + 1 - rW, y, image(SkinCatalog::TR)); });
    piece(lower & left, [&] { drawAt(painter, x, b + 1 - bH, image(SkinCatalog::BL)); });
    piece(lower & right, [&] { drawAt(painter, r + 1 - rW, b + 1 - bH, image(SkinCatalog::BR)); });
    if (mW > 0) {
        piece(upper, [&] { drawStretched(painter, QRect(x + lW, y, mW, tH), image(SkinCatalog::T)); });
        piece(lower,
              [&] { drawStretched(painter, QRect(x + lW, b + 1 - bH, mW, bH), image(SkinCatalog::B)); });
    }
    if (mH > 0) {
        piece(left, [&] { drawStretched(painter, QRect(x, y + tH, lW, mH), image(SkinCatalog::L)); });
        piece(right,
              [&] { drawStretched(painter, QRect(r + 1 - rW, y + tH, rW, mH), image(SkinCatalog::R)); });
    }
    if (mW >= 1 && mH >= 1)
        drawStretched(painter, QRect(x + lW, y + tH, mW, mH), image(SkinCatalog::Fill));
}

void GaldraStyle::onGlowTimerUpdate()
{
    m_glowPhase += m_glowStep;
    if (m_glowPhase > GLOW_FULL_TURN)
        m_glowPhase -= GLOW_FULL_TURN;
    m_glowLevel = std::clamp(std::sin(m_glowPhase) * 0.5 + 0.5, 0.0, 1.0);
    for (QPushButton* button : std::as_const(m_pushButtons)) {
        if (button->isVisible() && button->isDefault())
            button->update();
    }
}

void GaldraStyle::onDefaultButtonDestroyed(QObject* object)
{
    m_pushButtons.removeIf([object](QPushButton* button) { return static_cast<QObject*>(button) == object; });
}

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

    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QFont buttonFont = button->font();
        buttonFont.setWeight(QFont::DemiBold);
        button->setFont(buttonFont);
        connect(button, &QObject::destroyed, this, &GaldraStyle::onDefaultButtonDestroyed);
        m_pushButtons.append(button);
    } else if (auto* comboBox = qobject_cast<QComboBox*>(widget)) {
        QFont comboFont = comboBox->font();
        comboFont.setWeight(QFont::DemiBold);
        comboBox->setFont(comboFont);
    } else if (auto* messageBox = qobject_cast<QMessageBox*>(widget)) {
        QPalette palette = messageBox->palette();
        palette.setColor(QPalette::All, QPalette::Window, palette.color(QPalette::AlternateBase));
        messageBox->setPalette(palette);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->frameShadow() == QFrame::Sunken) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::All, QPalette::WindowText, palette.color(QPalette::BrightText));
            label->setPalette(palette);
            QFont headingFont = label->font();
            headingFont.setWeight(QFont::DemiBold);
            if (hadPointSize)
                headingFont.setPointSizeF(HEADING_POINT_SIZE);
            label->setFont(headingFont);
        } else if (label->frameShadow() == QFrame::Raised && hadPointSize) {
            QFont smallFont = label->font();
            smallFont.setPointSizeF(SMALL_POINT_SIZE);
            label->setFont(smallFont);
        }
    } else if (auto* tabBar = qobject_cast<QTabBar*>(widget)) {
        QFont tabFont = tabBar->font();
        tabFont.setWeight(QFont::DemiBold);
        tabFont.setPointSize(16);
        tabBar->setFont(tabFont);
    }
}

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
    palette = m_config.globalPalette();
}

void GaldraStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                               bool enabled, const QString& text, QPalette::ColorRole textRole) const
{
    QStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
}

void GaldraStyle::drawItemTextShadow(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                                     bool enabled, const QString& text, QPalette::ColorRole textRole) const
{
    Q_UNUSED(textRole);
    QStyle::drawItemText(painter, rect.translated(3, 2), flags, palette, enabled, text, QPalette::Dark);
}

int GaldraStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const
{
    if (hint == SH_EtchDisabledText || hint == SH_DitherDisabledText)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void GaldraStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    if (!option || !painter) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect rect = option->rect;
    const bool enabled = option->state & State_Enabled;
    const bool down = option->state & (State_Sunken | State_On);

    switch (int(element)) {
    case PE_Frame: {
        const auto* groupBox = qobject_cast<const QGroupBox*>(widget);
        const bool large = qstyleoption_cast<const QStyleOptionFrame*>(option) && groupBox &&
                           (groupBox->alignment() & Qt::AlignRight);
        drawBorder(painter, large ? FrameLarge : FrameThin, option);
        return;
    }
    case PE_FrameDefaultButton:
        painter->save();
        painter->setOpacity(m_glowLevel);
        drawBorder(painter, ButtonGlow, option);
        painter->restore();
        return;
    case PE_FrameFocusRect:
        return;
    case PE_PanelButtonCommand: {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (!button || (button->features & QStyleOptionButton::Flat))
            return;
        const bool small = rect.width() < leftWidth(Button) + rightWidth(Button) ||
                           rect.height() < topHeight(Button) + bottomHeight(Button);
        drawBorder(painter, small ? ButtonSmall : Button, option);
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
        drawBorder(painter, TextField, option);
        return;
    }
    case PE_IndicatorArrowDown: {
        // Placed by the widget's own size, at the right end where the combo box keeps its arrow.
        const QRect area = widget ? QRect(0, 0, widget->width(), widget->height()) : rect;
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
        const QPixmap* picture = &m_checkbox;
        if (down)
            picture = &m_checkboxPressed;
        else if (enabled && (option->state & State_MouseOver))
            picture = &m_checkboxHover;
        drawAt(painter, rect.x(), rect.y(), *picture);
        return;
    }
    case PE_IndicatorRadioButton: {
        const QPixmap& picture =
            enabled ? (down ? m_radioOn : m_radioOff) : (down ? m_radioOnDisabled : m_radioOffDisabled);
        drawAt(painter, rect.x(), rect.y(), picture);
        return;
    }
    case PE_IndicatorProgressChunk: {
        if (qstyleoption_cast<const QStyleOptionProgressBar*>(option) &&
            !(option->state & State_Horizontal)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        drawStretched(painter,
                      QRect(widthOf(imageAt(FrameThin, 0, SkinCatalog::L)) + 1,
                            heightOf(imageAt(FrameThin, 0, SkinCatalog::T)) + 1, rect.right() - 1,
                            heightOf(m_progressIndicator)),
                      m_progressIndicator);
        return;
    }
    case PE_IndicatorToolBarSeparator: {
        painter->save();
        painter->setPen(option->palette.color(QPalette::Text));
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
        if (option->state & State_Selected)
            QProxyStyle::drawControl(element, option, painter, widget);
        else
            m_commonStyle->drawControl(element, option, painter, widget);
        return;
    case CE_ToolButtonLabel: {
        const auto* toolButton = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        if (!toolButton)
            return;
        const bool noArrow =
            !(toolButton->features & QStyleOptionToolButton::Arrow) || toolButton->arrowType == Qt::NoArrow;
        if ((noArrow && toolButton->icon.isNull() && !toolButton->text.isEmpty()) ||
            toolButton->toolButtonStyle == Qt::ToolButtonTextOnly) {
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

namespace {

struct TabPictures
{
    int component;
    int row;
    int leftPart;
    int rightPart;
};

TabPictures tabPicturesFor(const QStyleOptionTab& tab)
{
    TabPictures pictures;
    pictures.component = isRoundedShape(tab.shape) ? GaldraStyle::TabsSmall : GaldraStyle::TabsLarge;
    pictures.row = tab.state & QStyle::State_Selected ? 0 : 1;
    const bool rightToLeft = tab.direction == Qt::RightToLeft;
    const bool first = (tab.position == QStyleOptionTab::Beginning && !rightToLeft) ||
                       (tab.position == QStyleOptionTab::End && rightToLeft);
    const bool last = rightToLeft && isHorizontalShape(tab.shape) ? tab.position == QStyleOptionTab::Beginning
                                                                  : tab.position == QStyleOptionTab::End;
    pictures.leftPart =
        first || tab.position == QStyleOptionTab::OnlyOneTab ? SkinCatalog::IIL : SkinCatalog::IL;
    pictures.rightPart = last ? SkinCatalog::IIR : SkinCatalog::IR;
    return pictures;
}

} // namespace

void GaldraStyle::drawTabShape(const QStyleOption* option, QPainter* painter) const
{
    painter->save();
    if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
        const TabPictures pictures = tabPicturesFor(*tab);
        const QPixmap& leftEnd = imageAt(pictures.component, pictures.row, pictures.leftPart);
        const QPixmap& rightEnd = imageAt(pictures.component, pictures.row, pictures.rightPart);
        const QPixmap& middle = imageAt(pictures.component, pictures.row, SkinCatalog::IT);
        const QRect rect = tab->rect;
        painter->setClipping(false);
        drawAt(painter, rect.x(), rect.y(), leftEnd);
        drawAt(painter, rect.right() + 1 - widthOf(rightEnd), rect.y(), rightEnd);
        const int ends = widthOf(leftEnd) + widthOf(rightEnd);
        if (rect.width() > ends)
            drawStretched(painter,
                          QRect(rect.x() + widthOf(leftEnd), rect.y(), rect.width() - ends, heightOf(middle)),
                          middle);
    }
    painter->restore();
}

void GaldraStyle::drawTabLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (!tab)
        return;
    QRect textRect = tab->rect;
    const bool east = tab->shape == QTabBar::RoundedEast || tab->shape == QTabBar::TriangularEast;
    const bool west = tab->shape == QTabBar::RoundedWest || tab->shape == QTabBar::TriangularWest;
    painter->save();
    if (east || west) {
        if (east) {
            painter->translate(textRect.width(), textRect.y());
            painter->rotate(90);
        } else {
            painter->translate(0, textRect.bottom() + 1);
            painter->rotate(-90);
        }
        textRect = QRect(0, 0, tab->rect.height(), tab->rect.width());
    }

    const int flags = Qt::AlignCenter | mnemonicFlags(proxy(), option, widget);
    const bool enabled = tab->state & State_Enabled;
    if (!tab->icon.isNull()) {
        QSize iconSize = tab->iconSize;
        if (iconSize.width() < 0 || iconSize.height() < 0) {
            const int extent = proxy()->pixelMetric(PM_SmallIconSize, option, widget);
            iconSize = QSize(extent, extent);
        }
        const QPixmap icon = tab->icon.pixmap(iconSize, pixelRatioOf(painter),
                                              enabled ? QIcon::Normal : QIcon::Disabled, QIcon::Off);
        drawAt(painter, textRect.left() + 6, textRect.center().y() - heightOf(icon) / 2, icon);
        textRect.setLeft(textRect.left() + iconSize.width() + 4);
    }

    if (tab->state & State_Selected) {
        drawItemTextShadow(painter, textRect, flags, tab->palette, enabled, tab->text,
                           QPalette::HighlightedText);
        proxy()->drawItemText(painter, textRect, flags, tab->palette, enabled, tab->text,
                              QPalette::HighlightedText);
    } else {
        proxy()->drawItemText(painter, textRect, flags, tab->palette, enabled, tab->text,
                              QPalette::WindowText);
    }

    if (tab->state & State_HasFocus) {
        const int frame = proxy()->pixelMetric(PM_DefaultFrameWidth, option, widget);
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(*tab);
        focus.rect = tab->rect.adjusted(frame + 2, frame + 1, -(frame + 2), -(frame + 1));
        proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

void GaldraStyle::drawProgressBar(const QStyleOption* option, QPainter* painter) const
{
    painter->save();
    const int tT = heightOf(imageAt(FrameThin, 0, SkinCatalog::T));
    const int bT = heightOf(imageAt(FrameThin, 0, SkinCatalog::B));
    const int lW = widthOf(imageAt(FrameThin, 0, SkinCatalog::L));
    const int rW = widthOf(imageAt(FrameThin, 0, SkinCatalog::R));
    const int gH = heightOf(m_progressGroove);

    // The frame always shows its first row, and is no taller than the groove needs.
    QStyleOption frame(*option);
    frame.state &= State_Enabled;
    const QRect rect = option->rect;
    if (rect.height() > (tT + 1) + (bT + 1) + gH)
        frame.rect.setBottom(rect.y() + tT + bT + gH + 1);
    drawBorder(painter, FrameThin, &frame);

    const int x0 = rect.x() + lW + 1;
    const int y0 = rect.y() + tT + 1;
    const int grooveWidth = rect.right() - rW - x0;
    const int grooveHeight = frame.rect.bottom() - bT - y0;
    if (grooveWidth > 0 && grooveHeight > 0) {
        if (!m_progressGroove.isNull())
            painter->drawTiledPixmap(QRect(x0, y0, grooveWidth, grooveHeight), m_progressGroove);

        const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
        if (bar && !m_progressIndicator.isNull()) {
            if (bar->minimum == 0 && bar->maximum == 0) {
                // Busy: a block that moves on with each value; it never leaves the groove, whatever the
                // value.
                const int block = std::min(BUSY_BLOCK_WIDTH, grooveWidth);
                const qint64 travel = grooveWidth - block;
                const qint64 offset = travel > 0 ? ((qint64(bar->progress) % travel) + travel) % travel : 0;
                painter->drawTiledPixmap(QRect(x0 + int(offset), y0, block, grooveHeight),
                                         m_progressIndicator);
            } else if (bar->progress >= bar->minimum) {
                // A range of one value is complete once the bar has it; no division by an empty range.
                const double range = double(bar->maximum) - double(bar->minimum);
                const double fraction =
                    range > 0 ? float((double(bar->progress) - double(bar->minimum)) / range) : 1.0;
                const int filled =
                    std::clamp(int(grooveWidth * std::clamp(fraction, 0.0, 1.0)), 0, grooveWidth);
                if (filled > 0)
                    painter->drawTiledPixmap(QRect(x0, y0, filled, grooveHeight), m_progressIndicator);
            }
        }
    }
    painter->restore();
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

void GaldraStyle::drawScrollBarLine(ControlElement element, const QStyleOption* option,
                                    QPainter* painter) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!bar)
        return;
    const int row = bar->orientation == Qt::Horizontal ? 0 : 1;
    const bool horizontal = row == 0;
    const QRect rect = bar->rect;
    painter->save();
    if (element == CE_ScrollBarSubLine) {
        drawStretched(painter, rect, imageAt(ScrollBar, row, SkinCatalog::Button2));
        drawCentred(painter, rect, imageAt(ScrollBar, row, SkinCatalog::ButtonIcon1));
        const QPixmap& cap = imageAt(ScrollBar, row, SkinCatalog::TrackCap1);
        const QPixmap& end = imageAt(ScrollBar, row, SkinCatalog::TrackEnd1);
        if (horizontal) {
            drawStretched(painter, QRect(rect.right() + 1, rect.y(), widthOf(cap), rect.height()), cap);
            drawStretched(painter,
                          QRect(rect.right() + 1 + widthOf(cap), rect.y(), widthOf(end), rect.height()), end);
        } else {
            drawStretched(painter, QRect(rect.x(), rect.bottom() + 1, rect.width(), heightOf(cap)), cap);
            drawStretched(painter,
                          QRect(rect.x(), rect.bottom() + 1 + heightOf(cap), rect.width(), heightOf(end)),
                          end);
        }
    } else {
        drawStretched(painter, rect, imageAt(ScrollBar, row, SkinCatalog::Button1));
        drawCentred(painter, rect, imageAt(ScrollBar, row, SkinCatalog::ButtonIcon2));
        const QPixmap& cap = imageAt(ScrollBar, row, SkinCatalog::TrackCap2);
        const QPixmap& end = imageAt(ScrollBar, row, SkinCatalog::TrackEnd2);
        if (horizontal) {
            drawStretched(painter, QRect(rect.x() - widthOf(cap), rect.y(), widthOf(cap), rect.height()),
                          cap);
            drawStretched(
                painter, QRect(rect.x() - widthOf(cap) - widthOf(end), rect.y(), widthOf(end), rect.height()),
                end);
        } else {
            drawStretched(painter, QRect(rect.x(), rect.y() - heightOf(cap), rect.width(), heightOf(cap)),
                          cap);
            drawStretched(
                painter,
                QRect(rect.x(), rect.y() - heightOf(cap) - heightOf(end), rect.width(), heightOf(end)), end);
        }
    }
    painter->restore();
}

void GaldraStyle::drawScrollBarSlider(const QStyleOption* option, QPainter* painter) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!bar)
        return;
    const int row = bar->orientation == Qt::Horizontal ? 0 : 1;
    const QPixmap& cap1 = imageAt(ScrollBar, row, SkinCatalog::ThumbCap1);
    const QPixmap& thumb = imageAt(ScrollBar, row, SkinCatalog::Thumb);
    const QPixmap& cap2 = imageAt(ScrollBar, row, SkinCatalog::ThumbCap2);
    const QRect rect = bar->rect;
    const int x = rect.x();
    const int y = rect.y();
    const int r = rect.right();
    const int b = rect.bottom();
    painter->save();
    if (row == 0) {
        int top = y;
        int bottom = b;
        if (rect.height() > heightOf(thumb)) {
            const int off = (rect.height() - heightOf(thumb)) / 2;
            top = y + off + 1;
            bottom = y + off + heightOf(thumb);
        }
        drawAt(painter, x, top, cap1);
        drawAt(painter, r - 1 - widthOf(cap2), top, cap2);
        const int start = x + widthOf(cap1);
        drawStretched(painter, QRect(start, top, r + 1 - widthOf(cap2) - start, bottom - top + 1), thumb);
    } else {
        int left = x;
        int right = r;
        if (rect.width() > widthOf(thumb)) {
            const int off = (rect.width() - widthOf(thumb)) / 2;
            left = x + off + 1;
            right = x + off + widthOf(thumb);
        }
        drawAt(painter, left, y, cap1);
        drawAt(painter, left, b - 1 - heightOf(cap2), cap2);
        const int start = y + heightOf(cap1);
        drawStretched(painter, QRect(left, start, right - left + 1, b - heightOf(cap2) - start), thumb);
    }
    painter->restore();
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
            button.QStyleOption::operator=(*comboBox);
            button.state |= State_Small | State_Raised;
            proxy()->drawPrimitive(PE_PanelButtonCommand, &button, painter, widget);
            QStyleOptionComboBox arrow(*comboBox);
            arrow.state |= State_Enabled;
            proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void GaldraStyle::drawScrollBar(const QStyleOptionComplex* option, QPainter* painter,
                                const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    const int row = bar->orientation == Qt::Horizontal ? 0 : 1;
    painter->save();
    drawStretched(painter, bar->rect, imageAt(ScrollBar, row, SkinCatalog::Track));
    // Fusion paints its scroll bars in one piece; the skin is drawn element by element, the way Qt's
    // common style composes a scroll bar.
    const std::pair<SubControl, ControlElement> pieces[] = {
        {SC_ScrollBarSubLine, CE_ScrollBarSubLine}, {SC_ScrollBarAddLine, CE_ScrollBarAddLine},
        {SC_ScrollBarSubPage, CE_ScrollBarSubPage}, {SC_ScrollBarAddPage, CE_ScrollBarAddPage},
        {SC_ScrollBarFirst, CE_ScrollBarFirst},     {SC_ScrollBarLast, CE_ScrollBarLast},
        {SC_ScrollBarSlider, CE_ScrollBarSlider}};
    for (const auto& [subControl, element] : pieces) {
        if (!(bar->subControls & subControl))
            continue;
        QStyleOptionSlider piece(*bar);
        piece.rect = proxy()->subControlRect(CC_ScrollBar, bar, subControl, widget);
        if (!piece.rect.isValid())
            continue;
        if (!(bar->activeSubControls & subControl))
            piece.state &= ~(State_Sunken | State_MouseOver);
        proxy()->drawControl(element, &piece, painter, widget);
    }
    painter->restore();
}

QRect GaldraStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl subControl, const QWidget* widget) const
{
    const QRect base = QProxyStyle::subControlRect(control, option, subControl, widget);
    if (!option)
        return base;
    if (control == CC_ComboBox && subControl == SC_ComboBoxEditField) {
        const QRect rect = option->rect;
        return QRect(QPoint(rect.left() + leftWidth(Button), rect.top() + topHeight(Button)),
                     QPoint(rect.right() - rightWidth(Button) - 16, rect.bottom() - bottomHeight(Button)));
    }
    if (control == CC_ComboBox && subControl == SC_ComboBoxListBoxPopup) {
        const auto* comboBox = qobject_cast<const QComboBox*>(widget);
        if (!comboBox)
            return base;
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

QRect GaldraStyle::scrollBarRect(const QStyleOptionComplex* option, SubControl subControl,
                                 const QRect& base) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int row = horizontal ? 0 : 1;
    const QRect rect = bar->rect;
    const int x = rect.left();
    const int y = rect.top();
    const int r = rect.right();
    const int b = rect.bottom();
    const int length = horizontal ? rect.width() : rect.height();
    const QPixmap& cap1 = imageAt(ScrollBar, row, SkinCatalog::TrackCap1);
    const QPixmap& cap2 = imageAt(ScrollBar, row, SkinCatalog::TrackCap2);
    const int c1 = horizontal ? widthOf(cap1) : heightOf(cap1);
    const int c2 = horizontal ? widthOf(cap2) : heightOf(cap2);
    const int e = baseStyle()->pixelMetric(PM_ScrollBarExtent, bar, nullptr);
    const int sliderMin = baseStyle()->pixelMetric(PM_ScrollBarSliderMin, bar, nullptr);
    const int avail = length - c1 - c2 - SCROLL_BAR_BUTTONS;

    // In 64 bits: the range of a full int scroll bar does not fit in an int.
    const qint64 range = qint64(bar->maximum) - qint64(bar->minimum);
    int sliderLength = avail;
    if (range != 0) {
        const qint64 denominator = range + bar->pageStep;
        qint64 computed = denominator > 0 ? qint64(bar->pageStep) * avail / denominator : avail;
        if (computed < sliderMin || range > 1073741823)
            computed = sliderMin;
        sliderLength = int(std::min<qint64>(computed, avail));
    }
    const int position = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                 avail - sliderLength, bar->upsideDown);
    const int start = c1 + position + 17;

    const auto span = [](int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); };
    switch (subControl) {
    case SC_ScrollBarSubLine:
        return horizontal ? span(x, y, x + e - 1, b) : span(x, y, r, y + e - 1);
    case SC_ScrollBarAddLine:
        return horizontal ? span(r - 15, y, r - 16 + e, b) : span(x, b - 15, r, b - 16 + e);
    case SC_ScrollBarSubPage:
        return horizontal ? span(x + e, y, start - 1, b) : span(x, y + e, r, start - 1);
    case SC_ScrollBarAddPage:
        return horizontal ? span(start + sliderLength, 0, e + avail - 1, b - y)
                          : span(0, start + sliderLength, r - x, e + avail - 1);
    case SC_ScrollBarSlider:
        return horizontal ? span(start, 0, start + sliderLength - 1, b - y)
                          : span(0, start, r - x, start + sliderLength - 1);
    case SC_ScrollBarGroove:
        return horizontal ? span(x + e, y, r + e, b) : span(x, y + e, r, b + e);
    default:
        return base;
    }
}

QRect GaldraStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    QRect rect = QProxyStyle::subElementRect(element, option, widget);
    switch (element) {
    case SE_TabWidgetTabPane:
        return QRect(
            QPoint(rect.left(), rect.top() + proxy()->pixelMetric(PM_TabBarTabVSpace, option, widget)),
            rect.bottomRight());
    case SE_TabWidgetTabContents:
        return QRect(QPoint(rect.left() + 1,
                            rect.top() + proxy()->pixelMetric(PM_TabBarTabVSpace, option, widget) + 1),
                     rect.bottomRight());
    case SE_FrameContents:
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
        return QSize(std::max(w + sides + margin, sides), std::max(h + margin, ends));
    }
    case CT_ComboBox:
        if (!qstyleoption_cast<const QStyleOptionComboBox*>(option))
            return contentsSize;
        return QSize(w + leftWidth(Button) + rightWidth(Button) + 23,
                     h + topHeight(Button) + bottomHeight(Button));
    case CT_TabBarTab: {
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
        if (!tab)
            return contentsSize;
        const TabPictures pictures = tabPicturesFor(*tab);
        const QPixmap& leftEnd = imageAt(pictures.component, pictures.row, pictures.leftPart);
        const QPixmap& rightEnd = imageAt(pictures.component, pictures.row, pictures.rightPart);
        return QSize(w + widthOf(leftEnd) + widthOf(rightEnd) +
                         proxy()->pixelMetric(PM_TabBarTabHSpace, option, widget),
                     heightOf(leftEnd));
    }
    case CT_TabWidget: {
        const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option);
        if (!frame)
            return contentsSize;
        const int component = isRoundedShape(frame->shape) ? TabsSmall : TabsLarge;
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
    const int tabs = tab && isRoundedShape(tab->shape) ? TabsSmall : TabsLarge;
    switch (static_cast<std::underlying_type_t<PixelMetric>>(metric)) {
    case PM_ButtonMargin:
        return heightOf(imageAt(Button, 0, SkinCatalog::T)) +
               heightOf(imageAt(Button, 0, SkinCatalog::L)) / 2;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_TabBarTabShiftHorizontal:
    case PM_TabBarTabShiftVertical:
    case PM_TabBarBaseHeight:
        return 0;
    case PM_DefaultFrameWidth:
        return qobject_cast<const QComboBox*>(widget) ? 10 : 1;
    case PM_ComboBoxFrameWidth:
        return 3;
    case PM_TabBarTabHSpace:
        return widthOf(imageAt(tabs, 0, SkinCatalog::IR)) + widthOf(imageAt(tabs, 0, SkinCatalog::IL));
    case PM_TabBarTabVSpace:
        return heightOf(imageAt(tabs, 0, SkinCatalog::IT)) - 2 - encroachment(tabs);
    case PM_TabBarBaseOverlap:
        return encroachment(tabs);
    case PM_ProgressBarChunkWidth:
        return 1;
    case PM_IndicatorWidth:
        return widthOf(m_checkboxPressed);
    case PM_IndicatorHeight:
        return heightOf(m_checkboxPressed);
    case PM_ExclusiveIndicatorWidth:
        return widthOf(m_radioOn);
    case PM_ExclusiveIndicatorHeight:
        return heightOf(m_radioOn);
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
