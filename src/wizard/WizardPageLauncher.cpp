/*
 * Builds and runs one node of a page tree. The node owns the page's model, view, presenter and
 * child nodes, and forwards the model's completion and renumbering signals as its own. A
 * completion is passed on only while the node is active: showPage sets that state, and each
 * forwarded completion or deactivate clears it. A view given through a maker is made on first need
 * by view(). Before it, view() makes the views that must exist first, so side-panel titles nest in
 * walk order. attachView then hands the new view the flags the walk stored on the node in the
 * meantime.
 */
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

// mView stays null until view() runs the maker, so registerListeners can only connect the model
// here.
WizardPageLauncher::WizardPageLauncher(IWizardPageModel* model, ViewMaker makeView,
                                       BaseWizardBranchData& branchData)
    : mModel(model), mBranchData(branchData), mMakeView(std::move(makeView))
{
    registerListeners();
}

WizardPageLauncher::~WizardPageLauncher()
{
    // Leaving the parent's lists first keeps the parent from deleting this node again or walking
    // to it.
    if (mParent)
        mParent->removeNode(this);
    // Children first: their side-panel titles sit inside this page's title group.
    while (!mChildrenBefore.isEmpty()) {
        WizardPageLauncher* child = mChildrenBefore.takeFirst();
        // The child's parent link is cut before it is deleted, so its destructor does not call
        // removeNode on the list being emptied here.
        child->mParent = nullptr;
        delete child;
    }
    while (!mChildrenAfter.isEmpty()) {
        WizardPageLauncher* child = mChildrenAfter.takeFirst();
        child->mParent = nullptr;
        delete child;
    }
    // The presenter goes before the view and model it joins. Objects kept with the view go right
    // after the view; those kept with the page go after the model.
    delete mPresenter;
    mPresenter = nullptr;
    delete mView;
    mView = nullptr;
    for (const auto& release : std::as_const(mKeptWithView))
        release();
    mKeptWithView.clear();
    // Clearing the maker destroys whatever it captured.
    mMakeView = nullptr;
    delete mModel;
    mModel = nullptr;
    for (const auto& release : std::as_const(mKept))
        release();
    mKept.clear();
}

void WizardPageLauncher::registerListeners()
{
    // A model that is not a QObject has no signals to connect, so the node never forwards a model
    // completion.
    if (auto* modelObject = dynamic_cast<QObject*>(mModel)) {
        // Completions go through onPageCompeted, which drops them while the node is inactive;
        // renumbering requests are forwarded unconditionally.
        connect(modelObject, SIGNAL(sgPageCompleted(PageAction)), this, SLOT(onPageCompeted(PageAction)));
        connect(modelObject, SIGNAL(sgRecalculatePageNumbers()), this, SIGNAL(sgRecalculatePageNumbers()));
    }
    connectHome();
}

// Runs at construction for a view given then, and from attachView for a made view; attachView only
// follows a maker, so no view is connected twice.
void WizardPageLauncher::connectHome()
{
    // Frames with a title offer Home.
    if (dynamic_cast<IWizardPageTitle*>(mView)) {
        if (auto* frame = dynamic_cast<QObject*>(mView))
            connect(frame, SIGNAL(sgBVHomeClicked()), this, SLOT(onHomeRequested()));
    }
}

void WizardPageLauncher::setPresenter(IWizardPagePresenter* presenter)
{
    // Setting the same presenter again must not delete it.
    if (presenter == mPresenter)
        return;
    delete mPresenter;
    mPresenter = presenter;
}

