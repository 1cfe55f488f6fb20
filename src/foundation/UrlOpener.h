#pragma once

#include <QUrl>

#include <functional>

// Opens web addresses and files with the desktop's default handler. Tests replace the handler so
// that no browser starts.
class UrlOpener
{
public:
    using Handler = std::function<bool(const QUrl&)>;

    UrlOpener() = delete;

    // False when nothing was opened.
    static bool open(const QUrl& url);
    // An empty handler restores the desktop's.
    static void setHandler(Handler handler);
};
