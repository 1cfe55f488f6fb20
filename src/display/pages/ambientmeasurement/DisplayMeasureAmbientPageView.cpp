/*
 * Builds the ambient light page and turns each model signal into a screen state. initPage picks,
 * per edition, the labels shown, the ready and measured pictures and the help page. The state
 * slots then set the status text, the picture that paintEvent draws at the bottom left, and which
 * of Next and Measure are enabled; each ends in finishState. Button clicks and wizard navigation
 * go straight to the model, and hiding the page through the wizard runs pageHideTeardown, which
 * stops the model listening.
 */
#include "DisplayMeasureAmbientPageView.h"

#include "BaseWizardPageModel.h"
#include "DisplayMeasureAmbientPageModel.h"
#include "IUtilities.h"
#include "PreCalViewSupport.h"
#include "Utilities.h"

#include <QApplication>
#include <QPainter>

namespace {

// Rounds the lux to a whole number, so 523.6 reads "524".
QString levelText(double lux)
{
    return DisplayMeasureAmbientPageView::tr("\nYour room's current ambient light level is %1 lux.\n")
        .arg(lux, 0, 'f', 0);
}

} // namespace

DisplayMeasureAmbientPageView::DisplayMeasureAmbientPageView(BaseWizardPageModel* base,
                                                             DisplayMeasureAmbientPageModel* model,
                                                             BaseWizardPageComponentAreas& areas)
    : WizardViewWidget(areas), baseModel(base), pageModel(model)
{
    // The page starts hidden; showPage makes it visible.
    hide();
    initPage();
    using Model = DisplayMeasureAmbientPageModel;
    using View = DisplayMeasureAmbientPageView;
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this, &View::onPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &View::onNextPageClicked);
    // sgAmbientLevel and onAmbientLevel are overloaded, so qOverload picks the matching pair: the
    // two-argument form carries the target, the one-argument form the lux alone.
    connect(pageModel, qOverload<double, double>(&Model::sgAmbientLevel), this,
            qOverload<double, double>(&View::onAmbientLevel));
    connect(pageModel, qOverload<double>(&Model::sgAmbientLevel), this,
            qOverload<double>(&View::onAmbientLevel));
    connect(pageModel, &Model::sgAmbientLevelHigh, this, &View::onAmbientLevelTooHigh);
    connect(pageModel, &Model::sgAmbientLevelLow, this, &View::onAmbientLevelTooLow);
    connect(pageModel, &Model::sgReady, this, &View::onReady);
    connect(pageModel, &Model::sgDiffuserWrong, this, &View::onErrorDeviceMode);
    connect(pageModel, &Model::sgAmbientMeasuredDiffuserWrong, this, &View::onMeasuredErrorDeviceMode);
    connect(pageModel, &Model::sgNotConnected, this, &View::onErrorDeviceNotConnected);
    connect(pageModel, &Model::sgMeasuring, this, &View::onMeasuring);
    connect(pageModel, &Model::sgManualLuminance, this, &View::onManualLuminance);
}

DisplayMeasureAmbientPageView::~DisplayMeasureAmbientPageView() = default;

// Reads the edition from the Utilities singleton, not from the model's branch data.
SolutionEnum DisplayMeasureAmbientPageView::edition() const
{
    return Utilities::getInstance()->getAppFlavor();
}

void DisplayMeasureAmbientPageView::initPage()
{
    ui.setupUi(this);
    setPageTitleText(ui.lblPageTitle->text());
    setNextButtonEnabled(false);
    setDefaultButton(ui.btnMeasure);

    ui.lblWarning->setPixmap(PreCalViewSupport::monitorPicture(QStringLiteral("warning")));
    ui.lblWarning->setAccessibleName(tr("Warning"));
    ui.lblWarning->hide();
    // Every status label starts hidden; the edition then shows its own set.
    for (QLabel* label :
         {ui.lblDiffuserOutOfPosition, ui.lblInfoDisplay, ui.lblInfo, ui.lblClickDisplay,
          ui.lblMeasurementStatus, ui.lblPellanMeasurementStatus, ui.lblPellanInfo, ui.lblPellanClick})
        label->hide();

    const SolutionEnum flavor = edition();
    // In the Pellan edition the same picture serves both before and after measuring.
    if (flavor == PellanEdition) {
        for (QLabel* label : {ui.lblPellanInfo, ui.lblPellanClick, ui.lblPellanMeasurementStatus})
            label->show();
        readyImage = PreCalViewSupport::monitorPicture(QStringLiteral("AmbientLightPellan"));
        measuredImage = readyImage;
    } else {
        if (flavor == TandrelScreen) {
            ui.lblInfoDisplay->show();
            ui.lblClickDisplay->show();
            ui.videoLink->videoName = QStringLiteral("1A");
        } else {
            ui.lblMeasurementStatus->show();
            ui.lblInfo->show();
        }
        // TandrelStudio and ResellerEdition use the photo variants of the how-to pictures.
        const bool photo = flavor == TandrelStudio || flavor == ResellerEdition;
        readyImage = PreCalViewSupport::monitorPicture(photo ? QStringLiteral("AmbientHowToPhoto")
                                                             : QStringLiteral("AmbientHowTo"));
        measuredImage = PreCalViewSupport::monitorPicture(photo ? QStringLiteral("AmbientHowToDonePhoto")
                                                                : QStringLiteral("AmbientHowToDone"));
    }
    // Only edition 8 offers a tutorial video on this page.
    if (ui.videoLink->videoName.isEmpty())
        ui.videoLink->hide();
    diffuserImage = PreCalViewSupport::monitorPicture(QStringLiteral("AmbientDiffuser"));
    noDeviceImage = PreCalViewSupport::monitorPicture(QStringLiteral("No_Device"));
    // paintEvent draws the ready picture until a state slot replaces it.
    currentPicture = readyImage;
    ui.btnMeasure->setAccessibleName(ui.btnMeasure->text());
    setBranchTitleText(tr("Profile My Display"));
    setBranchDeviceName(baseModel ? baseModel->getDeviceName() : QString());
    setHelpPageName(flavor == PellanEdition ? QStringLiteral("Measure_Ambient_Lighting_Pellan20.htm")
                                            : QStringLiteral("Measure_Ambient.htm"));
}

