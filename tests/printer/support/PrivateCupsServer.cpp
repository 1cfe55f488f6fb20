/*
 * Runs a private cupsd for tests. writeConfiguration lays out a temporary folder with config,
 * spool, cache, log and mime folders, copies the machine's mime.types with one extra type, and
 * writes printers.conf with two PPD queues, a raw queue, and any queues, stopped states, holds and
 * job defaults registered beforehand, so those setters only take effect if called before start().
 * start() launches cupsd in the foreground on those files and polls its Unix socket until it
 * accepts a connection. Each query method opens a fresh libcups connection to that socket, sends
 * one IPP request and turns the reply into Qt containers, giving empty or zero when the server
 * does not answer. CupsServerEnvironment points CUPS_SERVER at a server for a scope and restores
 * the old value afterwards.
 */
#include "PrivateCupsServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/prctl.h>

namespace {

// PPD of the Proof_CMYK queue and base of cmykPostScriptPpd: four page sizes, A4 by default with
// an 18-point margin (18 18 577 824 inside 595 x 842), the others without margins, and two media
// types.
const char* const CMYK_POSTSCRIPT_PPD = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TESTCMYK.PPD"
*Manufacturer: "Test"
*Product: "(Test CMYK)"
*ModelName: "Test CMYK PostScript"
*ShortNickName: "Test CMYK PostScript"
*NickName: "Test CMYK PostScript"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: CMYK
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize A4.Borderless/A4 Borderless: "<</PageSize[595 842]>>setpagedevice"
*PageSize 4x6/4 x 6 in: "<</PageSize[288 432]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *MediaType/Paper Type: PickOne
*DefaultMediaType: Plain
*MediaType Plain/Plain Paper: ""
*MediaType Glossy/Glossy Photo Paper: ""
*CloseUI: *MediaType
*DefaultImageableArea: A4
*ImageableArea A4: "18 18 577 824"
*ImageableArea Letter: "0 0 612 792"
*ImageableArea A4.Borderless: "0 0 595 842"
*ImageableArea 4x6: "0 0 288 432"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
*PaperDimension Letter: "612 792"
*PaperDimension A4.Borderless: "595 842"
*PaperDimension 4x6: "288 432"
)PPD";

// PPD of the Photo_RGB queue: A4 only, without margins, an RGB or grey colour model, and a
// cupsFilter2 line taking CUPS raster to CUPS raster at cost 0 with "-" in place of a filter
// program.
const char* const RGB_RASTER_PPD = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TESTRGB.PPD"
*Manufacturer: "Test"
*Product: "(Test RGB)"
*ModelName: "Test RGB Raster"
*ShortNickName: "Test RGB Raster"
*NickName: "Test RGB Raster"
*ColorDevice: True
*DefaultColorSpace: RGB
*cupsFilter2: "application/vnd.cups-raster application/vnd.cups-raster 0 -"
*OpenUI *ColorModel/Color Mode: PickOne
*DefaultColorModel: RGB
*ColorModel RGB/Colour: "<</cupsColorSpace 1>>setpagedevice"
*ColorModel Gray/Grey: "<</cupsColorSpace 0>>setpagedevice"
*CloseUI: *ColorModel
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
)PPD";

