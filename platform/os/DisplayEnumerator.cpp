/*
 * Turns Qt's screens into display entries. displays() gathers what Qt tells of each screen, and
 * the X11 RandR outputs when a session opens, then hands both lists to describe(). describe()
 * keeps Qt's order and fills each entry from the output of the same name, using its EDID where it
 * parses. isMirrored() then judges from both lists whether screens clone one another.
 */
#include "DisplayEnumerator.h"

#include "Edid.h"
#include "RandrSession.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

const QString AppleManufacturer = QStringLiteral("APP");

bool sameArea(const QRect& first, const QRect& second)
{
    // An invalid rectangle matches nothing, so screens or outputs without a usable area are never
    // taken for clones.
    return first.isValid() && first == second;
}

} // namespace

QList<DisplayEntry> DisplayEnumerator::displays(bool* mirrored)
{
    if (mirrored)
        *mirrored = false;
    // Qt's screen calls need a GUI application, so under a plain core application the list is
    // empty.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QList<DisplayEntry>();
    QList<QtScreen> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        QtScreen facts;
        facts.name = screen->name();
        facts.model = screen->model();
        facts.serialNumber = screen->serialNumber();
        facts.geometry = screen->geometry();
        facts.primary = screen == primary;
        screens.append(facts);
    }
    QList<RandrOutput> outputs;
    // Without a RandR session the outputs stay empty, and every entry is built from Qt's facts
    // alone.
    if (std::unique_ptr<RandrSession> session = RandrSession::open())
        outputs = session->outputs();
    return describe(screens, outputs, mirrored);
}

QList<DisplayEntry> DisplayEnumerator::describe(const QList<QtScreen>& screens,
                                                const QList<RandrOutput>& outputs, bool* mirrored)
{
    QList<DisplayEntry> entries;
    for (int i = 0; i < screens.size(); ++i) {
        const QtScreen& screen = screens.at(i);
        DisplayEntry entry;
        entry.index = i;
        // The position plus one stands until an output of the same name replaces it with its RandR
        // id.
        entry.id = static_cast<quint32>(i + 1);
        entry.outputName = screen.name;
        entry.geometry = screen.geometry;
        entry.isMain = screen.primary;
        for (const RandrOutput& output : outputs) {
            // A screen with no name matches no output, not even one whose name is empty too.
            if (!screen.name.isEmpty() && output.name == screen.name) {
                entry.id = output.outputId;
                entry.crtcId = output.crtcId;
                entry.edid = output.edid;
                break;
            }
        }
        const Edid edid = Edid::parse(entry.edid);
        if (edid.isValid()) {
            entry.name = edid.monitorName();
            entry.hardwareId = edid.hardwareId();
            entry.isApple = edid.manufacturerId() == AppleManufacturer;
        }
        // Without a usable EDID, what Qt knows: the model, else the screen's name.
        if (entry.name.isEmpty())
            entry.name = screen.model.isEmpty() ? screen.name : screen.model;
        if (entry.hardwareId.isEmpty())
            entry.hardwareId = screen.serialNumber;
        entries.append(entry);
    }
    if (mirrored)
        *mirrored = isMirrored(screens, outputs);
    return entries;
}

bool DisplayEnumerator::isMirrored(const QList<QtScreen>& screens, const QList<RandrOutput>& outputs)
{
    for (int i = 0; i < screens.size(); ++i) {
        for (int j = i + 1; j < screens.size(); ++j) {
            if (sameArea(screens.at(i).geometry, screens.at(j).geometry))
                return true;
        }
    }
    for (int i = 0; i < outputs.size(); ++i) {
        for (int j = i + 1; j < outputs.size(); ++j) {
            // Outputs that share a CRTC count as clones even when their reported areas differ.
            if (outputs.at(i).crtcId == outputs.at(j).crtcId ||
                sameArea(outputs.at(i).geometry, outputs.at(j).geometry))
                return true;
        }
    }
    return false;
}
