/*
 * Runs the application's main launcher window. The constructor makes the record manager, the
 * welcome dialog and the optional preferences dialog; initPage then builds the form, sizes it and
 * adds an edition-dependent Help menu, the help browser and the full-screen backdrop. The wizard
 * places its pages in the form regions returned by getBaseWizardPageComponentAreas. Help-menu
 * actions open the help pages, the welcome dialog, an about box or an update check, whose
 * completion slot chooses between a message and the update page. Closing asks for confirmation
 * unless the application-wide event filter has seen a quit event, and the destructor releases the
 * wizard before the form's regions go away.
 */
#include "StandardLauncherView.h"

#include "AccessibleRole.h"
#include "ApplicationExit.h"
#include "BaseLauncherModel.h"
#include "BrondoSettings.h"
#include "ControlResourceHelper.h"
#include "DeviceProfileRecordManager.h"
#include "DeviceProfileRecordWriter.h"
#include "HelpBrowser.h"
#include "IUtilities.h"
#include "MatrixXMLParser.h"
#include "SettingsStoreCheck.h"
#include "SolutionEnum.h"
#include "SplashScreen.h"
#include "UpdateCheckModel.h"
#include "Utilities.h"
#include "WelcomeScreenModel.h"
#include "WelcomeScreenView.h"
#include "WindowPlacer.h"
#include "WindowPositionModel.h"
#include "ui_StandardLauncher.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// QSettings key under which the destructor saves the help window's geometry and from which
// createHelpBrowser restores it.
const char HELP_GEOMETRY_KEY[] = "helpGeometry";
// Size given to the help window when no saved geometry can be restored.
constexpr int HELP_WIDTH = 750;
constexpr int HELP_HEIGHT = 400;
// Fixed height of the window's own menu bar, built in buildHelpMenu.
constexpr int MENU_BAR_HEIGHT = 20;
// The header picture in a short window: half the pictures' 120 x 90.
constexpr QSize COMPACT_HEADER_PICTURE(60, 45);
// Edition 4's product, named in its about box.
const char PELLAN_PRODUCT_NAME[] = "Pellan Display Tuner";

// True when edition is one of the listed values; an empty list always gives false.
bool hasEdition(int edition, std::initializer_list<int> editions)
{
    return std::find(editions.begin(), editions.end(), edition) != editions.end();
}

} // namespace

// Shared by every window built afterwards, and empty until setPreferencesFactory is called.
StandardLauncherView::PreferencesFactory StandardLauncherView::sPreferencesFactory;

void StandardLauncherView::setPreferencesFactory(PreferencesFactory factory)
{
    sPreferencesFactory = std::move(factory);
}

StandardLauncherView::StandardLauncherView(IBrondoDriver* driver, IUtilities& utilities,
                                           IBrondoSettings* settings, BaseLauncherModel* launcherModel,
                                           QWidget* parent)
    : BaseLauncherView(parent), ui(std::make_unique<Ui::StandardLauncher>()), mLauncherModel(launcherModel),
      mUtilities(utilities), mSettings(settings), mDriver(driver)
{
    // CustomizeWindowHint drops the default decorations, so the window keeps only its title,
    // minimize and close buttons. There is no maximize button, which suits the fixed size set in
    // initPage.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The record manager must exist before the welcome model, which takes a reference to it, and
    // before the preferences factory call below.
    mRecordManager = std::make_unique<DeviceProfileRecordManager>(new DeviceProfileRecordWriter);
    mWelcomeModel = std::make_unique<WelcomeScreenModel>(*mRecordManager);
    // Built without a parent, so it is its own top-level dialog; keepAbove ties it to this window
    // when it is shown.
    mWelcomeView = std::make_unique<WelcomeScreenView>(nullptr, mWelcomeModel.get(), &mUtilities);
    // The factory needs both a factory and a model, since it reads the model's branch data.
    // Otherwise mPreferences stays empty, and every later preferences check sees a null view.
    if (sPreferencesFactory && mLauncherModel)
        mPreferences = sPreferencesFactory(driver, settings, mLauncherModel->getBranchData(), *mRecordManager,
                                           &mUtilities);
    // A shared parser instance; this window never deletes it.
    mMatrixParser = MatrixXMLParser::getInstance();
    // Runs last because it uses the welcome view and the preferences dialog built above.
    initPage();
}