void DisplayMeasureAmbientPageView::showPage(PageAction action)
{
    setPageStepNumberText(baseModel ? baseModel->getStepNumberText() : QString());
    setVisible(true);
    // The model is told last, so the signals it sends from onPageShown find the page set up and
    // visible.
    pageModel->onPageShown(action);
}

void DisplayMeasureAmbientPageView::pageHideTeardown()
{
    pageModel->stopListening();
}

void DisplayMeasureAmbientPageView::paintEvent(QPaintEvent* event)
{
    if (!currentPicture.isNull()) {
        QPainter painter(this);
        // Uses the logical height so a high-DPI pixmap still sits flush with the bottom: a
        // 200-pixel picture in a 500-pixel page is drawn at y 300.
        const int pictureHeight = qRound(currentPicture.deviceIndependentSize().height());
        painter.drawPixmap(QPoint(0, height() - pictureHeight), currentPicture);
    }
    // The base class paints afterwards, over the picture.
    WizardViewWidget::paintEvent(event);
}

void DisplayMeasureAmbientPageView::setMeasureLabelColor(unsigned int role)
{
    const QPalette::ColorRole roles[] = {QPalette::WindowText, QPalette::HighlightedText,
                                         QPalette::ToolTipText};
    // Maps 0 to WindowText, 1 to HighlightedText and 2 to ToolTipText; any larger value falls back
    // to WindowText. The chosen application colour goes into the label's WindowText role, which a
    // label draws its text with.
    const QPalette::ColorRole chosen = role < 3 ? roles[role] : QPalette::WindowText;
    QPalette palette = ui.lblMeasureButtonLabel->palette();
    palette.setColor(QPalette::WindowText, QApplication::palette().color(chosen));
    ui.lblMeasureButtonLabel->setPalette(palette);
}

// setupUi connects this slot by name. It clears the diffuser warning before the model is asked to
// measure.
void DisplayMeasureAmbientPageView::on_btnMeasure_clicked()
{
    ui.lblDiffuserOutOfPosition->hide();
    pageModel->onMeasureClicked();
}

void DisplayMeasureAmbientPageView::onPreviousPageClicked()
{
    // The page is hidden before the model stops listening and reports the page done.
    hide();
    pageModel->onPreviousPageClicked();
}

void DisplayMeasureAmbientPageView::onNextPageClicked()
{
    hide();
    pageModel->onNextPageClicked();
}

void DisplayMeasureAmbientPageView::onManualLuminance(bool manual)
{
    // Manual luminance drops the display info label and asks for the instrument beside the
    // display; otherwise the label is shown with the print-viewing text.
    if (manual) {
        ui.lblInfoDisplay->hide();
        ui.lblClickDisplay->setText(
            tr("Place your Tandrel Screen instrument on your work surface next to your display.  Be sure the "
               "ambient diffuser is in place over the instrument optics.  Click \"Measure\" when you are "
               "ready."));
    } else {
        ui.lblClickDisplay->setText(tr(
            "Place your Tandrel on your work surface under the lighting conditions you normally use to view "
            "your printed output.  Be sure the ambient diffuser is in place over the instrument optics. "
            "Click "
            "\"Measure\" when you are ready."));
        ui.lblInfoDisplay->show();
    }
}

void DisplayMeasureAmbientPageView::finishState()
{
    // Highlighted text is white in this look: the status stands in the window's text colour to be read.
    setMeasureLabelColor(0);
    repaint();
}

