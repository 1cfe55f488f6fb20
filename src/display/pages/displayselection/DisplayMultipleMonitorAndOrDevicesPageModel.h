#pragma once

#include "IWizardPageModel.h"
#include "MeasurementDevice.h"
#include "MonitorInfo.h"
#include "MonitorType.h"
#include "SolutionEnum.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

class DisplayBranchData;
class IBrondoSettings;
class IDeviceProfileRecordManager;
class IKelM2Driver;
class IMeasurementLogger;
class IPellanDriver;
class IUtilities;
class IWindowPositionModel;
class IZqLaptopIFSDKWrapper;
class ProfileMonitorSDKWrapper;

// The first page of the display branch: which display (or projector) is calibrated. Finds the displays
// when the tree is built, makes their names unique, sets up the branch data for the chosen display,
// moves the main window onto it when the user goes on, and skips itself with a single display. Also
// lets the user take the targets of another display's profile. The view connects itself to it.
class DisplayMultipleMonitorAndOrDevicesPageModel : public QObject, public IWizardPageModel
{
    Q_OBJECT

public:
    static const char* const WHITE_POINT_D65;

    // The display records of the listing are owned by the model.
    DisplayMultipleMonitorAndOrDevicesPageModel(
        DisplayBranchData& branchData, IWindowPositionModel& windowPositionModel,
        IDeviceProfileRecordManager& recordManager, ProfileMonitorSDKWrapper* displayList,
        IMeasurementLogger* measurementLogger, IBrondoSettings* settings, IUtilities* utilities,
        IPellanDriver* pellanDriver, IZqLaptopIFSDKWrapper* laptopModule, IKelM2Driver* kelm2Driver);
    ~DisplayMultipleMonitorAndOrDevicesPageModel() override;

    bool shouldShowPage(PageAction pageAction) override;
    virtual int getMonitorIndex();
    virtual void setMeasurementDevice(MeasurementDevice device, bool recalculate);
    virtual bool isPellanDisplay(QString name);
    virtual void setWindowGeometry(const QRect& rect);

    bool isProjectorWorkflow() const;
    void setMeasurementDeviceForKelm2(SolutionEnum edition, const MonitorInfo* display);
    void setUpSingleDisplay(const MonitorInfo* display);
    void logMessage(const QString& text);

    const QList<MonitorInfo*>& monitorList() const { return monitors; }
    QString selectedName() const { return selectedMonitorName; }

signals:
    void sgHidePage();
    void sgInitializeDeviceAndStep(QString deviceName, QString stepNumberText);
    void sgRecalculatePageNumbers();
    void sgPageCompleted(PageAction pageAction);
    void sgNextPageClicked();
    void sgShowWizardPage();
    void sgSelectPellan(QString pellanMonitorName);
    void sgSetDeviceTypePixmap(MonitorType monitorType);
    void sgShowPellanPage();
    void sgMonitorInfo(QList<MonitorInfo*> monitors);
    void sgMatchableDisplays(QStringList displayNames);
    void sgMatchInfo(QString matchInfo);
    void sgMatchInfoWhitePoint(QString whitePoint);
    void sgMatchInfoTargetLuminance(double luminance);
    void sgMatchInfoMeasuredAmbient(double lux);
    void sgMatchInfoFlareCorrect(bool on);
    void sgMatchInfoAmbientMonitoring(bool on);
    void sgShowPellanProgress(int progress);

public slots:
    void onPageShown(PageAction pageAction) override;
    void onPageShown();
    void onPreviousPageClicked() override;
    void onNextPageClicked() override;
    void onDisplaySelected(const QString& displayName);
    void onMatchDisplay(QString displayName);

private:
    void findMonitors();
    void checkMonitorNames();
    void dumpMonitorInfos();
    void checkForMatchableDisplays();
    void initDisplayBranchData(const MonitorInfo* display);
    // The display a tile or the view names: by its name, else (a display without a name of its own) by
    // the name shown, which is unique.
    const MonitorInfo* findDisplay(const QString& name) const;
    SolutionEnum edition() const;

    DisplayBranchData& branchData;
    IWindowPositionModel* windowPositionModel;
    IMeasurementLogger* measurementLogger;
    IBrondoSettings* settings;
    IUtilities* utilities;
    IDeviceProfileRecordManager* recordManager;
    ProfileMonitorSDKWrapper* displayList;
    IPellanDriver* pellanDriver;
    IKelM2Driver* kelm2Driver;
    IZqLaptopIFSDKWrapper* laptopModule;
    QString selectedMonitorName;
    QList<MonitorInfo*> monitors;
    bool firstShow = true;
};
