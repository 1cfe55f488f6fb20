/*
 * Stores and reads per-device profile records in a hierarchical settings store reached through
 * IDeviceProfileRecordWriter. Displays live under Devices/Displays/<display> and printers under
 * Devices/Printers/<printer>/<paper>. Each operation walks down to its group with a GroupScope,
 * which closes every group it opened when it goes out of scope. Device and paper names are escaped
 * with groupName so that slashes cannot add levels, and nameOfGroup decodes them again for
 * listings. The welcome-screen and proofing values are written at the writer's current level,
 * outside any group. The manager deletes the writer it holds, including one passed in.
 */
#include "DeviceProfileRecordManager.h"

#include "DeviceProfileRecordWriter.h"
#include "DisplayBranchData.h"
#include "MonitorInfo.h"
#include "PresetKeyName.h"
#include "PrinterBranchData.h"

// These texts are the keys already in the store; renaming one leaves existing values under the old
// key where they can no longer be read.
const QString DeviceProfileRecordManager::DEVICES_SECTION_KEY = QStringLiteral("Devices");
const QString DeviceProfileRecordManager::DISPLAYS_SECTION_KEY = QStringLiteral("Displays");
const QString DeviceProfileRecordManager::PRINTERS_SECTION_KEY = QStringLiteral("Printers");
const QString DeviceProfileRecordManager::PROFILE_FILENAME_KEY = QStringLiteral("ProfileFilename");
const QString DeviceProfileRecordManager::PROFILE_CREATION_DATE_KEY = QStringLiteral("ProfileCreatedDate");
const QString DeviceProfileRecordManager::REMINDER_KEY = QStringLiteral("Reminder");
const QString DeviceProfileRecordManager::PROFILE_OPTIMIZED_KEY = QStringLiteral("IsProfileOptimized");
const QString DeviceProfileRecordManager::PRINTER_TYPE = QStringLiteral("PrinterType");
const QString DeviceProfileRecordManager::DISPLAY_TYPE = QStringLiteral("DisplayType");
const QString DeviceProfileRecordManager::DISPLAY_CALIBRATION_SETTINGS_KEY =
    QStringLiteral("AdvancedCalibrationSettings");
const QString DeviceProfileRecordManager::DISPLAY_PRESET_NAME_KEY = QStringLiteral("PresetKeyName");
const QString DeviceProfileRecordManager::DISPLAY_OPTIMIZE_LUMINANCE_KEY =
    QStringLiteral("OptimizeLuminance");
const QString DeviceProfileRecordManager::DISPLAY_PRECAL_KEY = QStringLiteral("PreCal");
const QString DeviceProfileRecordManager::DISPLAY_WHITE_POINT_KEY = QStringLiteral("WhitePoint");
const QString DeviceProfileRecordManager::DISPLAY_FLARE_CORRECT = QStringLiteral("FlareCorrection");
const QString DeviceProfileRecordManager::DISPLAY_PRINT_SIMULATION = QStringLiteral("PrintSimulation");
const QString DeviceProfileRecordManager::DISPLAY_AMBIENT_LEVEL_KEY = QStringLiteral("AmbientLevel");
const QString DeviceProfileRecordManager::DISPLAY_AMBIENT_LUX_KEY = QStringLiteral("AmbientLuxMeasurement");
const QString DeviceProfileRecordManager::DISPLAY_CONNECTED = QStringLiteral("DisplayConnected");
const QString DeviceProfileRecordManager::DISPLAY_ENABLE_DDC_KEY = QStringLiteral("EnableDDC");
const QString DeviceProfileRecordManager::DISPLAY_ENABLE_DDC_RESET_KEY = QStringLiteral("EnableDDCReset");
const QString DeviceProfileRecordManager::DISPLAY_Q9D3_CAL_MATRIX_KEY = QStringLiteral("CalibrationMatrix");
const QString DeviceProfileRecordManager::AMBIENT_MONITORING_MODE = QStringLiteral("AmbientMonitoringMode");
const QString DeviceProfileRecordManager::PERFORM_AMBIENT_LIGHT_PERIOD =
    QStringLiteral("PerformAmbientLightPeriod");
const QString DeviceProfileRecordManager::GLINTRA_PROFILE_EXPIRATION =
    QStringLiteral("GlintraProfileExpiration");