// Measure is enabled and Next disabled, since there is no result yet.
void DisplayMeasureAmbientPageView::onReady()
{
    ui.lblMeasureButtonLabel->clear();
    currentPicture = readyImage;
    setNextButtonEnabled(false);
    ui.btnMeasure->setEnabled(true);
    ui.lblWarning->hide();
    ui.lblDiffuserOutOfPosition->hide();
    ui.videoLink->hide();
    finishState();
}

// Both buttons stay disabled until the reading answers.
void DisplayMeasureAmbientPageView::onMeasuring()
{
    ui.lblMeasureButtonLabel->setText(tr("\nTandrel is measuring.  Please wait...\n"));
    currentPicture = readyImage;
    setNextButtonEnabled(false);
    ui.btnMeasure->setEnabled(false);
    ui.lblWarning->hide();
    ui.lblDiffuserOutOfPosition->hide();
    ui.videoLink->hide();
    finishState();
}

// The diffuser is off the lens before any result: the page shows the diffuser picture and the
// rotate message, with neither button enabled.
void DisplayMeasureAmbientPageView::onErrorDeviceMode()
{
    ui.lblMeasureButtonLabel->clear();
    currentPicture = diffuserImage;
    setNextButtonEnabled(false);
    ui.btnMeasure->setEnabled(false);
    ui.lblWarning->hide();
    ui.lblDiffuserOutOfPosition->setText(tr("Ambient diffuser is not covering the lens.  Please rotate."));
    ui.lblDiffuserOutOfPosition->show();
    ui.videoLink->hide();
    finishState();
}

// The warning icon is shown only in this state.
void DisplayMeasureAmbientPageView::onErrorDeviceNotConnected()
{
    ui.lblMeasureButtonLabel->setText(tr("\nTandrel Screen not connected. Please connect now.\n"));
    currentPicture = noDeviceImage;
    setNextButtonEnabled(false);
    ui.btnMeasure->setEnabled(false);
    ui.lblWarning->show();
    ui.lblDiffuserOutOfPosition->hide();
    ui.videoLink->hide();
    finishState();
}

// Every result slot shares this. It enables Next and Measure, shows the measured picture, and
// clears the default button, so Measure, made default in initPage, no longer is. hideVideo is true
// for the low and high results; the normal results leave the video link as it was.
void DisplayMeasureAmbientPageView::showMeasured(const QString& status, bool hideVideo)
{
    ui.lblMeasureButtonLabel->setText(status);
    currentPicture = measuredImage;
    setNextButtonEnabled(true);
    ui.btnMeasure->setEnabled(true);
    ui.lblWarning->hide();
    ui.lblDiffuserOutOfPosition->hide();
    if (hideVideo)
        ui.videoLink->hide();
    setDefaultButton(nullptr);
    finishState();
}

void DisplayMeasureAmbientPageView::onAmbientLevel(double lux, double targetLuminance)
{
    // Both numbers are rounded to whole units, so 523.6 lux and 105.2 cd/m² read "524" and "105".
    showMeasured(tr("Your room's current ambient light level is %1 lux\nBased on this measurement, your "
                    "display's luminance will be set to %2 cd/m\u00B2.")
                     .arg(lux, 0, 'f', 0)
                     .arg(targetLuminance, 0, 'f', 0),
                 false);
}

void DisplayMeasureAmbientPageView::onAmbientLevel(double lux)
{
    // Used when luminance is manual, so no target is shown.
    showMeasured(levelText(lux), false);
}

void DisplayMeasureAmbientPageView::onAmbientLevelTooLow(double lux)
{
    // Shown when the target fell under LOWEST_TARGET; the message gives only the lux, not the
    // clamped target.
    showMeasured(
        levelText(lux) + QStringLiteral("\n") +
            tr("The ambient measurement taken was very low. If you wish to try again, reposition the "
               "device on your work surface so that the ambient diffuser is facing up, then click "
               "\"Measure\" again."),
        true);
}

void DisplayMeasureAmbientPageView::onAmbientLevelTooHigh(double lux)
{
    showMeasured(
        levelText(lux) + QStringLiteral("\n") +
            tr("The ambient measurement taken was very high. If you wish to try again, reposition your "
               "device away from any direct light sources and click \"Measure\" again."),
        true);
}

// A result exists but the diffuser is off: the last status text stays, Next stays available, and
// Measure is disabled until the diffuser is back.
void DisplayMeasureAmbientPageView::onMeasuredErrorDeviceMode()
{
    ui.lblMeasureButtonLabel->show();
    currentPicture = measuredImage;
    setNextButtonEnabled(true);
    ui.btnMeasure->setEnabled(false);
    ui.lblWarning->hide();
    ui.lblDiffuserOutOfPosition->hide();
    ui.videoLink->hide();
    setDefaultButton(nullptr);
    finishState();
}
