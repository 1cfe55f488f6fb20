#pragma once

#include "BrondoSDKWrapperBase.h"

class IBrondoSettings;
class IUtilities;

// The application's adapter: the family spectrophotometer or the q9 Pro as the settings say, and the
// edition of the utilities service.
class BrondoSDKWrapper : public BrondoSDKWrapperBase
{
    Q_OBJECT

public:
    BrondoSDKWrapper(IBrondoSettings* settings, IUtilities& utilities, QObject* parent = nullptr);

protected:
    bool isUsingBrondoDevice() override;
    SolutionEnum getAppFlavor() override;

    IBrondoSettings* mSettings;
    IUtilities& mUtilities;
};
