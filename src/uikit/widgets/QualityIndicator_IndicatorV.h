#pragma once

#include <QPixmap>
#include <QWidget>

// The vertical gauge of a quality meter: a background picture and a thumb that slides from the bottom
// (-1) through the middle (0) to the top (+1). The thumb is drawn only once a value has been given.
class QualityIndicator_IndicatorV : public QWidget
{
    Q_OBJECT

public:
    explicit QualityIndicator_IndicatorV(QWidget* parent = nullptr);

    double qualityLevel() const { return level; }
    bool isLevelSet() const { return levelSet; }

    // Top of the thumb for a background and thumb height and a value already clamped to [-1, 1].
    static int thumbTop(int backgroundHeight, int thumbHeight, double level);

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
