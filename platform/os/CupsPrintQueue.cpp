#include "CupsPrintQueue.h"

#include "CupsConnection.h"
#include "CupsWaitBudget.h"

#include <QFile>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <poll.h>
#include <thread>

namespace {

// 4 KB: the socket counts a piece as taken only once the server has read all of it, so a server reading
// 1 KB a second is still seen to take a piece within a few seconds.
constexpr int UPLOAD_PIECE_BYTES = 4096;
// How often the upload looks at what the server has taken while the socket's buffers hold the rest.
constexpr int UPLOAD_LOOK_MS = 100;

struct OptionsFree
{
    int count = 0;
    void operator()(cups_option_t* options) const { cupsFreeOptions(count, options); }
};

enum JobState
{
    // The server did not tell.
    Unknown,
    // It does not hold the job's document, or the job is cancelled or aborted.
    NotTaken,
    Waiting,
    Printing
};

JobState settleJob(const cupsconnection::Connection& http, const QByteArray& queue, int job)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const requested[] = {"job-state", "number-of-documents"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(sizeof(requested) / sizeof(requested[0])), nullptr, requested);
    cupsconnection::Response response = cupsconnection::doRequest(http, request, "/");
    ipp_attribute_t* state = cupsconnection::succeeded(response.get())
                                 ? ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM)
                                 : nullptr;
    if (!state || cupsconnection::wentSilent(http))
        return Unknown;
    ipp_attribute_t* documents = ippFindAttribute(response.get(), "number-of-documents", IPP_TAG_INTEGER);
    // Without its document (not come whole, or lost in a restart) the job prints nothing.
    const bool whole = documents && ippGetInteger(documents, 0) > 0;
    switch (ippGetInteger(state, 0)) {
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_HELD:
        if (whole)
            return Waiting;
        break;
    case IPP_JSTATE_PROCESSING:
    case IPP_JSTATE_STOPPED:
    case IPP_JSTATE_COMPLETED:
        return Printing;
    default:
        // Cancelled or aborted already.
        return NotTaken;
    }
    cupsCancelJob2(http.get(), queue.constData(), job, 0);
    return NotTaken;
}

JobState cancelJobsOf(const cupsconnection::Connection& http, const QByteArray& queue, const QByteArray& uuid)
{
    // A creation whose answer did not come leaves a job without a document; only this print knows its id.
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 cupsconnection::printerUri(QString::fromUtf8(queue)).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
    static const char* const requested[] = {"job-id", "job-uuid"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(sizeof(requested) / sizeof(requested[0])), nullptr, requested);
    cupsconnection::Response response = cupsconnection::doRequest(http, request, "/");
    if (!cupsconnection::succeeded(response.get()) || cupsconnection::wentSilent(http))
        return Unknown;
    QList<int> ours;
    int id = 0;
    bool same = false;
    const auto take = [&] {
        if (id > 0 && same)
            ours << id;
        id = 0;
        same = false;
    };
    for (ipp_attribute_t* attribute = ippFirstAttribute(response.get()); attribute;
         attribute = ippNextAttribute(response.get())) {
        const char* attributeName = ippGetName(attribute);
        if (!attributeName) {
            take();
            continue;
        }
        if (!std::strcmp(attributeName, "job-id"))
            id = ippGetInteger(attribute, 0);
        else if (!std::strcmp(attributeName, "job-uuid"))
            same = uuid == ippGetString(attribute, 0, nullptr);
    }
    take();
    for (int job : std::as_const(ours))
        cupsCancelJob2(http.get(), queue.constData(), job, 0);
    return NotTaken;
}

// What became of a job whose answer did not come; cancelled unless the server holds its document. Without a
// job (its creation's answer did not come), the job this print created, known by its uuid, is cancelled.
// Each within CupsPrintQueue::CANCEL_TIMEOUT_MS on a connection of its own, asked again while the print's
// budget lasts and the server cannot be reached.
JobState settleJob(const QByteArray& queue, int job, const QByteArray& uuid, const CupsWaitBudget& print)
{
    // A server restarting comes back within moments: asked again while the print's own wait lasts.
    for (;;) {
        CupsWaitBudget budget(CupsPrintQueue::CANCEL_TIMEOUT_MS);
        CupsWaitBudget::Scope scope(budget);
        cupsconnection::Connection http = cupsconnection::connectToServer(CupsPrintQueue::CANCEL_TIMEOUT_MS);
        const JobState state = !http     ? Unknown
                               : job > 0 ? settleJob(http, queue, job)
                                         : cancelJobsOf(http, queue, uuid);
        if (state != Unknown || print.exhausted())
            return state;
        std::this_thread::sleep_for(std::chrono::milliseconds(CupsWaitBudget::SLICE_MS));
    }
}

} // namespace

