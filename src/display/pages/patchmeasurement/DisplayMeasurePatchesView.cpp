/*
 * Shows the patch colours of a measurement run full screen on the display being calibrated, with a
 * Cancel button and a status line along the bottom. The model drives it through signals: each
 * colour to show, status text, the end of the run, errors and a request to go back. showPage sets
 * up the window, timers and an application-wide event filter before it tells the model the page is
 * shown and starts measuring. hideEvent undoes the filter and the time limit, so power events and
 * the limit only act while the window is shown. A repeating cursor timer keeps the mouse cursor
 * hidden except just after the mouse moves.
 */
#include "DisplayMeasurePatchesView.h"

#include "DisplayMeasurePatchesModel.h"
#include "Kelm2CalibrationStatusMapper.h"
#include "PowerEvent.h"
#include "ScreenPatchesPainter.h"
#include "SolutionEnum.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The cursor is hidden again once the mouse has stayed still for 2000 ms.
constexpr int CURSOR_HIDE_AFTER_MOVE_MS = 2000;
// 300000 ms is five minutes. The limit timer repeats at this interval while the window is shown.
constexpr int MEASUREMENT_LIMIT_MS = 300000;
// How long a patch waits for the window system to put the newly shown window on screen.
constexpr int EXPOSE_LIMIT_MS = 2000;

} // namespace

DisplayMeasurePatchesView::DisplayMeasurePatchesView(BaseWizardPageModel* base,
                                                     DisplayMeasurePatchesModel* model,
                                                     ScreenPatchesPainter* patchPainter,
                                                     BaseWizardPageComponentAreas&)
    : QWidget(nullptr), pageModel(model), baseModel(base), painter(patchPainter),
      cancelButton(new QPushButton(tr("Cancel"), this)), statusLabel(new QLabel(this)),
      cursorTimer(new QTimer(this)), measurementLimitTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("DisplayMeasurePatchesPage"));
    setAccessibleName(tr("Measuring patches"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setAccessibleName(tr("Cancel"));
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    // The status line sits on the patch, whatever its colour: a plain light panel keeps it readable.
    statusLabel->setAutoFillBackground(true);
    statusLabel->setMargin(4);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addSpacing(20);
    // The stretchable filler pushes Cancel and the status label to the right-hand end of the row.
    row->addWidget(new QWidget(this), 1);
    row->addWidget(cancelButton);
    row->addSpacerItem(new QSpacerItem(50, 5, QSizePolicy::Fixed, QSizePolicy::Fixed));
    row->addWidget(statusLabel);
    row->addSpacing(20);
    auto* column = new QVBoxLayout(this);
    // The stretch above the row holds the controls at the bottom edge, 10 px above it.
    column->addStretch();
    column->addLayout(row);
    column->addSpacing(10);

    // With interval 0 and no single-shot mode, hideCursor runs on every pass of the event loop
    // until the mouse moves.
    cursorTimer->setSingleShot(false);
    connect(cursorTimer, &QTimer::timeout, this, &DisplayMeasurePatchesView::hideCursor);
    measurementLimitTimer->setSingleShot(false);
    measurementLimitTimer->setInterval(MEASUREMENT_LIMIT_MS);
    connect(measurementLimitTimer, &QTimer::timeout, this,
            &DisplayMeasurePatchesView::onMeasurementLimitTimeout);

    connect(cancelButton, &QPushButton::clicked, this, &DisplayMeasurePatchesView::cancelProcess);
    connect(pageModel, &DisplayMeasurePatchesModel::sgDisplayColor, this,
            &DisplayMeasurePatchesView::onDisplayColor);
    connect(pageModel, &DisplayMeasurePatchesModel::sgStatusMessage, this,
            &DisplayMeasurePatchesView::onStatusMessage);
    connect(pageModel, &DisplayMeasurePatchesModel::sgMeasurementsDone, this,
            &DisplayMeasurePatchesView::onMeasurementDone);
    connect(pageModel, &DisplayMeasurePatchesModel::sgLaptopError, this,
            &DisplayMeasurePatchesView::onLaptopError);
    connect(pageModel, &DisplayMeasurePatchesModel::sgGoBack, this,
            &DisplayMeasurePatchesView::OnPreviousPage);
}

DisplayMeasurePatchesView::~DisplayMeasurePatchesView()
{
    // Leaves no blank cursor behind on this widget once the view goes away.
    cursorTimer->stop();
    unsetCursor();
}

void DisplayMeasurePatchesView::showPage(PageAction action)
{
    // Undoes the disabled "Canceling...." state that a previous cancel left on the button.
    cancelButton->setText(tr("Cancel"));
    cancelButton->setEnabled(true);
    statusLabel->clear();
    // The flags are set before positioning and show(), because changing window flags hides a
    // widget.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Kept for paintEvent, which hands the index to the painter.
    monitorIndex = pageModel->getMonitorIndex();
    setWindowPosition(monitorIndex);
    setWindowState(Qt::WindowFullScreen);
    // Needed so mouseMoveEvent arrives without a button held and can bring the cursor back.
    setMouseTracking(true);
    show();
    QTimer::singleShot(1, this, &DisplayMeasurePatchesView::hideCursor);
    cursorTimer->start(0);
    // Only this app flavour gets the five-minute measurement limit.
    if (Utilities::getInstance()->getAppFlavor() == Kelm2Edition)
        measurementLimitTimer->start();
    // Power events reach eventFilter from any object while the page is shown.
    qApp->installEventFilter(this);
    // The model is told the page is shown before the run starts.
    pageModel->onPageShown(action);
    pageModel->startMeasure();
}

void DisplayMeasurePatchesView::setWindowPosition(int screen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // An index outside the list falls back to the primary screen. For example, -1, or 2 when there
    // are two screens.
    QScreen* target =
        screen >= 0 && screen < screens.size() ? screens.at(screen) : QGuiApplication::primaryScreen();
    if (!target)
        return;
    // A handle exists only once the native window has been created. Before that, only the geometry
    // is set.
    if (windowHandle())
        windowHandle()->setScreen(target);
    setGeometry(target->geometry());
}

void DisplayMeasurePatchesView::onDisplayColor(QColor color)
{
    patchColor = color;
    // Turns the painter on, so that paintEvent draws the new colour.
    painter->startPainting(true);
    // The patch is on screen before the loop's settle wait starts: a window not yet exposed would
    // drop the paint, and the instrument would read what was there before.
    waitUntilExposed();
    // repaint() paints at once rather than queuing, and processAllEvents lets the frame reach the
    // screen before this returns.
    repaint();
    Utilities::getInstance()->processAllEvents();
}

void DisplayMeasurePatchesView::waitUntilExposed()
{
    QWindow* handle = windowHandle();
    // There is nothing to wait for when the window has no native handle yet or is already visible.
    if (!handle || handle->isExposed())
        return;
    QElapsedTimer timer;
    timer.start();
    while (!handle->isExposed() && timer.elapsed() < EXPOSE_LIMIT_MS)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
}

void DisplayMeasurePatchesView::paintEvent(QPaintEvent*)
{
    // The painter fills the window with the current patch colour for the screen the page was
    // placed on.
    painter->paintOnScreen(this, patchColor, monitorIndex);
}

void DisplayMeasurePatchesView::onStatusMessage(QString message)
{
    statusLabel->setText(message);
}

void DisplayMeasurePatchesView::hideCursor()
{
    setCursor(Qt::BlankCursor);
}

void DisplayMeasurePatchesView::showArrowCursor()
{
    cursorTimer->stop();
    setCursor(Qt::ArrowCursor);
}

void DisplayMeasurePatchesView::mouseMoveEvent(QMouseEvent* event)
{
    // The timer is inactive after cancel or the end of the run, when the arrow stays visible.
    // While it is active, each move shows the arrow and restarts the 2000 ms countdown.
    if (cursorTimer->isActive()) {
        setCursor(Qt::ArrowCursor);
        cursorTimer->start(CURSOR_HIDE_AFTER_MOVE_MS);
    }
    QWidget::mouseMoveEvent(event);
}

void DisplayMeasurePatchesView::cancelProcess()
{
    // The button is disabled, so Escape and further clicks do nothing until showPage enables it
    // again.
    pageModel->stopMeasurePatches();
    statusLabel->clear();
    cancelButton->setText(tr("Canceling...."));
    cancelButton->setEnabled(false);
    showArrowCursor();
}

// Runs on the model's go-back signal and leaves the page without a result.
void DisplayMeasurePatchesView::OnPreviousPage()
{
    painter->startPainting(false);
    statusLabel->clear();
    hide();
    showArrowCursor();
    pageModel->onPreviousPageClicked();
}

void DisplayMeasurePatchesView::onMeasurementDone(bool success)
{
    painter->startPainting(false);
    // Hiding runs hideEvent, which removes the event filter and stops the limit timer before the
    // wizard moves on.
    hide();
    statusLabel->clear();
    showArrowCursor();
    if (success) {
        pageModel->onNextPageClicked();
        return;
    }
    // The run's flags say "stopped" before the wizard walks back over the pages that read them.
    cancelProcess();
    pageModel->onPreviousPageClicked();
    // The message box is modal: exec() blocks here until the user closes it.
    QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("QObject", "Application Error"),
                    QCoreApplication::translate("QObject", "Tandrel detected an error in measurements."));
    box.setObjectName(QStringLiteral("measurementErrorBox"));
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    pageModel->stopMeasurePatches();
    box.exec();
    showArrowCursor();
}

