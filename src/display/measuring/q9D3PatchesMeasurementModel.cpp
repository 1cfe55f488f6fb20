/*
 * Wraps the base loop so that the calibration matrix is updated before each list or single
 * measurement starts. updateCalibrationMatrix logs the monitor it looks at. Only for a projector
 * whose monitor entry exists and a driver that is a q9D3Driver does it set the projector matrix on
 * that MonitorInfo and store it in the record manager for the display.
 */
#include "q9D3PatchesMeasurementModel.h"

#include "DeviceProfileRecordManager.h"
#include "DisplayBranchData.h"
#include "LogFileNames.h"
#include "Logger.h"
#include "MonitorInfo.h"
#include "q9D3Driver.h"

const QString q9D3PatchesMeasurementModel::PROJECTOR_DEFAULT_MATRIX = QStringLiteral("Generic Type 22");

q9D3PatchesMeasurementModel::q9D3PatchesMeasurementModel(DisplayBranchData& data,
                                                         DeviceProfileRecordManager* records,
                                                         IBrondoDriver* brondoDriver,
                                                         IColorTransform* transform,
                                                         IMeasurementLogger* logger, IUtilities* utils,
                                                         IKelM2Driver* kelm2, IZqLaptopIFSDKWrapper* laptop)
    : PatchesMeasurementModel(data, brondoDriver, transform, logger, utils, kelm2, laptop),
      recordManager(records)
{
}

bool q9D3PatchesMeasurementModel::measurePatches(QList<PatchInfo> list, bool effectsOff)
{
    // The matrix is set before the base class starts the instrument, so the first patch is already
    // measured with it.
    updateCalibrationMatrix();
    return PatchesMeasurementModel::measurePatches(list, effectsOff);
}

void q9D3PatchesMeasurementModel::measureSinglePatchDoNotUpdateDisplay(bool effectsOff)
{
    updateCalibrationMatrix();
    PatchesMeasurementModel::measureSinglePatchDoNotUpdateDisplay(effectsOff);
}

void q9D3PatchesMeasurementModel::updateCalibrationMatrix()
{
    // The log message is written on every call, before any check, so the log shows each attempt
    // even when nothing changes.
    Logger* log = Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER));
    const int index = branchData->monitorIndex();
    log->message(QStringLiteral(
                     "Inside q9D3PatchesMeasurementModel::updateCalibrationMatrix() --- at monitor index %1")
                     .arg(index));
    if (branchData->monitorType != MONITOR_TYPE_PROJECTOR)
        return;
    // An index outside the monitor list (for example -1 with no monitor chosen) leaves the matrix
    // unchanged.
    if (index < 0 || index >= branchData->monitors.size())
        return;
    MonitorInfo* monitor = branchData->monitors.at(index);
    if (!monitor)
        return;
    log->message(QStringLiteral("MonitorInfo* == %1").arg(reinterpret_cast<quintptr>(monitor)));
    log->message(QStringLiteral("DisplayBranchData: #MonInfos %1; MonIndex %2;")
                     .arg(branchData->monitors.size())
                     .arg(index));
    if (!dynamic_cast<q9D3Driver*>(driver))
        return;
    log->message(QStringLiteral("MonitorInfo: monitorMatrixCalibration: %1; monitorDisplayName: %2;")
                     .arg(monitor->monitorMatrixCalibration, monitor->monitorDisplayName));
    // The in-memory monitor entry is changed first, so the run uses the matrix even when no record
    // manager is given. The stored setting is keyed by the monitor's display name.
    monitor->monitorMatrixCalibration = PROJECTOR_DEFAULT_MATRIX;
    if (recordManager)
        recordManager->updateDisplaySpecificSetting(DeviceProfileRecordManager::DISPLAY_Q9D3_CAL_MATRIX_KEY,
                                                    PROJECTOR_DEFAULT_MATRIX, monitor->monitorDisplayName);
}
