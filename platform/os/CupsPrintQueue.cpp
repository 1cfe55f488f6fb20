#include "CupsPrintQueue.h"

#include "CupsConnection.h"
#include "CupsWaitBudget.h"

#include <QFile>

#include <memory>

namespace {

struct OptionsFree
{
    int count = 0;
    void operator()(cups_option_t* options) const { cupsFreeOptions(count, options); }
};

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
    // cupsDoRequest frees the request.
    cupsconnection::Response names(cupsDoRequest(http.get(), request, "/"));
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
    cupsconnection::Response response(cupsDoRequest(http.get(), request, "/"));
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
                                                     const Options& options)
{
    Submission result;
    QFile file(path);
    if (queue.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        result.answer = NotFound;
        result.error = QStringLiteral("Cannot read %1").arg(path);
        return result;
    }
    // Every request of the job draws on one budget, the thread's or this job's own.
    CupsWaitBudget own(PRINT_TIMEOUT_MS);
    CupsWaitBudget::Scope scope(CupsWaitBudget::current() ? *CupsWaitBudget::current() : own);
    cupsconnection::Connection http = cupsconnection::connectToServer(PRINT_TIMEOUT_MS);
    if (!http) {
        result.error = QStringLiteral("The print server cannot be reached");
        return result;
    }
    const QByteArray name = queue.toUtf8();
    auto fail = [&result, &http, &name](int job) {
        if (cupsconnection::wentSilent(http.get())) {
            result.answer = NoAnswer;
            result.error = QStringLiteral("The print server does not answer");
        } else {
            result.answer = NotFound;
            result.error = QString::fromUtf8(cupsLastErrorString());
        }
        // A job the server took and then refused the document of is cancelled; a silent server is not
        // asked again.
        if (job > 0 && result.answer == NotFound)
            cupsCancelJob2(http.get(), name.constData(), job, 0);
        return result;
    };
    const QByteArray jobTitle = title.toUtf8();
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
    const QByteArray resource = "/printers/" + QUrl::toPercentEncoding(queue);
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, jobTitle.constData());
    cupsEncodeOptions2(request, release.count, jobOptions, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, release.count, jobOptions, IPP_TAG_JOB);
    // cupsDoRequest frees the request.
    cupsconnection::Response created(cupsDoRequest(http.get(), request, resource.constData()));
    ipp_attribute_t* id = cupsconnection::succeeded(created.get())
                              ? ippFindAttribute(created.get(), "job-id", IPP_TAG_INTEGER)
                              : nullptr;
    const int job = id ? ippGetInteger(id, 0) : 0;
    if (job <= 0)
        return fail(0);
    if (cupsStartDocument(http.get(), name.constData(), job, jobTitle.constData(), documentFormat.constData(),
                          1) != HTTP_STATUS_CONTINUE)
        return fail(job);
    bool written = true;
    while (written && !file.atEnd()) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty())
            break;
        written =
            cupsWriteRequestData(http.get(), chunk.constData(), size_t(chunk.size())) == HTTP_STATUS_CONTINUE;
    }
    const ipp_status_t status = cupsFinishDocument(http.get(), name.constData());
    if (!written || status > IPP_STATUS_OK_EVENTS_COMPLETE)
        return fail(job);
    result.answer = Found;
    result.job = job;
    return result;
}
