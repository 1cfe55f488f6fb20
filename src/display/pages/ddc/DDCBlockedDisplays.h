#pragma once

#include <QObject>
#include <QString>

// The displays kept from automatic display control: "DDC-BlockedDisplays.txt" in the application data
// folder, one display name per line, compared exactly. The program never writes it; a missing file
// blocks nothing.
class DDCBlockedDisplays : public QObject
{
    Q_OBJECT

public:
    static bool isDisplayBlocked(const QString& name);
    static QString filePath();
};
