/*
 * Declares the ambient monitoring page model: the wizard page calls, a mode setter from the
 * interface, and its own period setter and two getters, with both settings kept in the display's
 * record rather than in the object.
 */
#pragma once

#include "AmbientLightReminderPeriod.h"
#include "IDisplayEnableAmbientMonitoringPageModel.h"
#include "PageAction.h"

#include <QObject>

class DisplayBranchData;
class IDeviceProfileRecordManager;
class IMeasurementLogger;
class IUtilities;

// Switches on ambient-light monitoring for the display: how often the room light is checked and whether
// a change is corrected or only reported, both stored in the display's record.
class DisplayEnableAmbientMonitoringPageModel : public QObject,
                                                public IDisplayEnableAmbientMonitoringPageModel
{
    Q_OBJECT

public:
    DisplayEnableAmbientMonitoringPageModel(IWizardPageModel* baseModel, DisplayBranchData& branchData,
                                            IDeviceProfileRecordManager& recordManager, IUtilities* utilities,
                                            IMeasurementLogger* logger);

    bool shouldShowPage(PageAction action) override;
    // Visual checks and quitting need nothing on this page.
    void onVisualCheck(int) override {}
    void handleQuitApplication() override {}
    void onSetAmbientMonitoringMode(AmbientMonitoringMode mode) override;

    // The period and the mode are read from, and written to, the record under the branch's device
    // name.
    void onSetReminder(AmbientLightReminderPeriod period);
    AmbientLightReminderPeriod reminder() const;
    AmbientMonitoringMode ambientMonitoringMode() const;

signals:
    void sgSettingsChanged();
    void sgPageCompleted(PageAction pageAction);
    void sgRecalculatePageNumbers();

public slots:
    void onPageShown(PageAction action) override;
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;

private:
    QString deviceName() const;

    IWizardPageModel* mBaseModel;
    DisplayBranchData& mBranchData;
    IDeviceProfileRecordManager& mRecordManager;
    IUtilities* mUtilities;
    IMeasurementLogger* mLogger;
};
