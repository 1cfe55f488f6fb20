#pragma once

#include "DisplayInfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>

class IDeviceProfileRecordManager;
class DisplayBranchData;
class IMatrixSelector;
class IMeasurementLogger;
class IUtilities;
struct MonitorInfo;

// Lists the displays through the colour library, each joined with its record and its colorimeter
// correction matrix, and answers questions about a display's active profile. GUI thread only.
class ProfileMonitorSDKWrapper
{
    Q_DECLARE_TR_FUNCTIONS(ProfileMonitorSDKWrapper)

public:
    // The matrix selector is taken over and used only when the edition supports correction matrices.
    ProfileMonitorSDKWrapper(IDeviceProfileRecordManager* records, IUtilities* utilities,
                             IMeasurementLogger* logger, IMatrixSelector* matrixSelector = nullptr);
    virtual ~ProfileMonitorSDKWrapper();

    ProfileMonitorSDKWrapper(const ProfileMonitorSDKWrapper&) = delete;
    ProfileMonitorSDKWrapper& operator=(const ProfileMonitorSDKWrapper&) = delete;

    // New entries in the library's order, owned by the caller; empty when the library lists none.
    // Mirrored displays are reported in a message box and listed all the same.
    virtual QList<MonitorInfo*> getDisplayListInfo();
    // The name, or "Display n" (n counting the unnamed displays of the listing) when it is empty.
    QString correctZqDisplayName(QString const& name);
    // The display's active profile; else the profile its record names in the profile folder; else "".
    virtual QString getActiveDisplayProfileForIndex(int index, QString const& displayName);
    // The profile's creator is "ZQTA".
    virtual bool isVarnholtProfile(QString path);
    // The display's active profile was made by this edition ("CreatorApp" in its metadata).
    virtual bool isCreatedByTandrelScreen(int index, QString const& displayName);
    // Copies the targets of display `index`'s active profile into the wizard's state; true when its
    // parameters were taken from the embedded CxF3 document.
    virtual bool updateFromMatchTargetProfile(int index, DisplayBranchData& data);
    QDateTime getProfileCreationTime(QString path);
    QList<DisplayInfo> getDisplayList();
    int getNumberOfDisplays();

private:
    IMeasurementLogger* mLogger;
    IUtilities* mUtilities;
    IMatrixSelector* mMatrixSelector = nullptr;
    IDeviceProfileRecordManager* mRecords;
    int mUnnamedDisplays = 0;
};
