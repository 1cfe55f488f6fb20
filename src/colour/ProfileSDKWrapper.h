/*
 * Declares the adapter over the colour library's profiling calls, used by printer and display
 * workflows through IProfileSDKWrapper. The printer methods copy QLists of library colours into
 * temporary arrays and call the library with the fixed geometry, measurement type and filter
 * below. Results come back as lists whose colours the caller later frees with releaseColorRefList.
 * Profile handles come from openProfile and go back through releaseProfile, and each profile query
 * first tests its handle with isProfileHandleValid. Failure shows as a null, an empty list, a zero
 * count or false, sometimes with a log line.
 */
#pragma once

#include "DeviceType.h"
#include "IProfileSDKWrapper.h"

#include <QObject>

class IMeasurementLogger;
class IUtilities;

// The colour library's profiling calls with their fixed parameters. Keeps no state between calls, so
// several adapters may live side by side. Every library object an operation makes for itself is
// released before it returns.
class ProfileSDKWrapper : public QObject, public IProfileSDKWrapper
{
    Q_OBJECT

public:
    // Passed to ZqProfilePrinterParamsSetGeometry by both printer-profile builds and by
    // createPrinterProfileParams.
    static constexpr double VELKO_OBSERVER_ANGLE = 45.0;
    // Passed to ZqProfilePrinterParamsSetMeasurementType wherever printer parameters are set up.
    static constexpr int32_t VELKO_REFLECTIVE_MEASUREMENT_TYPE = 1;
    // Passed to ZqProfilePrinterParamsSetDeviceFilterType in the same places as the two constants
    // above.
    static constexpr int32_t DEVICE_FILTER = 2;

    ProfileSDKWrapper(IMeasurementLogger* logger, IUtilities* utilities);

    // Printer rows.
    QList<ZqColor*> generateCmykShortTestChart(int* count) override;
    QList<ZqColor*> generateRgbShortTestChart(int* count) override;
    // Second-pass chart from correction values plus first-pass references and their measurements;
    // the CMYK form adds a black-generation object and the RGB form passes none.
    QList<ZqColor*> generateOptimizedCmykTarget(QList<ZqColor*> const& corrections,
                                                QList<ZqColor*> const& references,
                                                QList<ZqColor*> const& measured) override;
    QList<ZqColor*> generateOptimizedRgbTarget(QList<ZqColor*> const& corrections,
                                               QList<ZqColor*> const& references,
                                               QList<ZqColor*> const& measured) override;
    // count is clamped to the shorter of the two lists, and a failed library status releases the
    // returned profile and yields null.
    _ZqDeviceProfile* createPrinterProfile(QList<ZqColor*> const& references, QList<ZqColor*> const& measured,
                                           const char* profilePath, int count, bool version2) override;
    // Returns null without logging when either first-pass list is empty, and null with a log line
    // for later setup failures; the colour space follows the coordinate count of the first
    // reference.
    _ZqDeviceProfile* createOptimizedPrinterProfile(QList<ZqColor*> const& firstReferences,
                                                    QList<ZqColor*> const& firstMeasured,
                                                    QList<ZqColor*> const& secondReferences,
                                                    QList<ZqColor*> const& secondMeasured,
                                                    const char* profilePath, int firstCount, int secondCount,
                                                    bool version2) override;
    // spotCount is clamped to the list length before the library sees it.
    QList<ZqColor*> generateSpotColorCorrection(const char* printerProfilePath, const char* labProfilePath,
                                                QList<ZqColor*> const& spots, int spotCount,
                                                int* count) override;
    // Writes the extracted Lab values into lab; ProfileUtility sizes that buffer as three doubles
    // per requested colour.
    bool extractColorsFromImage(const char* imagePath, int colorCount, double* lab) override;
    // Both lists are cleared first and then receive copies of the stored colours; all three
    // out-parameters must be non-null.
    bool extractMeasuredData(const char* profilePath, QList<ZqColor*>* measured, QList<ZqColor*>* device,
                             int* count) override;
    QList<ZqColor*> getLabCorrectionValues(int* count) override;
    QList<ZqColor*> getMeasuredPatchesFromFile(QString const& path, int* count, bool asXyz) override;
    QList<ZqColor*> getInkPatchesFromFile(QString const& path, int* count, bool cmyk) override;
    // Null on failure, with an error line in the display log; a returned handle goes back through
    // releaseProfile.
    _ZqProfile* openProfile(const char* path) override;
    QString getProfileDesc(_ZqProfile* profile) override;
    // Opens, reads and releases a profile at the path in one call.
    QString getProfileDesc(QString path) override;
    QString getProfileDeviceClass(_ZqProfile* profile) override;
    QString getProfileLocation(_ZqProfile* profile) override;
    // True only when the profile's creator reads "ZQTA".
    bool isTandrelProfile(_ZqProfile* profile) override;
    // Any colour space other than CMYK or RGB, and an invalid handle, map to PRINTER_NONE.
    PrinterType getProfileColorSpace(_ZqProfile* profile) override;