StandardLauncherView::~StandardLauncherView()
{
    // The pages live in this window's regions: the wizard goes before them.
    if (mLauncherModel)
        mLauncherModel->releaseWizard();
    // Qt's store would block on a FIFO put in the settings file's place: what is there is checked first.
    if (mHelpWindow && SettingsStoreCheck::mayWriteStore(SettingsStoreCheck::defaultStoreFile()))
        QSettings().setValue(QLatin1String(HELP_GEOMETRY_KEY), mHelpWindow->saveGeometry());
    // Hides the help and preferences windows before they and the other parentless objects are torn
    // down.
    hideOtherWindows();
    destroyHelpWindow();
    // These are deleted by hand. Each pointer is still null when its feature was never used, and
    // delete ignores null.
    delete mFullScreenBackdrop;
    delete mUpdateCheckModel;
    delete mAboutSplash;
    // The QPointer reads null once the box has deleted itself on close (WA_DeleteOnClose), so only
    // a box that is still open is deleted here.
    delete mAboutBox.data();
    // The factory-made preferences objects are deleted with this window; both are null when no
    // factory was set.
    delete mPreferences.view;
    delete mPreferences.model;
}

void StandardLauncherView::initPage()
{
    // setupUi must come first, because every later step uses the form's widgets.
    ui->setupUi(this);
    // Taller than the form where the screen has room: the side panel then lists every step of a branch.
    setFixedSize(WindowPositionModel::mainWindowSize());
    // Windows that WindowPositionModel reports as needing it get the compact header and margins.
    if (WindowPositionModel::compactSidePanel())
        compactSidePanel();
    // Lets style sheets paint the branch widget's background, which a plain QWidget otherwise does
    // not draw.
    ui->branchWidget->setAttribute(Qt::WA_StyledBackground);
    // The step list stands on the side panel's own ground.
    ui->pageListScroll->viewport()->setAutoFillBackground(false);
    ui->pageListFrame->setAutoFillBackground(false);
    // Dialogs, message boxes, the welcome dialog and the preferences open over this window.
    WindowPlacer::install(*this);
    WindowPlacer::centreOnShow(*mWelcomeView);
    if (mPreferences.view)
        WindowPlacer::centreOnShow(*mPreferences.view);
    // Exposed to assistive technology as the main window and its dialogs, not as plain containers.
    AccessibleRole::set(*this, QAccessible::Window);
    AccessibleRole::set(*mWelcomeView, QAccessible::Dialog);
    if (mPreferences.view)
        AccessibleRole::set(*mPreferences.view, QAccessible::Dialog);
    // Inside a parent, the window may not grow taller than the parent allows.
    if (parentWidget())
        setMaximumHeight(parentWidget()->maximumHeight());

    // The help window is created here, before the search paths and palette below are set on
    // mHelpWindow.
    buildHelpMenu();
    createHelpBrowser();
    createBackdrop();
    // The pages of the user's language first; a page not translated yet comes from the default language.
    QStringList helpFolders{getHelpLocalizedFolderPath()};
    // Comparing QDir objects compares the folders. For example, locale "en_US" with no Info/en_US/
    // folder resolves to Info/EN/, the default folder, so that folder is listed once, not twice.
    if (QDir(helpFolders.first()) != QDir(getHelpDefaultFolderPath()))
        helpFolders.append(getHelpDefaultFolderPath());
    mHelpWindow->setSearchPaths(helpFolders);
    QPalette helpPalette = mHelpWindow->palette();
    // Forces black text in all three colour groups, so the help pages keep dark text whatever
    // palette the platform supplies.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        helpPalette.setColor(group, QPalette::WindowText, Qt::black);
        helpPalette.setColor(group, QPalette::Text, Qt::black);
    }
    mHelpWindow->setPalette(helpPalette);
    mHelpWindow->setWindowTitle(tr("Help"));

    // Watches every focus change in the application; see onFocusChanged.
    connect(qApp, &QApplication::focusChanged, this, &StandardLauncherView::onFocusChanged);
    // A quit of the whole application (a termination signal) closes this window without asking.
    qApp->installEventFilter(this);

    // Only the two editions listed check for updates automatically at start, and only when the
    // stored setting asks. Such a check counts as not user-initiated.
    const int edition = mUtilities.getAppFlavor();
    if ((edition == TandrelStudio || edition == TandrelScreen) &&
        BrondoSettings::getInstance()->checkUpdatesAtStartup())
        beginAreUpdatesAvailableCheck(false);
}