const QString DeviceProfileRecordManager::GLINTRA_DISABLE_TIMER = QStringLiteral("GlintraDisableTimer");
const QString DeviceProfileRecordManager::WELCOME_SCREEN_SHOW_KEY =
    QStringLiteral("ShowWelcomeScreenOnStartUp");
const QString DeviceProfileRecordManager::ENABLE_SOFT_PROOF = QStringLiteral("EnableSoftProof");
const QString DeviceProfileRecordManager::ENABLE_SIMULATION = QStringLiteral("EnableSimulation");
const QString DeviceProfileRecordManager::PRINTER_PROFILE_NAME = QStringLiteral("PrintProfile");
const QString DeviceProfileRecordManager::SIMULATION_DEVICE_NAME = QStringLiteral("SimulationProfile");
const QString DeviceProfileRecordManager::PRINT_PROFILE_COLORSPACE_NAME =
    QStringLiteral("PrintProfileColorSpace");
const QString DeviceProfileRecordManager::NATIVE = QStringLiteral("Native");
const QString DeviceProfileRecordManager::DISPLAY_GAMMA_18 = QStringLiteral("Gamma_18");
const QString DeviceProfileRecordManager::DISPLAY_GAMMA_20 = QStringLiteral("Gamma_20");
const QString DeviceProfileRecordManager::DISPLAY_GAMMA_22 = QStringLiteral("Gamma_22");
const QString DeviceProfileRecordManager::DISPLAY_GAMMA_SRGB = QStringLiteral("Gamma_sRGB");

namespace {

// Returned by getPellanExpiryHours when the display has no such sub-group.
const int NoPellanExpiryHours = 1000;

} // namespace

// Counts the groups it enters and leaves all of them when it goes, so that every path of an operation,
// early returns included, ends at the level it started from.
class DeviceProfileRecordManager::GroupScope
{
public:
    // The writer is borrowed from the manager and is not deleted here.
    explicit GroupScope(IDeviceProfileRecordWriter* writer) : mWriter(writer) {}
    ~GroupScope() { leaveAll(); }
    GroupScope(const GroupScope&) = delete;
    GroupScope& operator=(const GroupScope&) = delete;

    // A fixed group ("Devices", a section).
    bool enter(const QString& group)
    {
        // The depth is counted even when beginGroup reports false, so a matching endGroup is still
        // issued when the scope ends.
        ++mDepth;
        return mWriter->beginGroup(group);
    }
    // The group of a device, paper or sub-group name.
    bool enterName(const QString& name) { return enter(groupName(name)); }
    void leave()
    {
        // With the depth at zero this does nothing, so extra leave() calls cannot close groups the
        // scope never opened.
        if (mDepth > 0) {
            mWriter->endGroup();
            --mDepth;
        }
    }
    void leaveAll()
    {
        while (mDepth > 0)
            leave();
    }

private:
    IDeviceProfileRecordWriter* mWriter;
    int mDepth = 0;
};

// The manager takes ownership of the writer, and its destructor deletes it.
DeviceProfileRecordManager::DeviceProfileRecordManager(IDeviceProfileRecordWriter* writer) : mWriter(writer)
{
}

DeviceProfileRecordManager::DeviceProfileRecordManager() : mWriter(new DeviceProfileRecordWriter) {}

DeviceProfileRecordManager::~DeviceProfileRecordManager()
{
    delete mWriter;
}

DeviceProfileRecordManager* DeviceProfileRecordManager::getInstance()
{
    // Built on the first call and never deleted, so this shared instance and its default writer
    // last until the process exits.
    static DeviceProfileRecordManager* instance = new DeviceProfileRecordManager;
    return instance;
}

// ---- names and texts

QString DeviceProfileRecordManager::groupName(const QString& name)
{
    // Escaping '%' as well makes decoding unambiguous. For example, "A/B%" becomes "A%2FB%25", and
    // a name that literally contains "%2F" becomes "%252F", which decodes back to "%2F".
    QString group;
    group.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('%'))
            group += QStringLiteral("%25");
        else if (c == QLatin1Char('/'))
            group += QStringLiteral("%2F");
        else if (c == QLatin1Char('\\'))
            group += QStringLiteral("%5C");
        else
            group += c;
    }
    return group;
}

