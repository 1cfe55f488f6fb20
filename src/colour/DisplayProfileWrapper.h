#pragma once

#include "PatchInfo.h"
#include "PatchMeasurementData.h"
#include "ZqDisplayProfileTypes.h"
#include "ZqTypes.h"

#include <QList>
#include <QString>
#include <QVector>

#include <array>

class CxfIO;

// Drives the colour library's display-profile object: hands out the patch sets, passes the readings on
// (copying them into the run's CxF3 document), builds and saves the profile. No state of its own; every
// failure is logged to "DisplayLogger.txt" and answered with false or null.
class DisplayProfileWrapper
{
public:
    DisplayProfileWrapper() = delete;

    static _ZqDisplayProfileObject* createDisplayProfileObject(_ZqProfileParams* params);
    static bool setDisplayParameters(_ZqDisplayProfileObject* object, _ZqProfileParams* params);
    // Appends the next set's patches to targets; false without a log line when no set is left.
    static bool getNextDisplayTarget(_ZqDisplayProfileObject* object, QList<PatchInfo>& targets);
    static bool setDisplayMeasurements(_ZqDisplayProfileObject* object, CxfIO* document,
                                       _ZqProfileParams* params, QList<PatchInfo>& patches);
    // The check round, after both sets: the greys to read (appended to targets) while ramps, the
    // calibration of the readings so far, are loaded in the video card; false when none can be had.
    static bool getCheckDisplayTarget(_ZqDisplayProfileObject* object, QList<PatchInfo>& targets,
                                      std::array<QVector<quint16>, 3>& ramps);
    // The check set's readings, in its order; the build then corrects the calibration by them.
    static bool setCheckMeasurements(_ZqDisplayProfileObject* object, const QList<PatchInfo>& patches);
    static bool setFlareMeasurements(_ZqDisplayProfileObject* object, CxfIO* document,
                                     _ZqProfileParams* params, QList<PatchMeasurementData> flare,
                                     double ambientLux);
    static bool getTargetLuminance(_ZqDisplayProfileObject* object, double input, double* luminance);
    static bool buildDisplayProfile(_ZqDisplayProfileObject* object);
    static bool saveDisplayProfile(_ZqDisplayProfileObject* object, CxfIO* document, _ZqProfileParams* params,
                                   QString path);
    static void releaseDisplayProfileObject(_ZqDisplayProfileObject* object);
};