IWizardPageViewBase* WizardPageLauncher::view()
{
    // A view that is already made, or a node with no maker, returns at once, possibly null.
    if (mView || !mMakeView)
        return mView;
    WizardPageLauncher* branchRoot = nullptr;
    // The nearest branch root is searched upwards from this node, this node included.
    for (WizardPageLauncher* node = this; node && !branchRoot; node = node->mParent) {
        if (node->isBranchRoot())
            branchRoot = node;
    }
    if (!branchRoot) {
        // Outside any branch, only this view and the views it needs first are made.
        makeOwnView();
        return mView;
    }
    // The whole branch subtree is made, so every step of the branch has its title in the side
    // panel.
    branchRoot->makeSubtreeViews();
    // The other branches beside it show their headings in the side panel.
    if (WizardPageLauncher* parent = branchRoot->mParent) {
        for (const QList<WizardPageLauncher*>* list : {&parent->mChildrenBefore, &parent->mChildrenAfter}) {
            for (WizardPageLauncher* sibling : *list) {
                if (sibling->isBranchRoot())
                    sibling->makeOwnView();
            }
        }
    }
    return mView;
}

void WizardPageLauncher::makeOwnView()
{
    if (mView || !mMakeView)
        return;
    // The parent's view is made first so this title has a container to go into.
    if (mParent) {
        mParent->makeOwnView();
        // Titles stand in walk order: the children before, then those after.
        const bool before = mParent->mChildrenBefore.contains(this);
        for (WizardPageLauncher* sibling : std::as_const(mParent->mChildrenBefore)) {
            if (sibling == this)
                break;
            sibling->makeOwnView();
        }
        // A child after the node follows all children before it. Example: parent P with before [A,
        // B] and after [C, D]; making D makes P, A, B and C first.
        if (!before) {
            for (WizardPageLauncher* sibling : std::as_const(mParent->mChildrenAfter)) {
                if (sibling == this)
                    break;
                sibling->makeOwnView();
            }
        }
    }
    // Checked again because the makers run above may have made this view.
    if (mView || !mMakeView)
        return;
    // The maker is moved out and cleared before it runs, so a call reaching makeOwnView during
    // make finds no maker and returns; each maker runs at most once.
    const ViewMaker make = std::move(mMakeView);
    mMakeView = nullptr;
    mView = make(*this);
    attachView();
}

void WizardPageLauncher::makeSubtreeViews()
{
    makeOwnView();
    for (WizardPageLauncher* child : std::as_const(mChildrenBefore))
        child->makeSubtreeViews();
    for (WizardPageLauncher* child : std::as_const(mChildrenAfter))
        child->makeSubtreeViews();
}

void WizardPageLauncher::attachView()
{
    connectHome();
    // Either side may be made first. A node made after its parent goes under the parent's title
    // now, and children made earlier are put under this title below.
    if (mParent)
        mParent->nestTitleOf(this, mParent->mChildrenBefore.contains(this));
    // Children whose views were made first (given made) go under this title now, in their order.
    for (WizardPageLauncher* child : std::as_const(mChildrenBefore)) {
        if (child->mView)
            nestTitleOf(child, true);
    }
    for (WizardPageLauncher* child : std::as_const(mChildrenAfter)) {
        if (child->mView)
            nestTitleOf(child, false);
    }
    // Flags the walk set while no view existed are handed over now.
    if (auto* frame = dynamic_cast<IWizardPageFrame*>(mView)) {
        frame->setFirstPage(mFirstPage);
        frame->setLastPage(mLastPage);
        frame->setFirstBranchPage(mFirstBranchPage);
    }
    // -1 means the walk never asked, so the title keeps the visibility that nesting gave it.
    if (mTitleVisible >= 0) {
        if (auto* title = dynamic_cast<IWizardPageTitle*>(mView))
            title->setPageTitleVisible(mTitleVisible != 0);
    }
}

void WizardPageLauncher::nestTitleOf(WizardPageLauncher* child, bool before)
{
    auto* childFrame = dynamic_cast<IWizardPageTitle*>(child->mView);
    auto* frame = dynamic_cast<IWizardPageTitle*>(mView);
    // Both views must be title frames; otherwise nothing is nested.
    if (!childFrame || !frame)
        return;
    childFrame->createPageTitle(before ? frame->beforeContainer() : frame->afterContainer());
    // Nesting shows the title; the walk's last answer stands.
    if (child->mTitleVisible >= 0)
        childFrame->setPageTitleVisible(child->mTitleVisible != 0);
}

