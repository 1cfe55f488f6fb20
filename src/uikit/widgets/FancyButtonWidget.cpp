#include "FancyButtonWidget.h"

#include "Utilities.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QTextLayout>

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

QString FancyButtonWidget::fittedDescription(const QFont& font) const
{
    const QFontMetrics metrics(font);
    if (description.isEmpty() || !descriptionRect.isValid())
        return description;
    if (metrics.boundingRect(descriptionRect, Qt::TextWordWrap, description).height() <=
        descriptionRect.height())
        return description;
    // Keep the lines that fit and end the last of them with an ellipsis.
    const int lines = qMax(1, descriptionRect.height() / qMax(1, metrics.lineSpacing()));
    QTextLayout layout(description);
    layout.setFont(font);
    layout.beginLayout();
    QString shown;
    for (int line = 0; line < lines; ++line) {
        QTextLine textLine = layout.createLine();
        if (!textLine.isValid())
            break;
        textLine.setLineWidth(descriptionRect.width());
        const QString part = description.mid(textLine.textStart(), textLine.textLength());
        if (line == lines - 1)
            shown += metrics.elidedText(description.mid(textLine.textStart()).simplified(), Qt::ElideRight,
                                        descriptionRect.width());
        else
            shown += part;
    }
    layout.endLayout();
    return shown;
}

void FancyButtonWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    const PictureState state = currentState();
    const QPoint offset = currentOffset();

    painter.drawPixmap(0, 0, backgroundPixmaps[state]);

    // The style gives push buttons a demi-bold font; the description is body text, at the body size.
    QFont descriptionFont = painter.font();
    descriptionFont.setWeight(QFont::Normal);
    descriptionFont.setPointSizeF(40.0 / 3.0);
    painter.setFont(descriptionFont);
    const QString shownDescription = fittedDescription(descriptionFont);
    painter.drawText(descriptionRect.translated(offset), Qt::TextWordWrap, shownDescription);

    if (option.state & QStyle::State_MouseOver)
        painter.setPen(palette().color(QPalette::BrightText));

    QFont font = painter.font();
    font.setWeight(QFont::DemiBold);
    font.setPointSizeF(onScreenPointSize(titlePointSize(Utilities::getInstance()->getLocale())));
    painter.setFont(font);
    const QString shownTitle =
        titleRect.isValid() ? QFontMetrics(font).elidedText(title, Qt::ElideRight, titleRect.width()) : title;
    painter.drawText(titleRect.translated(offset), titleCentred ? int(Qt::AlignCenter) : 0, shownTitle);

    // Whatever had to be shortened stays readable in the tooltip.
    const bool shortened = shownTitle != title || shownDescription != description;
    if (shortened && toolTip().isEmpty())
        setToolTip(description.isEmpty() ? title : title + QLatin1Char('\n') + description);

    const QPixmap& icon = iconPixmaps[state];
    if (!icon.isNull())
        painter.drawPixmap(iconTopLeft(iconCentre, icon.size()) + offset, icon);
}
