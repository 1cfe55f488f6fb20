#include "ActiveDisplayProfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr qint64 MaximumStoreSize = 1024 * 1024;

QJsonObject readStore()
{
    QFile file(ActiveDisplayProfiles::storeFile());
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaximumStoreSize)
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

QString ActiveDisplayProfiles::storeFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Varnholt/ActiveDisplayProfiles.json");
}

QString ActiveDisplayProfiles::profile(const QString& displayKey)
{
    const QString path = readStore().value(displayKey).toString();
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

bool ActiveDisplayProfiles::remember(const QString& displayKey, const QString& profilePath)
{
    QJsonObject store = readStore();
    store.insert(displayKey, profilePath);
    const QString file = storeFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile output(file);
    const QByteArray data = QJsonDocument(store).toJson();
    return output.open(QIODevice::WriteOnly) && output.write(data) == data.size() && output.commit();
}
