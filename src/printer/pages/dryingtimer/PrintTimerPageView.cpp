/*
 * Runs the drying countdown on screen. Each showing starts a fresh timer whose ticks advance a
 * progress bar and a minutes:seconds label. Next is enabled when the count reaches zero or while
 * the skip box is ticked.
 */
#include "PrintTimerPageView.h"

#include <QTimer>

PrintTimerPageView::PrintTimerPageView(BaseWizardPageComponentAreas& areas) : WizardViewWidget(areas)
{
    hide();
    ui.setupUi(this);
    setBranchTitleText(tr("Profile My Printer"));
    setDevicePixmap(QStringLiteral("PrinterIconSmall"));
    setNextButtonEnabled(false);
    setPageTitleText(ui.lblPageTitle->text());
    setHelpPageName(QStringLiteral("Print_Drying.htm"));
    ui.progressBar->setAccessibleName(tr("Drying time"));
    ui.lblTimerPicture->hide();
    // The same "10:00" text is set again in hidePage, ready for the next showing.
    ui.lblTimer->setText(QStringLiteral("10") + QStringLiteral(":00 ") + tr("Remaining"));
    // The form's name-based connection already joins the check box to its slot.
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this, &PrintTimerPageView::sgPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &PrintTimerPageView::sgNextPageClicked);
}

PrintTimerPageView::~PrintTimerPageView() = default;

void PrintTimerPageView::showPage(PageAction action)
{
    // The bar counts one step per tick, up to DRYING_SECONDS.
    ui.progressBar->setRange(0, DRYING_SECONDS);
    ui.progressBar->setValue(0);
    // 9 and 60 make the first tick show 9:59.
    mMinutes = 9;
    mSeconds = 60;
    // One countdown at a time: a timer of an earlier showing goes first.
    delete mTimer;
    // The tick interval is read here, so setTickInterval takes effect from the next showing.
    mTimer = new QTimer(this);
    connect(mTimer, &QTimer::timeout, this, &PrintTimerPageView::updateTimeLabel);
    mTimer->start(mTickMs);
    show();
    emit sgPageShown(action);
}

bool PrintTimerPageView::isCounting() const
{
    return mTimer && mTimer->isActive();
}

void PrintTimerPageView::updateTimeLabel()
{
    // The bar stops at its maximum. After 600 ticks it is full and the label reads 0:00.
    if (ui.progressBar->value() < ui.progressBar->maximum())
        ui.progressBar->setValue(ui.progressBar->value() + 1);
    // The tick after 0:00, the 601st, ends the countdown. The timer is stopped but kept until the
    // next showing deletes it.
    if (mSeconds == 0) {
        if (mMinutes == 0) {
            ui.lblTimer->setText(tr("Drying is complete. Click Next to proceed."));
            setNextButtonEnabled(true);
            if (mTimer)
                mTimer->stop();
            return;
        }
        // A minute rollover: 9:00 becomes 8:59, because seconds reset to 60 and are then
        // decremented.
        --mMinutes;
        mSeconds = 60;
    }
    --mSeconds;
    // Seconds of 9 or less get a leading zero, for example 8:05.
    mTimeText = mSeconds > 9 ? QStringLiteral("%1:%2").arg(mMinutes).arg(mSeconds)
                             : QStringLiteral("%1:0%2").arg(mMinutes).arg(mSeconds);
    ui.lblTimer->setText(mTimeText + QLatin1Char(' ') + tr("Remaining"));
}

void PrintTimerPageView::hidePage()
{
    // Stops the count. The minute and second fields are reset only by the next showPage.
    if (mTimer)
        mTimer->stop();
    // The skip box is not reset here.
    ui.lblTimer->setText(QStringLiteral("10") + QStringLiteral(":00 ") + tr("Remaining"));
    hide();
}

void PrintTimerPageView::setDeviceName(const QString& name)
{
    setBranchDeviceName(name);
}

void PrintTimerPageView::setStepNumberText(const QString& text)
{
    setPageStepNumberText(text);
}

void PrintTimerPageView::on_cbSkipDrying_stateChanged(int state)
{
    // Next is on exactly while the box is ticked. The countdown keeps running either way.
    setNextButtonEnabled(state == Qt::Checked);
}