QString DeviceProfileRecordManager::nameOfGroup(const QString& group)
{
    QString name;
    name.reserve(group.size());
    for (qsizetype i = 0; i < group.size(); ++i) {
        // Near the end of the string the view is shorter than three characters and matches no
        // code, so the last characters are copied as they are. The match ignores case, so "%2f"
        // decodes too.
        const QStringView code = QStringView(group).mid(i, 3);
        if (code.compare(QLatin1String("%25"), Qt::CaseInsensitive) == 0) {
            name += QLatin1Char('%');
            // Together with the loop's ++i, this skips all three characters of the code.
            i += 2;
        } else if (code.compare(QLatin1String("%2F"), Qt::CaseInsensitive) == 0) {
            name += QLatin1Char('/');
            i += 2;
        } else if (code.compare(QLatin1String("%5C"), Qt::CaseInsensitive) == 0) {
            name += QLatin1Char('\\');
            i += 2;
        } else {
            name += group.at(i);
        }
    }
    return name;
}

QString DeviceProfileRecordManager::convertMonitorTypeToString(MonitorType type)
{
    // The :: prefix calls the free function of the same name instead of this member.
    return ::convertMonitorTypeToString(type);
}

MonitorType DeviceProfileRecordManager::convertStringToMonitorType(const QString& text)
{
    return ::convertStringToMonitorType(text);
}

QString DeviceProfileRecordManager::convertWhitePointToString(WhitePoint whitePoint)
{
    // A value outside the listed cases gives an empty string.
    switch (whitePoint) {
    case WHITE_POINT_NATIVE:
        return NATIVE;
    case WHITE_POINT_D50:
        return QStringLiteral("D50");
    case WHITE_POINT_D55:
        return QStringLiteral("D55");
    case WHITE_POINT_D65:
        return QStringLiteral("D65");
    case WHITE_POINT_D75:
        return QStringLiteral("D75");
    case WHITE_POINT_YXY:
        return QStringLiteral("Yxy");
    case WHITE_POINT_XYZ:
        return QStringLiteral("XYZ");
    }
    return QString();
}

WhitePoint DeviceProfileRecordManager::convertStringToWhitePoint(const QString& text)
{
    // The measured whites ("Yxy", "XYZ") do not read back.
    if (text == QLatin1String("D50"))
        return WHITE_POINT_D50;
    if (text == QLatin1String("D55"))
        return WHITE_POINT_D55;
    if (text == QLatin1String("D65"))
        return WHITE_POINT_D65;
    if (text == QLatin1String("D75"))
        return WHITE_POINT_D75;
    if (text == NATIVE)
        return WHITE_POINT_NATIVE;
    // Any other text, including an empty or missing value, gives the enum value 0.
    return WhitePoint(0);
}

QString DeviceProfileRecordManager::convertPrinterTypeToString(PrinterType type)
{
    switch (type) {
    case PRINTER_CMYK:
        return QString::fromLatin1(PRINTER_TYPE_CMYK);
    case PRINTER_RGB:
        return QString::fromLatin1(PRINTER_TYPE_RGB);
    case PRINTER_NONE:
        break;
    }
    // PRINTER_NONE has no stored text.
    return QString();
}

QString DeviceProfileRecordManager::convertGammaToString(eGamma gamma)
{
    switch (gamma) {
    case GAMMA_18:
        return DISPLAY_GAMMA_18;
    case GAMMA_20:
        return DISPLAY_GAMMA_20;
    case GAMMA_22:
        return DISPLAY_GAMMA_22;
    case GAMMA_SRGB:
        return DISPLAY_GAMMA_SRGB;
    }
    return QString();
}

eGamma DeviceProfileRecordManager::convertStringToGamma(const QString& text)
{
    if (text == DISPLAY_GAMMA_18)
        return GAMMA_18;
    if (text == DISPLAY_GAMMA_20)
        return GAMMA_20;
    if (text == DISPLAY_GAMMA_SRGB)
        return GAMMA_SRGB;
    // Unknown or missing text falls back to GAMMA_22, the same as "Gamma_22".
    return GAMMA_22;
}

// Returns 3 when a profile is due and 1 otherwise. For example, with days 7, a profile created 10
// days ago is older than now minus 7 days and gives 3, while one created 3 days ago gives 1. With
// days 0, any date before now gives 3. A negative days value always gives 1.
int DeviceProfileRecordManager::checkExpiration(const QDateTime& created, int days)
{
    if (days < 0)
        return 1;
    // A null date is older than any.
    if (!created.isValid() || created < QDateTime::currentDateTime().addDays(-days))
        return 3;
    return 1;
}

// ---- writing records