void DisplayMeasurePatchesView::onLaptopError(Kelm2CalibrationStatus status)
{
    // Turns the calibration status into translated text from the mapper's table.
    const QString text = kelm2CalibrationStatusMessages.translated(status);
    pageModel->showMessageBox(tr("Error"), text, false, this);
    showArrowCursor();
}

void DisplayMeasurePatchesView::onMeasurementLimitTimeout()
{
    showArrowCursor();
    pageModel->onMeasuremetLimitError();
}

bool DisplayMeasurePatchesView::eventFilter(QObject* watched, QEvent* event)
{
    // Power status 3 is reported as a suspend error, and 1 or 2 as a power error. Any other value
    // is ignored.
    if (event->type() == PowerEvent::PowerEventType()) {
        const int status = static_cast<PowerEvent*>(event)->status();
        if (status == 3)
            pageModel->onSuspendError();
        else if (status == 1 || status == 2)
            pageModel->onPowerError();
    }
    // The event is always passed on, so the filter only watches and never consumes one.
    return QWidget::eventFilter(watched, event);
}

void DisplayMeasurePatchesView::keyPressEvent(QKeyEvent* event)
{
    // Escape is the keyboard's Cancel: a full-screen window always has a way out.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape is still swallowed while a cancel is in progress, but it starts nothing new.
        if (cancelButton->isEnabled())
            cancelProcess();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DisplayMeasurePatchesView::hideEvent(QHideEvent* event)
{
    // Pairs with the install in showPage, so the filter is installed once per showing.
    qApp->removeEventFilter(this);
    measurementLimitTimer->stop();
    QWidget::hideEvent(event);
}
