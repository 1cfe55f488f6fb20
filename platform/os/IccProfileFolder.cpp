#include "IccProfileFolder.h"

#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

constexpr int IccHeaderSize = 128;
constexpr int SignatureOffset = 36; // 'acsp'

} // namespace

QString IccProfileFolder::path()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without a home for user data, the system's profile folder.
    const QString folder =
        data.isEmpty() ? QStringLiteral("/usr/share/color/icc/") : data + QStringLiteral("/icc/");
    QDir().mkpath(folder);
    return folder;
}

QString IccProfileFolder::cleanFileName(const QString& name)
{
    QString fileName = name;
    const qsizetype separator =
        std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    if (separator >= 0)
        fileName = fileName.mid(separator + 1);
    QString clean;
    for (const QChar c : fileName) {
        if (c.category() != QChar::Other_Control && c != QChar::Null)
            clean.append(c);
    }
    clean = clean.trimmed();
    // A leading dot would hide the file or name the folder itself ("." and "..").
    while (clean.startsWith(QLatin1Char('.')))
        clean.remove(0, 1);
    return clean.trimmed();
}

bool IccProfileFolder::readProfile(const QString& file, QByteArray& data)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly) || input.size() > MaximumProfileSize || input.size() < IccHeaderSize)
        return false;
    const QByteArray bytes = input.readAll();
    if (bytes.size() < IccHeaderSize || bytes.mid(SignatureOffset, 4) != QByteArrayLiteral("acsp"))
        return false;
    data = bytes;
    return true;
}

bool IccProfileFolder::install(const QString& source, QString& installed)
{
    const QString folder = path();
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isFile())
        return false;
    if (QFileInfo(sourceInfo.absolutePath()).canonicalFilePath() == QFileInfo(folder).canonicalFilePath()) {
        installed = sourceInfo.absoluteFilePath();
        return true;
    }
    const QString fileName = cleanFileName(sourceInfo.fileName());
    if (fileName.isEmpty())
        return false;
    QByteArray data;
    if (!readProfile(source, data))
        return false;
    const QString destination = folder + fileName;
    installed = destination;
    return AtomicFile::write(destination, data).ok();
}
