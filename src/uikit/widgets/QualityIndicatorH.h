#pragma once

#include <QWidget>

class QLabel;
class QualityIndicator_IndicatorH;

// A horizontal quality meter with a caption above its framed gauge.
class QualityIndicatorH : public QWidget
{
    Q_OBJECT

public:
    explicit QualityIndicatorH(const QString& caption, QWidget* parent = nullptr);

    double qualityLevel() const;
    void setText(const QString& text);
    void setFont(const QFont& font);

public slots:
    void setQualityLevel(double value);
    // Clears the gauge's thumb and hides the meter.
    virtual void hide();

signals:
    void clearIndicator();

private:
    QLabel* captionLabel = nullptr;
    QualityIndicator_IndicatorH* gauge = nullptr;
};
