#include "CupsConnection.h"

#include "CupsWaitBudget.h"

#include <cerrno>

namespace cupsconnection {

namespace {

// Gives up a request on a server that has not answered within the limit set on the connection.
int stopWaiting(http_t*, void*)
{
    return 0;
}

// Asked after every silent slice: goes on waiting while the budget lasts.
int waitWhileBudgetLasts(http_t*, void* budget)
{
    return static_cast<CupsWaitBudget*>(budget)->exhausted() ? 0 : 1;
}

} // namespace

void HttpClose::operator()(http_t* http) const
{
    httpClose(http);
    if (budget)
        budget->release();
}

Connection connectToServer(int timeoutMs)
{
    // libcups keeps the server per thread; read CUPS_SERVER and the client configuration afresh.
    cupsSetServer(nullptr);
    CupsWaitBudget* budget = CupsWaitBudget::current();
    if (!budget) {
        Connection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                     timeoutMs, nullptr));
        if (http)
            httpSetTimeout(http.get(), timeoutMs / 1000.0, stopWaiting, nullptr);
        return http;
    }
    if (budget->exhausted())
        return Connection();
    budget->hold();
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                budget->remainingMs(), nullptr);
    if (!http) {
        budget->release();
        return Connection();
    }
    httpSetTimeout(http, CupsWaitBudget::SLICE_MS / 1000.0, waitWhileBudgetLasts, budget);
    return Connection(http, HttpClose{budget});
}

bool wentSilent(http_t* http)
{
    const CupsWaitBudget* budget = CupsWaitBudget::current();
    return (budget && budget->exhausted()) || (http && httpError(http) == ETIMEDOUT);
}

} // namespace cupsconnection
