#pragma once

#include "BaseWizardBranchData.h"
#include "BaseWizardPageComponentAreas.h"
#include "WizardBranch.h"

#include <QList>
#include <QString>

#include <functional>

class WizardPageLauncher;
class WizardTestDriver;

// What a tree builder of the gallery is given: the window's regions and the branch data objects.
struct GalleryContext
{
    BaseWizardPageComponentAreas& areas;
    BaseWizardBranchData& display;
    BaseWizardBranchData& printer;
};

// One tree the gallery walks. To show new pages, add an entry to galleryTrees().
struct GalleryTree
{
    QString name;
    // Editions that have this tree; empty for every edition.
    QList<int> editions;
    WizardBranch branch = DisplayAndPrinterBranch;
    std::function<WizardPageLauncher*(GalleryContext&)> build;
    // Runs on every page before Next is pressed (to make a choice a page needs); optional.
    std::function<void(WizardTestDriver&)> onPage;
    // Leaves the page in place of Next (a page with its own way on, as the photo menu's choices); optional.
    std::function<bool(WizardTestDriver&)> moveOn;
    // Whether the walk also renders the home confirmation of its first standard page.
    bool withHomeConfirmation = false;
};

QList<GalleryTree> galleryTrees();
// The trees of an edition, in the gallery's order.
QList<GalleryTree> galleryTreesOf(int edition);

class BaseViewWidget;
class HomeWarningView;
// Walks a tree as the gallery does: every page on screen is handed to onPage before the walk moves
// on, and the home confirmation of its first standard page to onConfirmation when the tree asks for it.
void walkGalleryTree(const GalleryTree& tree,
                     const std::function<void(WizardTestDriver& driver, BaseViewWidget* page)>& onPage,
                     const std::function<void(HomeWarningView* confirmation)>& onConfirmation = {});

void addDisplayPlacementTrees(QList<GalleryTree>& trees);
// The room-light and flare pages in each of their states (AmbientFlareTrees.cpp).
void addAmbientAndFlareTrees(QList<GalleryTree>& trees);
void addDisplaySettingsTrees(QList<GalleryTree>& trees);
// The printer setup page searching, without printers, with a printer chosen and in optimisation; beside
// it the first chart as printed (PrinterFirstChartCmyk.png, PrinterFirstChartRgb.png).
void addPrinterSetupTrees(QList<GalleryTree>& trees);
// The chart, drying timer, chart measurement and second-chart generation pages in their main states.
void addPrinterChartTrees(QList<GalleryTree>& trees);
// The save page in each of its states, the desktop-publishing page and the printer pages no tree of the
// program places (PrinterFinishTrees.cpp).
void addPrinterFinishTrees(QList<GalleryTree>& trees);
// The instrument-calibration page in each of its states (InstrumentTrees.cpp).
void addInstrumentTrees(QList<GalleryTree>& trees);
void addDisplaySelectionTrees(QList<GalleryTree>& trees);
// The photo menu of the editions and the preferences window.
void addPhotoMenuTrees(QList<GalleryTree>& trees);
// The photo-menu tree as the program's tree builder makes it, walked into the display branch.
void addPhotoMenuTreeWalks(QList<GalleryTree>& trees);