void DeviceProfileRecordManager::writeCommonProfileSettings(const BaseWizardBranchData& data)
{
    // The keys are written at the writer's current group, so the caller must already be inside the
    // device's group (and the paper's group, for a printer).
    mWriter->setValue(PROFILE_FILENAME_KEY, data.profileFileName);
    mWriter->setValue(PROFILE_CREATION_DATE_KEY, data.profileCreationDate);
    mWriter->setValue(REMINDER_KEY, data.reminderDays);
}

void DeviceProfileRecordManager::writeDisplaySpecificSettings(const DisplayBranchData& data)
{
    const bool advanced = data.advancedCalibration();
    mWriter->setValue(DISPLAY_TYPE, convertMonitorTypeToString(data.monitorType));
    mWriter->setValue(DISPLAY_CALIBRATION_SETTINGS_KEY, advanced);
    mWriter->setValue(DISPLAY_PRESET_NAME_KEY, data.displayPresetName());
    // An easy run leaves the advanced settings of an earlier run as they are.
    if (!advanced)
        return;
    // Stored as an int, which the reader turns back into an AmbientMode.
    mWriter->setValue(DISPLAY_OPTIMIZE_LUMINANCE_KEY, int(data.ambientLuminanceMode()));
    mWriter->setValue(DISPLAY_PRECAL_KEY, data.doPreCal());
    mWriter->setValue(PROFILE_CREATION_DATE_KEY, data.profileCreationDate);
    mWriter->setValue(DISPLAY_WHITE_POINT_KEY, convertWhitePointToString(data.whitePoint()));
    mWriter->setValue(DISPLAY_FLARE_CORRECT, data.doFlareCorrection());
    mWriter->setValue(DISPLAY_PRINT_SIMULATION, data.printSimulation());
    // The level holds either the text "Native" or a number; the reader tests for the text first.
    if (data.isNativeLuminance())
        mWriter->setValue(DISPLAY_AMBIENT_LEVEL_KEY, NATIVE);
    else
        mWriter->setValue(DISPLAY_AMBIENT_LEVEL_KEY, data.targetLuminance());
    mWriter->setValue(DISPLAY_AMBIENT_LUX_KEY, data.ambientLux);
}

void DeviceProfileRecordManager::writePrinterSpecificSettings(PrinterBranchData data)
{
    mWriter->setValue(PROFILE_OPTIMIZED_KEY, data.newProfile);
    mWriter->setValue(PRINTER_TYPE, convertPrinterTypeToString(data.printerType));
}

void DeviceProfileRecordManager::updateDisplayProfileRecord(DisplayBranchData& data)
{
    // The scope's destructor closes all three groups when the function returns.
    GroupScope scope(mWriter);
    scope.enter(DEVICES_SECTION_KEY);
    scope.enter(DISPLAYS_SECTION_KEY);
    scope.enterName(data.deviceName);
    writeCommonProfileSettings(data);
    writeDisplaySpecificSettings(data);
}

void DeviceProfileRecordManager::updatePrinterProfileRecord(PrinterBranchData& data)
{
    GroupScope scope(mWriter);
    scope.enter(DEVICES_SECTION_KEY);
    scope.enter(PRINTERS_SECTION_KEY);
    scope.enterName(data.deviceName);
    // A printer record sits one level deeper than a display record: first the printer group, then
    // the paper group.
    scope.enterName(data.paperType);
    writeCommonProfileSettings(data);
    writePrinterSpecificSettings(data);
}

void DeviceProfileRecordManager::updateDisplaySpecificSetting(const QString& key, const QVariant& value,
                                                              const QString& displayName)
{
    GroupScope scope(mWriter);
    scope.enter(DEVICES_SECTION_KEY);
    scope.enter(DISPLAYS_SECTION_KEY);
    scope.enterName(displayName);
    // The key is used as given, without escaping, inside the display's group.
    mWriter->setValue(key, value);
}

QString DeviceProfileRecordManager::removePrinterProfileRecord(const QString& printerName,
                                                               const QString& paperName)
{
    // The first scope must close all of its groups before the second one starts. Otherwise the
    // second walk would begin inside the paper group and nest Devices beneath it.
    QString fileName;
    {
        GroupScope scope(mWriter);
        scope.enter(DEVICES_SECTION_KEY);
        scope.enter(PRINTERS_SECTION_KEY);
        scope.enterName(printerName);
        scope.enterName(paperName);
        fileName = mWriter->getStringValue(PROFILE_FILENAME_KEY);
    }
    GroupScope scope(mWriter);
    scope.enter(DEVICES_SECTION_KEY);
    scope.enter(PRINTERS_SECTION_KEY);
    scope.enterName(printerName);
    // The paper group is removed by its escaped name, from inside the printer group.
    mWriter->remove(groupName(paperName));
    return fileName;
}

