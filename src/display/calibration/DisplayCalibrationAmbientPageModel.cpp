#include "DisplayCalibrationAmbientPageModel.h"

#include "DisplayBranchData.h"

#include <QObject>

DisplayCalibrationAmbientPageModel::DisplayCalibrationAmbientPageModel(DisplayBranchData& data) : mData(data)
{
}

bool DisplayCalibrationAmbientPageModel::shouldShowPage(PageAction)
{
    if (!mData.ambientMeasured)
        return true;
    // With flare correction the ambient light was measured for good; without it, it may be measured again.
    return !mData.doFlareCorrection();
}

QString DisplayCalibrationAmbientPageModel::getBranchTitle()
{
    return QObject::tr("Profile My Display");
}

MeasurementDevice DisplayCalibrationAmbientPageModel::getMeasurementDevice()
{
    return static_cast<MeasurementDevice>(mData.deviceSupported);
}

DeviceDialPosition DisplayCalibrationAmbientPageModel::getCalibrationAllowedExitPositions()
{
    return DIAL_POSITION_AMBIENT;
}
