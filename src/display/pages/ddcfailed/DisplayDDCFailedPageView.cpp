/*
 * Builds the DDC failure notice from its designer form and fills in the branch and device
 * headings. It hides itself before passing the base widget's Back and Next clicks on to the model.
 */
#include "DisplayDDCFailedPageView.h"

#include "BaseWizardPageModel.h"
#include "DisplayDDCFailedPageModel.h"

DisplayDDCFailedPageView::DisplayDDCFailedPageView(BaseWizardPageModel* baseModel,
                                                   DisplayDDCFailedPageModel* pageModel,
                                                   BaseWizardPageComponentAreas& areas)
    : WizardViewWidget(areas), mBaseModel(baseModel), mPageModel(pageModel)
{
    hide();
    initPage();
    registerListeners();
}

void DisplayDDCFailedPageView::initPage()
{
    // The page title comes from the form's own label, so the form must be set up before
    // setPageTitleText reads it.
    ui.setupUi(this);
    setBranchTitleText(mBaseModel->getBranchName());
    setBranchDeviceName(mBaseModel->getDeviceName());
    setPageTitleText(ui.lblPageTitle->text());
    setHelpPageName(QStringLiteral("DDC_Failed.htm"));
    ui.lblDDCFailNotice->setAccessibleName(ui.lblDDCFailNotice->text());
}

void DisplayDDCFailedPageView::registerListeners()
{
    // UniqueConnection keeps a second call of the public registerListeners from delivering each
    // click twice.
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this,
            &DisplayDDCFailedPageView::onPreviousPageClicked, Qt::UniqueConnection);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &DisplayDDCFailedPageView::onNextPageClicked,
            Qt::UniqueConnection);
}

void DisplayDDCFailedPageView::showPage(PageAction action)
{
    // The step number is read at each show rather than once in initPage.
    setPageStepNumberText(mBaseModel->getStepNumberText());
    show();
    mPageModel->onPageShown(action);
}

void DisplayDDCFailedPageView::onPreviousPageClicked()
{
    hide();
    mPageModel->onPreviousPageClicked();
}

void DisplayDDCFailedPageView::onNextPageClicked()
{
    hide();
    mPageModel->onNextPageClicked();
}
