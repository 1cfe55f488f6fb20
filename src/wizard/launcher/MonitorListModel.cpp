/*
 * Builds MonitorInfo entries from Qt's screens, primary first, with names stripped of the
 * characters in the regular expression; the caller owns the returned objects.
 */
#include "MonitorListModel.h"

#include "MonitorInfo.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

QList<MonitorInfo*> MonitorListModel::getMonitorList()
{
    QList<MonitorInfo*> monitors;
    QList<QScreen*> screens = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        // removeAll before prepend keeps the primary screen from appearing twice.
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    // The limit counts every screen examined, skipped ones included. The id is the position in the
    // reordered list, so an unnamed second screen leaves id 1 unused and the third screen gets 2.
    for (int i = 0; i < screens.size() && i < MAX_DISPLAYS; ++i) {
        QScreen* screen = screens.at(i);
        const QString product = screen->model().isEmpty() ? screen->name() : screen->model();
        const QString name = removeInvalidCharactersAndTrim(product);
        if (name.isEmpty())
            continue;
        auto* monitor = new MonitorInfo;
        monitor->monitorType = MONITOR_TYPE_LCD;
        monitor->monitorDDCEnabled = true;
        monitor->isAppleDisplay = false;
        monitor->monitorName = name;
        monitor->monitorDisplayName = name;
        monitor->monitorDisplayId = quint32(i);
        monitor->isMainScreen = (i == 0);
        monitors.append(monitor);
    }
    return monitors;
}

QString MonitorListModel::removeInvalidCharactersAndTrim(QString text)
{
    static const QRegularExpression invalid(QStringLiteral("[/\"*?<>|:;]"));
    // E.g. "  Panel:A?  " loses ':' and '?', then is trimmed to "PanelA".
    text.remove(invalid);
    return text.trimmed();
}
