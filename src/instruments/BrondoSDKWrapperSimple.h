#pragma once

#include "BrondoSDKWrapperBase.h"

// An adapter over fixed answers: the family spectrophotometer when the device is 0, and the given edition.
class BrondoSDKWrapperSimple : public BrondoSDKWrapperBase
{
    Q_OBJECT

public:
    BrondoSDKWrapperSimple(MeasurementDevice device, SolutionEnum flavour, QObject* parent = nullptr);

    void logError(QString text);
    void log(QString text);

protected:
    using BrondoSDKWrapperBase::logError;
    bool isUsingBrondoDevice() override;
    SolutionEnum getAppFlavor() override;

private:
    MeasurementDevice mDevice;
    SolutionEnum mFlavour;
};
