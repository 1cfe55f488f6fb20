/*
 * Renders one edition's launcher windows and passes each image with its name to save. It shows the
 * photo-menu main window on a start page supplied through StartPageControllers and StartPageTrees,
 * clicks on to a wizard page, and then captures the help window and the about box. It then draws
 * the welcome dialog for several record states, each read from a GalleryRecords. The main-window
 * objects live in an inner scope, so they are destroyed before the welcome screens are built.
 */
#include "LauncherGallery.h"

#include "BaseLauncherPresenter.h"
#include "BaseWizardPageModel.h"
#include "BrondoSettings.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayBranchData.h"
#include "EditionUtilities.h"
#include "IWizardControllerFactory.h"
#include "IWizardLauncherFactory.h"
#include "NoProfiling.h"
#include "PhotoMenuLauncherModel.h"
#include "PhotoMenuLauncherView.h"
#include "PrinterBranchData.h"
#include "TestPages.h"
#include "Utilities.h"
#include "WelcomeScreenModel.h"
#include "WelcomeScreenView.h"
#include "WizardController.h"
#include "WizardPageLauncher.h"
#include "WizardTestDriver.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <memory>
#include <vector>

namespace {

// A start page where the photo menu stands, and one display page after it.
class StartPageTrees : public IWizardLauncherFactory
{
public:
    // Keeps a copy of the areas, so the trees it builds don't depend on the caller's object
    // staying alive.
    explicit StartPageTrees(const BaseWizardPageComponentAreas& areas) : mAreas(areas) {}

    // Only this combined builder answers. The printer data is ignored, and the tree is a start
    // page followed by a display branch root with one test page.
    IWizardPageLauncher* buildPrinterAndDisplayBranchLaunchers(PrinterBranchData&,
                                                               DisplayBranchData& display) override
    {
        WizardPageLauncher* root =
            makeCustomTestPage(mAreas, display, QStringLiteral("Start page"), QStringLiteral("StartPage"))
                .node;
        WizardPageLauncher* branch = makeBranchRoot(mAreas, display);
        branch->addChildAfter(makeTestPage(mAreas, display, QStringLiteral("Display page")).node);
        root->addChildAfter(branch);
        return root;
    }
    // The single-branch builders give no tree.
    IWizardPageLauncher* buildPrinterBranchLaunchers(PrinterBranchData&) override { return nullptr; }
    IWizardPageLauncher* buildDisplayBranchLaunchers(DisplayBranchData&) override { return nullptr; }
    IWizardPageLauncher* buildDisplayBranchWithMenuLaunchers(DisplayBranchData&) override { return nullptr; }

private:
    BaseWizardPageComponentAreas mAreas;
};

class StartPageControllers : public QObject, public IWizardControllerFactory
{
public:
    // The controllers use this object as parent and refer to factories in mTrees; deleting them in
    // the body runs before members are destroyed, so no controller outlives its factory.
    ~StartPageControllers() override
    {
        qDeleteAll(findChildren<WizardController*>(Qt::FindDirectChildrenOnly));
    }

    IWizardController* buildWizardController(BaseWizardPageComponentAreas& areas, IBrondoDriver*) override
    {
        // Each controller gets its own factory, and storing unique_ptr keeps each factory at a
        // fixed address as the vector grows.
        mTrees.push_back(std::make_unique<StartPageTrees>(areas));
        return new WizardController(*mTrees.back(), this);
    }

private:
    std::vector<std::unique_ptr<StartPageTrees>> mTrees;
};

// What was profiled, as the welcome dialog's advice reads it.
class GalleryRecords : public DeviceProfileRecordManager
{
public:
    // Names the advice treats as profiled displays.
    QStringList displays;
    // Names the advice treats as displays whose profiles have expired.
    QStringList due;
    // Printer profile names; an empty hash means no printer was profiled.
    QHash<QString, QString> printers;

    QStringList getDisplayProfileNames() override { return displays; }
    QStringList getDisplayWithExpiredProfilesNames() override { return due; }
    QHash<QString, QString> getPrinterProfileNames() override { return printers; }
};

// Lets the test driver settle pending work first, so the image shows the widget as it stands after
// queued events.
QImage grabbed(QWidget& widget)
{
    WizardTestDriver::settle();
    return widget.grab().toImage();
}

} // namespace

