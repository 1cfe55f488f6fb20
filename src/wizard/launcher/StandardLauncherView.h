#pragma once

#include "BaseLauncherModel.h"
#include "BaseLauncherView.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class BaseWizardBranchData;
class DeviceProfileRecordManager;
class IBrondoDriver;
class IBrondoSettings;
class IUtilities;
class MatrixXMLParser;
class QMenu;
class QMenuBar;
class SplashScreen;
class UpdateCheckModel;
class WelcomeScreenModel;
class WelcomeScreenView;
class WindowPositionModel;

namespace Ui {
class StandardLauncher;
}

// The application's main window: the fixed-size window of the wizard's regions, the Help menu of the
// edition, the help browser, the full-screen backdrop, the welcome and preferences dialogs, the about
// boxes, the online update check and the reload page between two runs of a branch.
class StandardLauncherView : public BaseLauncherView
{
    Q_OBJECT

public:
    // The preferences dialog, made by start-up's factory (it lives in a library above this one).
    struct PreferencesDialog
    {
        QObject* model = nullptr;
        QWidget* view = nullptr;
        // Fills the dialog from the settings and records and shows it.
        std::function<void()> showPage;
    };
    using PreferencesFactory = std::function<PreferencesDialog(
        IBrondoDriver*, IBrondoSettings*, BaseWizardBranchData&, DeviceProfileRecordManager&, IUtilities*)>;
    // Set before the window is built; without it "Preferences..." does nothing.
    static void setPreferencesFactory(PreferencesFactory factory);

    StandardLauncherView(IBrondoDriver* driver, IUtilities& utilities, IBrondoSettings* settings,
                         BaseLauncherModel* launcherModel, QWidget* parent = nullptr);
    ~StandardLauncherView() override;

    BaseWizardPageComponentAreas getBaseWizardPageComponentAreas() override;
    virtual WelcomeScreenView* welcomeView();
    virtual WelcomeScreenModel* welcomeModel();
    virtual QWidget* preferencesView();
    virtual QObject* preferencesModel();

    // Shows, raises and activates the window, centres it on the principal monitor, then opens the
    // welcome dialog above it when its stored switch asks for it.
    void showOnStartUp(WindowPositionModel& placement);

    // The help pages of the user's language: Info/<locale>/ beside the executable when it exists,
    // else Info/<two letters of the language in upper case>/.
    static QString getHelpLocalizedFolderPath();
    // The help pages of the default language (English), where a page missing in the user's is taken.
    static QString getHelpDefaultFolderPath();

    void beginAreUpdatesAvailableCheck(bool userInitiated);
    void launchBrowserWithUpdateUrl();
    void hideOtherWindows();

    // The quit confirmation; Yes ends the event loop with exit code 0.
    void on_btnClose_clicked();
    void on_btnMinimizeWindow_clicked();

    QMenuBar* applicationMenuBar() const { return mMenuBar; }
    QMenu* helpMenu() const { return mHelpMenu; }
    QWidget* fullScreenBackdrop() const { return mFullScreenBackdrop; }
    QMessageBox* aboutBox() const { return mAboutBox; }
    SplashScreen* aboutSplash() const { return mAboutSplash; }
    UpdateCheckModel* updateCheckModel() const { return mUpdateCheckModel; }
    Ui::StandardLauncher* form() const { return ui.get(); }

public slots:
    void onShowAbout();
    void onShowAboutPellan();
    void onShowAboutSplashScreen();
    void onQuit();
    void onHelp();
    void onAutoUpdate();
    void onCalibrationMatrixUpdate();
    void onPreferences();
    void onWelcomeScreen();
    void onFocusChanged(QWidget* old, QWidget* neww);
    void onDownloadCalibrationsComplete(bool wasCheckSuccessful, bool calibrationWasDownloaded);
    void onUpdatesAvailableCheckComplete(bool wasCheckSuccessful, bool areUpdatesAvailable);

protected:
    // The user closing the window is asked first; the application quitting (a termination signal) is not.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initPage();
    void compactSidePanel();
    void buildHelpMenu();
    void createHelpBrowser();
    void createBackdrop();
    bool confirmQuit();
    void keepAbove(QWidget* window);
    QString legalNotice() const;

    std::unique_ptr<Ui::StandardLauncher> ui;
    QPointer<BaseLauncherModel> mLauncherModel;
    QWidget* mFullScreenBackdrop = nullptr;
    IUtilities& mUtilities;
    IBrondoSettings* mSettings;
    IBrondoDriver* mDriver;
    std::unique_ptr<DeviceProfileRecordManager> mRecordManager;
    std::unique_ptr<WelcomeScreenModel> mWelcomeModel;
    std::unique_ptr<WelcomeScreenView> mWelcomeView;
    PreferencesDialog mPreferences;
    SplashScreen* mAboutSplash = nullptr;
    QPointer<QMessageBox> mAboutBox;
    MatrixXMLParser* mMatrixParser = nullptr;
    UpdateCheckModel* mUpdateCheckModel = nullptr;
    bool mUserInitiatedUpdateCheck = false;
    QMenuBar* mMenuBar = nullptr;
    QMenu* mHelpMenu = nullptr;
    bool mApplicationQuitting = false;

    static PreferencesFactory sPreferencesFactory;
};
