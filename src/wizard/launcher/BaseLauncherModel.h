#pragma once

#include "IBaseLauncherModel.h"
#include "WizardBranch.h"

#include <QObject>
#include <QPointer>

class BaseWizardBranchData;
class IBrondoDriver;
class IBrondoSettings;
class IDeviceProfileRecordManager;
class IProfileDataExtraction;
class IProfileTargetGeneration;
class IUtilities;
class IWizardController;
class IWizardControllerFactory;
class IWizardPageModel;

// Base of the launcher models: owns the run's wizard controller, has the derived launcher start its tree
// on it, and decides by the edition whether the end of a branch or a Home request restarts the tree or
// ends the application.
class BaseLauncherModel : public QObject, public IBaseLauncherModel
{
    Q_OBJECT

public:
    BaseLauncherModel(IWizardPageModel* rootPageModel, IWizardControllerFactory* controllerFactory,
                      BaseWizardBranchData& branchData, IBrondoSettings* settings,
                      IDeviceProfileRecordManager& recordManager, IUtilities& utilities,
                      IProfileTargetGeneration& targetGeneration, IProfileDataExtraction& dataExtraction,
                      IBrondoDriver* driver);
    ~BaseLauncherModel() override;

    virtual BaseWizardBranchData& getBranchData();
    // Gives displays without a stored correction matrix the one of the current display-technology list.
    virtual void updateCalibrationMatrices();
    // Replaces the controller by a new one on the areas, then starts the branch on it.
    bool startWizardBranch(BaseWizardPageComponentAreas areas) override;
    // Starts the launcher's tree on the current controller; true when it was started.
    virtual bool startBranch() = 0;

    IWizardController* controller() const;
    // Deletes the controller and with it the page tree; the main window calls it before its regions go.
    void releaseWizard() { deleteController(); }

    // What the edition does when a branch ends or the user goes home.
    enum class BranchEnd
    {
        Restart,
        EndApplication
    };
    static BranchEnd onCompletion(int edition);
    static BranchEnd onHome(int edition);

public slots:
    void onBranchCompleted(WizardBranch wizardBranch);
    void onBranchHome(WizardBranch wizardBranch);

signals:
    void sgShowReloadPage();

protected:
    void react(BranchEnd end);
    void deleteController();

    IWizardPageModel* mRootPageModel;
    IWizardControllerFactory* mControllerFactory;
    BaseWizardBranchData& mBranchData;
    IBrondoSettings* mSettings;
    IDeviceProfileRecordManager& mRecordManager;
    IUtilities& mUtilities;
    IWizardController* mController = nullptr;
    // The controller's object side: its maker may be its Qt parent and delete it first.
    QPointer<QObject> mControllerObject;
    bool mControllerIsObject = false;
    IProfileTargetGeneration& mTargetGeneration;
    IProfileDataExtraction& mDataExtraction;
    IBrondoDriver* mDriver;
};
