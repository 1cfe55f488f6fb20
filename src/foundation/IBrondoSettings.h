#pragma once

#include <QString>

#include "eGamma.h"

// The application's settings: typed reads (and some writes) over the per-user settings store.
class IBrondoSettings
{
public:
    virtual ~IBrondoSettings() = default;

    // A switch under any key; the default when missing.
    virtual bool getValue(const QString& key, bool defaultValue) = 0;
    // Stores a switch under any key as the integer 0 or 1.
    virtual void setValue(const QString& key, bool value) = 0;
    virtual bool isNoDeviceIgnored() = 0;
    virtual bool isNoKELM2Connected() = 0;
    virtual bool isKELM2DemoMode() = 0;
    virtual bool isDataGenerationSkipped() = 0;
    virtual bool isCmykPrinterProfilingAllowed() = 0;
    virtual int getMaxDeltaEBetweenPatches() = 0;
    virtual int getMaxDeltaEVerificationPrint() = 0;
    virtual int getMaxDeltaEVerificationDisplay() = 0;
    virtual int getDisplayDelta() = 0;
    virtual int getProjectorAlignmentMaxDeltaE() = 0;
    virtual int getProjectorWhitePointLightness() = 0;
    virtual QString getHostValue() = 0;
    virtual bool isUsingBrondoDevice() = 0;
    virtual bool isProjectorProfilingAllowed() = 0;
    virtual bool isPhotoEnabled() = 0;
    virtual bool isVersion2PrinterProfile() = 0;
    virtual void setVersion2PrinterProfile(bool value) = 0;
    virtual bool isVersion2DisplayProfile() = 0;
    virtual void setVersion2DisplayProfile(bool value) = 0;
    // A value outside the four gamma targets writes nothing.
    virtual void setGamma(eGamma gamma) = 0;
    virtual eGamma getGamma() = 0;
    virtual double getDeltaForPuckOffScreen() = 0;
    virtual void setTargetLuminosity(bool value) = 0;
    virtual bool isTargetLuminosityEnabled() = 0;
    // The appcast address that overrides the built-in one; empty when not set.
    virtual QString getUpdateURL() = 0;
    // Keeps a stored 1.8 or 2.2 gamma; any other is replaced by 2.2.
    virtual eGamma configureDefaultGamma() = 0;
    // Where the colorimeter's display-technology list is downloaded from.
    virtual QString getCalibrationMatrixURL() = 0;
    virtual bool isCalibrationMatrixDownloaded() = 0;
    virtual void setCalibrationMatrixDownloaded(bool value) = 0;
    // Milliseconds between painting a patch and measuring it.
    virtual int getSettleTime() = 0;
};
