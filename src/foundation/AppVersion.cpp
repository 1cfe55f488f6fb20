/*
 * Parses, copies, compares and prints four-part version numbers held as plain integers.
 */
#include "AppVersion.h"

#include <QStringList>

AppVersion::AppVersion(const QString& text) : QObject(nullptr)
{
    // KeepEmptyParts keeps positions: "2..5" gives "2", "", "5", so the empty minor reads as 0 and
    // 5 lands in build.
    const QStringList pieces = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    int* const parts[] = {&m_major, &m_minor, &m_build, &m_revision};
    // At most four pieces are read and fields past the given pieces keep their default 0, so "3.1"
    // gives 3.1.0.0.
    const int count = qMin(int(pieces.size()), 4);
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        const int value = pieces.at(i).toInt(&ok, 10);
        *parts[i] = ok ? value : 0;
    }
}

AppVersion::AppVersion(int major, int minor, int build, int revision)
    : QObject(nullptr), m_major(major), m_minor(minor), m_build(build), m_revision(revision)
{
}

// QObject itself cannot be copied, so the copy starts without a parent and takes only the four
// numbers.
AppVersion::AppVersion(const AppVersion& other) : QObject(nullptr)
{
    copyFromAnotherInstance(other);
}

AppVersion& AppVersion::operator=(const AppVersion& other)
{
    copyFromAnotherInstance(other);
    return *this;
}

void AppVersion::copyFromAnotherInstance(const AppVersion& other)
{
    m_major = other.m_major;
    m_minor = other.m_minor;
    m_build = other.m_build;
    m_revision = other.m_revision;
}

int AppVersion::compare(const AppVersion& other) const
{
    const int mine[] = {m_major, m_minor, m_build, m_revision};
    const int theirs[] = {other.m_major, other.m_minor, other.m_build, other.m_revision};
    for (int i = 0; i < 4; ++i) {
        if (mine[i] != theirs[i])
            return mine[i] < theirs[i] ? -1 : 1;
    }
    return 0;
}

QString AppVersion::toQString() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(m_major).arg(m_minor).arg(m_build).arg(m_revision);
}

QString AppVersion::toQStringNoRevision() const
{
    return QStringLiteral("%1.%2.%3").arg(m_major).arg(m_minor).arg(m_build);
}
