#pragma once

#include "AmbientMode.h"
#include "BaseWizardBranchData.h"
#include "MonitorInfo.h"
#include "MonitorType.h"
#include "PatchMeasurementData.h"
#include "WhitePoint.h"
#include "ZqDisplayProfileTypes.h"
#include "ZqTypes.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

class CxfIO;
class DisplayPreset;
class IBrondoSettings;
class IUtilities;

// What the pages of a display calibration run tell one another: the displays found, the run's flags and
// readings, the calibration targets and the colour library's objects of the run. One object lives for the
// whole program. Copies (the record store reads copies) share the colour-library objects, the CxF document,
// the presets and the display records with the original and never release them.
class DisplayBranchData : public BaseWizardBranchData
{
public:
    static const char* const FLARE_COMPENSATION;
    static const char* const MEASURED_LUMINANCE;
    static const char* const MEASURED_WHITE_POINT;
    static const char* const ON;
    static const char* const OFF;
    static const char* const PRESET_KEYNAME_DEFAULT;
    static const char* const PRESET_KEYNAME_ADVANCED;
    static const char* const PRESET_KEYNAME_REC709;
    static const char* const PRESET_KEYNAME_NTSC;
    static const char* const PRESET_KEYNAME_PAL_SECAM;

    DisplayBranchData(IBrondoSettings* settings, IUtilities* utilities);
    DisplayBranchData(const DisplayBranchData& other) = default;
    DisplayBranchData& operator=(const DisplayBranchData& other) = default;
    ~DisplayBranchData() override;

    void reset() override;

    int monitorIndex() const { return mMonitorIndex; }
    void setMonitorIndex(int index) { mMonitorIndex = index; }
    MonitorInfo* getActiveMonitorInfo() const;
    static WhitePoint convertFromZqType(ZqWhitePointCIEIlluminant illuminant);

    IBrondoSettings* settings() const { return mSettings; }
    IUtilities* utilities() const { return mUtilities; }

    // Calibration targets.
    QList<DisplayPreset*> getDisplayPresetList();
    void setDisplayPreset(const QString& keyName);
    DisplayPreset* currentPreset() const { return mCurrentPreset; }
    bool presetReadOk() const;

    bool doPreCal() const;
    void setPreCal(bool value);
    bool doFlareCorrection() const;
    void setFlareCorrection(bool value);
    bool advancedCalibration() const;
    void setAdvancedCalibration(bool value);
    bool printSimulation() const;
    void setPrintSimulation(bool value);
    WhitePoint whitePoint() const;
    void setWhitePoint(WhitePoint point);
    bool whitePointValue(PatchMeasurementData& out) const;
    bool setWhitePointValue(PatchMeasurementData& value);
    double targetLuminance() const;
    void setTargetLuminance(double luminance);
    bool isNativeLuminance() const;
    void setNativeLuminance(bool native);
    AmbientMode ambientLuminanceMode() const;
    void setAmbientLuminanceMode(AmbientMode mode);
    bool manualLuminance() const;
    void setManualLuminance(bool manual);
    QString displayPresetName() const;
    QString displayPresetShortName() const;

    // Colour-library objects of the run.
    _ZqProfileParams* getProfileParamsRef();
    _ZqDisplayProfileObject* getDisplayProfileObject();
    // Drops the display-profile object and the current target's parameters: the next
    // getDisplayProfileObject() builds both from the target as it is then.
    void initDisplayProfileObject();
    CxfIO* getCxfIORef();

    // The custom attributes a display profile carries, and back.
    QMap<QString, QString> getAttributeMap() const;
    void updateFromAttributeMap(const QMap<QString, QString>& map);
    void updateFromProfileRef(_ZqProfileParams* params);

    QList<MonitorInfo*> monitors;
    bool showSettingsPages = true;
    bool settingsMatched = false;
    bool ambientMeasured = false;
    bool profileActivationFailed = false;
    bool ddcCalibrated = false;
    bool clipTestPassed = false;
    bool contrastControlAvailable = false;
    bool measurementStopped = false;
    bool measurementAborted = false;
    bool deviceReady = false;
    bool patchesMeasured = false;
    qint32 laptopSensorStatus = 0;
    MonitorType monitorType = MONITOR_TYPE_LCD;
    QVector<unsigned short> originalLut;
    QString originalProfilePath;
    QVector<unsigned short> newLut;
    bool pellanStateRead = false;
    bool recalibrateRequested = false;
    bool pellanConnected = false;
    QList<PatchMeasurementData> flareMeasurements;
    double ambientLux = 0.0;
    double measuredLuminance = 0.0;

private:
    // A target's values changed: its parameters are built again when next asked for.
    void targetChanged();
    void releaseDisplayProfileObject();

    IBrondoSettings* mSettings;
    IUtilities* mUtilities;
    _ZqDisplayProfileObject* mDisplayProfileObject = nullptr;
    CxfIO* mCxfIO = nullptr;
    qint32 mMonitorIndex = -1;
    QList<DisplayPreset*> mPresets;
    DisplayPreset* mCurrentPreset = nullptr;
    // Presets dropped by reset(): pages may still hold them, so they live on.
    QList<DisplayPreset*> mRetiredPresets;
    // True in the object made by the constructor, false in every copy (and in an object assigned to):
    // copies share the original's objects and never release them.
    struct OwnerFlag
    {
        OwnerFlag() = default;
        OwnerFlag(const OwnerFlag&) : owner(false) {}
        OwnerFlag& operator=(const OwnerFlag&)
        {
            owner = false;
            return *this;
        }
        bool owner = true;
    };
    OwnerFlag mOwner;
};
