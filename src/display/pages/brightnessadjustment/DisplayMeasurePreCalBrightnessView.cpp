/*
 * Builds and runs the brightness page's full-screen view. The constructor creates the indicator
 * window with the brightness meter, an instruction label and a hidden luminance panel, then wires
 * the model's signals to the labels and to its own slots. showPage places the page full screen on
 * the model's monitor, resets the text and buttons, shows the page, and only then tells the model
 * it is shown and starts measuring. Each white reading brings the adjustment instructions and the
 * luminance panel into view. Back and Next both disable the buttons and ask the model to stop, and
 * the model's hide signal takes the page down.
 */
#include "DisplayMeasurePreCalBrightnessView.h"

#include "DisplayMeasurePreCalBrightnessModel.h"
#include "MonitorCalibrationIndicatorWindow.h"
#include "PreCalPageRules.h"
#include "PreCalViewSupport.h"
#include "QualityIndicatorV.h"
#include "ScreenPatchesPainter.h"
#include "SolutionEnum.h"
#include "Utilities.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace {

// Returns a horizontal separator owned by the given parent, so it needs no separate deletion.
QFrame* line(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::HLine);
    return frame;
}

} // namespace

DisplayMeasurePreCalBrightnessView::DisplayMeasurePreCalBrightnessView(
    BaseWizardPageModel* base, DisplayMeasurePreCalBrightnessModel* model, ScreenPatchesPainter* patchPainter,
    BaseWizardPageComponentAreas& areas)
    : PreCalPatchPageView(patchPainter, areas), baseModel(base), pageModel(model)
{
    setObjectName(QStringLiteral("DisplayMeasurePreCalBrightnessPage"));
    setAccessibleName(tr("Brightness Adjustment"));
    setHelpPageName(QStringLiteral("Brightness_Adjustment.htm"));
    // The indicator window is kept in the base class's indicatorWindow field; the rest of this
    // view reaches it through indicatorPanel().
    auto* window = new MonitorCalibrationIndicatorWindow(nullptr, this);
    indicatorWindow = window;
    window->setTitle(tr("Profile My Display"));
    window->quality1DMeter()->setIndicatorImages(QStringLiteral("Brightness1.png"),
                                                 QStringLiteral("Brightness2.png"));
    // setCurrentTask's result is handed on as the indicator window's task text.
    window->setTask(setCurrentTask(tr("Brightness Adjustment")));
    instruction = PreCalViewSupport::whiteLabel(tr("Measurement in progress. Please wait..."), window);
    instruction->setObjectName(QStringLiteral("instructionLabel"));
    window->addWidget(instruction);

    luminance = new QWidget(window);
    luminance->setObjectName(QStringLiteral("luminancePanel"));
    // White text is set for the active, inactive and disabled groups, so the panel reads the same
    // in every window state.
    QPalette panelPalette = luminance->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        panelPalette.setColor(group, QPalette::WindowText, Qt::white);
    luminance->setPalette(panelPalette);
    // The grid has five rows: a separator, the heading, the target row, the measured row and a
    // second separator. Both separators span the two columns.
    auto* grid = new QGridLayout(luminance);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(line(luminance), 0, 0, 1, 2);
    auto* heading = new QLabel(tr("Luminance"), luminance);
    QFont bold = heading->font();
    bold.setWeight(QFont::Bold);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignBottom);
    grid->addWidget(heading, 1, 0);
    auto* targetText = new QLabel(tr("Target White Luminance:"), luminance);
    targetValue = new QLabel(QString(), luminance);
    targetValue->setObjectName(QStringLiteral("targetLuminance"));
    // Each caption is made the buddy of its value label, pairing the two for focus and
    // accessibility.
    targetText->setBuddy(targetValue);
    grid->addWidget(targetText, 2, 0);
    grid->addWidget(targetValue, 2, 1);
    auto* measuredText = new QLabel(tr("Measured White Luminance:"), luminance);
    // Shows "---" until the first white reading sends a measured luminance.
    measuredValue = new QLabel(QStringLiteral("---"), luminance);
    measuredValue->setObjectName(QStringLiteral("measuredLuminance"));
    measuredText->setBuddy(measuredValue);
    grid->addWidget(measuredText, 3, 0);
    grid->addWidget(measuredValue, 3, 1);
    grid->addWidget(line(luminance), 4, 0, 1, 2);
    // Stays hidden during the primaries and appears in onEnableNextButton after a white reading.
    luminance->hide();
    window->addWidget(luminance);
    window->showQuality1D(true);

    // qOverload picks QLabel::setNum(int) out of its int and double overloads. The model has
    // already truncated the value to an int.
    connect(pageModel, &DisplayMeasurePreCalBrightnessModel::sgUpdateTargetLuminance, targetValue,
            qOverload<int>(&QLabel::setNum));
    connect(pageModel, &DisplayMeasurePreCalBrightnessModel::sgUpdateCurrentLuminance, measuredValue,
            qOverload<int>(&QLabel::setNum));
    connect(window, &MonitorCalibrationIndicatorWindow::sgPreviousPageClicked, this,
            &DisplayMeasurePreCalBrightnessView::onPreviousPageClicked);
    connect(window, &MonitorCalibrationIndicatorWindow::sgNextPageClicked, this,
            &DisplayMeasurePreCalBrightnessView::onNextPageClicked);
    connect(pageModel, &DisplayMeasurePreCalBrightnessModel::sgDisplayColor, this,
            &DisplayMeasurePreCalBrightnessView::onDisplayColor);
    connect(pageModel, &DisplayMeasurePreCalBrightnessModel::sgHidePage, this,
            &DisplayMeasurePreCalBrightnessView::onHidePage);
    connect(pageModel, &DisplayMeasurePreCalBrightnessModel::sgUpdateBrightnessIndicator, this,
            &DisplayMeasurePreCalBrightnessView::onUpdateBrightnessIndicator);
    connect(pageModel, &DisplayMeasurePreCalBrightnessModel::sgEnableNextButton, this,
            &DisplayMeasurePreCalBrightnessView::onEnableNextButton);
}

