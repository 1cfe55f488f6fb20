#include "SettingsStoreCheck.h"

#include "LogFileNames.h"
#include "Logger.h"
#include "RegularFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>

QString SettingsStoreCheck::defaultStoreFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           QCoreApplication::organizationName() + QLatin1Char('/') + QCoreApplication::applicationName() +
           QStringLiteral(".conf");
}

namespace {

// Qt's reader takes a quote as opening a value that runs to the next quote, across lines and section
// headers alike.
bool quotesBalanced(const QByteArray& text)
{
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '\\' && quoted) {
            ++i;
        } else if (text.at(i) == '"') {
            quoted = !quoted;
        }
    }
    return !quoted;
}

} // namespace

bool SettingsStoreCheck::looksWellFormed(const QByteArray& contents)
{
    const QList<QByteArray> lines = contents.split('\n');
    QByteArray logical;
    for (const QByteArray& physical : lines) {
        // A backslash at the end continues the line.
        QByteArray line = physical;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.endsWith('\\') && !line.endsWith("\\\\")) {
            logical += line.left(line.size() - 1);
            continue;
        }
        logical += line;
        const QByteArray text = logical.trimmed();
        logical.clear();
        if (text.isEmpty() || text.startsWith(';') || text.startsWith('#'))
            continue;
        if (text.startsWith('[')) {
            if (!text.endsWith(']') || text.indexOf(']') != text.size() - 1 || text.contains('"'))
                return false;
            continue;
        }
        if (!quotesBalanced(text))
            return false;
    }
    return logical.trimmed().isEmpty();
}

bool SettingsStoreCheck::needsCopyAside(const QString& file)
{
    if (!RegularFile::isAbsentOrRegular(file)) {
        // Qt's reader would block on a FIFO or never end on a device: what is there goes aside, and a
        // fresh store takes its place.
        keepAside(file, true);
        return false;
    }
    const RegularFile::Result store = RegularFile::read(file, MaxStoreSize);
    if (store.outcome == RegularFile::Outcome::Missing)
        return false;
    if (!store.ok()) {
        Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->message(store.refusal);
        return store.outcome == RegularFile::Outcome::TooLarge;
    }
    return !looksWellFormed(store.data);
}

QString SettingsStoreCheck::keepAside(const QString& file, bool move)
{
    const QString aside = asidePath(file);
    const bool kept = move ? QFile::rename(file, aside) : QFile::copy(file, aside);
    const QString text =
        kept ? QStringLiteral(
                   "Settings file %1 could not be read; it was kept as %2 and defaults were written.")
                   .arg(file, aside)
             : QStringLiteral("Settings file %1 could not be read, and it could not be kept as %2.")
                   .arg(file, aside);
    report(text);
    return kept ? aside : QString();
}

bool SettingsStoreCheck::mayWriteSharedStore(const QString& file)
{
    if (!RegularFile::isAbsentOrRegular(file)) {
        report(QStringLiteral("Shared settings file %1 is not a regular file; it was not read or written.")
                   .arg(file));
        return false;
    }
    const RegularFile::Result store = RegularFile::read(file, MaxStoreSize);
    if (store.outcome == RegularFile::Outcome::Missing)
        return true;
    if (!store.ok()) {
        report(QStringLiteral("%1 The shared settings were not written.").arg(store.refusal));
        return false;
    }
    if (looksWellFormed(store.data))
        return true;
    // Other applications own keys in it too: a copy is kept for the user (one for each content) and the file
    // is left as it is.
    QString aside;
    const QFileInfo info(file);
    const QStringList copies =
        info.dir().entryList({info.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files, QDir::Name);
    for (const QString& copy : copies) {
        const RegularFile::Result kept = RegularFile::read(info.dir().filePath(copy), MaxStoreSize);
        if (kept.ok() && kept.data == store.data)
            aside = info.dir().filePath(copy);
    }
    bool copied = !aside.isEmpty();
    if (!copied) {
        aside = asidePath(file);
        copied = QFile::copy(file, aside);
    }
    const QString text =
        copied
            ? QStringLiteral("Shared settings file %1 could not be read whole; it was kept as %2 and was not "
                             "written.")
                  .arg(file, aside)
            : QStringLiteral("Shared settings file %1 could not be read whole and was not written; it could "
                             "not be kept as %2.")
                  .arg(file, aside);
    report(text);
    return false;
}

QString SettingsStoreCheck::asidePath(const QString& file)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.unreadable-%2").arg(file, stamp);
    for (int n = 2; QFile::exists(aside); ++n)
        aside = QStringLiteral("%1.unreadable-%2-%3").arg(file, stamp, QString::number(n));
    return aside;
}

void SettingsStoreCheck::report(const QString& text)
{
    qWarning("%s", qPrintable(text));
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->message(text);
}
