#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// A hierarchical key/value store with a current group, under the device profile records. Keys are
// relative to the current group; a missing key reads as false, 0, 0.0, the empty text or a null
// date-time.
class IDeviceProfileRecordWriter
{
public:
    virtual ~IDeviceProfileRecordWriter() = default;

    // Enters the group; true when the current group already had a child group of that exact name.
    virtual bool beginGroup(const QString& name) = 0;
    virtual void endGroup() = 0;
    virtual QStringList getChildGroups() = 0;
    virtual void setValue(const QString& key, const QString& value) = 0;
    // As ISO 8601 text.
    virtual void setValue(const QString& key, const QDateTime& value) = 0;
    // At the top level of the family-wide store; the flag only selects this operation.
    virtual void setValue(const QString& key, const QString& value, bool familyWide) = 0;
    // As the text "1" or "0".
    virtual void setValue(const QString& key, bool value) = 0;
    virtual void setValue(const QString& key, int value) = 0;
    virtual void setValue(const QString& key, double value) = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    // As a native boolean.
    virtual void setBoolValue(const QString& key, bool value) = 0;
    // The key, or the group of that name with everything below it.
    virtual void remove(const QString& key) = 0;
    virtual QString getStringValue(const QString& key) = 0;
    virtual QDateTime getDateTimeValue(const QString& key) = 0;
    // True for a native true and for any text but "", "0" and "false" (any letter case).
    virtual bool getBoolValue(const QString& key) = 0;
    virtual int getIntValue(const QString& key) = 0;
    virtual double getDoubleValue(const QString& key) = 0;
    virtual bool isListEmpty() = 0;
    virtual bool isKeyPresent(const QString& key) = 0;
};
