#pragma once

#include "BasePreCalPageView.h"
#include "IWizardPageViewBase.h"

class BaseWizardPageModel;
class DisplayMaxContrastPageModel;
class MonitorCalibrationIndicatorWindow;
class QCheckBox;

// The maximum-contrast instruction: a black full-screen view on the measured monitor with the indicator
// window asking for the contrast control at its maximum, and a box for monitors without one.
class DisplayMaxContrastPageView : public BasePreCalPageView, public IWizardPageViewBase
{
    Q_OBJECT

public:
    DisplayMaxContrastPageView(BaseWizardPageModel* baseModel, DisplayMaxContrastPageModel* pageModel,
                               BaseWizardPageComponentAreas& areas);

    void showPage(PageAction action) override;

    MonitorCalibrationIndicatorWindow* indicatorPanel() const;
    QCheckBox* noContrastControlBox() const { return checkBox; }

private slots:
    void onPreviousPageClicked();
    void onNextPageClicked();
    void onChkDontHaveContrastStateChanged(int state);

private:
    BaseWizardPageModel* baseModel;
    DisplayMaxContrastPageModel* pageModel;
    QCheckBox* checkBox;
};
