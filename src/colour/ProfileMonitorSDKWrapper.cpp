/*
 * Wraps the colour library's display and profile calls for the GUI. getDisplayListInfo walks the
 * library's display list and cleans each name through takeText, the utilities and
 * correctZqDisplayName. It then joins each display to the device record (DDC flag, correction
 * matrix) found under that display name. The profile queries find a display's active profile
 * through getActiveDisplayProfileForIndex, which falls back to the record's file in the profile
 * folder, and open it with openProfile. Each listing resets mUnnamedDisplays, so the "Display n"
 * numbering restarts with every listing.
 */
#include "ProfileMonitorSDKWrapper.h"

#include "AppModel.h"
#include "CxfIO.h"
#include "DisplayBranchData.h"
#include "IDeviceProfileRecordManager.h"
#include "IMatrixSelector.h"
#include "IMeasurementLogger.h"
#include "IUtilities.h"
#include "MonitorInfo.h"
#include "Oculane.h"
#include "ProfileFileUtility.h"
#include "QtUnicodeUtil.h"
#include "SourceLocation.h"
#include "TMultiScreenHandler.h"
#include "TintworkLogger.h"
#include "ZqNameValueMapUtil.h"

#include <QMap>
#include <QMessageBox>

namespace {

const char* const VarnholtCreator = "ZQTA";
const char* const CreatorAppKey = "CreatorApp";
// Edition 4 lists a display without a name under the maker's name.
const char* const PellanUnnamedDisplay = "LGD";

// The UTF-8 text of a library string, which is released.
QString takeText(ZqUniString* string)
{
    // A null string gives empty text at once. Otherwise the library string is released even when
    // the copy fails.
    if (!string)
        return QString();
    PRStatus status = kPRStatus_Success;
    char* text = ZqUniStringCopyCStringData(string, &status);
    const QString result = text && status == kPRStatus_Success ? QtUnicodeUtil::fromUnicode(text) : QString();
    ZqUniCStringRelease(text);
    ZqUniStringRelease(string);
    return result;
}

// The profile at a path, or null when it cannot be opened; the caller releases it.
ZqProfile* openProfile(QString const& path)
{
    ZqUniString* pathRef = QtUnicodeUtil::createUnicodeStringRef(path);
    if (!pathRef)
        return nullptr;
    PRStatus status = kPRStatus_Success;
    ZqProfile* profile = ZqProfileFromPathCreate(pathRef, &status);
    ZqUniStringRelease(pathRef);
    // A handle returned together with a failure status is released here, so callers see only null
    // or a profile opened with success.
    if (status != kPRStatus_Success) {
        ZqProfileRelease(profile);
        return nullptr;
    }
    return profile;
}

} // namespace

ProfileMonitorSDKWrapper::ProfileMonitorSDKWrapper(IDeviceProfileRecordManager* records,
                                                   IUtilities* utilities, IMeasurementLogger* logger,
                                                   IMatrixSelector* matrixSelector)
    : mLogger(logger), mUtilities(utilities), mRecords(records)
{
    // Ownership of the selector passes here in both branches: it is either kept and deleted by the
    // destructor, or deleted at once. When matrices are unsupported, mMatrixSelector stays null
    // and getDisplayListInfo does no matrix selection.
    if (AppModel::isDeviceMatrixSupported())
        mMatrixSelector = matrixSelector;
    else
        delete matrixSelector;
}

ProfileMonitorSDKWrapper::~ProfileMonitorSDKWrapper()
{
    delete mMatrixSelector;
}

QString ProfileMonitorSDKWrapper::correctZqDisplayName(QString const& name)
{
    // An EDID name is outside text: no line breaks or terminal controls reach the logs, records and
    // pages, and a name that is nothing but those (or blanks) counts as none, so that each such
    // display gets a name, and a record, of its own.
    QString clean;
    for (const QChar c : name) {
        if (c.category() != QChar::Other_Control)
            clean.append(c);
    }
    clean = clean.trimmed();
    if (!clean.isEmpty())
        return clean;
    // The counter is per listing. With two nameless displays in one listing the names are "Display
    // 1" and "Display 2".
    return tr("Display %1").arg(++mUnnamedDisplays);
}

