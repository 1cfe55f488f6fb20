#include "MonitorControls.h"

#include "DdcutilMonitorControls.h"
#include "DisplayServices.h"
#include "LabMonitorControls.h"
#include "VirtualLab.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QThread>

#include <mutex>

namespace {
struct ScreenRecord
{
    int index = -1;
    QRect geometry;
    QByteArray edid;
    QString connector;
};

std::mutex gLayoutMutex;
QList<ScreenRecord> gLayout;

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The lab's monitors stand for real ones: an EDID made of what they are, and a bus each.
MonitorIdentity labIdentity(VirtualLab& lab, int screen)
{
    const DisplayDescription d = lab.display(screen).description();
    const QByteArray edid =
        QByteArray("\x00\xff\xff\xff\xff\xff\xff\x00", 8) + (d.name + d.technology).toUtf8();
    return {edid.leftJustified(128, '\0', true), d.ddcBus >= 0 ? d.ddcBus : screen};
}
} // namespace

bool readMonitorSettings(MonitorControls& controls, MonitorSettings* settings)
{
    return controls.readBrightness(&settings->brightness) && controls.readContrast(&settings->contrast) &&
           controls.readGains(&settings->gains);
}

bool writeMonitorSettings(MonitorControls& controls, const MonitorSettings& settings)
{
    const bool gains = controls.setGains(settings.gains);
    const bool contrast = controls.setContrast(settings.contrast);
    const bool brightness = controls.setBrightness(settings.brightness);
    return gains && contrast && brightness;
}

int chooseMonitor(const MonitorIdentity& screen, const QList<MonitorIdentity>& candidates)
{
    if (screen.edid.isEmpty())
        return -1;
    const QByteArray edid = screen.edid.left(128);
    QList<int> sameModel;
    for (int i = 0; i < candidates.size(); ++i) {
        if (!candidates.at(i).edid.isEmpty() && candidates.at(i).edid.left(128) == edid)
            sameModel << i;
    }
    if (sameModel.size() == 1)
        return sameModel.first();
    int chosen = -1;
    for (int i : std::as_const(sameModel)) {
        if (screen.bus < 0 || candidates.at(i).bus != screen.bus)
            continue;
        if (chosen >= 0)
            return -1;
        chosen = i;
    }
    return chosen;
}

void refreshMonitorLayout()
{
    if (!onGuiThread())
        return;
    QList<ScreenRecord> layout;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i)
        layout.append({i, screens.at(i)->geometry(), {}, {}});
    if (!VirtualLab::current()) {
        DisplayServices::Status status = DisplayServices::Success;
        for (const DisplayEntry& entry : DisplayServices::displays(&status)) {
            if (entry.index >= 0 && entry.index < layout.size()) {
                layout[entry.index].edid = entry.edid;
                layout[entry.index].connector = entry.outputName;
            }
        }
    }
    std::lock_guard<std::mutex> lock(gLayoutMutex);
    gLayout = layout;
}

std::unique_ptr<MonitorControls> findMonitorControls(int x, int y, MonitorLookup* lookup)
{
    *lookup = MonitorLookup::NoMonitor;
    refreshMonitorLayout();
    QList<ScreenRecord> layout;
    {
        std::lock_guard<std::mutex> lock(gLayoutMutex);
        layout = gLayout;
    }
    const ScreenRecord* screen = nullptr;
    for (const ScreenRecord& record : std::as_const(layout)) {
        if (record.geometry.contains(x, y)) {
            screen = &record;
            break;
        }
    }
    if (!screen)
        return nullptr;
    if (VirtualLab* lab = VirtualLab::current()) {
        // The lab's DDC/CI monitors, one per screen, found the way real ones are.
        QList<MonitorIdentity> candidates;
        QList<int> screens;
        for (const ScreenRecord& record : std::as_const(layout)) {
            if (lab->display(record.index).description().ddc) {
                candidates << labIdentity(*lab, record.index);
                screens << record.index;
            }
        }
        const int chosen = chooseMonitor(labIdentity(*lab, screen->index), candidates);
        if (chosen < 0) {
            *lookup = MonitorLookup::NotSupported;
            return nullptr;
        }
        *lookup = MonitorLookup::Found;
        return std::make_unique<LabMonitorControls>(lab->display(screens.at(chosen)));
    }
    const MonitorIdentity identity{screen->edid, DdcutilMonitorControls::busOfConnector(screen->connector)};
    return DdcutilMonitorControls::open(identity, lookup);
}
