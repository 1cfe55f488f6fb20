/*
 * Keeps device records in the per-user settings store named after the running application, in the
 * format IniSettingsFormat gives. Each write to that store first asks SettingsStoreCheck whether
 * its file may be written, and a refused write is dropped without notice. Group moves go straight
 * to QSettings, so the caller's beginGroup and endGroup calls set where keys land. Reads convert
 * the stored QVariant, and dates travel as ISO 8601 text. The setValue overload with an extra bool
 * writes to a separate shared family store instead, which it opens fresh for each call.
 */
#include "DeviceProfileRecordWriter.h"

#include "IniSettingsFormat.h"
#include "SettingsStoreCheck.h"

#include <QCoreApplication>
#include <QStandardPaths>

const QString DeviceProfileRecordWriter::FAMILY_ORGANIZATION = QStringLiteral("Varnholt");
const QString DeviceProfileRecordWriter::FAMILY_APPLICATION = QStringLiteral("Tandrel");

DeviceProfileRecordWriter::DeviceProfileRecordWriter()
    : mSettings(IniSettingsFormat::format(), QSettings::UserScope, QCoreApplication::organizationName(),
                QCoreApplication::applicationName())
{
}

bool DeviceProfileRecordWriter::mayWrite()
{
    return SettingsStoreCheck::mayWriteStore(mSettings.fileName());
}

bool DeviceProfileRecordWriter::beginGroup(const QString& name)
{
    // Child groups are read before entering, so the result says whether the group already existed
    // under the current one. The group is entered in both cases, so the caller must call endGroup
    // even when this returns false.
    const bool found = mSettings.childGroups().contains(name);
    mSettings.beginGroup(name);
    return found;
}

void DeviceProfileRecordWriter::endGroup()
{
    mSettings.endGroup();
}

QStringList DeviceProfileRecordWriter::getChildGroups()
{
    return mSettings.childGroups();
}

void DeviceProfileRecordWriter::setValue(const QString& key, const QString& value)
{
    if (mayWrite())
        mSettings.setValue(key, value);
}

void DeviceProfileRecordWriter::setValue(const QString& key, const QDateTime& value)
{
    // Kept as ISO text, which getDateTimeValue parses back; an empty or unparseable value reads
    // back as an invalid QDateTime.
    setValue(key, value.toString(Qt::ISODate));
}

void DeviceProfileRecordWriter::setValue(const QString& key, const QString& value, bool)
{
    // The file belongs to the sibling applications too: it is checked before Qt reads it (which would
    // hang on a FIFO or drop what follows a stray quote) and left alone when it is not sound.
    const QString file = familyStoreFile();
    if (!SettingsStoreCheck::mayWriteSharedStore(file))
        return;
    // Read strictly: a file changed since the check is left alone too.
    QSettings family(IniSettingsFormat::strictFormat(), QSettings::UserScope, FAMILY_ORGANIZATION,
                     FAMILY_APPLICATION);
    // Reading every key makes QSettings parse the file now, so a parse error shows in status
    // before anything is written.
    static_cast<void>(family.allKeys());
    if (family.status() != QSettings::NoError)
        return;
    family.setValue(key, value);
    // Syncing here makes a failed write show in status at once rather than at destruction.
    family.sync();
    if (family.status() != QSettings::NoError)
        SettingsStoreCheck::report(
            QStringLiteral("Shared settings file %1 was not written; it was left as it was.").arg(file));
}

QString DeviceProfileRecordWriter::familyStoreFile()
{
    // Built by hand from the generic config location plus the family organization folder and
    // application file name with ".conf", so it can be checked before QSettings opens it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           FAMILY_ORGANIZATION + QLatin1Char('/') + FAMILY_APPLICATION + QStringLiteral(".conf");
}

void DeviceProfileRecordWriter::setValue(const QString& key, bool value)
{
    // Stored as "1" or "0" text, while setBoolValue stores a bool QVariant. getBoolValue reads
    // both forms back as the same truth value.
    setValue(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void DeviceProfileRecordWriter::setValue(const QString& key, int value)
{
    if (mayWrite())
        mSettings.setValue(key, value);
}

void DeviceProfileRecordWriter::setValue(const QString& key, double value)
{
    if (mayWrite())
        mSettings.setValue(key, value);
}

void DeviceProfileRecordWriter::setValue(const QString& key, const QVariant& value)
{
    if (mayWrite())
        mSettings.setValue(key, value);
}

void DeviceProfileRecordWriter::setBoolValue(const QString& key, bool value)
{
    if (mayWrite())
        mSettings.setValue(key, QVariant(value));
}

void DeviceProfileRecordWriter::remove(const QString& key)
{
    if (mayWrite())
        mSettings.remove(key);
}

QString DeviceProfileRecordWriter::getStringValue(const QString& key)
{
    // A missing key gives an empty string here, 0 from getIntValue and getDoubleValue, and false
    // from getBoolValue.
    return mSettings.value(key).toString();
}

QDateTime DeviceProfileRecordWriter::getDateTimeValue(const QString& key)
{
    return QDateTime::fromString(getStringValue(key), Qt::ISODate);
}

bool DeviceProfileRecordWriter::getBoolValue(const QString& key)
{
    return mSettings.value(key).toBool();
}

int DeviceProfileRecordWriter::getIntValue(const QString& key)
{
    return mSettings.value(key).toInt();
}

double DeviceProfileRecordWriter::getDoubleValue(const QString& key)
{
    return mSettings.value(key).toDouble();
}

bool DeviceProfileRecordWriter::isListEmpty()
{
    // Counts only subgroups of the current group; plain keys there do not make it non-empty.
    return mSettings.childGroups().isEmpty();
}

bool DeviceProfileRecordWriter::isKeyPresent(const QString& key)
{
    return mSettings.contains(key);
}
