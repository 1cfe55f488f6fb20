#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;
class QualityIndicator_IndicatorV;

// A one-value quality meter: a vertical gauge, two pictures that name what the ends mean, and marks
// telling the user which way to turn the control (up, down) or that the value is close enough (OK).
class QualityIndicatorV : public QWidget
{
    Q_OBJECT

public:
    explicit QualityIndicatorV(QWidget* parent = nullptr);

    double qualityLevel() const;

public slots:
    void setQualityLevel(double value);
    void setIndicatorImages(const QString& upper, const QString& lower);
    // Clears the gauge's thumb and hides the meter.
    virtual void hide();

signals:
    void clearIndicator();
    void upVisible(bool visible);
    void downVisible(bool visible);
    void okVisible(bool visible);
    void setUpperPixmap(const QPixmap& pixmap);
    void setLowerPixmap(const QPixmap& pixmap);

private:
    QualityIndicator_IndicatorV* gauge = nullptr;
};
