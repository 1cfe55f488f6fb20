/*
 * Shows two check boxes, one for ambient-light optimisation and one for flare correction, and
 * passes the user's choices to the page model. The model's sgSetPrintOptimization and sgSetFlare
 * signals set the boxes from stored values. The boxes' state changes are auto-connected by name
 * and call back into the model. Next and Previous hide the page before the model completes it.
 */
#include "DisplayCalibrationAdvancedSettingsPageView.h"

#include "IDisplayCalibrationAdvancedSettingsPageModel.h"
#include "IUtilities.h"
#include "VideoWidget.h"
#include "WideWrapLabel.h"
#include "WrapCheckBox.h"

#include <QApplication>

DisplayCalibrationAdvancedSettingsPageView::DisplayCalibrationAdvancedSettingsPageView(
    IDisplayCalibrationAdvancedSettingsPageModel* model, BaseWizardPageComponentAreas& componentAreas)
    : WizardViewWidget(componentAreas), pageModel(model)
{
    // The form is built first because the connections and slots below use its widgets.
    setupForm();
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this,
            &DisplayCalibrationAdvancedSettingsPageView::onPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this,
            &DisplayCalibrationAdvancedSettingsPageView::onNextPageClicked);
    // These use string-based connections and are made only when the model is a QObject; otherwise
    // the boxes are never set from the model.
    if (auto* modelObject = dynamic_cast<QObject*>(pageModel)) {
        connect(modelObject, SIGNAL(sgSetPrintOptimization(bool)), this, SLOT(onSetPrintOptimization(bool)));
        connect(modelObject, SIGNAL(sgSetFlare(bool)), this, SLOT(onSetFlare(bool)));
    }
    // The page stays hidden until showPage is called.
    hide();
}

DisplayCalibrationAdvancedSettingsPageView::~DisplayCalibrationAdvancedSettingsPageView() = default;

void DisplayCalibrationAdvancedSettingsPageView::setupForm()
{
    ui.setupUi(this);
    // Without utilities the build's own flavor chooses the help page.
    const SolutionEnum edition = utilities ? utilities->getAppFlavor() : BUILD_APP_FLAVOR;
    setBranchTitleTextForApplicationType(edition, MONITOR_TYPE_LCD);
    BaseViewWidget::setDevicePixmap(QStringLiteral("LCD_Monitor"));
    setPageTitleText(ui.lblAdvancedOptionsTitle->text());
    // Several editions share the advanced options help page; every other edition gets its own
    // display-type help page.
    switch (edition) {
    case TandrelSketch:
    case TandrelStudio:
    case ResellerEdition:
    case TandrelScreen:
        setHelpPageName(QStringLiteral("Advanced_Options.htm"));
        break;
    case PellanEdition:
        setHelpPageName(QStringLiteral("Verify_Display_Type_Pellan20.htm"));
        break;
    case Pellmora:
        setHelpPageName(QStringLiteral("Verify_Display_Type_Pellmora.htm"));
        break;
    default:
        setHelpPageName(QStringLiteral("Verify_Display_Type.htm"));
        break;
    }
    // The wrapping boxes show their text in their own label.
    for (WrapCheckBox* box : {ui.cbAmbientLight, ui.cbFlareCorrect})
        box->textLabel->setText(box->text());
    ui.ambientVideoWidget->videoName = QStringLiteral("2B");
    ui.flareVideoWidget->videoName = QStringLiteral("2C");
}

void DisplayCalibrationAdvancedSettingsPageView::showPage(PageAction action)
{
    // The override cursor is popped once before and once after the model's onPageShown runs.
    QApplication::restoreOverrideCursor();
    setVisible(true);
    setPageName(ui.lblAdvancedOptionsTitle->text());
    // The model may emit sgSetPrintOptimization and sgSetFlare from here, which checks the boxes
    // while the page is visible.
    pageModel->onPageShown(action);
    QApplication::restoreOverrideCursor();
}

void DisplayCalibrationAdvancedSettingsPageView::hidePage()
{
    hide();
}

void DisplayCalibrationAdvancedSettingsPageView::setDeviceName(const QString& name)
{
    setBranchDeviceName(name);
}

void DisplayCalibrationAdvancedSettingsPageView::setStepNumberText(const QString& text)
{
    setPageStepNumberText(text);
}

void DisplayCalibrationAdvancedSettingsPageView::setBranchName(const QString& name)
{
    setBranchTitleText(name);
}

void DisplayCalibrationAdvancedSettingsPageView::setDevicePixmap(const QString& name)
{
    BaseViewWidget::setDevicePixmap(name);
}

void DisplayCalibrationAdvancedSettingsPageView::pageShowSetup() {}

void DisplayCalibrationAdvancedSettingsPageView::pageHideTeardown() {}

void DisplayCalibrationAdvancedSettingsPageView::onPreviousPageClicked()
{
    // The page is hidden before the model completes it, so the next page is shown with this one
    // already gone.
    hide();
    pageModel->onPreviousPageClicked();
}

void DisplayCalibrationAdvancedSettingsPageView::onNextPageClicked()
{
    hide();
    pageModel->onNextPageClicked();
}

// Connected by name through setupUi. Only the box's checked state is passed on, and the raw state
// argument is ignored.
void DisplayCalibrationAdvancedSettingsPageView::on_cbAmbientLight_stateChanged(int)
{
    pageModel->onAmbientChanged(ui.cbAmbientLight->isChecked());
}

void DisplayCalibrationAdvancedSettingsPageView::on_cbFlareCorrect_stateChanged(int)
{
    pageModel->onFlareChanged(ui.cbFlareCorrect->isChecked());
}

void DisplayCalibrationAdvancedSettingsPageView::onSetPrintOptimization(bool usePrintOptimize)
{
    // setChecked emits stateChanged only when the state changes, so an unchanged value does not
    // call back into the model.
    ui.cbAmbientLight->setChecked(usePrintOptimize);
}

void DisplayCalibrationAdvancedSettingsPageView::onSetFlare(bool flareOn)
{
    ui.cbFlareCorrect->setChecked(flareOn);
}
