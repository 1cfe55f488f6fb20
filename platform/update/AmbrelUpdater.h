#pragma once

#include "Ambrel.h"
#include "AmbrelUpdateDialog.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

// The engine behind the framework's calls: one per process, on the GUI thread.
class AmbrelUpdater : public QObject
{
    Q_OBJECT

public:
    enum Outcome
    {
        UpdateAvailable,
        UpToDate,
        Failed,
    };

    // Bounds on the appcast download.
    static constexpr qint64 MAX_APPCAST_BYTES = 1024 * 1024;
    static constexpr int MAX_REDIRECTS = 5;
    static constexpr int TRANSFER_TIMEOUT_MS = 30000;

    using UrlOpener = AmbrelUpdateDialog::UrlOpener;

    static AmbrelUpdater* instance();

    void setHost(const AmbrelHost& host);
    int initialize(const QString& appcastAddress);
    void checkForUpdates(bool userInitiated);

    bool isInitialized() const { return mAppcastUrl.isValid(); }
    QUrl appcastUrl() const { return mAppcastUrl; }
    bool isChecking() const { return mReply != nullptr; }
    // The dialog the last check showed, while it is open.
    AmbrelUpdateDialog* dialog() const { return mDialog; }

    // How the dialogs open web pages; the desktop's browser unless replaced (tests replace it).
    static void setUrlOpener(UrlOpener opener);

signals:
    void sgCheckStarted(bool userInitiated);
    // newestVersion is the appcast's newest version, empty on failure.
    void sgCheckFinished(int outcome, const QString& newestVersion);

private slots:
    void onReadyRead();
    void onFinished();

private:
    AmbrelUpdater();

    // False when the appcast would grow past the size bound.
    bool takeData(QNetworkReply* reply);
    void abortTooLarge();
    void fail(const QString& logLine);
    void finish(Outcome outcome, const QString& newestVersion);
    void evaluate(const QByteArray& document, const QString& contentType);
    void showDialog(AmbrelUpdateDialog::Kind kind, const QString& heading, const QString& text,
                    const QUrl& downloadPage = QUrl(), const QUrl& releaseNotes = QUrl());
    void log(bool isError, const QString& line) const;

    AmbrelHost mHost;
    QUrl mAppcastUrl;
    QNetworkAccessManager* mNetwork = nullptr;
    QPointer<QNetworkReply> mReply;
    QByteArray mBuffer;
    bool mUserInitiated = false;
    QPointer<AmbrelUpdateDialog> mDialog;
};
