/*
 * Walks a page tree one node at a time in both directions. For each node it keeps a visitation
 * state telling how much of its children before, its own page and its children after has been
 * passed. walkNext and walkPrev read the current node's state and fall through the remaining steps
 * of that order. They descend with enterNext and enterPrev, and climb with moveUp, which resumes
 * from the parent's stored state. Each toNext or toPrev call gets one step budget, shared by all
 * the recursion it causes.
 */
#include "WizardPageLauncherIterator.h"

#include "WizardPageLauncher.h"

namespace {

// Every step visits a node at most a few times; the budget only guards against a tree that was
// changed into a cycle while walked.
constexpr int STEP_BUDGET = 1 << 16;

} // namespace

WizardPageLauncherIterator::WizardPageLauncherIterator(WizardPageLauncher* root) : mRoot(root), mCurrent(root)
{
}

WizardPageLauncherIterator::~WizardPageLauncherIterator() = default;

int WizardPageLauncherIterator::state(WizardPageLauncher* node) const
{
    // A node with no stored state counts as Entered, the state of a node not walked yet.
    return mVisitation.value(node, Entered);
}

WizardPageLauncher* WizardPageLauncherIterator::toNext(bool skip)
{
    int budget = STEP_BUDGET;
    // With no current node, as with a null root, nothing is walked.
    return mCurrent ? walkNext(skip, budget) : nullptr;
}

WizardPageLauncher* WizardPageLauncherIterator::toPrev(bool skip)
{
    int budget = STEP_BUDGET;
    return mCurrent ? walkPrev(skip, budget) : nullptr;
}

WizardPageLauncher* WizardPageLauncherIterator::toFirst(bool skip)
{
    if (!mCurrent)
        return nullptr;
    // Stepping back until null leaves the first node in walk order current. Example: root R with
    // before [A] and after [B]; a fresh iterator's steps return B, R, A, then null, and A stays
    // current.
    for (int guard = 0; guard < STEP_BUDGET && toPrev(false); ++guard) {
    }
    // With skip, a first node that does not show itself hands over to the next shown node.
    if (skip && !mCurrent->shouldShowSelf(PageNext))
        return toNext(skip);
    return mCurrent;
}

WizardPageLauncher* WizardPageLauncherIterator::toLast(bool skip)
{
    if (!mCurrent)
        return nullptr;
    for (int guard = 0; guard < STEP_BUDGET && toNext(false); ++guard) {
    }
    if (skip && !mCurrent->shouldShowSelf(PageNext))
        return toPrev(skip);
    return mCurrent;
}

WizardPageLauncher* WizardPageLauncherIterator::enterNext(WizardPageLauncher* node, bool skip, int& budget)
{
    WizardPageLauncher* start = mCurrent;
    mCurrent = node;
    // A node entered afresh starts as Entered, whatever state an earlier pass left.
    mVisitation.insert(node, Entered);
    bool passedOver = false;
    // A refused node is marked as if its children after were walked, so walkNext moves straight to
    // its next sibling or parent, passing over its whole subtree.
    if (skip && !node->shouldShowPage(PageNext)) {
        mVisitation.insert(node, ChildrenAfterWalked);
        passedOver = true;
    }
    WizardPageLauncher* found = walkNext(skip, budget);
    // When nothing follows a passed-over node, the current node goes back to where the step began.
    if (!found && passedOver)
        mCurrent = start;
    return found;
}

WizardPageLauncher* WizardPageLauncherIterator::enterPrev(WizardPageLauncher* node, bool skip, int& budget)
{
    WizardPageLauncher* start = mCurrent;
    mCurrent = node;
    mVisitation.insert(node, Entered);
    bool passedOver = false;
    // Going back, a refused node is marked as if its children before were walked, so its subtree
    // is passed over toward the previous sibling or the parent.
    if (skip && !node->shouldShowPage(PagePrevious)) {
        mVisitation.insert(node, ChildrenBeforeWalked);
        passedOver = true;
    }
    WizardPageLauncher* found = walkPrev(skip, budget);
    if (!found && passedOver)
        mCurrent = start;
    return found;
}

