#pragma once

#include <QPixmap>
#include <QWidget>

// The horizontal gauge of a quality meter: -1 at the left, 0 in the middle, +1 at the right.
class QualityIndicator_IndicatorH : public QWidget
{
    Q_OBJECT

public:
    explicit QualityIndicator_IndicatorH(QWidget* parent = nullptr);

    double qualityLevel() const { return level; }
    bool isLevelSet() const { return levelSet; }

    // Left edge of the thumb for a background and thumb width and a value already clamped to [-1, 1].
    static int thumbLeft(int backgroundWidth, int thumbWidth, double level);

public slots:
    void setQualityLevel(double value);
    void clearIndicator();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap background;
    QPixmap thumb;
    bool levelSet = false;
    double level = 0.0;
};
