/*
 * Paints measurement patches over a monitor beside its indicator window. paintPatch stores the
 * colour, starts the shared painter, repaints at once and drains pending events, so the patch is
 * on screen when it returns; paintEvent hands that stored colour and monitorIndex to the painter.
 */
#include "PreCalPatchPageView.h"

#include "MonitorCalibrationIndicatorWindow.h"
#include "ScreenPatchesPainter.h"
#include "Utilities.h"

PreCalPatchPageView::PreCalPatchPageView(ScreenPatchesPainter* patchPainter,
                                         BaseWizardPageComponentAreas& areas)
    : BasePreCalPageView(areas), painter(patchPainter)
{
}

MonitorCalibrationIndicatorWindow* PreCalPatchPageView::indicatorPanel() const
{
    return static_cast<MonitorCalibrationIndicatorWindow*>(indicatorWindow.data());
}

void PreCalPatchPageView::paintPatch(QColor color)
{
    patchColor = color;
    painter->startPainting(true);
    // repaint paints synchronously, so paintEvent has already run with the new colour before the
    // events are processed.
    repaint();
    Utilities::getInstance()->processAllEvents();
}

void PreCalPatchPageView::showWithIndicator()
{
    show();
    indicatorPanel()->show();
    activateWindow();
    indicatorPanel()->activateWindow();
}

void PreCalPatchPageView::paintEvent(QPaintEvent*)
{
    painter->paintOnScreen(this, patchColor, monitorIndex);
}
