#pragma once

#include "IDeviceInstrument.h"
#include "InstrumentDescription.h"
#include "InstrumentFault.h"
#include "LabNoise.h"
#include "LedState.h"

#include "DeviceState.h"
#include "ZqMeasurementObject.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <deque>
#include <mutex>

class VirtualLab;
class ZqDeviceObject;

// The instrument kinds the lab emulates.
enum class InstrumentKind
{
    Spectrophotometer,   // "Tandrel": dial 1 measure, 2 calibration, 3 projector, 4 ambient
    DisplayColorimeter,  // "q9 Display": screen and ambient, modes chosen by "SetMode"
    DisplayColorimeter3, // "q9d3": screen, or ambient with the diffuser over the lens; matrices and LED
    ProSpectrophotometer // "q9 Pro": every mode, chosen by "SetMode"
};

// One emulated instrument: runs the commands of its device against the lab's world and keeps the
// device's state (connection, calibration, modes, attributes) up to date. Control calls come from
// the lab on any thread; commands run on the device's framework thread.
class EmulatedInstrument : public IDeviceInstrument
{
public:
    EmulatedInstrument(VirtualLab& lab, const InstrumentDescription& description, quint64 seed);

    static InstrumentKind kindOf(const QString& name);

    QString name() const { return mName; }
    InstrumentKind kind() const { return mKind; }

    // The device it answers for; from now on its state changes reach the device.
    void bind(ZqDeviceObject* device);
    DeviceState deviceState() const;

    bool setDial(int position);
    int dial() const;
    void setPlugged(bool plugged);
    bool plugged() const;
    void placeOnScreen(int screen, QPoint position);
    // Where the instrument points in its projector position (see InstrumentDescription::aim).
    void setAim(QPointF aim);
    QPointF aim() const;
    // In the projector position it reads a wide field around its aim rather than the spot under it.
    bool inProjectorPosition() const;
    int screen() const;
    QPoint position() const;
    void placeOnPatch(int patchIndex);
    int patch() const;
    void addFault(const InstrumentFault& fault);
    void clearFaults();
    LedState led() const;
    int calibrationStatus() const;
    QString mode() const;
    QStringList modes() const;
    void reseed(quint64 seed);
    // Plugged, enabled, calibrated and in "ScanningReflectance": a strip can be scanned.
    bool readyToScan() const;

    DeviceReply execute(const ZqCommandObject& command) override;

private:
    struct Snapshot
    {
        QString mode;
        int screen = 0;
        QPoint position;
        int aperture = 6;
        int patch = -1;
        bool projector = false;
        QPointF aim;
        double field = 0.4;
        QString matrix;
    };

    DeviceState stateLocked() const;
    bool inProjectorPositionLocked() const;
    QStringList modesLocked() const;
    QString modeLocked() const;
    void publishLocked();
    bool takeFault(InstrumentFault::Kind kind, const QString& command, InstrumentFault* fault);

    DeviceReply enable(bool enabled);
    DeviceReply calibrate();
    DeviceReply setMode(const ZqCommandObject& command);
    DeviceReply measure();
    DeviceReply scanStrip(const ZqCommandObject& command);
    DeviceReply getCalibrations();
    DeviceReply setAttribute(const ZqCommandObject& command);
    DeviceReply setLed(const ZqCommandObject& command);
    DeviceReply setScreenAttribute(const ZqCommandObject& command, const char* attribute);
    // Ends a measurement as the fault says: the instrument goes away before it answers.
    bool unpluggedDuringMeasurement();

    ZqMeasurementObject::Values emissionReading(const Snapshot& snapshot, bool* ok);
    ZqMeasurementObject::Values reflectanceReading(const QColor* deviceColour);
    ZqMeasurementObject::Values ambientReading();

    VirtualLab& mLab;
    const QString mName;
    const InstrumentKind mKind;
    const QString mSerial;
    LabNoise mNoise;

    mutable std::mutex mMutex;
    ZqDeviceObject* mDevice = nullptr;
    bool mPlugged;
    bool mEnabled = true;
    int mCalibration = 0;
    int mDial;
    QString mMeasureMode; // the mode chosen at the measuring position, or of an instrument without a dial
    int mScreen;
    QPoint mPosition;
    int mAperture;
    QPointF mAim;
    double mProjectorField;
    int mPatch = -1;
    QString mMatrix;
    QString mScreenMeasureMode = QStringLiteral("LCD");
    QString mScreenType;
    QString mDisplayMeasureType;
    int mProductType;
    LedState mLed;
    std::deque<InstrumentFault> mFaults;
};
