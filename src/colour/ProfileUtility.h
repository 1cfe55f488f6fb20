/*
 * Declares a QObject that implements the profile-creation, target-generation and data-extraction
 * interfaces at once, so one object can be handed to code that needs any of them. Its methods work
 * on patch lists, PatchInfo and PatchMeasurementData, and its conversion helpers hand colours
 * around as raw ZqColor pointers. The public interface pairs CMYK and RGB methods, while the
 * private helpers take a Space value instead.
 */
#pragma once

#include "IProfileCreation.h"
#include "IProfileDataExtraction.h"
#include "IProfileTargetGeneration.h"
#include "WhitePoint.h"
#include "ZqColor.h"
#include "eGamma.h"

#include <QObject>

class IBrondoSettings;
class IMeasurementLogger;
class IProfileSDKWrapper;
class IUtilities;

// Printer profiling on patch lists, through the profiling adapter. Keeps no state beyond its pointers.
class ProfileUtility : public QObject,
                       public IProfileCreation,
                       public IProfileTargetGeneration,
                       public IProfileDataExtraction
{
    Q_OBJECT

public:
    static constexpr double MIN_DELTAE = 10.0;

    // No destructor is declared, so the implicit one leaves the four objects behind these pointers
    // alive; they must outlive this object and be freed elsewhere.
    ProfileUtility(IProfileSDKWrapper* adapter, IMeasurementLogger* logger, IBrondoSettings* settings,
                   IUtilities* utilities);

    bool createCMYKProfile(QList<PatchInfo> patches, QString const& path) override;
    bool createRGBProfile(QList<PatchInfo> patches, QString const& path) override;
    bool createOptimizedCMYKProfile(QList<PatchInfo> firstPass, QList<PatchInfo> secondPass,
                                    QString const& path) override;
    bool createOptimizedRGBProfile(QList<PatchInfo> firstPass, QList<PatchInfo> secondPass,
                                   QString const& path) override;

    // count is passed by pointer, so the callee can write to it while the return value carries the
    // patch list.
    QList<PatchInfo> getReferenceValues(int* count, bool cmyk) override;
    QList<PatchInfo> getOptimizedReferenceValues(QList<PatchInfo> firstPass, bool cmyk) override;
    QList<PatchInfo> generateSpotColorCorrecionPatches(QString const& printerProfilePath,
                                                       QString const& labProfilePath,
                                                       QList<PatchMeasurementData> const& spots, bool rgb,
                                                       int* count) override;
    QList<PatchMeasurementData> extractColorsFromImage(QString const& imagePath, int count) override;

    QList<PatchMeasurementData> getMeasuredPatchesFromFile(QString const& path, bool xyz) override;
    QList<PatchInfo> getInkPatchesFromFile(QString const& path, bool rgb) override;
    QList<PatchInfo> extractMeasuredData(QString const& profilePath, bool rgb) override;
    bool extractVideoLuts(QString const& profilePath, QVector<unsigned short>& lut) override;

    // The two output lists are filled through pointers and hold raw ZqColor pointers with no smart
    // pointer to free them.
    void getCMYKTargetAndMeasuredPatches(QList<PatchInfo> const& patches, QList<ZqColor*>* targets,
                                         QList<ZqColor*>* measured);
    void getRGBTargetAndMeasuredPatches(QList<PatchInfo> const& patches, QList<ZqColor*>* targets,
                                        QList<ZqColor*>* measured);
    QList<PatchInfo> convertCMYKToPatchInfo(QList<ZqColor*> const& colors);
    QList<PatchInfo> convertRGBToPatchInfo(QList<ZqColor*> const& colors);
    QList<ZqColor*> extractLabXYZMeasurement(QList<PatchMeasurementData> const& measurements);
    QList<ZqColor*> extractLabXYZMeasurement(QList<PatchInfo> const& patches);
    void logDeltaE(double value);
    void logErrorMsg(QString const& text);
    bool isVersion2PrinterProfile();
    ZqColor* getZqCmykValues(QColor& color);
    ZqColor* getZqRgbValues(QColor& color);
    // Two bare double pointers with no length, so each must point at as many values as the
    // implementation reads.
    double checkDeltaE(double* first, double* second);
    double getTargetLuminance(QList<PatchInfo> a, QList<PatchInfo> b, PatchInfo c, WhitePoint whitePoint,
                              double luminance, eGamma gamma, bool version2);
    bool checkMeasurements(QList<ZqColor*> const& colors);

private:
    enum class Space
    {
        Cmyk,
        Rgb
    };
    // Unlike the public overrides, which take their lists by value, the private helpers take them
    // by const reference.
    bool createProfile(Space space, QList<PatchInfo> const& patches, QString const& path);
    bool createOptimizedProfile(Space space, QList<PatchInfo> const& firstPass,
                                QList<PatchInfo> const& secondPass, QString const& path);
    ZqColor* measurementColor(PatchMeasurementData const& measurement);
    QColor deviceColor(ZqColor* color, Space space);

    IProfileSDKWrapper* m_adapter;
    IMeasurementLogger* m_logger;
    IBrondoSettings* m_settings;
    IUtilities* m_utilities;
};
