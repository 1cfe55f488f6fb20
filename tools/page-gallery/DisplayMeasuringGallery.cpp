/*
 * Renders the patch window on its own from model signals. It then runs the save page and the
 * before-and-after page twice in a wizard tree, once with a profile build that succeeds and once
 * with one that fails. PicturesOnlyDisplay serves as both display utility and profile manager: it
 * really transforms sample pictures through profiles, while every profile install or restore
 * reports success without acting. IdleWorker is the profile worker; it completes only when
 * finish() is called, so the building state can be grabbed before the result.
 */
#include "DisplayMeasuringGallery.h"

#include "BaseWizardPageModel.h"
#include "BaseWizardPagePresenter.h"
#include "BranchSelectorPageModel.h"
#include "BranchSelectorPageView.h"
#include "BrondoSettings.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayBeforeAndAfterPageModel.h"
#include "DisplayBeforeAndAfterPageView.h"
#include "DisplayBranchData.h"
#include "DisplayMeasurePatchesModel.h"
#include "DisplayMeasurePatchesView.h"
#include "DisplaySavePageModel.h"
#include "DisplaySavePagePresenter.h"
#include "DisplaySavePageView.h"
#include "DisplayUtility.h"
#include "IDisplayProfileManager.h"
#include "IProfileCreateThread.h"
#include "IProfileDataExtraction.h"
#include "NoExtraction.h"
#include "PretendDisplayUtility.h"
#include "ScreenPatchesPainter.h"
#include "Utilities.h"
#include "WizardPageLauncher.h"
#include "WizardTestDriver.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <memory>

namespace {

// Renders pictures through profiles for real; every change to the display only pretends.
class PicturesOnlyDisplay : public PretendDisplayUtility, public IDisplayProfileManager
{
public:
    // Only picture transforms do real work, through a DisplayUtility built on NoExtraction.
    QPixmap transformImage(QString source, QString destination, QString profile) override
    {
        return mRenderer.transformImage(source, destination, profile);
    }

    // Every profile call below succeeds without acting on a monitor; the colour space is always
    // sRGB.
    QString GetActiveMonitorProfile(int) override { return {}; }
    bool InstallActivateMonitorProfile(const QString&, int) override { return true; }
    bool saveOriginalProfileInfo(int) override { return true; }
    bool restoreOriginalProfile(int, const QVector<unsigned short>&) override { return true; }
    bool storeOriginalProfileByName(const QString&) override { return true; }
    QString getOriginalProfileName() const override { return original; }
    // An original profile counts as stored only once original holds a path.
    bool isOriginalProfileStored() const override { return !original.isEmpty(); }
    void storeNewProfileByName(const QString&) override {}
    bool restoreNewProfile(int, const QVector<unsigned short>&) override { return true; }
    bool isNewProfileStored() const override { return true; }
    QColorSpace getCGColorSpaceFromCurrentProfile(int) override { return QColorSpace(QColorSpace::SRgb); }

    QString original;

private:
    NoExtraction mExtraction;
    // mExtraction is declared first, so it exists before mRenderer is built on it.
    DisplayUtility mRenderer{mExtraction, nullptr};
};

// A profile worker that answers only when told.
class IdleWorker : public QObject, public IProfileCreateThread
{
    Q_OBJECT

public:
    // No start method starts anything, so a page waiting on the worker keeps waiting until
    // finish().
    void waitForThreadStop() override {}
    void startCreateProfileThread(PrinterType, QList<PatchInfo>, QString const&) override {}
    void startCreateOptimizedProfileThread(PrinterBranchData&) override {}
    void startCreateDisplayProfileThread(DisplayBranchData&) override {}
    // Emits completion with the given result: true for a built profile, false for a failed build.
    void finish(bool ok) { emit sgProfileCreationComplete(ok); }

signals:
    void sgProfileCreationComplete(bool ok);
};

// Ends in a slash so that profile file names can be appended directly.
QString profilesFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Profiles/");
}

std::unique_ptr<DisplayBranchData> makeBranch()
{
    auto branch = std::make_unique<DisplayBranchData>(nullptr, Utilities::getInstance());
    branch->branchName = QStringLiteral("Profile My Display");
    branch->deviceName = QStringLiteral("Lab LCD");
    branch->deviceSupported = DEVICE_TANDREL;
    branch->profileFileName = QStringLiteral("Lab LCD_D65_202612141700.icc");
    branch->selected = true;
    branch->firstBranch = true;
    branch->lastBranch = true;
    branch->setMonitorIndex(0);
    return branch;
}

void renderPatchWindow(const std::function<bool(const QImage&, const QString&)>& save)
{
    WizardTestDriver wizard;
    auto branch = makeBranch();
    std::unique_ptr<ScreenPatchesPainter> painter(ScreenPatchesPainter::factory(nullptr));
    BaseWizardPageModel base(*branch);
    // Every collaborator but the branch and Utilities is null; the window is driven only by the
    // signals below.
    DisplayMeasurePatchesModel model(*branch, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     Utilities::getInstance(), nullptr, nullptr, nullptr);
    DisplayMeasurePatchesView view(&base, &model, painter.get(), wizard.areas());
    view.setGeometry(QRect(QPoint(0, 0), QSize(980, 620)));
    view.show();
    // A sample patch colour, and a status line of five minutes remaining translated in the model's
    // context.
    emit model.sgDisplayColor(QColor(196, 142, 112));
    emit model.sgStatusMessage(
        QCoreApplication::translate("DisplayMeasurePatchesModel", "Approximately %1 minutes remaining...")
            .arg(5));
    // The status line takes its width from the text once the layout has run.
    QCoreApplication::sendPostedEvents();
    if (view.layout())
        view.layout()->activate();
    save(view.grab().toImage(), QStringLiteral("DisplayMeasurePatchesPage"));
    view.hide();
}

