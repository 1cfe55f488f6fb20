/*
 * Shows the CxF2 upload page and forwards its clicks to the model directly, with no presenter in
 * between. The constructor fills the header from the base model, starts with Next disabled and
 * wires Back, Next, the upload button and the model's sgEnableNextButton. showPage reads the
 * branch name, device and step text again every time the page is shown, so they are current rather
 * than fixed at construction.
 */
#include "PrintUploadCXFPageView.h"

#include "BaseWizardPageModel.h"
#include "PrintUploadCXFPageModel.h"

PrintUploadCXFPageView::PrintUploadCXFPageView(BaseWizardPageModel* baseModel, PrintUploadCXFPageModel* model,
                                               BaseWizardPageComponentAreas& areas)
    : WizardViewWidget(areas), mBaseModel(baseModel), mModel(model)
{
    hide();
    ui.setupUi(this);
    if (mBaseModel) {
        setBranchTitleText(mBaseModel->getBranchName());
        setBranchDeviceName(mBaseModel->getDeviceName());
        setPageStepNumberText(mBaseModel->getStepNumberText());
    }
    setPageTitleText(ui.lblPageTitle->text());
    setDevicePixmap(QStringLiteral("PrinterIconSmall"));
    setHelpPageName(QStringLiteral("Upload_Color_Palette.htm"));
    // Next stays off until the model enables it through sgEnableNextButton after a palette was
    // read.
    setNextButtonEnabled(false);
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this,
            &PrintUploadCXFPageView::onPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &PrintUploadCXFPageView::onNextPageClicked);
    connect(mModel, &PrintUploadCXFPageModel::sgEnableNextButton, this,
            &PrintUploadCXFPageView::onEnableNextButton);
    connect(ui.btnUploadCXF, &QPushButton::clicked, this, &PrintUploadCXFPageView::onUploadCXFClicked);
}

PrintUploadCXFPageView::~PrintUploadCXFPageView() = default;

void PrintUploadCXFPageView::showPage(PageAction action)
{
    if (mBaseModel) {
        setBranchTitleText(mBaseModel->getBranchName());
        setBranchDeviceName(mBaseModel->getDeviceName());
        setPageStepNumberText(mBaseModel->getStepNumberText());
    }
    setVisible(true);
    // The widget is visible before the model hears of the page being shown.
    mModel->onPageShown(action);
}

void PrintUploadCXFPageView::onPreviousPageClicked()
{
    hide();
    mModel->onPreviousPageClicked();
}

void PrintUploadCXFPageView::onNextPageClicked()
{
    // The page hides itself before the model emits sgPageCompleted, so it is gone when the wizard
    // moves on.
    hide();
    mModel->onNextPageClicked();
}

void PrintUploadCXFPageView::onEnableNextButton(bool enable)
{
    setNextButtonEnabled(enable);
}

void PrintUploadCXFPageView::onUploadCXFClicked()
{
    mModel->uploadCXFFile();
}
