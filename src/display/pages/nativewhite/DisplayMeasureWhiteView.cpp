/*
 * Shows the white page full screen on the branch's monitor and paints whatever colour the model
 * sends. showPage lets the model connect and check the instrument before startMeasure, so
 * startMeasure finds the visit either live or already gone back. Hiding, Escape and the model's
 * hide signal all leave the model no longer listening. A failed reading is reported in a message
 * box only after the page has gone back.
 */
#include "DisplayMeasureWhiteView.h"

#include "DisplayMeasureWhiteModel.h"
#include "ScreenPatchesPainter.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QHideEvent>
#include <QKeyEvent>

DisplayMeasureWhiteView::DisplayMeasureWhiteView(BaseWizardPageModel* base, DisplayMeasureWhiteModel* model,
                                                 ScreenPatchesPainter* patchPainter,
                                                 BaseWizardPageComponentAreas& areas)
    : BasePreCalPageView(areas), baseModel(base), pageModel(model), painter(patchPainter)
{
    setObjectName(QStringLiteral("DisplayMeasureWhitePage"));
    setAccessibleName(tr("Measuring the display's white"));
    connect(pageModel, &DisplayMeasureWhiteModel::sgDisplayColor, this,
            &DisplayMeasureWhiteView::onDisplayColor);
    connect(pageModel, &DisplayMeasureWhiteModel::sgHidePage, this, &DisplayMeasureWhiteView::onHidePage);
    // Told once the instrument's signal has been handled and the wizard is back on the page before.
    connect(pageModel, &DisplayMeasureWhiteModel::sgMeasurementFailed, this,
            &DisplayMeasureWhiteView::onMeasurementFailed, Qt::QueuedConnection);
}

void DisplayMeasureWhiteView::showPage(PageAction action)
{
    setWindowState(Qt::WindowFullScreen);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);
    // Kept for paintEvent, which paints on that monitor.
    monitorIndex = pageModel->getMonitorIndex();
    setWindowPosition(monitorIndex, false);
    show();
    activateWindow();
    setFocus();
    // Order matters: onPageShown connects and may already go back, and startMeasure arms the wait
    // only while still listening.
    pageModel->onPageShown(action);
    pageModel->startMeasure();
}

void DisplayMeasureWhiteView::onDisplayColor(QColor color)
{
    patchColor = color;
    if (painter)
        painter->startPainting(true);
    update();
    Utilities::getInstance()->processAllEvents();
}

void DisplayMeasureWhiteView::paintEvent(QPaintEvent*)
{
    if (painter)
        painter->paintOnScreen(this, patchColor, monitorIndex);
}

void DisplayMeasureWhiteView::hideEvent(QHideEvent* event)
{
    BasePreCalPageView::hideEvent(event);
    // Also runs after onHidePage, when the model has already unregistered; the repeated call then
    // does nothing more.
    pageModel->unregisterPageShownListeners();
}

void DisplayMeasureWhiteView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Only a live visit goes back; once a visit has ended, the key is simply swallowed.
        if (pageModel->isListening())
            pageModel->onPreviousPageClicked();
        event->accept();
        return;
    }
    BasePreCalPageView::keyPressEvent(event);
}

void DisplayMeasureWhiteView::onMeasurementFailed()
{
    Utilities::getInstance()->showMessageBox(
        QCoreApplication::translate("QObject", "Application Error"),
        QCoreApplication::translate("QObject", "Tandrel detected an error in measurements."), false, nullptr);
}

void DisplayMeasureWhiteView::onHidePage()
{
    // Painting stops before the window hides, so no patch is drawn for a page that has left.
    if (painter)
        painter->startPainting(false);
    hide();
}
