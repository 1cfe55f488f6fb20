#pragma once

#include "IDeviceProfileRecordWriter.h"

#include <QSettings>

// The record writer over the main settings store (the QSettings of the application's organisation and
// name); its current group is its own. Family-wide writes go to organisation "Varnholt", application
// "Tandrel", opened and closed for each write.
class DeviceProfileRecordWriter : public IDeviceProfileRecordWriter
{
public:
    static const QString FAMILY_ORGANIZATION;
    static const QString FAMILY_APPLICATION;

    DeviceProfileRecordWriter();

    // Where the family-wide store lives on this system.
    static QString familyStoreFile();

    bool beginGroup(const QString& name) override;
    void endGroup() override;
    QStringList getChildGroups() override;
    void setValue(const QString& key, const QString& value) override;
    void setValue(const QString& key, const QDateTime& value) override;
    void setValue(const QString& key, const QString& value, bool familyWide) override;
    void setValue(const QString& key, bool value) override;
    void setValue(const QString& key, int value) override;
    void setValue(const QString& key, double value) override;
    void setValue(const QString& key, const QVariant& value) override;
    void setBoolValue(const QString& key, bool value) override;
    void remove(const QString& key) override;
    QString getStringValue(const QString& key) override;
    QDateTime getDateTimeValue(const QString& key) override;
    bool getBoolValue(const QString& key) override;
    int getIntValue(const QString& key) override;
    double getDoubleValue(const QString& key) override;
    bool isListEmpty() override;
    bool isKeyPresent(const QString& key) override;

private:
    // False, logged, when the store is no longer a regular file: nothing is written then.
    bool mayWrite();

    QSettings mSettings;
};