void StandardLauncherView::compactSidePanel()
{
    // The header's picture at half size beside the branch's name instead of above it, and less room
    // above, below and right of the step list; the steps stand on the same indent as before.
    ui->headerLayout->setDirection(QBoxLayout::LeftToRight);
    // Ten pixels between picture and name; the margins run left, top, right, bottom.
    ui->headerLayout->setSpacing(10);
    ui->headerLayout->setContentsMargins(14, 4, 12, 4);
    // With scaled contents, the full-size picture shrinks into the 60 x 45 label instead of being
    // cropped.
    ui->headerDevicePict->setFixedSize(COMPACT_HEADER_PICTURE);
    ui->headerDevicePict->setScaledContents(true);
    // Removes the form's minimum height so the header can shrink to the smaller picture.
    ui->headerWidget->setMinimumHeight(0);
    ui->sidePanelLayout->setContentsMargins(20, 12, 10, 12);
}

void StandardLauncherView::buildHelpMenu()
{
    const int edition = mUtilities.getAppFlavor();
    // Linux has no application-wide menu bar: the window's own bar takes the strip above the pages.
    ui->menuBarBox->hide();
    // Parented to the window, so Qt deletes it with the window; setMenuBar places it above the
    // pages.
    mMenuBar = new QMenuBar(this);
    mMenuBar->setObjectName(QStringLiteral("menuBar"));
    mMenuBar->setFixedHeight(MENU_BAR_HEIGHT);
    layout()->setMenuBar(mMenuBar);

    mHelpMenu = new QMenu(tr("&Help"), this);
    mHelpMenu->setObjectName(QStringLiteral("helpMenu"));
    // Each entry depends on its own membership test. The tests are independent, so one edition can
    // receive several entries.
    if (!hasEdition(edition, {PellanEdition, Kelm2Edition})) {
        QAction* preferences =
            mHelpMenu->addAction(tr("&Preferences..."), this, &StandardLauncherView::onPreferences);
        // PreferencesRole lets platforms that move preference actions into an application menu do
        // so.
        preferences->setMenuRole(QAction::PreferencesRole);
    }
    if (hasEdition(edition, {TandrelSketch, TandrelStudio}))
        mHelpMenu->addAction(tr("Tandrel &Help..."), this, &StandardLauncherView::onHelp);
    if (edition == TandrelStudio)
        mHelpMenu->addAction(tr("&Welcome Screen..."), this, &StandardLauncherView::onWelcomeScreen);
    if (hasEdition(edition, {TandrelForge, TandrelStudio, PellanEdition, Kelm2Edition, ResellerEdition,
                             TandrelScreen}))
        mHelpMenu->addAction(tr("&Check for Updates..."), this, &StandardLauncherView::onAutoUpdate);
    // At most one About entry is added: the generic box, the product box or the splash picture,
    // tested in that order. Any other edition gets none.
    if (hasEdition(edition, {TandrelStudio, Pellmora, ResellerEdition, TandrelScreen}))
        mHelpMenu->addAction(tr("&About..."), this, &StandardLauncherView::onShowAbout);
    else if (edition == PellanEdition)
        mHelpMenu->addAction(tr("&About..."), this, &StandardLauncherView::onShowAboutPellan);
    else if (edition == Kelm2Edition)
        mHelpMenu->addAction(tr("&About..."), this, &StandardLauncherView::onShowAboutSplashScreen);
    // One edition gets no Help menu at all and a hidden bar, even if entries were added above.
    if (edition != Pellmora)
        mMenuBar->addMenu(mHelpMenu);
    else
        mMenuBar->hide();
}

void StandardLauncherView::createHelpBrowser()
{
    // The inherited createHelpWindow must run first, because the lines below use mHelpWindow.
    createHelpWindow();
    const QByteArray geometry = QSettings().value(QLatin1String(HELP_GEOMETRY_KEY)).toByteArray();
    mHelpWindow->setAnchorWindow(this);
    // A window is marked placed only when the geometry is non-empty and restoreGeometry accepts
    // it. A first run or unreadable data gives the 750 x 400 default size.
    if (!geometry.isEmpty() && mHelpWindow->restoreGeometry(geometry))
        mHelpWindow->setPlaced(true);
    else
        mHelpWindow->resize(HELP_WIDTH, HELP_HEIGHT);
}

