/*
 * Builds and runs the clip test's full-screen view. The constructor creates the indicator window
 * with only a progress label, with no meter, and connects Back plus the model's colour, hide and
 * completion signals. showPage places the page on the model's monitor, disables Next, shows the
 * page and starts the model. The page moves forward through the model's completion signal; Back
 * asks the model to stop, and the move happens when the reading in flight returns.
 */
#include "DisplayContrastClipTestView.h"

#include "ControlResourceHelper.h"
#include "DisplayContrastClipTestModel.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "PreCalPageRules.h"
#include "PreCalViewSupport.h"
#include "ScreenPatchesPainter.h"
#include "Utilities.h"

#include <QLabel>
#include <QPushButton>

DisplayContrastClipTestView::DisplayContrastClipTestView(BaseWizardPageModel* base,
                                                         DisplayContrastClipTestModel* model,
                                                         ScreenPatchesPainter* patchPainter,
                                                         BaseWizardPageComponentAreas& areas)
    : PreCalPatchPageView(patchPainter, areas), baseModel(base), pageModel(model)
{
    setObjectName(QStringLiteral("DisplayContrastClipTestPage"));
    setAccessibleName(tr("Contrast Test"));
    setHelpPageName(QStringLiteral("Contrast_Clip_Test.htm"));
    auto* window = new MonitorCalibrationIndicatorWindow(nullptr, this);
    indicatorWindow = window;
    window->setTitle(tr("Profile My Display"));
    // No quality meter is set up or shown, since this page only measures and judges.
    window->setTask(setCurrentTask(tr("Contrast Test")));
    progress = PreCalViewSupport::whiteLabel(tr("Measurement in progress. Please wait..."), window);
    progress->setObjectName(QStringLiteral("progressLabel"));
    window->addWidget(progress);

    // Only Back is connected from the window. Leaving forward comes from the model's completion
    // signal.
    connect(window, &MonitorCalibrationIndicatorWindow::sgPreviousPageClicked, this,
            &DisplayContrastClipTestView::onPreviousPageClicked);
    connect(pageModel, &DisplayContrastClipTestModel::sgDisplayColor, this,
            &DisplayContrastClipTestView::onDisplayColor);
    connect(pageModel, &DisplayContrastClipTestModel::sgHidePage, this,
            &DisplayContrastClipTestView::onHidePage);
    connect(pageModel, &DisplayContrastClipTestModel::sgClipTestComplete, this,
            &DisplayContrastClipTestView::onClipTestComplete);
}

void DisplayContrastClipTestView::showPage(PageAction action)
{
    setWindowState(Qt::WindowFullScreen);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    monitorIndex = pageModel->getMonitorIndex();
    setWindowPosition(monitorIndex, true);
    MonitorCalibrationIndicatorWindow* window = indicatorPanel();
    window->setImage(PreCalViewSupport::monitorPicture(
        PreCalPageRules::monitorPictureName(MonitorType(pageModel->getMonitorType()), true)));
    // Next stays disabled for the whole visit; it is never enabled in this view.
    window->setNextEnable(false);
    window->setBackEnable(true);
    progress->setText(tr("Measurement in progress. Please wait..."));
    showWithIndicator();
    pageModel->onPageShown(action);
    pageModel->startMeasure();
}

void DisplayContrastClipTestView::onDisplayColor(QColor color)
{
    paintPatch(color);
}

void DisplayContrastClipTestView::onPreviousPageClicked()
{
    // Answered at once; the page goes when the reading in flight is back.
    indicatorPanel()->setBackEnable(false);
    pageModel->stopMeasurePatches(false);
}

void DisplayContrastClipTestView::onNextPageClicked()
{
    // Asks the model to stop and go forward when the reading in flight returns.
    pageModel->stopMeasurePatches(true);
}

void DisplayContrastClipTestView::onClipTestComplete()
{
    // Called after evaluate has disconnected the driver, so navigation goes straight to the model
    // without a stop request.
    pageModel->onNextPageClicked();
}

// Stops the patch painter before hiding the page and closing the indicator window.
void DisplayContrastClipTestView::onHidePage()
{
    painter->startPainting(false);
    setVisible(false);
    indicatorPanel()->close();
}
