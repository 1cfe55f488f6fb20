#pragma once

#include "CalibrationMatrixList.h"
#include "MonitorInfo.h"
#include "ProfileVersion.h"
#include "SolutionEnum.h"
#include "eGamma.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class BaseWizardBranchData;
class DeviceProfileRecordManager;
class IBrondoDriver;
class IBrondoSettings;
class IUtilities;

// The preferences dialog's logic: the choice lists, and the writes of the global settings and of the
// per-display switches into the displays' records.
class PreferencesModel : public QObject
{
    Q_OBJECT

public:
    // The technology-type choice that means no matrix.
    static QString noneTechType();

    PreferencesModel(IBrondoDriver* driver, IBrondoSettings* settings, BaseWizardBranchData& branchData,
                     DeviceProfileRecordManager& recordManager, IUtilities* utilities);
    ~PreferencesModel() override;

    eGamma getGammaIndex();
    void setGamma(eGamma gamma);
    bool isVersion2DisplayProfile();
    bool isVersion2PrinterProfile();
    void setDisplayProfileVersion(ProfileVersion version);
    void setPrinterProfileVersion(ProfileVersion version);
    bool isTargetLuminosityEnabled();
    void setTargetLuminosity(bool enabled);
    bool showPrinterSettings();
    bool showHitTargetLumSettings();

    QMap<eGamma, QString> buildGammaMap();
    QMap<ProfileVersion, QString> buildDisplayProfileVersionMap();
    QMap<ProfileVersion, QString> buildPrinterProfileVersionMap();

    // The display branch's displays; false (and an empty list) when the branch data is another branch's.
    bool monitors(QList<MonitorInfo*>& list);
    void setDisplayTechnologyType(const QString& internalKey, int displayIndex);
    void setCheckForDDC(bool enabled, int displayIndex);

    void queryq9D3Calibrations();
    void registerListeners();
    void unRegisterListeners();

    SolutionEnum edition();

signals:
    void sgUpdateTechnologyType(const CalibrationMatrixList& calibrationMatrices);

public slots:
    void onFoundCalibrationMatrices(const CalibrationMatrixList& calibrationMatrices);

private:
    // The display at a position of the display branch's list; none otherwise.
    MonitorInfo* monitorAt(int displayIndex);

    IBrondoDriver* driver;
    IBrondoSettings* settings;
    BaseWizardBranchData& branchData;
    DeviceProfileRecordManager* recordManager;
    IUtilities* utilities;
    QMetaObject::Connection matrixConnection;
};
