#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cups/cups.h>

#include <memory>

class CupsWaitBudget;

// A connection to the print server that CUPS_SERVER or the client configuration names, whose every wait
// ends after the limit, and the owners of what libcups hands out.
namespace cupsconnection {

struct IppDelete
{
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
// Closes the connection and gives the clock of the budget it drew on back.
struct HttpClose
{
    CupsWaitBudget* budget = nullptr;
    void operator()(http_t* http) const;
};

using Connection = std::unique_ptr<http_t, HttpClose>;
using Response = std::unique_ptr<ipp_t, IppDelete>;

// Null when there is no server to connect to. Within a CupsWaitBudget scope the connection draws on that
// budget and the limit given is not used; otherwise every wait of it ends after timeoutMs.
Connection connectToServer(int timeoutMs);

// True when a request on the connection failed because the server went silent: the wait ran out.
bool wentSilent(http_t* http);

inline QByteArray printerUri(const QString& queue)
{
    return "ipp://localhost/printers/" + QUrl::toPercentEncoding(queue);
}

inline bool succeeded(ipp_t* response)
{
    return response && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

} // namespace cupsconnection
