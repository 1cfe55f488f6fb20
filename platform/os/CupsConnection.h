#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QUrl>

#include <cups/cups.h>

#include <memory>

// A connection to the print server that CUPS_SERVER or the client configuration names, whose answers arrive
// whole within the limit or count as none, and the owners of what libcups hands out.
namespace cupsconnection {

struct IppDelete
{
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

// Shuts the connection once its budget is spent, so that no answer, trickling or silent, holds it longer. It
// shuts its own copy of the connection's socket, following the socket libcups opens anew on the same
// connection, and never a number the connection no longer owns.
class Watch;

// Ends the connection's watch, closes it and gives the clock of the budget it drew on back.
struct HttpClose
{
    mutable std::shared_ptr<Watch> watch;
    void operator()(http_t* http) const;
};

using Connection = std::unique_ptr<http_t, HttpClose>;
using Response = std::unique_ptr<ipp_t, IppDelete>;

// Null when there is no server to connect to, or a busy one took no connection within the time. Within a
// CupsWaitBudget scope the connection draws on that budget and the limit given is not used; otherwise the
// connection's answers together arrive within timeoutMs.
Connection connectToServer(int timeoutMs);

// True when a request on the connection failed because the server did not answer in time: silent or too
// slow. For no connection: the thread's budget is spent, or the server took no connection within it.
bool wentSilent(const Connection& http);

// cupsDoRequest and cupsGetResponse on the connection, the answer waited for as long as the budget lasts
// however it pauses: libcups reads an IPP message giving each piece only the connection's timeout, without
// asking whether it may wait longer, so a pause of one slice would end it.
Response doRequest(const Connection& http, ipp_t* request, const char* resource);
Response getResponse(const Connection& http, const char* resource);

// What the connection's socket holds that the server has not taken yet, in the socket's own count; 0 when
// it does not tell.
qint64 unsentBytes(http_t* http);

// A queue's URI in a request's attributes: its name percent-encoded once, as the server decodes it.
inline QByteArray printerUri(const QString& queue)
{
    return "ipp://localhost/printers/" + QUrl::toPercentEncoding(queue);
}

// A queue's resource on the HTTP request line, its name as it is: libcups percent-encodes a resource as it
// sends it (the server decodes it), so a name encoded here would arrive encoded twice.
inline QByteArray printerResource(const QString& queue)
{
    return "/printers/" + queue.toUtf8();
}

// Driver files are small text files; one larger is not read past this.
constexpr qint64 MAX_DRIVER_BYTES = 16 * 1024 * 1024;

enum class Download
{
    Done,
    // The server has no such file, or refused it.
    None,
    // Longer than the limit: reading stopped there.
    TooLarge,
    // The server did not answer, or not whole in time.
    NoAnswer
};

// The queue's driver file (PPD) into the file, read no further than maxBytes.
Download downloadDriver(http_t* http, const QString& queue, QIODevice& to,
                        qint64 maxBytes = MAX_DRIVER_BYTES);

inline bool succeeded(ipp_t* response)
{
    return response && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

} // namespace cupsconnection
