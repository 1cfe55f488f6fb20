/*
 * Talks to the X server through Xlib and RandR directly, beside Qt's own connection. open() checks
 * for Qt's xcb platform and RandR 1.2; the session then owns its Display until it is destroyed.
 * Each public method wraps its requests in an ErrorTrap, which installs a handler that only
 * records errors and syncs to learn of them. A refused request therefore turns into a false, empty
 * or Failed result. Without TANDREL_HAVE_XRANDR every method is a stub that reports nothing
 * available.
 */
#include "RandrSession.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <utility>

#ifdef TANDREL_HAVE_XRANDR

// Xlib's macros (None, Bool, Status ...) clash with Qt's names: its headers come last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace {

// Only one session talks to the server at a time (GUI thread), so one flag serves.
bool xErrorSeen = false;

// Installed by ErrorTrap. It only records that an error arrived.
int recordError(Display*, XErrorEvent*)
{
    xErrorSeen = true;
    return 0;
}

// Catches the errors of the requests made while it lives; the default handler would end the process.
class ErrorTrap
{
public:
    explicit ErrorTrap(Display* display) : mDisplay(display)
    {
        // Syncs first, so errors from earlier requests reach the previous handler and are not
        // blamed on this trap's requests; then clears the flag.
        XSync(mDisplay, False);
        xErrorSeen = false;
        mPrevious = XSetErrorHandler(recordError);
    }
    // Restores the handler that was in place before the trap.
    ~ErrorTrap() { XSetErrorHandler(mPrevious); }

    // Waits for the server's answers and tells whether any request since the last call failed.
    bool failed()
    {
        XSync(mDisplay, False);
        // std::exchange both reports and clears the flag, so each call covers only the requests
        // made since the previous call.
        return std::exchange(xErrorSeen, false);
    }

private:
    Display* mDisplay;
    int (*mPrevious)(Display*, XErrorEvent*) = nullptr;
};

constexpr long MaxEdidLongs = 256; // 1 KiB: the base block and a few extensions

QByteArray outputEdid(Display* display, RROutput output)
{
    // With only_if_exists True, a missing EDID atom means no output can carry the property.
    const Atom edidAtom = XInternAtom(display, "EDID", True);
    if (edidAtom == 0)
        return QByteArray();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    QByteArray edid;
    // Reads at most MaxEdidLongs 32-bit units from offset 0, without deleting. Only 8-bit data is
    // taken, and `count` is then the byte count; a longer EDID is cut to its first 1 KiB.
    if (XRRGetOutputProperty(display, output, edidAtom, 0, MaxEdidLongs, False, False, AnyPropertyType, &type,
                             &format, &count, &remaining, &data) == 0 &&
        data && format == 8) {
        edid = QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(count));
    }
    // The buffer is freed whether or not its contents were taken.
    if (data)
        XFree(data);
    return edid;
}

// Linear interpolation of a ramp to another number of entries.
QVector<quint16> resample(const QVector<quint16>& ramp, int size)
{
    QVector<quint16> result(size);
    const int last = static_cast<int>(ramp.size()) - 1;
    for (int i = 0; i < size; ++i) {
        // Maps entry i onto the source positions. For example, resampling [0, 100, 200] to 5
        // entries gives positions 0, 0.5, 1, 1.5, 2 and values 0, 50, 100, 150, 200.
        const double position = size > 1 ? double(i) * last / (size - 1) : 0.0;
        // Clamping to last - 1 makes the final entry use the last two source entries with fraction
        // 1, instead of reading past the end. This needs at least two source entries.
        const int below = std::min(static_cast<int>(position), last - 1);
        const double fraction = position - below;
        result[i] =
            static_cast<quint16>(std::lround(ramp[below] * (1.0 - fraction) + ramp[below + 1] * fraction));
    }
    return result;
}

} // namespace

std::unique_ptr<RandrSession> RandrSession::open()
{
    // Qt's platform must be xcb: a run that is not a GUI run, or one on another platform, gets no
    // session.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    // A connection separate from Qt's, opened from the DISPLAY environment variable.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // Per-CRTC gamma and output properties need RandR 1.2 or later; on an older server the display
    // is closed again.
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
        major < 1 || (major == 1 && minor < 2)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<RandrSession>(new RandrSession(display));
}

RandrSession::RandrSession(_XDisplay* display) : mDisplay(display) {}

RandrSession::~RandrSession()
{
    XCloseDisplay(mDisplay);
}

