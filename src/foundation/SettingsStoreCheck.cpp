/*
 * Checks settings files with two helpers: RegularFile tells absent or regular files from others
 * and reads at most MaxStoreSize bytes, and IniSettingsFormat judges the bytes. Copies and moves
 * go to a free dated name from asidePath. Every refusal or copy is announced through report. The
 * own store is moved aside when it is not a regular file and only flagged otherwise; the shared
 * store is never moved, and is not written when in doubt.
 */
#include "SettingsStoreCheck.h"

#include "AtomicFile.h"
#include "IniSettingsFormat.h"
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
    // With GenericConfigLocation at ~/.config, an organization Org and an application App give
    // ~/.config/Org/App.conf.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           QCoreApplication::organizationName() + QLatin1Char('/') + QCoreApplication::applicationName() +
           QStringLiteral(".conf");
}

bool SettingsStoreCheck::looksWellFormed(const QByteArray& contents)
{
    return IniSettingsFormat::parse(contents).wellFormed;
}

bool SettingsStoreCheck::mayWriteStore(const QString& file)
{
    // A missing file counts as writable, since writing creates it.
    if (RegularFile::isAbsentOrRegular(file))
        return true;
    report(
        QStringLiteral("Settings file %1 is not a regular file; the settings were not written.").arg(file));
    return false;
}

bool SettingsStoreCheck::needsCopyAside(const QString& file)
{
    if (!RegularFile::isAbsentOrRegular(file)) {
        // Qt's reader would block on a FIFO or never end on a device: what is there goes aside, and a
        // fresh store takes its place.
        keepAside(file, true);
        // False because the entry has just been moved away, so nothing is left to copy.
        return false;
    }
    const RegularFile::Result store = RegularFile::read(file, MaxStoreSize);
    if (store.outcome == RegularFile::Outcome::Missing)
        return false;
    if (!store.ok()) {
        Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->message(store.refusal);
        // Only a file over MaxStoreSize asks for a copy; other read refusals are logged and answer
        // false.
        return store.outcome == RegularFile::Outcome::TooLarge;
    }
    return !looksWellFormed(store.data);
}

QString SettingsStoreCheck::keepAside(const QString& file, bool move)
{
    const QString aside = asidePath(file);
    // A rename frees the path for a new regular file; a copy leaves the original in place for the
    // coming write.
    const bool kept = move ? QFile::rename(file, aside) : AtomicFile::copy(file, aside).ok();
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
    // With no shared file yet, writing creates one and loses nothing.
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
        // The last same-content copy in name order is reused, so an unchanged unreadable file gets
        // only one copy however often this runs.
        if (kept.ok() && kept.data == store.data)
            aside = info.dir().filePath(copy);
    }
    bool copied = !aside.isEmpty();
    if (!copied) {
        aside = asidePath(file);
        copied = AtomicFile::copy(file, aside).ok();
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
    // False even after a copy, so the keys other applications keep in the file stay as they are.
    return false;
}

QString SettingsStoreCheck::asidePath(const QString& file)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.unreadable-%2").arg(file, stamp);
    // The stamp has one-second resolution: a second copy in the same second gets "-2", the next
    // "-3", and so on.
    for (int n = 2; QFile::exists(aside); ++n)
        aside = QStringLiteral("%1.unreadable-%2-%3").arg(file, stamp, QString::number(n));
    return aside;
}

void SettingsStoreCheck::report(const QString& text)
{
    // Passing the text as an argument keeps any % in it from being read as a format directive.
    qWarning("%s", qPrintable(text));
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->message(text);
}
