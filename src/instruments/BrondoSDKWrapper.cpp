/*
 * Supplies the two hooks of BrondoSDKWrapperBase from application services: the instrument choice
 * from the settings object and the edition from the utilities.
 */
#include "BrondoSDKWrapper.h"

#include "IBrondoSettings.h"
#include "IUtilities.h"

BrondoSDKWrapper::BrondoSDKWrapper(IBrondoSettings* settings, IUtilities& utilities, QObject* parent)
    : BrondoSDKWrapperBase(parent), mSettings(settings), mUtilities(utilities)
{
}

bool BrondoSDKWrapper::isUsingBrondoDevice()
{
    return mSettings->isUsingBrondoDevice();
}

SolutionEnum BrondoSDKWrapper::getAppFlavor()
{
    return mUtilities.getAppFlavor();
}
