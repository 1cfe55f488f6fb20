/*
 * Holds one update entry as plain fields with getters and setters; nothing is checked or signalled
 * when a field changes. The version is set either from an AppVersion or from text parsed by
 * AppVersion's text constructor.
 */
#pragma once

#include "AppVersion.h"

#include <QDateTime>
#include <QObject>
#include <QString>

// One available update as an appcast describes it.
class AppUpdate : public QObject
{
    Q_OBJECT

public:
    AppUpdate();

    QString getName() const { return mName; }
    void setName(const QString& name) { mName = name; }
    // The download address.
    QString getPackage() const { return mPackage; }
    void setPackage(const QString& package) { mPackage = package; }
    long getPackageSize() const { return mPackageSize; }
    void setPackageSize(long size) { mPackageSize = size; }
    QString getType() const { return mType; }
    void setType(const QString& type) { mType = type; }
    QDateTime getPublishDate() const { return mPublishDate; }
    void setPublishDate(const QDateTime& date) { mPublishDate = date; }
    AppVersion getVersion() const { return mVersion; }
    void setVersion(const AppVersion& version) { mVersion = version; }
    // Parsing never fails: unreadable parts become 0, so "1.x" gives 1.0.0.0.
    void setVersion(const QString& version) { mVersion = AppVersion(version); }
    // Returns true whatever the fields hold.
    bool isPopulated() const { return true; }

private:
    QString mName;
    QString mPackage;
    QDateTime mPublishDate;
    long mPackageSize = 0;
    AppVersion mVersion;
    QString mType;
};
