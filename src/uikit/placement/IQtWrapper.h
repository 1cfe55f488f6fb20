#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

// The toolkit's desktop and window calls that models use to place windows, behind an interface.
// The desktop is described by the available geometry of each screen (the screen without panels and
// docks), in the toolkit's screen order.
class IQtWrapper
{
public:
    virtual ~IQtWrapper() = default;

    virtual QList<QRect> getAvailableGeometries() = 0;
    // Position of the toolkit's default (primary) screen in that list; -1 without screens.
    virtual int getPrimaryScreenIndex() = 0;
    // The application's active window; null when the application is not active.
    virtual QWidget* getActiveWindow() = 0;
    virtual int showMessageBox(const QString& text) = 0;
    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter) = 0;
};
