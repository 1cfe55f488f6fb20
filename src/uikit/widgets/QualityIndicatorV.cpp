/*
 * A single-value meter: one vertical gauge flanked by two end pictures and three marks.
 * setQualityLevel moves the gauge and emits the mark signals, which the constructor wires to the
 * marks' setVisible. setIndicatorImages fills the end pictures the same way, through signals, and
 * hide clears the gauge's thumb before hiding.
 */
#include "QualityIndicatorV.h"

#include "PathHandler.h"
#include "QualityIndicator_IndicatorV.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace {

// The band around the target in which the value counts as reached.
constexpr double kOkBand = 0.1;

// Marks start hidden; the first setQualityLevel shows one of them.
QLabel* markLabel(const QString& objectName, const QString& picture, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setPixmap(QPixmap(PathHandler::getFile("IMAGES", picture)));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setVisible(false);
    return label;
}

} // namespace

QualityIndicatorV::QualityIndicatorV(QWidget* parent)
    : QWidget(parent), gauge(new QualityIndicator_IndicatorV(this))
{
    auto* title = new QLabel(tr("Quality Indicator"), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(160, 164, 172));
    title->setPalette(titlePalette);

    // The end pictures stay empty until setIndicatorImages gives them pixmaps.
    auto* upperPicture = new QLabel(this);
    upperPicture->setObjectName(QStringLiteral("upperPicture"));
    auto* lowerPicture = new QLabel(this);
    lowerPicture->setObjectName(QStringLiteral("lowerPicture"));

    QLabel* upMark = markLabel(QStringLiteral("upMark"), QStringLiteral("Arrow1_UP.png"), this);
    QLabel* downMark = markLabel(QStringLiteral("downMark"), QStringLiteral("Arrow1_Down.png"), this);
    QLabel* okMark = markLabel(QStringLiteral("okMark"), QStringLiteral("OK2.png"), this);
    okMark->setMargin(3);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);

    // The gauge has a fixed size, so this keeps the meter at least as tall as the gauge's
    // background. The width is pinned at 280.
    setMinimumHeight(gauge->minimumHeight());
    setMinimumWidth(280);
    setMaximumWidth(280);

    // Column 0 holds the end pictures and column 1 the marks (down at the top, OK over the middle
    // line, up at the bottom). Column 2 holds the gauge across rows 1 to 3.
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->addWidget(title, 0, 1, 1, 3, Qt::AlignHCenter);
    grid->addWidget(upperPicture, 1, 0);
    grid->addWidget(downMark, 1, 1);
    grid->addWidget(line, 2, 0, 1, 2);
    grid->addWidget(okMark, 2, 1);
    grid->addWidget(lowerPicture, 3, 0);
    grid->addWidget(upMark, 3, 1);
    grid->addWidget(gauge, 1, 2, 3, 1);

    connect(this, &QualityIndicatorV::upVisible, upMark, &QLabel::setVisible);
    connect(this, &QualityIndicatorV::downVisible, downMark, &QLabel::setVisible);
    connect(this, &QualityIndicatorV::okVisible, okMark, &QLabel::setVisible);
    connect(this, &QualityIndicatorV::setUpperPixmap, upperPicture, &QLabel::setPixmap);
    connect(this, &QualityIndicatorV::setLowerPixmap, lowerPicture, &QLabel::setPixmap);
    connect(this, &QualityIndicatorV::clearIndicator, gauge, &QualityIndicator_IndicatorV::clearIndicator);
}

double QualityIndicatorV::qualityLevel() const
{
    return gauge->qualityLevel();
}

void QualityIndicatorV::setQualityLevel(double value)
{
    gauge->setQualityLevel(value);
    // Below -0.1 only the up mark shows, above 0.1 only the down mark, and from -0.1 to 0.1
    // inclusive only OK. For example, 0.25 shows down and -0.1 shows OK. Every branch emits all
    // three signals, so the previous mark is hidden.
    if (value < -kOkBand) {
        emit upVisible(true);
        emit downVisible(false);
        emit okVisible(false);
        return;
    }
    emit upVisible(false);
    if (value > kOkBand) {
        emit downVisible(true);
        emit okVisible(false);
    } else {
        emit downVisible(false);
        emit okVisible(true);
    }
}

void QualityIndicatorV::setIndicatorImages(const QString& upper, const QString& lower)
{
    // Both names are looked up in the IMAGES folder; a file that fails to load gives a null
    // pixmap, which clears that picture.
    emit setUpperPixmap(QPixmap(PathHandler::getFile("IMAGES", upper)));
    emit setLowerPixmap(QPixmap(PathHandler::getFile("IMAGES", lower)));
}

void QualityIndicatorV::hide()
{
    emit clearIndicator();
    QWidget::hide();
}
