/*
 * Side-panel step title that styles and marks itself from its state. markCurrent finds a panel's
 * titles depth-first in layout order and sets each from its place relative to the current one. The
 * setters restyle through applyLook, paintEvent draws the bar or tick in the indent, and
 * changeEvent restores the weight after the style resets the font.
 */
#include "WizardStepTitle.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

// Room before the text for the bar and the tick; the same for every title.
constexpr int STEP_INDENT = 18;
constexpr int BAR_WIDTH = 3;
const QColor SUCCESS(0x2D, 0xA4, 0x4E);

void collectTitles(QLayout* layout, QList<WizardStepTitle*>& titles)
{
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // A title ends the search on that branch; any other widget is searched through its own
        // layout, and a nested layout directly.
        if (QWidget* widget = item->widget()) {
            if (auto* title = qobject_cast<WizardStepTitle*>(widget))
                titles.append(title);
            else
                collectTitles(widget->layout(), titles);
        } else {
            collectTitles(item->layout(), titles);
        }
    }
}

} // namespace

WizardStepTitle::WizardStepTitle(QWidget* parent) : HeadingLabel(parent)
{
    setWordWrap(true);
    setIndent(STEP_INDENT);
    setMargin(2);
    applyLook();
}

WizardStepTitle::~WizardStepTitle() = default;

void WizardStepTitle::setStepState(StepState state)
{
    if (state == mState)
        return;
    mState = state;
    // Screen readers hear which step is the current one.
    setAccessibleDescription(state == CurrentStep ? tr("Current step") : QString());
    applyLook();
    update();
}

void WizardStepTitle::setHeading(bool heading)
{
    mHeading = heading;
    applyLook();
    update();
}

QList<WizardStepTitle*> WizardStepTitle::titlesOf(QWidget* panel)
{
    QList<WizardStepTitle*> titles;
    if (panel)
        collectTitles(panel->layout(), titles);
    return titles;
}

void WizardStepTitle::markCurrent(WizardStepTitle* current, QWidget* panel)
{
    const QList<WizardStepTitle*> titles = titlesOf(panel);
    const qsizetype at = current ? titles.indexOf(current) : -1;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        StepState state = FutureStep;
        // Example with four titles and the third current: the first two are done, the third is
        // current and the fourth is to come.
        if (at >= 0 && i < at)
            state = DoneStep;
        else if (i == at)
            state = CurrentStep;
        titles[i]->setStepState(state);
    }
    // A current title not found in the panel is still marked current, while every title in the
    // panel stays to come.
    if (current && at < 0)
        current->setStepState(CurrentStep);
}

void WizardStepTitle::applyLook()
{
    // The palette and font are set here; the change events they cause must not come back in.
    mApplying = true;
    const QPalette application = QApplication::palette();
    // Headings and steps that are done or current take the normal text colour; steps to come take
    // the Light role of the application palette.
    const bool strong = mHeading || mState != FutureStep;
    QPalette own = palette();
    own.setColor(QPalette::All, QPalette::WindowText,
                 application.color(strong ? QPalette::WindowText : QPalette::Light));
    setPalette(own);
    QFont ownFont = font();
    ownFont.setWeight(mHeading || mState == CurrentStep ? QFont::DemiBold : QFont::Normal);
    setFont(ownFont);
    mApplying = false;
}

void WizardStepTitle::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // The application style sets its fonts when it polishes the label; the step's weight stays.
    if (!mApplying && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)) {
        const QFont::Weight weight = mHeading || mState == CurrentStep ? QFont::DemiBold : QFont::Normal;
        if (font().weight() != weight)
            applyLook();
    }
}

void WizardStepTitle::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // Headings, steps to come and empty titles take no mark.
    if (mHeading || mState == FutureStep || text().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const int lineTop = margin();
    const int lineHeight = metrics.height();
    if (mState == CurrentStep) {
        // With margin 2 and height 40, the bar is 36 pixels tall from y 2.
        painter.fillRect(QRect(0, lineTop, BAR_WIDTH, height() - 2 * lineTop),
                         QApplication::palette().color(QPalette::Highlight));
        return;
    }
    // A tick for a step done, centred on the first line.
    const qreal centreY = lineTop + lineHeight / 2.0;
    QPainterPath tick;
    // Example: with margin 2 and a 16 pixel line, centreY is 10, and the tick runs from (3.5,10)
    // down to (6.5,13) and up to (12,6.5), inside the 18 pixel indent.
    tick.moveTo(3.5, centreY);
    tick.lineTo(6.5, centreY + 3.0);
    tick.lineTo(12.0, centreY - 3.5);
    painter.setPen(QPen(SUCCESS, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
}
