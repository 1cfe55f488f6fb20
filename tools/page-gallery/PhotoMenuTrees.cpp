// The start page of the photo-menu tree, per edition look, and the preferences window.
#include "BrondoSettings.h"
#include "CustomViewWidget.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayBranchData.h"
#include "EditionUtilities.h"
#include "GalleryTrees.h"
#include "IWizardPageViewBase.h"
#include "PhotoMenuPageModel.h"
#include "PhotoMenuPageView.h"
#include "PreferencesModel.h"
#include "PreferencesView.h"
#include "PrinterBranchData.h"
#include "TestPages.h"
#include "WizardPageLauncher.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The branch data of the photo-menu trees live as long as the gallery.
DisplayBranchData& displayData()
{
    // Created on the first call and never deleted, so every tree of this file shares one
    // DisplayBranchData; monitors that buildPreferences adds stay in it for every later build.
    static auto* data = new DisplayBranchData(BrondoSettings::getInstance(), Utilities::getInstance());
    return *data;
}

// The same lazily made, shared object for the printer branch; only the photo menus of editions
// other than TandrelScreen use it.
PrinterBranchData& printerData()
{
    static auto* data = new PrinterBranchData;
    return *data;
}

// The menu with the display and the printer branch roots after it (their pages belong to other trees).
WizardPageLauncher* buildPhotoMenu(GalleryContext& context, SolutionEnum edition)
{
    // One EditionUtilities per edition value, made on the first build of that edition and reused
    // after; the edition indexes the array directly, so it must be below 12. buildPreferences
    // keeps its own array, so both builders make their own object for the same edition.
    static EditionUtilities* utilities[12] = {};
    if (!utilities[edition])
        utilities[edition] = new EditionUtilities(edition);
    // The screen edition's model sees only the display data and gets the edition utilities; every
    // other edition gets a model over the printer and the display data, without them.
    auto* model = edition == TandrelScreen
                      ? new PhotoMenuPageModel(displayData(), nullptr, utilities[edition])
                      : new PhotoMenuPageModel(printerData(), displayData());
    auto* view = new PhotoMenuPageView(model, context.areas, utilities[edition]);
    auto* root = new WizardPageLauncher(model, view, displayData());
    // Only the branch roots are made here; each is added after the menu, the display root first.
    root->addChildAfter(makeBranchRoot(context.areas, displayData()));
    if (edition != TandrelScreen)
        root->addChildAfter(makeBranchRoot(context.areas, printerData()));
    return root;
}

// A window of its own shown in the page area, so that the gallery renders it like a page.
class DialogPage : public CustomViewWidget, public IWizardPageViewBase
{
public:
    // The dialog becomes a plain child (Qt::Widget clears its window flags) so it draws inside the
    // page, and it fills its own background over the page's. The caption goes above it, and
    // stretch 1 with top, centred alignment keeps the dialog near the top of the page.
    DialogPage(BaseWizardPageComponentAreas& areas, PreferencesModel* model, QWidget* dialog,
               const QString& title)
        : CustomViewWidget(areas), mModel(model)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(40, 24, 40, 24);
        auto* caption = new QLabel(title, this);
        caption->setAlignment(Qt::AlignCenter);
        layout->addWidget(caption);
        dialog->setParent(this, Qt::Widget);
        dialog->setAutoFillBackground(true);
        layout->addWidget(dialog, 1, Qt::AlignHCenter | Qt::AlignTop);
        mDialog = dialog;
    }
    // The page owns the model; the dialog, now a child widget, is deleted with the page through
    // Qt's parent ownership.
    ~DialogPage() override { delete mModel; }

    // The page action is ignored; the dialog gets its own showPage only when it is a
    // PreferencesView.
    void showPage(PageAction) override
    {
        show();
        if (auto* preferences = qobject_cast<PreferencesView*>(mDialog))
            preferences->showPage();
    }

private:
    PreferencesModel* mModel;
    QWidget* mDialog = nullptr;
};

WizardPageLauncher* buildPreferences(GalleryContext& context, SolutionEnum edition)
{
    // Lives as long as the gallery, like the branch data.
    static auto* records = new DeviceProfileRecordManager;
    static EditionUtilities* utilities[12] = {};
    if (!utilities[edition])
        utilities[edition] = new EditionUtilities(edition);
    DisplayBranchData& display = displayData();
    // The shared display data keeps its monitors, so the two LCD entries are added only on the
    // first build; a later build, such as the screen edition's after the studio's, adds no
    // duplicates.
    if (display.monitors.isEmpty()) {
        for (const char* name : {"Lab LCD", "Lab Wide Gamut LCD"}) {
            auto* monitor = new MonitorInfo;
            monitor->monitorName = QString::fromLatin1(name);
            monitor->monitorDisplayName = monitor->monitorName;
            monitor->monitorType = MONITOR_TYPE_LCD;
            display.monitors.append(monitor);
        }
    }
    auto* model =
        new PreferencesModel(nullptr, BrondoSettings::getInstance(), display, *records, utilities[edition]);
    auto* view = new PreferencesView(model);
    auto* page = new DialogPage(context.areas, model, view, QStringLiteral("Preferences"));
    page->setObjectName(QStringLiteral("PreferencesView"));
    // The launcher gets a plain TestPageModel over the context's display data; the
    // PreferencesModel stays with the page, which deletes it.
    auto* pageModel = new TestPageModel(context.display);
    return new WizardPageLauncher(pageModel, page, context.display);
}

} // namespace

void addPhotoMenuTrees(QList<GalleryTree>& trees)
{
    GalleryTree menu;
    menu.name = QStringLiteral("photo menu");
    // Both editions share this tree, and it is built with the studio edition's utilities.
    menu.editions = {TandrelStudio, TandrelSketch};
    menu.build = [](GalleryContext& context) { return buildPhotoMenu(context, TandrelStudio); };
    trees.append(menu);

    GalleryTree screenMenu;
    screenMenu.name = QStringLiteral("photo menu of the screen edition");
    screenMenu.editions = {TandrelScreen};
    screenMenu.branch = DisplayBranch;
    screenMenu.build = [](GalleryContext& context) { return buildPhotoMenu(context, TandrelScreen); };
    trees.append(screenMenu);

    GalleryTree resellerMenu;
    resellerMenu.name = QStringLiteral("photo menu of the reseller edition");
    resellerMenu.editions = {ResellerEdition};
    resellerMenu.build = [](GalleryContext& context) { return buildPhotoMenu(context, ResellerEdition); };
    trees.append(resellerMenu);

    GalleryTree preferences;
    preferences.name = QStringLiteral("preferences");
    preferences.editions = {TandrelStudio};
    preferences.build = [](GalleryContext& context) { return buildPreferences(context, TandrelStudio); };
    trees.append(preferences);

    GalleryTree screenPreferences;
    screenPreferences.name = QStringLiteral("preferences of the screen edition");
    screenPreferences.editions = {TandrelScreen};
    screenPreferences.build = [](GalleryContext& context) {
        return buildPreferences(context, TandrelScreen);
    };
    trees.append(screenPreferences);
}
