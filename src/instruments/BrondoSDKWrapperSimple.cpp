/*
 * Fixes the two choices the base adapter leaves open, the instrument kind and the edition, both
 * given at construction; the two public logging methods discard their text.
 */
#include "BrondoSDKWrapperSimple.h"

BrondoSDKWrapperSimple::BrondoSDKWrapperSimple(MeasurementDevice device, SolutionEnum flavour,
                                               QObject* parent)
    : BrondoSDKWrapperBase(parent), mDevice(device), mFlavour(flavour)
{
}

void BrondoSDKWrapperSimple::logError(QString text)
{
    Q_UNUSED(text)
}

void BrondoSDKWrapperSimple::log(QString text)
{
    Q_UNUSED(text)
}

bool BrondoSDKWrapperSimple::isUsingBrondoDevice()
{
    return mDevice == DEVICE_TANDREL;
}

SolutionEnum BrondoSDKWrapperSimple::getAppFlavor()
{
    return mFlavour;
}
