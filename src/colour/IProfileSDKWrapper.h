/*
 * Puts the colour library's profiling entry points behind one pure virtual interface that takes Qt
 * lists of ZqColor pointers, C-string paths and raw out-pointers. The calls cover chart
 * generation, printer profile creation, spot and image colours, video LUT computation and queries
 * on an opened profile handle. Device profiles and opened profiles come back as raw handles, and
 * each kind has its own release call beside those for chart arrays and colour lists.
 */
#pragma once

#include "PrinterType.h"
#include "WhitePoint.h"
#include "ZqColor.h"
#include "ZqTypes.h"
#include "eGamma.h"

#include <QList>
#include <QString>

// Only forward-declared, so callers can hold and pass this handle but never look inside it.
struct _ZqDeviceProfile;

// The adapter over the colour library's profiling calls: charts, second-pass targets, printer profiles,
// spot colours, image colours, video LUTs, target luminance and profile queries. A colour list it
// returns belongs to the caller (releaseColorRefList); lists passed in stay the caller's.
class IProfileSDKWrapper
{
public:
    virtual ~IProfileSDKWrapper() = default;

    // Returns the chart as a list and also writes a count through the pointer; the RGB variant
    // below has the same shape.
    virtual QList<ZqColor*> generateCmykShortTestChart(int* count) = 0;
    virtual QList<ZqColor*> generateRgbShortTestChart(int* count) = 0;
    // Second-pass target built from correction, reference and measured colours; the CMYK and RGB
    // forms differ only in ink model.
    virtual QList<ZqColor*> generateOptimizedCmykTarget(QList<ZqColor*> const& corrections,
                                                        QList<ZqColor*> const& references,
                                                        QList<ZqColor*> const& measured) = 0;
    virtual QList<ZqColor*> generateOptimizedRgbTarget(QList<ZqColor*> const& corrections,
                                                       QList<ZqColor*> const& references,
                                                       QList<ZqColor*> const& measured) = 0;
    // Takes a raw array and its count, unlike releaseColorRefList, which takes a QList.
    virtual void releaseTestChart(ZqColor** array, int count) = 0;
    virtual void releaseColorRefList(QList<ZqColor*> const& list) = 0;
    // The path is a C string, so callers holding a QString convert it first; count is passed
    // separately from the list sizes.
    virtual _ZqDeviceProfile* createPrinterProfile(QList<ZqColor*> const& references,
                                                   QList<ZqColor*> const& measured, const char* profilePath,
                                                   int count, bool version2) = 0;
    // Two-pass form: each pass brings its own reference list, measured list and count.
    virtual _ZqDeviceProfile* createOptimizedPrinterProfile(QList<ZqColor*> const& firstReferences,
                                                            QList<ZqColor*> const& firstMeasured,
                                                            QList<ZqColor*> const& secondReferences,
                                                            QList<ZqColor*> const& secondMeasured,
                                                            const char* profilePath, int firstCount,
                                                            int secondCount, bool version2) = 0;
    virtual void releaseDeviceProfile(_ZqDeviceProfile* profile) = 0;
    virtual void releaseProfile(_ZqProfile* profile) = 0;
    virtual QList<ZqColor*> generateSpotColorCorrection(const char* printerProfilePath,
                                                        const char* labProfilePath,
                                                        QList<ZqColor*> const& spots, int spotCount,
                                                        int* count) = 0;
    // Writes the colours into the caller's lab buffer and reports only success or failure.
    virtual bool extractColorsFromImage(const char* imagePath, int colorCount, double* lab) = 0;
    virtual bool extractMeasuredData(const char* profilePath, QList<ZqColor*>* measured,
                                     QList<ZqColor*>* device, int* count) = 0;
    virtual QList<ZqColor*> getLabCorrectionValues(int* count) = 0;
    virtual QList<ZqColor*> getMeasuredPatchesFromFile(QString const& path, int* count, bool asXyz) = 0;
    virtual QList<ZqColor*> getInkPatchesFromFile(QString const& path, int* count, bool cmyk) = 0;
    // The red, green and blue tables come back through pointer-to-pointer out-parameters, with
    // their length written to size.
    virtual bool getVideoLuts(QList<ZqColor*> const& measured, int count, WhitePoint whitePoint, eGamma gamma,
                              bool hitTarget, double targetLuminance, unsigned short** red,
                              unsigned short** green, unsigned short** blue, int* size) = 0;
    virtual bool getVideoLutsForProjector(QList<ZqColor*> const& measured, int count, WhitePoint whitePoint,
                                          eGamma gamma, double unused, unsigned short** red,
                                          unsigned short** green, unsigned short** blue, int* size) = 0;
    virtual bool getVideoLutsWithCustomWP(QList<ZqColor*> const& measured, int count, double* whiteYxy,
                                          eGamma gamma, double targetLuminance, unsigned short** red,
                                          unsigned short** green, unsigned short** blue, int* size) = 0;
    virtual QString getDisplayProfileGetPathWithMonitorIndex(int displayIndex) = 0;
    virtual double* getColorCords(ZqColor* color) = 0;
    // Builds one colour from count coordinates in the given space; getColorCords above goes the
    // other way and returns a colour's coordinates as a raw array.
    virtual ZqColor* createColorRef(double* coordinates, int count, ZqColorSpace space) = 0;
    virtual double getTargetLuminance(QList<ZqColor*> const& measured, WhitePoint whitePoint,
                                      double luminance, eGamma gamma, bool version2) = 0;
    virtual _ZqProfile* openProfile(const char* path) = 0;
    virtual QString getProfileDesc(_ZqProfile* profile) = 0;
    // Path overload, so a description can be read without first getting a handle from openProfile.
    virtual QString getProfileDesc(QString path) = 0;
    virtual QString getProfileDeviceClass(_ZqProfile* profile) = 0;
    virtual QString getProfileLocation(_ZqProfile* profile) = 0;
    virtual bool isTandrelProfile(_ZqProfile* profile) = 0;
    virtual PrinterType getProfileColorSpace(_ZqProfile* profile) = 0;
};