WizardPageLauncher* WizardPageLauncherIterator::moveUp(bool forward, bool skip, int& budget)
{
    WizardPageLauncher* start = mCurrent;
    WizardPageLauncher* parent = start->parentNode();
    if (!parent || start == mRoot)
        return nullptr;
    mCurrent = parent;
    // The parent resumes from the state it stored when the walk went down, so it continues after
    // the child list just left.
    WizardPageLauncher* found = forward ? walkNext(skip, budget) : walkPrev(skip, budget);
    if (!found)
        mCurrent = start;
    return found;
}

WizardPageLauncher* WizardPageLauncherIterator::walkNext(bool skip, int& budget)
{
    // Each call spends one unit of the caller's budget; when the budget runs out, the walk ends
    // with null.
    if (--budget < 0)
        return nullptr;
    WizardPageLauncher* node = mCurrent;
    WizardPageLauncher* parent = node->parentNode();
    switch (state(node)) {
    case Entered:
    // A new node, or one the walk last left toward its previous sibling, starts with its children
    // before.
    case MovedToPreviousSibling:
        if (!node->childrenBefore().isEmpty()) {
            mVisitation.insert(node, ChildrenBeforeWalked);
            return enterNext(node->childrenBefore().first(), skip, budget);
        }
        [[fallthrough]];
    case ChildrenBeforeWalked:
        // Without skip every node is returned. With skip, only nodes whose shouldShowSelf agrees
        // are returned, so branch selectors are passed over while their children are still walked.
        if (!skip || node->shouldShowSelf(PageNext)) {
            mVisitation.insert(node, PageReturned);
            return node;
        }
        [[fallthrough]];
    case PageReturned:
        if (!node->childrenAfter().isEmpty()) {
            mVisitation.insert(node, ChildrenAfterWalked);
            return enterNext(node->childrenAfter().first(), skip, budget);
        }
        [[fallthrough]];
    case ChildrenAfterWalked:
        // The walk never leaves the subtree it was made on.
        if (!parent || node == mRoot)
            return nullptr;
        if (WizardPageLauncher* sibling = parent->siblingAfter(node)) {
            // Marked before moving on, so if the walk is put back on this node, its next step
            // climbs to the parent instead of re-entering the sibling.
            mVisitation.insert(node, MovedToNextSibling);
            return enterNext(sibling, skip, budget);
        }
        [[fallthrough]];
    case MovedToNextSibling:
        return moveUp(true, skip, budget);
    }
    return nullptr;
}

WizardPageLauncher* WizardPageLauncherIterator::walkPrev(bool skip, int& budget)
{
    if (--budget < 0)
        return nullptr;
    WizardPageLauncher* node = mCurrent;
    WizardPageLauncher* parent = node->parentNode();
    switch (state(node)) {
    case Entered:
    case MovedToNextSibling:
        // Backward, the order is reversed: children after from the last one, then the node, then
        // children before from the last one.
        if (!node->childrenAfter().isEmpty()) {
            mVisitation.insert(node, ChildrenAfterWalked);
            return enterPrev(node->childrenAfter().last(), skip, budget);
        }
        [[fallthrough]];
    case ChildrenAfterWalked:
        if (!skip || node->shouldShowSelf(PagePrevious)) {
            mVisitation.insert(node, PageReturned);
            return node;
        }
        [[fallthrough]];
    case PageReturned:
        if (!node->childrenBefore().isEmpty()) {
            mVisitation.insert(node, ChildrenBeforeWalked);
            return enterPrev(node->childrenBefore().last(), skip, budget);
        }
        [[fallthrough]];
    case ChildrenBeforeWalked:
        if (!parent || node == mRoot)
            return nullptr;
        if (WizardPageLauncher* sibling = parent->siblingBefore(node)) {
            // Marked so that a walk put back on this node climbs to the parent.
            mVisitation.insert(node, MovedToPreviousSibling);
            return enterPrev(sibling, skip, budget);
        }
        [[fallthrough]];
    case MovedToPreviousSibling:
        return moveUp(false, skip, budget);
    }
    return nullptr;
}