QList<RandrOutput> RandrSession::outputs()
{
    QList<RandrOutput> result;
    ErrorTrap trap(mDisplay);
    // The Current variant returns the server's known configuration without making it probe the
    // outputs again.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(mDisplay, DefaultRootWindow(mDisplay));
    if (!resources)
        return result;
    for (int i = 0; i < resources->noutput; ++i) {
        XRROutputInfo* info = XRRGetOutputInfo(mDisplay, resources, resources->outputs[i]);
        if (!info)
            continue;
        // Only outputs that are connected and driven by a CRTC, that is, showing a picture;
        // disconnected or disabled ones are skipped.
        if (info->connection == RR_Connected && info->crtc != 0) {
            RandrOutput output;
            output.name = QString::fromUtf8(info->name, info->nameLen);
            output.outputId = static_cast<quint32>(resources->outputs[i]);
            output.crtcId = static_cast<quint32>(info->crtc);
            // The geometry stays an empty QRect when the CRTC's info cannot be read.
            if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(mDisplay, resources, info->crtc)) {
                output.geometry =
                    QRect(crtc->x, crtc->y, static_cast<int>(crtc->width), static_cast<int>(crtc->height));
                XRRFreeCrtcInfo(crtc);
            }
            output.edid = outputEdid(mDisplay, resources->outputs[i]);
            result.append(output);
        }
        XRRFreeOutputInfo(info);
    }
    XRRFreeScreenResources(resources);
    // Any server error during the walk discards the whole list, so no output built from a refused
    // request is returned.
    if (trap.failed())
        return QList<RandrOutput>();
    return result;
}

bool RandrSession::gamma(quint32 crtc, QVector<quint16>& red, QVector<quint16>& green, QVector<quint16>& blue)
{
    ErrorTrap trap(mDisplay);
    // An unknown CRTC, or one whose ramps have fewer than two entries, is refused.
    const int size = XRRGetCrtcGammaSize(mDisplay, crtc);
    if (size < 2)
        return false;
    XRRCrtcGamma* ramps = XRRGetCrtcGamma(mDisplay, crtc);
    if (!ramps)
        return false;
    // The ramps are used only when their size matches the size just reported and no request
    // failed.
    const bool ok = ramps->size == size && !trap.failed();
    if (ok) {
        red = QVector<quint16>(ramps->red, ramps->red + size);
        green = QVector<quint16>(ramps->green, ramps->green + size);
        blue = QVector<quint16>(ramps->blue, ramps->blue + size);
    }
    XRRFreeGamma(ramps);
    return ok;
}

bool RandrSession::setGamma(quint32 crtc, const QVector<quint16>& red, const QVector<quint16>& green,
                            const QVector<quint16>& blue)
{
    // The three ramps must match in size and have at least two entries, the least that resample
    // can interpolate.
    if (red.size() < 2 || red.size() != green.size() || red.size() != blue.size())
        return false;
    ErrorTrap trap(mDisplay);
    const int size = XRRGetCrtcGammaSize(mDisplay, crtc);
    if (size < 2)
        return false;
    XRRCrtcGamma* ramps = XRRAllocGamma(size);
    if (!ramps)
        return false;
    // Each ramp is resampled to the CRTC's size, for example 256 entries spread over a 1024-entry
    // CRTC.
    const QVector<quint16> ramp[3] = {resample(red, size), resample(green, size), resample(blue, size)};
    std::copy(ramp[0].cbegin(), ramp[0].cend(), ramps->red);
    std::copy(ramp[1].cbegin(), ramp[1].cend(), ramps->green);
    std::copy(ramp[2].cbegin(), ramp[2].cend(), ramps->blue);
    XRRSetCrtcGamma(mDisplay, crtc, ramps);
    XRRFreeGamma(ramps);
    // XRRSetCrtcGamma gets no reply; only the sync in failed() shows whether the server took it.
    return !trap.failed();
}