    // Display rows and releases.
    void releaseTestChart(ZqColor** array, int count) override;
    void releaseColorRefList(QList<ZqColor*> const& list) override;
    void releaseDeviceProfile(_ZqDeviceProfile* profile) override;
    void releaseProfile(_ZqProfile* profile) override;
    bool getVideoLuts(QList<ZqColor*> const& measured, int count, WhitePoint whitePoint, eGamma gamma,
                      bool hitTarget, double targetLuminance, unsigned short** red, unsigned short** green,
                      unsigned short** blue, int* size) override;
    bool getVideoLutsForProjector(QList<ZqColor*> const& measured, int count, WhitePoint whitePoint,
                                  eGamma gamma, double unused, unsigned short** red, unsigned short** green,
                                  unsigned short** blue, int* size) override;
    bool getVideoLutsWithCustomWP(QList<ZqColor*> const& measured, int count, double* whiteYxy, eGamma gamma,
                                  double targetLuminance, unsigned short** red, unsigned short** green,
                                  unsigned short** blue, int* size) override;
    // ProfileUtility frees the returned array with delete[].
    double* getColorCords(ZqColor* color) override;
    ZqColor* createColorRef(double* coordinates, int count, ZqColorSpace space) override;
    double getTargetLuminance(QList<ZqColor*> const& measured, WhitePoint whitePoint, double luminance,
                              eGamma gamma, bool version2) override;
    QString getDisplayProfileGetPathWithMonitorIndex(int displayIndex) override;

    // A parameter object for a display kind (0, 2) or a printer (1); null with status 0 for other kinds.
    // The caller tests the status and owns the object.
    _ZqProfileParams* createProfileParams(bool version2, DeviceType type, PRStatus& status);
    // True for a non-null handle; null writes "Uninitialized profile handle" to "DisplayLogger.txt".
    bool isProfileHandleValid(_ZqProfile* profile);
    static QString convertZqUniToQString(ZqUniString* string);

    static int getICCVersion(bool version2);
    static double convertGammaToDouble(eGamma gamma);
    static void setupGammaParams(_ZqProfileParams* params, eGamma gamma, PRStatus& status);
    static void setupProjectorParams(_ZqProfileParams* params, WhitePoint whitePoint, eGamma gamma,
                                     PRStatus& status);
    static void setupDisplayParams(_ZqProfileParams* params, bool hitTarget, WhitePoint whitePoint,
                                   eGamma gamma, double targetLuminance, bool writeWcsTag, PRStatus& status);
    // New library copies of the list's colours, in order; released with ZqReleaseChart and the list's length.
    static ZqColor** convertListToArray(QList<ZqColor*> const& list);

private:
    static void setupDisplayWhitePoint(_ZqProfileParams* params, WhitePoint whitePoint, PRStatus& status);
    // The printer half of createProfileParams.
    _ZqProfileParams* createPrinterProfileParams(int version, PRStatus& status);

    // May be null; the printer code checks it before each write.
    IMeasurementLogger* m_logger;
    IUtilities* m_utilities;
};
