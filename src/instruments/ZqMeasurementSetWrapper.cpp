/*
 * Reads each measurement of one owned framework measurement set by colour-space name, turning the
 * framework's string arrays into doubles. Lux comes from the set when the instrument reported it;
 * otherwise it is computed from the spectrum by a transform from a process-wide factory that is
 * kept under a mutex. Missing data gives an empty list or DEFAULT_DOUBLE_VALUE.
 */
#include "ZqMeasurementSetWrapper.h"

#include "IColorTransform.h"

#include "ZqDevice.h"
#include "ZqDeviceValues.h"

#include <QMutex>
#include <QMutexLocker>

#include <limits>
#include <memory>
#include <utility>

// Made once during static initialisation. The two lux names differ only in case; the upper-case
// one serves getLuxMeasurementValueFromQ9.
const __ZqString* const ZqMeasurementSetWrapper::COLORSPACE_LAB = ZqConstStringCreateWithCString("Lab");
const __ZqString* const ZqMeasurementSetWrapper::COLORSPACE_XYZ = ZqConstStringCreateWithCString("XYZ");
const __ZqString* const ZqMeasurementSetWrapper::COLORSPACE_SPECTRAL =
    ZqConstStringCreateWithCString("Spectral");
const __ZqString* const ZqMeasurementSetWrapper::COLORSPACE_LUX = ZqConstStringCreateWithCString("Lux");
const __ZqString* const ZqMeasurementSetWrapper::COLORSPACE_LUX_Q9 = ZqConstStringCreateWithCString("LUX");

namespace {

// Function-local statics are built on first use, so they do not depend on the initialisation order
// of statics in other files.
QMutex& factoryMutex()
{
    static QMutex mutex;
    return mutex;
}

ZqMeasurementSetWrapper::ColorTransformFactory& colorTransformFactory()
{
    static ZqMeasurementSetWrapper::ColorTransformFactory factory;
    return factory;
}

} // namespace

void ZqMeasurementSetWrapper::setColorTransformFactory(ColorTransformFactory factory)
{
    QMutexLocker locker(&factoryMutex());
    colorTransformFactory() = std::move(factory);
}

ZqMeasurementSetWrapper::ZqMeasurementSetWrapper(__ZqMeasurementSet* measurementSet)
    : mMeasurementSet(measurementSet)
{
}

ZqMeasurementSetWrapper::~ZqMeasurementSetWrapper()
{
    ZqRelease(mMeasurementSet);
}

int ZqMeasurementSetWrapper::getNumberOfMeasurements()
{
    return ZqMeasurementSetGetCount(mMeasurementSet);
}

QList<double> ZqMeasurementSetWrapper::getDoubleMeasurementValues(long i, const __ZqString* colorSpace)
{
    QList<double> values;
    // An out-of-range i gives an empty list, e.g. i = 2 in a set of 2. The int32_t bound keeps the
    // narrowing cast below exact where long is wider.
    if (i < 0 || i >= getNumberOfMeasurements() || i > std::numeric_limits<int32_t>::max()) {
        return values;
    }
    const __ZqMeasurement* measurement =
        ZqMeasurementSetGetMeasurementAtIndex(mMeasurementSet, static_cast<int32_t>(i));
    // The copied array is owned here and released below; null means the measurement has nothing in
    // that colour space.
    __ZqArray* array = ZqMeasurementCopyColorValuesForColorSpace(measurement, colorSpace);
    if (!array) {
        return values;
    }
    const int32_t count = ZqArrayGetCount(array);
    values.reserve(count);
    for (int32_t index = 0; index < count; ++index) {
        values.append(
            ZqStringGetDoubleValue(static_cast<const __ZqString*>(ZqArrayGetValueAtIndex(array, index))));
    }
    ZqRelease(array);
    return values;
}

QList<double> ZqMeasurementSetWrapper::getLabMeasurementValues(long i)
{
    return getDoubleMeasurementValues(i, COLORSPACE_LAB);
}

QList<double> ZqMeasurementSetWrapper::getXYZMeasurementValues(long i)
{
    return getDoubleMeasurementValues(i, COLORSPACE_XYZ);
}

QList<double> ZqMeasurementSetWrapper::getSpectralMeasurementValues(long i)
{
    return getDoubleMeasurementValues(i, COLORSPACE_SPECTRAL);
}

double ZqMeasurementSetWrapper::getLuxMeasurementValue(long i)
{
    const QList<double> lux = getDoubleMeasurementValues(i, COLORSPACE_LUX);
    if (!lux.isEmpty()) {
        return lux.first();
    }
    const QList<double> spectrum = getSpectralMeasurementValues(i);
    if (spectrum.isEmpty()) {
        return DEFAULT_DOUBLE_VALUE;
    }
    // The factory is copied under the lock and called outside it, so making a transform never
    // holds the mutex.
    ColorTransformFactory factory;
    {
        QMutexLocker locker(&factoryMutex());
        factory = colorTransformFactory();
    }
    // No factory, or one returning null, yields the default value; unique_ptr deletes the
    // transform, as the factory's contract requires.
    std::unique_ptr<IColorTransform> transform(factory ? factory() : nullptr);
    if (!transform) {
        return DEFAULT_DOUBLE_VALUE;
    }
    return transform->convertSpectralToLux(spectrum);
}

double ZqMeasurementSetWrapper::getLuxMeasurementValueFromQ9(long i)
{
    // Only the reported value is used; unlike getLuxMeasurementValue there is no spectral
    // fallback.
    const QList<double> lux = getDoubleMeasurementValues(i, COLORSPACE_LUX_Q9);
    return lux.isEmpty() ? DEFAULT_DOUBLE_VALUE : lux.first();
}
