/*
 * Builds the flare page and keeps it in step with DisplayMeasureFlarePageModel: user actions
 * (Measure, space, Escape, Previous, Next) go to the model, and the model's signals switch the
 * picture, labels, buttons and cursor. showPage hands control to the model, which answers with
 * sgReady, sgDiffuserWrong or sgNotConnected. Measure leads to sgMeasuring, which puts a
 * full-screen backdrop carrying the progress bar on the measured display. sgMeasureInProgress then
 * moves the bar, and sgFlareMeasurementCompleted takes the backdrop down. Hiding the page releases
 * the keyboard, restores the cursor and stops the model listening.
 */
#include "DisplayMeasureFlarePageView.h"

#include "BaseWizardPageModel.h"
#include "DisplayMeasureFlarePageModel.h"
#include "PreCalViewSupport.h"
#include "Utilities.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

namespace {

// Fixed size of the progress bar in the backdrop; it is flanked by 20 px of spacing on each side.
constexpr int BAR_WIDTH = 200;
constexpr int BAR_HEIGHT = 25;

} // namespace

DisplayMeasureFlarePageView::DisplayMeasureFlarePageView(BaseWizardPageModel* base,
                                                         DisplayMeasureFlarePageModel* model,
                                                         BaseWizardPageComponentAreas& areas)
    : WizardViewWidget(areas), baseModel(base), pageModel(model)
{
    // The page stays hidden until showPage makes it visible.
    hide();
    initPage();
    using Model = DisplayMeasureFlarePageModel;
    using View = DisplayMeasureFlarePageView;
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this, &View::onPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &View::onNextPageClicked);
    connect(pageModel, &Model::sgFlareMeasurementCompleted, this, &View::onFlareMeasurementCompleted);
    connect(pageModel, &Model::sgReady, this, &View::onReady);
    connect(pageModel, &Model::sgDiffuserWrong, this, &View::onErrorDeviceMode);
    connect(pageModel, &Model::sgNotConnected, this, &View::onErrorDeviceNotConnected);
    connect(pageModel, &Model::sgMeasuring, this, &View::onMeasuring);
    connect(pageModel, &Model::sgMeasureInProgress, this, &View::onFlareMeasurementPartiallyComplete);
}

DisplayMeasureFlarePageView::~DisplayMeasureFlarePageView()
{
    // Pops any blank override cursor this page pushed, so the application is not left with an
    // invisible pointer.
    showCursor();
    // progressBar is a QPointer to a widget that may have been reparented into the backdrop. If
    // that parent already deleted it, data() is null and the delete does nothing.
    delete progressBar.data();
}

void DisplayMeasureFlarePageView::initPage()
{
    ui.setupUi(this);
    // Measure stays disabled until showPage enables it.
    ui.btnMeasure->setEnabled(false);
    ui.btnMeasure->setAccessibleName(ui.btnMeasure->text());
    setPageTitleText(ui.lblPageTitle->text());
    setNextButtonEnabled(false);
    setDefaultButton(ui.btnMeasure);
    readyPicture = PreCalViewSupport::monitorPicture(QStringLiteral("FlareHowTo"));
    donePicture = PreCalViewSupport::monitorPicture(QStringLiteral("FlareHowToDone"));
    diffuserPicture = PreCalViewSupport::monitorPicture(QStringLiteral("MeasuringDiffuser"));
    noDevicePicture = PreCalViewSupport::monitorPicture(QStringLiteral("No_Device"));
    ui.lblWarning->setPixmap(PreCalViewSupport::monitorPicture(QStringLiteral("warning")));
    ui.lblWarning->setAccessibleName(tr("Warning"));
    ui.greenCheckLabel->setAccessibleName(tr("Measurement complete"));
    ui.lblWarning->hide();
    ui.greenCheckLabel->hide();
    ui.lblNotConnectedString->hide();
    ui.lblWrongPositionString->hide();

    // Created without a parent; showBackdrop's layout later reparents it into the backdrop.
    progressBar = new QProgressBar;
    progressBar->setObjectName(QStringLiteral("flareProgressBar"));
    progressBar->setAccessibleName(tr("Flare measurement progress"));
    progressBar->setFixedSize(BAR_WIDTH, BAR_HEIGHT);
    progressBar->setTextVisible(false);
    progressBar->hide();

    setFocusPolicy(Qt::WheelFocus);
    setBranchTitleText(tr("Profile My Display"));
    setBranchDeviceName(baseModel ? baseModel->getDeviceName() : QString());
    const bool pellan = Utilities::getInstance()->getAppFlavor() == PellanEdition;
    setHelpPageName(pellan ? QStringLiteral("Measure_Flare_Lighting_Pellan20.htm")
                           : QStringLiteral("Measure_Flare.htm"));
}