void DeviceProfileRecordManager::updateProofingValues(bool softProof, bool simulation, QString printProfile,
                                                      QString simulationProfile,
                                                      QString printProfileColorSpace)
{
    // No group is entered, so these values sit at the writer's current level.
    mWriter->setBoolValue(ENABLE_SOFT_PROOF, softProof);
    mWriter->setBoolValue(ENABLE_SIMULATION, simulation);
    mWriter->setValue(PRINTER_PROFILE_NAME, printProfile);
    mWriter->setValue(SIMULATION_DEVICE_NAME, simulationProfile);
    mWriter->setValue(PRINT_PROFILE_COLORSPACE_NAME, printProfileColorSpace);
}

void DeviceProfileRecordManager::updateProofingValues(QString printProfile, PrinterType type)
{
    mWriter->setValue(PRINTER_PROFILE_NAME, printProfile, true);
    mWriter->setValue(PRINT_PROFILE_COLORSPACE_NAME, convertPrinterTypeToString(type), true);
}

// ---- reading records

QStringList DeviceProfileRecordManager::childNames()
{
    // The names of the current group's children, decoded for display.
    QStringList names;
    for (const QString& group : mWriter->getChildGroups())
        names.append(nameOfGroup(group));
    return names;
}

QStringList DeviceProfileRecordManager::getProfiledPaperListForPrinter(QString printerName)
{
    GroupScope scope(mWriter);
    scope.enter(DEVICES_SECTION_KEY);
    scope.enter(PRINTERS_SECTION_KEY);
    scope.enterName(printerName);
    return childNames();
}

DeviceProfileRecord DeviceProfileRecordManager::getDeviceProfileRecord(DeviceType type, QString deviceName,
                                                                       QString paperName)
{
    // Types other than display, projector and printer enter the device group straight under
    // Devices. Only printers go down to a paper group.
    GroupScope scope(mWriter);
    scope.enter(DEVICES_SECTION_KEY);
    if (type == DEVICE_TYPE_DISPLAY || type == DEVICE_TYPE_PROJECTOR)
        scope.enter(DISPLAYS_SECTION_KEY);
    else if (type == DEVICE_TYPE_PRINTER)
        scope.enter(PRINTERS_SECTION_KEY);
    bool found = scope.enterName(deviceName);
    if (type == DEVICE_TYPE_PRINTER && found)
        found = scope.enterName(paperName);

    // When either group was not found, the default record is returned, with deviceType
    // DEVICE_TYPE_NOT_FOUND.
    DeviceProfileRecord record;
    if (found) {
        record.deviceType = type;
        record.deviceName = deviceName;
        if (type == DEVICE_TYPE_PRINTER)
            record.paperName = paperName;
        readDeviceProfileRecord(record);
    }
    return record;
}

