#include "DisplayRecoveryRecord.h"

#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr qint64 MaximumRecordSize = 256 * 1024;

const QString DisplaysKey = QStringLiteral("displays");
const QString KeyKey = QStringLiteral("key");
const QString IndexKey = QStringLiteral("index");
const QString ProfileKey = QStringLiteral("profile");

} // namespace

QString DisplayRecoveryRecord::storeFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Varnholt/DisplayRecovery.json");
}

QList<DisplayRecoveryRecord::Entry> DisplayRecoveryRecord::read()
{
    const RegularFile::Result record = RegularFile::read(storeFile(), MaximumRecordSize);
    if (!record.refusal.isEmpty())
        qWarning("%s", qUtf8Printable(record.refusal));
    QList<Entry> entries;
    if (!record.ok())
        return entries;
    const QJsonArray displays = QJsonDocument::fromJson(record.data).object().value(DisplaysKey).toArray();
    for (const QJsonValue& value : displays) {
        const QJsonObject object = value.toObject();
        Entry entry;
        entry.displayKey = object.value(KeyKey).toString();
        entry.displayIndex = object.value(IndexKey).toInt(-1);
        entry.originalProfile = object.value(ProfileKey).toString();
        if (!entry.displayKey.isEmpty())
            entries << entry;
    }
    return entries;
}

bool DisplayRecoveryRecord::write(const QList<Entry>& entries)
{
    const QString file = storeFile();
    if (entries.isEmpty())
        return !QFileInfo::exists(file) || QFile::remove(file);

    QJsonArray displays;
    for (const Entry& entry : entries) {
        displays.append(QJsonObject{
            {KeyKey, entry.displayKey}, {IndexKey, entry.displayIndex}, {ProfileKey, entry.originalProfile}});
    }
    // Whatever is not a plain file in the record's place goes; writing through it would reach elsewhere.
    if (!RegularFile::isAbsentOrRegular(file))
        QFile::remove(file);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile output(file);
    const QByteArray data = QJsonDocument(QJsonObject{{DisplaysKey, displays}}).toJson();
    return output.open(QIODevice::WriteOnly) && output.write(data) == data.size() && output.commit();
}
