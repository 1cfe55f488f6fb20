/*
 * Drives a wizard over a tree of page nodes. The start methods get a tree from the launcher
 * factory, install it with its root's branch data, and show the first page the walk allows. Each
 * node's completion comes back to onPageCompleted. That moves the controller's iterator one shown
 * page in the asked direction, or reports the branch as completed or sent home. After every
 * install and every completion, the first, last and first-of-branch flags are recomputed over the
 * whole tree. Installing a tree releases the previous one, and its deletion is deferred while a
 * completion is still being delivered.
 */
#include "WizardController.h"

#include "WizardPageLauncher.h"
#include "WizardPageLauncherIterator.h"

#include <QWidget>

namespace {

// Every node of a tree in walk order, passing over nothing.
QList<WizardPageLauncher*> allNodes(WizardPageLauncher* tree)
{
    QList<WizardPageLauncher*> nodes;
    if (!tree)
        return nodes;
    // Without skip, toFirst reaches the first node in walk order and each toNext returns the one
    // after it, so refused, hidden and branch-selector nodes are all listed.
    WizardPageLauncherIterator iterator(tree);
    for (WizardPageLauncher* node = iterator.toFirst(false); node; node = iterator.toNext(false))
        nodes.append(node);
    return nodes;
}

} // namespace

WizardController::WizardController(IWizardLauncherFactory& launcherFactory, QObject* parent)
    : QObject(parent), mLauncherFactory(launcherFactory)
{
}

WizardController::~WizardController()
{
    // Going through setCurrentLaunchers disconnects, deactivates and hides the current tree before
    // it is deleted.
    setCurrentLaunchers(nullptr);
}

WizardPageLauncher* WizardController::currentLauncher() const
{
    return mIterator ? mIterator->current() : nullptr;
}

void WizardController::startPrinterBranch(PrinterBranchData& printer)
{
    startBuiltBranch(PrinterBranch, mLauncherFactory.buildPrinterBranchLaunchers(printer));
}

void WizardController::startDisplayBranch(DisplayBranchData& display)
{
    startBuiltBranch(DisplayBranch, mLauncherFactory.buildDisplayBranchLaunchers(display));
}

void WizardController::startDisplayAndPrinterBranch(DisplayBranchData& display, PrinterBranchData& printer)
{
    startBuiltBranch(DisplayAndPrinterBranch,
                     mLauncherFactory.buildPrinterAndDisplayBranchLaunchers(printer, display));
}

void WizardController::startDisplayBranchWithMenu(DisplayBranchData& display)
{
    startBuiltBranch(DisplayBranch, mLauncherFactory.buildDisplayBranchWithMenuLaunchers(display));
}

void WizardController::startBuiltBranch(WizardBranch branch, IWizardPageLauncher* built)
{
    // A factory result that is not a node tree is deleted and the controller is left without a
    // tree, so later completions and recalculations find nothing to act on.
    auto* tree = dynamic_cast<WizardPageLauncher*>(built);
    if (!tree) {
        delete built;
        mBranch = branch;
        setCurrentLaunchers(nullptr);
        return;
    }
    // The roots of every tree the builders make are nodes over the branch data to keep (the display
    // data for the trees under the photo menu).
    startBranch(branch, tree, tree->branchData());
}

void WizardController::startBranch(WizardBranch branch, WizardPageLauncher* tree,
                                   BaseWizardBranchData& branchData)
{
    mBranch = branch;
    // Set before setCurrentLaunchers, so the step counters it resets belong to the new branch.
    mBranchData = &branchData;
    setCurrentLaunchers(tree);
    mCurrentAction = PageBranchStart;
    onRecalculatePageNumbers();
    if (!mIterator)
        return;
    // From the root, toFirst(true) lands on the first node that shows itself, passing over refused
    // subtrees and branch selectors.
    mIterator->toFirst(true);
    WizardPageLauncher* first = mIterator->current();
    // A tree in which every page refuses has nothing to show; a refused page is never put on screen.
    if (first && first->shouldShowSelf(PageNext))
        first->showPage(PageNext);
}

