#include "DisplayCalibrationPageModel.h"

#include "DisplayBranchData.h"
#include "IUtilities.h"

#include <QObject>

DisplayCalibrationPageModel::DisplayCalibrationPageModel(DisplayBranchData& data, IUtilities* utilities)
    : mData(data), mUtilities(utilities)
{
}

bool DisplayCalibrationPageModel::shouldShowPage(PageAction)
{
    if (mData.monitorType == MONITOR_TYPE_PROJECTOR)
        return true;
    // The target luminance still waits for the ambient measurement, whose own calibration page comes first.
    if (!mData.ambientMeasured && !mData.manualLuminance())
        return false;
    if (!mData.patchesMeasured)
        return true;
    // After the patches the flare measurement calibrates the instrument itself when it corrects flare.
    return !mData.doFlareCorrection();
}

QString DisplayCalibrationPageModel::getBranchTitle()
{
    if (mUtilities && mUtilities->getAppFlavor() == Kelm2Edition)
        return QObject::tr("Calibrate My Display");
    return QObject::tr("Profile My Display");
}

MeasurementDevice DisplayCalibrationPageModel::getMeasurementDevice()
{
    return static_cast<MeasurementDevice>(mData.deviceSupported);
}

DeviceDialPosition DisplayCalibrationPageModel::getCalibrationAllowedExitPositions()
{
    return mData.monitorType == MONITOR_TYPE_PROJECTOR ? DIAL_POSITION_PROJECTOR : DIAL_POSITION_MEASURE;
}
