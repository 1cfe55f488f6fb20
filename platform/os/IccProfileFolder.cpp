/*
 * Finds, names and fills the user's ICC profile folder. install() ties the rest together: it takes
 * the folder from path(), a name from cleanFileName() and checked bytes from readProfile(), then
 * writes through AtomicFile under the first name that is free, replaceable or already holds the
 * same bytes. Nothing is kept between calls; each method works from the file system as it finds it
 * at that moment.
 */
#include "IccProfileFolder.h"

#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

// An ICC profile's fixed header size. A shorter file cannot hold the signature, so it is refused
// before it is read.
constexpr int IccHeaderSize = 128;
constexpr int SignatureOffset = 36; // 'acsp'
// Free names tried beside a user's file of the same name.
constexpr int MaximumNameTries = 1000;

// Reads one byte more than `data` holds, so a longer file that starts with the same bytes compares
// unequal. A file that cannot be opened counts as different.
bool sameBytes(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(data.size() + 1) == data;
}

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
    // Keeps what follows the last separator of either kind, so "a/b\\c.icc" leaves "c.icc".
    const qsizetype separator =
        std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    if (separator >= 0)
        fileName = fileName.mid(separator + 1);
    QString clean;
    for (const QChar c : fileName) {
        // Drops control characters and NULs anywhere in the name, such as a tab or a newline.
        if (c.category() != QChar::Other_Control && c != QChar::Null)
            clean.append(c);
    }
    clean = clean.trimmed();
    // A leading dot would hide the file or name the folder itself ("." and "..").
    while (clean.startsWith(QLatin1Char('.')))
        clean.remove(0, 1);
    // Trims again because removing the dots can expose blanks: ". x.icc" becomes " x.icc" and then
    // "x.icc".
    return clean.trimmed();
}

bool IccProfileFolder::readProfile(const QString& file, QByteArray& data)
{
    QFile input(file);
    // The size is checked before reading, so a huge file is never loaded. readAll can still return
    // less than that size if the file shrinks, hence the second check.
    if (!input.open(QIODevice::ReadOnly) || input.size() > MaximumProfileSize || input.size() < IccHeaderSize)
        return false;
    const QByteArray bytes = input.readAll();
    if (bytes.size() < IccHeaderSize || bytes.mid(SignatureOffset, 4) != QByteArrayLiteral("acsp"))
        return false;
    data = bytes;
    return true;
}

bool IccProfileFolder::install(const QString& source, QString& installed, bool replace)
{
    const QString folder = path();
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isFile())
        return false;
    // A source already in the folder is compared after links are resolved. It is not copied onto
    // itself; its own path is returned.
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
    const QString suffix = QFileInfo(fileName).suffix();
    // "Profile.icc" gives base "Profile" and suffix "icc", so the names tried are "Profile.icc",
    // "Profile (2).icc", "Profile (3).icc" and so on.
    const QString base = suffix.isEmpty() ? fileName : fileName.chopped(suffix.size() + 1);
    for (int number = 1; number <= MaximumNameTries; ++number) {
        const QString destination = number == 1
                                        ? folder + fileName
                                        : folder + QStringLiteral("%1 (%2)").arg(base).arg(number) +
                                              (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
        installed = destination;
        const QFileInfo existing(destination);
        // A link that points nowhere does not exist, but it is a link, so it is treated as taken.
        if (!existing.exists() && !existing.isSymLink())
            return AtomicFile::write(destination, data).ok();
        // `replace` applies only to the plain name; numbered names never overwrite.
        if (replace && number == 1)
            return AtomicFile::write(destination, data).ok();
        // A file that already holds exactly these bytes is reused, so installing the same profile
        // twice adds no copy.
        if (existing.isFile() && existing.size() == data.size() && sameBytes(destination, data))
            return true;
    }
    // When all names are taken by other files, nothing is written and `installed` holds the last
    // name tried.
    return false;
}
