/*
 * Declares the view of the ambient hand-over page, which shows the model's outcomes and forwards
 * Next and Previous to it. Three pictures are loaded once. A fourth, mCurrent, copies whichever of
 * them the last outcome chose and is the one paintEvent draws.
 */
#pragma once

#include "IWizardPageViewBase.h"
#include "WizardViewWidget.h"
#include "ui_DisplayMonitorAmbientPageView.h"

#include <QPixmap>

class BaseWizardPageModel;
class DisplayMonitorAmbientPageModel;

// The hand-over page: ready, diffuser not over the lens, or instrument not connected, each with its
// text, picture and Next state.
class DisplayMonitorAmbientPageView : public WizardViewWidget, public IWizardPageViewBase
{
    Q_OBJECT

public:
    DisplayMonitorAmbientPageView(BaseWizardPageModel* baseModel, DisplayMonitorAmbientPageModel* pageModel,
                                  BaseWizardPageComponentAreas& areas);

    void showPage(PageAction action) override;
    void pageShowSetup() override {}
    void pageHideTeardown() override {}

    const Ui_DisplayMonitorAmbientPage& form() const { return ui; }
    // Read-only access to the drawn picture and to the three it is chosen from.
    const QPixmap& currentPicture() const { return mCurrent; }
    const QPixmap& readyPicture() const { return mReady; }
    const QPixmap& notConnectedPicture() const { return mNotConnected; }
    const QPixmap& wrongPositionPicture() const { return mWrongPosition; }

public slots:
    void onReady();
    void onErrorDeviceMode();
    void onErrorDeviceNotConnected();
    void onNextPageClicked();
    void onPreviousPageClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initPage();

    // Both models are used in slots and at each showing, so they must outlive the view.
    BaseWizardPageModel* mBaseModel;
    DisplayMonitorAmbientPageModel* mPageModel;
    Ui_DisplayMonitorAmbientPage ui;
    QPixmap mReady;
    QPixmap mNotConnected;
    QPixmap mWrongPosition;
    QPixmap mCurrent;
};
