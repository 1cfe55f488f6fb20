#pragma once

#include <QMap>

class WizardPageLauncher;

// Walks a page tree in its page order (children before, the node, children after), forward and
// back, remembering per node how far the walk has got. With skip, refused nodes are passed over
// with their subtrees and nodes that do not show themselves are passed over alone.
class WizardPageLauncherIterator
{
public:
    enum VisitationState
    {
        Entered = 0,
        MovedToPreviousSibling = 1,
        ChildrenBeforeWalked = 2,
        PageReturned = 3,
        ChildrenAfterWalked = 4,
        MovedToNextSibling = 5
    };

    explicit WizardPageLauncherIterator(WizardPageLauncher* root);
    WizardPageLauncherIterator(const WizardPageLauncherIterator&) = default;
    WizardPageLauncherIterator& operator=(const WizardPageLauncherIterator&) = default;
    virtual ~WizardPageLauncherIterator();

    WizardPageLauncher* current() const { return mCurrent; }
    WizardPageLauncher* root() const { return mRoot; }

    // The next / previous node of the walk, or null (the iterator then normally stays where it was).
    WizardPageLauncher* toNext(bool skip);
    WizardPageLauncher* toPrev(bool skip);
    // Go to the first / last node of the walk; the current node afterwards, or null when skipping
    // finds nothing.
    WizardPageLauncher* toFirst(bool skip);
    WizardPageLauncher* toLast(bool skip);

private:
    int state(WizardPageLauncher* node) const;
    WizardPageLauncher* walkNext(bool skip, int& budget);
    WizardPageLauncher* walkPrev(bool skip, int& budget);
    WizardPageLauncher* enterNext(WizardPageLauncher* node, bool skip, int& budget);
    WizardPageLauncher* enterPrev(WizardPageLauncher* node, bool skip, int& budget);
    WizardPageLauncher* moveUp(bool forward, bool skip, int& budget);

    QMap<WizardPageLauncher*, VisitationState> mVisitation;
    WizardPageLauncher* mRoot = nullptr;
    WizardPageLauncher* mCurrent = nullptr;
};
