#include "CupsPrintQueue.h"

#include <QFile>
#include <QUrl>

#include <cups/cups.h>

#include <memory>

namespace {

struct IppDelete
{
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

QByteArray printerUri(const QString& queue)
{
    return "ipp://localhost/printers/" + QUrl::toPercentEncoding(queue);
}

// libcups keeps the server per thread; read CUPS_SERVER and the client configuration afresh.
void useConfiguredServer()
{
    cupsSetServer(nullptr);
}

} // namespace

QStringList CupsPrintQueue::acceptedFormats(const QString& queue)
{
    QStringList formats;
    if (queue.isEmpty())
        return formats;
    useConfiguredServer();
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(queue).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "document-format-supported");
    std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return formats;
    ipp_attribute_t* attribute = ippFindAttribute(response.get(), "document-format-supported", IPP_TAG_ZERO);
    for (int i = 0; attribute && i < ippGetCount(attribute); ++i) {
        if (const char* text = ippGetString(attribute, i, nullptr))
            formats << QString::fromUtf8(text);
    }
    return formats;
}

QSizeF CupsPrintQueue::defaultPaperSize(const QString& queue)
{
    if (queue.isEmpty())
        return QSizeF();
    useConfiguredServer();
    const QByteArray name = queue.toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return QSizeF();
    QSizeF result;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        cups_size_t size = {};
        if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size) && size.width > 0 &&
            size.length > 0)
            result = QSizeF(size.width * 72.0 / 2540.0, size.length * 72.0 / 2540.0);
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return result;
}

int CupsPrintQueue::printFile(const QString& queue, const QString& path, const QString& format,
                              const QString& title, QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return 0;
    };
    QFile file(path);
    if (queue.isEmpty() || !file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read %1").arg(path));
    useConfiguredServer();
    const QByteArray name = queue.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    const QByteArray documentFormat = format.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), 0, nullptr);
    if (job <= 0)
        return fail(QString::fromUtf8(cupsLastErrorString()));
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(),
                          documentFormat.constData(), 1) != HTTP_STATUS_CONTINUE) {
        const QString reason = QString::fromUtf8(cupsLastErrorString());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return fail(reason);
    }
    bool written = true;
    while (written && !file.atEnd()) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty())
            break;
        written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(), size_t(chunk.size())) ==
                  HTTP_STATUS_CONTINUE;
    }
    const ipp_status_t status = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
    if (!written || status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        const QString reason = QString::fromUtf8(cupsLastErrorString());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return fail(reason);
    }
    return job;
}
