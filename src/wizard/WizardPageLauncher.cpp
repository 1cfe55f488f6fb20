#include "WizardPageLauncher.h"

#include "IBranchSelector.h"
#include "IWizardPageFrame.h"
#include "IWizardPageTitle.h"

WizardPageLauncher::WizardPageLauncher(IWizardPageModel* model, IWizardPageViewBase* view,
                                       BaseWizardBranchData& branchData)
    : WizardPageLauncher(nullptr, model, view, branchData)
{
}

WizardPageLauncher::WizardPageLauncher(IWizardPagePresenter* presenter, IWizardPageModel* model,
                                       IWizardPageViewBase* view, BaseWizardBranchData& branchData)
    : mPresenter(presenter), mModel(model), mView(view), mBranchData(branchData)
{
    registerListeners();
}

WizardPageLauncher::~WizardPageLauncher()
{
    if (mParent)
        mParent->removeNode(this);
    // Children first: their side-panel titles sit inside this page's title group.
    while (!mChildrenBefore.isEmpty()) {
        WizardPageLauncher* child = mChildrenBefore.takeFirst();
        child->mParent = nullptr;
        delete child;
    }
    while (!mChildrenAfter.isEmpty()) {
        WizardPageLauncher* child = mChildrenAfter.takeFirst();
        child->mParent = nullptr;
        delete child;
    }
    delete mPresenter;
    mPresenter = nullptr;
    delete mView;
    mView = nullptr;
    delete mModel;
    mModel = nullptr;
    for (const auto& release : std::as_const(mKept))
        release();
    mKept.clear();
}

void WizardPageLauncher::registerListeners()
{
    if (auto* modelObject = dynamic_cast<QObject*>(mModel)) {
        connect(modelObject, SIGNAL(sgPageCompleted(PageAction)), this, SLOT(onPageCompeted(PageAction)));
        connect(modelObject, SIGNAL(sgRecalculatePageNumbers()), this, SIGNAL(sgRecalculatePageNumbers()));
    }
    // Frames with a title offer Home.
    if (dynamic_cast<IWizardPageTitle*>(mView)) {
        if (auto* frame = dynamic_cast<QObject*>(mView))
            connect(frame, SIGNAL(sgBVHomeClicked()), this, SLOT(onHomeRequested()));
    }
}

void WizardPageLauncher::deactivate()
{
    mActive = false;
    emit sgReleased();
}

void WizardPageLauncher::onPageCompeted(PageAction pageAction)
{
    if (!mActive)
        return;
    mActive = false;
    emit sgPageCompleted(pageAction);
}

void WizardPageLauncher::onHomeRequested()
{
    if (!mActive)
        return;
    mActive = false;
    emit sgPageCompleted(PageHome);
}

void WizardPageLauncher::showPage(PageAction pageAction)
{
    mActive = true;
    if (mView)
        mView->showPage(pageAction);
}

bool WizardPageLauncher::shouldShowPage(PageAction pageAction)
{
    const bool show = mModel ? mModel->shouldShowPage(pageAction) : false;
    if (auto* frame = dynamic_cast<IWizardPageTitle*>(mView))
        frame->setPageTitleVisible(show);
    return show;
}

bool WizardPageLauncher::shouldShowSelf(PageAction pageAction)
{
    if (dynamic_cast<IBranchSelector*>(mModel))
        return false;
    return shouldShowPage(pageAction);
}

void WizardPageLauncher::setFirstPage(bool firstPage)
{
    if (auto* view = dynamic_cast<IWizardPageFrame*>(mView))
        view->setFirstPage(firstPage);
}

void WizardPageLauncher::setLastPage(bool lastPage)
{
    if (auto* view = dynamic_cast<IWizardPageFrame*>(mView))
        view->setLastPage(lastPage);
}

void WizardPageLauncher::setFirstBranchPage(bool firstBranchPage)
{
    if (auto* view = dynamic_cast<IWizardPageFrame*>(mView))
        view->setFirstBranchPage(firstBranchPage);
}

bool WizardPageLauncher::isBranchRoot()
{
    auto* selector = dynamic_cast<IBranchSelector*>(mModel);
    return selector && selector->isBranchRoot();
}

void WizardPageLauncher::setIsBranchActive(bool active)
{
    mBranchData.branchActive = active;
}

void WizardPageLauncher::refresh(bool) {}

void WizardPageLauncher::addChildBefore(WizardPageLauncher* child)
{
    if (!child)
        return;
    child->mParent = this;
    mChildrenBefore.append(child);
    auto* childFrame = dynamic_cast<IWizardPageTitle*>(child->mView);
    auto* frame = dynamic_cast<IWizardPageTitle*>(mView);
    if (childFrame && frame)
        childFrame->createPageTitle(frame->beforeContainer());
}

void WizardPageLauncher::addChildAfter(WizardPageLauncher* child)
{
    if (!child)
        return;
    child->mParent = this;
    mChildrenAfter.append(child);
    auto* childFrame = dynamic_cast<IWizardPageTitle*>(child->mView);
    auto* frame = dynamic_cast<IWizardPageTitle*>(mView);
    if (childFrame && frame)
        childFrame->createPageTitle(frame->afterContainer());
}

WizardPageLauncher* WizardPageLauncher::siblingBefore(WizardPageLauncher* child) const
{
    for (const QList<WizardPageLauncher*>* list : {&mChildrenBefore, &mChildrenAfter}) {
        const int index = list->indexOf(child);
        if (index >= 0)
            return index > 0 ? list->at(index - 1) : nullptr;
    }
    return nullptr;
}

WizardPageLauncher* WizardPageLauncher::siblingAfter(WizardPageLauncher* child) const
{
    for (const QList<WizardPageLauncher*>* list : {&mChildrenBefore, &mChildrenAfter}) {
        const int index = list->indexOf(child);
        if (index >= 0)
            return index + 1 < list->size() ? list->at(index + 1) : nullptr;
    }
    return nullptr;
}

void WizardPageLauncher::removeNode(WizardPageLauncher* child)
{
    mChildrenBefore.removeAll(child);
    mChildrenAfter.removeAll(child);
}
