/*
 * Wraps a horizontal gauge in a framed picture with a grey caption centred above it. The level,
 * text and font setters pass through to the gauge or the caption. Hiding first clears the gauge,
 * so its thumb stays away until a new level arrives.
 */
#include "QualityIndicatorH.h"

#include "PathHandler.h"
#include "QualityIndicator_IndicatorH.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QualityIndicatorH::QualityIndicatorH(const QString& caption, QWidget* parent) : QWidget(parent)
{
    captionLabel = new QLabel(caption, this);
    QPalette captionPalette = captionLabel->palette();
    captionPalette.setColor(QPalette::WindowText, QColor(160, 164, 172));
    captionLabel->setPalette(captionPalette);

    const QPixmap framePicture(PathHandler::getFile("IMAGES", QStringLiteral("QualityIndicatorFrameH.png")));
    auto* frame = new QLabel(this);
    frame->setPixmap(framePicture);
    // The frame label keeps the picture's size, and the meter is held to that width below, so the
    // layout cannot stretch the frame.
    frame->setFixedSize(framePicture.size());

    // The gauge is the frame's child and is centred on it by the frame's own layout.
    gauge = new QualityIndicator_IndicatorH(frame);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(gauge, 0, Qt::AlignCenter);

    auto* captionRow = new QHBoxLayout;
    captionRow->setContentsMargins(0, 0, 0, 0);
    captionRow->addStretch();
    captionRow->addWidget(captionLabel);
    captionRow->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(captionRow);
    column->addWidget(frame);
    setMaximumWidth(framePicture.width());

    connect(this, &QualityIndicatorH::clearIndicator, gauge, &QualityIndicator_IndicatorH::clearIndicator);
}

double QualityIndicatorH::qualityLevel() const
{
    return gauge ? gauge->qualityLevel() : 0.0;
}

void QualityIndicatorH::setText(const QString& text)
{
    captionLabel->setText(text);
}

void QualityIndicatorH::setFont(const QFont& font)
{
    QWidget::setFont(font);
    // The caption gets the font directly as well as through the widget.
    captionLabel->setFont(font);
}

void QualityIndicatorH::setQualityLevel(double value)
{
    gauge->setQualityLevel(value);
}

void QualityIndicatorH::hide()
{
    // Emitted before hiding so the gauge drops its thumb; the thumb comes back only on the next
    // setQualityLevel.
    emit clearIndicator();
    QWidget::hide();
}