void StandardLauncherView::createBackdrop()
{
    // Parentless, so it is its own frameless, always-on-top, full-screen window. Nothing here
    // shows it, and the destructor deletes it.
    mFullScreenBackdrop = new QWidget;
    mFullScreenBackdrop->setObjectName(QStringLiteral("fullScreenBackdrop"));
    mFullScreenBackdrop->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    mFullScreenBackdrop->setWindowState(Qt::WindowFullScreen);
    mFullScreenBackdrop->setAutoFillBackground(true);
    // Painted with the palette's dark colour.
    mFullScreenBackdrop->setBackgroundRole(QPalette::Dark);
}

BaseWizardPageComponentAreas StandardLauncherView::getBaseWizardPageComponentAreas()
{
    // Hands the wizard the form's widgets, this window, its help window and its backdrop. All of
    // them stay owned by this window until its destructor runs.
    BaseWizardPageComponentAreas areas;
    areas.footerArea = ui->footerArea;
    areas.headerArea = ui->headerArea;
    areas.pageListArea = ui->pageListArea;
    areas.pageTitleArea = ui->pageListArea;
    areas.headerDevicePicture = ui->headerDevicePict;
    areas.branchPageArea = ui->branchWidget;
    areas.launcherView = this;
    areas.helpWindow = mHelpWindow;
    areas.stackedWidget = ui->stackedWidget;
    areas.fullScreenBackdrop = mFullScreenBackdrop;
    return areas;
}

WelcomeScreenView* StandardLauncherView::welcomeView()
{
    return mWelcomeView.get();
}

WelcomeScreenModel* StandardLauncherView::welcomeModel()
{
    return mWelcomeModel.get();
}

QWidget* StandardLauncherView::preferencesView()
{
    return mPreferences.view;
}

QObject* StandardLauncherView::preferencesModel()
{
    return mPreferences.model;
}

void StandardLauncherView::showOnStartUp(WindowPositionModel& placement)
{
    setVisible(true);
    raise();
    activateWindow();
    showNormal();
    placement.centerMainWindowOnPrincipalMonitor(*this);
    // keepAbove runs before showPage, so the dialog is already tied to this window when it
    // appears.
    if (mWelcomeModel->shouldShowPage()) {
        keepAbove(mWelcomeView.get());
        mWelcomeView->showPage();
        mWelcomeView->raise();
    }
}

void StandardLauncherView::keepAbove(QWidget* window)
{
    // Window managers keep a tool window above the window it belongs to.
    window->winId();
    if (QWindow* handle = window->windowHandle())
        handle->setTransientParent(windowHandle());
}

QString StandardLauncherView::getHelpDefaultFolderPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Info/EN/");
}

QString StandardLauncherView::getHelpLocalizedFolderPath()
{
    const QString locale = Utilities::getInstance()->getLocale();
    const QString info = QCoreApplication::applicationDirPath() + QStringLiteral("/Info/");
    // For example, locale "fr_CA" tries Info/fr_CA/ first. When that folder is missing, Info/FR/
    // is returned without checking that it exists.
    const QString exact = info + locale + QLatin1Char('/');
    if (QDir(exact).exists())
        return exact;
    return info + locale.left(2).toUpper() + QLatin1Char('/');
}

void StandardLauncherView::onQuit()
{
    close();
}

void StandardLauncherView::onHelp()
{
    ControlResourceHelper::launchBrowser(mUtilities.getHelpUrl());
}

void StandardLauncherView::onWelcomeScreen()
{
    keepAbove(mWelcomeView.get());
    mWelcomeView->showPage();
    mWelcomeView->raise();
}

void StandardLauncherView::onAutoUpdate()
{
    const int edition = mUtilities.getAppFlavor();
    // These editions never run the in-app check and open the update page in the browser instead;
    // every other edition runs a user-initiated check.
    if (hasEdition(edition, {PellanEdition, Kelm2Edition, ResellerEdition}))
        launchBrowserWithUpdateUrl();
    else
        beginAreUpdatesAvailableCheck(true);
}

