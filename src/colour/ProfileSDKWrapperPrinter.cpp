// The printer rows of the profiling adapter: charts, second-pass targets, printer profiles, spot and image
// colours, measurement files and profile queries. Not available in this build: each logs that and
// answers its failure result.
#include "ProfileSDKWrapper.h"

QList<ZqColor*> ProfileSDKWrapper::generateCmykShortTestChart(int* count)
{
    logNotAvailable("generateCmykShortTestChart");
    if (count) {
        *count = 0;
    }
    return {};
}

QList<ZqColor*> ProfileSDKWrapper::generateRgbShortTestChart(int* count)
{
    logNotAvailable("generateRgbShortTestChart");
    if (count) {
        *count = 0;
    }
    return {};
}

QList<ZqColor*> ProfileSDKWrapper::generateOptimizedCmykTarget(QList<ZqColor*> const&, QList<ZqColor*> const&,
                                                               QList<ZqColor*> const&)
{
    logNotAvailable("generateOptimizedCmykTarget");
    return {};
}

QList<ZqColor*> ProfileSDKWrapper::generateOptimizedRgbTarget(QList<ZqColor*> const&, QList<ZqColor*> const&,
                                                              QList<ZqColor*> const&)
{
    logNotAvailable("generateOptimizedRgbTarget");
    return {};
}

_ZqDeviceProfile* ProfileSDKWrapper::createPrinterProfile(QList<ZqColor*> const&, QList<ZqColor*> const&,
                                                          const char*, int, bool)
{
    logNotAvailable("createPrinterProfile");
    return nullptr;
}

_ZqDeviceProfile* ProfileSDKWrapper::createOptimizedPrinterProfile(QList<ZqColor*> const&,
                                                                   QList<ZqColor*> const&,
                                                                   QList<ZqColor*> const&,
                                                                   QList<ZqColor*> const&, const char*, int,
                                                                   int, bool)
{
    logNotAvailable("createOptimizedPrinterProfile");
    return nullptr;
}

QList<ZqColor*> ProfileSDKWrapper::generateSpotColorCorrection(const char*, const char*,
                                                               QList<ZqColor*> const&, int, int* count)
{
    logNotAvailable("generateSpotColorCorrection");
    if (count) {
        *count = 0;
    }
    return {};
}

bool ProfileSDKWrapper::extractColorsFromImage(const char*, int, double*)
{
    logNotAvailable("extractColorsFromImage");
    return false;
}

bool ProfileSDKWrapper::extractMeasuredData(const char*, QList<ZqColor*>* measured, QList<ZqColor*>* device,
                                            int* count)
{
    logNotAvailable("extractMeasuredData");
    if (measured) {
        measured->clear();
    }
    if (device) {
        device->clear();
    }
    if (count) {
        *count = 0;
    }
    return false;
}

QList<ZqColor*> ProfileSDKWrapper::getLabCorrectionValues(int* count)
{
    logNotAvailable("getLabCorrectionValues");
    if (count) {
        *count = 0;
    }
    return {};
}

QList<ZqColor*> ProfileSDKWrapper::getMeasuredPatchesFromFile(QString const&, int* count, bool)
{
    logNotAvailable("getMeasuredPatchesFromFile");
    if (count) {
        *count = 0;
    }
    return {};
}

QList<ZqColor*> ProfileSDKWrapper::getInkPatchesFromFile(QString const&, int* count, bool)
{
    logNotAvailable("getInkPatchesFromFile");
    if (count) {
        *count = 0;
    }
    return {};
}

_ZqProfile* ProfileSDKWrapper::openProfile(const char*)
{
    logNotAvailable("openProfile");
    return nullptr;
}

QString ProfileSDKWrapper::getProfileDesc(_ZqProfile*)
{
    logNotAvailable("getProfileDesc");
    return QString();
}

QString ProfileSDKWrapper::getProfileDesc(QString)
{
    logNotAvailable("getProfileDesc");
    return QString();
}

QString ProfileSDKWrapper::getProfileDeviceClass(_ZqProfile*)
{
    logNotAvailable("getProfileDeviceClass");
    return QString();
}

QString ProfileSDKWrapper::getProfileLocation(_ZqProfile*)
{
    logNotAvailable("getProfileLocation");
    return QString();
}

bool ProfileSDKWrapper::isTandrelProfile(_ZqProfile*)
{
    logNotAvailable("isTandrelProfile");
    return false;
}

PrinterType ProfileSDKWrapper::getProfileColorSpace(_ZqProfile*)
{
    logNotAvailable("getProfileColorSpace");
    return PRINTER_NONE;
}

_ZqProfileParams* ProfileSDKWrapper::createPrinterProfileParams(int, PRStatus& status)
{
    logNotAvailable("createProfileParams");
    status = kPRStatus_BadArgument;
    return nullptr;
}
