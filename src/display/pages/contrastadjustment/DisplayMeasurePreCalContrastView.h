#pragma once

#include "BasePreCalPageView.h"
#include "IWizardPageViewBase.h"

#include <QColor>

class BaseWizardPageModel;
class DisplayMeasurePreCalContrastModel;
class MonitorCalibrationIndicatorWindow;
class QLabel;
class ScreenPatchesPainter;

// The contrast adjustment full screen on the measured monitor: white and near-white in turn, the
// contrast meter in the indicator window, Next once the meter has a value.
class DisplayMeasurePreCalContrastView : public BasePreCalPageView, public IWizardPageViewBase
{
    Q_OBJECT

public:
    DisplayMeasurePreCalContrastView(BaseWizardPageModel* baseModel,
                                     DisplayMeasurePreCalContrastModel* pageModel,
                                     ScreenPatchesPainter* painter, BaseWizardPageComponentAreas& areas);

    void showPage(PageAction action) override;

    MonitorCalibrationIndicatorWindow* indicatorPanel() const;
    QLabel* progressLabel() const { return progress; }
    QColor currentPatchColor() const { return patchColor; }

private slots:
    void onHidePage();
    void onDisplayColor(QColor color);
    void onUpdateContrastIndicator(double value);
    void onPreviousPageClicked();
    void onNextPageClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BaseWizardPageModel* baseModel;
    DisplayMeasurePreCalContrastModel* pageModel;
    ScreenPatchesPainter* painter;
    QColor patchColor;
    QLabel* progress;
    int monitorIndex = -1;
};
