#pragma once

#include <QObject>
#include <QString>

// A version number major.minor.build.revision, read from text, compared and written back as text.
class AppVersion : public QObject
{
    Q_OBJECT

public:
    // Reads "major.minor.build.revision"; missing or non-numeric parts are 0, parts after the fourth ignored.
    explicit AppVersion(const QString& text);
    AppVersion(int major, int minor, int build, int revision);

    // Copies hold the four numbers only; they never take a parent.
    AppVersion(const AppVersion& other);
    AppVersion& operator=(const AppVersion& other);
    void copyFromAnotherInstance(const AppVersion& other);

    int getMajor() const { return m_major; }
    int getMinor() const { return m_minor; }
    int getBuild() const { return m_build; }
    int getRevision() const { return m_revision; }

    // -1 when this version is older than other, 0 when equal, 1 when newer.
    int compare(const AppVersion& other) const;

    QString toQString() const;
    QString toQStringNoRevision() const;

private:
    int m_major = 0;
    int m_minor = 0;
    int m_build = 0;
    int m_revision = 0;
};
