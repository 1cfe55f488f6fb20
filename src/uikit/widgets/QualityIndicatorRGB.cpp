/*
 * Lays out three vertical gauges for red, green and blue on one grid, each with down, OK and up
 * marks beside it and a coloured letter under it. Three setters share one routine, which updates a
 * gauge and then emits the channel's three mark signals. The constructor connects those signals to
 * the marks' setVisible. Hiding clears every gauge's thumb through clearIndicator.
 */
#include "QualityIndicatorRGB.h"

#include "PathHandler.h"
#include "QualityIndicator_IndicatorV.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace {

// The colour channels must match more closely than the single value of the one-value meter.
constexpr double kOkBand = 0.02;

// A mark starts hidden and appears only when its channel's signal shows it. Its object name is the
// channel letter plus the mark kind, such as rOkMark.
QLabel* markLabel(const QString& objectName, const QString& picture, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setPixmap(QPixmap(PathHandler::getFile("IMAGES", picture)));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setVisible(false);
    return label;
}

QLabel* colouredLabel(const QString& text, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}

} // namespace

QualityIndicatorRGB::QualityIndicatorRGB(QWidget* parent)
    : QWidget(parent), gaugeR(new QualityIndicator_IndicatorV(this)),
      gaugeG(new QualityIndicator_IndicatorV(this)), gaugeB(new QualityIndicator_IndicatorV(this))
{
    QLabel* title = colouredLabel(tr("Quality Indicator"), QColor(160, 164, 172), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(PathHandler::getFile("IMAGES", QStringLiteral("RGB.png"))));

    // Row 0 holds the title, rows 1 to 3 the gauges with their marks (down at the top, OK in the
    // middle over the line, up at the bottom) and row 5 the letters. Column 0 holds the picture,
    // and each channel then takes a mark column and a gauge column.
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->addWidget(title, 0, 2, 1, 5);
    grid->addWidget(picture, 1, 0);
    grid->addWidget(separator(this), 2, 0, 1, 2);
    grid->addWidget(separator(this), 2, 3);
    grid->addWidget(separator(this), 2, 5);

    // Holds everything that differs between channels, so one loop builds all three.
    struct Channel
    {
        QChar letter;
        QString text;
        QColor colour;
        QualityIndicator_IndicatorV* gauge;
        MarkSignal up;
        MarkSignal down;
        MarkSignal ok;
    };
    const Channel channels[] = {
        {QLatin1Char('r'), tr("R"), QColor(255, 77, 77), gaugeR, &QualityIndicatorRGB::rUpVisible,
         &QualityIndicatorRGB::rDownVisible, &QualityIndicatorRGB::rOkVisible},
        {QLatin1Char('g'), tr("G"), QColor(63, 209, 107), gaugeG, &QualityIndicatorRGB::gUpVisible,
         &QualityIndicatorRGB::gDownVisible, &QualityIndicatorRGB::gOkVisible},
        {QLatin1Char('b'), tr("B"), QColor(77, 141, 255), gaugeB, &QualityIndicatorRGB::bUpVisible,
         &QualityIndicatorRGB::bDownVisible, &QualityIndicatorRGB::bOkVisible},
    };

    // Gauges go in columns 2, 4 and 6 with their marks in 1, 3 and 5. The row-2 separators span
    // columns 0 to 1, 3 and 5, under the OK marks.
    int gaugeColumn = 2;
    for (const Channel& channel : channels) {
        const QString prefix = QString(channel.letter);
        QLabel* down =
            markLabel(prefix + QStringLiteral("DownMark"), QStringLiteral("Arrow1_Down.png"), this);
        QLabel* ok = markLabel(prefix + QStringLiteral("OkMark"), QStringLiteral("OK2.png"), this);
        ok->setMargin(3);
        QLabel* up = markLabel(prefix + QStringLiteral("UpMark"), QStringLiteral("Arrow1_UP.png"), this);

        grid->addWidget(channel.gauge, 1, gaugeColumn, 3, 1);
        grid->addWidget(down, 1, gaugeColumn - 1);
        grid->addWidget(ok, 2, gaugeColumn - 1);
        // The OK mark shares its cell with a separator and is raised so the line does not cover
        // it.
        ok->raise();
        grid->addWidget(up, 3, gaugeColumn - 1);
        grid->addWidget(colouredLabel(channel.text, channel.colour, this), 5, gaugeColumn, Qt::AlignHCenter);

        connect(this, channel.up, up, &QLabel::setVisible);
        connect(this, channel.down, down, &QLabel::setVisible);
        connect(this, channel.ok, ok, &QLabel::setVisible);
        connect(this, &QualityIndicatorRGB::clearIndicator, channel.gauge,
                &QualityIndicator_IndicatorV::clearIndicator);
        gaugeColumn += 2;
    }
}

void QualityIndicatorRGB::setChannelLevel(QualityIndicator_IndicatorV* gauge, double value, MarkSignal up,
                                          MarkSignal down, MarkSignal ok)
{
    // The gauge clamps its stored value in place when it paints. A value outside [-1, 1] can
    // therefore differ from what the gauge holds and is set again. An unchanged value skips the
    // repaint.
    if (value != gauge->qualityLevel()) {
        gauge->setQualityLevel(value);
        update();
    }
    // The three conditions do not overlap. Below -0.02 the up mark shows, above 0.02 the down
    // mark, and from -0.02 to 0.02 inclusive the OK mark. For example, -0.05 shows up and 0.01
    // shows OK. The marks follow every call, even when the level is unchanged.
    emit(this->*up)(value < -kOkBand);
    emit(this->*down)(value > kOkBand);
    emit(this->*ok)(value >= -kOkBand && value <= kOkBand);
}

void QualityIndicatorRGB::setQualityLevelR(double value)
{
    setChannelLevel(gaugeR, value, &QualityIndicatorRGB::rUpVisible, &QualityIndicatorRGB::rDownVisible,
                    &QualityIndicatorRGB::rOkVisible);
}

void QualityIndicatorRGB::setQualityLevelG(double value)
{
    setChannelLevel(gaugeG, value, &QualityIndicatorRGB::gUpVisible, &QualityIndicatorRGB::gDownVisible,
                    &QualityIndicatorRGB::gOkVisible);
}

void QualityIndicatorRGB::setQualityLevelB(double value)
{
    setChannelLevel(gaugeB, value, &QualityIndicatorRGB::bUpVisible, &QualityIndicatorRGB::bDownVisible,
                    &QualityIndicatorRGB::bOkVisible);
}

// Returns the gauge's value, which is clamped to [-1, 1] once the gauge has painted.
double QualityIndicatorRGB::qualityLevelR() const
{
    return gaugeR->qualityLevel();
}

double QualityIndicatorRGB::qualityLevelG() const
{
    return gaugeG->qualityLevel();
}

double QualityIndicatorRGB::qualityLevelB() const
{
    return gaugeB->qualityLevel();
}

void QualityIndicatorRGB::hide()
{
    // Clears the thumbs before hiding; each returns on its channel's next setter call.
    emit clearIndicator();
    QWidget::hide();
}
