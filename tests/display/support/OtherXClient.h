#pragma once

#include <QByteArray>
#include <QString>

// What other clients of an X server do, through a connection of their own to the server named (":<n>"; ""
// for $DISPLAY): a desktop's colour tool sets the root window's profile atom of any type and size, in as
// many requests as the server takes; xrandr --setmonitor splits the screen into monitors.
namespace OtherXClient {

// Replaces the 8-bit root window property with data of the named type; false when the server refused it.
bool setRootProperty(const QString& display, const QByteArray& name, const QByteArray& data,
                     const QByteArray& type);
// The data of the property whatever its type, and the type's name; empty when it is not set.
QByteArray rootProperty(const QString& display, const QByteArray& name, QByteArray* type = nullptr);
// The screen split into `count` monitors side by side, the first one primary and on the server's output;
// false when the server refused. The server must outlive its last client (-noreset) for them to stay.
bool splitIntoMonitors(const QString& display, int count);

} // namespace OtherXClient