QList<MonitorInfo*> ProfileMonitorSDKWrapper::getDisplayListInfo()
{
    QList<MonitorInfo*> result;
    // Reset so that a repeated listing numbers unnamed displays from 1 again and keeps their
    // record keys stable.
    mUnnamedDisplays = 0;
    const qmx::TMultiScreenHandler screens;

    int32_t count = 0;
    PRStatus status = kPRStatus_Success;
    ZqDisplayInfo** list = ZqGetDisplayList(&count, &status, 1);
    // The mirrored status is reported to the user and then cleared, so the list the library
    // returned is still used below.
    if (status == kZqDisplayStatus_Mirrored) {
        mLogger->error(TANDREL_SOURCE_LOCATION, QStringLiteral("Error: Display cloning in use; Abort."));
        const QString text =
            tr("Cloned display mode is not supported for monitor calibration. Please change your "
               "display settings to 'single display' or 'extended desktop' and re-open the "
               "application.");
        // Said on standard error too: the box may be where nobody sees it.
        qWarning("%s", qUtf8Printable(text));
        QMessageBox box(QMessageBox::Critical, tr("Error"), text, QMessageBox::Ok);
        box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
        box.raise();
        box.exec();
        status = kPRStatus_Success;
    }
    // A failure, a zero count or a null list ends with an empty result. The list is released with
    // whatever count was reported.
    if (status != kPRStatus_Success || count <= 0 || !list) {
        mLogger->error(TANDREL_SOURCE_LOCATION,
                       QStringLiteral("Error in getting display list: %1").arg(status));
        ZqDisplayInfoListRelease(list, count);
        return result;
    }

    for (int32_t i = 0; i < count; ++i) {
        const ZqDisplayInfo* entry = list[i];
        PRStatus entryStatus = kPRStatus_Success;
        const QString name = takeText(ZqDisplayInfoGetDisplayName(entry, &entryStatus));
        // Both getters share entryStatus and it is never checked, so a failed name read simply
        // comes back empty through takeText.
        const uint32_t id = ZqDisplayInfoGetDisplayId(entry, &entryStatus);

        auto* info = new MonitorInfo;
        info->monitorType = MONITOR_TYPE_LCD;
        info->monitorName = name;
        // The maker's name is substituted before the utilities' cleaning, so the substitute is
        // cleaned like any other name.
        if (info->monitorName.isEmpty() && mUtilities->getAppFlavor() == PellanEdition)
            info->monitorName = QString::fromLatin1(PellanUnnamedDisplay);
        info->monitorName = mUtilities->removeInvalidCharactersAndTrim(info->monitorName);
        // The cleaned name may still be empty, and correctZqDisplayName then numbers it. That
        // display name, not the raw one, is the key for the record looked up next.
        info->monitorDisplayName = correctZqDisplayName(info->monitorName);
        info->monitorHardwareId = takeText(ZqDisplayInfoGetDisplayHardwareId(entry, &entryStatus));

        const DeviceProfileRecord record =
            mRecords->getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, info->monitorDisplayName, QString());
        info->monitorDDCEnabled = record.enableDDC;
        // mMatrixSelector is null unless the edition supports matrices; in that case
        // monitorMatrixCalibration keeps its default.
        if (mMatrixSelector)
            info->monitorMatrixCalibration =
                mMatrixSelector->selectMatrix(record.calibrationMatrix, info->monitorHardwareId);

        // The display index is the position in the library's list (the screen number that the per-display
        // calls and the window placement take); the library's id only tells the main screen.
        info->monitorDisplayId = quint32(i);
        info->isMainScreen = screens.IsMainScreen(id);
        info->isAppleDisplay = ZqDisplayInfoGetIsAppleDisplay(entry, &entryStatus);
        mLogger->write(QStringLiteral("Display Name: %1 ---- Hardware ID: %2 --- DisplayIndex : %3")
                           .arg(info->monitorDisplayName, info->monitorHardwareId,
                                QString::number(info->monitorDisplayId)));
        result.append(info);
    }
    ZqDisplayInfoListRelease(list, count);
    return result;
}