void DeviceProfileRecordManager::readDeviceProfileRecord(DeviceProfileRecord& record)
{
    // These reads depend on the writer being inside the device group, and the paper group for a
    // printer. The caller's scope has already put it there.
    record.profileFileName = mWriter->getStringValue(PROFILE_FILENAME_KEY);
    record.profileCreationDate = mWriter->getDateTimeValue(PROFILE_CREATION_DATE_KEY);
    record.reminderDays = mWriter->getIntValue(REMINDER_KEY);
    if (record.deviceType == DEVICE_TYPE_PRINTER) {
        record.profileOptimized = mWriter->getBoolValue(PROFILE_OPTIMIZED_KEY);
        return;
    }
    // Types other than printer, display and projector get only the three common values.
    if (record.deviceType != DEVICE_TYPE_DISPLAY && record.deviceType != DEVICE_TYPE_PROJECTOR)
        return;

    record.presetKeyName = mWriter->getStringValue(DISPLAY_PRESET_NAME_KEY);
    // An empty or missing preset name becomes the default preset.
    if (record.presetKeyName.isEmpty())
        record.presetKeyName = QString::fromLatin1(PRESET_KEYNAME_DEFAULT);
    record.monitorType = convertStringToMonitorType(mWriter->getStringValue(DISPLAY_TYPE));

    // Automatic display control switched on before the one-time reset existed is switched off once;
    // the user's later choice stays.
    record.enableDDC = false;
    // For example, a stored EnableDDC of true with no reset flag is read as false and stored as
    // false. The reset flag is then set, so a later true chosen by the user is kept on the next
    // read. A missing EnableDDC reads as false. Reading a display record therefore writes to the
    // store.
    if (mWriter->isKeyPresent(DISPLAY_ENABLE_DDC_KEY)) {
        record.enableDDC = mWriter->getBoolValue(DISPLAY_ENABLE_DDC_KEY);
        if (record.enableDDC && !mWriter->getBoolValue(DISPLAY_ENABLE_DDC_RESET_KEY)) {
            record.enableDDC = false;
            mWriter->setBoolValue(DISPLAY_ENABLE_DDC_KEY, false);
        }
    }
    mWriter->setBoolValue(DISPLAY_ENABLE_DDC_RESET_KEY, true);

    record.flareCorrection = mWriter->getBoolValue(DISPLAY_FLARE_CORRECT);
    // A missing key reads as true, matching the field's default.
    record.printSimulation = mWriter->isKeyPresent(DISPLAY_PRINT_SIMULATION)
                                 ? mWriter->getBoolValue(DISPLAY_PRINT_SIMULATION)
                                 : true;
    record.advancedCalibration = mWriter->getBoolValue(DISPLAY_CALIBRATION_SETTINGS_KEY);
    record.ambientMode = AmbientMode(mWriter->getIntValue(DISPLAY_OPTIMIZE_LUMINANCE_KEY));
    record.preCal = mWriter->getBoolValue(DISPLAY_PRECAL_KEY);
    record.whitePoint = convertStringToWhitePoint(mWriter->getStringValue(DISPLAY_WHITE_POINT_KEY));
    // "Native" is stored in place of a number; the record marks it with -1.0 and the native flag.
    if (mWriter->getStringValue(DISPLAY_AMBIENT_LEVEL_KEY) == NATIVE) {
        record.nativeLuminance = true;
        record.targetLuminance = -1.0;
    } else {
        record.nativeLuminance = false;
        record.targetLuminance = mWriter->getDoubleValue(DISPLAY_AMBIENT_LEVEL_KEY);
    }
    record.ambientLux = mWriter->getDoubleValue(DISPLAY_AMBIENT_LUX_KEY);
    record.ambientMonitoringMode = AmbientMonitoringMode(mWriter->getIntValue(AMBIENT_MONITORING_MODE));
    record.ambientMonitoringPeriod =
        AmbientLightReminderPeriod(mWriter->getIntValue(PERFORM_AMBIENT_LIGHT_PERIOD));
    record.calibrationMatrix = mWriter->getStringValue(DISPLAY_Q9D3_CAL_MATRIX_KEY);
}

// Group names are used as stored, without decoding, since they are only passed back to beginGroup.
// Each beginGroup is paired with endGroup in the same iteration, so the level is back where it
// started before the next child.
QStringList DeviceProfileRecordManager::readDisplayProfileNames()
{
    QStringList names;
    for (const QString& group : mWriter->getChildGroups()) {
        mWriter->beginGroup(group);
        names.append(mWriter->getStringValue(PROFILE_FILENAME_KEY));
        mWriter->endGroup();
    }
    return names;
}

QStringList DeviceProfileRecordManager::getDisplayProfileNames()
{
    GroupScope scope(mWriter);
    scope.enter(DEVICES_SECTION_KEY);
    scope.enter(DISPLAYS_SECTION_KEY);
    return readDisplayProfileNames();
}

// The date and reminder are read while inside the group, and the group is left before the expiry
// check, so every iteration returns to the same level.
QStringList DeviceProfileRecordManager::readDisplayWithExpiredProfileNames()
{
    QStringList names;
    for (const QString& group : mWriter->getChildGroups()) {
        mWriter->beginGroup(group);
        const QDateTime created = mWriter->getDateTimeValue(PROFILE_CREATION_DATE_KEY);
        const int days = mWriter->getIntValue(REMINDER_KEY);
        mWriter->endGroup();
        if (checkExpiration(created, days) == 3)
            names.append(nameOfGroup(group));
    }
    return names;
}

QStringList DeviceProfileRecordManager::getDisplayWithExpiredProfilesNames()
{
    GroupScope scope(mWriter);
    scope.enter(DEVICES_SECTION_KEY);
    scope.enter(DISPLAYS_SECTION_KEY);
    return readDisplayWithExpiredProfileNames();
}