QSizeF CupsPrintQueue::paperSize(const char* keyword)
{
    if (!keyword)
        return QSizeF();
    const pwg_media_t* media = pwgMediaForPWG(keyword);
    if (!media)
        media = pwgMediaForLegacy(keyword);
    if (!media)
        media = pwgMediaForPPD(keyword);
    if (!media || media->width <= 0 || media->length <= 0)
        return QSizeF();
    // Hundredths of millimetres to points.
    return QSizeF(media->width * 72.0 / 2540.0, media->length * 72.0 / 2540.0);
}

CupsPrintQueue::Queue CupsPrintQueue::lookUp(const QString& queue, int timeoutMs)
{
    Queue result;
    cupsconnection::Connection http = cupsconnection::connectToServer(timeoutMs);
    if (!http)
        return result;

    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    // doRequest frees the request.
    cupsconnection::Response names = cupsconnection::doRequest(http, request, "/");
    if (!names) {
        // No response at all: the server did not answer within the limit.
        return result;
    }
    result.answer = NotFound;
    // A server without queues answers "not found" to the listing.
    if (!cupsconnection::succeeded(names.get()))
        return result;
    for (ipp_attribute_t* attribute = ippFindAttribute(names.get(), "printer-name", IPP_TAG_NAME); attribute;
         attribute = ippFindNextAttribute(names.get(), "printer-name", IPP_TAG_NAME)) {
        const QString name = QString::fromUtf8(ippGetString(attribute, 0, nullptr));
        if (!name.isEmpty() && name.compare(queue, Qt::CaseInsensitive) == 0) {
            result.name = name;
            break;
        }
    }
    if (result.name.isEmpty())
        return result;

    request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 cupsconnection::printerUri(result.name).constData());
    static const char* const requested[] = {"document-format-supported", "media-default"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(sizeof(requested) / sizeof(requested[0])), nullptr, requested);
    cupsconnection::Response response = cupsconnection::doRequest(http, request, "/");
    if (!response) {
        result.answer = NoAnswer;
        return result;
    }
    if (!cupsconnection::succeeded(response.get()))
        return result;
    result.answer = Found;
    ipp_attribute_t* formats = ippFindAttribute(response.get(), "document-format-supported", IPP_TAG_ZERO);
    for (int i = 0; formats && i < ippGetCount(formats); ++i) {
        if (const char* text = ippGetString(formats, i, nullptr))
            result.formats << QString::fromUtf8(text);
    }
    if (ipp_attribute_t* media = ippFindAttribute(response.get(), "media-default", IPP_TAG_ZERO))
        result.defaultPaper = paperSize(ippGetString(media, 0, nullptr));
    return result;
}

QStringList CupsPrintQueue::acceptedFormats(const QString& queue)
{
    return queue.isEmpty() ? QStringList() : lookUp(queue).formats;
}

QSizeF CupsPrintQueue::defaultPaperSize(const QString& queue)
{
    return queue.isEmpty() ? QSizeF() : lookUp(queue).defaultPaper;
}

QByteArray CupsPrintQueue::mediaName(QSizeF points)
{
    if (points.isEmpty())
        return QByteArray();
    // Points to hundredths of millimetres.
    const pwg_media_t* media = pwgMediaForSize(int(points.width() * 2540.0 / 72.0 + 0.5),
                                               int(points.height() * 2540.0 / 72.0 + 0.5));
    return media && media->pwg ? QByteArray(media->pwg) : QByteArray();
}

