#pragma once

#include "IWizardPageModel.h"
#include "PageAction.h"

#include <QObject>

class DisplayBranchData;
class IBrondoDriver;
class IBrondoSettings;
class IDeviceDialModel;
class IDeviceProfileRecordManager;
class IMeasurementLogger;
class QWidget;

// The hand-over to ambient monitoring: the instrument is to stay on the desk with its diffuser over the
// lens. The page follows the instrument (device-state changes, focus coming back to the program) and, on
// Next, starts the tray companion, which monitors once the program has quit.
class DisplayMonitorAmbientPageModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    DisplayMonitorAmbientPageModel(DisplayBranchData& branchData, IBrondoDriver& driver,
                                   IBrondoSettings* settings, IDeviceProfileRecordManager& recordManager,
                                   IDeviceDialModel& dialModel, IMeasurementLogger* logger);

    bool shouldShowPage(PageAction action) override;

signals:
    void sgReady();
    void sgErrorDeviceMode();
    void sgErrorDeviceNotConnected();
    void sgPageCompleted(PageAction pageAction);

public slots:
    void onPageShown(PageAction action) override;
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void onDeviceState();
    void onFocusChanged(QWidget* oldWidget, QWidget* newWidget);

private:
    void listen(bool on);

    DisplayBranchData& mBranchData;
    IBrondoDriver& mDriver;
    IDeviceProfileRecordManager& mRecordManager;
    bool mListening = false;
};