void StandardLauncherView::beginAreUpdatesAvailableCheck(bool userInitiated)
{
    // Created on first use and then reused. Connecting only at creation keeps a single connection
    // for all later checks.
    if (!mUpdateCheckModel) {
        mUpdateCheckModel = new UpdateCheckModel(Utilities::getInstance(), this);
        connect(mUpdateCheckModel, &UpdateCheckModel::sgUpdatesAvailableCheckComplete, this,
                &StandardLauncherView::onUpdatesAvailableCheckComplete);
    }
    // Stored before the check starts, so the completion slot knows which kind of check it answers.
    mUserInitiatedUpdateCheck = userInitiated;
    mUpdateCheckModel->beginAreUpdatesAvailableCheck(userInitiated);
}

void StandardLauncherView::launchBrowserWithUpdateUrl()
{
    ControlResourceHelper::launchBrowser(mUtilities.getUpdateUrl());
}

void StandardLauncherView::hideOtherWindows()
{
    if (mHelpWindow)
        mHelpWindow->hide();
    if (mPreferences.view)
        mPreferences.view->hide();
}

void StandardLauncherView::onPreferences()
{
    // Centred over this window as it shows (WindowPlacer).
    if (!mPreferences.view)
        return;
    // A factory-supplied showPage fills the dialog before showing it; without one, the view is
    // only shown.
    if (mPreferences.showPage)
        mPreferences.showPage();
    else
        mPreferences.view->show();
}

QString StandardLauncherView::legalNotice() const
{
    return tr("Copyright \u00a9 2026 Varnholt.\nAll rights reserved.");
}

void StandardLauncherView::onShowAbout()
{
    const QString name = QCoreApplication::applicationName();
    // Built once and reused while it is open. After the user closes it, it deletes itself, the
    // QPointer goes null, and the next call builds a new box.
    if (!mAboutBox) {
        mAboutBox = new QMessageBox;
        mAboutBox->setObjectName(QStringLiteral("aboutBox"));
        mAboutBox->setAttribute(Qt::WA_DeleteOnClose);
        mAboutBox->setStandardButtons(QMessageBox::Ok);
        QPixmap logo;
        ControlResourceHelper::loadImagePixmapFromFile(logo, QStringLiteral("TandrelBlue"));
        // A logo that fails to load is simply not set.
        if (!logo.isNull())
            mAboutBox->setIconPixmap(logo);
    }
    // Title and text are set on every call, so a reused box shows the current name and version.
    mAboutBox->setWindowTitle(tr("About ") + name);
    mAboutBox->setText(name + QLatin1Char(' ') + mUtilities.getVersionNumber() + QLatin1Char('\n') +
                       legalNotice());
    mAboutBox->show();
    mAboutBox->raise();
}

void StandardLauncherView::onShowAboutPellan()
{
    const QString product = QString::fromLatin1(PELLAN_PRODUCT_NAME);
    const QString composed = product + QLatin1Char(' ') + mUtilities.getPellanVersionNumber() +
                             QStringLiteral("\nCopyright \u00a9 2026 Varnholt. All rights reserved.");
    // QMessageBox::about opens a modal box that returns only when the user dismisses it.
    QMessageBox::about(this, tr("About ") + product,
                       QCoreApplication::translate("StandardLauncherView", composed.toUtf8().constData()));
}

void StandardLauncherView::onShowAboutSplashScreen()
{
    // Built on first use and kept until the destructor deletes it; later calls only show it again.
    if (!mAboutSplash) {
        QPixmap picture;
        ControlResourceHelper::loadImagePixmapFromFile(picture, QStringLiteral("AboutBox"));
        mAboutSplash = new SplashScreen(picture, mUtilities.getApplicationVersion().toQString());
    }
    mAboutSplash->show();
    mAboutSplash->raise();
}

void StandardLauncherView::onFocusChanged(QWidget* old, QWidget* neww)
{
    Q_UNUSED(old);
    // No push button keeps the keyboard focus. A button held down gives it up only when released: a window
    // activated between the press and the release of a click hands the focus to the pressed button, and
    // losing it then would drop the click.
    auto* button = qobject_cast<QPushButton*>(neww);
    if (!button)
        return;
    if (!button->isDown()) {
        button->clearFocus();
        return;
    }
    // SingleShotConnection drops the connection after the first release, so repeated presses do
    // not pile up handlers. The button itself is the context, so the connection ends with the
    // button. The focus is cleared only if the button still holds it.
    connect(
        button, &QAbstractButton::released, button,
        [button] {
            if (button->hasFocus())
                button->clearFocus();
        },
        Qt::SingleShotConnection);
}

