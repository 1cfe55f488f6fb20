/*
 * Shows the full-screen patch window for automatic display control on the measured monitor and
 * relays the model's progress to it. showPage sets the window up and calls the model's
 * onPageShown. The model's signals then repaint the patch, change the message line or end the
 * page. A finished run hides the window and completes forward, while an error or an off-screen
 * instrument completes backward. Drawing is handed to the shared patch painter, which is switched
 * on for each patch and off whenever the page leaves.
 */
#include "DisplayDDCPageView.h"

#include "DisplayDDCPageModel.h"
#include "ScreenPatchesPainter.h"
#include "Utilities.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DisplayDDCPageView::DisplayDDCPageView(BaseWizardPageModel* baseModel, DisplayDDCPageModel* pageModel,
                                       ScreenPatchesPainter* painter, BaseWizardPageComponentAreas& areas)
    : BasePreCalPageView(areas), mBaseModel(baseModel), mPageModel(pageModel), mPainter(painter)
{
    setObjectName(QStringLiteral("DisplayDDCPage"));
    setAccessibleName(tr("Automatic Display Control"));
    // Starts hidden; onShowWizardPage makes it full screen when the page is reached.
    QWidget::setVisible(false);
    initPage();
    registerListeners();
}

void DisplayDDCPageView::initPage()
{
    mCancel = new QPushButton(tr("Cancel"), this);
    mCancel->setObjectName(QStringLiteral("cancelButton"));
    mCancel->setAccessibleName(tr("Cancel automatic display control"));
    // The cancel button starts hidden.
    mCancel->hide();
    mMessage = new QLabel(this);
    mMessage->setObjectName(QStringLiteral("messageLabel"));
    QPalette palette = mMessage->palette();
    // The text is black on the white start patch and set for every palette group, so focus changes
    // do not alter it; onDisplayPatchForDDC recolours it for each patch.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, Qt::black);
    mMessage->setPalette(palette);
    mMessage->setText(tr("Checking for Automatic Display Control..."));
    mMessage->setAccessibleName(mMessage->text());
    // Empty widgets on either side centre the button and message in the row, and the stretch above
    // keeps the row 50 pixels from the bottom.
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addSpacing(20);
    row->addWidget(new QWidget(this));
    row->addWidget(mCancel);
    row->addWidget(mMessage);
    row->addWidget(new QWidget(this));
    row->addSpacing(20);
    auto* column = new QVBoxLayout(this);
    column->addStretch();
    column->addLayout(row);
    column->addSpacing(50);
    Utilities::getInstance()->processAllEvents();
}

void DisplayDDCPageView::registerListeners()
{
    connect(mCancel, &QPushButton::clicked, this, &DisplayDDCPageView::cancelProcess);
    connect(mPageModel, &DisplayDDCPageModel::sgDisplayPatchForDDC, this,
            &DisplayDDCPageView::onDisplayPatchForDDC);
    connect(mPageModel, &DisplayDDCPageModel::sgFinishMeasurments, this,
            &DisplayDDCPageView::onMeasurementDone);
    connect(mPageModel, &DisplayDDCPageModel::sgDDCError, this, &DisplayDDCPageView::onPreviousPageClicked);
    connect(mPageModel, &DisplayDDCPageModel::sgShowWizardPage, this, &DisplayDDCPageView::onShowWizardPage);
    connect(mPageModel, &DisplayDDCPageModel::sgMeasurementError, this,
            &DisplayDDCPageView::onMeasurementError);
    connect(mPageModel, &DisplayDDCPageModel::sgIsAppleDisplay, this, &DisplayDDCPageView::onIsAppleDisplay);
}

void DisplayDDCPageView::setVisible(bool visible)
{
    QWidget::setVisible(visible);
}

void DisplayDDCPageView::showPage(PageAction action)
{
    // The busy cursor covers the model's onPageShown, which may initialise a controller before it
    // returns.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    onShowWizardPage();
    mPageModel->onPageShown(action);
    QApplication::restoreOverrideCursor();
}

void DisplayDDCPageView::onShowWizardPage()
{
    // Frameless, full screen and kept on top, on the monitor the model names.
    setWindowState(Qt::WindowFullScreen);
    setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    mMonitorIndex = mPageModel->getMonitorIndex();
    setWindowPosition(mMonitorIndex, false);
    show();
    // Each show starts on a white patch with the checking message, and the cursor is blanked
    // afterwards so it is not drawn over the patch.
    onDisplayPatchForDDC(255, 255, 255);
    mMessage->setText(tr("Checking for Automatic Display Control..."));
    mMessage->setAccessibleName(mMessage->text());
    Utilities::getInstance()->processAllEvents();
    setCursor(Qt::BlankCursor);
}

void DisplayDDCPageView::onDisplayPatchForDDC(int red, int green, int blue)
{
    QPalette palette = mMessage->palette();
    // The text turns white when the channel sum is under 387: grey 128,128,128 sums to 384 and
    // gets white text, while 130,130,130 sums to 390 and gets black.
    const QColor text = red + green + blue < 387 ? Qt::white : Qt::black;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, text);
    mMessage->setPalette(palette);
    mPatchColor = QColor(red, green, blue);
    mPainter->startPainting(true);
    // On screen before the instrument looks.
    repaint();
    activateWindow();
    Utilities::getInstance()->processAllEvents();
}

void DisplayDDCPageView::paintEvent(QPaintEvent*)
{
    // The shared painter draws the current patch colour for this monitor index.
    mPainter->paintOnScreen(this, mPatchColor, mMonitorIndex);
}

void DisplayDDCPageView::hideEvent(QHideEvent* event)
{
    // Undoes the blank cursor and the full-screen state, so the widget returns full screen only
    // through onShowWizardPage.
    setCursor(Qt::ArrowCursor);
    setWindowState(Qt::WindowNoState);
    BasePreCalPageView::hideEvent(event);
}

void DisplayDDCPageView::onIsAppleDisplay(bool apple)
{
    mMessage->setText(apple
                          ? tr("Automatic display control is now optimizing the luminance of your display.")
                          : tr("Automatic display control is now optimizing the color temperature, contrast, "
                               "and luminance of your display."));
    mMessage->setAccessibleName(mMessage->text());
    Utilities::getInstance()->processAllEvents();
}

// The success flag is not used: either way the page moves forward, and the failure page decides
// from ddcCalibrated.
void DisplayDDCPageView::onMeasurementDone(bool)
{
    mPainter->startPainting(false);
    hide();
    mPageModel->onNextPageClicked();
}

void DisplayDDCPageView::onPreviousPageClicked()
{
    mPainter->startPainting(false);
    hide();
    mPageModel->onPreviousPageClicked();
}

// A measurement error leaves the page backward, the same way as sgDDCError.
void DisplayDDCPageView::onMeasurementError()
{
    onPreviousPageClicked();
}

void DisplayDDCPageView::onNextPageClicked()
{
    mPainter->startPainting(false);
    hide();
    mPageModel->onNextPageClicked();
}

// Stopping reports failure through the model, which ends in onMeasurementDone and a step forward.
void DisplayDDCPageView::cancelProcess()
{
    mPageModel->stopMeasurePatches();
}
