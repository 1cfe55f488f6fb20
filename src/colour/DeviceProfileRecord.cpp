/*
 * Implements the record's full constructor and its field-by-field equality. The constructor moves
 * the string and date arguments into their fields. Its initialiser list follows the order in which
 * the fields are declared, which is the order they are built in, so calibrationMatrix comes after
 * the ambient monitoring modes even though it is the earlier parameter.
 */
#include "DeviceProfileRecord.h"

DeviceProfileRecord::DeviceProfileRecord(DeviceType deviceType_, QString deviceName_, QString paperName_,
                                         QString profileFileName_, QDateTime profileCreationDate_,
                                         bool profileOptimized_, MonitorType monitorType_,
                                         qint32 reminderDays_, bool enableDDC_, bool advancedCalibration_,
                                         AmbientMode ambientMode_, bool preCal_, WhitePoint whitePoint_,
                                         double targetLuminance_, double ambientLux_, bool nativeLuminance_,
                                         QString calibrationMatrix_, bool flareCorrection_,
                                         bool printSimulation_, AmbientMonitoringMode ambientMonitoringMode_,
                                         AmbientLightReminderPeriod ambientMonitoringPeriod_,
                                         QString presetKeyName_)
    : deviceType(deviceType_), deviceName(std::move(deviceName_)), paperName(std::move(paperName_)),
      profileFileName(std::move(profileFileName_)), profileCreationDate(std::move(profileCreationDate_)),
      profileOptimized(profileOptimized_), monitorType(monitorType_), reminderDays(reminderDays_),
      enableDDC(enableDDC_), advancedCalibration(advancedCalibration_), ambientMode(ambientMode_),
      preCal(preCal_), whitePoint(whitePoint_), targetLuminance(targetLuminance_), ambientLux(ambientLux_),
      nativeLuminance(nativeLuminance_), flareCorrection(flareCorrection_), printSimulation(printSimulation_),
      ambientMonitoringMode(ambientMonitoringMode_), ambientMonitoringPeriod(ambientMonitoringPeriod_),
      calibrationMatrix(std::move(calibrationMatrix_)), presetKeyName(std::move(presetKeyName_))
{
}

// All 22 fields are compared. The dates compare as instants, so the same moment in two different
// time specs counts as equal. The luminances compare exactly, so a native -1.0 equals only another
// -1.0.
bool DeviceProfileRecord::operator==(const DeviceProfileRecord& other) const
{
    return deviceType == other.deviceType && deviceName == other.deviceName && paperName == other.paperName &&
           profileFileName == other.profileFileName && profileCreationDate == other.profileCreationDate &&
           profileOptimized == other.profileOptimized && monitorType == other.monitorType &&
           reminderDays == other.reminderDays && enableDDC == other.enableDDC &&
           advancedCalibration == other.advancedCalibration && ambientMode == other.ambientMode &&
           preCal == other.preCal && whitePoint == other.whitePoint &&
           targetLuminance == other.targetLuminance && ambientLux == other.ambientLux &&
           nativeLuminance == other.nativeLuminance && flareCorrection == other.flareCorrection &&
           printSimulation == other.printSimulation && ambientMonitoringMode == other.ambientMonitoringMode &&
           ambientMonitoringPeriod == other.ambientMonitoringPeriod &&
           calibrationMatrix == other.calibrationMatrix && presetKeyName == other.presetKeyName;
}
