/*
 * Reads the ambient light level and the CIECAM02 flag from a display profile's parameters, which
 * createProfileParamsRef rebuilds from the embedded CxF3 document; both readers log and return
 * false when the parameters are missing or a call fails.
 */
#include "DisplayProfile.h"

#include "CxfIO.h"
#include "SourceLocation.h"
#include "ZqProfileParams.h"

bool DisplayProfile::getAmbient(double& lux)
{
    // Set first so that every failure path leaves -1 in the caller's variable.
    lux = -1.0;
    if (!m_params) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("updateProfileWithAmbient Displayobject or profile params is NULL!!!!"));
        return false;
    }
    PRStatus status = kPRStatus_Success;
    lux = ZqProfileDisplayParamsGetAmbient(m_params, &status);
    // A negative level counts as no ambient setting even when the call reports success.
    if (status == kPRStatus_Success && lux >= 0.0) {
        return true;
    }
    logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Could not get ambient Lux from current profile"));
    return false;
}

bool DisplayProfile::hasAmbientLightSmartControl()
{
    if (!m_params) {
        logError(TANDREL_SOURCE_LOCATION,
                 QStringLiteral("updateProfileWithAmbient Displayobject or profile params is NULL!!!!"));
        return false;
    }
    double lux = -1.0;
    // Smart control needs a usable ambient reading as well as a set CIECAM02 flag.
    if (!getAmbient(lux)) {
        return false;
    }
    PRStatus status = kPRStatus_Success;
    const int32_t use = ZqProfileDisplayParamsGetUseCIECAM02(m_params, &status);
    if (status != kPRStatus_Success) {
        logError(TANDREL_SOURCE_LOCATION, QStringLiteral("Could not get CIECAM02 from current profile"));
        return false;
    }
    return use != 0;
}

bool DisplayProfile::createProfileParamsRef(PRStatus status)
{
    // The previous parameters are released before new ones are made.
    ZqProfileDisplayParamsRelease(m_params);
    m_params = ZqProfileDisplayParamsCreate(&status);
    // The document is read at most once; when it cannot be read, the fresh empty parameters stand
    // and the call still succeeds.
    if (m_cxfRead || readCxfStream()) {
        return m_cxf->getDisplayProfileParameters(m_params);
    }
    return true;
}
