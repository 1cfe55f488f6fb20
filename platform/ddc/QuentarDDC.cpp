/*
 * Implements the library's exported calls on top of findMonitorControls and MonitorCalibration.
 * gEntry is only ever try-locked, so a call made while another thread holds it returns BUSY at
 * once instead of waiting. gMutex guards the registered target and calibrator, which withMonitor
 * copies before use. gSaved holds one monitor's controls from before its last pre-calibration;
 * QuentarDoPrecalibration writes it and QuentarDDCRestoreMonitor consumes it.
 */
#include "QuentarDDC.h"

#include "MonitorCalibration.h"
#include "MonitorControls.h"

#include <QHash>
#include <QPoint>
#include <QString>

#include <cstring>
#include <mutex>

namespace {
std::mutex gMutex;
CCalTargetDisplayBase* gTarget = nullptr;
CGenericCalibrator* gCalibrator = nullptr;
// Held by the thread inside the library.
std::mutex gEntry;

// The controls a monitor had before its last pre-calibration, kept until they are given back.
struct SavedSettings
{
    QPoint point;
    MonitorSettings settings;
    bool valid = false;
};
SavedSettings gSaved;

// These are the statuses after which the monitor keeps its new values instead of getting the old
// ones back.
bool adjusted(QuentarDDC_Status_e status)
{
    return status == QUENTAR_DDC_OK || status == QUENTAR_DDC_ADJUSTED_AT_MAXIMUM ||
           status == QUENTAR_DDC_ADJUSTED_AT_MINIMUM || status == QUENTAR_DDC_ADJUSTED_NEAR;
}

QuentarDDC_Status_e lookupStatus(MonitorLookup lookup)
{
    // NotSupported maps to NOT_SUPPORTED; NoMonitor, and any other value, map to NO_MONITOR.
    return lookup == MonitorLookup::NotSupported ? QUENTAR_DDC_NOT_SUPPORTED : QUENTAR_DDC_NO_MONITOR;
}

// Runs `work` over the monitor's controls and the registered callbacks.
template <typename Work>
QuentarDDC_Status_e withMonitor(int x, int y, Work work)
{
    CCalTargetDisplayBase* target;
    CGenericCalibrator* calibrator;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        target = gTarget;
        calibrator = gCalibrator;
    }
    if (!target || !calibrator)
        return QUENTAR_DDC_NOT_REGISTERED;
    MonitorLookup lookup = MonitorLookup::NoMonitor;
    std::unique_ptr<MonitorControls> controls = findMonitorControls(x, y, &lookup);
    if (!controls)
        return lookupStatus(lookup);
    // Each measurement writes the patch into the target, has the target show it, then reads the
    // instrument. A false from MeasureYxy marks the calibration failed.
    MonitorCalibration calibration(*controls, [target, calibrator](int r, int g, int b, dYxy* out) {
        target->setPatchColor(r, g, b);
        target->DisplayPatchColor(true);
        return calibrator->MeasureYxy(out, 0);
    });
    return work(*controls, calibration);
}
} // namespace

void CCalTargetDisplayBase::setPatchColor(int red, int green, int blue)
{
    mPatch[0] = static_cast<short>(red);
    mPatch[1] = static_cast<short>(green);
    mPatch[2] = static_cast<short>(blue);
}

bool QuentarDDCInit(CCalTargetDisplayBase* target, CGenericCalibrator* calibrator)
{
    std::unique_lock<std::mutex> entry(gEntry, std::try_to_lock);
    if (!entry.owns_lock())
        return false;
    // gEntry is held here too, so the registration cannot change while another thread is inside a
    // run. Null pointers are stored as given, which unregisters, and the call then answers false.
    std::lock_guard<std::mutex> lock(gMutex);
    gTarget = target;
    gCalibrator = calibrator;
    return target && calibrator;
}

QuentarDDC_Status_e QuentarDDCCheckMonitor(int x, int y)
{
    std::unique_lock<std::mutex> entry(gEntry, std::try_to_lock);
    if (!entry.owns_lock())
        return QUENTAR_DDC_BUSY;
    // Needs no registered callbacks: it only looks up the controls and reads all three.
    MonitorLookup lookup = MonitorLookup::NoMonitor;
    std::unique_ptr<MonitorControls> controls = findMonitorControls(x, y, &lookup);
    if (!controls)
        return lookupStatus(lookup);
    double value = 0.0;
    std::array<double, 3> gains{};
    if (!controls->readBrightness(&value) || !controls->readContrast(&value) || !controls->readGains(&gains))
        return QUENTAR_DDC_NOT_SUPPORTED;
    return QUENTAR_DDC_OK;
}