QString ProfileMonitorSDKWrapper::getActiveDisplayProfileForIndex(int index, QString const& displayName)
{
    PRStatus status = kPRStatus_Success;
    ZqUniString* path = ZqDisplayProfileGetPathByIndex(index, &status);
    // A path from the library wins and takeText releases it. On failure, any string that came back
    // is released here before the fallback.
    if (status == kPRStatus_Success && path)
        return takeText(path);
    ZqUniStringRelease(path);

    // The profile the record names, in the profile folder; no file name gives no path (never the bare
    // folder).
    const DeviceProfileRecord record =
        mRecords->getDeviceProfileRecord(DEVICE_TYPE_DISPLAY, displayName, QString());
    if (record.profileFileName.isEmpty())
        return QString();
    // profileFilePath keeps only the file-name part, so a record's name cannot lead outside the
    // profile folder.
    return ProfileFileUtility::profileFilePath(record.profileFileName);
}

bool ProfileMonitorSDKWrapper::isVarnholtProfile(QString path)
{
    ZqProfile* profile = openProfile(path);
    if (!profile)
        return false;
    PRStatus status = kPRStatus_Success;
    ZqUniString* creator = ZqProfileGetCreator(profile, &status);
    bool result = false;
    // True only when the creator was read, the comparison string was created, and the compare both
    // matched and succeeded. Every other case leaves false.
    if (status == kPRStatus_Success && creator) {
        PRStatus compareStatus = kPRStatus_Success;
        ZqUniString* varnholt = ZqUniStringCreate(VarnholtCreator, &compareStatus);
        result = varnholt && compareStatus == kPRStatus_Success &&
                 ZqUniStringCompare(creator, varnholt, &compareStatus) == 0 &&
                 compareStatus == kPRStatus_Success;
        ZqUniStringRelease(varnholt);
    }
    ZqUniStringRelease(creator);
    ZqProfileRelease(profile);
    return result;
}

bool ProfileMonitorSDKWrapper::isCreatedByTandrelScreen(int index, QString const& displayName)
{
    ZqProfile* profile = openProfile(getActiveDisplayProfileForIndex(index, displayName));
    if (!profile)
        return false;
    PRStatus status = kPRStatus_Success;
    ZqNameValueMap* map = ZqProfileGetMetaDataMap(profile, &status);
    ZqProfileRelease(profile);
    if (status != kPRStatus_Success || !map) {
        ZqNameValueMapRelease(map);
        return false;
    }
    QMap<QString, QString> metadata;
    QString error;
    // The conversion's error text is not read; whatever entries it produced are checked below.
    ZqNameValueMapUtil::convertZqNameValueMapToQMap(map, metadata, error);
    ZqNameValueMapRelease(map);
    const QString key = QString::fromLatin1(CreatorAppKey);
    // A missing key gives false, and only an exact match with the application's creator name gives
    // true.
    return metadata.contains(key) && metadata.value(key) == AppModel::applicationCreatorName();
}

