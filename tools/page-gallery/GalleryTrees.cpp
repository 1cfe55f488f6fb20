/*
 * Builds the list of every tree the gallery walks: a framework tree of test pages built here, then
 * the trees each add function appends, in call order. The framework tree sets the context's
 * display and printer branch data and has a start page lead into a display branch root and a
 * printer branch root. Its build function only writes branch fields and creates pages, so it can
 * be run again for each walk.
 */
#include "GalleryTrees.h"

#include "TestPages.h"
#include "WizardPageLauncher.h"

namespace {

// The framework's own pages: a start page drawn over the whole window, then two branch roots with
// test pages, the way the photo menu holds the display and the printer branch.
WizardPageLauncher* buildFrameworkTree(GalleryContext& context)
{
    // Both branches are selected, the display branch marked first and the printer branch last, so
    // together they form one run of two branches.
    context.display.branchName = QStringLiteral("Profile My Display");
    context.printer.branchName = QStringLiteral("Profile My Printer");
    context.display.selected = true;
    context.printer.selected = true;
    context.display.firstBranch = true;
    context.display.lastBranch = false;
    context.printer.firstBranch = false;
    context.printer.lastBranch = true;

    TestPage start = makeCustomTestPage(context.areas, context.display, QStringLiteral("Start"),
                                        QStringLiteral("TestCustomPage"));
    WizardPageLauncher* displayRoot = makeBranchRoot(context.areas, context.display);
    displayRoot->addChildAfter(makeTestPage(context.areas, context.display, QStringLiteral("Set Up"),
                                            QStringLiteral("TestSetupPage"))
                                   .node);
    displayRoot->addChildAfter(makeTestPage(context.areas, context.display, QStringLiteral("Settings"),
                                            QStringLiteral("TestSettingsPage"))
                                   .node);
    displayRoot->addChildAfter(makeTestPage(context.areas, context.display,
                                            QStringLiteral("Finish Profiling"),
                                            QStringLiteral("TestResultPage"))
                                   .node);
    WizardPageLauncher* printerRoot = makeBranchRoot(context.areas, context.printer);
    printerRoot->addChildAfter(makeTestPage(context.areas, context.printer, QStringLiteral("Print Chart"),
                                            QStringLiteral("TestPrintPage"))
                                   .node);
    printerRoot->addChildAfter(makeTestPage(context.areas, context.printer, QStringLiteral("Measure Chart"),
                                            QStringLiteral("TestMeasurePage"))
                                   .node);
    // The display root is attached before the printer root, which matches the first and last flags
    // set above.
    start.node->addChildAfter(displayRoot);
    start.node->addChildAfter(printerRoot);
    return start.node;
}

} // namespace

QList<GalleryTree> galleryTrees()
{
    QList<GalleryTree> trees;

    GalleryTree framework;
    framework.name = QStringLiteral("framework");
    // The framework tree keeps the default branch, display and printer, and is the one tree here
    // that asks for the home confirmation.
    framework.build = buildFrameworkTree;
    framework.withHomeConfirmation = true;
    trees.append(framework);
    // The order of these calls is the order of the returned list, which galleryTreesOf keeps when
    // it filters.
    addDisplayPlacementTrees(trees);
    addAmbientAndFlareTrees(trees);
    addDisplaySettingsTrees(trees);
    addPrinterSetupTrees(trees);
    addPrinterChartTrees(trees);
    addPrinterFinishTrees(trees);
    addInstrumentTrees(trees);
    addDisplaySelectionTrees(trees);
    addPhotoMenuTrees(trees);
    addPhotoMenuTreeWalks(trees);

    return trees;
}