void StandardLauncherView::onCalibrationMatrixUpdate()
{
    // UniqueConnection keeps a repeated request from connecting the slot twice; the slot
    // disconnects itself once the download reports.
    connect(mMatrixParser, &MatrixXMLParser::sgDownloadCalibrationsComplete, this,
            &StandardLauncherView::onDownloadCalibrationsComplete, Qt::UniqueConnection);
    mMatrixParser->beginDownloadAndParseCalibrationMatrix();
}

void StandardLauncherView::onDownloadCalibrationsComplete(bool wasCheckSuccessful,
                                                          bool calibrationWasDownloaded)
{
    // Disconnected at once, so later reports from the shared parser reach this slot only after a
    // new request.
    disconnect(mMatrixParser, &MatrixXMLParser::sgDownloadCalibrationsComplete, this,
               &StandardLauncherView::onDownloadCalibrationsComplete);
    const QString title = tr("Checking for updates ...");
    // A failed check opens the update page. A completed download refreshes the launcher's matrices
    // before the success message. Otherwise the user is told that nothing new was found.
    if (!wasCheckSuccessful) {
        launchBrowserWithUpdateUrl();
    } else if (calibrationWasDownloaded) {
        if (mLauncherModel)
            mLauncherModel->updateCalibrationMatrices();
        QMessageBox::information(this, title, tr("File was downloaded and installed successfully."),
                                 QMessageBox::Ok);
    } else {
        QMessageBox::information(this, title, tr("No new files found"), QMessageBox::Ok);
    }
}

void StandardLauncherView::onUpdatesAvailableCheckComplete(bool wasCheckSuccessful, bool areUpdatesAvailable)
{
    const QString title = tr("Checking for updates ...");
    // A failed automatic check falls back to the update page, while a failed user check ends here
    // without a message.
    if (!wasCheckSuccessful) {
        if (!mUserInitiatedUpdateCheck)
            launchBrowserWithUpdateUrl();
        return;
    }
    // Available updates always open the update page, preceded by a message when the user started
    // the check.
    if (areUpdatesAvailable) {
        if (mUserInitiatedUpdateCheck)
            QMessageBox::information(this, title, tr("New updates detected ..."), QMessageBox::Ok);
        launchBrowserWithUpdateUrl();
        return;
    }
    if (!mUserInitiatedUpdateCheck)
        QMessageBox::information(this, title, tr("No new updates found"), QMessageBox::Ok);
}

void StandardLauncherView::on_btnMinimizeWindow_clicked()
{
    showMinimized();
}

void StandardLauncherView::on_btnClose_clicked()
{
    // Exits with code 0 only after Yes; answering No leaves the window as it is.
    if (confirmQuit())
        ApplicationExit::exit(0);
}

bool StandardLauncherView::confirmQuit()
{
    // NoButton leaves the box without standard buttons, so the custom Yes and No are its only
    // buttons. Yes is the default, and any answer other than Yes makes confirmQuit return false.
    QMessageBox question(
        QMessageBox::Question, tr("Close the application?"),
        tr("By closing the application you will lose all unsaved data.\nClose the application?"),
        QMessageBox::NoButton, this);
    question.setObjectName(QStringLiteral("quitConfirmation"));
    QPushButton* yes = question.addButton(tr("&Yes"), QMessageBox::YesRole);
    question.addButton(tr("&No"), QMessageBox::NoRole);
    question.setDefaultButton(yes);
    question.exec();
    return question.clickedButton() == yes;
}

bool StandardLauncherView::eventFilter(QObject* watched, QEvent* event)
{
    // Only records the quit, then passes the event to the base class's filter.
    if (watched == qApp && event->type() == QEvent::Quit)
        mApplicationQuitting = true;
    return BaseLauncherView::eventFilter(watched, event);
}

void StandardLauncherView::closeEvent(QCloseEvent* event)
{
    // A quit in progress skips the question. A user close answered with No is ignored, and the
    // window stays open.
    if (!mApplicationQuitting && !confirmQuit()) {
        event->ignore();
        return;
    }
    // The other windows are hidden and listeners are notified before the event is accepted.
    hideOtherWindows();
    emit sgCloseMainWindow();
    event->accept();
    // A user close ends the application here with code 0; a close during a quit does not call exit
    // again.
    if (!mApplicationQuitting)
        ApplicationExit::exit(0);
}
