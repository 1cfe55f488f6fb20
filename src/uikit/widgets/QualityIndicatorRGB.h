#pragma once

#include <QWidget>

class QualityIndicator_IndicatorV;

// A quality meter of three values, red, green and blue, each on its own vertical gauge with its own
// up, down and OK marks.
class QualityIndicatorRGB : public QWidget
{
    Q_OBJECT

public:
    explicit QualityIndicatorRGB(QWidget* parent = nullptr);

    void setQualityLevelR(double value);
    void setQualityLevelG(double value);
    void setQualityLevelB(double value);
    double qualityLevelR() const;
    double qualityLevelG() const;
    double qualityLevelB() const;

public slots:
    // Clears the gauges' thumbs and hides the meter.
    virtual void hide();

signals:
    void rUpVisible(bool visible);
    void rDownVisible(bool visible);
    void gUpVisible(bool visible);
    void gDownVisible(bool visible);
    void bUpVisible(bool visible);
    void bDownVisible(bool visible);
    void rOkVisible(bool visible);
    void gOkVisible(bool visible);
    void bOkVisible(bool visible);
    void clearIndicator();

private:
    using MarkSignal = void (QualityIndicatorRGB::*)(bool);
    void setChannelLevel(QualityIndicator_IndicatorV* gauge, double value, MarkSignal up, MarkSignal down,
                         MarkSignal ok);

    QualityIndicator_IndicatorV* gaugeR = nullptr;
    QualityIndicator_IndicatorV* gaugeG = nullptr;
    QualityIndicator_IndicatorV* gaugeB = nullptr;
};