// Deleters that let unique_ptr release each connection and IPP message on every return path of the
// query methods.
struct HttpClose
{
    void operator()(http_t* http) const { httpClose(http); }
};
struct IppDelete
{
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

// Blocking connection to the Unix socket path given as host, port 0, any address family, no
// encryption, 5000 ms timeout; null when nothing listens there.
http_t* connectTo(const QString& socketPath)
{
    const QByteArray socket = QFile::encodeName(socketPath);
    return httpConnect2(socket.constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
}

// True only when the file opened truncated and every byte was written; a short write counts as
// failure.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The file types cupsd itself ships; the filter packages of the machine add theirs beside it.
QString systemMimeTypes()
{
    // The first folder holding a mime.types wins; empty when neither does, which makes
    // writeConfiguration fail.
    for (const char* folder : {"/usr/share/cups/mime", "/usr/local/share/cups/mime"}) {
        const QString path = QDir(QString::fromLatin1(folder)).filePath(QStringLiteral("mime.types"));
        if (QFile::exists(path))
            return path;
    }
    return QString();
}

// cupsd's file types with one of the test's own after them, which no machine's folder has.
bool writeOwnTypes(const QString& machineTypes, const QString& path)
{
    QFile machine(machineTypes);
    if (!machine.open(QIODevice::ReadOnly))
        return false;
    QByteArray types = machine.readAll();
    // Without this newline the extra type would be glued onto the copy's last line.
    if (!types.isEmpty() && !types.endsWith('\n'))
        types += '\n';
    return writeFile(path, types + PrivateCupsServer::OWN_FILE_TYPE + '\n');
}

// The helper cupsd starts every filter through, shipped with cupsd itself.
QString systemDaemonFolder()
{
    // Empty when no folder holds cups-exec; writeConfiguration then skips the link instead of
    // failing.
    for (const char* folder :
         {"/usr/lib/cups/daemon", "/usr/libexec/cups/daemon", "/usr/local/lib/cups/daemon"}) {
        if (QFile::exists(QDir(QString::fromLatin1(folder)).filePath(QStringLiteral("cups-exec"))))
            return QString::fromLatin1(folder);
    }
    return QString();
}

} // namespace

PrivateCupsServer::PrivateCupsServer()
{
    // cupsd ends with the test process, even one that crashes.
    mProcess.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Output and errors land in one buffer, so start() reads both with a single readAll when cupsd
    // exits early.
    mProcess.setProcessChannelMode(QProcess::MergedChannels);
}

PrivateCupsServer::~PrivateCupsServer()
{
    // cupsd is ended here, before any member is destroyed, so the temporary folders it writes in
    // are removed only after it has stopped.
    stop();
}

QString PrivateCupsServer::socketPath() const
{
    // Kept in the separate short folder, not mFolder, to stay under the Unix socket path limit.
    return mSocketFolder.filePath(QStringLiteral("cups.sock"));
}

QString PrivateCupsServer::spoolFolder() const
{
    // The RequestRoot written into cups-files.conf.
    return mFolder.filePath(QStringLiteral("spool"));
}

QList<int> PrivateCupsServer::jobIds() const
{
    QList<int> ids;
    std::unique_ptr<http_t, HttpClose> http(connectTo(socketPath()));
    if (!http)
        return ids;
    // "which-jobs" all also returns completed and canceled jobs, and only job-id is asked for, so
    // the walk below sees one job-id per job.
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-id");
    // cupsDoRequest consumes the request, which is why only the response is held by a unique_ptr.
    std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(http.get(), request, "/"));
    for (ipp_attribute_t* id = response ? ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER)
                                        : nullptr;
         id; id = ippFindNextAttribute(response.get(), "job-id", IPP_TAG_INTEGER))
        ids << ippGetInteger(id, 0);
    // Sorted ascending, so the lowest id comes first.
    std::sort(ids.begin(), ids.end());
    return ids;
}

int PrivateCupsServer::createJob(const QString& queue, const QByteArray& title) const
{
    std::unique_ptr<http_t, HttpClose> http(connectTo(socketPath()));
    if (!http)
        return 0;
    // Create-Job sends no document, so the job stays waiting for one; the user is cupsUser(), the
    // same user cancelJob acts as.
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    const QByteArray uri = "ipp://localhost/printers/" + queue.toUtf8();
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(http.get(), request, "/"));
    ipp_attribute_t* id = response ? ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    return id ? ippGetInteger(id, 0) : 0;
}

bool PrivateCupsServer::cancelJob(int jobId) const
{
    std::unique_ptr<http_t, HttpClose> http(connectTo(socketPath()));
    // The null printer name lets the id alone pick the job; the final 0 cancels rather than
    // purges. False with no connection or a non-OK status.
    return http && cupsCancelJob2(http.get(), nullptr, jobId, 0) == IPP_STATUS_OK;
}

