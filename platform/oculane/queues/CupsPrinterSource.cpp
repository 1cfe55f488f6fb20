#include "CupsPrinterSource.h"

#include "CupsConnection.h"
#include "PpdCapabilities.h"

#include <QBuffer>
#include <QByteArray>

#include <cups/cups.h>

#include <cstring>
#include <memory>
#include <optional>

namespace {

// The IPP facts of one queue, used where it has no PPD.
struct QueueAttributes
{
    PrinterQueue queue;
    bool cmykRaster = false;
    bool postScriptFormat = false;
    // The queue takes raw jobs: its formats are what the server can pass on, not what the device reads.
    bool rawFormat = false;
};

// Every queue, or only the one of that name. answered: false when the server took the request and gave no
// response within the limit.
std::vector<QueueAttributes> queryQueues(const cupsconnection::Connection& http, bool& answered,
                                         const std::string* only)
{
    static const char* const requested[] = {"printer-name", "printer-make-and-model",
                                            "document-format-supported",
                                            "pwg-raster-document-type-supported"};
    ipp_t* request = ippNewRequest(only ? IPP_OP_GET_PRINTER_ATTRIBUTES : IPP_OP_CUPS_GET_PRINTERS);
    if (only)
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     cupsconnection::printerUri(QString::fromStdString(*only)).constData());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(sizeof(requested) / sizeof(requested[0])), nullptr, requested);
    // doRequest frees the request.
    cupsconnection::Response response = cupsconnection::doRequest(http, request, "/");
    std::vector<QueueAttributes> queues;
    answered = response != nullptr;
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return queues;

    ipp_attribute_t* attribute = ippFirstAttribute(response.get());
    while (attribute) {
        while (attribute && ippGetGroupTag(attribute) != IPP_TAG_PRINTER)
            attribute = ippNextAttribute(response.get());
        if (!attribute)
            break;
        QueueAttributes entry;
        for (; attribute && ippGetGroupTag(attribute) == IPP_TAG_PRINTER;
             attribute = ippNextAttribute(response.get())) {
            const char* name = ippGetName(attribute);
            if (!name)
                break;
            const int count = ippGetCount(attribute);
            if (!std::strcmp(name, "printer-name") && count > 0) {
                if (const char* text = ippGetString(attribute, 0, nullptr))
                    entry.queue.name = text;
            } else if (!std::strcmp(name, "printer-make-and-model") && count > 0) {
                if (const char* text = ippGetString(attribute, 0, nullptr))
                    entry.queue.driver = text;
            } else if (!std::strcmp(name, "document-format-supported")) {
                for (int i = 0; i < count; ++i) {
                    const char* text = ippGetString(attribute, i, nullptr);
                    if (text && !std::strcmp(text, "application/postscript"))
                        entry.postScriptFormat = true;
                    if (text && !std::strcmp(text, "application/vnd.cups-raw"))
                        entry.rawFormat = true;
                }
            } else if (!std::strcmp(name, "pwg-raster-document-type-supported")) {
                for (int i = 0; i < count; ++i) {
                    const char* text = ippGetString(attribute, i, nullptr);
                    if (text && !std::strncmp(text, "cmyk", 4))
                        entry.cmykRaster = true;
                }
            }
        }
        if (!entry.queue.name.empty())
            queues.push_back(entry);
        if (attribute)
            attribute = ippNextAttribute(response.get());
    }
    // A server that went silent part-way gave an incomplete answer.
    if (cupsconnection::wentSilent(http))
        answered = false;
    return queues;
}

// The queue's PPD text; false when the queue has none, it cannot be read or it is larger than a PPD.
bool readPpd(http_t* http, const std::string& queueName, std::string& text)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (cupsconnection::downloadDriver(http, QString::fromStdString(queueName), buffer) !=
        cupsconnection::Download::Done)
        return false;
    text.assign(buffer.data().constData(), size_t(buffer.data().size()));
    return !text.empty();
}

// A queue as the listing tells it.
PrinterQueue listedQueue(const QueueAttributes& entry)
{
    PrinterQueue queue = entry.queue;
    queue.cmyk = entry.cmykRaster;
    queue.postScript = entry.postScriptFormat && !entry.rawFormat;
    queue.listedOnly = true;
    return queue;
}

// A connection to the server; none where there is none. answered: false where a print's time ran out or a
// busy server took no connection; without a print no server is no answer.
cupsconnection::Connection connectTo(int timeoutMs, bool& answered)
{
    // Within a print, the print's budget bounds the connection instead of the limit.
    cupsconnection::Connection http = cupsconnection::connectToServer(timeoutMs);
    answered = http || !cupsconnection::wentSilent(nullptr);
    return http;
}

} // namespace

CupsPrinterSource::CupsPrinterSource(int timeoutMs)
    : mTimeoutMs(timeoutMs > 0 ? timeoutMs : DEFAULT_TIMEOUT_MS)
{
}

std::vector<PrinterQueue> CupsPrinterSource::printerQueues()
{
    std::vector<PrinterQueue> queues;
    const cupsconnection::Connection http = connectTo(mTimeoutMs, mAnswered);
    if (!http)
        return queues;
    for (const QueueAttributes& entry : queryQueues(http, mAnswered, nullptr))
        queues.push_back(listedQueue(entry));
    return queues;
}

std::optional<PrinterQueue> CupsPrinterSource::printerQueue(const std::string& name)
{
    std::optional<PrinterQueue> found;
    const cupsconnection::Connection http = connectTo(mTimeoutMs, mAnswered);
    if (!http)
        return found;
    for (const QueueAttributes& entry : queryQueues(http, mAnswered, &name)) {
        if (entry.queue.name == name)
            found = listedQueue(entry);
    }
    // A server gone silent is asked no more.
    if (!found || !mAnswered)
        return found;
    // Its PPD follows on that connection.
    std::string ppd;
    if (!readPpd(http.get(), name, ppd))
        ppd.clear();
    if (cupsconnection::wentSilent(http))
        mAnswered = false;
    // Without a PPD (a raw queue) the attributes told all there is.
    found->listedOnly = !mAnswered;
    if (!ppd.empty()) {
        const PpdCapabilities capabilities = PpdCapabilities::fromPpdText(ppd);
        found->cmyk = capabilities.cmyk;
        found->postScript = capabilities.postScript;
        if (found->driver.empty())
            found->driver = capabilities.nickName;
    }
    return found;
}
