#pragma once

#include "AmbientMode.h"
#include "PatchMeasurementData.h"
#include "WhitePoint.h"
#include "ZqTypes.h"

#include <QString>

class DisplayBranchData;

// One calibration target and the colour library's display-profile parameters built from it.
class DisplayPreset
{
public:
    static constexpr double NATIVE_CONTRAST_RATIO = -1.0;

    DisplayPreset(const QString& name, const QString& shortName, const QString& keyName,
                  DisplayBranchData* branchData);
    virtual ~DisplayPreset();

    DisplayPreset(const DisplayPreset&) = delete;
    DisplayPreset& operator=(const DisplayPreset&) = delete;

    // The white point as the colour library's standard illuminant (0 to 3), -1 for any other.
    int zqWhitePoint() const;
    // Stores the white point; a standard one also gives the white value its standard Yxy.
    void setWhitePoint(WhitePoint point);
    // Completes value's missing form (Yxy or XYZ) and keeps it; false, unchanged, for a degenerate colour.
    bool setWhitePointValue(PatchMeasurementData& value);
    bool whitePointValue(PatchMeasurementData& out) const;
    // Stores the ratio and rebuilds the parameters.
    void setContrastRatio(double ratio);

    // The parameters, built on first request; null when they cannot be built.
    _ZqProfileParams* getProfileParamsRef();
    // Drops the parameters, so that the next request builds them from the target as it is then.
    void releaseProfileParams();
    void createProfileParams();

    QString name;
    QString shortName;
    QString keyName;
    DisplayBranchData* branchData;
    WhitePoint whitePoint = WhitePoint(0);
    PatchMeasurementData whiteValue;
    bool nativeLuminance = false;
    double targetLuminance = 0.0;
    AmbientMode ambientMode = AMBIENT_MODE_FIXED_LUMINANCE;
    double contrastRatio = NATIVE_CONTRAST_RATIO;
    qint32 category = 0;
    bool advancedCalibration = false;
    bool printSimulation = false;
    bool luminanceSelectable = false;
    bool flareCorrection = false;
    bool preCal = true;
    bool explicitProfileVersion = false;
    qint32 profileVersion = 2;

private:
    bool setWhitePointYxy(double x, double y);
    void stop(const QString& location, const QString& message);

    _ZqProfileParams* profileParams = nullptr;
};