QList<QByteArray> PrivateCupsServer::mediaSupported(const QString& queue) const
{
    QList<QByteArray> media;
    std::unique_ptr<http_t, HttpClose> http(connectTo(socketPath()));
    if (!http)
        return media;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/printers/" + queue.toUtf8();
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "media-supported");
    std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(http.get(), request, "/"));
    ipp_attribute_t* names =
        response ? ippFindAttribute(response.get(), "media-supported", IPP_TAG_ZERO) : nullptr;
    for (int i = 0; names && i < ippGetCount(names); ++i)
        media << QByteArray(ippGetString(names, i, nullptr));
    return media;
}

QStringList PrivateCupsServer::fileTypes() const
{
    QStringList types;
    // Reads the copy written by writeOwnTypes from disk; it does not ask the server.
    QFile file(QDir(mFolder.path()).filePath(QStringLiteral("data/mime/mime.types")));
    if (!file.open(QIODevice::ReadOnly))
        return types;
    // A type's line starts with its name (a type may have several); comments start with '#', a rule's
    // further lines with blanks.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        // Name is the text before the first space or tab: "text/plain txt" gives "text/plain",
        // while a continuation line starting with blanks gives an empty name without '/' and is
        // skipped.
        const QByteArray name = line.split(' ').first().split('\t').first().trimmed();
        // Each type is listed once, in first-seen order.
        if (!line.startsWith('#') && name.contains('/') && !types.contains(QString::fromLatin1(name)))
            types << QString::fromLatin1(name);
    }
    return types;
}

QMap<QByteArray, QByteArray> PrivateCupsServer::jobAttributes(int jobId) const
{
    QMap<QByteArray, QByteArray> attributes;
    std::unique_ptr<http_t, HttpClose> http(connectTo(socketPath()));
    if (!http)
        return attributes;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
    std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(http.get(), request, "/"));
    if (!response)
        return attributes;
    for (ipp_attribute_t* attribute = ippFirstAttribute(response.get()); attribute;
         attribute = ippNextAttribute(response.get())) {
        const char* name = ippGetName(attribute);
        // Only job-group attributes are kept; operation attributes and nameless group separators
        // are skipped.
        if (!name || ippGetGroupTag(attribute) != IPP_TAG_JOB)
            continue;
        char value[1024] = {};
        ippAttributeString(attribute, value, sizeof(value));
        // QMap orders by name, and a repeated name keeps the last value.
        attributes.insert(QByteArray(name), QByteArray(value));
    }
    return attributes;
}