CupsPrintQueue::Submission CupsPrintQueue::printFile(const QString& queue, const QString& path,
                                                     const QString& format, const QString& title,
                                                     const Options& options, const UploadProgress& progress)
{
    Submission result;
    QFile file(path);
    if (queue.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        result.answer = NotFound;
        result.error = QStringLiteral("Cannot read %1").arg(path);
        return result;
    }
    const qint64 bytes = file.size();
    // Every request of the job draws on one budget, the thread's or this job's own.
    CupsWaitBudget own(PRINT_TIMEOUT_MS);
    CupsWaitBudget& budget = CupsWaitBudget::current() ? *CupsWaitBudget::current() : own;
    CupsWaitBudget::Scope scope(budget);
    cupsconnection::Connection http = cupsconnection::connectToServer(PRINT_TIMEOUT_MS);
    if (!http) {
        result.error = QStringLiteral("The print server cannot be reached");
        return result;
    }
    const QByteArray name = queue.toUtf8();
    // Known to this print alone: the job it creates is told from any other of the same name and user.
    const QByteArray uuid = "urn:uuid:" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    const auto notAnswering = [&result] {
        result.answer = NoAnswer;
        result.error = QStringLiteral("The print server does not answer");
        return result;
    };
    // What the server answered instead of taking the job: its refusal, else no answer at all, unless it says
    // it has the job's document.
    auto fail = [&result, &http, &name, &uuid, &budget, &notAnswering](int job, ipp_t* answer,
                                                                       http_status_t sent) {
        const http_status_t status = sent >= HTTP_STATUS_MULTIPLE_CHOICES ? sent : httpGetStatus(http.get());
        if (!cupsconnection::wentSilent(http) && answer) {
            result.answer = NotFound;
            result.error = QString::fromUtf8(cupsLastErrorString());
        } else if (!cupsconnection::wentSilent(http) && status >= HTTP_STATUS_MULTIPLE_CHOICES) {
            result.answer = NotFound;
            result.error = QString::fromUtf8(httpStatus(status));
        } else {
            const JobState state = settleJob(name, job, uuid, budget);
            if (state == Printing || state == Waiting) {
                result.answer = Found;
                result.job = job;
                result.standing = state == Printing      ? Started
                                  : printerStopped(name) ? PrinterStopped
                                                         : InQueue;
                return result;
            }
            return notAnswering();
        }
        if (job > 0)
            cancelJob(name, job);
        return result;
    };
    const QByteArray documentFormat = format.toUtf8();
    OptionsFree release;
    cups_option_t* jobOptions = nullptr;
    for (const auto& option : options)
        release.count =
            cupsAddOption(option.first.constData(), option.second.constData(), release.count, &jobOptions);
    std::unique_ptr<cups_option_t, OptionsFree> optionsHolder(jobOptions, release);

    // Create-Job on this connection: libcups' own helper looks the queue up again on connections of its
    // own, which wait past every limit set here.
    const QByteArray uri = cupsconnection::printerUri(queue);
    const QByteArray resource = cupsconnection::printerResource(queue);
    const QByteArray jobTitle = title.toUtf8();
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, jobTitle.constData());
    cupsEncodeOptions2(request, release.count, jobOptions, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, release.count, jobOptions, IPP_TAG_JOB);
    ippAddString(request, IPP_TAG_JOB, IPP_TAG_URI, "job-uuid", nullptr, uuid.constData());
    // doRequest frees the request.
    cupsconnection::Response created = cupsconnection::doRequest(http, request, resource.constData());
    ipp_attribute_t* id = cupsconnection::succeeded(created.get())
                              ? ippFindAttribute(created.get(), "job-id", IPP_TAG_INTEGER)
                              : nullptr;
    const int job = id ? ippGetInteger(id, 0) : 0;
    if (job <= 0)
        return fail(0, created.get(), HTTP_STATUS_CONTINUE);
    // The document goes with its length: a connection that ends before its last byte leaves the server a
    // document cut short, which it never takes as whole (a chunked one it would).
    cupsconnection::Response document(ippNewRequest(IPP_OP_SEND_DOCUMENT));
    ippAddString(document.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddInteger(document.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(document.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(document.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr,
                 jobTitle.constData());
    ippAddString(document.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 documentFormat.constData());
    ippAddBoolean(document.get(), IPP_TAG_OPERATION, "last-document", 1);
    // The length of all the request carries, its attributes and the document.
    const http_status_t started = cupsSendRequest(http.get(), document.get(), resource.constData(),
                                                  ippLength(document.get()) + size_t(bytes));
    if (started != HTTP_STATUS_CONTINUE)
        return fail(job, nullptr, started);
    http_status_t sent = HTTP_STATUS_CONTINUE;
    qint64 written = 0;
    {
        // The upload moves while the server takes what was written: a document that fits in the socket's
        // buffers has not been taken until the server has read them.
        CupsWaitBudget::Upload upload(budget, bytes, progress);
        while (sent == HTTP_STATUS_CONTINUE && written < bytes) {
            const QByteArray piece = file.read(std::min<qint64>(UPLOAD_PIECE_BYTES, bytes - written));
            if (piece.isEmpty())
                break;
            upload.unsent(cupsconnection::unsentBytes(http.get()));
            sent = cupsWriteRequestData(http.get(), piece.constData(), size_t(piece.size()));
            if (sent == HTTP_STATUS_CONTINUE && httpFlushWrite(http.get()) < 0)
                sent = HTTP_STATUS_ERROR;
            if (sent == HTTP_STATUS_CONTINUE)
                written += piece.size();
            upload.wrote(piece.size(), cupsconnection::unsentBytes(http.get()));
        }
        // Until the server has read the buffers, answered early, or taken nothing for too long.
        while (written == bytes && sent == HTTP_STATUS_CONTINUE && !cupsconnection::wentSilent(http)) {
            const qint64 unsent = cupsconnection::unsentBytes(http.get());
            upload.unsent(unsent);
            if (unsent <= 0)
                break;
            pollfd answer{httpGetFd(http.get()), POLLIN, 0};
            if (::poll(&answer, 1, UPLOAD_LOOK_MS) > 0)
                break;
        }
    }
    if (written < bytes) {
        // The file ended before its size, or could not be read on: the server is not to blame.
        const bool fileCutShort = sent == HTTP_STATUS_CONTINUE && !cupsconnection::wentSilent(http);
        // A server that stopped reading the document may have said why before it closed.
        for (int interim = 0; interim < 2 && sent < HTTP_STATUS_MULTIPLE_CHOICES; ++interim) {
            pollfd said{httpGetFd(http.get()), POLLIN, 0};
            if (cupsconnection::wentSilent(http) || ::poll(&said, 1, 0) <= 0)
                break;
            sent = httpUpdate(http.get());
        }
        if (sent >= HTTP_STATUS_MULTIPLE_CHOICES && !cupsconnection::wentSilent(http))
            return fail(job, nullptr, sent);
        // Given up before the last byte: the connection ends without the document's end, and the job goes.
        httpShutdown(http.get());
        if (settleJob(name, job, uuid, budget) != NotTaken)
            cancelJob(name, job);
        if (!fileCutShort)
            return notAnswering();
        result.answer = NotFound;
        result.error = QStringLiteral("Cannot read %1").arg(path);
        return result;
    }
    // The document counts as printed only when the server has answered that it took it.
    cupsconnection::Response answer;
    if (sent == HTTP_STATUS_CONTINUE && !cupsconnection::wentSilent(http))
        answer = cupsconnection::getResponse(http, resource.constData());
    // A server that stopped reading the document may have said why before it closed.
    if (!answer && sent < HTTP_STATUS_MULTIPLE_CHOICES && !cupsconnection::wentSilent(http)) {
        // Past an interim "100 Continue", if that was not read yet.
        for (int interim = 0; interim < 2; ++interim) {
            sent = httpUpdate(http.get());
            if (sent != HTTP_STATUS_CONTINUE)
                break;
        }
    }
    if (!cupsconnection::succeeded(answer.get()))
        return fail(job, answer.get(), sent);
    // The server answers a document taken for a job cancelled meanwhile as any other.
    if (settleJob(name, job, uuid, budget) == NotTaken) {
        result.answer = NotFound;
        result.error = QStringLiteral("The job was cancelled or aborted on the print server.");
        return result;
    }
    result.answer = Found;
    result.job = job;
    if (printerStopped(name))
        result.standing = PrinterStopped;
    return result;
}

void CupsPrintQueue::cancelJob(const QByteArray& queue, int job)
{
    // A connection of its own: the job's may be broken, or its budget spent.
    CupsWaitBudget budget(CANCEL_TIMEOUT_MS);
    CupsWaitBudget::Scope scope(budget);
    cupsconnection::Connection http = cupsconnection::connectToServer(CANCEL_TIMEOUT_MS);
    if (http)
        cupsCancelJob2(http.get(), queue.constData(), job, 0);
}

bool CupsPrintQueue::printerStopped(const QByteArray& queue)
{
    CupsWaitBudget budget(CANCEL_TIMEOUT_MS);
    CupsWaitBudget::Scope scope(budget);
    cupsconnection::Connection http = cupsconnection::connectToServer(CANCEL_TIMEOUT_MS);
    if (!http)
        return false;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 cupsconnection::printerUri(QString::fromUtf8(queue)).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state");
    cupsconnection::Response response = cupsconnection::doRequest(http, request, "/");
    ipp_attribute_t* state = cupsconnection::succeeded(response.get())
                                 ? ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM)
                                 : nullptr;
    return state && !cupsconnection::wentSilent(http) && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
}
