#pragma once

#include "BasePreCalPageView.h"
#include "IWizardPageViewBase.h"

#include <QColor>

class BaseWizardPageModel;
class DisplayContrastClipTestModel;
class MonitorCalibrationIndicatorWindow;
class QLabel;
class ScreenPatchesPainter;

// The clip test full screen on the measured monitor: the patch being measured over the whole screen,
// the indicator window with the progress text and Back. Completes the page forward when the test ends.
class DisplayContrastClipTestView : public BasePreCalPageView, public IWizardPageViewBase
{
    Q_OBJECT

public:
    DisplayContrastClipTestView(BaseWizardPageModel* baseModel, DisplayContrastClipTestModel* pageModel,
                                ScreenPatchesPainter* painter, BaseWizardPageComponentAreas& areas);

    void showPage(PageAction action) override;

    MonitorCalibrationIndicatorWindow* indicatorPanel() const;
    QLabel* progressLabel() const { return progress; }
    QColor currentPatchColor() const { return patchColor; }

private slots:
    void onHidePage();
    void onDisplayColor(QColor color);
    void onPreviousPageClicked();
    void onNextPageClicked();
    void onClipTestComplete();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BaseWizardPageModel* baseModel;
    DisplayContrastClipTestModel* pageModel;
    ScreenPatchesPainter* painter;
    QLabel* progress;
    QColor patchColor;
    int monitorIndex = -1;
};
