#include "PrintCalibrationPageModel.h"

PrintCalibrationPageModel::PrintCalibrationPageModel(PrinterBranchData& data, bool secondPass)
    : mData(data), mSecondPass(secondPass)
{
}

bool PrintCalibrationPageModel::shouldShowPage(PageAction)
{
    // The instrument is calibrated before every chart measurement, whichever way the page is reached.
    return true;
}

QString PrintCalibrationPageModel::getBranchTitle()
{
    return tr("Profile My Printer");
}

MeasurementDevice PrintCalibrationPageModel::getMeasurementDevice()
{
    return DEVICE_TANDREL;
}

DeviceDialPosition PrintCalibrationPageModel::getCalibrationAllowedExitPositions()
{
    return DIAL_POSITION_MEASURE;
}
