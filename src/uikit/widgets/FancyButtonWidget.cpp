#include "FancyButtonWidget.h"

#include "Utilities.h"

#include <QPainter>
#include <QStyleOptionButton>

FancyButtonWidget::FancyButtonWidget(QWidget* parent) : QPushButton(parent) {}

FancyButtonWidget::~FancyButtonWidget() = default;

FancyButtonWidget::PictureState FancyButtonWidget::currentState() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    if (!isEnabled())
        return StateDisabled;
    if (option.state & QStyle::State_Sunken)
        return StatePressed;
    if (option.state & QStyle::State_MouseOver)
        return StateHover;
    return StateNormal;
}

QPoint FancyButtonWidget::currentOffset() const
{
    return currentState() == StatePressed ? pressedOffset : QPoint(0, 0);
}

QPoint FancyButtonWidget::iconTopLeft(const QPoint& centre, const QSize& pictureSize)
{
    // Half of the size less one, rounded half away from zero, as the artwork was laid out.
    return QPoint(centre.x() - qRound((pictureSize.width() - 1) / 2.0),
                  centre.y() - qRound((pictureSize.height() - 1) / 2.0));
}

qreal FancyButtonWidget::titlePointSize(const QString& locale)
{
    return locale == QLatin1String("ja_JP") ? 1248.0 / 72.0 : 16.0;
}

qreal FancyButtonWidget::onScreenPointSize(qreal designPoints) const
{
    // The text places were laid out for 72 dpi, where a point is a pixel; keep the texts that size
    // in pixels so that they fit their places at any screen resolution.
    const int dpi = logicalDpiY();
    return dpi > 0 ? designPoints * 72.0 / dpi : designPoints;
}

void FancyButtonWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    const PictureState state = currentState();
    const QPoint offset = currentOffset();

    painter.drawPixmap(0, 0, backgroundPixmaps[state]);

    QFont font = painter.font();
    font.setPointSizeF(onScreenPointSize(40.0 / 3.0));
    painter.setFont(font);
    painter.drawText(descriptionRect.translated(offset), Qt::TextWordWrap, description);

    if (option.state & QStyle::State_MouseOver)
        painter.setPen(palette().color(QPalette::BrightText));

    font.setPointSizeF(onScreenPointSize(titlePointSize(Utilities::getInstance()->getLocale())));
    painter.setFont(font);
    painter.drawText(titleRect.translated(offset), titleCentred ? int(Qt::AlignCenter) : 0, title);

    const QPixmap& icon = iconPixmaps[state];
    if (!icon.isNull())
        painter.drawPixmap(iconTopLeft(iconCentre, icon.size()) + offset, icon);
}