bool PrivateCupsServer::writeConfiguration()
{
    const QDir root(mFolder.path());
    for (const char* folder : {"conf", "conf/ppd", "spool", "cache", "state", "log", "tmp", "data/mime",
                               "bin/filter", "bin/backend"}) {
        // Every folder must exist; mkpath also succeeds for one left from an earlier start.
        if (!root.mkpath(QString::fromLatin1(folder)))
            return false;
    }
    // The server's own file types and no filter or backend at all: what a queue takes is the same on every
    // machine, whichever filter packages it has (cups-filters would make the raster queue take PDF).
    // A restarted server finds them from its first start.
    const QString mimeTypes = systemMimeTypes();
    const QString ownTypes = root.filePath(QStringLiteral("data/mime/mime.types"));
    const QString daemon = systemDaemonFolder();
    const QString ownDaemon = root.filePath(QStringLiteral("bin/daemon"));
    // Fails with no machine mime.types, or when the copy is absent and cannot be written; an
    // existing copy is reused. The daemon link is only attempted when a cups-exec folder was found
    // and no link exists yet.
    if (mimeTypes.isEmpty() || (!QFile::exists(ownTypes) && !writeOwnTypes(mimeTypes, ownTypes)) ||
        (!daemon.isEmpty() && !QFileInfo(ownDaemon).isSymLink() && !QFile::link(daemon, ownDaemon)))
        return false;
    const QByteArray base = mFolder.path().toLocal8Bit();
    // Listens only on the socket, lets everyone in without authentication, and adds MaxRequestSize
    // only when one was set.
    const QByteArray cupsd =
        "Listen " + socketPath().toLocal8Bit() +
        "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n" +
        (mMaxRequestSize.isEmpty() ? QByteArray() : "MaxRequestSize " + mMaxRequestSize + "\n");
    const QByteArray files = "ServerRoot " + base + "/conf\nRequestRoot " + base + "/spool\nCacheDir " +
                             base + "/cache\nStateDir " + base + "/state\nTempDir " + base +
                             "/tmp\nErrorLog " + base + "/log/error_log\nAccessLog " + base +
                             "/log/access_log\nPageLog " + base + "/log/page_log\nDataDir " + base +
                             "/data\nServerBin " + base + "/bin\nFileDevice Yes\n";
    // The raw queue has no PPD: its capabilities come from its IPP attributes.
    QByteArray printers = "<Printer Proof_CMYK>\nInfo Proofing printer\nMakeModel Test CMYK PostScript\n"
                          "DeviceURI file:///dev/null\nState Idle\nAccepting Yes\n</Printer>\n"
                          "<Printer Photo_RGB>\nInfo Photo printer\nMakeModel Test RGB Raster\n"
                          "DeviceURI file:///dev/null\nState Idle\nAccepting Yes\n</Printer>\n"
                          "<Printer Raw_Queue>\nInfo Raw queue\n"
                          "DeviceURI file:///dev/null\nState Idle\nAccepting Yes\n</Printer>\n";
    // Extra queues get a bare block without Info or MakeModel; a PPD is written under the queue's
    // name only when given, so an empty one leaves a raw queue.
    for (const auto& [name, ppd] : std::as_const(mExtraQueues)) {
        printers += "<Printer " + name.toUtf8() +
                    ">\nDeviceURI file:///dev/null\nState Idle\nAccepting Yes\n</Printer>\n";
        if (!ppd.isEmpty() && !writeFile(root.filePath(QStringLiteral("conf/ppd/%1.ppd").arg(name)), ppd))
            return false;
    }
    for (const QString& name : std::as_const(mStopped)) {
        // The header search includes ">\n", so "Proof" cannot match "Proof_CMYK". The first "State
        // Idle" after it is that block's own, and its 10 bytes become "State Stopped"; an unknown
        // name changes nothing.
        const qsizetype block = printers.indexOf("<Printer " + name.toUtf8() + ">\n");
        const qsizetype state = block < 0 ? -1 : printers.indexOf("State Idle", block);
        if (state >= 0)
            printers.replace(state, 10, "State Stopped");
    }
    // The scheduler keeps a queue's "-default" job attributes without the suffix.
    for (const QString& name : std::as_const(mHolding)) {
        const qsizetype block = printers.indexOf("<Printer " + name.toUtf8() + ">\n");
        // The option goes just before that block's "</Printer>"; unknown names are ignored.
        const qsizetype end = block < 0 ? -1 : printers.indexOf("</Printer>", block);
        if (end >= 0)
            printers.insert(end, "Option job-hold-until indefinite\n");
    }
    // setJobDefault("Photo_RGB", "print-color-mode", "monochrome") yields "Option print-color-mode
    // monochrome" in that block.
    for (const auto& [name, option] : std::as_const(mJobDefaults)) {
        const qsizetype block = printers.indexOf("<Printer " + name.toUtf8() + ">\n");
        const qsizetype end = block < 0 ? -1 : printers.indexOf("</Printer>", block);
        if (end >= 0)
            printers.insert(end, "Option " + option + "\n");
    }
    // Written in order, stopping at the first failure; the two fixed PPDs are rewritten on every
    // call.
    return writeFile(root.filePath(QStringLiteral("conf/cupsd.conf")), cupsd) &&
           writeFile(root.filePath(QStringLiteral("conf/cups-files.conf")), files) &&
           writeFile(root.filePath(QStringLiteral("conf/printers.conf")), printers) &&
           writeFile(root.filePath(QStringLiteral("conf/ppd/Proof_CMYK.ppd")), CMYK_POSTSCRIPT_PPD) &&
           writeFile(root.filePath(QStringLiteral("conf/ppd/Photo_RGB.ppd")), RGB_RASTER_PPD);
}