void WizardPageLauncher::deactivate()
{
    // A completion the page emits after this is dropped by onPageCompeted.
    mActive = false;
    emit sgReleased();
}

void WizardPageLauncher::onPageCompeted(PageAction pageAction)
{
    // Only an active node passes a completion on, and only once, because the flag is cleared
    // before emitting. Example: a model that emits twice after one showPage reaches the controller
    // once.
    if (!mActive)
        return;
    mActive = false;
    emit sgPageCompleted(pageAction);
}

void WizardPageLauncher::onHomeRequested()
{
    // A Home click counts as a PageHome completion under the same once-per-showing rule.
    if (!mActive)
        return;
    mActive = false;
    emit sgPageCompleted(PageHome);
}

void WizardPageLauncher::showPage(PageAction pageAction)
{
    // Active is set before the view is made and shown, so a completion emitted during showing is
    // passed on.
    mActive = true;
    if (IWizardPageViewBase* pageView = view())
        pageView->showPage(pageAction);
}

bool WizardPageLauncher::shouldShowPage(PageAction pageAction)
{
    // A node without a model is always refused.
    const bool show = mModel ? mModel->shouldShowPage(pageAction) : false;
    // The answer is kept as 1 or 0 for a view made later.
    mTitleVisible = show ? 1 : 0;
    if (auto* frame = dynamic_cast<IWizardPageTitle*>(mView))
        frame->setPageTitleVisible(show);
    return show;
}

bool WizardPageLauncher::shouldShowSelf(PageAction pageAction)
{
    // Branch-selector nodes are never shown as pages. Their shouldShowPage is not asked here, so
    // their title visibility stays as the last recalculation set it.
    if (dynamic_cast<IBranchSelector*>(mModel))
        return false;
    return shouldShowPage(pageAction);
}

void WizardPageLauncher::setFirstPage(bool firstPage)
{
    mFirstPage = firstPage;
    if (auto* view = dynamic_cast<IWizardPageFrame*>(mView))
        view->setFirstPage(firstPage);
}

void WizardPageLauncher::setLastPage(bool lastPage)
{
    mLastPage = lastPage;
    if (auto* view = dynamic_cast<IWizardPageFrame*>(mView))
        view->setLastPage(lastPage);
}

void WizardPageLauncher::setFirstBranchPage(bool firstBranchPage)
{
    mFirstBranchPage = firstBranchPage;
    if (auto* view = dynamic_cast<IWizardPageFrame*>(mView))
        view->setFirstBranchPage(firstBranchPage);
}

bool WizardPageLauncher::isBranchRoot()
{
    // Only a model that is a branch selector can make the node a branch root, and only when it
    // says so.
    auto* selector = dynamic_cast<IBranchSelector*>(mModel);
    return selector && selector->isBranchRoot();
}

void WizardPageLauncher::setIsBranchActive(bool active)
{
    // Writes into the branch data the node was built with, which every node built with the same
    // object shares.
    mBranchData.branchActive = active;
}

void WizardPageLauncher::refresh(bool) {}

void WizardPageLauncher::addChildBefore(WizardPageLauncher* child)
{
    if (!child)
        return;
    // The child is linked even without views; attachView nests its title once both views exist.
    child->mParent = this;
    mChildrenBefore.append(child);
    if (child->mView && mView)
        nestTitleOf(child, true);
}

void WizardPageLauncher::addChildAfter(WizardPageLauncher* child)
{
    if (!child)
        return;
    child->mParent = this;
    mChildrenAfter.append(child);
    if (child->mView && mView)
        nestTitleOf(child, false);
}

WizardPageLauncher* WizardPageLauncher::siblingBefore(WizardPageLauncher* child) const
{
    // Siblings are looked up only in the list that holds the child. The first child after
    // therefore has no sibling before, even when children before exist; the walk reaches those
    // through the parent.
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
    // Removed from both lists, since the caller does not say which one holds the child.
    mChildrenBefore.removeAll(child);
    mChildrenAfter.removeAll(child);
}
