#pragma once

#include <QObject>
#include <QString>

class AppUpdate;
class UpdateFetcher;

// The update check of the other platform: fetch the appcast, compare with the running version,
// ask the user, open the download in the browser.
class WinUpdater : public QObject
{
    Q_OBJECT

public:
    explicit WinUpdater(const QString& appcastUrl);
    ~WinUpdater() override;

    void checkForUpdates();
    // Opens an http or https address in the default browser; anything else opens nothing.
    void launchBrowserWithUrl(const QString& url);

protected slots:
    void onFetcherFetchedUpdate(AppUpdate* fetchedUpdate);

private:
    void log(int line, const QString& text);

    QString mAppcastUrl;
    UpdateFetcher* mFetcher = nullptr;
};