RandrSession::PropertyWrite RandrSession::setRootProperty(const QByteArray& name, const QByteArray& data,
                                                          const QByteArray& type)
{
    ErrorTrap trap(mDisplay);
    // With only_if_exists False, the atom is created when it is missing.
    const Atom atom = XInternAtom(mDisplay, name.constData(), False);
    // A name the server cannot make an atom of names no property.
    if (atom == 0)
        return PropertyWrite::Deleted;
    const Window root = DefaultRootWindow(mDisplay);
    const Atom typeAtom = XInternAtom(mDisplay, type.isEmpty() ? "CARDINAL" : type.constData(), False);
    // One request may not exceed the server's maximum (in 4-byte units, big requests included); the
    // request's own header and length take a few of them.
    long maxUnits = XExtendedMaxRequestSize(mDisplay);
    if (maxUnits <= 0)
        maxUnits = XMaxRequestSize(mDisplay);
    // Bytes per request: a maximum of 65535 units gives (65535 - 8) * 4 = 262108 bytes. The size
    // is never below 4 bytes.
    const qsizetype piece = std::max<qsizetype>(4, static_cast<qsizetype>(maxUnits - 8) * 4);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    // Data that fits in one request needs no server grab.
    const bool several = data.size() > piece;
    // Nobody sees the property half written.
    if (several)
        XGrabServer(mDisplay);
    // Each piece is answered before the next goes: one appended after a refused one would leave a gap.
    bool taken = !trap.failed() && typeAtom != 0;
    qsizetype written = 0;
    while (taken) {
        const qsizetype size = std::min(piece, data.size() - written);
        // The first piece replaces and later pieces append. 600000 bytes in pieces of 262108 means
        // replace, append, append.
        XChangeProperty(mDisplay, root, atom, typeAtom, 8, written == 0 ? PropModeReplace : PropModeAppend,
                        bytes + written, static_cast<int>(size));
        written += size;
        taken = !trap.failed();
        // Empty data still makes one replace with zero bytes, so the property exists and is empty.
        if (written >= data.size())
            break;
    }
    // Whatever the server took of a write it refused goes (a delete needs no memory of the server's).
    if (!taken)
        XDeleteProperty(mDisplay, root, atom);
    if (several)
        XUngrabServer(mDisplay);
    // This sync also covers the delete and the ungrab.
    const bool deleteFailed = trap.failed();
    if (taken)
        return PropertyWrite::Written;
    return deleteFailed ? PropertyWrite::Failed : PropertyWrite::Deleted;
}

QByteArray RandrSession::rootProperty(const QByteArray& name, QByteArray* type)
{
    if (type)
        type->clear();
    ErrorTrap trap(mDisplay);
    // With only_if_exists True, reading never creates an atom; an atom that was never made cannot
    // name a set property.
    const Atom atom = XInternAtom(mDisplay, name.constData(), True);
    if (atom == 0)
        return QByteArray();
    // Profiles are read up to 64 MiB, as everywhere else.
    constexpr long MaxLongs = 16L * 1024L * 1024L;
    Atom found = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    QByteArray result;
    // Data is taken only in 8-bit format and only when read whole. A property over MaxLongs units
    // (remaining > 0) gives an empty result.
    if (XGetWindowProperty(mDisplay, DefaultRootWindow(mDisplay), atom, 0, MaxLongs, False, AnyPropertyType,
                           &found, &format, &count, &remaining, &data) == 0 &&
        data && format == 8 && remaining == 0) {
        result = QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(count));
    }
    if (data)
        XFree(data);
    if (trap.failed())
        return QByteArray();
    // The type's name is looked up only when data is returned.
    if (type && !result.isEmpty() && found != 0) {
        if (char* typeName = XGetAtomName(mDisplay, found)) {
            *type = QByteArray(typeName);
            XFree(typeName);
        }
    }
    return result;
}

bool RandrSession::removeRootProperty(const QByteArray& name)
{
    ErrorTrap trap(mDisplay);
    const Atom atom = XInternAtom(mDisplay, name.constData(), True);
    // An atom the server never made names no property.
    if (atom == 0)
        return true;
    // In X, deleting a property that is not set is not an error.
    XDeleteProperty(mDisplay, DefaultRootWindow(mDisplay), atom);
    return !trap.failed();
}

#else // no RandR at build time: never a session

// Built without RandR: no session is ever opened, so the methods below are never reached.
std::unique_ptr<RandrSession> RandrSession::open()
{
    return nullptr;
}

RandrSession::RandrSession(_XDisplay* display) : mDisplay(display) {}

RandrSession::~RandrSession() = default;

QList<RandrOutput> RandrSession::outputs()
{
    return QList<RandrOutput>();
}

bool RandrSession::gamma(quint32, QVector<quint16>&, QVector<quint16>&, QVector<quint16>&)
{
    return false;
}

bool RandrSession::setGamma(quint32, const QVector<quint16>&, const QVector<quint16>&,
                            const QVector<quint16>&)
{
    return false;
}

RandrSession::PropertyWrite RandrSession::setRootProperty(const QByteArray&, const QByteArray&,
                                                          const QByteArray&)
{
    return PropertyWrite::Failed;
}

QByteArray RandrSession::rootProperty(const QByteArray&, QByteArray* type)
{
    if (type)
        type->clear();
    return QByteArray();
}

bool RandrSession::removeRootProperty(const QByteArray&)
{
    return false;
}

#endif
