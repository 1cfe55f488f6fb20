#include "MonitorControls.h"

#include "DdcutilMonitorControls.h"
#include "DisplayServices.h"
#include "LabMonitorControls.h"
#include "VirtualLab.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
int screenIndexAt(int x, int y)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        if (screens.at(i)->geometry().contains(x, y))
            return i;
    }
    return -1;
}
} // namespace

std::unique_ptr<MonitorControls> findMonitorControls(int x, int y, MonitorLookup* lookup)
{
    *lookup = MonitorLookup::NoMonitor;
    const int screen = screenIndexAt(x, y);
    if (screen < 0)
        return nullptr;
    if (VirtualLab* lab = VirtualLab::current()) {
        VirtualDisplay& display = lab->display(screen);
        if (!display.description().ddc) {
            *lookup = MonitorLookup::NotSupported;
            return nullptr;
        }
        *lookup = MonitorLookup::Found;
        return std::make_unique<LabMonitorControls>(display);
    }
    QByteArray edid;
    DisplayServices::Status status = DisplayServices::Success;
    for (const DisplayEntry& entry : DisplayServices::displays(&status)) {
        if (entry.index == screen)
            edid = entry.edid;
    }
    return DdcutilMonitorControls::open(edid, lookup);
}
