/*
 * Invisible view of a branch root. It drops the header and footer the base made, keeps itself
 * hidden on every show, Back or Next, and passes those actions on to the model when there is one.
 * Only its side-panel title and page containers can show.
 */
#include "BranchSelectorPageView.h"

#include "BranchSelectorPageModel.h"
#include "WizardStepPaneFooter.h"
#include "WizardStepPaneHeader.h"
#include "WizardStepTitle.h"

#include <QFontInfo>
#include <QLabel>

BranchSelectorPageView::BranchSelectorPageView(BaseWizardPageComponentAreas& areas,
                                               BranchSelectorPageModel* model)
    : WizardViewWidget(areas), mModel(model)
{
    // A branch root has no header or footer of its own.
    delete header;
    // Nulled so that the base destructor and the footer-based setters skip them.
    header = nullptr;
    delete footer;
    footer = nullptr;
    hide();
    initPage();
    connect(this, &BaseViewWidget::sgBVPreviousPageClicked, this,
            &BranchSelectorPageView::onPreviousPageClicked);
    connect(this, &BaseViewWidget::sgBVNextPageClicked, this, &BranchSelectorPageView::onNextPageClicked);
}

BranchSelectorPageView::~BranchSelectorPageView() = default;

void BranchSelectorPageView::initPage()
{
    ui.setupUi(this);
    if (mModel)
        setPageTitleText(mModel->branchData().branchName);
    if (auto* heading = qobject_cast<WizardStepTitle*>(pageTitleLabel()))
        heading->setHeading(true);
    if (QLabel* title = pageTitleLabel()) {
        QFont font = title->font();
        // The font may be sized in pixels: take the size it really has.
        font.setPointSizeF(QFontInfo(font).pointSizeF() + 1.0);
        // Example: a title showing at 9 points is set to 10 points.
        title->setFont(font);
    }
}

void BranchSelectorPageView::showPage(PageAction pageAction)
{
    // Kept hidden whatever the action; only the model learns that the page was reached.
    hide();
    if (mModel)
        mModel->onPageShown(pageAction);
}

void BranchSelectorPageView::pageShowSetup()
{
    hide();
}

void BranchSelectorPageView::pageHideTeardown() {}

void BranchSelectorPageView::onPreviousPageClicked()
{
    hide();
    if (mModel)
        mModel->onPreviousPageClicked();
}

void BranchSelectorPageView::onNextPageClicked()
{
    hide();
    if (mModel)
        mModel->onNextPageClicked();
}

void BranchSelectorPageView::setPageTitleVisible(bool visible)
{
    // Without a model the branch counts as neither the only one nor running, so only the title can
    // show.
    const BaseWizardBranchData* data = mModel ? &mModel->branchData() : nullptr;
    const bool onlyBranch = data && data->firstBranch && data->lastBranch;
    const bool running = data && data->branchActive;
    const bool showTitle = visible && !onlyBranch;
    // Examples with visible true: a branch that is both first and last hides its title and shows
    // its pages; any other branch shows its title, and shows its pages only while branchActive is
    // set.
    const bool showPages = visible && (onlyBranch || running);
    if (QWidget* before = beforeContainer())
        before->setVisible(showPages);
    if (QWidget* title = pageTitleLabel())
        title->setVisible(showTitle);
    if (QWidget* marker = titleMarkerWidget())
        marker->setVisible(showTitle);
    if (QWidget* after = afterContainer())
        after->setVisible(showPages);
}
