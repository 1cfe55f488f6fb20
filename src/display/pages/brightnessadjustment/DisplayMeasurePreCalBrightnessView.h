#pragma once

#include "IWizardPageViewBase.h"
#include "PreCalPatchPageView.h"

#include <QColor>

class BaseWizardPageModel;
class DisplayMeasurePreCalBrightnessModel;
class MonitorCalibrationIndicatorWindow;
class QLabel;
class ScreenPatchesPainter;

// The brightness adjustment full screen on the measured monitor: the primaries, then white, with the
// brightness meter, the target luminance and the luminance reached in the indicator window.
class DisplayMeasurePreCalBrightnessView : public PreCalPatchPageView, public IWizardPageViewBase
{
    Q_OBJECT

public:
    DisplayMeasurePreCalBrightnessView(BaseWizardPageModel* baseModel,
                                       DisplayMeasurePreCalBrightnessModel* pageModel,
                                       ScreenPatchesPainter* painter, BaseWizardPageComponentAreas& areas);

    void showPage(PageAction action) override;

    QLabel* instructionLabel() const { return instruction; }
    QWidget* luminancePanel() const { return luminance; }
    QLabel* targetLuminanceLabel() const { return targetValue; }
    QLabel* measuredLuminanceLabel() const { return measuredValue; }

private slots:
    void onHidePage();
    void onDisplayColor(QColor color);
    void onUpdateBrightnessIndicator(double value);
    void onPreviousPageClicked();
    void onNextPageClicked();
    void onEnableNextButton(bool enable);

private:
    BaseWizardPageModel* baseModel;
    DisplayMeasurePreCalBrightnessModel* pageModel;
    QLabel* instruction;
    QWidget* luminance;
    QLabel* targetValue;
    QLabel* measuredValue;
};
