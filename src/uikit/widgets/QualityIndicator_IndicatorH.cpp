/*
 * Paints a horizontal gauge: a background picture with a thumb placed from a level in [-1, 1]. The
 * thumb shows only after a level is set. clearIndicator hides it again but keeps the value.
 */
#include "QualityIndicator_IndicatorH.h"

#include "PathHandler.h"

#include <QPainter>

#include <algorithm>

QualityIndicator_IndicatorH::QualityIndicator_IndicatorH(QWidget* parent)
    : QWidget(parent),
      background(PathHandler::getFile("IMAGES", QStringLiteral("QualityIndicatorBckgrndH.png"))),
      thumb(PathHandler::getFile("IMAGES", QStringLiteral("QualityIndicatorThumbH.png")))
{
    setFixedSize(background.size());
}

int QualityIndicator_IndicatorH::thumbLeft(int backgroundWidth, int thumbWidth, double level)
{
    // The left edge is half the free travel times (level + 1). A background of 200 and a thumb of
    // 20 give 90, so -1, 0 and 1 put the edge at 0, 90 and 180; fractions truncate toward zero.
    const int halfTravel = (backgroundWidth - thumbWidth) / 2;
    return int(halfTravel * (level + 1.0));
}

void QualityIndicator_IndicatorH::setQualityLevel(double value)
{
    level = value;
    levelSet = true;
    update();
}

void QualityIndicator_IndicatorH::clearIndicator()
{
    levelSet = false;
    update();
}

void QualityIndicator_IndicatorH::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), background);
    // The clamp writes back to the stored level, so qualityLevel returns the clamped value after a
    // paint.
    level = std::clamp(level, -1.0, 1.0);
    if (levelSet)
        painter.drawPixmap(thumbLeft(background.width(), thumb.width(), level),
                           (background.height() - thumb.height()) / 2, thumb);
}
