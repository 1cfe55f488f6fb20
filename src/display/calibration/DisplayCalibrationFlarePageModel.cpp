/*
 * Answers the flare calibration page from the branch data. The page shows only once the patches
 * have been measured. It carries the profiling branch's title, uses the device the branch found,
 * and lets the instrument leave in the projector position.
 */
#include "DisplayCalibrationFlarePageModel.h"

#include "DisplayBranchData.h"

#include <QObject>

DisplayCalibrationFlarePageModel::DisplayCalibrationFlarePageModel(DisplayBranchData& data) : mData(data) {}

bool DisplayCalibrationFlarePageModel::shouldShowPage(PageAction)
{
    return mData.patchesMeasured;
}

QString DisplayCalibrationFlarePageModel::getBranchTitle()
{
    return QObject::tr("Profile My Display");
}

MeasurementDevice DisplayCalibrationFlarePageModel::getMeasurementDevice()
{
    return static_cast<MeasurementDevice>(mData.deviceSupported);
}

DeviceDialPosition DisplayCalibrationFlarePageModel::getCalibrationAllowedExitPositions()
{
    return DIAL_POSITION_PROJECTOR;
}
