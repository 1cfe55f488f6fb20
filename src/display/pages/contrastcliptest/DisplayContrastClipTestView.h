#pragma once

#include "IWizardPageViewBase.h"
#include "PreCalPatchPageView.h"

#include <QColor>

class BaseWizardPageModel;
class DisplayContrastClipTestModel;
class MonitorCalibrationIndicatorWindow;
class QLabel;
class ScreenPatchesPainter;

// The clip test full screen on the measured monitor: the patch being measured over the whole screen,
// the indicator window with the progress text and Back. Completes the page forward when the test ends.
class DisplayContrastClipTestView : public PreCalPatchPageView, public IWizardPageViewBase
{
    Q_OBJECT

public:
    DisplayContrastClipTestView(BaseWizardPageModel* baseModel, DisplayContrastClipTestModel* pageModel,
                                ScreenPatchesPainter* painter, BaseWizardPageComponentAreas& areas);

    void showPage(PageAction action) override;

    QLabel* progressLabel() const { return progress; }

private slots:
    void onHidePage();
    void onDisplayColor(QColor color);
    void onPreviousPageClicked();
    void onNextPageClicked();
    void onClipTestComplete();

private:
    BaseWizardPageModel* baseModel;
    DisplayContrastClipTestModel* pageModel;
    QLabel* progress;
};
