#pragma once

#include "GalleryTrees.h"
#include "IBrondoDriver.h"
#include "PatchMeasurementData.h"

#include <QList>
#include <QObject>

class DisplayBranchData;
class WizardPageLauncher;

// An instrument whose answers are set by the tree: connected (for the first connectedChecks
// questions, then unplugged; -1 for always), whether its dial is in the measuring (and projector) position
// or the ambient position, and how it answers a measurement.
class ScriptedDriver : public QObject, public IBrondoDriver
{
    Q_OBJECT

public:
    int connectedChecks = -1;
    bool inPosition = true;
    bool ambient = false;
    bool answer = false;
    bool measurementStarts = false;
    PatchMeasurementData reading;

    void initializeDriver(MeasurementDevice) override {}
    bool isDriverInitialized() override { return true; }
    void doReceiveInBackground(bool background) override { mBackground = background; }
    bool getReceiveInBackground() override { return mBackground; }
    bool isDeviceConnected(MeasurementDevice) override
    {
        if (connectedChecks < 0)
            return true;
        return connectedChecks-- > 0;
    }
    bool deviceAvailable(MeasurementDevice) override { return true; }
    bool deviceEnabled(MeasurementDevice) override { return true; }
    bool enableDevice(MeasurementDevice) override { return true; }
    bool deviceSupportsAmbient() const override { return true; }
    bool isDeviceReadyToCalibrate(MeasurementDevice) override { return false; }
    int getCalibrationStatus(MeasurementDevice) override { return 1; }
    bool isDeviceInReflAndEmissiveMode(MeasurementDevice) override { return inPosition; }
    bool isDeviceReadyToMeasurePatch(MeasurementDevice) override { return inPosition; }
    bool isDeviceReadyToMeasureStrip(MeasurementDevice) override { return false; }
    bool isDeviceReadyToMeasureEmissivePatch(MeasurementDevice) override { return true; }
    bool isDeviceInEmissiveOnlyMode(MeasurementDevice) override { return inPosition; }
    bool isDeviceInAmbientMode(MeasurementDevice) override { return ambient; }
    bool isDeviceInOneOfAllowedModes(MeasurementDevice, DeviceDialPosition) override { return inPosition; }
    bool isDeviceInOneOfAllowedModes(MeasurementDevice, QList<DeviceDialPosition>) override
    {
        return inPosition;
    }
    bool getCalibrationMatrices() override { return true; }
    bool getSerialNumber(MeasurementDevice, QString& serial) override
    {
        serial = QStringLiteral("TD-100231");
        return true;
    }
    bool startDeviceCalibration(MeasurementDevice) override { return false; }
    bool setDeviceToMeasurePatch() override { return true; }
    bool setDeviceToMeasureStrip() override { return true; }
    bool setDeviceToMeasureEmissivePatch(MeasurementDevice) override { return true; }
    bool setDeviceToMeasureAmbient(MeasurementDevice) override { return true; }
    // Answers at once with the reading when told to; else starts nothing, or starts and never answers.
    bool startMeasurement(MeasurementDevice device) override;
    bool setCalibrationMatrix(MeasurementDevice) override { return true; }
    void beginMeasurementPhase() override {}
    void endMeasurementPhase() override {}
    void beginAmbientPhase() override {}
    void endAmbientPhase() override {}
    void beginAmbientIdlePhase() override {}
    void endAmbientIdlePhase() override {}
    void beginWrongPosition() override {}
    void endWrongPosition() override {}
    void terminatePhase() override {}

signals:
    void sgDeviceState();
    void sgMeasurementSetReceived(QList<PatchMeasurementData> measurements, MeasurementDevice device);
    void sgMeasurementError(int error);

private:
    bool mBackground = false;
};

// The display branch data of a gallery tree (released with the tree's root) and that root, standing on the
// branch data the wizard runs with.
DisplayBranchData* makeGalleryDisplayBranch(GalleryContext& context);
WizardPageLauncher* makeGalleryDisplayRoot(GalleryContext& context, DisplayBranchData* branch);
