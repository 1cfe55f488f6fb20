#pragma once

#include "PatchInfo.h"
#include "PreCalMeasuringModel.h"

class IMeasurementLogger;
class IPreCalBrightness;

// The brightness adjustment on a live meter: the three primaries once, then white over and over until the
// user leaves, with the brightness figure, the target and the luminance reachable at the target white
// after every white. The reachable luminance of the last white is kept for the profile.
class DisplayMeasurePreCalBrightnessModel : public PreCalMeasuringModel
{
    Q_OBJECT

public:
    // None is owned.
    DisplayMeasurePreCalBrightnessModel(DisplayBranchData& branchData, IBrondoDriver* driver,
                                        IBrondoSettings* settings, IColorTransform* colorTransform,
                                        IMeasurementLogger* measurementLogger,
                                        IPreCalBrightness* brightnessModel);

    bool shouldShowPage(PageAction action) override;
    void startMeasure();

    bool inPrimariesPhase() const { return primariesPhase; }
    const QList<PatchInfo>& primaries() const { return primariesList; }
    const QList<PatchInfo>& whites() const { return whiteList; }

signals:
    void sgUpdateBrightnessIndicator(double value);
    void sgUpdateCurrentLuminance(int luminance);
    void sgUpdateTargetLuminance(int luminance);
    void sgEnableNextButton(bool enable);

public slots:
    void onPageShown(PageAction action = PageNext) override;
    void onMeasurementThreadFinished() override;
    void onMeasurementPrimariesThreadFinished();

protected:
    void storeReading(const PatchMeasurementData& reading) override;
    void resetIndices() override;

private:
    void measureNextPrimaries();
    void measureNextPatch();
    void calculateIndicator();
    void logMeasuredPatch(const PatchMeasurementData& reading);

    IMeasurementLogger* measurementLogger;
    IPreCalBrightness* brightnessModel;
    QList<PatchInfo> whiteList;
    int whiteIndex = 0;
    QList<PatchInfo> primariesList;
    int primariesIndex = 0;
    bool primariesPhase = true;
};
