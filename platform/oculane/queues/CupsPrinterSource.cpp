#include "CupsPrinterSource.h"

#include "CupsConnection.h"
#include "PpdCapabilities.h"

#include <QByteArray>
#include <QTemporaryFile>
#include <QUrl>

#include <cups/cups.h>

#include <cstring>
#include <memory>
#include <optional>

namespace {

// PPD files are small text files; anything larger is not read.
constexpr qint64 MAX_PPD_BYTES = 16 * 1024 * 1024;

// The IPP facts of one queue, used where it has no PPD.
struct QueueAttributes
{
    PrinterQueue queue;
    bool cmykRaster = false;
    bool postScriptFormat = false;
    // The queue takes raw jobs: its formats are what the server can pass on, not what the device reads.
    bool rawFormat = false;
};

// answered: false when the server took the request and gave no response within the limit.
std::vector<QueueAttributes> queryQueues(http_t* http, bool& answered)
{
    static const char* const requested[] = {"printer-name", "printer-make-and-model",
                                            "document-format-supported",
                                            "pwg-raster-document-type-supported"};
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(sizeof(requested) / sizeof(requested[0])), nullptr, requested);
    // cupsDoRequest frees the request.
    cupsconnection::Response response(cupsDoRequest(http, request, "/"));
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
    return queues;
}

// The queue's PPD text; false when the queue has none or it cannot be read.
bool readPpd(http_t* http, const std::string& queueName, std::string& text)
{
    QTemporaryFile file;
    if (!file.open())
        return false;
    const QByteArray resource =
        "/printers/" + QUrl::toPercentEncoding(QString::fromStdString(queueName)) + ".ppd";
    if (cupsGetFd(http, resource.constData(), file.handle()) != HTTP_STATUS_OK)
        return false;
    // cupsGetFd wrote through the descriptor; read back from its start.
    if (!file.seek(0) || file.size() > MAX_PPD_BYTES)
        return false;
    const QByteArray content = file.readAll();
    text.assign(content.constData(), size_t(content.size()));
    return !text.empty();
}

} // namespace

CupsPrinterSource::CupsPrinterSource(int timeoutMs)
    : mTimeoutMs(timeoutMs > 0 ? timeoutMs : DEFAULT_TIMEOUT_MS)
{
}

std::vector<PrinterQueue> CupsPrinterSource::printerQueues()
{
    return read(nullptr);
}

std::optional<PrinterQueue> CupsPrinterSource::printerQueue(const std::string& name)
{
    const std::vector<PrinterQueue> found = read(&name);
    if (found.empty())
        return std::nullopt;
    return found.front();
}

std::vector<PrinterQueue> CupsPrinterSource::read(const std::string* only)
{
    mAnswered = true;
    // Within a print, the print's budget bounds the listing instead of the limit.
    cupsconnection::Connection listing = cupsconnection::connectToServer(mTimeoutMs);
    if (!listing) {
        // A print whose time ran out has no answer; without a print no server is no answer.
        mAnswered = !cupsconnection::wentSilent(nullptr);
        return {};
    }
    std::vector<QueueAttributes> listed = queryQueues(listing.get(), mAnswered);
    // A server that went silent part-way gave an incomplete list.
    if (cupsconnection::wentSilent(listing))
        mAnswered = false;
    // One queue's PPD follows its listing on that connection; a list's each come on a connection of their
    // own, each answer bounded alone: a list of many queues is no single answer.
    if (!only)
        listing.reset();

    std::vector<PrinterQueue> result;
    for (QueueAttributes& entry : listed) {
        if (only && entry.queue.name != *only)
            continue;
        PrinterQueue queue = entry.queue;
        queue.cmyk = entry.cmykRaster;
        queue.postScript = entry.postScriptFormat && !entry.rawFormat;
        // A server gone silent is asked no more.
        std::string ppd;
        if (mAnswered) {
            cupsconnection::Connection own;
            if (!only)
                own = cupsconnection::connectToServer(mTimeoutMs);
            const cupsconnection::Connection& http = only ? listing : own;
            if (!http || !readPpd(http.get(), queue.name, ppd))
                ppd.clear();
            if (!http || cupsconnection::wentSilent(http))
                mAnswered = false;
        }
        if (!ppd.empty()) {
            const PpdCapabilities capabilities = PpdCapabilities::fromPpdText(ppd);
            queue.cmyk = capabilities.cmyk;
            queue.postScript = capabilities.postScript;
            if (queue.driver.empty())
                queue.driver = capabilities.nickName;
        }
        result.push_back(queue);
    }
    return result;
}