void renderLauncherWindows(int edition, const std::function<bool(const QImage&, const QString&)>& save)
{
    // The windows show the program's name.
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    // No update check from the gallery.
    BrondoSettings::getInstance()->setCheckUpdatesAtStartup(false);
    // The edition number is converted straight to SolutionEnum, and these utilities are shared by
    // every window drawn below.
    EditionUtilities utilities{SolutionEnum(edition)};
    NoProfiling profiling;
    PrinterBranchData printer;
    DisplayBranchData display(BrondoSettings::getInstance(), &utilities);
    BaseWizardPageModel rootModel(printer);
    DeviceProfileRecordManager records;
    StartPageControllers controllers;
    {
        PhotoMenuLauncherModel model(&rootModel, &controllers, display, printer,
                                     BrondoSettings::getInstance(), records, utilities, profiling, profiling,
                                     nullptr, nullptr, true);
        PhotoMenuLauncherView window(nullptr, utilities, BrondoSettings::getInstance(), &model, nullptr);
        BaseLauncherPresenter presenter;
        presenter.setModelView(&model, &window);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        save(grabbed(window), QStringLiteral("MainWindow-StartPage"));
        // Clicks the first visible Next button and stops there; if none is visible, no wizard-page
        // image is saved.
        for (QPushButton* next : window.findChildren<QPushButton*>(QStringLiteral("btnNext"))) {
            if (!next->isVisible())
                continue;
            QTest::mouseClick(next, Qt::LeftButton);
            save(grabbed(window), QStringLiteral("MainWindow-WizardPage"));
            break;
        }
        // The help window over a page's help, after one link followed.
        if (QTextBrowser* help = BaseLauncherView::helpWidget()) {
            help->setSource(QUrl(QStringLiteral("hs10.htm")));
            // The second source is the page in the saved image, with the first already in the
            // browser's history.
            help->setSource(QUrl(QStringLiteral("Profile_ChooseSettings.htm")));
            help->show();
            (void)QTest::qWaitForWindowExposed(help);
            save(grabbed(*help), QStringLiteral("HelpWindow"));
            help->hide();
        }
        window.onShowAbout();
        // The about box is saved only when the window returns one; a null box skips the image.
        if (QMessageBox* about = window.aboutBox()) {
            save(grabbed(*about), QStringLiteral("AboutBox"));
            about->close();
        }
        window.hide();
    }

    // Each variant sets the profiled displays, the displays that are due, and whether one printer
    // profile exists.
    const struct
    {
        const char* name;
        QStringList displays;
        QStringList due;
        bool printers;
    } variants[] = {
        {"FirstTime", {}, {}, false},
        {"PrintersOnly", {}, {}, true},
        {"DisplayProfiled", {QStringLiteral("DELL U2720Q")}, {}, true},
        {"OneDisplayDue", {QStringLiteral("DELL U2720Q")}, {QStringLiteral("DELL U2720Q")}, false},
        {"TwoDisplaysDue",
         {QStringLiteral("DELL U2720Q"), QStringLiteral("EIZO CS2740")},
         {QStringLiteral("DELL U2720Q"), QStringLiteral("EIZO CS2740")},
         false},
        {"AllDisplaysDue",
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
         true},
    };
    // Each variant gets new records, a new model and a new view, so no state carries from one
    // welcome screen to the next.
    for (const auto& variant : variants) {
        GalleryRecords advice;
        advice.displays = variant.displays;
        advice.due = variant.due;
        // A true flag adds exactly one printer entry; false leaves the hash empty.
        if (variant.printers)
            advice.printers.insert(QStringLiteral("Office Printer"), QStringLiteral("RGB"));
        WelcomeScreenModel model(advice);
        WelcomeScreenView view(nullptr, &model, &utilities);
        view.showPage();
        (void)QTest::qWaitForWindowExposed(&view);
        save(grabbed(view), QStringLiteral("WelcomeScreen-") + QLatin1String(variant.name));
        view.hide();
    }
}