// The page is made visible before the model is told, because onReady only grabs the keyboard when
// the page is visible. grabKeyboard routes space and Escape to keyPressEvent.
void DisplayMeasureFlarePageView::showPage(PageAction action)
{
    setFocusPolicy(Qt::WheelFocus);
    setMouseTracking(true);
    ui.btnMeasure->setEnabled(true);
    setPageStepNumberText(baseModel ? baseModel->getStepNumberText() : QString());
    setVisible(true);
    setFocus();
    grabKeyboard();
    pageModel->onPageShown(action);
}

void DisplayMeasureFlarePageView::keyPressEvent(QKeyEvent* event)
{
    // Space acts only while Measure is visible and enabled. The error states hide it and
    // onMeasuring disables it, so space is ignored then.
    if (event->key() == Qt::Key_Space && ui.btnMeasure->isVisible() && ui.btnMeasure->isEnabled()) {
        on_btnMeasure_clicked();
        return;
    }
    // Escape takes the user out of the full-screen readings back to the page.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && pageModel->isMeasuring()) {
        pageModel->stopMeasuring();
        return;
    }
    // Any other key goes to the base widget's handling.
    WizardViewWidget::keyPressEvent(event);
}

void DisplayMeasureFlarePageView::paintEvent(QPaintEvent* event)
{
    // The picture is anchored to the bottom-left corner in logical pixels. For example, a 400
    // px-high pixmap at device pixel ratio 2 is 200 units high, so on a 600-high page it is drawn
    // at y 400. The base paint runs afterwards, on top.
    if (!currentPicture.isNull()) {
        QPainter painter(this);
        const int pictureHeight = qRound(currentPicture.deviceIndependentSize().height());
        painter.drawPixmap(QPoint(0, height() - pictureHeight), currentPicture);
    }
    WizardViewWidget::paintEvent(event);
}

void DisplayMeasureFlarePageView::pageShowSetup()
{
    // The arrow cursor is set on both the page and the backdrop.
    setCursor(Qt::ArrowCursor);
    if (areas.fullScreenBackdrop)
        areas.fullScreenBackdrop->setCursor(Qt::ArrowCursor);
}

void DisplayMeasureFlarePageView::pageHideTeardown()
{
    hideBackdrop();
    showCursor();
    releaseKeyboard();
    // Leaving the page by any way (Home included) stops its listening.
    pageModel->stopListening();
}

void DisplayMeasureFlarePageView::showBackdrop()
{
    // Without a backdrop or a bar there is nothing to show.
    QWidget* backdrop = areas.fullScreenBackdrop;
    if (!backdrop || !progressBar)
        return;
    // The layout is built only on the first showing, while the bar is not yet a child of the
    // backdrop. The old layout is deleted first because a widget holds at most one layout. The
    // stretch pushes the bar to the bottom, 10 px above the edge.
    if (progressBar->parentWidget() != backdrop) {
        delete backdrop->layout();
        auto* column = new QVBoxLayout(backdrop);
        column->addStretch();
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addSpacing(20);
        row->addWidget(progressBar);
        row->addSpacing(20);
        column->addLayout(row);
        column->addSpacing(10);
    }
    // Picks the display being profiled. An index outside the screen list, for example 2 with two
    // screens, falls back to the primary screen.
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int index = pageModel->getMonitorIndex();
    QScreen* screen =
        index >= 0 && index < screens.size() ? screens.at(index) : QGuiApplication::primaryScreen();
    // Geometry is set before going full screen, so the backdrop fills that display rather than
    // another one.
    if (screen)
        backdrop->setGeometry(screen->geometry());
    backdrop->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    backdrop->setWindowState(Qt::WindowFullScreen);
    backdrop->show();
    backdrop->raise();
}

void DisplayMeasureFlarePageView::hideBackdrop()
{
    // Resetting the window state lets the next showBackdrop apply full screen again.
    if (progressBar)
        progressBar->hide();
    if (areas.fullScreenBackdrop) {
        areas.fullScreenBackdrop->hide();
        areas.fullScreenBackdrop->setWindowState(Qt::WindowNoState);
    }
}

// Disables Measure and releases the keyboard so the neighbouring page gets key presses.
void DisplayMeasureFlarePageView::onPreviousPageClicked()
{
    hide();
    if (progressBar)
        progressBar->hide();
    ui.btnMeasure->setEnabled(false);
    pageModel->onPreviousPageClicked();
    releaseKeyboard();
}

void DisplayMeasureFlarePageView::onNextPageClicked()
{
    if (progressBar)
        progressBar->hide();
    ui.btnMeasure->setEnabled(false);
    hide();
    releaseKeyboard();
    pageModel->onNextPageClicked();
}

// The old wrong-position message is cleared before the model decides the next state.
void DisplayMeasureFlarePageView::on_btnMeasure_clicked()
{
    ui.lblWrongPositionString->hide();
    pageModel->onMeasureClicked();
    hideCursor();
}

// The override cursor is pushed only once, so the single restore in showCursor pops it. The
// pointer is moved on every call, for example to (799, 599) in page coordinates on an 800×600
// page.
void DisplayMeasureFlarePageView::hideCursor()
{
    if (!cursorHidden) {
        QApplication::setOverrideCursor(Qt::BlankCursor);
        cursorHidden = true;
    }
    QCursor::setPos(mapToGlobal(QPoint(width() - 1, height() - 1)));
}

