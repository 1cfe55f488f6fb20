/*
 * Lets a test act as a separate X client, with each function opening its own connection to the
 * named server and closing it on return. ServerConnection swaps in a process-wide error handler
 * that only raises a flag, so X errors do not end the process. failed() syncs before reading that
 * flag, so every queued request has been answered first. The property functions write or read an
 * 8-bit root window property, and splitIntoMonitors divides the screen into RandR monitors.
 */
#include "OtherXClient.h"

#include <algorithm>

// Xlib's macros clash with Qt's names: its headers come last.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace {

// Shared by every connection and cleared when one opens, so only errors after the latest open
// count.
bool errorSeen = false;

// Replacing Xlib's default handler, which exits the process, turns a refused request into a false
// or empty result.
int recordError(Display*, XErrorEvent*)
{
    errorSeen = true;
    return 0;
}

// A connection with its errors caught, closed with the object.
class ServerConnection
{
public:
    explicit ServerConnection(const QString& name)
        : mDisplay(XOpenDisplay(name.isEmpty() ? nullptr : name.toLocal8Bit().constData()))
    {
        errorSeen = false;
        // The previous handler comes back in the destructor, after the display has closed.
        mPrevious = XSetErrorHandler(recordError);
    }
    ~ServerConnection()
    {
        if (mDisplay)
            XCloseDisplay(mDisplay);
        XSetErrorHandler(mPrevious);
    }
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    Display* display() const { return mDisplay; }
    bool failed() const
    {
        // Errors arrive asynchronously, and XSync waits for replies to everything sent so far.
        // Callers must have a non-null display.
        XSync(mDisplay, False);
        return errorSeen;
    }

private:
    Display* mDisplay;
    int (*mPrevious)(Display*, XErrorEvent*) = nullptr;
};

} // namespace

bool OtherXClient::setRootProperty(const QString& display, const QByteArray& name, const QByteArray& data,
                                   const QByteArray& type)
{
    ServerConnection connection(display);
    Display* x = connection.display();
    if (!x)
        return false;
    const Atom atom = XInternAtom(x, name.constData(), False);
    const Atom typeAtom = XInternAtom(x, type.constData(), False);
    // The extended size is 0 without BIG-REQUESTS. Both sizes count 4-byte units.
    long units = XExtendedMaxRequestSize(x);
    if (units <= 0)
        units = XMaxRequestSize(x);
    // Pieces well within the request size, the way a careful client writes a large property.
    const qsizetype piece = static_cast<qsizetype>(units / 2) * 4;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    qsizetype written = 0;
    // The do-while sends one Replace request even for empty data, so the property ends up set with
    // length zero.
    do {
        const qsizetype size = std::min(piece, data.size() - written);
        // The first piece replaces the property and later ones append, so no tail of an older,
        // longer value survives.
        XChangeProperty(x, DefaultRootWindow(x), atom, typeAtom, 8,
                        written == 0 ? PropModeReplace : PropModeAppend, bytes + written,
                        static_cast<int>(size));
        written += size;
    } while (written < data.size());
    return !connection.failed();
}

QByteArray OtherXClient::rootProperty(const QString& display, const QByteArray& name, QByteArray* type)
{
    if (type)
        type->clear();
    ServerConnection connection(display);
    Display* x = connection.display();
    if (!x)
        return QByteArray();
    // With only_if_exists set, a name the server never interned gives 0 and no atom is created.
    const Atom atom = XInternAtom(x, name.constData(), True);
    if (atom == 0)
        return QByteArray();
    Atom found = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    QByteArray result;
    // The length counts 32-bit units, 128 MiB in all. Only 8-bit data read to its end is returned,
    // though the type is still reported.
    if (XGetWindowProperty(x, DefaultRootWindow(x), atom, 0, 32L * 1024 * 1024, False, AnyPropertyType,
                           &found, &format, &count, &remaining, &data) == 0 &&
        data && format == 8 && remaining == 0)
        result = QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(count));
    if (data)
        XFree(data);
    if (type && found != 0) {
        if (char* typeName = XGetAtomName(x, found)) {
            *type = QByteArray(typeName);
            XFree(typeName);
        }
    }
    // Any X error during the reads empties the result.
    return connection.failed() ? QByteArray() : result;
}

bool OtherXClient::splitIntoMonitors(const QString& display, int count)
{
    ServerConnection connection(display);
    Display* x = connection.display();
    if (!x || count < 1)
        return false;
    // The first monitor takes the server's output, which then has no monitor of its own over the whole.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(x, DefaultRootWindow(x));
    if (!resources || resources->noutput < 1) {
        if (resources)
            XRRFreeScreenResources(resources);
        return false;
    }
    // Only the output's id is kept, so the resources can be freed at once.
    const RROutput output = resources->outputs[0];
    XRRFreeScreenResources(resources);
    const int screen = DefaultScreen(x);
    // Integer division: 1280 split 3 ways gives 426, leaving 2 pixels in no monitor.
    const int width = DisplayWidth(x, screen) / count;
    const int widthMm = DisplayWidthMM(x, screen) / count;
    for (int i = 0; i < count; ++i) {
        // Only the first monitor gets an output slot.
        XRRMonitorInfo* monitor = XRRAllocateMonitor(x, i == 0 ? 1 : 0);
        // Returning here leaves monitors already set in place.
        if (!monitor)
            return false;
        if (i == 0)
            monitor->outputs[0] = output;
        const QByteArray name = "split-" + QByteArray::number(i);
        monitor->name = XInternAtom(x, name.constData(), False);
        monitor->primary = i == 0 ? True : False;
        monitor->x = i * width;
        monitor->y = 0;
        monitor->width = width;
        monitor->height = DisplayHeight(x, screen);
        monitor->mwidth = widthMm;
        monitor->mheight = DisplayHeightMM(x, screen);
        XRRSetMonitor(x, DefaultRootWindow(x), monitor);
        XRRFreeMonitors(monitor);
    }
    return !connection.failed();
}