QuentarDDC_Status_e QuentarDDCIsMonitorSupported(int x, int y)
{
    return QuentarDDCCheckMonitor(x, y);
}

QuentarDDC_Status_e QuentarDiscoverMonitor(int x, int y, float whiteX, float whiteY)
{
    Q_UNUSED(whiteX)
    Q_UNUSED(whiteY)
    std::unique_lock<std::mutex> entry(gEntry, std::try_to_lock);
    if (!entry.owns_lock())
        return QUENTAR_DDC_BUSY;
    return withMonitor(
        x, y, [](MonitorControls&, MonitorCalibration& calibration) { return calibration.discover(); });
}

QuentarDDC_Status_e QuentarDoPrecalibration(int x, int y, float luminance, float whiteX, float whiteY)
{
    std::unique_lock<std::mutex> entry(gEntry, std::try_to_lock);
    if (!entry.owns_lock())
        return QUENTAR_DDC_BUSY;
    return withMonitor(x, y, [=](MonitorControls& controls, MonitorCalibration& calibration) {
        MonitorSettings before;
        if (!readMonitorSettings(controls, &before))
            return QUENTAR_DDC_NOT_SUPPORTED;
        // Saved before anything changes, replacing any earlier set, even one saved for another
        // point.
        gSaved = {QPoint(x, y), before, true};
        const QuentarDDC_Status_e status = calibration.precalibrate(luminance, whiteX, whiteY);
        // After a failed run the old values are written back. gSaved stays valid if any write was
        // refused, and after an adjusted run, so QuentarDDCRestoreMonitor can still give them
        // back.
        if (!adjusted(status)) {
            // A search that did not end leaves nothing of itself on the monitor.
            if (writeMonitorSettings(controls, before))
                gSaved.valid = false;
        }
        return status;
    });
}

QuentarDDC_Status_e QuentarDDCRestoreMonitor(int x, int y)
{
    std::unique_lock<std::mutex> entry(gEntry, std::try_to_lock);
    if (!entry.owns_lock())
        return QUENTAR_DDC_BUSY;
    // The point must equal the saved one exactly; another point on the same monitor reports
    // NO_MONITOR.
    if (!gSaved.valid || gSaved.point != QPoint(x, y))
        return QUENTAR_DDC_NO_MONITOR;
    MonitorLookup lookup = MonitorLookup::NoMonitor;
    std::unique_ptr<MonitorControls> controls = findMonitorControls(x, y, &lookup);
    if (!controls)
        return lookupStatus(lookup);
    if (!writeMonitorSettings(*controls, gSaved.settings))
        return QUENTAR_DDC_WRITE_REFUSED;
    // Cleared only after every value was taken, so a refused restore can be repeated.
    gSaved.valid = false;
    return QUENTAR_DDC_OK;
}

int QuentarDDCGetMonitorName(int x, int y, char* name)
{
    if (!name)
        return -1;
    std::unique_lock<std::mutex> entry(gEntry, std::try_to_lock);
    if (!entry.owns_lock())
        return -1;
    MonitorLookup lookup = MonitorLookup::NoMonitor;
    std::unique_ptr<MonitorControls> controls = findMonitorControls(x, y, &lookup);
    if (!controls)
        return -1;
    // At most 63 bytes are copied, so the buffer needs 64 with the terminating zero. The return
    // value counts bytes, not characters.
    const QByteArray text = controls->name().toUtf8().left(63);
    std::memcpy(name, text.constData(), static_cast<size_t>(text.size()));
    name[text.size()] = '\0';
    return static_cast<int>(text.size());
}

bool QuentarDDCGetMonitorDirectDeviceID(int x, int y, unsigned long* id)
{
    if (!id)
        return false;
    std::unique_lock<std::mutex> entry(gEntry, std::try_to_lock);
    if (!entry.owns_lock())
        return false;
    MonitorLookup lookup = MonitorLookup::NoMonitor;
    // The controls only show that a monitor is at the point and are then dropped. The id is a hash
    // of the point's text, such as "10,20", so it follows the coordinates, not the monitor.
    if (!findMonitorControls(x, y, &lookup))
        return false;
    *id = static_cast<unsigned long>(qHash(QString::number(x) + QLatin1Char(',') + QString::number(y)));
    return true;
}