QByteArray PrivateCupsServer::cmykPostScriptPpd(qint64 atLeastBytes)
{
    QByteArray ppd(CMYK_POSTSCRIPT_PPD);
    // Each padding line is a PPD comment of 3 + 76 + 1 = 80 bytes.
    const QByteArray line = "*% " + QByteArray(76, 'x') + "\n";
    ppd.reserve(qMax<qint64>(ppd.size(), atLeastBytes) + line.size());
    // Whole lines only, so the result can exceed atLeastBytes by up to 79 bytes; with 0 the PPD
    // comes back unchanged.
    while (ppd.size() < atLeastBytes)
        ppd += line;
    return ppd;
}

void PrivateCupsServer::addQueue(const QString& name, const QByteArray& ppd)
{
    // Order is kept: blocks appear in printers.conf in the order added.
    mExtraQueues << qMakePair(name, ppd);
}

bool PrivateCupsServer::start()
{
    // Searched only in these three folders, not in PATH.
    const QString program = QStandardPaths::findExecutable(
        QStringLiteral("cupsd"),
        {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"), QStringLiteral("/sbin")});
    if (program.isEmpty()) {
        mError = QStringLiteral("cupsd is not installed (Debian package cups-daemon)");
        return false;
    }
    if (!mFolder.isValid() || !mSocketFolder.isValid() || !writeConfiguration()) {
        mError = QStringLiteral("cannot write the server's configuration in a temporary folder");
        return false;
    }
    const QDir root(mFolder.path());
    // -f keeps cupsd in the foreground as this process's child; -c and -s name the two written
    // configuration files.
    mProcess.start(program, {QStringLiteral("-f"), QStringLiteral("-c"),
                             root.filePath(QStringLiteral("conf/cupsd.conf")), QStringLiteral("-s"),
                             root.filePath(QStringLiteral("conf/cups-files.conf"))});
    // This only confirms the program launched; readiness is checked on the socket below.
    if (!mProcess.waitForStarted(5000)) {
        mError = QStringLiteral("cupsd does not start: %1").arg(mProcess.errorString());
        return false;
    }
    // Ready once its socket takes a connection.
    QDeadlineTimer deadline(15000);
    // Up to 15 s of rounds: check cupsd still runs, try a 200 ms connect, then sleep 50 ms.
    while (!deadline.hasExpired()) {
        if (mProcess.state() != QProcess::Running) {
            QFile log(root.filePath(QStringLiteral("log/error_log")));
            log.open(QIODevice::ReadOnly);
            // Includes cupsd's own output and its error_log to show why it quit.
            mError =
                QStringLiteral("cupsd ended at once: %1 %2")
                    .arg(QString::fromLocal8Bit(mProcess.readAll()), QString::fromLocal8Bit(log.readAll()));
            return false;
        }
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(200)) {
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(50);
    }
    mError = QStringLiteral("cupsd does not answer on its socket");
    // A cupsd that never answered is not left running.
    stop();
    return false;
}

void PrivateCupsServer::stop()
{
    // No-op when nothing runs, so the destructor is harmless after a failed or repeated start.
    if (mProcess.state() == QProcess::NotRunning)
        return;
    mProcess.terminate();
    // SIGTERM first with 10 s to finish, then SIGKILL with 5 s more.
    if (!mProcess.waitForFinished(10000)) {
        mProcess.kill();
        mProcess.waitForFinished(5000);
    }
}

CupsServerEnvironment::CupsServerEnvironment(const QString& server)
    : mHadValue(qEnvironmentVariableIsSet("CUPS_SERVER")), mOldValue(qgetenv("CUPS_SERVER"))
{
    qputenv("CUPS_SERVER", server.toLocal8Bit());
}

CupsServerEnvironment::~CupsServerEnvironment()
{
    if (mHadValue)
        qputenv("CUPS_SERVER", mOldValue);
    else
        qunsetenv("CUPS_SERVER");
}
