// page-gallery --edition N --out DIR: walks every page tree of the edition offscreen and saves a
// picture of every page the user would see as DIR/NN-PageName.png.

#include "AccessibleNames.h"
#include "ApplicationExit.h"
#include "ApplicationGraph.h"
#include "BaseViewWidget.h"
#include "BaseWizardPageComponentAreas.h"
#include "BrondoSettings.h"
#include "DeviceProfileRecordManager.h"
#include "DisplayAimingGallery.h"
#include "DisplayAutomaticGallery.h"
#include "DisplayMeasuringGallery.h"
#include "GaldraStyle.h"
#include "GalleryTrees.h"
#include "HomeWarningView.h"
#include "LauncherGallery.h"
#include "PhotoMenuLargeButtonWidget.h"
#include "PhotoMenuLauncherView.h"
#include "PhotoMenuPageView.h"
#include "PreAdjustmentGallery.h"
#include "Utilities.h"
#include "WizardController.h"
#include "WizardHostWindow.h"
#include "WizardStepTitle.h"
#include "WizardTestDriver.h"
#include "WizardViewWidget.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <cstdlib>

namespace {

class Gallery
{
public:
    explicit Gallery(const QString& folder) : mFolder(folder) {}

    bool save(const QImage& picture, const QString& name)
    {
        const QString file = QStringLiteral("%1-%2.png")
                                 .arg(++mCount, 2, 10, QLatin1Char('0'))
                                 .arg(name.isEmpty() ? QStringLiteral("Page") : name);
        const bool saved = !picture.isNull() && picture.save(QDir(mFolder).filePath(file));
        QTextStream(stdout) << (saved ? "rendered " : "FAILED ") << file << Qt::endl;
        if (!saved)
            mFailed = true;
        return saved;
    }

    void walk(const GalleryTree& tree)
    {
        walkGalleryTree(
            tree,
            [this](WizardTestDriver& driver, BaseViewWidget* view) {
                save(driver.grabWindow(), WizardTestDriver::nameOf(view));
                checkAccessibleNames(WizardTestDriver::nameOf(view));
            },
            [this](HomeWarningView* dialog) {
                save(dialog->grab().toImage(), QStringLiteral("HomeWarningView"));
            });
    }

    // A page a screen reader cannot read fails the run.
    void checkAccessibleNames(const QString& page)
    {
        const QStringList unnamed = unnamedControls();
        if (unnamed.isEmpty())
            return;
        QTextStream(stdout) << "NO ACCESSIBLE NAME on " << page << ": " << unnamed.join(QStringLiteral(", "))
                            << Qt::endl;
        mFailed = true;
    }

    int count() const { return mCount; }
    bool failed() const { return mFailed; }

private:
    QString mFolder;
    int mCount = 0;
    bool mFailed = false;
};

// A run without a person: a window that waits for an answer none of the trees gives ends the run with
// a message instead of holding it for ever.
class UnansweredWindowWatch
{
public:
    UnansweredWindowWatch()
    {
        mTimer.setInterval(250);
        QObject::connect(&mTimer, &QTimer::timeout, [this] { check(); });
        mTimer.start();
    }

private:
    void check()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != mModal) {
            mModal = modal;
            mSince.start();
            return;
        }
        if (!modal || mSince.elapsed() < WAIT_MS)
            return;
        QString text;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            text = box->text();
        QTextStream(stderr) << "page-gallery: the window \"" << modal->windowTitle() << "\" (" << text
                            << ") waits for an answer that no page tree of the gallery gives; ending the run."
                            << Qt::endl;
        std::_Exit(3);
    }

    static constexpr qint64 WAIT_MS = 10000;
    QTimer mTimer;
    QPointer<QWidget> mModal;
    QElapsedTimer mSince;
};

// The display settings page refuses a screen below this, with a box that waits for an answer.
constexpr int MIN_SCREEN_WIDTH = 1024;
constexpr int MIN_SCREEN_HEIGHT = 768;