void DisplayMeasureFlarePageView::showCursor()
{
    if (cursorHidden) {
        QApplication::restoreOverrideCursor();
        cursorHidden = false;
    }
}

// Role 0 maps to WindowText, 1 to HighlightedText and 2 to ToolTipText; any value of 3 or more
// falls back to WindowText. The colour is set for all three colour groups, so it does not change
// when the window is inactive or disabled.
void DisplayMeasureFlarePageView::setMeasureLabelColor(unsigned int role)
{
    const QPalette::ColorRole roles[] = {QPalette::WindowText, QPalette::HighlightedText,
                                         QPalette::ToolTipText};
    const QColor colour = QApplication::palette().color(role < 3 ? roles[role] : QPalette::WindowText);
    QPalette palette = ui.lblMeasureButtonLabel->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, colour);
    ui.lblMeasureButtonLabel->setPalette(palette);
}

void DisplayMeasureFlarePageView::onMeasuring()
{
    setMeasureLabelColor(0);
    ui.lblMeasureButtonLabel->clear();
    ui.lblMeasurementInstructions->show();
    setNextButtonEnabled(false);
    ui.lblWarning->hide();
    ui.btnMeasure->setEnabled(false);
    // The backdrop is built and shown before the bar is shown, so the bar appears inside it.
    showBackdrop();
    if (progressBar)
        progressBar->show();
    hideCursor();
    ui.greenCheckLabel->hide();
}

void DisplayMeasureFlarePageView::onFlareMeasurementPartiallyComplete(int done, int total)
{
    if (!progressBar)
        return;
    // The maximum is taken from each call: done 3 of total 5 fills 60%. The cursor is hidden again
    // only while readings remain.
    progressBar->setMaximum(total);
    progressBar->setValue(done);
    if (done < total)
        hideCursor();
}

void DisplayMeasureFlarePageView::onFlareMeasurementCompleted(bool success)
{
    showCursor();
    hideBackdrop();
    // Next is enabled whether or not the readings succeeded.
    setNextButtonEnabled(true);
    ui.greenCheckLabel->setPixmap(PreCalViewSupport::monitorPicture(QStringLiteral("GreenCheckBackground")));
    if (success) {
        ui.greenCheckLabel->show();
        setMeasureLabelColor(2);
        ui.lblMeasureButtonLabel->setText(tr("Measurement complete. Flare detected."));
        // Clearing the default button stops Enter from triggering Measure after a successful run.
        setDefaultButton(nullptr);
    } else {
        setMeasureLabelColor(0);
        ui.lblMeasureButtonLabel->setText(
            tr("Error encountered while taking flare measurements. Click Measure to re-take measurements."));
    }
}

void DisplayMeasureFlarePageView::onReady()
{
    setMeasureLabelColor(0);
    ui.lblMeasureButtonLabel->clear();
    ui.lblNotConnectedString->hide();
    ui.lblWrongPositionString->hide();
    ui.lblMeasurementInstructions->show();
    setNextButtonEnabled(false);
    ui.btnMeasure->show();
    ui.btnMeasure->setEnabled(true);
    currentPicture = readyPicture;
    // repaint draws the new picture at once rather than on a queued update.
    repaint();
    ui.lblWarning->hide();
    ui.greenCheckLabel->hide();
    setFocusPolicy(Qt::WheelFocus);
    // The keyboard is grabbed only while the page is shown.
    if (isVisible())
        grabKeyboard();
}

void DisplayMeasureFlarePageView::onErrorDeviceNotConnected()
{
    showCursor();
    ui.lblNotConnectedString->setText(tr("Tandrel Screen not connected. Please connect now."));
    ui.lblNotConnectedString->show();
    ui.lblMeasurementInstructions->hide();
    ui.lblWrongPositionString->hide();
    // Hiding Measure also disables the space shortcut, because keyPressEvent requires the button
    // to be visible.
    ui.btnMeasure->hide();
    ui.btnMeasure->setEnabled(false);
    setNextButtonEnabled(false);
    currentPicture = noDevicePicture;
    repaint();
    ui.lblWarning->show();
    ui.greenCheckLabel->hide();
}

void DisplayMeasureFlarePageView::onErrorDeviceMode()
{
    showCursor();
    ui.lblWrongPositionString->setText(
        tr("Ambient diffuser is covering the lens. Please rotate to the rear position."));
    ui.lblWrongPositionString->show();
    ui.lblMeasurementInstructions->hide();
    ui.lblNotConnectedString->hide();
    // As with the not-connected state, a hidden Measure button leaves space without effect.
    ui.btnMeasure->hide();
    ui.btnMeasure->setEnabled(false);
    setNextButtonEnabled(false);
    currentPicture = diffuserPicture;
    repaint();
    ui.lblWarning->hide();
    ui.greenCheckLabel->hide();
}
