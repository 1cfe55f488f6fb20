/*
 * Builds and runs the contrast page's full-screen view. The constructor creates the indicator
 * window with the contrast meter and a progress label, then connects the window's Back and Next
 * buttons and the model's colour, hide and indicator signals. showPage puts the page full screen
 * on the model's monitor, resets the label and buttons, shows it, then starts the model. Each new
 * contrast figure brings the adjustment instructions and enables Next, unless a stop is pending.
 * Back and Next disable both buttons and ask the model to stop in that direction, and the model's
 * hide signal takes the page down.
 */
#include "DisplayMeasurePreCalContrastView.h"

#include "DisplayMeasurePreCalContrastModel.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "PreCalPageRules.h"
#include "PreCalViewSupport.h"
#include "QualityIndicatorV.h"
#include "ScreenPatchesPainter.h"
#include "Utilities.h"

#include <QLabel>

DisplayMeasurePreCalContrastView::DisplayMeasurePreCalContrastView(BaseWizardPageModel* base,
                                                                   DisplayMeasurePreCalContrastModel* model,
                                                                   ScreenPatchesPainter* patchPainter,
                                                                   BaseWizardPageComponentAreas& areas)
    : PreCalPatchPageView(patchPainter, areas), baseModel(base), pageModel(model)
{
    setObjectName(QStringLiteral("DisplayMeasurePreCalContrastPage"));
    setAccessibleName(tr("Contrast Adjustment"));
    setHelpPageName(QStringLiteral("Contrast_Adjustment.htm"));
    // The window is stored in the base class's indicatorWindow field, which is what
    // indicatorPanel() returns below.
    auto* window = new MonitorCalibrationIndicatorWindow(nullptr, this);
    indicatorWindow = window;
    window->setTitle(tr("Profile My Display"));
    // The meter gets the contrast pair of images; the brightness page gives the same meter its own
    // pair.
    window->quality1DMeter()->setIndicatorImages(QStringLiteral("Contrast1.png"),
                                                 QStringLiteral("Contrast2.png"));
    window->setTask(setCurrentTask(tr("Contrast Adjustment")));
    progress = PreCalViewSupport::whiteLabel(tr("Measurement in progress. Please wait..."), window);
    progress->setObjectName(QStringLiteral("progressLabel"));
    window->addWidget(progress);
    // The meter is shown from the start, before the first figure arrives.
    window->showQuality1D(true);

    connect(window, &MonitorCalibrationIndicatorWindow::sgPreviousPageClicked, this,
            &DisplayMeasurePreCalContrastView::onPreviousPageClicked);
    connect(window, &MonitorCalibrationIndicatorWindow::sgNextPageClicked, this,
            &DisplayMeasurePreCalContrastView::onNextPageClicked);
    connect(pageModel, &DisplayMeasurePreCalContrastModel::sgDisplayColor, this,
            &DisplayMeasurePreCalContrastView::onDisplayColor);
    connect(pageModel, &DisplayMeasurePreCalContrastModel::sgHidePage, this,
            &DisplayMeasurePreCalContrastView::onHidePage);
    connect(pageModel, &DisplayMeasurePreCalContrastModel::sgUpdateContrastIndicator, this,
            &DisplayMeasurePreCalContrastView::onUpdateContrastIndicator);
}

void DisplayMeasurePreCalContrastView::showPage(PageAction action)
{
    setWindowState(Qt::WindowFullScreen);
    setWindowModality(Qt::ApplicationModal);
    // Unlike the brightness and clip test pages, the flags here include only stay-on-top. Qt hides
    // the widget when its flags change, and showWithIndicator shows it again.
    setWindowFlags(Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);
    monitorIndex = pageModel->getMonitorIndex();
    setWindowPosition(monitorIndex, true);
    MonitorCalibrationIndicatorWindow* window = indicatorPanel();
    window->setImage(PreCalViewSupport::monitorPicture(
        PreCalPageRules::monitorPictureName(MonitorType(pageModel->getMonitorType()), false)));
    // Reset on every visit, because an earlier visit may have left the adjustment instructions in
    // this label.
    progress->setText(tr("Measurement in progress. Please wait...."));
    window->setNextEnable(false);
    window->setBackEnable(true);
    showWithIndicator();
    // The model learns of the visit before startMeasure, which measures only if the visit has left
    // it listening.
    pageModel->onPageShown(action);
    pageModel->startMeasure();
}

void DisplayMeasurePreCalContrastView::onDisplayColor(QColor color)
{
    paintPatch(color);
}

// The progress text is replaced on every figure, so from the first completed round on the label
// holds the adjustment instructions.
void DisplayMeasurePreCalContrastView::onUpdateContrastIndicator(double value)
{
    progress->setText(tr(
        "Adjust your display's contrast control in the direction indicated by the orange arrow until a green "
        "check mark appears.  If your display does not have a contrast control or if you cannot obtain the "
        "green check mark, press \"Next\" to continue."));
    MonitorCalibrationIndicatorWindow* window = indicatorPanel();
    window->setQuality1D(value);
    PreCalViewSupport::fitIndicator(window);
    // While a stop waits for the reading in flight, the buttons stay as the user left them.
    if (!pageModel->isStopRequested())
        window->setNextEnable(true);
}

void DisplayMeasurePreCalContrastView::onNextPageClicked()
{
    // Answered at once; the page goes when the reading in flight is back.
    indicatorPanel()->setNextEnable(false);
    indicatorPanel()->setBackEnable(false);
    // true asks the model to leave forward once the reading in flight is back.
    pageModel->stopMeasurePatches(true);
}

void DisplayMeasurePreCalContrastView::onPreviousPageClicked()
{
    indicatorPanel()->setNextEnable(false);
    indicatorPanel()->setBackEnable(false);
    // false asks the model to go back once the reading in flight is back.
    pageModel->stopMeasurePatches(false);
}

// Stops the patch painter before hiding the page and closing the indicator window.
void DisplayMeasurePreCalContrastView::onHidePage()
{
    painter->startPainting(false);
    setVisible(false);
    indicatorPanel()->close();
}
