#include "UrlOpener.h"

#include <QDesktopServices>

namespace {

UrlOpener::Handler& handler()
{
    static UrlOpener::Handler theHandler;
    return theHandler;
}

} // namespace

bool UrlOpener::open(const QUrl& url)
{
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setHandler(Handler newHandler)
{
    handler() = std::move(newHandler);
}
