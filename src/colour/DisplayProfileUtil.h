#pragma once

#include <QObject>
#include <QString>
#include <QVector>

// A display's video LUTs and active profile through the colour library: the current LUTs, loading
// LUTs, the LUTs a profile carries, installing and activating a profile with a readable error, and the
// linear state. A LUT is three ramps in a row (red, green, blue); from a profile it has 768 values.
// Static operations only; GUI thread.
class DisplayProfileUtil : public QObject
{
    Q_OBJECT

public:
    static const QString CREATOR_NAME_STRING;
    static const QString CREATOR_NAME_VALUE;

    // Empty on failure.
    static QVector<unsigned short> getCurrentLUTs(int displayIndex);
    // errorText is always set (empty on success); an empty path does nothing and succeeds.
    static bool installAndActivateProfile(QString path, int displayIndex, QString& errorText);
    // The profile's video LUT; exactly 768 values or false (lut unchanged).
    static bool extractDisplayLuts(const QString& path, QVector<unsigned short>& lut);
    static bool extractVideoLuts(const QString& path, QVector<unsigned short>& lut);
    // At least 768 values are needed.
    static bool setLUTs(int displayIndex, QVector<unsigned short> lut);
    // Loads the LUTs of a profile made by the sibling profiling application; other profiles need nothing.
    static bool applyLutsFromProfile(const QString& path, int displayIndex);
    // Activates the linear display profile, which loads linear LUTs.
    static bool setLinearLUTs(int displayIndex);

private:
    DisplayProfileUtil() = default;

    static void logError(const QString& sourceLocation, const QString& text);
};
