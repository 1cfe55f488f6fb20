#include "ActiveDisplayProfiles.h"

#include "AtomicFile.h"
#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

constexpr qint64 MaximumStoreSize = 1024 * 1024;

QJsonObject readStore()
{
    const RegularFile::Result store = RegularFile::read(ActiveDisplayProfiles::storeFile(), MaximumStoreSize);
    if (!store.refusal.isEmpty())
        qWarning("%s", qUtf8Printable(store.refusal));
    return store.ok() ? QJsonDocument::fromJson(store.data).object() : QJsonObject();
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

QStringList ActiveDisplayProfiles::profiles()
{
    QStringList paths;
    const QJsonObject store = readStore();
    for (auto it = store.constBegin(); it != store.constEnd(); ++it)
        paths << it.value().toString();
    return paths;
}

bool ActiveDisplayProfiles::remember(const QString& displayKey, const QString& profilePath)
{
    QJsonObject store = readStore();
    if (profilePath.isEmpty())
        store.remove(displayKey);
    else
        store.insert(displayKey, profilePath);
    const QString file = storeFile();
    // A FIFO, a device or a link to one in the store's place is no store: it goes, and a file takes
    // its place (writing through it would reach whatever it points at).
    if (!RegularFile::isAbsentOrRegular(file))
        QFile::remove(file);
    QDir().mkpath(QFileInfo(file).absolutePath());
    return AtomicFile::write(file, QJsonDocument(store).toJson()).ok();
}