// Views the caller drives after the start: the save view's form for the name and Save, and the
// compare view's form for Before.
struct SaveTree
{
    DisplaySavePageView* saveView = nullptr;
    DisplayBeforeAndAfterPageView* compareView = nullptr;
};

// The save page and the before-and-after page after a branch root, started on the driver.
SaveTree startSaveTree(WizardTestDriver& wizard, BaseWizardBranchData& root, DisplayBranchData& branch,
                       PicturesOnlyDisplay& display, IdleWorker& worker)
{
    BaseWizardPageComponentAreas& areas = wizard.areas();
    root.selected = true;
    root.branchName = branch.branchName;
    root.firstBranch = true;
    root.lastBranch = true;
    auto* selector = new BranchSelectorPageModel(root, true);
    auto* selectorView = new BranchSelectorPageView(areas, selector);
    auto* tree = new WizardPageLauncher(selector, selectorView, root);

    SaveTree pages;
    auto* base = new BaseWizardPageModel(branch);
    // The save view is made first because both the base presenter and the save page presenter are
    // bound to it.
    pages.saveView = new DisplaySavePageView(areas, branch);
    auto* basePresenter = new BaseWizardPagePresenter(base, pages.saveView);
    // display is passed twice, once for each of its two bases.
    auto* saveModel = new DisplaySavePageModel(base, branch, worker, BrondoSettings::getInstance(), &display,
                                               &display, *DeviceProfileRecordManager::getInstance(),
                                               Utilities::getInstance(), nullptr, nullptr, nullptr);
    auto* presenter = new DisplaySavePagePresenter(saveModel, pages.saveView);
    // This launcher also takes the presenter, along with the model and view.
    auto* saveNode = new WizardPageLauncher(presenter, saveModel, pages.saveView, branch);
    saveNode->keepWithPage(basePresenter);
    saveNode->keepWithPage(base);
    tree->addChildAfter(saveNode);

    auto* compareBase = new BaseWizardPageModel(branch);
    auto* compareModel =
        new DisplayBeforeAndAfterPageModel(branch, &display, &display, Utilities::getInstance());
    pages.compareView = new DisplayBeforeAndAfterPageView(compareBase, compareModel, areas);
    auto* compareNode = new WizardPageLauncher(compareModel, pages.compareView, branch);
    compareNode->keepWithPage(compareBase);
    // The compare page follows the save page, so next() reaches it.
    tree->addChildAfter(compareNode);
    wizard.start(tree, root);
    return pages;
}

// With buildFails false, five pictures are saved: name, building, complete, then after and before.
// With it true, only the error picture is saved.
void renderSaveAndComparison(const std::function<bool(const QImage&, const QString&)>& save, bool buildFails)
{
    auto branch = makeBranch();
    branch->profilePath = profilesFolder() + QString::fromLatin1(Utilities::RGB_PROFILE);
    PicturesOnlyDisplay display;
    // Setting original makes the display report a stored original profile.
    display.original = profilesFolder() + QStringLiteral("DisplayProfile_Linear.icc");
    IdleWorker worker;
    // The wizard is declared after branch, display and worker, so its pages are destroyed before
    // the objects they refer to.
    WizardTestDriver wizard;
    BaseWizardBranchData root;
    const SaveTree pages = startSaveTree(wizard, root, *branch, display, worker);
    const Ui_DisplaySavePage& form = pages.saveView->form();
    if (!buildFails)
        save(wizard.grabWindow(), QStringLiteral("DisplaySavePage-name"));
    form.txtProfileName->setText(QStringLiteral("Lab LCD Studio"));
    // Save starts a build that the idle worker never runs, so the building picture is grabbed
    // while the page waits.
    form.btnSave->click();
    if (!buildFails)
        save(wizard.grabWindow(), QStringLiteral("DisplaySavePage-building"));
    // The build's result is reported only here, and settle() lets the page show it before the next
    // grab.
    worker.finish(!buildFails);
    WizardTestDriver::settle();
    // Nothing was built: the pictures go through the sRGB working profile in its place.
    branch->profilePath = profilesFolder() + QString::fromLatin1(Utilities::RGB_PROFILE);
    if (buildFails) {
        save(wizard.grabWindow(), QStringLiteral("DisplaySavePage-error"));
        return;
    }
    save(wizard.grabWindow(), QStringLiteral("DisplaySavePage-complete"));
    wizard.next();
    WizardTestDriver::settle();
    save(wizard.grabWindow(), QStringLiteral("DisplayBeforeAndAfterPage-after"));
    // Pressing Before switches the comparison, giving the last picture.
    pages.compareView->form().btnBefore->click();
    WizardTestDriver::settle();
    save(wizard.grabWindow(), QStringLiteral("DisplayBeforeAndAfterPage-before"));
}

} // namespace

// The patch window comes first, then a run whose build succeeds and a run whose build fails.
void renderDisplayMeasuringPages(const std::function<bool(const QImage&, const QString&)>& save)
{
    renderPatchWindow(save);
    renderSaveAndComparison(save, false);
    renderSaveAndComparison(save, true);
}

#include "DisplayMeasuringGallery.moc"