// The program's own main window on this screen, each branch chosen from the start page: its step list as
// it first shows and with its last step the current one. The display branches refuse a screen below the
// display settings page's minimum, so only the printer branch is shown there.
void renderBranchStepLists(Gallery& gallery)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnholt"));
    QCoreApplication::setApplicationName(QStringLiteral("TandrelStudio"));
    BrondoSettings::getInstance()->setCheckUpdatesAtStartup(false);
    ApplicationExit::setHandler([](int) {});
    DeviceProfileRecordManager().updateWelcomeScreenSettings(false);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const bool displaysAccepted = screen.width() >= MIN_SCREEN_WIDTH && screen.height() >= MIN_SCREEN_HEIGHT;
    const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    for (const QString& branch :
         {QStringLiteral("Printer"), QStringLiteral("Display"), QStringLiteral("DisplayAndPrinter")}) {
        if (branch != QLatin1String("Printer") && !displaysAccepted)
            continue;
        ApplicationGraph graph;
        PhotoMenuLauncherView* window = graph.mainWindow();
        (void)QTest::qWaitForWindowExposed(window);
        PhotoMenuPageView* menu = window->findChild<PhotoMenuPageView*>();
        if (!menu)
            continue;
        QWidget* choice = branch == QLatin1String("Printer")   ? menu->printerChoice()
                          : branch == QLatin1String("Display") ? menu->displayChoice()
                                                               : menu->displayAndPrinterChoice();
        QTest::mouseClick(choice, Qt::LeftButton);
        WizardTestDriver::settle();
        gallery.save(window->grab().toImage(), QStringLiteral("MainWindow-%1Steps-%2").arg(branch, size));
        QWidget* panel = window->getBaseWizardPageComponentAreas().pageTitleArea;
        const QList<WizardStepTitle*> titles = WizardStepTitle::titlesOf(panel);
        for (qsizetype i = titles.size() - 1; i >= 0; --i) {
            if (titles.at(i)->isHeading() || titles.at(i)->text().isEmpty() ||
                !titles.at(i)->isVisibleTo(window))
                continue;
            WizardStepTitle::markCurrent(titles.at(i), panel);
            WizardTestDriver::settle();
            gallery.save(window->grab().toImage(),
                         QStringLiteral("MainWindow-%1StepsLastCurrent-%2").arg(branch, size));
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" GALLERY_SCREEN_CONFIG);
    QApplication app(argc, argv);
    // The pages are shown under the application style, as the program installs it at start-up.
    QApplication::setStyle(new GaldraStyle);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders every wizard page of an edition to PNG files."));
    parser.addHelpOption();
    QCommandLineOption editionOption(QStringLiteral("edition"), QStringLiteral("Edition number."),
                                     QStringLiteral("N"), QString::number(Utilities::appFlavor()));
    QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the pictures."),
                                 QStringLiteral("DIR"));
    QCommandLineOption mainWindowOption(
        QStringLiteral("main-window"),
        QStringLiteral("Only the program's main window with each branch's step list, on any screen size."));
    parser.addOption(editionOption);
    parser.addOption(outOption);
    parser.addOption(mainWindowOption);
    parser.process(app);

    bool editionOk = false;
    const int edition = parser.value(editionOption).toInt(&editionOk);
    const QString folder = parser.value(outOption);
    if (!editionOk || folder.isEmpty()) {
        QTextStream(stderr) << "usage: page-gallery --edition N --out DIR" << Qt::endl;
        return 2;
    }
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "cannot create " << folder << Qt::endl;
        return 1;
    }

    if (parser.isSet(mainWindowOption)) {
        Gallery gallery(folder);
        renderBranchStepLists(gallery);
        return gallery.failed() || gallery.count() == 0 ? 1 : 0;
    }

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize();
    if (screenSize.width() < MIN_SCREEN_WIDTH || screenSize.height() < MIN_SCREEN_HEIGHT) {
        QTextStream(stderr) << "page-gallery: a screen of " << screenSize.width() << " x "
                            << screenSize.height() << " is too small for the pages (they need "
                            << MIN_SCREEN_WIDTH << " x " << MIN_SCREEN_HEIGHT
                            << "); leave QT_QPA_PLATFORM unset to use the gallery's own "
                            << "screen, or give the offscreen platform a larger one." << Qt::endl;
        return 2;
    }
    UnansweredWindowWatch watch;

    // Pictures of an earlier run would mix with this run's numbering.
    QDir out(folder);
    for (const QString& old : out.entryList({QStringLiteral("[0-9][0-9]-*.png")}, QDir::Files))
        out.remove(old);

    Gallery gallery(folder);
    for (const GalleryTree& tree : galleryTreesOf(edition))
        gallery.walk(tree);
    // The profiling page's patch window, the save page's states and the before-and-after page.
    if (edition == TandrelStudio) {
        renderDisplayMeasuringPages(
            [&gallery](const QImage& picture, const QString& name) { return gallery.save(picture, name); });
        // Automatic display control, its failure notice and the ambient monitoring pages, each control named.
        renderDisplayAutomaticPages([&gallery](const QImage& picture, const QString& name) {
            const bool saved = gallery.save(picture, name);
            gallery.checkAccessibleNames(name);
            return saved;
        });
    }
    // The full-screen projector aiming view in its states and the native white view.
    renderAimingAndWhitePages([&gallery](const QImage& picture, const QString& name) {
        const bool saved = gallery.save(picture, name);
        gallery.checkAccessibleNames(name);
        return saved;
    });
    // The full-screen pre-adjustment pages with their indicator window, each control named.
    if (edition == TandrelStudio)
        renderPreAdjustmentPages([&gallery](const QImage& picture, const QString& name) {
            const bool saved = gallery.save(picture, name);
            gallery.checkAccessibleNames(name);
            return saved;
        });
    // The main window itself, the welcome dialog and the about box.
    renderLauncherWindows(edition, [&gallery](const QImage& picture, const QString& name) {
        return gallery.save(picture, name);
    });
    if (gallery.count() == 0) {
        QTextStream(stderr) << "no page rendered for edition " << edition << Qt::endl;
        return 1;
    }
    return gallery.failed() ? 1 : 0;
}
