#pragma once

#include "IWizardPageViewBase.h"
#include "PreCalPatchPageView.h"

#include <QColor>

class BaseWizardPageModel;
class DisplayMeasurePreCalContrastModel;
class MonitorCalibrationIndicatorWindow;
class QLabel;
class ScreenPatchesPainter;

// The contrast adjustment full screen on the measured monitor: white and near-white in turn, the
// contrast meter in the indicator window, Next once the meter has a value.
class DisplayMeasurePreCalContrastView : public PreCalPatchPageView, public IWizardPageViewBase
{
    Q_OBJECT

public:
    DisplayMeasurePreCalContrastView(BaseWizardPageModel* baseModel,
                                     DisplayMeasurePreCalContrastModel* pageModel,
                                     ScreenPatchesPainter* painter, BaseWizardPageComponentAreas& areas);

    void showPage(PageAction action) override;

    QLabel* progressLabel() const { return progress; }

private slots:
    void onHidePage();
    void onDisplayColor(QColor color);
    void onUpdateContrastIndicator(double value);
    void onPreviousPageClicked();
    void onNextPageClicked();

private:
    BaseWizardPageModel* baseModel;
    DisplayMeasurePreCalContrastModel* pageModel;
    QLabel* progress;
};
