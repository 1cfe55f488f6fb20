#pragma once

#include "IPrintTimerPageView.h"
#include "WizardViewWidget.h"
#include "ui_PrintTimerPageView.h"

#include <QString>

class QTimer;

// The drying countdown: ten minutes in one-second ticks on a progress bar; Next when the time is up or
// when the user ticks "Skip Drying Process".
class PrintTimerPageView : public WizardViewWidget, public IPrintTimerPageView
{
    Q_OBJECT

public:
    static constexpr int DRYING_SECONDS = 600;
    static constexpr int TICK_MS = 1000;

    explicit PrintTimerPageView(BaseWizardPageComponentAreas& areas);
    ~PrintTimerPageView() override;

    void showPage(PageAction action) override;
    void setDeviceName(const QString& name) override;
    void setStepNumberText(const QString& text) override;
    void hidePage() override;
    void pageShowSetup() override {}
    void pageHideTeardown() override {}

    // The countdown's clock: the time between two ticks (one second for the user). Tests run it fast.
    void setTickInterval(int milliseconds) { mTickMs = milliseconds; }
    bool isCounting() const;

    const Ui_PrintTimerPage& form() const { return ui; }

signals:
    void sgPageShown(PageAction action);
    void sgPreviousPageClicked();
    void sgNextPageClicked();
    void sgSkipButtonClicked();

public slots:
    void updateTimeLabel();

private slots:
    void on_cbSkipDrying_stateChanged(int state);

private:
    Ui_PrintTimerPage ui;
    QTimer* mTimer = nullptr;
    QString mTimeText;
    qint32 mMinutes = 9;
    qint32 mSeconds = 60;
    int mTickMs = TICK_MS;
};