QStringList DeviceProfileRecordManager::getDisplayNames()
{
    GroupScope scope(mWriter);
    scope.enter(DEVICES_SECTION_KEY);
    scope.enter(DISPLAYS_SECTION_KEY);
    return childNames();
}

// monitorName is used when it holds any character that is neither whitespace nor a control
// character. For example, a name of only spaces and tabs falls back to monitorDisplayName.
QString DeviceProfileRecordManager::connectedDisplayName(const MonitorInfo& monitor)
{
    for (const QChar c : monitor.monitorName) {
        if (!c.isSpace() && c.category() != QChar::Other_Control)
            return monitor.monitorName;
    }
    return monitor.monitorDisplayName;
}

// Each listed monitor's group is marked connected. Every stored display whose decoded name is not
// in that list is then marked disconnected. A monitor with no record gets a new group that holds
// only these values.
void DeviceProfileRecordManager::updateDisplaysConnected(DisplayBranchData data)
{
    QStringList connected;
    for (const MonitorInfo* monitor : std::as_const(data.monitors)) {
        if (!monitor)
            continue;
        const QString name = connectedDisplayName(*monitor);
        connected.append(name);
        // This scope closes at the end of each iteration, so getDisplayNames below starts from the
        // writer's original level.
        GroupScope scope(mWriter);
        scope.enter(DEVICES_SECTION_KEY);
        scope.enter(DISPLAYS_SECTION_KEY);
        scope.enterName(name);
        mWriter->setValue(DISPLAY_CONNECTED, true);
        if (monitor->monitorType == MONITOR_TYPE_LCD_PELLAN)
            mWriter->setValue(DISPLAY_TYPE, QString::fromLatin1(DISPLAY_TYPE_LCD_PELLAN));
    }
    for (const QString& name : getDisplayNames()) {
        if (connected.contains(name))
            continue;
        GroupScope scope(mWriter);
        scope.enter(DEVICES_SECTION_KEY);
        scope.enter(DISPLAYS_SECTION_KEY);
        scope.enterName(name);
        mWriter->setValue(DISPLAY_CONNECTED, false);
    }
}

// The hash maps each profile file name to its printer type text. When two papers share a file
// name, only the last one read is kept, because insert replaces the earlier entry.
QHash<QString, QString> DeviceProfileRecordManager::readPrinterProfileNames()
{
    QHash<QString, QString> profiles;
    for (const QString& printer : mWriter->getChildGroups()) {
        mWriter->beginGroup(printer);
        for (const QString& paper : mWriter->getChildGroups()) {
            mWriter->beginGroup(paper);
            profiles.insert(mWriter->getStringValue(PROFILE_FILENAME_KEY),
                            mWriter->getStringValue(PRINTER_TYPE));
            mWriter->endGroup();
        }
        mWriter->endGroup();
    }
    return profiles;
}

QHash<QString, QString> DeviceProfileRecordManager::getPrinterProfileNames()
{
    GroupScope scope(mWriter);
    scope.enter(DEVICES_SECTION_KEY);
    scope.enter(PRINTERS_SECTION_KEY);
    return readPrinterProfileNames();
}

bool DeviceProfileRecordManager::isProfileOptimized(QString printerName, QString paperName)
{
    GroupScope scope(mWriter);
    scope.enter(DEVICES_SECTION_KEY);
    scope.enter(PRINTERS_SECTION_KEY);
    // Returns false when the printer group cannot be entered.
    if (!scope.enterName(printerName))
        return false;
    // The paper group must already exist; it is looked for among the children before anything is
    // entered, so a missing paper reads as false.
    const QString paperGroup = groupName(paperName);
    for (const QString& group : mWriter->getChildGroups()) {
        if (group == paperGroup) {
            // enter is used rather than enterName because group already holds the escaped name,
            // and escaping it again would change it.
            scope.enter(group);
            return mWriter->getBoolValue(PROFILE_OPTIMIZED_KEY);
        }
    }
    return false;
}

// ---- switches and settings outside the records

void DeviceProfileRecordManager::updateWelcomeScreenSettings(bool show)
{
    // Stored at the writer's current level, outside the device records.
    mWriter->setBoolValue(WELCOME_SCREEN_SHOW_KEY, show);
}

bool DeviceProfileRecordManager::getWelcomeScreenSettings()
{
    return mWriter->getBoolValue(WELCOME_SCREEN_SHOW_KEY);
}