void WizardController::setCurrentLaunchers(WizardPageLauncher* tree)
{
    // The old tree's pointers are cleared before it is released, so a recalculation or completion
    // reaching this controller during the release finds no root or iterator and returns.
    WizardPageLauncher* old = mRoot;
    delete mIterator;
    mIterator = nullptr;
    mRoot = nullptr;
    releaseTree(old);

    mRoot = tree;
    if (!mRoot)
        return;
    mIterator = new WizardPageLauncherIterator(mRoot);
    mIterator->toFirst(true);
    if (mBranchData) {
        // Step counters start from zero for each installed tree.
        mBranchData->stepIndex = 0;
        mBranchData->stepCount = 0;
    }
    // Every node is connected, not just the root, because completions and renumbering requests
    // come from whichever node's model emits them.
    for (WizardPageLauncher* node : allNodes(mRoot)) {
        connect(node, SIGNAL(sgRecalculatePageNumbers()), this, SLOT(onRecalculatePageNumbers()));
        connect(node, SIGNAL(sgPageCompleted(PageAction)), this, SLOT(onPageCompleted(PageAction)));
    }
    onRecalculatePageNumbers();
}

void WizardController::releaseTree(WizardPageLauncher* tree)
{
    if (!tree)
        return;
    // The replaced tree takes no further part: its pages leave the screen, and nothing they still
    // emit reaches the walk.
    for (WizardPageLauncher* node : allNodes(tree)) {
        // Disconnecting before deactivate means the sgReleased it emits, and anything the page
        // does in reply, cannot reach this controller.
        disconnect(node, nullptr, this, nullptr);
        node->deactivate();
        // madeView is used so that releasing never runs a view maker for a page that was never
        // shown.
        if (auto* view = dynamic_cast<QWidget*>(node->madeView()))
            view->hide();
    }
    // Inside a completion, the tree may hold the node whose signal is still being delivered, so
    // its deletion waits for the event loop.
    if (mDeliveryDepth > 0)
        tree->deleteLater();
    else
        delete tree;
}

void WizardController::onPageCompleted(PageAction pageAction)
{
    // If a branch signal emitted below destroys this controller, no member is touched afterwards,
    // mDeliveryDepth included.
    QPointer<WizardController> alive(this);
    ++mDeliveryDepth;
    mCurrentAction = pageAction;
    callLauncherBasedOnUserAction();
    // A listener of the branch signals may have deleted this controller.
    if (!alive)
        return;
    // Flags are recomputed after the move because the completed page may have changed which pages
    // are shown.
    onRecalculatePageNumbers();
    --mDeliveryDepth;
}

void WizardController::callLauncherBasedOnUserAction()
{
    if (!mIterator)
        return;
    // The flag lives in the leaving node's branch data; the chosen node marks its own data active
    // again below.
    if (WizardPageLauncher* current = mIterator->current())
        current->setIsBranchActive(false);

    WizardPageLauncher* chosen = nullptr;
    switch (mCurrentAction) {
    case PagePrevious:
        chosen = mIterator->toPrev(true);
        // At the first shown page there is nothing earlier, so the same page is shown again with
        // PagePrevious.
        if (!chosen)
            chosen = mIterator->current();
        break;
    case PageNext:
        chosen = mIterator->toNext(true);
        // Past the last shown page the branch is complete.
        if (!chosen) {
            emit sgBranchCompleted(mBranch);
            return;
        }
        break;
    case PageHome:
        emit sgBranchHome(mBranch);
        return;
    case PageBranchComplete:
        emit sgBranchCompleted(mBranch);
        return;
    default:
        // PageBranchStart, and any other value, shows the current page again.
        chosen = mIterator->current();
        break;
    }
    if (!chosen)
        return;
    chosen->setIsBranchActive(true);
    chosen->showPage(mCurrentAction);
}

void WizardController::onRecalculatePageNumbers()
{
    if (!mRoot)
        return;
    if (mBranchData)
        mBranchData->stepCount = 0;

    const QList<WizardPageLauncher*> nodes = allNodes(mRoot);
    for (WizardPageLauncher* node : nodes) {
        node->setFirstPage(false);
        node->setFirstBranchPage(false);
        node->setLastPage(false);
    }
    for (WizardPageLauncher* node : nodes) {
        node->shouldShowPage(PageNext);
        if (node->isBranchRoot()) {
            WizardPageLauncherIterator branchWalk(node);
            if (WizardPageLauncher* first = branchWalk.toNext(true))
                first->setFirstBranchPage(true);
        }
    }
    WizardPageLauncherIterator walk(mRoot);
    walk.toFirst(true);
    if (WizardPageLauncher* first = walk.current())
        first->setFirstPage(true);
    walk.toLast(true);
    if (WizardPageLauncher* last = walk.current())
        last->setLastPage(true);
}
