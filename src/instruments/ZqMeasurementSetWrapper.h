#pragma once

#include "IZqMeasurementSetWrapper.h"

#include "ZqDeviceTypes.h"

#include <QList>

#include <functional>

class IColorTransform;

// Owns one framework measurement set (the reference the response gave) and reads its values.
class ZqMeasurementSetWrapper : public IZqMeasurementSetWrapper
{
public:
    static const __ZqString* const COLORSPACE_LAB;
    static const __ZqString* const COLORSPACE_XYZ;
    static const __ZqString* const COLORSPACE_SPECTRAL;
    static const __ZqString* const COLORSPACE_LUX;
    static const __ZqString* const COLORSPACE_LUX_Q9;
    static constexpr double DEFAULT_DOUBLE_VALUE = -1.0;

    // Makes a new colour transform, which the caller deletes. The colour library sits above the
    // instruments, so the program hands its maker in at start-up.
    using ColorTransformFactory = std::function<IColorTransform*()>;
    static void setColorTransformFactory(ColorTransformFactory factory);

    explicit ZqMeasurementSetWrapper(__ZqMeasurementSet* measurementSet);
    ~ZqMeasurementSetWrapper() override;

    ZqMeasurementSetWrapper(const ZqMeasurementSetWrapper&) = delete;
    ZqMeasurementSetWrapper& operator=(const ZqMeasurementSetWrapper&) = delete;

    int getNumberOfMeasurements() override;
    QList<double> getLabMeasurementValues(long i) override;
    QList<double> getXYZMeasurementValues(long i) override;
    QList<double> getSpectralMeasurementValues(long i) override;
    double getLuxMeasurementValue(long i) override;
    double getLuxMeasurementValueFromQ9(long i) override;

    // The values of measurement i in the named colour space; empty when it has none.
    QList<double> getDoubleMeasurementValues(long i, const __ZqString* colorSpace);

private:
    __ZqMeasurementSet* mMeasurementSet;
};
