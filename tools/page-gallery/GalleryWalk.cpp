/*
 * Filters the registered trees by edition and walks one tree page by page through a test driver,
 * handing each page on screen to a callback. The walk presses Next, or runs the tree's moveOn,
 * until no page is shown, a branch completes, the page stays the same, or the page limit is
 * reached.
 */
#include "BaseViewWidget.h"
#include "GalleryTrees.h"
#include "HomeWarningView.h"
#include "WizardTestDriver.h"

namespace {

// Caps each walk so that a tree whose pages loop back on each other still ends.
constexpr int MAX_PAGES_PER_TREE = 100;

} // namespace

QList<GalleryTree> galleryTreesOf(int edition)
{
    QList<GalleryTree> trees;
    for (const GalleryTree& tree : galleryTrees()) {
        if (tree.editions.isEmpty() || tree.editions.contains(edition))
            trees.append(tree);
    }
    return trees;
}

void walkGalleryTree(const GalleryTree& tree,
                     const std::function<void(WizardTestDriver& driver, BaseViewWidget* page)>& onPage,
                     const std::function<void(HomeWarningView* confirmation)>& onConfirmation)
{
    WizardTestDriver driver;
    BaseWizardBranchData display;
    BaseWizardBranchData printer;
    GalleryContext context{driver.areas(), display, printer};
    driver.start(tree.build(context), display, tree.branch);
    // Trees that don't ask for the confirmation start as already shown, so the confirmation step
    // is skipped for them.
    bool confirmationShown = !tree.withHomeConfirmation;
    for (int page = 0; page < MAX_PAGES_PER_TREE; ++page) {
        BaseViewWidget* view = driver.pageOnScreen();
        if (!view)
            break;
        onPage(driver, view);
        // The confirmation is opened once, on the first page where the driver reports both a
        // footer and a home control, and is then cancelled so that the walk stays on that page.
        if (!confirmationShown && driver.footer() && driver.home()) {
            if (HomeWarningView* dialog = driver.openConfirmation(); dialog && onConfirmation)
                onConfirmation(dialog);
            driver.cancelHome();
            confirmationShown = true;
        }
        if (tree.onPage)
            tree.onPage(driver);
        // The count is taken before moving so that a finished branch ends the walk instead of
        // carrying on into whatever follows.
        const int completions = driver.branchCompletions();
        const bool moved = tree.moveOn ? tree.moveOn(driver) : driver.next();
        if (!moved || driver.branchCompletions() != completions || driver.pageOnScreen() == view)
            break;
    }
}
