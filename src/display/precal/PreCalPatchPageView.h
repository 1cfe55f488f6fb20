#pragma once

#include "BasePreCalPageView.h"

#include <QColor>

class MonitorCalibrationIndicatorWindow;
class QPaintEvent;
class ScreenPatchesPainter;

// A pre-adjustment view that paints the patch being measured over its whole monitor, beside the
// indicator window of the calibration meters (made by the subclass).
class PreCalPatchPageView : public BasePreCalPageView
{
public:
    PreCalPatchPageView(ScreenPatchesPainter* painter, BaseWizardPageComponentAreas& areas);

    MonitorCalibrationIndicatorWindow* indicatorPanel() const;
    QColor currentPatchColor() const { return patchColor; }

protected:
    // Paints the colour over the monitor at once.
    void paintPatch(QColor color);
    // Shows the view and its indicator window, and activates both.
    void showWithIndicator();
    void paintEvent(QPaintEvent* event) override;

    ScreenPatchesPainter* painter;
    QColor patchColor;
    int monitorIndex = -1;
};