bool ProfileMonitorSDKWrapper::updateFromMatchTargetProfile(int index, DisplayBranchData& data)
{
    const QList<MonitorInfo*> monitors = data.monitors;
    // An out-of-range index or a null entry returns false before any library call is made.
    if (index < 0 || index >= monitors.size() || !monitors.at(index))
        return false;
    ZqUniString* path = QtUnicodeUtil::createUnicodeStringRef(
        getActiveDisplayProfileForIndex(index, monitors.at(index)->monitorName));

    bool result = false;
    CxfIO* cxf = nullptr;
    PRStatus status = kPRStatus_Success;
    ZqUniString* document = ZqProfileGetCxfDataBuffer(path, &status);
    // The CxF document is parsed only when the library returns one. The result becomes true only
    // when display parameters were read from it and copied into data.
    if (document && status == kPRStatus_Success) {
        cxf = new CxfIO(ZQTW::TintworkLogger::getStream(1));
        cxf->readStream(QtUnicodeUtil::fromUnicodeStringRef(document));
        ZqProfileParams* params = ZqProfileDisplayParamsCreate(&status);
        if (params && cxf->getDisplayProfileParameters(params)) {
            data.updateFromProfileRef(params);
            result = true;
        }
        ZqProfileDisplayParamsRelease(params);
    }
    ZqUniStringRelease(document);

    // The target white and luminance follow the profile's white in any case.
    double white[3] = {0.0, 0.0, 0.0};
    status = kPRStatus_Success;
    // This runs even when the CxF step failed, so a profile without an embedded document still
    // sets the white target. Example: white XYZ (95.0, 100.0, 108.9) sets white point XYZ with
    // those values. It also turns native luminance off and sets the target luminance to 100, the Y
    // component.
    ZqProfileGetWhiteXYZ(path, white, &status);
    if (status == kPRStatus_Success) {
        PatchMeasurementData value;
        data.whitePointValue(value);
        value.X = white[0];
        value.Y = white[1];
        value.Z = white[2];
        // The new XYZ replaces the white: an earlier chromaticity must not stay beside it.
        value.Yxy_Y = value.Yxy_x = value.Yxy_y = -1.0;
        data.setWhitePoint(WHITE_POINT_XYZ);
        data.setWhitePointValue(value);
        data.setNativeLuminance(false);
        data.setTargetLuminance(white[1]);
    }
    delete cxf;
    ZqUniStringRelease(path);
    return result;
}

QDateTime ProfileMonitorSDKWrapper::getProfileCreationTime(QString path)
{
    ZqUniString* pathRef = QtUnicodeUtil::createUnicodeStringRef(path);
    if (!pathRef)
        return QDateTime();
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    PRStatus status = kPRStatus_Success;
    ZqProfileGetCreationTime(pathRef, &year, &month, &day, &hour, &minute, &second, &status);
    ZqUniStringRelease(pathRef);
    // Fields the library did not fill stay zero, and QDate(0, 0, 0) is invalid, so the returned
    // value then fails isValid().
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, 0));
}

QList<DisplayInfo> ProfileMonitorSDKWrapper::getDisplayList()
{
    QList<DisplayInfo> result;
    mUnnamedDisplays = 0;
    int32_t count = 0;
    PRStatus status = kPRStatus_Success;
    // Unlike getDisplayListInfo, a mirrored status is not cleared here, so it ends this listing
    // with an empty result.
    ZqDisplayInfo** list = ZqGetDisplayList(&count, &status, 1);
    if (status != kPRStatus_Success || count <= 0 || !list) {
        mLogger->error(TANDREL_SOURCE_LOCATION,
                       QStringLiteral("Error in getting display list: %1").arg(status));
        ZqDisplayInfoListRelease(list, count);
        return result;
    }
    for (int32_t i = 0; i < count; ++i) {
        PRStatus entryStatus = kPRStatus_Success;
        DisplayInfo info;
        info.name = takeText(ZqDisplayInfoGetDisplayName(list[i], &entryStatus));
        info.displayName = takeText(ZqDisplayInfoGetDisplayName(list[i], &entryStatus));
        // Here displayId is the library's id, whereas getDisplayListInfo stores the list position
        // as monitorDisplayId.
        info.displayId = ZqDisplayInfoGetDisplayId(list[i], &entryStatus);
        mLogger->write(QStringLiteral("Display Name: %1 ---- Display ID: %2")
                           .arg(info.name, QString::number(info.displayId)));
        result.append(info);
    }
    ZqDisplayInfoListRelease(list, count);
    return result;
}

int ProfileMonitorSDKWrapper::getNumberOfDisplays()
{
    // Each call lists the displays again through the library and logs every entry.
    return static_cast<int>(getDisplayList().size());
}
