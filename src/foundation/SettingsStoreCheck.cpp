#include "SettingsStoreCheck.h"

#include "LogFileNames.h"
#include "Logger.h"
#include "RegularFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QStandardPaths>

QString SettingsStoreCheck::defaultStoreFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           QCoreApplication::organizationName() + QLatin1Char('/') + QCoreApplication::applicationName() +
           QStringLiteral(".conf");
}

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
            if (!text.endsWith(']') || text.indexOf(']') != text.size() - 1)
                return false;
            continue;
        }
        bool quoted = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == '\\' && quoted) {
                ++i;
            } else if (text.at(i) == '"') {
                quoted = !quoted;
            }
        }
        if (quoted)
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
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.unreadable-%2").arg(file, stamp);
    for (int n = 2; QFile::exists(aside); ++n)
        aside = QStringLiteral("%1.unreadable-%2-%3").arg(file, stamp, QString::number(n));
    const bool kept = move ? QFile::rename(file, aside) : QFile::copy(file, aside);
    const QString text =
        kept ? QStringLiteral(
                   "Settings file %1 could not be read; it was kept as %2 and defaults were written.")
                   .arg(file, aside)
             : QStringLiteral("Settings file %1 could not be read, and it could not be kept as %2.")
                   .arg(file, aside);
    qWarning("%s", qPrintable(text));
    Logger::getInstance(QString::fromLatin1(DISPLAY_LOGGER))->message(text);
    return kept ? aside : QString();
}
