/*
 * Keeps a snapshot of where each screen lies and which monitor it shows, and turns a desktop point
 * into that monitor's controls. refreshMonitorLayout rebuilds the snapshot only on the GUI thread
 * and swaps it in under gLayoutMutex. findMonitorControls refreshes first, copies the snapshot
 * under the lock and then works on the copy. While a virtual lab lives, its DDC monitors are the
 * candidates; otherwise the screen's identity goes to DdcutilMonitorControls::open.
 */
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
    // The screen's monitor as the screen side names it: its EDID and the bus of its connector.
    MonitorIdentity identity;
};

// A DDC/CI monitor of the virtual lab, taken on the GUI thread: a worker never reads the lab, which
// quit may delete meanwhile.
struct LabMonitor
{
    MonitorIdentity identity;
    std::shared_ptr<VirtualDisplay> display;
};

std::mutex gLayoutMutex;
QList<ScreenRecord> gLayout;
// Whether a lab lived at the last refresh, and its monitors.
bool gLabLayout = false;
QList<LabMonitor> gLabMonitors;

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The lab's monitors stand for real ones: an EDID made of what they are, and a bus each.
MonitorIdentity labIdentity(VirtualLab& lab, int screen)
{
    // The EDID is an eight-byte prefix plus the display's name and technology, padded with zeros
    // or cut to exactly 128 bytes. Two lab displays described alike therefore share an EDID and
    // are told apart only by bus. Without a ddcBus, the screen index is used as the bus.
    const DisplayDescription d = lab.display(screen).description();
    const QByteArray edid =
        QByteArray("\x00\xff\xff\xff\xff\xff\xff\x00", 8) + (d.name + d.technology).toUtf8();
    return {edid.leftJustified(128, '\0', true), d.ddcBus >= 0 ? d.ddcBus : screen};
}
} // namespace

bool readMonitorSettings(MonitorControls& controls, MonitorSettings* settings)
{
    // Stops at the first refused read; later fields keep whatever they held.
    return controls.readBrightness(&settings->brightness) && controls.readContrast(&settings->contrast) &&
           controls.readGains(&settings->gains);
}

bool writeMonitorSettings(MonitorControls& controls, const MonitorSettings& settings)
{
    // All three setters run before their results are combined, in the order gains, contrast,
    // brightness.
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
    // Example: two candidates have the screen's EDID, on buses 3 and 5, and the screen is on bus
    // 5; the bus-5 index is returned. With the screen's bus unknown, or two candidates on bus 5,
    // the answer is -1.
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
    // Off the GUI thread the last snapshot stays, and it is empty until a GUI-thread call has run.
    if (!onGuiThread())
        return;
    QList<ScreenRecord> layout;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i)
        layout.append({i, screens.at(i)->geometry(), {}});
    QList<LabMonitor> labMonitors;
    VirtualLab* lab = VirtualLab::current();
    if (lab) {
        // The lab's DDC/CI monitors, one per screen, found the way real ones are.
        for (ScreenRecord& record : layout) {
            record.identity = labIdentity(*lab, record.index);
            // Every screen gets a lab identity, but only DDC displays become candidates, so a
            // screen without DDC matches none.
            if (lab->display(record.index).description().ddc)
                labMonitors.append({record.identity, lab->sharedDisplay(record.index)});
        }
    } else {
        DisplayServices::Status status = DisplayServices::Success;
        for (const DisplayEntry& entry : DisplayServices::displays(&status)) {
            // Entries outside the screen list are dropped, and screens without an entry keep an
            // empty identity.
            if (entry.index >= 0 && entry.index < layout.size())
                layout[entry.index].identity = {entry.edid,
                                                DdcutilMonitorControls::busOfConnector(entry.outputName)};
        }
    }
    std::lock_guard<std::mutex> lock(gLayoutMutex);
    gLayout = layout;
    gLabLayout = lab != nullptr;
    gLabMonitors = labMonitors;
}

std::unique_ptr<MonitorControls> findMonitorControls(int x, int y, MonitorLookup* lookup)
{
    *lookup = MonitorLookup::NoMonitor;
    refreshMonitorLayout();
    QList<ScreenRecord> layout;
    bool labLayout = false;
    QList<LabMonitor> labMonitors;
    {
        std::lock_guard<std::mutex> lock(gLayoutMutex);
        layout = gLayout;
        labLayout = gLabLayout;
        labMonitors = gLabMonitors;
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
    if (!labLayout)
        return DdcutilMonitorControls::open(screen->identity, lookup);
    QList<MonitorIdentity> candidates;
    for (const LabMonitor& monitor : std::as_const(labMonitors))
        candidates << monitor.identity;
    const int chosen = chooseMonitor(screen->identity, candidates);
    // In a lab, a screen that matches no candidate, or two alike ones, reports NotSupported rather
    // than NoMonitor.
    if (chosen < 0) {
        *lookup = MonitorLookup::NotSupported;
        return nullptr;
    }
    *lookup = MonitorLookup::Found;
    return std::make_unique<LabMonitorControls>(labMonitors.at(chosen).display);
}