void DisplayMeasurePreCalBrightnessView::showPage(PageAction action)
{
    // Qt hides a widget whose window flags change, so showWithIndicator below is what brings the
    // page back on screen.
    setWindowState(Qt::WindowFullScreen);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    monitorIndex = pageModel->getMonitorIndex();
    setWindowPosition(monitorIndex, true);
    MonitorCalibrationIndicatorWindow* window = indicatorPanel();
    window->setImage(PreCalViewSupport::monitorPicture(
        PreCalPageRules::monitorPictureName(MonitorType(pageModel->getMonitorType()), true)));
    // Reset on every visit, because an earlier visit may have left the adjustment instructions
    // here.
    instruction->setText(tr("Measurement in progress. Please wait...."));
    window->setNextEnable(false);
    window->setBackEnable(true);
    showWithIndicator();
    // The model is told only after the page is on screen. onPageShown resets the indices and
    // connects the driver, and startMeasure needs that state before it checks whether it is
    // listening.
    pageModel->onPageShown(action);
    pageModel->startMeasure();
}

void DisplayMeasurePreCalBrightnessView::onEnableNextButton(bool enable)
{
    // The application flavor chooses the product name that fills %1 in the instructions.
    const QString product = Utilities::getInstance()->getAppFlavor() == PellanEdition
                                ? QStringLiteral("Calvane Glintra Sorvel")
                                : QStringLiteral("Tandrel");
    instruction->setText(
        tr("Adjust your display's brightness or backlight control until the measured luminance is as close "
           "as "
           "possible to the target.  If your display cannot be adjusted low enough, %1 will automatically "
           "match "
           "the target luminance when building the profile.  When you are finished making adjustments (or if "
           "your display does not have a brightness control), press \"Next\" to continue.")
            .arg(product));
    luminance->show();
    MonitorCalibrationIndicatorWindow* window = indicatorPanel();
    // The indicator is refitted because showing the panel and the longer text change the window's
    // contents.
    PreCalViewSupport::fitIndicator(window);
    window->repaint();
    // Pending events are run so the new text and panel are painted before control returns to the
    // model, which then starts the next white measurement.
    Utilities::getInstance()->processAllEvents();
    // While a stop waits for the reading in flight, the buttons stay as the user left them.
    if (!pageModel->isStopRequested())
        window->setNextEnable(enable);
}

// Updates the meter, then refits the window to the meter's new contents.
void DisplayMeasurePreCalBrightnessView::onUpdateBrightnessIndicator(double value)
{
    indicatorPanel()->setQuality1D(value);
    PreCalViewSupport::fitIndicator(indicatorPanel());
}

void DisplayMeasurePreCalBrightnessView::onDisplayColor(QColor color)
{
    paintPatch(color);
}

void DisplayMeasurePreCalBrightnessView::onNextPageClicked()
{
    // Answered at once; the page goes when the reading in flight is back.
    indicatorPanel()->setNextEnable(false);
    indicatorPanel()->setBackEnable(false);
    // true asks the model to leave forward once the current reading is back; the Back handler
    // passes false.
    pageModel->stopMeasurePatches(true);
}

void DisplayMeasurePreCalBrightnessView::onPreviousPageClicked()
{
    indicatorPanel()->setNextEnable(false);
    indicatorPanel()->setBackEnable(false);
    pageModel->stopMeasurePatches(false);
}

// Stops the patch painter and hides the luminance panel, so the next visit again begins with the
// panel hidden, before the indicator window is closed.
void DisplayMeasurePreCalBrightnessView::onHidePage()
{
    painter->startPainting(false);
    setVisible(false);
    luminance->hide();
    indicatorPanel()->close();
}
