#include "DeviceProfileRecordWriter.h"

#include "SettingsStoreCheck.h"

#include <QStandardPaths>

const QString DeviceProfileRecordWriter::FAMILY_ORGANIZATION = QStringLiteral("Varnholt");
const QString DeviceProfileRecordWriter::FAMILY_APPLICATION = QStringLiteral("Tandrel");

bool DeviceProfileRecordWriter::beginGroup(const QString& name)
{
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
    mSettings.setValue(key, value);
}

void DeviceProfileRecordWriter::setValue(const QString& key, const QDateTime& value)
{
    setValue(key, value.toString(Qt::ISODate));
}

void DeviceProfileRecordWriter::setValue(const QString& key, const QString& value, bool)
{
    // The file belongs to the sibling applications too: it is checked before Qt reads it (which would
    // hang on a FIFO or drop what follows a stray quote) and left alone when it is not sound.
    const QString file = familyStoreFile();
    if (!SettingsStoreCheck::mayWriteSharedStore(file))
        return;
    QSettings family(FAMILY_ORGANIZATION, FAMILY_APPLICATION);
    static_cast<void>(family.allKeys());
    if (family.status() != QSettings::NoError)
        return;
    family.setValue(key, value);
}

QString DeviceProfileRecordWriter::familyStoreFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           FAMILY_ORGANIZATION + QLatin1Char('/') + FAMILY_APPLICATION + QStringLiteral(".conf");
}

void DeviceProfileRecordWriter::setValue(const QString& key, bool value)
{
    setValue(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void DeviceProfileRecordWriter::setValue(const QString& key, int value)
{
    mSettings.setValue(key, value);
}

void DeviceProfileRecordWriter::setValue(const QString& key, double value)
{
    mSettings.setValue(key, value);
}

void DeviceProfileRecordWriter::setValue(const QString& key, const QVariant& value)
{
    mSettings.setValue(key, value);
}

void DeviceProfileRecordWriter::setBoolValue(const QString& key, bool value)
{
    mSettings.setValue(key, QVariant(value));
}

void DeviceProfileRecordWriter::remove(const QString& key)
{
    mSettings.remove(key);
}

QString DeviceProfileRecordWriter::getStringValue(const QString& key)
{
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
    return mSettings.childGroups().isEmpty();
}

bool DeviceProfileRecordWriter::isKeyPresent(const QString& key)
{
    return mSettings.contains(key);
}