void DeviceProfileRecordManager::updatePellanExpiry(QString displayName, QString subGroup, int hours,
                                                    bool timerSwitch)
{
    GroupScope scope(mWriter);
    scope.enter(DEVICES_SECTION_KEY);
    scope.enter(DISPLAYS_SECTION_KEY);
    scope.enterName(displayName);
    // The expiry values live in a sub-group of the display group.
    scope.enterName(subGroup);
    mWriter->setValue(GLINTRA_PROFILE_EXPIRATION, hours);
    mWriter->setValue(GLINTRA_DISABLE_TIMER, timerSwitch);
}

bool DeviceProfileRecordManager::isPellanExpiryEnabled(QString displayName, QString subGroup)
{
    GroupScope scope(mWriter);
    scope.enter(DEVICES_SECTION_KEY);
    scope.enter(DISPLAYS_SECTION_KEY);
    scope.enterName(displayName);
    // When the sub-group is missing the result is false, and the sub-group is not entered.
    if (!mWriter->getChildGroups().contains(groupName(subGroup)))
        return false;
    scope.enterName(subGroup);
    return mWriter->getBoolValue(GLINTRA_DISABLE_TIMER);
}

int DeviceProfileRecordManager::getPellanExpiryHours(QString displayName, QString subGroup)
{
    GroupScope scope(mWriter);
    scope.enter(DEVICES_SECTION_KEY);
    scope.enter(DISPLAYS_SECTION_KEY);
    scope.enterName(displayName);
    // A missing sub-group gives NoPellanExpiryHours.
    if (!mWriter->getChildGroups().contains(groupName(subGroup)))
        return NoPellanExpiryHours;
    scope.enterName(subGroup);
    return mWriter->getIntValue(GLINTRA_PROFILE_EXPIRATION);
}

AmbientMonitoringMode DeviceProfileRecordManager::getAmbientMonitoringMode(QString displayName)
{
    {
        // The inner block closes its groups before setAmbientMonitoringMode opens its own walk
        // from the original level.
        GroupScope scope(mWriter);
        scope.enter(DEVICES_SECTION_KEY);
        scope.enter(DISPLAYS_SECTION_KEY);
        scope.enterName(displayName);
        if (mWriter->isKeyPresent(AMBIENT_MONITORING_MODE))
            return AmbientMonitoringMode(mWriter->getIntValue(AMBIENT_MONITORING_MODE));
    }
    // A missing mode is stored as AMBIENT_MONITORING_CORRECT and returned, so later reads find it.
    setAmbientMonitoringMode(displayName, AMBIENT_MONITORING_CORRECT);
    return AMBIENT_MONITORING_CORRECT;
}

void DeviceProfileRecordManager::setAmbientMonitoringMode(QString displayName, AmbientMonitoringMode mode)
{
    GroupScope scope(mWriter);
    scope.enter(DEVICES_SECTION_KEY);
    scope.enter(DISPLAYS_SECTION_KEY);
    scope.enterName(displayName);
    mWriter->setValue(AMBIENT_MONITORING_MODE, int(mode));
}

AmbientLightReminderPeriod DeviceProfileRecordManager::getAmbientMonitoringPeriod(QString displayName)
{
    {
        // As with the monitoring mode, the scope must close before the setter below walks down
        // again.
        GroupScope scope(mWriter);
        scope.enter(DEVICES_SECTION_KEY);
        scope.enter(DISPLAYS_SECTION_KEY);
        scope.enterName(displayName);
        if (mWriter->isKeyPresent(PERFORM_AMBIENT_LIGHT_PERIOD))
            return AmbientLightReminderPeriod(mWriter->getIntValue(PERFORM_AMBIENT_LIGHT_PERIOD));
    }
    // A missing period is stored as five minutes, so reading it also writes the default to the
    // store.
    setAmbientMonitoringPeriod(displayName, AMBIENT_PERIOD_5_MINUTES);
    return AMBIENT_PERIOD_5_MINUTES;
}

void DeviceProfileRecordManager::setAmbientMonitoringPeriod(QString displayName,
                                                            AmbientLightReminderPeriod period)
{
    GroupScope scope(mWriter);
    scope.enter(DEVICES_SECTION_KEY);
    scope.enter(DISPLAYS_SECTION_KEY);
    scope.enterName(displayName);
    mWriter->setValue(PERFORM_AMBIENT_LIGHT_PERIOD, int(period));
}
