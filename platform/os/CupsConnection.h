#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cups/cups.h>

#include <memory>

// A connection to the print server that CUPS_SERVER or the client configuration names, whose every wait
// ends after the limit, and the owners of what libcups hands out.
namespace cupsconnection {

struct IppDelete
{
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
struct HttpClose
{
    void operator()(http_t* http) const { httpClose(http); }
};

using Connection = std::unique_ptr<http_t, HttpClose>;
using Response = std::unique_ptr<ipp_t, IppDelete>;

// Gives up a request on a server that has not answered within the limit set on the connection.
inline int stopWaiting(http_t*, void*)
{
    return 0;
}

// Null when there is no server to connect to.
inline Connection connectToServer(int timeoutMs)
{
    // libcups keeps the server per thread; read CUPS_SERVER and the client configuration afresh.
    cupsSetServer(nullptr);
    Connection http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, timeoutMs, nullptr));
    if (http)
        httpSetTimeout(http.get(), timeoutMs / 1000.0, stopWaiting, nullptr);
    return http;
}

inline QByteArray printerUri(const QString& queue)
{
    return "ipp://localhost/printers/" + QUrl::toPercentEncoding(queue);
}

inline bool succeeded(ipp_t* response)
{
    return response && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

} // namespace cupsconnection
