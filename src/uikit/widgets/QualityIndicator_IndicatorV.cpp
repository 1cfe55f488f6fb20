/*
 * Paints the vertical gauge's background and, once a level is set, its thumb at the top computed
 * by thumbTop. clearIndicator hides the thumb but keeps the level.
 */
#include "QualityIndicator_IndicatorV.h"

#include "PathHandler.h"

#include <QPainter>

#include <algorithm>

QualityIndicator_IndicatorV::QualityIndicator_IndicatorV(QWidget* parent)
    : QWidget(parent),
      background(PathHandler::getFile("IMAGES", QStringLiteral("QualityIndicatorBckgrndV.png"))),
      thumb(PathHandler::getFile("IMAGES", QStringLiteral("QualityIndicatorThumbV.png")))
{
    setFixedSize(background.size());
}

int QualityIndicator_IndicatorV::thumbTop(int backgroundHeight, int thumbHeight, double level)
{
    const int halfTravel = (backgroundHeight - thumbHeight) / 2;
    // The top is half the free travel times (1 - level). A background of 120 and a thumb of 10
    // give 55, so 1, 0 and -1 give 0, 55 and 110, and 0.5 gives 27 after truncation.
    return int(halfTravel * (1.0 - level));
}

void QualityIndicator_IndicatorV::setQualityLevel(double value)
{
    level = value;
    levelSet = true;
    update();
}

void QualityIndicator_IndicatorV::clearIndicator()
{
    levelSet = false;
    update();
}

void QualityIndicator_IndicatorV::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), background);
    // The clamp writes back, so qualityLevel reports the clamped value after a paint.
    level = std::clamp(level, -1.0, 1.0);
    if (levelSet)
        painter.drawPixmap(0, thumbTop(background.height(), thumb.height(), level), thumb);
}
